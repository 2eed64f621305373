// CompactFileSystem_fuzz: libFuzzer target for whole archives mounted through the file system. The first input byte
// picks the form. Built: the rest describes archive options and files, packed by ZrArchiveWriter (raw files, LZ4 blocks,
// split parts); every file must read back byte for byte, whole and from seeks. Raw: the rest is the archive itself
// (one file or split into parts); whatever mounts must open and read each listed file within its size.
// Seeds: btv_fuzz_CompactFileSystem -seed_corpus=DIR writes packed archives of both kinds to DIR and stops.
#include "core/ZrThreadSystem.h"
#include "io/CompactFileSystem.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileStream.h"

#include "tests/ZrFuzzFolder.h"
#include "tests/ZrFuzzCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
enum : u8
{
    FORM_BUILT = 0,
    FORM_RAW = 1,
};

struct File
{
    std::u16string m_strName;
    std::string m_strContent;
    bool m_bInBlocks;
};

// Options the format holds, picked by two bytes: units of 64 to 256, pages of one to four units, one to eight pages
// a block, parts of whole units or none, compressed or stored.
ZrArchiveWriter::Options PickOptions(u8 a, u8 b)
{
    ZrArchiveWriter::Options options;
    options.m_uUnit = 64u << (a % 3);
    const u32 page = options.m_uUnit * (1 + (a >> 2) % 4);
    options.m_uPagesPerBlock = 1 + (a >> 4) % 8;
    options.m_uBlockSize = page * options.m_uPagesPerBlock;
    options.m_uPartSize = (b & 1) ? options.m_uUnit * (1 + (b >> 1) % 16) : 0;
    options.m_bCompress = !(b & 0x80);
    return options;
}

// Files from the rest of the input: pieces split at zero bytes, each a flags byte then the content (a byte 0xFF in
// it repeats the previous byte by the next count, so large compressible files fit small inputs).
std::vector<File> PickFiles(const u8* data, size_t size)
{
    std::vector<File> files;
    size_t start = 0;
    while (start < size && files.size() < 12) {
        size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        File file;
        const u8 flags = data[start];
        file.m_bInBlocks = flags & 1;
        file.m_strName = (flags & 2 ? u"sub\\f" : u"f") + std::u16string(1, char16_t(u'a' + files.size())) + u".bin";
        for (size_t i = start + 1; i < end; ++i) {
            if (data[i] == 0xFF && i + 1 < end && !file.m_strContent.empty()) {
                file.m_strContent.append(size_t(data[++i]) * 16, file.m_strContent.back());
                continue;
            }
            file.m_strContent += char(data[i]);
        }
        files.push_back(file);
        start = end + 1;
    }
    return files;
}

bool Pack(const ZrArchiveWriter::Options& options, const std::vector<File>& files, std::vector<u8>& image)
{
    ZrArchiveWriter writer(options);
    if (!writer.IsValid())
        return false;
    bool folder = false;
    for (const File& file : files)
        folder = folder || file.m_strName.find(u'\\') != std::u16string::npos;
    if (folder && !writer.AddDirectory(u"sub"))
        return false;
    for (const File& file : files)
        if (!writer.AddFile(file.m_strName.c_str(), file.m_strContent.data(), u32(file.m_strContent.size()), file.m_bInBlocks))
            return false;
    if (!writer.Build())
        return false;
    image.assign(writer.GetImage(), writer.GetImage() + writer.GetImageSize());
    return true;
}

ZrPath Under(ZrFuzzFolder& folder, const std::u16string& name)
{
    ZrPath path = folder.Path("");
    path.EnsureTrailingSeparator();
    path.AppendText(ZrConstString16(name.c_str(), u32(name.size())));
    return path;
}

bool Mount(ZrFuzzFolder& folder, const std::vector<u8>& image, u32 partSize)
{
    const char* name = partSize ? "data%1.zr" : "data.zr";
    ZR_FUZZ_CHECK(ZrArchiveWriter::WriteImage(folder.Path(name), image.data(), u32(image.size()), partSize));
    ZrPath root = folder.Path("");
    root.EnsureTrailingSeparator();
    return ZrFileSystem::Mount(folder.Path(name), folder.Path("additional_archives.zr"), root);
}

// Reads the file whole, then from seeks the input picks; checks against the content when one is given.
void ReadFile(ZrFuzzFolder& folder, const std::u16string& name, const std::string* content, const u8* picks, size_t count)
{
    ZrFileStream stream(Under(folder, name), ZrFileStream::READ_ONLY);
    if (!content && !stream.IsOpened())
        return;
    ZR_FUZZ_CHECK(stream.IsOpened());
    const u64 size = stream.GetSize();
    if (content)
        ZR_FUZZ_CHECK(size == content->size());
    std::string buffer(size_t(std::min<u64>(size, 1u << 22)) + 16, '\0');
    const u64 got = stream.Read(buffer.data(), buffer.size() - 16);
    ZR_FUZZ_CHECK(got <= size);
    if (content)
        ZR_FUZZ_CHECK(got == size && buffer.compare(0, size_t(got), *content) == 0);
    for (size_t i = 0; i + 1 < count && size > 0; i += 2) {
        const u64 at = (u64(picks[i]) * 8191u) % size;
        const u64 ask = u64(picks[i + 1]) * 13u;
        if (!stream.Seek(i64(at), ZrStream::SEEK_ORIGIN_BEGIN)) {
            ZR_FUZZ_CHECK(!content);
            continue;
        }
        const u64 read = stream.Read(buffer.data(), std::min<u64>(ask, buffer.size() - 16));
        ZR_FUZZ_CHECK(read <= size - at);
        if (content)
            ZR_FUZZ_CHECK(read == std::min<u64>(ask, size - at) && buffer.compare(0, size_t(read), *content, size_t(at), size_t(read)) == 0);
    }
}

void WriteSeed(const char* folder, const char* name, u8 form, const std::vector<u8>& bytes)
{
    FILE* file = std::fopen((std::string(folder) + "/" + name).c_str(), "wb");
    if (!file)
        return;
    std::fputc(form, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void WriteSeeds(const char* folder)
{
    const std::vector<File> files = {{u"raw.txt", "raw bytes straight from the archive file", false},
                                     {u"sub\\text.bin", std::string(600, 'a') + "bcdefgh" + std::string(300, 'z'), true},
                                     {u"sub\\empty.bin", "", true},
                                     {u"noise.bin", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true}};
    std::vector<u8> image;
    if (Pack(PickOptions(0x10, 0x00), files, image)) {
        std::vector<u8> raw = {0x00};
        raw.insert(raw.end(), image.begin(), image.end());
        WriteSeed(folder, "raw-one-file", FORM_RAW, raw);
        raw[0] = 0x03; // split into parts of 4 units
        WriteSeed(folder, "raw-split", FORM_RAW, raw);
    }
    if (Pack(PickOptions(0x25, 0x80), files, image)) {
        std::vector<u8> raw = {0x00};
        raw.insert(raw.end(), image.begin(), image.end());
        WriteSeed(folder, "raw-stored", FORM_RAW, raw);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-seed_corpus=", 13) == 0) {
            ZrLogger::Create();
            WriteSeeds((*argv)[i] + 13);
            std::exit(0);
        }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrFuzzFolder& folder = ZrFuzzFolder::Get();
    static bool s_bReady = [] {
        if (!ZrThreadSystem::Start())
            return false;
        CompactFileSystem::Register();
        CompactFileSystem::SetIoSettings(64 * 1024, 2);
        return true;
    }();
    ZR_FUZZ_CHECK(s_bReady);
    if (size < 3 || size > 65536)
        return 0;
    folder.Clear();
    if (data[0] % 2 == FORM_BUILT) {
        const ZrArchiveWriter::Options options = PickOptions(data[1], data[2]);
        const std::vector<File> files = PickFiles(data + 3, size - 3);
        std::vector<u8> image;
        if (!Pack(options, files, image))
            return 0;
        ZR_FUZZ_CHECK(Mount(folder, image, options.m_uPartSize));
        for (const File& file : files)
            ReadFile(folder, file.m_strName, &file.m_strContent, data, std::min<size_t>(size, 32));
    } else {
        // The second byte: split into parts of so many 64-byte units, or one file.
        const u32 partSize = (data[1] % 8) * 64;
        std::vector<u8> image(data + 2, data + size);
        if (Mount(folder, image, partSize)) {
            const ZrArchiveToc& toc = CompactFileSystem::GetInstance()->GetToc();
            std::vector<std::u16string> names;
            for (u32 i = 0; i < toc.GetNameCount() && i < 64; ++i) {
                const ZrArchiveToc::Name& name = toc.GetName(i);
                if (name.m_pEntry->IsFile())
                    names.emplace_back(name.m_pText, name.m_uLength);
            }
            for (const std::u16string& name : names)
                ReadFile(folder, name, nullptr, data, std::min<size_t>(size, 32));
        }
    }
    CompactFileSystem::GetInstance()->Unmount();
    return 0;
}
