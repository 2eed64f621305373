// ZrToolFiles: whole-file reading for the build tools, which read their inputs before the program's file system
// runs; regular files only, so that a FIFO or a device given as input cannot hold a tool for ever.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrPlatformFile.h"

#include <string>

// Appends the file's bytes to out; false when it is not a regular file, cannot be opened or a read fails part way,
// with *reason (when given) saying which.
inline bool ZrToolReadFile(const char* path, std::string* out, const char** reason = nullptr)
{
    const char* ignored = nullptr;
    if (!reason)
        reason = &ignored;
    ZrString16 wide;
    wide.FromUtf8(path);
    const i64 file = ZrPlatformFileOpen(wide.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE) {
        *reason = ZrPlatformIsSpecialFile(wide.CStr()) ? "it is not a regular file (a FIFO or a device)"
                                                       : "it does not exist or cannot be opened";
        return false;
    }
    u64 size = 0;
    bool ok = ZrPlatformFileGetSize(file, &size);
    char buffer[65536];
    for (u64 done = 0; ok && done < size;) {
        const u32 want = size - done < sizeof(buffer) ? u32(size - done) : u32(sizeof(buffer));
        ok = ZrPlatformFileRead(file, buffer, want) == want;
        if (ok)
            out->append(buffer, want);
        done += want;
    }
    ZrPlatformFileClose(file);
    if (!ok)
        *reason = "a read failed part way";
    return ok;
}
