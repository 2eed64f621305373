// ZrToolFiles: whole-file reading for the build tools, which read their inputs before the program's file system
// runs; regular files only, so that a FIFO or a device given as input cannot hold a tool for ever.
#pragma once

#include "core/ZrString.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "platform/ZrPlatformFile.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// Whether the path is a regular file holding exactly these bytes.
inline bool ZrToolFileHolds(const std::string& path, const u8* bytes, u64 count)
{
    std::string existing;
    return ZrToolReadFile(path.c_str(), &existing) && existing.size() == count &&
           std::equal(bytes, bytes + count, existing.begin(), [](u8 a, char b) { return a == u8(b); });
}

// Writes the bytes whole through a temporary file beside the target, so that a failed write leaves no half file
// under the output's name and an earlier good file stays until the new one is complete. A target that already holds
// these bytes is left as it is: a relinked tool then touches no file, so the build skips what reads it, and a game
// running on the build's data never sees it replaced.
inline bool ZrToolWriteFile(const std::string& path, const std::vector<u8>& bytes)
{
    if (ZrToolFileHolds(path, bytes.data(), bytes.size()))
        return true;
    const std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

// A tool's XML description: plain ASCII text that parses; null with the reason (and its line) in error.
inline ZrRefPtr<ZrXmlNode> ZrToolParseDescription(const u8* bytes, u32 count, std::string& error)
{
    u32 line = 1;
    for (u32 i = 0; i < count; ++i) {
        if (bytes[i] >= 0x80 || (bytes[i] < 0x20 && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\t')) {
            error = "line " + std::to_string(line) + ": the description is plain ASCII text";
            return nullptr;
        }
        line += bytes[i] == '\n';
    }
    if (count > ZrXmlReader::MAX_INPUT_BYTES) {
        error = "the description is too large";
        return nullptr;
    }
    ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(bytes, count, &line);
    if (!root)
        error = "line " + std::to_string(line) + ": not well-formed XML";
    return root;
}
