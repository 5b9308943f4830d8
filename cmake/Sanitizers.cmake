# Sanitizer and fuzzing builds, each in a build folder of its own (see the
# README and scripts/test-sanitize, scripts/fuzz).
#
# SELVARIN_SANITIZE: every target is built with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc or clang); undefined behaviour ends the
# program, so a test that meets it fails.
# SELVARIN_FUZZ: as SELVARIN_SANITIZE, with libFuzzer's coverage in every
# target and the fuzz targets of tests/fuzz; needs clang.
option(SELVARIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(SELVARIN_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(SELVARIN_SANITIZE OR SELVARIN_FUZZ)
    set(_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${_sanitize_flags})
    add_link_options(${_sanitize_flags})
endif()

if(SELVARIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "SELVARIN_FUZZ needs clang: configure with CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
