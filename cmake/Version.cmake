# Turns the file "version" into version.h: build number, build date and time
# (the compiler's __DATE__/__TIME__ forms) and the source revision.
file(STRINGS "${CMAKE_SOURCE_DIR}/version" _version_lines REGEX "^[A-Z_]+=")
foreach(_line IN LISTS _version_lines)
    string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${_line}")
    set(_VERSION_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

set(SELVARIN_BUILD_NUMBER "${_VERSION_BUILD_NUMBER}")
set(SELVARIN_REPOSITORY_PATH "${_VERSION_REPOSITORY_PATH}")
if(_VERSION_BUILD_DATE)
    set(SELVARIN_BUILD_DATE "${_VERSION_BUILD_DATE}")
else()
    string(TIMESTAMP _month "%m")
    string(TIMESTAMP _day "%d")
    string(TIMESTAMP _year "%Y")
    set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR _mi "${_month} - 1")
    list(GET _months ${_mi} _mname)
    math(EXPR _dnum "${_day}")
    if(_dnum LESS 10)
        set(_dtext " ${_dnum}")
    else()
        set(_dtext "${_dnum}")
    endif()
    set(SELVARIN_BUILD_DATE "${_mname} ${_dtext} ${_year}")
endif()
if(_VERSION_BUILD_TIME)
    set(SELVARIN_BUILD_TIME "${_VERSION_BUILD_TIME}")
else()
    string(TIMESTAMP SELVARIN_BUILD_TIME "%H:%M:%S")
endif()

find_package(Git QUIET)
set(SELVARIN_SOURCE_REVISION "unknown")
if(GIT_FOUND)
    execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --short HEAD
        WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
        OUTPUT_VARIABLE _rev OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        RESULT_VARIABLE _rev_result)
    if(_rev_result EQUAL 0 AND _rev)
        set(SELVARIN_SOURCE_REVISION "${_rev}")
    endif()
endif()

configure_file("${CMAKE_SOURCE_DIR}/cmake/version.h.in"
               "${CMAKE_BINARY_DIR}/generated/version.h" @ONLY)
