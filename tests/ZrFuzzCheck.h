// ZrFuzzCheck: the fuzz targets' invariant check: a broken one names itself on standard error and aborts, so that
// libFuzzer and the replay driver both report it with the failing input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define ZR_FUZZ_CHECK(condition)                                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition);                    \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
