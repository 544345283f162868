# A libFuzzer target for the collaboration framer and server rules: configure with clang and
# -DQMK_FUZZ=ON, build collab_fuzz, run it (see the comment at the top of CollabFuzz.cpp).
option(QMK_FUZZ "Build the libFuzzer targets (needs a compiler with -fsanitize=fuzzer)" OFF)
if(QMK_FUZZ)
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
  ]] QMK_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  if(QMK_HAVE_LIBFUZZER)
    set(QMK_COLLAB_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(qmk_collab_protocol PRIVATE -fsanitize=fuzzer-no-link ${QMK_COLLAB_FUZZ_FLAGS})
    add_executable(collab_fuzz ${CMAKE_CURRENT_LIST_DIR}/CollabFuzz.cpp)
    target_compile_options(collab_fuzz PRIVATE -fsanitize=fuzzer ${QMK_COLLAB_FUZZ_FLAGS})
    target_link_options(collab_fuzz PRIVATE -fsanitize=fuzzer ${QMK_COLLAB_FUZZ_FLAGS})
    target_link_libraries(collab_fuzz PRIVATE qmk_collab_protocol)
  else()
    message(STATUS "The compiler has no libFuzzer: collab_fuzz is not built")
  endif()
endif()
