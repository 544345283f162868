# Sanitizer and fuzzing builds: scripts/sanitize.sh, scripts/tsan.sh and the fuzz targets need clang.
set(QMK_SANITIZE "" CACHE STRING "Sanitizers for every target, as -fsanitize takes them: address,undefined or thread")
option(QMK_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

if(QMK_SANITIZE)
  add_compile_options(-fsanitize=${QMK_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${QMK_SANITIZE})
endif()

if(QMK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QMK_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  # Every library gets coverage counters; the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A target that must run without the sanitizers: its own limits on memory would stop their runtime.
function(qmk_unsanitized target)
  if(QMK_SANITIZE OR QMK_FUZZ)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
