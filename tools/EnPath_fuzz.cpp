// EnPath_fuzz: libFuzzer target for the engine's path routines and its memory byte stream, which read outside input
// (paths from scene files, file contents). The input's first byte picks buffer sizes; the rest up to the first zero
// byte is a path, the remainder the stream's data. Paths never outgrow their buffers, standardising and resolving are
// stable, and the stream never reads outside its data.
#include "core/ZrLogger.h"
#include "engine/main/EnBlockPoolAllocator.h"
#include "engine/main/EnMemoryByteStream.h"
#include "engine/main/EnPath.h"
#include "tests/ZrFuzzCheck.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
void CheckPath(const std::string& text, u32 size)
{
    char path[EN_MAX_PATH];
    if (text.size() >= sizeof(path))
        return;
    std::strcpy(path, text.c_str());
    EnStandardizeFilePath(path);
    const std::string once = path;
    ZR_FUZZ_CHECK(once.size() <= text.size());
    ZR_FUZZ_CHECK(once.find('/') == std::string::npos);
    ZR_FUZZ_CHECK(once.size() < 3 || once.find("\\\\", 1) == std::string::npos);
    ZR_FUZZ_CHECK(!EnStandardizeFilePath(path) && once == path);

    EnResolvePath(path);
    const std::string resolved = path;
    ZR_FUZZ_CHECK(resolved.size() <= once.size());
    EnResolvePath(path);
    ZR_FUZZ_CHECK(resolved == path);
    const char* root = EnSkipPathRoot(path);
    ZR_FUZZ_CHECK(root >= path && root <= path + std::strlen(path));

    std::vector<char> output(size == 0 ? 1 : size, 'X');
    const u32 length = EnMakeAbsolutePath(output.data(), static_cast<u32>(output.size()), text.c_str(), "D:\\base");
    ZR_FUZZ_CHECK(length < output.size() && std::strlen(output.data()) == length);

    EnFilename split(text.c_str());
    char full[EN_MAX_PATH * 5];
    ZR_FUZZ_CHECK(split.GetFullPath(full, sizeof(full)));
    std::vector<char> small(size == 0 ? 1 : size, 'X');
    if (split.GetFullPath(small.data(), static_cast<u32>(small.size())))
        ZR_FUZZ_CHECK(std::strcmp(small.data(), full) == 0);
    else
        ZR_FUZZ_CHECK(small[0] == 0);

    EnFileLocator locator;
    locator.SetFilePath(text.c_str());
    locator.SetReferencePath(text.c_str());
    for (u32 i = 0; i < 6; ++i) {
        std::vector<char> candidate(size == 0 ? 1 : size, 'X');
        if (locator.GetNextPath(candidate.data(), static_cast<u32>(candidate.size())))
            ZR_FUZZ_CHECK(std::strlen(candidate.data()) < candidate.size());
    }
}

void CheckStream(const u8* data, u32 size, u8 shape)
{
    EnMemoryByteStream stream(data, size);
    stream.SetEndianSwap((shape & 1) != 0);
    const u32 sizes[] = {2, 4, 8, 3, 1};
    const u32 sizeCount = 1 + (shape >> 1) % 5;
    std::vector<u8> out(64);
    char line[64];
    for (u32 step = 0; step < 64 && stream.GetPosition() <= size; ++step) {
        const u32 before = stream.GetPosition();
        switch ((shape + step) % 4) {
        case 0: {
            const u32 got = stream.ReadLine(line, 1 + (step * 7) % 63);
            ZR_FUZZ_CHECK(std::strlen(line) <= got);
            break;
        }
        case 1: {
            const u32 got = stream.Read(out.data(), 1 + (step * 13) % 64, sizes, sizeCount);
            ZR_FUZZ_CHECK(before + got <= size);
            break;
        }
        case 2:
            stream.SeekRelative(static_cast<i32>(step * 37 % 200) - 100);
            break;
        default:
            stream.SeekRelative(static_cast<i32>(size) + 5);
            ZR_FUZZ_CHECK(stream.Read(out.data(), 8) == 0 || stream.GetPosition() <= size);
            break;
        }
    }

    // A writable stream holds exactly what was written, wherever the writes went.
    EnMemoryByteStream writable;
    std::vector<u8> mirror;
    u32 at = 0;
    for (u32 i = 0; i < size; i += 97) {
        const u32 count = size - i < 97 ? size - i : 97;
        if (at > mirror.size())
            mirror.resize(at, 0);
        if (at + count > mirror.size())
            mirror.resize(at + count);
        std::memcpy(mirror.data() + at, data + i, count);
        ZR_FUZZ_CHECK(writable.Write(data + i, count) == count);
        at += count;
        if (data[i] & 1) {
            writable.SeekRelative(static_cast<i32>(data[i]) - 128);
            at = writable.GetOffset();
        }
    }
    ZR_FUZZ_CHECK(writable.GetEnd() == mirror.size());
    ZR_FUZZ_CHECK(mirror.empty() || std::memcmp(writable.GetBuffer(), mirror.data(), mirror.size()) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    static EnBlockPoolAllocator s_kAllocator;
    if (!EnMemGetInstalledAllocator())
        EnMemInstallAllocator(&s_kAllocator);
    if (size == 0 || size > 65536)
        return 0;
    const u8 shape = data[0];
    const u8* rest = data + 1;
    const size_t restSize = size - 1;
    const u8* zero = static_cast<const u8*>(std::memchr(rest, 0, restSize));
    const size_t pathLength = zero ? size_t(zero - rest) : restSize;
    const std::string path(reinterpret_cast<const char*>(rest), pathLength);
    CheckPath(path, shape);
    if (zero)
        CheckStream(zero + 1, static_cast<u32>(restSize - pathLength - 1), shape);
    return 0;
}
