// How many times slower the sanitizers make the code: time bounds in tests are scaled by it.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QMK_TESTS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QMK_TESTS_SANITIZED 1
#endif

#ifdef QMK_TESTS_SANITIZED
inline constexpr int kSanitizerSlowdown = 4;
// Work that is mostly allocating (a list of hundreds of thousands of cells): the sanitizers' allocator
// makes it some sixteen times slower.
inline constexpr int kSanitizerAllocationSlowdown = 20;
#else
inline constexpr int kSanitizerSlowdown = 1;
inline constexpr int kSanitizerAllocationSlowdown = 1;
#endif
