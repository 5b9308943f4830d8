# The program's libraries in layers, lowest first: each library links only
# libraries before it in this list. The test library_layers checks the link
# lines and the archives' symbols against it.
set(SELVARIN_LAYERS
    selvarin_common
    selvarin_gridrecords
    selvarin_data
    selvarin_reports
    selvarin_grid
    selvarin_payments
    selvarin_guests
    selvarin_groups
    selvarin_reservation
    selvarin_mainwindow
    selvarin_app)

set(_listing "")
foreach(_lib IN LISTS SELVARIN_LAYERS)
    get_target_property(_type ${_lib} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_links ${_lib} INTERFACE_LINK_LIBRARIES)
        set(_archive "")
    else()
        get_target_property(_links ${_lib} LINK_LIBRARIES)
        set(_archive "$<TARGET_FILE:${_lib}>")
    endif()
    set(_own "")
    foreach(_link IN LISTS _links)
        if(TARGET ${_link} AND _link MATCHES "^selvarin_" AND NOT _link STREQUAL "selvarin_build")
            get_target_property(_aliased ${_link} ALIASED_TARGET)
            if(_aliased)
                set(_link ${_aliased})
            endif()
            list(APPEND _own ${_link})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES _own)
    list(JOIN _own " " _own)
    string(APPEND _listing "${_lib}\t${_archive}\t${_own}\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/library-layers.txt CONTENT "${_listing}")

add_test(NAME library_layers
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers
            ${CMAKE_BINARY_DIR}/library-layers.txt)
