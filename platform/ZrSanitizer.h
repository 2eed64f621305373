// ZrSanitizer: one detection of the address and thread sanitizers for g++ and clang, and poisoning that vanishes
// without the address sanitizer.
#pragma once

// g++ defines __SANITIZE_ADDRESS__; clang answers only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZR_ASAN 1
#endif
#endif
#if !defined(ZR_ASAN)
#define ZR_ASAN 0
#endif

// The thread sanitizer slows and reorders threads, so counts of how often threads met are not what a plain build sees.
#if defined(__SANITIZE_THREAD__)
#define ZR_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZR_TSAN 1
#endif
#endif
#if !defined(ZR_TSAN)
#define ZR_TSAN 0
#endif

#if ZR_ASAN
#include <sanitizer/asan_interface.h>
// Free memory an allocator keeps is poisoned, so that an access through a stale or overrunning pointer is reported.
#define ZR_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
// An allocator's own accessors of words inside poisoned memory; the sanitizer does not check them.
#define ZR_NO_SANITIZE_ADDRESS __attribute__((no_sanitize_address))
#else
#define ZR_NO_SANITIZE_ADDRESS
#define ZR_POISON(p, n) ((void)(p), (void)(n))
#define ZR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif
