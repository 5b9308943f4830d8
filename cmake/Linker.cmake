# lld links the test programs, each with the project's static libraries, in
# about 0.85 of gold's time, and gold in well under half the time of the
# default linker: the fastest one installed is taken. Only for gcc.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    check_linker_flag(CXX -fuse-ld=lld SELVARIN_HAVE_LLD)
    check_linker_flag(CXX -fuse-ld=gold SELVARIN_HAVE_GOLD)
    if(SELVARIN_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    elseif(SELVARIN_HAVE_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
    # Each object's debug information, but for its line tables, stays in a
    # .dwo file beside it in the build folder, where the debugger finds it;
    # the libraries and programs carry only the line tables (enough for a
    # backtrace with files and lines) and references. Linking a test program
    # no longer copies the libraries' debug information: about 0.7 s instead
    # of 1.9 s each, for some 150 programs.
    add_compile_options(-gsplit-dwarf)
endif()
