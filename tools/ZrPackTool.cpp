// ZrPackTool (zrpack): packs a folder into a data archive at build time: files into LZ4 blocks (or raw with -raw),
// folders as directory entries, optionally split into parts ("%1" in the output path).
// Usage: zrpack [-unit N] [-block N] [-pages N] [-part N] [-raw PATTERN]... [-store] <folder> <archive>
#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrFractionedFileStream.h"
#include "platform/ZrPlatformFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
struct PackState
{
    ZrArchiveWriter* m_pWriter;
    const char* const* m_ppRawPatterns;
    u32 m_uRawPatternCount;
    u32 m_uFiles;
    bool m_bOk;
};

bool IsRaw(const PackState& state, const ZrPath& name)
{
    for (u32 i = 0; i < state.m_uRawPatternCount; ++i) {
        ZrString16 pattern;
        pattern.FromUtf8(state.m_ppRawPatterns[i]);
        if (name.Match(pattern) || name.GetFileName().Match(pattern))
            return true;
    }
    return false;
}

void PackFolder(PackState& state, const ZrPath& folder, const ZrPath& prefix);

struct ListContext
{
    PackState* m_pState;
    const ZrPath* m_pFolder;
    const ZrPath* m_pPrefix;
};

bool OnEntry(const char16_t* name, const ZrPlatformFileInfo& info, void* context)
{
    ListContext& list = *static_cast<ListContext*>(context);
    PackState& state = *list.m_pState;
    ZrPath full = *list.m_pFolder;
    full.Append(ZrPath(name));
    ZrPath archiveName = *list.m_pPrefix;
    archiveName.Append(ZrPath(name));
    if (info.m_bBroken) {
        std::fprintf(stderr, "zrpack: %s is a link to nothing; it is left out\n", ZrToUtf8(full).CStr());
        return true;
    }
    if (info.m_bDirectory) {
        state.m_bOk = state.m_bOk && state.m_pWriter->AddDirectory(archiveName.CStr());
        ZrPath inner = full;
        inner.EnsureTrailingSeparator();
        ZrPath innerPrefix = archiveName;
        innerPrefix.EnsureTrailingSeparator();
        PackFolder(state, inner, innerPrefix);
        return state.m_bOk;
    }
    ZrFileStream stream(full, ZrFileStream::READ_ONLY);
    u64 size = stream.IsOpened() ? stream.GetSize() : 0;
    const char* reason = nullptr;
    if (!stream.IsOpened())
        reason = ZrPlatformIsSpecialFile(full.CStr()) ? "it is not a regular file (a FIFO or a device)"
                                                      : "it cannot be opened for reading";
    else if (size > 0x3FFFFFFF)
        reason = "it is larger than an archive entry may be (1 GiB)";
    if (reason) {
        std::fprintf(stderr, "zrpack: cannot pack %s: %s\n", ZrToUtf8(full).CStr(), reason);
        state.m_bOk = false;
        return false;
    }
    void* data = ZrAllocator::Alloc(u32(size ? size : 1), 16);
    bool ok = data && stream.Read(data, size) == size;
    if (!ok)
        std::fprintf(stderr, "zrpack: cannot pack %s: a read failed part way\n", ZrToUtf8(full).CStr());
    ok = ok && state.m_pWriter->AddFile(archiveName.CStr(), data, u32(size), !IsRaw(state, archiveName));
    ZrAllocator::Free(data);
    state.m_uFiles += ok;
    state.m_bOk = state.m_bOk && ok;
    return state.m_bOk;
}

void PackFolder(PackState& state, const ZrPath& folder, const ZrPath& prefix)
{
    ListContext context = {&state, &folder, &prefix};
    if (!ZrPlatformListFolder(folder.CStr(), OnEntry, &context, true)) {
        std::fprintf(stderr, "zrpack: cannot list the folder %s\n", ZrToUtf8(folder).CStr());
        state.m_bOk = false;
    }
}

// A failed run leaves no archive behind, not even one from an earlier run, so a build never ships a stale one.
void RemoveOutput(const ZrPath& path)
{
    if (!ZrFractionedFileStream::IsFractionedPath(path)) {
        ZrFileSystem::DeleteFile(path);
        return;
    }
    for (u32 k = 0; ZrFileSystem::FileExistsOnDisk(ZrFractionedFileStream::GetPartPath(path, k)); ++k)
        ZrFileSystem::DeleteFile(ZrFractionedFileStream::GetPartPath(path, k));
}

int Usage()
{
    std::fprintf(stderr, "usage: zrpack [-unit N] [-block N] [-pages N] [-part N] [-raw PATTERN]... [-store] "
                         "<folder> <archive>\n  defaults: -unit 512 -block 65536 -pages 16; the archive path holds "
                         "%%1 for a split archive (with -part)\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    ZrLogger::Create();
    ZrArchiveWriter::Options options;
    const char* rawPatterns[64];
    u32 rawCount = 0;
    const char* positional[2];
    u32 positionalCount = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "-unit") && hasValue)
            options.m_uUnit = u32(std::strtoul(argv[++i], nullptr, 0));
        else if (!std::strcmp(arg, "-block") && hasValue)
            options.m_uBlockSize = u32(std::strtoul(argv[++i], nullptr, 0));
        else if (!std::strcmp(arg, "-pages") && hasValue)
            options.m_uPagesPerBlock = u32(std::strtoul(argv[++i], nullptr, 0));
        else if (!std::strcmp(arg, "-part") && hasValue)
            options.m_uPartSize = u32(std::strtoul(argv[++i], nullptr, 0));
        else if (!std::strcmp(arg, "-raw") && hasValue && rawCount < 64)
            rawPatterns[rawCount++] = argv[++i];
        else if (!std::strcmp(arg, "-store"))
            options.m_bCompress = false;
        else if (arg[0] != '-' && positionalCount < 2)
            positional[positionalCount++] = arg;
        else
            return Usage();
    }
    if (positionalCount != 2)
        return Usage();

    ZrArchiveWriter writer(options);
    if (!writer.IsValid()) {
        std::fprintf(stderr, "zrpack: unit, block size, pages per block and part size do not fit together\n");
        return 1;
    }
    ZrString16 folderText, archiveText;
    folderText.FromUtf8(positional[0]);
    archiveText.FromUtf8(positional[1]);
    ZrPath archive(archiveText);
    // Parts are named by "%1"; without it every part would be written over the one file.
    if (options.m_uPartSize != 0 && !ZrFractionedFileStream::IsFractionedPath(archive)) {
        std::fprintf(stderr, "zrpack: -part needs %%1 in the archive name (%s) for the part numbers\n", positional[1]);
        return 1;
    }
    ZrPath folder(folderText);
    folder.EnsureTrailingSeparator();
    PackState state = {&writer, rawPatterns, rawCount, 0, true};
    PackFolder(state, folder, ZrPath());
    ZrString16 first, second;
    if (state.m_bOk && writer.FindNameClash(first, second)) {
        ZrString8 a, b;
        a.FromUtf16(first);
        b.FromUtf16(second);
        std::fprintf(stderr, "zrpack: \"%s\" and \"%s\" differ only in letter case; archive names match without "
                             "regard to case, so nothing was packed\n", a.CStr(), b.CStr());
        RemoveOutput(archive);
        return 1;
    }
    if (!state.m_bOk || !writer.Build()) {
        std::fprintf(stderr, "zrpack: packing failed\n");
        RemoveOutput(archive);
        return 1;
    }
    if (!writer.Save(archive)) {
        std::fprintf(stderr, "zrpack: cannot write the archive %s\n", positional[1]);
        RemoveOutput(archive);
        return 1;
    }
    std::printf("zrpack: %u files, %u blocks, %u bytes\n", state.m_uFiles, writer.GetBlockCount(),
                writer.GetImageSize());
    return 0;
}
