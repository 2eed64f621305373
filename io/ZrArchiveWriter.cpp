// ZrArchiveWriter: packs files into the data archive layout (raw files, LZ4 blocks, tables, footer, split parts);
// the packer tool and the tests build their archives with it, so it writes exactly what the reader checks.
#include "io/ZrArchiveWriter.h"

#include "core/ZrAllocator.h"
#include "core/ZrBytes.h"
#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "io/ZrFractionedFileStream.h"
#include "io/ZrLz4.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Packs a page into at least minimum bytes: the first k bytes become extra literals in front of the first sequence
// of the rest's LZ4 block. Offsets count back from the output position, so the rest decodes as before; the format
// has no padding of its own. Answers the length (0 when no length from minimum up to below the page fits) and checks
// the result decodes to the page.
u32 PackAtLeast(const u8* page, u32 pageSize, u32 minimum, u8* out, u32 capacity, u8* scratch, u8* check)
{
    u32 bound = ZrLz4::CompressBound(pageSize);
    u32 prefix = 0;
    for (u32 attempt = 0; attempt < 16; ++attempt) {
        if (prefix + 16 >= pageSize)
            return 0;
        u32 rest = ZrLz4::Compress(page + prefix, pageSize - prefix, scratch, bound);
        if (rest == 0)
            return 0;
        // The first token's literal run, with its extension bytes.
        u32 at = 1;
        u32 literals = scratch[0] >> 4;
        if (literals == 15) {
            u8 more;
            do {
                if (at >= rest)
                    return 0;
                more = scratch[at++];
                literals += more;
            } while (more == 255);
        }
        u32 total = literals + prefix;
        u32 extension = total >= 15 ? (total - 15) / 255 + 1 : 0;
        u32 length = 1 + extension + prefix + (rest - at);
        if (length < minimum) {
            prefix += minimum - length;
            continue;
        }
        if (length >= pageSize || length > capacity)
            return 0;
        u32 o = 0;
        out[o++] = u8((total >= 15 ? 15 : total) << 4 | (scratch[0] & 0x0F));
        if (total >= 15) {
            u32 left = total - 15;
            for (; left >= 255; left -= 255)
                out[o++] = 255;
            out[o++] = u8(left);
        }
        memcpy(out + o, page, prefix);
        o += prefix;
        memcpy(out + o, scratch + at, rest - at);
        o += rest - at;
        bool same = ZrLz4::Decompress(out, o, check, pageSize) == i32(pageSize) && memcmp(check, page, pageSize) == 0;
        return same ? o : 0;
    }
    return 0;
}
} // namespace

bool ZrArchiveWriter::Buffer::Append(const void* data, u32 count)
{
    if (count == 0)
        return true;
    if (u64(m_uSize) + count > 0x7FFFFFF0ull)
        return false;
    if (m_uSize + count > m_uCapacity) {
        u64 capacity = m_uCapacity ? m_uCapacity : 4096;
        while (capacity < m_uSize + count)
            capacity *= 2;
        if (capacity > 0x7FFFFFF0ull)
            capacity = 0x7FFFFFF0ull;
        u8* grown = static_cast<u8*>(ZrAllocator::Realloc(m_pData, u32(capacity), 16));
        if (!grown)
            return false;
        m_pData = grown;
        m_uCapacity = u32(capacity);
    }
    if (data)
        memcpy(m_pData + m_uSize, data, count);
    else if (count)
        memset(m_pData + m_uSize, 0, count);
    m_uSize += count;
    return true;
}

bool ZrArchiveWriter::Buffer::Pad(u32 alignment)
{
    u32 extra = (alignment - m_uSize % alignment) % alignment;
    return Append(nullptr, extra);
}

void ZrArchiveWriter::Buffer::Free()
{
    ZrAllocator::Free(m_pData);
    m_pData = nullptr;
    m_uSize = m_uCapacity = 0;
}

ZrArchiveWriter::ZrArchiveWriter(const Options& options) : m_kOptions(options)
{
    u32 pages = options.m_uPagesPerBlock;
    u32 unit = options.m_uUnit;
    m_bValid = pages >= 1 && pages <= 255 && unit % 4 == 0 && unit >= 4 * (pages + 1) && options.m_uBlockSize &&
               options.m_uBlockSize % pages == 0 && options.m_uBlockSize % unit == 0 &&
               unit <= options.m_uBlockSize / pages && options.m_uPartSize % unit == 0 &&
               options.m_uCarriedFlags <= 0xFFFF;
    if (!m_bValid)
        ZR_LOG_ERROR("ZrArchiveWriter: unit %u, block size %u and %u pages per block do not form an archive\n", unit,
                     options.m_uBlockSize, pages);
}

ZrArchiveWriter::~ZrArchiveWriter()
{
    m_kRaw.Free();
    m_kStream.Free();
    m_kNames.Free();
    m_kItems.Free();
    ZrAllocator::Free(m_pImage);
}

bool ZrArchiveWriter::AddItem(const char16_t* name, u32 flags, u64 at)
{
    u32 length = 0;
    while (name[length])
        ++length;
    Item item = {m_kNames.m_uSize / 2, length, flags, at};
    const char16_t zero = 0;
    return m_kNames.Append(name, length * 2) && m_kNames.Append(&zero, 2) && m_kItems.Append(&item, sizeof(item));
}

bool ZrArchiveWriter::AddFile(const char16_t* name, const void* data, u32 size, bool inBlocks)
{
    if (!m_bValid || size > ZrArchiveEntry::SIZE_MASK)
        return false;
    u32 flags = ZrArchiveEntry::FLAG_FILE | (inBlocks ? ZrArchiveEntry::FLAG_BLOCKS : 0) | size;
    Buffer& target = inBlocks ? m_kStream : m_kRaw;
    u64 at = target.m_uSize;
    return target.Append(data, size) && AddItem(name, flags, at);
}

bool ZrArchiveWriter::AddDirectory(const char16_t* name)
{
    return m_bValid && AddItem(name, 0, 0);
}

bool ZrArchiveWriter::FindNameClash(ZrString16& first, ZrString16& second) const
{
    // Sorted as the reader sorts its name map, so equal names without regard to case sit side by side.
    u32 itemCount = m_kItems.m_uSize / sizeof(Item);
    const Item* items = reinterpret_cast<const Item*>(m_kItems.m_pData);
    const char16_t* names = reinterpret_cast<const char16_t*>(m_kNames.m_pData);
    auto compare = [&](u32 a, u32 b) {
        return ZrText::CompareNoCaseCounted(names + items[a].m_uNameAt, items[a].m_uNameLength,
                                            names + items[b].m_uNameAt, items[b].m_uNameLength);
    };
    std::vector<u32> order(itemCount);
    for (u32 i = 0; i < itemCount; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](u32 a, u32 b) { return compare(a, b) < 0; });
    for (u32 i = 1; i < itemCount; ++i) {
        const Item& a = items[order[i - 1]];
        const Item& b = items[order[i]];
        if (compare(order[i - 1], order[i]) != 0)
            continue;
        if (!(a.m_uFlags & ZrArchiveEntry::FLAG_FILE) && a.m_uFlags == b.m_uFlags)
            continue;
        first = ZrString16(ZrConstString16(names + a.m_uNameAt, a.m_uNameLength));
        second = ZrString16(ZrConstString16(names + b.m_uNameAt, b.m_uNameLength));
        return true;
    }
    return false;
}

bool ZrArchiveWriter::PackBlock(const u8* data, Buffer& out)
{
    u32 pages = m_kOptions.m_uPagesPerBlock;
    u32 pageSize = m_kOptions.m_uBlockSize / pages;
    u32 unit = m_kOptions.m_uUnit;
    u32 start = out.m_uSize; // unit-aligned
    if (!out.Append(nullptr, 4 * (pages + 1)))
        return false;
    u32 bound = ZrLz4::CompressBound(pageSize);
    u8* packed = static_cast<u8*>(ZrAllocator::Alloc(bound ? 3 * bound : 1, 16));
    if (!packed)
        return false;
    u8* scratch = packed + bound;
    u8* check = scratch + bound;
    bool ok = true;
    u32 header[256 + 1];
    header[0] = 4 * (pages + 1);
    for (u32 k = 0; k < pages && ok; ++k) {
        const u8* page = data + u64(k) * pageSize;
        u32 at = out.m_uSize - start;
        u32 length = m_kOptions.m_bCompress ? ZrLz4::Compress(page, pageSize, packed, bound) : 0;
        // Every page must end in a later unit than the one before. A page that packs too small to get there is
        // lengthened (stored as is only when even that fails); a page stored as is always gets there.
        u32 minimum = k == 0 ? 1 : ((at + unit - 1) / unit) * unit + 1 - at;
        if (length != 0 && length < minimum)
            length = PackAtLeast(page, pageSize, minimum, packed, bound, scratch, check);
        if (length == 0 || length >= pageSize)
            ok = out.Append(page, pageSize);
        else
            ok = out.Append(packed, length);
        header[k + 1] = out.m_uSize - start;
    }
    ZrAllocator::Free(packed);
    if (!ok || !out.Pad(unit))
        return false;
    for (u32 k = 0; k <= pages; ++k)
        ZrStoreLe32(out.m_pData + start + 4 * k, header[k]);
    return true;
}

bool ZrArchiveWriter::Build()
{
    if (!m_bValid)
        return false;
    ZrString16 first, second;
    if (FindNameClash(first, second)) {
        ZrString8 a, b;
        a.FromUtf16(first);
        b.FromUtf16(second);
        ZR_LOG_ERROR("ZrArchiveWriter: \"%s\" and \"%s\" name one entry (names match without regard to case)\n",
                     a.CStr(), b.CStr());
        return false;
    }
    const Options& o = m_kOptions;
    u32 blockSize = o.m_uBlockSize;
    Buffer image;
    // Raw files first, then the blocks from a unit boundary.
    // One spare unit after the raw files keeps every raw offset, even of an empty last file, below the tables.
    bool ok = image.Append(m_kRaw.m_pData, m_kRaw.m_uSize) && image.Append(nullptr, o.m_uUnit) && image.Pad(o.m_uUnit);
    u32 blocks = (m_kStream.m_uSize + blockSize - 1) / blockSize;
    Buffer blockToc;
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(blockSize, 16));
    ok = ok && block;
    for (u32 b = 0; b < blocks && ok; ++b) {
        u32 entry = image.m_uSize / o.m_uUnit;
        ok = blockToc.Append(&entry, 4);
        u32 at = b * blockSize;
        u32 count = m_kStream.m_uSize - at < blockSize ? m_kStream.m_uSize - at : blockSize;
        memcpy(block, m_kStream.m_pData + at, count);
        memset(block + count, 0, blockSize - count);
        ok = ok && PackBlock(block, image);
    }
    ZrAllocator::Free(block);
    u32 endEntry = image.m_uSize / o.m_uUnit;
    ok = ok && blockToc.Append(&endEntry, 4);
    if (blockToc.m_uSize / 4 >= ZrArchiveToc::MAX_BLOCK_ENTRIES) {
        ZR_LOG_ERROR("ZrArchiveWriter: too many blocks (%u)\n", blocks);
        ok = false;
    }

    // Files table: entries, then the names.
    u32 itemCount = m_kItems.m_uSize / sizeof(Item);
    const Item* items = reinterpret_cast<const Item*>(m_kItems.m_pData);
    u32 arrayEnd = itemCount * ZrArchiveEntry::SIZE;
    Buffer filesToc;
    for (u32 i = 0; i < itemCount && ok; ++i) {
        const Item& item = items[i];
        u8 entry[16] = {};
        u64 data = 0;
        if (item.m_uFlags & ZrArchiveEntry::FLAG_FILE) {
            if (item.m_uFlags & ZrArchiveEntry::FLAG_BLOCKS) {
                u32 size = item.m_uFlags & ZrArchiveEntry::SIZE_MASK;
                u64 first = size ? item.m_uAt / blockSize : 0;
                u64 offset = size ? item.m_uAt % blockSize : 0;
                u64 count = size ? (offset + size + blockSize - 1) / blockSize : 0;
                data = first | count << 16 | offset << 32;
            } else {
                data = item.m_uAt;
            }
        }
        for (u32 k = 0; k < 8; ++k)
            entry[k] = u8(data >> (8 * k));
        ZrStoreLe32(entry + 8, item.m_uFlags);
        ZrStoreLe32(entry + 12, arrayEnd + item.m_uNameAt * 2 - i * ZrArchiveEntry::SIZE);
        ok = filesToc.Append(entry, 16);
    }
    ok = ok && filesToc.Append(m_kNames.m_pData, m_kNames.m_uSize);

    u64 tocOffset = image.m_uSize;
    ok = ok && image.Append(blockToc.m_pData, blockToc.m_uSize) && image.Append(filesToc.m_pData, filesToc.m_uSize);
    ZrArchiveFooter footer = {};
    footer.m_uTocOffset = tocOffset;
    footer.m_uSecondOffset = filesToc.m_uSize ? tocOffset + blockToc.m_uSize : tocOffset + 1;
    footer.m_uMagic = ZrArchiveFooter::MAGIC;
    footer.m_uFlags = ZrArchiveFooter::METHOD_LZ4 << 28 | o.m_uCarriedFlags << 8 | o.m_uPagesPerBlock;
    footer.m_uUnit = o.m_uUnit;
    footer.m_uBlockSize = blockSize;
    footer.m_uPartSize = o.m_uPartSize;
    footer.m_uBlocksTocSize = blockToc.m_uSize;
    footer.m_uFilesTocSize = filesToc.m_uSize;
    u8 tail[ZrArchiveFooter::SIZE + 4];
    footer.Write(tail);
    ZrStoreLe32(tail + ZrArchiveFooter::SIZE, ZrArchiveFooter::END_MARKER);
    ok = ok && image.Append(tail, sizeof(tail));
    blockToc.Free();
    filesToc.Free();
    if (!ok) {
        image.Free();
        ZR_LOG_ERROR("ZrArchiveWriter: the archive could not be built\n");
        return false;
    }
    ZrAllocator::Free(m_pImage);
    m_pImage = image.m_pData;
    m_uImageSize = image.m_uSize;
    m_uBlockCount = blocks;
    return true;
}

bool ZrArchiveWriter::WriteImage(const ZrPath& path, const u8* image, u32 size, u32 partSize)
{
    if (ZrFractionedFileStream::IsFractionedPath(path)) {
        if (partSize == 0)
            return false;
        for (u32 k = 0; ZrFileSystem::FileExistsOnDisk(ZrFractionedFileStream::GetPartPath(path, k)); ++k)
            ZrFileSystem::DeleteFile(ZrFractionedFileStream::GetPartPath(path, k));
        ZrWriteFractionedFileStream* stream = new ZrWriteFractionedFileStream(path, partSize);
        if (!stream)
            return false;
        ZrRefObject::AddRef(stream);
        bool ok = stream->IsSuccess() && stream->Write(image, size) == size;
        ZrRefObject::Release(stream);
        return ok;
    }
    ZrFileStream* stream = new ZrFileStream(path, ZrFileStream::WRITE_ONLY);
    if (!stream)
        return false;
    ZrRefObject::AddRef(stream);
    bool ok = stream->IsOpened() && stream->Write(image, size) == size;
    ZrRefObject::Release(stream);
    return ok;
}
