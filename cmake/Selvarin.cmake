# Helpers shared by every folder's CMakeLists.txt.

# selvarin_add_library(<target> SOURCES ... [LIBS ...])
# One static library per subsystem folder; headers are included by file name
# from the folder itself.
function(selvarin_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC selvarin_build ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${SELVARIN_UNITY})
endfunction()

# _selvarin_test_moc(<target> <sources>...)
# A test program declares its classes in its sources, each of which includes
# its own moc file. AUTOMOC runs moc with the program's include paths, and moc
# then reads every Qt header the source includes: about a second per program,
# 183 s of a clean build's 1 476 s of jobs. Run on the source alone, moc
# writes the same file (compared for every test) in a twentieth of that
# time, and the program needs no AUTOMOC step at all: moc knows Qt's own
# keywords (slots, signals, Q_INVOKABLE) without the headers, and a test's
# class uses no macro of its own. A program with a header that declares a
# class, or a source that leaves its moc file to AUTOMOC, keeps AUTOMOC.
function(_selvarin_test_moc target)
    set(_sources "")
    foreach(_source IN LISTS ARGN)
        if(NOT _source MATCHES "\\.(cpp|h)$")
            continue()
        endif()
        get_filename_component(_path ${_source} ABSOLUTE)
        file(STRINGS ${_path} _declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(NOT _declares)
            continue()
        endif()
        get_filename_component(_base ${_source} NAME_WE)
        file(STRINGS ${_path} _includes REGEX "#include \"${_base}\\.moc\"")
        if(_source MATCHES "\\.h$" OR NOT _includes)
            return()
        endif()
        list(APPEND _sources ${_path})
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    set(_folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    # Ninja makes an output's folder itself; Makefiles (the sanitizer
    # build's generator) do not, and moc cannot create it.
    file(MAKE_DIRECTORY ${_folder})
    foreach(_path IN LISTS _sources)
        get_filename_component(_base ${_path} NAME_WE)
        add_custom_command(OUTPUT ${_folder}/${_base}.moc
            COMMAND Qt5::moc ${_path} -o ${_folder}/${_base}.moc
            DEPENDS ${_path} Qt5::moc
            COMMENT "Running moc on ${_base}.cpp"
            VERBATIM)
        target_sources(${target} PRIVATE ${_folder}/${_base}.moc)
        target_include_directories(${target} PRIVATE ${_folder})
    endforeach()
endfunction()

# selvarin_add_test(<name> SOURCES ... [LIBS ...] [PARTS <n> [ALONE <function> ...]])
# A QtTest executable registered with CTest; runs headless. A long program
# may run as <n> tests <name>_part<k>of<n>, which CTest runs side by side and
# starts before the others: part k runs the program's test functions at
# places k, k + n, k + 2n, ... of its own list (scripts/test-part), so every
# function runs exactly once, new ones included, with nothing to keep here.
# A function named in ALONE, one that by itself runs nearly as long as a
# part may take under the sanitizers, gets a part of its own.
#
# selvarin_add_test(<name> PROGRAM <program> PROBES <probe> ...)
# The test <name> runs the test program <program> of the same folder with
# the cases of the probes named (tests/support/clTestProbes.h): a program
# built from one source with its probes' cases compiles and links once.
# FUNCTIONS <function> ... runs only those test functions of the program.
function(selvarin_add_test name)
    cmake_parse_arguments(ARG "" "PARTS;PROGRAM" "SOURCES;LIBS;ALONE;PROBES;FUNCTIONS" ${ARGN})
    set(_program ${name})
    set(_environment QT_QPA_PLATFORM=offscreen SELVARIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}
        SELVARIN_BINARY_DIR=${CMAKE_BINARY_DIR})
    if(ARG_PROGRAM)
        set(_program ${ARG_PROGRAM})
        list(JOIN ARG_PROBES "," _probes)
        list(APPEND _environment SELVARIN_PROBES=${_probes})
    else()
        add_executable(${name} ${ARG_SOURCES})
        target_link_libraries(${name} PRIVATE selvarin_build Qt5::Test ${ARG_LIBS})
        _selvarin_test_moc(${name} ${ARG_SOURCES})
        # A test includes its moc output in its own source, which leaves the
        # moc file collected for the program empty; it compiles in no time
        # without the precompiled header and in a second with it.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(ARG_PARTS GREATER 1)
        set(_tests "")
        set(_alone "")
        if(ARG_ALONE)
            list(JOIN ARG_ALONE "," _alone)
            set(_alone "--alone=${_alone}")
        endif()
        foreach(_part RANGE 1 ${ARG_PARTS})
            set(_test ${name}_part${_part}of${ARG_PARTS})
            add_test(NAME ${_test} COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/test-part
                $<TARGET_FILE:${_program}> ${_part} ${ARG_PARTS} ${_alone})
            list(APPEND _tests ${_test})
        endforeach()
        # A clean build has no measured durations yet; these start first.
        set_tests_properties(${_tests} PROPERTIES COST 100)
    else()
        set(_tests ${name})
        add_test(NAME ${name} COMMAND ${_program} ${ARG_FUNCTIONS})
    endif()
    # Sanitized code runs several times slower; the suite's longest programs
    # would otherwise be cut off on a busy machine.
    set(_timeout 300)
    if(SELVARIN_SANITIZE OR SELVARIN_FUZZ)
        set(_timeout 1500)
    endif()
    set_tests_properties(${_tests} PROPERTIES ENVIRONMENT "${_environment}" TIMEOUT ${_timeout})
    # tests/costs.txt: the long ones start first on a clean build too.
    foreach(_test IN LISTS _tests)
        if(DEFINED SELVARIN_COST_${_test})
            set_tests_properties(${_test} PROPERTIES COST ${SELVARIN_COST_${_test}})
        endif()
    endforeach()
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
