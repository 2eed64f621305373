// ZrPlatformReporter: getrandom, O_NOFOLLOW opens with an owner check, pread, and line reads from the standard input.
#include "platform/ZrPlatformReporter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

bool ZrPlatformRandomBytes(void* out, u32 count)
{
    u8* bytes = static_cast<u8*>(out);
    u32 done = 0;
    while (done < count) {
        ssize_t got = getrandom(bytes + done, count - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<u32>(got);
    }
    return true;
}

i32 ZrPlatformReportFileOpen(const char* path, u64* size)
{
    if (size)
        *size = 0;
    if (!path || !path[0])
        return -1;
    int file = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return -1;
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(file);
        return -1;
    }
    if (size)
        *size = static_cast<u64>(info.st_size);
    return file;
}

i64 ZrPlatformReportFileReadAt(i32 file, void* buffer, u32 count, u64 offset)
{
    u32 done = 0;
    while (done < count) {
        ssize_t got = pread(file, static_cast<u8*>(buffer) + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<u32>(got);
    }
    return done;
}

void ZrPlatformReportFileClose(i32 file)
{
    if (file >= 0)
        close(file);
}

bool ZrPlatformConsoleIsInteractive()
{
    return isatty(0) == 1;
}

i32 ZrPlatformConsoleReadLine(char* buffer, u32 size)
{
    u32 length = 0;
    bool any = false;
    for (;;) {
        char c;
        ssize_t got = read(0, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        if (length + 1 < size)
            buffer[length++] = c;
    }
    if (size > 0) {
        if (length > 0 && buffer[length - 1] == '\r')
            --length;
        buffer[length] = 0;
    }
    return any ? static_cast<i32>(length) : -1;
}
