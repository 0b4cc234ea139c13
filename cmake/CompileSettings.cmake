# One interface target carries the compile settings every Pelorin target shares.
add_library(pelorin_compile_settings INTERFACE)
target_compile_features(pelorin_compile_settings INTERFACE cxx_std_23)
target_compile_options(pelorin_compile_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wcast-qual
  -Wno-missing-field-initializers)
target_compile_definitions(pelorin_compile_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  PELORIN_VERSION="${PELORIN_VERSION}"
  PELORIN_BUNDLE_ID="${PELORIN_BUNDLE_ID}")
if(PELORIN_WERROR)
  target_compile_options(pelorin_compile_settings INTERFACE -Werror)
endif()
if(PELORIN_SANITIZE AND PELORIN_SANITIZE_THREAD)
  message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: build them apart")
endif()
if(PELORIN_FUZZ)
  # libFuzzer needs clang. Debian's libstdc++ 12 offers <expected> only when the compiler
  # announces C++20 concepts in full, which clang 16 supports but does not announce yet.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PELORIN_FUZZ needs clang (scripts/fuzz configures clang++-16)")
  endif()
  target_compile_options(pelorin_compile_settings INTERFACE
    -U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined -Wno-unknown-warning-option
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(pelorin_compile_settings INTERFACE -fsanitize=address,undefined)
endif()
if(PELORIN_SANITIZE)
  target_compile_options(pelorin_compile_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(pelorin_compile_settings INTERFACE -fsanitize=address,undefined)
endif()
if(PELORIN_SANITIZE_THREAD)
  target_compile_options(pelorin_compile_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(pelorin_compile_settings INTERFACE -fsanitize=thread)
  # Every program gets its own clone(), which keeps the runtime's fork handling away from the
  # children QProcess starts in the parent's memory (the file says why).
  target_sources(pelorin_compile_settings INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/src/process/ThreadSanitizerClone.cpp>)
  target_link_libraries(pelorin_compile_settings INTERFACE ${CMAKE_DL_LIBS})
endif()

# Debian's hardening in every optimised build, so the programs the tests ran are the ones the
# package ships: stack protector, fortified libc calls, read-only relocations bound at start-up,
# as dpkg-buildflags gives them. Debug builds (fortification needs optimisation) and the
# sanitizer and fuzzing builds (their runtimes replace those checks) go without.
option(PELORIN_HARDENING "Debian's hardening flags (dpkg-buildflags) in optimised builds" ON)
if(PELORIN_HARDENING AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug"
   AND NOT PELORIN_SANITIZE AND NOT PELORIN_SANITIZE_THREAD AND NOT PELORIN_FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # The build type decides optimisation and debug information, and the paths are mapped
      # below for both folders rather than for the folder dpkg-buildflags was asked from.
      list(FILTER flags EXCLUDE REGEX "^-(O[0-9sg]?|g[0-9]?|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
      set(hardening_${kind} ${flags})
    endforeach()
  else()
    set(hardening_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()
  add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
  add_link_options(${hardening_LDFLAGS})
endif()
# The same sources give the same programs in any folder: the folders' names stay out of the
# debug information, and so out of the build ids. The build folder comes second, so that a
# build folder inside the sources is named by its own entry.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

# pelorin_add_library(NAME SOURCES ... LIBS ...): a static library of one area.
function(pelorin_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC pelorin_compile_settings ${ARG_LIBS})
endfunction()
