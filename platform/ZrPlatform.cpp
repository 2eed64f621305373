// ZrPlatform: process exit and raw stderr over POSIX.
#include "platform/ZrPlatform.h"

#include <cstdio>
#include <unistd.h>

void ZrPlatformExitProcess(i32 code)
{
    std::fflush(nullptr);
    _exit(code);
}

void ZrPlatformWriteStderr(const char* text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(STDERR_FILENO, text, length);
        if (n <= 0)
            return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}
