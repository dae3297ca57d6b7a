include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BINKIT_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(binkit_compile_options target scope)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} ${scope} -Wall -Wextra -Wpedantic)
    if(BINKIT_WERROR)
      target_compile_options(${target} ${scope} -Werror)
    endif()
    # GCC's flow analysis reports false uninitialised uses in sanitizer-instrumented code.
    if(BINKIT_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} ${scope} -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()

if(BINKIT_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld BINKIT_HAVE_LLD)
  if(BINKIT_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(BINKIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build: every library and program carries libFuzzer's coverage instrumentation, so that
# the fuzzers' feedback sees the library code they drive, not only their own file; the fuzzers
# alone link libFuzzer (fuzz/CMakeLists.txt).
if(BINKIT_FUZZ_COVERAGE)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "BINKIT_FUZZ_COVERAGE needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=fuzzer-no-link)
endif()

if(BINKIT_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# binkit_library(NAME <target> [SOURCES ...] [DEPS ...] [SYSTEM_LIBS ...])
# One library per folder: headers and sources side by side, include root = repository root.
function(binkit_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;SYSTEM_LIBS" ${ARGN})
  file(RELATIVE_PATH rel ${BINKIT_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_SOURCES)
    add_library(${ARG_NAME} ${ARG_SOURCES})
    set(scope PUBLIC)
    binkit_compile_options(${ARG_NAME} PRIVATE)
  else()
    add_library(${ARG_NAME} INTERFACE)
    set(scope INTERFACE)
  endif()
  add_library(binkit::${ARG_NAME} ALIAS ${ARG_NAME})
  if(ARG_SOURCES)
    binkit_build_only_when_needed(${ARG_NAME})
  endif()
  target_compile_features(${ARG_NAME} ${scope} cxx_std_20)
  target_include_directories(${ARG_NAME} ${scope}
    $<BUILD_INTERFACE:${BINKIT_ROOT}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${ARG_NAME} ${scope} binkit::${dep})
  endforeach()
  if(ARG_SYSTEM_LIBS)
    target_link_libraries(${ARG_NAME} ${scope} ${ARG_SYSTEM_LIBS})
  endif()
  set_target_properties(${ARG_NAME} PROPERTIES EXPORT_NAME ${ARG_NAME} POSITION_INDEPENDENT_CODE ON)
  install(TARGETS ${ARG_NAME} EXPORT binkitTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${rel}
    FILES_MATCHING PATTERN "*.h"
    PATTERN "tests" EXCLUDE
    PATTERN "testing" EXCLUDE)
endfunction()

# Under the sanitizers, test code (test programs, their helper libraries, the fuzz replays) is compiled without
# optimisation: it is mostly long straight-line construction of values, which the optimiser takes most of the build to
# compile and which runs briefly anyway. The libraries under test keep the build type's optimisation.
function(binkit_test_code_options target)
  if(BINKIT_SANITIZE OR BINKIT_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# binkit_test_library(NAME <target> SOURCES ... DEPS ...): a static library of test support,
# compiled as test code, linked by test programs only. Not installed.
function(binkit_test_library)
  if(NOT BINKIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  add_library(binkit::${ARG_NAME} ALIAS ${ARG_NAME})
  binkit_build_only_when_needed(${ARG_NAME})
  binkit_compile_options(${ARG_NAME} PRIVATE)
  binkit_test_code_options(${ARG_NAME})
  target_include_directories(${ARG_NAME} PUBLIC ${BINKIT_ROOT})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${ARG_NAME} PUBLIC binkit::${dep})
  endforeach()
endfunction()

# Precompiled headers of the test programs. Each kind is compiled once per build directory, by an
# object library of its own, and reused by every test program of that kind; a test program takes
# the first kind whose library it links (see binkit_test), `gtest` otherwise. The headers are the
# ones that most of those programs parse, and only stable ones: a change to one of them recompiles
# every program of the kind. Test files still include what they use, so a build with BINKIT_PCH
# OFF compiles the same sources.
set(BINKIT_PCH_KINDS astcodec gtest)
set(BINKIT_PCH_LIBS_astcodec astcodec)
set(BINKIT_PCH_HEADERS_astcodec <gtest/gtest.h> <astcodec/astcodec.h> <platform/testing/wire_vectors.h>)
set(BINKIT_PCH_HEADERS_gtest <gtest/gtest.h>)

# The compile settings that a test program has and its precompiled header must share: the same
# warnings, optimisation, language level and include root (GoogleTest's headers come from the
# system). GCC skips a precompiled header made with other settings and parses the headers again,
# saying so only under -Winvalid-pch: that is made an error, so a skipped one fails the build
# (Clang always refuses one).
function(binkit_test_compile_settings target)
  binkit_compile_options(${target} PRIVATE)
  binkit_test_code_options(${target})
  target_compile_features(${target} PRIVATE cxx_std_20)
  target_include_directories(${target} PRIVATE ${BINKIT_ROOT})
  if(BINKIT_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Werror=invalid-pch)
  endif()
endfunction()

# Declares the object library that compiles each precompiled header; call once, before the folders
# that add tests.
function(binkit_test_precompiled_headers)
  if(NOT BINKIT_TESTS OR NOT BINKIT_PCH)
    return()
  endif()
  set(anchor ${CMAKE_BINARY_DIR}/binkit_pch_anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The one source of the libraries that compile the precompiled headers.\n")
  foreach(kind IN LISTS BINKIT_PCH_KINDS)
    add_library(binkit_pch_${kind} OBJECT ${anchor})
    binkit_build_only_when_needed(binkit_pch_${kind})
    binkit_test_compile_settings(binkit_pch_${kind})
    target_link_libraries(binkit_pch_${kind} PRIVATE GTest::gtest)
    target_precompile_headers(binkit_pch_${kind} PRIVATE ${BINKIT_PCH_HEADERS_${kind}})
  endforeach()
endfunction()

# The kind of precompiled header for a test program that links the libraries <deps>.
function(binkit_test_pch_kind out deps)
  foreach(kind IN LISTS BINKIT_PCH_KINDS)
    foreach(lib IN LISTS BINKIT_PCH_LIBS_${kind})
      if(lib IN_LIST deps)
        set(${out} ${kind} PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} gtest PARENT_SCOPE)
endfunction()

# A test that hangs fails with its name after this many seconds rather than stalling the test
# command. The slowest test program takes under half a minute under the sanitizers on a loaded machine.
set(BINKIT_TEST_TIMEOUT 300 CACHE STRING "Seconds after which a CTest test is stopped and fails")

# binkit_add_test(<name> <command> [args...]): a CTest test with the project's timeout.
function(binkit_add_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${BINKIT_TEST_TIMEOUT})
endfunction()

# binkit_test(NAME <exe> [THREADS] SOURCES ... DEPS ...): one GoogleTest program, registered with
# CTest. A program of tests that use threads says THREADS: it carries the CTest label `threads`, and
# it is all that a ThreadSanitizer build compiles and runs.
function(binkit_test)
  cmake_parse_arguments(ARG "THREADS" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT BINKIT_TESTS OR (BINKIT_SANITIZE_THREAD AND NOT ARG_THREADS))
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  binkit_test_compile_settings(${ARG_NAME})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${ARG_NAME} PRIVATE binkit::${dep})
  endforeach()
  target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  if(BINKIT_PCH)
    binkit_test_pch_kind(kind "${ARG_DEPS}")
    target_precompile_headers(${ARG_NAME} REUSE_FROM binkit_pch_${kind})
  endif()
  binkit_add_test(${ARG_NAME} ${ARG_NAME})
  if(ARG_THREADS)
    set_tests_properties(${ARG_NAME} PROPERTIES LABELS threads)
  endif()
endfunction()

# Under ThreadSanitizer a library is built only for the threaded test programs that link it.
function(binkit_build_only_when_needed target)
  if(BINKIT_SANITIZE_THREAD)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

function(binkit_install_package)
  install(EXPORT binkitTargets NAMESPACE binkit:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/binkit)
  configure_package_config_file(${BINKIT_ROOT}/cmake/binkitConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/binkitConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/binkit)
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/binkitConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/binkitConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/binkitConfigVersion.cmake
    ${BINKIT_ROOT}/cmake/FindGMP.cmake DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/binkit)
endfunction()
