# Helpers shared by every folder's CMakeLists.txt.

# selvarin_add_library(<target> SOURCES ... [LIBS ...])
# One static library per subsystem folder; headers are included by file name
# from the folder itself.
function(selvarin_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC selvarin_build ${ARG_LIBS})
endfunction()

# selvarin_add_test(<name> SOURCES ... [LIBS ...])
# A QtTest executable registered with CTest; runs headless.
function(selvarin_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE selvarin_build Qt5::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    # Sanitized code runs several times slower; the suite's longest programs
    # would otherwise be cut off on a busy machine.
    set(_timeout 300)
    if(SELVARIN_SANITIZE OR SELVARIN_FUZZ)
        set(_timeout 1500)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SELVARIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};SELVARIN_BINARY_DIR=${CMAKE_BINARY_DIR}"
        TIMEOUT ${_timeout})
endfunction()

# selvarin_folder_library(<target> [LIBS ...])
# The library of a subsystem folder, made of every source file in it. A folder
# that has no code yet still yields a target, so that others can link it.
function(selvarin_folder_library target)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(FILTER _sources EXCLUDE REGEX ".*/main\\.cpp$")
    if(_sources MATCHES "\\.cpp")
        selvarin_add_library(${target} SOURCES ${_sources} LIBS ${ARG_LIBS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE selvarin_build ${ARG_LIBS})
    endif()
endfunction()
