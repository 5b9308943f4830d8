# gold links the test programs, each with the project's static libraries and
# their debug information, in well under half the time of the default linker.
# Only for gcc, and only where the linker is installed.
include(CheckLinkerFlag)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    check_linker_flag(CXX -fuse-ld=gold SELVARIN_HAVE_GOLD)
    if(SELVARIN_HAVE_GOLD)
        add_link_options(-fuse-ld=gold)
    endif()
endif()
