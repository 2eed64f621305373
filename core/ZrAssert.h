// ZrAssert: the one check for preconditions that only a programming error can break; data errors are logged failures.
#pragma once

#include "core/ZrLogger.h"

// Active in debug and test builds (BTV_ASSERTS); a failed check ends the process through the fatal path.
#if defined(BTV_ASSERTS)
#define ZR_ASSERT(condition)                                                                         \
    do                                                                                               \
    {                                                                                                \
        if (!(condition))                                                                            \
            ZR_LOG_FATAL("Assertion failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);          \
    } while (0)
#else
#define ZR_ASSERT(condition) ((void)sizeof(!(condition)))
#endif
