// ZrDbImage: loading checks every offset, size and text of an image before use; saving writes native order with row ids and offsets.
#include "db/ZrDbImage.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbLoadWorkers.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "io/ZrStream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

//-----------------------------------------------------------------------------
// Header
//-----------------------------------------------------------------------------

u16 ZrDbHeader::GetVersion() const
{
    return IsSwapped() ? ZrDbImage::Swap16(m_uVersion) : m_uVersion;
}

u32 ZrDbHeader::GetSize() const
{
    return IsSwapped() ? ZrDbImage::Swap32(m_uSize) : m_uSize;
}

bool ZrDbHeader::IsValid() const
{
    return std::memcmp(m_acMagic, "ZRDB", 4) == 0 && GetSize() > 12 && GetVersion() == 0;
}

void ZrDbImage::Reverse(u8* p, u32 n)
{
    for (u32 i = 0, j = n - 1; i < j; ++i, --j) {
        u8 t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

namespace
{

// Every record header as a load leaves it (the low byte), by the file's header, with what the slot is: a free slot
// (LOADED_FREE_SLOT) or an occupied one, deleted (LOADED_DELETED) or live. The header bits an occupied slot keeps,
// live or deleted: the file's reference mark goes from live records when asked. A free slot's fields stay in file
// form: no flag of the file may claim otherwise, or a save that keeps the slot for a reference would take its text
// offsets for addresses.
constexpr u16 LOADED_FREE_SLOT = 0x100;
constexpr u16 LOADED_DELETED = 0x200;
constexpr std::array<u16, 256> LoadedHeaders(bool forgetLiveMarks)
{
    const u32 keepLive = forgetLiveMarks ? 0xF7u & ~u32(ZR_DB_RECORD_REFERENCED) : 0xF7u;
    const u32 freeKeeps = ~u32(ZR_DB_RECORD_RUNTIME | ZR_DB_RECORD_ADDRESSES | ZR_DB_RECORD_SWAPPED);
    std::array<u16, 256> headers{};
    for (u32 h = 0; h < 256; ++h) {
        const u8 header[1] = {static_cast<u8>(h)};
        if (ZrDbTable::IsFreeSlot(header))
            headers[h] = static_cast<u16>((h & freeKeeps & 0xFF) | LOADED_FREE_SLOT);
        else if (ZrDbTable::IsLive(header))
            headers[h] = static_cast<u16>((h & keepLive) | 0xC0);
        else
            headers[h] = static_cast<u16>((h & 0xF7u) | 0xC0 | LOADED_DELETED);
    }
    return headers;
}
constexpr std::array<u16, 256> LOADED_HEADERS = LoadedHeaders(false);
constexpr std::array<u16, 256> LOADED_HEADERS_FORGETTING = LoadedHeaders(true);

//-----------------------------------------------------------------------------
// Loading: one reader over the block, with a map of the bytes that belong to some structure or
// text (the record slots a sorted list of ranges beside it) so that no two of them overlap (a conversion of one
// must not rewrite another).
//-----------------------------------------------------------------------------

class Loader
{
public:
    // Record slots per chunk.
    static constexpr u32 CHUNK_BYTES = 32768;

    Loader(ZrDb* db, u32 block, u32 size, const u8* source, u32 flags)
        : m_pDb(db), m_uStart(block), m_uSize(size), m_pBase(ZrDbArena::Ptr(block)), m_pSource(source),
          m_bForgetLiveMarks((flags & ZrDb::LOAD_FLAG_FORGET_LIVE_MARKS) != 0),
          m_pLoadedHeader(m_bForgetLiveMarks ? LOADED_HEADERS_FORGETTING.data() : LOADED_HEADERS.data())
    {
    }
    ~Loader()
    {
        if (m_uClaimed)
            ZrDbArena::Free(m_uClaimed, ClaimedBytes());
        ReturnTargets();
    }

    bool Run();

private:
    // The checks and conversions of Run, after the copy.
    bool Checked();
    // With a source: copies every byte but the record slots, which FixUpChunk copies. False (nothing deferred)
    // when the slots cannot be told apart from the rest: then the whole image is copied at once.
    bool CopyAroundRecords();
    // Copies the deferred record slots that no chunk took.
    void CopyDeferred();
    bool Inside(u32 address, u64 length) const
    {
        return address >= m_uStart && u64(address - m_uStart) + length <= m_uSize;
    }
    u8* At(u32 address) const { return ZrDbArena::Ptr(address); }
    // Claim, Relocate and Buffer run for every text and reference of every record: always inlined.
    // Marks the bytes as used; false when any of them already is, lies in a table's record slots, or leaves the image.
    [[gnu::always_inline]] bool Claim(u32 address, u64 length);
    // Whether the bytes share one with a table's record slots: a search of the sorted ranges, past a test of the
    // span they lie in.
    [[gnu::always_inline]] bool InRecords(u32 address, u64 length) const
    {
        return address < m_uRecordsEnd && u64(address) + length > m_uRecordsFirst && InRecordRange(address, length);
    }
    bool InRecordRange(u32 address, u64 length) const;
    // Sorts the tables' record ranges, refuses any two that overlap, and readies the map for the bytes outside them.
    bool SetUpClaims();
    // Claim's marking in the map `claimed`, for `length` (not 0) bytes from `from` bytes into the image,
    // already known inside it.
    [[gnu::always_inline]] static bool Mark(u64* claimed, u64 from, u64 length);
    // Mark for a long range, such as a chunk's run of texts: the words it covers are checked in one sweep without
    // an exit at each word, which the compiler does with wide loads.
    static bool MarkLong(u64* claimed, u64 from, u64 length);
    // The field at `field` holds a self-relative offset (reversed first when swapping): turns it into
    // an address inside the image, 0 staying 0. False when it points outside.
    [[gnu::always_inline]] bool Relocate(u32 field, u32 length);
    // Checks the heap buffer whose data starts at `data` (reversing its length field and 16-bit
    // characters when swapping) and claims it. `type` gives the length width and the kind.
    [[gnu::always_inline]] bool Buffer(u32 data, u16 type);
    bool FixUpField(u32 field, u16 type, u32 param, bool isDefault);
    // A table's description in place, its record range noted; ClaimTable then claims what it points at.
    bool FixUpTable(ZrDbTableDesc* desc);
    bool ClaimTable(ZrDbTableDesc* desc);
    // The target table outlives a load: filling all of it anew would cost more than setting up the tables.
    // A load takes the kept one (made once), and gives it back with the entries it set cleared again.
    void TakeTargets();
    void ReturnTargets();
    bool FixUpColumns(ZrDbTableDesc* desc);
    // Turns the row ids in the reference field at `offset` of each record into record addresses.
    // table: the column's declared target, whose rows alone it may name; NO_TARGET for any table.
    // stride: nonzero when the records are every slot from records[0] on, that far apart.
    bool ResolveReferences(const u32* records, u32 count, u32 stride, u32 offset, u32 table);
    template <bool SWAP, bool DENSE>
    bool ResolveColumn(u8* column, const u32* records, u32 count, u32 stride, u32 table) const;

public:
    // What a column's fields need from the loader, settled once per table.
    enum : u8
    {
        WORK_REFERENCE,
        WORK_POINTER,
        WORK_HEAP,
        WORK_OTHER,
    };
    struct FieldWork
    {
        u32 m_uOffset;
        u32 m_uLength;
        u32 m_uFlagsOffset;
        u16 m_uType;
        u8 m_uKind;
        u8 m_uNullMask;
    };
    struct TableWork
    {
        ZrDbTable* m_pTable;
        u32 m_uFieldsAt; // the columns other than texts in m_vWork
        u32 m_uFieldCount;
        u32 m_uHeapAt; // the text and byte-array columns, from the last column to the first
        u32 m_uHeapCount;
        bool m_bCopy; // the chunks copy their slots from the source
        u32 m_uHeapMode; // the text mode of every heap column when they share one, else TEXT_MODES
    };
    struct TextRun
    {
        u32 m_uFirst;
        u32 m_uEnd;
    };
    // A range of one table's record slots, worked on by one thread, and what the work found.
    // A cache line of its own: chunks next to each other are written by different threads.
    struct alignas(64) Chunk
    {
        static constexpr u32 MAX_RUNS = 4;
        // Made in place in the chunk list: a chunk is a cache line, not worth a copy.
        Chunk(u32 table, u32 first, u32 end) : m_uTable(table), m_uFirst(first), m_uEnd(end) {}
        u32 m_uTable;
        u32 m_uFirst;
        u32 m_uEnd;
        u32 m_uOccupied = 0;
        u32 m_uAlive = 0;
        u32 m_uHighWater = 0;
        u32 m_uFirstFree = ZrDb::NONE_INDEX;
        bool m_bFailed = false;
        u32 m_uRunCount = 0;
        TextRun m_aRuns[MAX_RUNS] = {};
        // The first text field not done (its slot and heap column), left to the loading thread; NONE_INDEX for none.
        u32 m_uLeftSlot = ZrDb::NONE_INDEX;
        u32 m_uLeftColumn = 0;
    };

private:
    enum : u32
    {
        TEXT_DONE,
        TEXT_FAILED,
        TEXT_LEFT,
    };
    static constexpr u32 TEXT_MODES = 12;
    // The record bytes from which a native image's chunks are shared with the workers.
    // The bytes of an image in memory around its record slots are copied in pieces of this size.
    static constexpr u32 COPY_PIECE = 65536;
    static constexpr u64 PARALLEL_BYTES = 131072;

    // Every record of every table: heads, references, pointers, fixed fields and texts, then the texts' claims.
    bool FixUpAllRecords(const ZrDbHeader* header);
    // The work of one chunk; touches only its own records (and reads texts beyond the structures), so that
    // chunks run on several threads.
    void FixUpChunk(Chunk* chunk);
    static void CopyJob(void* context, u32 index)
    {
        auto* loader = static_cast<Loader*>(context);
        const TextRun& piece = loader->m_vPieces[index];
        std::memcpy(loader->m_pBase + piece.m_uFirst, loader->m_pSource + piece.m_uFirst, piece.m_uEnd - piece.m_uFirst);
    }
    static void ChunkJob(void* context, u32 index)
    {
        auto* loader = static_cast<Loader*>(context);
        loader->FixUpChunk(&loader->m_vChunks[index]);
    }
    // Checks and relocates one text field of a native image into the chunk's runs: TEXT_LEFT for a text that
    // the loading thread must claim on its own (below the structures' end, or beyond the chunk's runs).
    // The chunk's runs are runs[0 .. count - 1]; the end of the last one is in `end` alone (in a register), until
    // the caller writes it back with Flush.
    struct RunCursor
    {
        TextRun* m_pRuns;
        u32 m_uCount;
        u32 m_uEnd;
        explicit RunCursor(Chunk* chunk)
            : m_pRuns(chunk->m_aRuns), m_uCount(chunk->m_uRunCount),
              m_uEnd(chunk->m_uRunCount ? chunk->m_aRuns[chunk->m_uRunCount - 1].m_uEnd : 0)
        {
        }
        void Flush(Chunk* chunk) const
        {
            if (m_uCount)
                m_pRuns[m_uCount - 1].m_uEnd = m_uEnd;
            chunk->m_uRunCount = m_uCount;
        }
    };
    // The image's bounds as locals of the caller: a store into a record could be one into the loader for all the
    // compiler knows, so members would be read again at every text.
    struct TextBounds
    {
        u32 m_uStart;
        u32 m_uSize;
        u32 m_uStructuresEnd;
    };
    TextBounds Bounds() const { return TextBounds{m_uStart, m_uSize, m_uStructuresEnd}; }
    template <u32 WIDTH, u32 UNIT_SHIFT, u32 TERMINATOR>
    [[gnu::always_inline]] static inline u32 TextField(u8* base, u32 field, const TextBounds& bounds, RunCursor& runs);
    // The same for a column's mode: length width 1 to 4, plus 4 for wide texts or 8 for byte arrays.
    [[gnu::always_inline]] static inline u32 TextFieldOfMode(u8* base, u32 field, u32 mode, const TextBounds& bounds,
                                                              RunCursor& runs);
    // The texts of the block's records, record by record, for a table whose heap columns all have one mode: no
    // dispatch on the mode at each field. False when one is refused; a text left ends the chunk's text work.
    template <u32 WIDTH, u32 UNIT_SHIFT, u32 TERMINATOR, u32 COLUMNS>
    [[gnu::noinline]] bool TextsOfOneMode(u8* base, const u32* live, u32 count, const FieldWork* heap, u32 heapCount, Chunk* chunk,
                        u32 block, u32 size);
    bool TextsOfMode(u32 mode, u8* base, const u32* live, u32 count, const FieldWork* heap, u32 heapCount,
                     Chunk* chunk, u32 block, u32 size);
    // TextsOfOneMode by mode and column count (1 to 3; 0 for any).
    using Texts = bool (Loader::*)(u8*, const u32*, u32, const FieldWork*, u32, Chunk*, u32, u32);
    template <u32 MODE, u32 COLUMNS>
    static constexpr Texts TextsOf();
    template <u32... MODES>
    static constexpr std::array<std::array<Texts, 4>, sizeof...(MODES)> TextsTable(std::integer_sequence<u32, MODES...>);
    static u32 TextMode(u16 type)
    {
        u32 width = ZrDb::BufferLengthWidth(type);
        if (width < 1 || width > 4)
            return TEXT_MODES;
        return (width - 1) + (ZrDb::IsWideTextType(type) ? 4 : ZrDb::IsByteArrayType(type) ? 8 : 0);
    }
    // Claims and relocates, one by one, the texts a chunk left.
    bool FinishLeftTexts(const Chunk& chunk);
    // The end of the highest structure that is not a text.
    u32 StructuresEnd(const ZrDbHeader* header) const;

    ZrDb* m_pDb;
    u32 m_uStart;
    u32 m_uSize;
    u8* m_pBase;
    const u8* m_pSource;
    bool m_bForgetLiveMarks;
    // Every record header as this load leaves it, by the file's header.
    const u16* m_pLoadedHeader;
    // Record slots not yet copied from the source, by their position in the image.
    struct Deferred
    {
        u32 m_uFrom;
        u32 m_uLength;
        bool m_bTaken;
    };
    ZrDbVector<Deferred> m_vDeferred;
    ZrDbVector<TextRun> m_vPieces; // from and end of the bytes between them
    u32 ClaimedBytes() const { return (m_uSize / 64 + 1) * 8; }

    // The map holds every claim but the tables' record slots, which stay out of it (they are most of an image, and
    // would be cleared and filled at every load): those are these ranges, sorted, none overlapping another.
    ZrDbVector<TextRun> m_vRecordRanges;
    u32 m_uRecordsFirst = 0;
    u32 m_uRecordsEnd = 0;
    u64* m_pClaimed = nullptr;
    u32 m_uClaimed = 0; // the map's arena block: its pages stay resident from one load to the next
    bool m_bSwap = false;
    // The record slots of each table by the top 12 bits of its id (a large table's 4 id bits land above 0x3FF
    // there), so that resolving a reference is a bounds check and a multiplication, with no table search.
    struct Target
    {
        u32 m_uId; // NO_TABLE where no table has the id
        u32 m_uBlock;
        u32 m_uCapacity;
        u32 m_uRecordSize;
    };
    static constexpr u32 ID_SLOTS = 4096;
    static constexpr u32 NO_TABLE = 1; // never an id part: those keep their low 20 bits clear
    ZrDbVector<Target> m_vTargets;
    static ZrDbVector<Target>* s_pSpareTargets;
    ZrDbVector<FieldWork> m_vWork;
    ZrDbVector<TableWork> m_vTableWork;
    ZrDbVector<Chunk> m_vChunks;
    u32 m_uStructuresEnd = 0;
    // The record of a row id as a reference field holds it in memory; false when no slot of this image has it.
    bool ResolveRowId(u32 id, u32* record) const
    {
        u32 part = ZrDb::GetRecordIdTablePart(id);
        const Target& target = m_vTargets[part >> 20];
        u32 index = id & ZrDb::IndexMask(id);
        if (target.m_uId != part || index >= target.m_uCapacity)
            return false;
        *record = target.m_uBlock + index * target.m_uRecordSize;
        return true;
    }
};

inline bool Loader::Claim(u32 address, u64 length)
{
    if (!Inside(address, length))
        return false;
    return length == 0 || (!InRecords(address, length) && Mark(m_pClaimed, address - m_uStart, length));
}

inline bool Loader::Mark(u64* claimed, u64 from, u64 length)
{
    // One bit per byte of the image, 64 bits at a time: most claims are short texts.
    u64 last = from + length - 1;
    u64 first = from / 64, end = last / 64;
    u64 head = ~0ull << (from & 63), tail = ~0ull >> (63 - (last & 63));
    if (first == end) {
        u64 mask = head & tail;
        if (claimed[first] & mask)
            return false;
        claimed[first] |= mask;
        return true;
    }
    if ((claimed[first] & head) || (claimed[end] & tail))
        return false;
    for (u64 k = first + 1; k < end; ++k) {
        if (claimed[k])
            return false;
    }
    claimed[first] |= head;
    claimed[end] |= tail;
    if (end > first + 1)
        std::memset(claimed + first + 1, 0xFF, (end - first - 1) * 8);
    return true;
}

bool Loader::MarkLong(u64* claimed, u64 from, u64 length)
{
    if (length < 1024)
        return Mark(claimed, from, length);
    u64 last = from + length - 1;
    u64 first = from / 64, end = last / 64;
    u64 head = ~0ull << (from & 63), tail = ~0ull >> (63 - (last & 63));
    u64 used = (claimed[first] & head) | (claimed[end] & tail), more = 0, most = 0, all = 0;
    u64 k = first + 1;
    // Four words a step, in separate chains.
    for (; k + 4 <= end; k += 4) {
        used |= claimed[k];
        more |= claimed[k + 1];
        most |= claimed[k + 2];
        all |= claimed[k + 3];
    }
    for (; k < end; ++k)
        used |= claimed[k];
    if (used | more | most | all)
        return false;
    claimed[first] |= head;
    claimed[end] |= tail;
    std::memset(claimed + first + 1, 0xFF, (end - first - 1) * 8);
    return true;
}

inline bool Loader::Relocate(u32 field, u32 length)
{
    u8* p = At(field);
    u32 v = ZrDbLoadU32(p);
    if (m_bSwap)
        v = ZrDbImage::Swap32(v);
    if (v == 0) {
        ZrDbStoreU32(p, 0);
        return true;
    }
    u32 target = field + v;
    if (!Inside(target, length))
        return false;
    ZrDbStoreU32(p, target);
    return true;
}

inline bool Loader::Buffer(u32 data, u16 type)
{
    u32 width = ZrDb::BufferLengthWidth(type);
    if (width < 1 || width > 4 || data < m_uStart + 2 + width)
        return false;
    u32 head = data - 2 - width;
    if (!Inside(head, 2 + width))
        return false;
    if (m_bSwap)
        ZrDbImage::Reverse(At(data - width), width);
    // Read in place, byte by byte into a register: a copy through a small array stalls on every text.
    const u8* length = At(data - width);
    u32 n = length[0];
    for (u32 i = 1; i < width; ++i)
        n |= u32(length[i]) << (8 * i);
    bool wide = ZrDb::IsWideTextType(type);
    u64 bytes = wide ? 2 * u64(n) : n;
    u64 size = ZrDb::IsByteArrayType(type) ? 2 + width + bytes : wide ? 2 + width + bytes + 2 : 2 + width + bytes + 1;
    size = (size + 3) & ~3ull;
    if (!Inside(head, size) || !Claim(head, size))
        return false;
    u8* p = At(data);
    if (wide) {
        if (m_bSwap) {
            for (u32 i = 0; i <= n; ++i)
                ZrDbImage::Reverse(p + 2 * u64(i), 2);
        }
        return p[2 * u64(n)] == 0 && p[2 * u64(n) + 1] == 0;
    }
    return ZrDb::IsByteArrayType(type) || p[n] == 0;
}

bool Loader::FixUpField(u32 field, u16 type, u32 param, bool isDefault)
{
    u8* p = At(field);
    switch (type) {
    case ZrDb::COLUMN_TYPE_ANY_REFERENCE:
    case ZrDb::COLUMN_TYPE_REFERENCE: {
        u32 id = ZrDbLoadU32(p);
        if (m_bSwap)
            id = ZrDbImage::Swap32(id);
        if (id == ZrDb::NULL_ROW_ID) {
            ZrDbStoreU32(p, 0);
            return true;
        }
        // The row id must name a table of this database and one of its slots.
        u32 record;
        if (!ResolveRowId(id, &record))
            return false;
        ZrDbStoreU32(p, record);
        return true;
    }
    case ZrDb::COLUMN_TYPE_POINTER:
        // Run-time objects are never in a file.
        ZrDbStoreU32(p, 0);
        return true;
    case ZrDb::COLUMN_TYPE_FIXED_STRING:
        return std::memchr(p, 0, u64(param) + 1) != nullptr;
    case ZrDb::COLUMN_TYPE_FIXED_WSTRING:
        for (u32 i = 0; i <= param; ++i) {
            if (m_bSwap)
                ZrDbImage::Reverse(p + 2 * u64(i), 2);
            if (p[2 * u64(i)] == 0 && p[2 * u64(i) + 1] == 0) {
                for (u32 k = i + 1; m_bSwap && k < param; ++k)
                    ZrDbImage::Reverse(p + 2 * u64(k), 2);
                return true;
            }
        }
        return false;
    case ZrDb::COLUMN_TYPE_FIXED_BINARY: {
        u32 width = ZrDb::BinaryLengthWidth(param);
        u8* length = p + param;
        if (m_bSwap)
            ZrDbImage::Reverse(length, width);
        u8 bytes[4] = {0, 0, 0, 0};
        std::memcpy(bytes, length, width);
        return ZrDbLoadU32(bytes) <= param;
    }
    default:
        break;
    }
    if (ZrDb::IsHeapType(type)) {
        if (!Relocate(field, 1))
            return false;
        u32 data = ZrDbLoadU32(p);
        return !data || Buffer(data, type);
    }
    (void)isDefault;
    if (m_bSwap) {
        u32 width = ZrDb::FieldWidth(type, 0);
        if (width >= 2 && width <= 8)
            ZrDbImage::Reverse(p, width);
    }
    return true;
}

ZrMutex s_kSpareTargetsLock;
// Never destroyed: a load may come late in the program's shutdown.
ZrDbVector<Loader::Target>* Loader::s_pSpareTargets = nullptr;

void Loader::TakeTargets()
{
    {
        ZrMutexScope guard(s_kSpareTargetsLock);
        if (s_pSpareTargets)
            m_vTargets.swap(*s_pSpareTargets);
    }
    if (m_vTargets.size() != ID_SLOTS)
        m_vTargets.assign(ID_SLOTS, Target{NO_TABLE, 0, 0, 0});
}

void Loader::ReturnTargets()
{
    if (m_vTargets.size() != ID_SLOTS)
        return;
    for (ZrDbTable* table : m_pDb->m_vTables)
        m_vTargets[table->GetId() >> 20] = Target{NO_TABLE, 0, 0, 0};
    ZrMutexScope guard(s_kSpareTargetsLock);
    if (!s_pSpareTargets) {
        void* p = ZrAllocator::Alloc(sizeof(ZrDbVector<Target>), alignof(ZrDbVector<Target>));
        s_pSpareTargets = p ? new (p) ZrDbVector<Target>() : nullptr;
    }
    // A table given back by another load meanwhile goes with this loader.
    if (s_pSpareTargets && s_pSpareTargets->empty())
        m_vTargets.swap(*s_pSpareTargets);
}

bool Loader::InRecordRange(u32 address, u64 length) const
{
    // The first range that ends beyond the address is the only one the bytes can reach first.
    auto first = std::partition_point(m_vRecordRanges.begin(), m_vRecordRanges.end(),
                                      [address](const TextRun& range) { return range.m_uEnd <= address; });
    return first != m_vRecordRanges.end() && first->m_uFirst < u64(address) + length;
}

bool Loader::SetUpClaims()
{
    TextRun* ranges = m_vRecordRanges.data();
    u32 count = static_cast<u32>(m_vRecordRanges.size());
    // Few ranges, mostly in order already.
    for (u32 i = 1; i < count; ++i) {
        TextRun range = ranges[i];
        u32 k = i;
        for (; k > 0 && ranges[k - 1].m_uFirst > range.m_uFirst; --k)
            ranges[k] = ranges[k - 1];
        ranges[k] = range;
    }
    for (u32 i = 1; i < count; ++i) {
        if (ranges[i].m_uFirst < ranges[i - 1].m_uEnd)
            return false;
    }
    m_uRecordsFirst = count ? ranges[0].m_uFirst : 0;
    m_uRecordsEnd = count ? ranges[count - 1].m_uEnd : 0;
    m_uClaimed = ZrDbArena::Alloc(ClaimedBytes());
    m_pClaimed = reinterpret_cast<u64*>(ZrDbArena::Ptr(m_uClaimed));
    if (!m_pClaimed) {
        ZR_LOG_ERROR("ZrDb::Load: no memory to check an image of %u bytes\n", m_uSize);
        return false;
    }
    // Only the words with a byte outside every record range are ever read: the others are left as they are.
    u32 from = 0;
    auto clear = [this](u32 first, u32 end) {
        if (first < end)
            std::memset(m_pClaimed + first / 64, 0, ((end - 1) / 64 - first / 64 + 1) * 8);
    };
    for (u32 i = 0; i < count; ++i) {
        clear(from, ranges[i].m_uFirst - m_uStart);
        from = ranges[i].m_uEnd - m_uStart;
    }
    clear(from, m_uSize);
    return true;
}

bool Loader::FixUpTable(ZrDbTableDesc* desc)
{
    u32 address = ZrDbArena::AddressOf(desc);
    if (m_bSwap) {
        desc->m_uFlags = ZrDbImage::Swap16(desc->m_uFlags);
        desc->m_uColumnCount = ZrDbImage::Swap16(desc->m_uColumnCount);
        desc->m_uIndexCount = ZrDbImage::Swap16(desc->m_uIndexCount);
        desc->m_uIdAndSize = ZrDbImage::Swap32(desc->m_uIdAndSize);
        desc->m_uRecordSize = ZrDbImage::Swap32(desc->m_uRecordSize);
    }
    // Only plain tables are built; descriptions of other kinds have no meaning for this engine.
    if (desc->m_uFlags >= 0x2000)
        return false;
    desc->m_uFlags &= static_cast<u16>(~(ZrDbTableDesc::FLAG_OWNED | ZrDbTableDesc::FLAG_LAYOUT_STALE));
    if (!Relocate(address + 8, 1) || !Relocate(address + 12, 1) || !Relocate(address + 24, 1) ||
        !Relocate(address + 28, 1))
        return false;
    u32 slots = desc->m_uIdAndSize & ZrDb::IndexMask(desc->m_uIdAndSize);
    if (!slots)
        return true;
    u64 bytes = u64(slots) * desc->m_uRecordSize;
    if (!desc->m_uRecords || desc->m_uRecordSize < ZrDbTableDesc::RECORD_HEAD_SIZE || !Inside(desc->m_uRecords, bytes))
        return false;
    m_vRecordRanges.push_back(TextRun{desc->m_uRecords, static_cast<u32>(desc->m_uRecords + bytes)});
    return true;
}

bool Loader::ClaimTable(ZrDbTableDesc* desc)
{
    if (desc->m_uName && !Buffer(desc->m_uName, ZrDb::COLUMN_TYPE_STRING32))
        return false;
    u32 columns = desc->m_uColumnCount;
    if (columns && (!desc->m_uColumns || (desc->m_uColumns & 3) ||
                    !Claim(desc->m_uColumns, u64(columns) * sizeof(ZrDbColumnDesc))))
        return false;
    u32 at = desc->m_uIndexes;
    for (u32 i = 0; i < desc->m_uIndexCount; ++i) {
        if (!at || (at & 3) || !Inside(at, 4))
            return false;
        auto* index = reinterpret_cast<ZrDbIndexDesc*>(At(at));
        u32 keys = index->m_uColumnCount;
        if (keys == 0 || !Claim(at, 4 + 4 * u64(keys)))
            return false;
        index->m_uFlags &= static_cast<u8>(~ZrDbIndexDesc::FLAG_OWNED);
        for (u32 k = 0; k < keys; ++k) {
            if (m_bSwap) {
                index->m_aKeys[k].m_uColumn = ZrDbImage::Swap16(index->m_aKeys[k].m_uColumn);
                index->m_aKeys[k].m_uStringMode = ZrDbImage::Swap16(index->m_aKeys[k].m_uStringMode);
            }
            if (index->m_aKeys[k].m_uColumn >= columns)
                return false;
        }
        at += 4 + 4 * keys;
    }
    return true;
}

bool Loader::FixUpColumns(ZrDbTableDesc* tableDesc)
{
    auto* descs = reinterpret_cast<ZrDbColumnDesc*>(At(tableDesc->m_uColumns));
    // Null bits follow the 8-byte head, one per nullable column.
    u32 nullable = 0;
    for (u32 i = 0; i < tableDesc->m_uColumnCount; ++i)
        nullable += (descs[i].m_uFlags & ZrDbColumnDesc::FLAG_NULLABLE) ? 1 : 0;
    u64 position = (8 * ZrDbTableDesc::RECORD_HEAD_SIZE + nullable + 7) / 8;
    for (u32 i = 0; i < tableDesc->m_uColumnCount; ++i) {
        ZrDbColumnDesc& d = descs[i];
        u32 address = ZrDbArena::AddressOf(&d);
        if (m_bSwap) {
            d.m_uType = ZrDbImage::Swap16(d.m_uType);
        }
        u16 type = d.m_uType;
        if (!ZrDb::IsValidType(type))
            return false;
        d.m_uFlags &= static_cast<u8>(~ZrDbColumnDesc::FLAG_OWNED);
        if (!Relocate(address, 1) || (d.m_uName && !Buffer(d.m_uName, ZrDb::COLUMN_TYPE_STRING32)))
            return false;
        bool sized = ZrDb::IsFixedLengthType(type);
        if (type == ZrDb::COLUMN_TYPE_FLOAT_EXT) {
            if (!Relocate(address + 8, 1) || (d.m_uText && !Buffer(d.m_uText, ZrDb::COLUMN_TYPE_STRING32)))
                return false;
            if (m_bSwap)
                d.m_uParam = ZrDbImage::Swap32(d.m_uParam);
        } else if (ZrDb::IsEnumType(type)) {
            if (!Relocate(address + 4, 1) || (d.m_uParam && !Buffer(d.m_uParam, ZrDb::COLUMN_TYPE_STRING32)))
                return false;
        } else if (type == ZrDb::COLUMN_TYPE_REFERENCE || ZrDb::IsBaseYearType(type) || sized) {
            if (m_bSwap)
                d.m_uParam = ZrDbImage::Swap32(d.m_uParam);
        }
        u32 length = 0;
        if (sized) {
            length = d.m_uParam;
            if (length > (type == ZrDb::COLUMN_TYPE_FIXED_WSTRING ? 0x7FFF0000u : 0xFFFF0000u))
                return false;
            // The default is a byte-array buffer holding the field.
            if (!Relocate(address + 12, 1))
                return false;
            u32 data = ZrDbLoadU32(d.m_auDefault);
            if (!data || !Buffer(data, ZrDb::COLUMN_TYPE_BINARY32) ||
                ZrDbValue::BufferLength(data, ZrDb::COLUMN_TYPE_BINARY32) < ZrDb::FieldWidth(type, length) ||
                !FixUpField(data, type, length, true))
                return false;
        } else if (!FixUpField(address + 12, type, 0, true))
            return false;
        d.m_uDefaultFlags = static_cast<u8>((d.m_uDefaultFlags & 0xF7) | 0xC0);
        position += ZrDb::FieldWidth(type, length);
    }
    // The layout the engine computes must be the one the records were written with.
    return position == tableDesc->m_uRecordSize;
}

bool Loader::ResolveReferences(const u32* records, u32 count, u32 stride, u32 offset, u32 table)
{
    if (count == 0)
        return true;
    // The column's fields are reached from one base worked out here, and a block whose slots are all in use is
    // stepped through without reading the record list.
    u8* column = At(m_uStart) - m_uStart + offset;
    if (m_bSwap)
        return stride ? ResolveColumn<true, true>(column, records, count, stride, table)
                      : ResolveColumn<true, false>(column, records, count, 0, table);
    return stride ? ResolveColumn<false, true>(column, records, count, stride, table)
                  : ResolveColumn<false, false>(column, records, count, 0, table);
}

template <bool SWAP, bool DENSE>
bool Loader::ResolveColumn(u8* column, const u32* records, u32 count, u32 stride, u32 table) const
{
    // A column's references mostly name one table: its slots are kept at hand, and only a null or a reference
    // into another table takes the longer way. A row id names slot k of the kept table exactly when
    // id - table id is below its capacity: the capacity never passes the table's index bits. The table is
    // copied into locals, as the stores into the records would make the compiler read it again each time.
    const bool typed = table != ZrDb::NO_TARGET;
    Target target = m_vTargets[typed ? table >> 20 : 0];
    if (typed && target.m_uId != table)
        target = Target{NO_TABLE, 0, 0, 0}; // a declared table that is not there: only nulls pass
    auto resolve = [&](u8* p) -> bool {
        u32 id = ZrDbLoadU32(p);
        if constexpr (SWAP)
            id = ZrDbImage::Swap32(id);
        u32 slot = id - target.m_uId;
        if (slot < target.m_uCapacity) [[likely]] {
            ZrDbStoreU32(p, target.m_uBlock + slot * target.m_uRecordSize);
            return true;
        }
        if (id == ZrDb::NULL_ROW_ID) {
            ZrDbStoreU32(p, 0);
            return true;
        }
        u32 part = ZrDb::GetRecordIdTablePart(id);
        // A row of another table would be read with the layout of the declared one.
        if (typed && part != table)
            return false;
        target = m_vTargets[part >> 20];
        u32 index = id & ~ZrDb::IdMask(id);
        if (target.m_uId != part || index >= target.m_uCapacity)
            return false;
        ZrDbStoreU32(p, target.m_uBlock + index * target.m_uRecordSize);
        return true;
    };
    // Two fields a step: the loop's own instructions would be a third of a reference's.
    if constexpr (DENSE) {
        u8* p = column + records[0];
        u8* const stop = p + u64(count) * stride;
        if (count & 1) {
            if (!resolve(p))
                return false;
            p += stride;
        }
        for (; p != stop; p += 2 * u64(stride)) {
            if (!resolve(p) || !resolve(p + stride))
                return false;
        }
    } else {
        const u32* record = records;
        if (count & 1) {
            if (!resolve(column + *record))
                return false;
            ++record;
        }
        for (; record != records + count; record += 2) {
            if (!resolve(column + record[0]) || !resolve(column + record[1]))
                return false;
        }
    }
    return true;
}

// A length field of WIDTH bytes, low byte first: a text's, just before its data, or a fixed byte block's.
template <u32 WIDTH>
[[gnu::always_inline]] inline u32 TextLength(const u8* length)
{
    u32 n = length[0];
    if constexpr (WIDTH >= 2)
        n |= u32(length[1]) << 8;
    if constexpr (WIDTH >= 3)
        n |= u32(length[2]) << 16;
    if constexpr (WIDTH >= 4)
        n |= u32(length[3]) << 24;
    return n;
}

// Whether the length field of WIDTH bytes at `lengths` past each record is at most `capacity`.
template <u32 WIDTH>
bool LengthsWithin(const u8* lengths, const u32* records, u32 count, u32 capacity)
{
    for (u32 i = 0; i < count; ++i) {
        if (TextLength<WIDTH>(lengths + records[i]) > capacity)
            return false;
    }
    return true;
}

template <u32 WIDTH, u32 UNIT_SHIFT, u32 TERMINATOR>
u32 Loader::TextField(u8* base, u32 field, const TextBounds& bounds, RunCursor& runs)
{
    constexpr u32 HEAD = 2 + WIDTH;
    u8* p = base + field;
    u32 v = ZrDbLoadU32(p);
    if (v == 0)
        return TEXT_DONE;
    u32 data = field + v;
    // Inside the image with its head (type code and length): the block never wraps the address space, so a data
    // address below the image comes out as a position beyond it.
    u32 at = data - bounds.m_uStart;
    if (at - HEAD >= bounds.m_uSize - HEAD)
        return TEXT_FAILED;
    u32 head = data - HEAD;
    // Below the end of the structures a text may share bytes with records that other threads are changing.
    if (head < bounds.m_uStructuresEnd)
        return TEXT_LEFT;
    u32 n = TextLength<WIDTH>(base + data - WIDTH);
    u64 bytes = u64(n) << UNIT_SHIFT;
    u64 size = (HEAD + bytes + TERMINATOR + 3) & ~3ull;
    if (u64(at - HEAD) + size > bounds.m_uSize)
        return TEXT_FAILED;
    const u8* text = base + data;
    if constexpr (TERMINATOR == 1) {
        if (text[n] != 0)
            return TEXT_FAILED;
    } else if constexpr (TERMINATOR == 2) {
        if ((text[bytes] | text[bytes + 1]) != 0)
            return TEXT_FAILED;
    }
    // A run holds texts laid end to end, so none of them overlaps another of its run; the runs are claimed
    // in the map once every chunk is done.
    if (runs.m_uCount == 0 || runs.m_uEnd != head) {
        if (runs.m_uCount == Chunk::MAX_RUNS)
            return TEXT_LEFT;
        if (runs.m_uCount)
            runs.m_pRuns[runs.m_uCount - 1].m_uEnd = runs.m_uEnd;
        runs.m_pRuns[runs.m_uCount++].m_uFirst = head;
    }
    runs.m_uEnd = head + static_cast<u32>(size);
    ZrDbStoreU32(p, data);
    return TEXT_DONE;
}

u32 Loader::TextFieldOfMode(u8* base, u32 field, u32 mode, const TextBounds& bounds, RunCursor& runs)
{
    switch (mode) {
    case 0:
        return TextField<1, 0, 1>(base, field, bounds, runs);
    case 1:
        return TextField<2, 0, 1>(base, field, bounds, runs);
    case 2:
        return TextField<3, 0, 1>(base, field, bounds, runs);
    case 3:
        return TextField<4, 0, 1>(base, field, bounds, runs);
    case 4:
        return TextField<1, 1, 2>(base, field, bounds, runs);
    case 5:
        return TextField<2, 1, 2>(base, field, bounds, runs);
    case 6:
        return TextField<3, 1, 2>(base, field, bounds, runs);
    case 7:
        return TextField<4, 1, 2>(base, field, bounds, runs);
    case 8:
        return TextField<1, 0, 0>(base, field, bounds, runs);
    case 9:
        return TextField<2, 0, 0>(base, field, bounds, runs);
    case 10:
        return TextField<3, 0, 0>(base, field, bounds, runs);
    case 11:
        return TextField<4, 0, 0>(base, field, bounds, runs);
    default:
        return TEXT_FAILED;
    }
}

template <u32 WIDTH, u32 UNIT_SHIFT, u32 TERMINATOR, u32 COLUMNS>
bool Loader::TextsOfOneMode(u8* base, const u32* live, u32 count, const FieldWork* heap, u32 heapCount, Chunk* chunk,
                            u32 block, u32 size)
{
    // The same checks as TextField, in a loop of its own whose state is all in locals: every store into a record
    // could alias the loader or the chunk for all the compiler knows, so state kept there would be stored and
    // read again at each text. The chunk's runs are written back once, on the way out.
    constexpr u32 HEAD = 2 + WIDTH;
    const u32 structuresEnd = m_uStructuresEnd;
    // A head is fine in [structuresEnd, imageEnd - HEAD); one below the structures' end is left, one elsewhere
    // refused. Both fall out of one unsigned comparison on the head's distance from the structures' end.
    const u32 imageEnd = m_uStart + m_uSize;
    // Structures reaching into the image's last bytes leave no room: every text then takes the checked way.
    const u32 room = imageEnd - HEAD > structuresEnd && m_uSize > HEAD ? imageEnd - HEAD - structuresEnd : 0;
    const u64 textRoom = u64(imageEnd) - structuresEnd;
    const u32 start = m_uStart;
    // No text fits from `limit` on, yet its head's bytes are inside the image (an image is never shorter than its
    // header).
    const u32 limit = imageEnd - HEAD;
    TextRun* runs = chunk->m_aRuns;
    u32 runCount = chunk->m_uRunCount;
    // The end of the last run while it lies below `limit`, else `limit`. A save writes a record's texts end to
    // end, so most texts start right there: inside the text room, with only their own extent and terminator left
    // to check. Any other head, `limit` too, takes the full checks.
    u32 lastEnd = runCount ? runs[runCount - 1].m_uEnd : 0;
    u32 next = runCount && lastEnd < limit ? lastEnd : limit;
    u32 result = TEXT_DONE;
    // Pointers rather than counters: fewer live registers, so that the bounds stay out of memory.
    const u32* record = live;
    const u32* const liveEnd = live + count;
    u32 leftColumn = 0;
    auto extentOf = [](u32 n) -> u64 { return (HEAD + (u64(n) << UNIT_SHIFT) + TERMINATOR + 3) & ~3ull; };
    auto terminated = [](const u8* text, u32 n) -> bool {
        if constexpr (TERMINATOR == 1)
            return text[n] == 0;
        else if constexpr (TERMINATOR == 2) {
            u16 terminator;
            std::memcpy(&terminator, text + (u64(n) << UNIT_SHIFT), 2);
            return terminator == 0;
        }
        return true;
    };
    // The checked way, for a head anywhere: TEXT_DONE, TEXT_LEFT or TEXT_FAILED.
    auto checked = [&](u8* p, u32 data, u32 head) -> u32 {
        const u32 runEnd = next != limit ? next : lastEnd;
        const u32 rel = head - structuresEnd;
        if (rel >= room) {
            // Inside the image but below the structures' end: the text may share bytes with records that other
            // threads are changing.
            return head - start < structuresEnd - start ? TEXT_LEFT : TEXT_FAILED;
        }
        const u32 n = TextLength<WIDTH>(base + data - WIDTH);
        const u64 extent = extentOf(n);
        if (u64(rel) + extent > textRoom || !terminated(base + data, n))
            return TEXT_FAILED;
        // A run holds texts laid end to end, so none of them overlaps another of its run; the runs are claimed in
        // the map once every chunk is done.
        if (runCount == 0 || runEnd != head) {
            if (runCount == Chunk::MAX_RUNS)
                return TEXT_LEFT;
            if (runCount)
                runs[runCount - 1].m_uEnd = runEnd;
            runs[runCount++].m_uFirst = head;
        }
        lastEnd = head + static_cast<u32>(extent);
        next = lastEnd < limit ? lastEnd : limit;
        ZrDbStoreU32(p, data);
        return TEXT_DONE;
    };
    auto text = [&](u32 field) -> u32 {
        u8* p = base + field;
        const u32 v = ZrDbLoadU32(p);
        if (v == 0)
            return TEXT_DONE;
        const u32 data = field + v;
        const u32 head = data - HEAD;
        if (head == next) [[likely]] {
            const u32 n = TextLength<WIDTH>(base + data - WIDTH);
            const u64 end = head + extentOf(n);
            if (end < limit && terminated(base + data, n)) [[likely]] {
                next = static_cast<u32>(end);
                ZrDbStoreU32(p, data);
                return TEXT_DONE;
            }
        }
        return checked(p, data, head);
    };
    if constexpr (COLUMNS == 0) {
        const FieldWork* const heapEnd = heap + heapCount;
        for (; record != liveEnd; ++record) {
            for (const FieldWork* column = heap; column != heapEnd; ++column) {
                result = text(*record + column->m_uOffset);
                if (result != TEXT_DONE) [[unlikely]] {
                    leftColumn = static_cast<u32>(column - heap);
                    goto out;
                }
            }
        }
    } else {
        // The columns' offsets in locals, the loop over them unrolled.
        u32 offsets[COLUMNS];
        for (u32 k = 0; k < COLUMNS; ++k)
            offsets[k] = heap[k].m_uOffset;
        for (; record != liveEnd; ++record) {
            const u32 at = *record;
#pragma GCC unroll 4
            for (u32 k = 0; k < COLUMNS; ++k) {
                result = text(at + offsets[k]);
                if (result != TEXT_DONE) [[unlikely]] {
                    leftColumn = k;
                    goto out;
                }
            }
        }
    }
out:
    if (runCount)
        runs[runCount - 1].m_uEnd = next != limit ? next : lastEnd;
    chunk->m_uRunCount = runCount;
    if (result == TEXT_FAILED)
        return false;
    if (result == TEXT_LEFT) {
        chunk->m_uLeftSlot = (*record - block) / size;
        chunk->m_uLeftColumn = leftColumn;
    }
    return true;
}

template <u32 MODE, u32 COLUMNS>
constexpr Loader::Texts Loader::TextsOf()
{
    constexpr u32 WIDTH = MODE % 4 + 1;
    constexpr u32 KIND = MODE / 4; // narrow texts, wide texts, byte arrays
    return &Loader::TextsOfOneMode<WIDTH, KIND == 1 ? 1 : 0, KIND == 0 ? 1 : KIND == 1 ? 2 : 0, COLUMNS>;
}

template <u32... MODES>
constexpr std::array<std::array<Loader::Texts, 4>, sizeof...(MODES)> Loader::TextsTable(std::integer_sequence<u32, MODES...>)
{
    return {{{TextsOf<MODES, 0>(), TextsOf<MODES, 1>(), TextsOf<MODES, 2>(), TextsOf<MODES, 3>()}...}};
}

bool Loader::TextsOfMode(u32 mode, u8* base, const u32* live, u32 count, const FieldWork* heap, u32 heapCount,
                         Chunk* chunk, u32 block, u32 size)
{
    static constexpr auto TABLE = TextsTable(std::make_integer_sequence<u32, TEXT_MODES>());
    if (mode >= TEXT_MODES)
        return false;
    return (this->*TABLE[mode][heapCount <= 3 ? heapCount : 0])(base, live, count, heap, heapCount, chunk, block, size);
}

void Loader::FixUpChunk(Chunk* shared)
{
    // Worked on in a copy on this thread's stack, written back once.
    Chunk local = *shared;
    Chunk* chunk = &local;
    const TableWork& tableWork = m_vTableWork[chunk->m_uTable];
    const ZrDbTable* table = tableWork.m_pTable;
    const FieldWork* fields = m_vWork.data() + tableWork.m_uFieldsAt;
    const FieldWork* heap = m_vWork.data() + tableWork.m_uHeapAt;
    const ZrDbPool& pool = table->m_vPools[0];
    u32 size = table->GetRecordSize();
    u32 tag = table->m_uTag;
    // A block of records at a time, each column's fields of the block in one loop: the kind is settled once
    // per column and block, and the block's records stay in the first-level cache across its columns. The
    // fields of one record never depend on each other, and whether the claims overlap does not depend on
    // their order, so the outcome is that of visiting record by record.
    constexpr u32 BLOCK = 64;
    u32 live[BLOCK];
    u32 address = pool.m_uBlock + chunk->m_uFirst * size;
    // Records are reached from a base held here: the arena's own base would be read again after every
    // store into a record, and checked for the null address each time.
    u8* base = m_pBase - m_uStart;
    const u16* loadedHeader = m_pLoadedHeader;
    u32 occupied = 0, dead = 0, highWater = 0, firstFree = ZrDb::NONE_INDEX;
    for (u32 first = chunk->m_uFirst; first < chunk->m_uEnd; first += BLOCK) {
        u32 count = 0;
        u32 end = chunk->m_uEnd - first < BLOCK ? chunk->m_uEnd : first + BLOCK;
        // Copied block by block: the block's records are in the first-level cache for all of its work below,
        // where a copy of the whole chunk first would have pushed its first blocks out again.
        if (tableWork.m_bCopy)
            std::memcpy(base + address, m_pSource + (address - m_uStart), u64(end - first) * size);
        // Stepped by address alone: the slot number is worked out only for the first free slot.
        u32* next = live;
        for (const u32 stop = address + (end - first) * size; address != stop; address += size) {
            u8* record = base + address;
            // The header and the slot's state from one table entry, with one test for the slots that are not
            // live, and the header byte written back with the tag in one store of the record's first 8 bytes; the
            // live ones are worked out once at the end.
            u8 head[8];
            std::memcpy(head, record, 8);
            const u32 loaded = loadedHeader[head[0]];
            head[0] = static_cast<u8>(loaded);
            std::memcpy(head + 4, &tag, 4);
            std::memcpy(record, head, 8);
            if (loaded & (LOADED_FREE_SLOT | LOADED_DELETED)) [[unlikely]] {
                if (loaded & LOADED_FREE_SLOT) {
                    if (firstFree == ZrDb::NONE_INDEX)
                        firstFree = (address - pool.m_uBlock) / size;
                    continue;
                }
                ++dead;
            }
            *next++ = address;
        }
        count = static_cast<u32>(next - live);
        // Every occupied slot of the block is in live[], in slot order.
        occupied += count;
        if (count)
            highWater = (live[count - 1] - pool.m_uBlock) / size + 1;
        for (u32 k = 0; k < tableWork.m_uFieldCount; ++k) {
            const FieldWork& w = fields[k];
            bool done = true;
            switch (w.m_uKind) {
            case WORK_REFERENCE:
                done = ResolveReferences(live, count, count == end - first ? size : 0, w.m_uOffset, w.m_uLength);
                break;
            case WORK_POINTER:
                // Run-time objects are never in a file.
                for (u32 i = 0; i < count; ++i)
                    ZrDbStoreU32(base + live[i] + w.m_uOffset, 0);
                if (w.m_uNullMask) {
                    for (u32 i = 0; i < count; ++i)
                        base[live[i] + w.m_uFlagsOffset] |= w.m_uNullMask;
                }
                break;
            default:
                // In a native image a fixed text or byte block only needs its bounds checked: in one loop each,
                // as FixUpField checks them.
                if (!m_bSwap && w.m_uType == ZrDb::COLUMN_TYPE_FIXED_STRING) {
                    for (u32 i = 0; done && i < count; ++i)
                        done = std::memchr(base + live[i] + w.m_uOffset, 0, u64(w.m_uLength) + 1) != nullptr;
                    break;
                }
                if (!m_bSwap && w.m_uType == ZrDb::COLUMN_TYPE_FIXED_BINARY) {
                    // The length read into a register by its width: copied through a small array, it would be
                    // read back before the copy's byte stores could be passed on.
                    const u8* lengths = base + w.m_uOffset + w.m_uLength;
                    switch (ZrDb::BinaryLengthWidth(w.m_uLength)) {
                    case 1:
                        done = LengthsWithin<1>(lengths, live, count, w.m_uLength);
                        break;
                    case 2:
                        done = LengthsWithin<2>(lengths, live, count, w.m_uLength);
                        break;
                    case 3:
                        done = LengthsWithin<3>(lengths, live, count, w.m_uLength);
                        break;
                    default:
                        done = LengthsWithin<4>(lengths, live, count, w.m_uLength);
                        break;
                    }
                    break;
                }
                for (u32 i = 0; done && i < count; ++i)
                    done = FixUpField(live[i] + w.m_uOffset, w.m_uType, w.m_uLength, false);
                break;
            }
            if (!done) {
                shared->m_bFailed = true;
                return;
            }
        }
        if (m_bSwap) {
            // Swapped images load on one thread: their texts are claimed one by one as they are converted.
            for (u32 k = 0; k < tableWork.m_uHeapCount; ++k) {
                for (u32 i = 0; i < count; ++i) {
                    if (!FixUpField(live[i] + heap[k].m_uOffset, heap[k].m_uType, 0, false)) {
                        shared->m_bFailed = true;
                        return;
                    }
                }
            }
            continue;
        }
        // Texts record by record, in the order a save writes them, so that they come end to end.
        if (tableWork.m_uHeapMode < TEXT_MODES) {
            if (chunk->m_uLeftSlot == ZrDb::NONE_INDEX &&
                !TextsOfMode(tableWork.m_uHeapMode, base, live, count, heap, tableWork.m_uHeapCount, chunk,
                             pool.m_uBlock, size)) {
                shared->m_bFailed = true;
                return;
            }
            continue;
        }
        RunCursor runs(chunk);
        const TextBounds bounds = Bounds();
        for (u32 i = 0; chunk->m_uLeftSlot == ZrDb::NONE_INDEX && i < count; ++i) {
            for (u32 k = 0; k < tableWork.m_uHeapCount; ++k) {
                u32 result = TextFieldOfMode(base, live[i] + heap[k].m_uOffset, heap[k].m_uLength, bounds, runs);
                if (result == TEXT_FAILED) {
                    shared->m_bFailed = true;
                    return;
                }
                if (result == TEXT_LEFT) {
                    chunk->m_uLeftSlot = (live[i] - pool.m_uBlock) / size;
                    chunk->m_uLeftColumn = k;
                    break;
                }
            }
        }
        runs.Flush(chunk);
    }
    chunk->m_uOccupied = occupied;
    chunk->m_uAlive = occupied - dead;
    chunk->m_uHighWater = highWater;
    chunk->m_uFirstFree = firstFree;
    *shared = local;
}

bool Loader::FinishLeftTexts(const Chunk& chunk)
{
    if (chunk.m_uLeftSlot == ZrDb::NONE_INDEX)
        return true;
    const TableWork& tableWork = m_vTableWork[chunk.m_uTable];
    const FieldWork* heap = m_vWork.data() + tableWork.m_uHeapAt;
    const ZrDbPool& pool = tableWork.m_pTable->m_vPools[0];
    u32 size = tableWork.m_pTable->GetRecordSize();
    for (u32 slot = chunk.m_uLeftSlot; slot < chunk.m_uEnd; ++slot) {
        u32 record = pool.m_uBlock + slot * size;
        if (ZrDbTable::IsFreeSlot(At(record)))
            continue;
        for (u32 k = slot == chunk.m_uLeftSlot ? chunk.m_uLeftColumn : 0; k < tableWork.m_uHeapCount; ++k) {
            if (!FixUpField(record + heap[k].m_uOffset, heap[k].m_uType, 0, false))
                return false;
        }
    }
    return true;
}

u32 Loader::StructuresEnd(const ZrDbHeader* header) const
{
    // Everything but texts: the header, the table and column descriptions, the index keys and the record slots.
    u64 end = u64(m_uStart) + sizeof(ZrDbHeader);
    auto reach = [&end](u64 at, u64 length) { end = length && at + length > end ? at + length : end; };
    reach(header->m_uPairs, 4 * u64(header->m_uPairCount));
    reach(header->m_uTables, u64(header->m_uTableCount) * sizeof(ZrDbTableDesc));
    for (const ZrDbTable* table : m_pDb->m_vTables) {
        const ZrDbTableDesc* desc = table->m_pDesc;
        reach(desc->m_uColumns, u64(desc->m_uColumnCount) * sizeof(ZrDbColumnDesc));
        u32 at = desc->m_uIndexes;
        for (u32 i = 0; i < desc->m_uIndexCount; ++i) {
            u32 bytes = reinterpret_cast<const ZrDbIndexDesc*>(At(at))->GetSize();
            reach(at, bytes);
            at += bytes;
        }
        if (!table->m_vPools.empty())
            reach(table->m_vPools[0].m_uBlock, u64(table->m_vPools[0].m_uCapacity) * table->GetRecordSize());
    }
    return static_cast<u32>(end);
}

bool Loader::FixUpAllRecords(const ZrDbHeader* header)
{
    // Only the columns whose fields need work in this byte order are visited, each with what its kind needs
    // read once: references, pointers and heap buffers take short paths, the rest the general one. Columns go
    // from the last to the first, the order in which a save writes a record's texts.
    m_vWork.clear();
    m_vTableWork.clear();
    m_vChunks.clear();
    u64 recordBytes = 0, columns = 0, chunks = 0;
    for (const ZrDbTable* table : m_pDb->m_vTables) {
        columns += table->GetColumnCount();
        if (!table->m_vPools.empty())
            chunks += u64(table->m_vPools[0].m_uCapacity) * table->GetRecordSize() / CHUNK_BYTES + 1;
    }
    m_vWork.reserve(columns);
    m_vTableWork.reserve(m_pDb->m_vTables.size());
    m_vChunks.reserve(chunks);
    for (u32 t = 0; t < m_pDb->m_vTables.size(); ++t) {
        ZrDbTable* table = m_pDb->m_vTables[t];
        TableWork tableWork{table, static_cast<u32>(m_vWork.size()), 0, 0, 0, false, TEXT_MODES};
        for (u32 heapPass = 0; heapPass < 2; ++heapPass) {
            for (u32 i = table->GetColumnCount(); i-- > 0;) {
                const ZrDbColumn* c = table->GetColumn(i);
                u16 type = c->GetType();
                bool heapType = ZrDb::IsHeapType(type);
                if (heapType != (heapPass == 1))
                    continue;
                bool plain = !ZrDb::IsReferenceType(type) && type != ZrDb::COLUMN_TYPE_POINTER &&
                             !ZrDb::IsFixedLengthType(type) && !heapType;
                if (plain && !(m_bSwap && c->GetWidth() >= 2))
                    continue;
                u8 kind = ZrDb::IsReferenceType(type)           ? WORK_REFERENCE
                          : type == ZrDb::COLUMN_TYPE_POINTER ? WORK_POINTER
                          : heapType                          ? WORK_HEAP
                                                              : WORK_OTHER;
                // A text column's entry carries its text mode in place of the length, a reference its target.
                u32 length = heapType                                   ? TextMode(type)
                             : type == ZrDb::COLUMN_TYPE_REFERENCE      ? c->m_pDesc->m_uParam
                             : ZrDb::IsReferenceType(type)              ? ZrDb::NO_TARGET
                                                                        : c->GetLength();
                m_vWork.push_back(FieldWork{c->m_uValueOffset, length, c->m_uFlagsOffset, type, kind, c->m_uNullMask});
            }
            if (heapPass == 0) {
                tableWork.m_uFieldCount = static_cast<u32>(m_vWork.size()) - tableWork.m_uFieldsAt;
                tableWork.m_uHeapAt = static_cast<u32>(m_vWork.size());
            }
        }
        tableWork.m_uHeapCount = static_cast<u32>(m_vWork.size()) - tableWork.m_uHeapAt;
        if (tableWork.m_uHeapCount) {
            tableWork.m_uHeapMode = m_vWork[tableWork.m_uHeapAt].m_uLength;
            for (u32 k = 1; k < tableWork.m_uHeapCount; ++k) {
                if (m_vWork[tableWork.m_uHeapAt + k].m_uLength != tableWork.m_uHeapMode)
                    tableWork.m_uHeapMode = TEXT_MODES;
            }
        }
        m_vTableWork.push_back(tableWork);
        if (table->m_vPools.empty())
            continue;
        u32 capacity = table->m_vPools[0].m_uCapacity, size = table->GetRecordSize();
        recordBytes += u64(capacity) * size;
        // Slots deferred exactly as this table's pool lies are copied by its chunks.
        u32 from = table->m_vPools[0].m_uBlock - m_uStart;
        for (Deferred& deferred : m_vDeferred) {
            if (!deferred.m_bTaken && deferred.m_uFrom == from && deferred.m_uLength == u64(capacity) * size) {
                deferred.m_bTaken = true;
                m_vTableWork.back().m_bCopy = true;
                break;
            }
        }
        // Chunks of whole record blocks; a swapped image's table is one chunk, worked on this thread.
        u32 step = CHUNK_BYTES / size / 64 * 64;
        step = m_bSwap ? capacity : step < 64 ? 64 : step;
        for (u32 first = 0; first < capacity; first += step)
            m_vChunks.emplace_back(t, first, capacity - first < step ? capacity : first + step);
    }
    CopyDeferred();
    m_uStructuresEnd = StructuresEnd(header);
    u32 count = static_cast<u32>(m_vChunks.size());
    if (!m_bSwap && recordBytes >= PARALLEL_BYTES)
        ZrDbLoadWorkers::Run(&Loader::ChunkJob, this, count);
    else {
        for (Chunk& chunk : m_vChunks)
            FixUpChunk(&chunk);
    }
    for (const Chunk& chunk : m_vChunks) {
        if (chunk.m_bFailed)
            return false;
        for (u32 r = 0; r < chunk.m_uRunCount; ++r) {
            const TextRun& run = chunk.m_aRuns[r];
            if (!MarkLong(m_pClaimed, run.m_uFirst - m_uStart, run.m_uEnd - run.m_uFirst))
                return false;
        }
    }
    for (const Chunk& chunk : m_vChunks) {
        if (!FinishLeftTexts(chunk))
            return false;
    }
    // The pool counts from the chunks' visits of their slots.
    for (u32 c = 0; c < count;) {
        const Chunk& head = m_vChunks[c];
        u32 occupied = 0, alive = 0, highWater = 0, firstFree = ZrDb::NONE_INDEX;
        for (; c < count && m_vChunks[c].m_uTable == head.m_uTable; ++c) {
            const Chunk& chunk = m_vChunks[c];
            occupied += chunk.m_uOccupied;
            alive += chunk.m_uAlive;
            highWater = chunk.m_uHighWater > highWater ? chunk.m_uHighWater : highWater;
            firstFree = firstFree == ZrDb::NONE_INDEX ? chunk.m_uFirstFree : firstFree;
        }
        m_vTableWork[head.m_uTable].m_pTable->SetImagePoolCounts(occupied, alive, highWater, firstFree);
    }
    return true;
}

bool Loader::CopyAroundRecords()
{
    // Only a native image written the usual way: a header, table descriptions whose record slots lie inside the
    // image, apart and after the descriptions. Anything else is copied whole and judged by the checks that follow.
    // The source may lie at any byte: its header is read field by field.
    ZrDbHeader header;
    if (m_uSize < sizeof(ZrDbHeader))
        return false;
    std::memcpy(&header, m_pSource, sizeof(ZrDbHeader));
    if (header.IsSwapped())
        return false;
    u32 tables = header.m_uTableCount;
    u64 descs = 24 + u64(header.m_uTables);
    if (!header.m_uTables || descs + 32 * u64(tables) > m_uSize)
        return false;
    m_vDeferred.clear();
    for (u32 i = 0; i < tables; ++i) {
        const u8* desc = m_pSource + descs + 32 * u64(i);
        u32 field = static_cast<u32>(descs + 32 * u64(i) + 24);
        u32 offset = ZrDbLoadU32(desc + 24);
        u32 idAndSize = ZrDbLoadU32(desc + 16), recordSize = ZrDbLoadU32(desc + 20);
        u64 bytes = u64(idAndSize & ZrDb::IndexMask(idAndSize)) * recordSize;
        if (!offset || !bytes)
            continue;
        u64 from = u64(field) + offset;
        if (from < descs + 32 * u64(tables) || from + bytes > m_uSize)
            return false;
        m_vDeferred.push_back(Deferred{static_cast<u32>(from), static_cast<u32>(bytes), false});
    }
    std::sort(m_vDeferred.begin(), m_vDeferred.end(),
              [](const Deferred& a, const Deferred& b) { return a.m_uFrom < b.m_uFrom; });
    // The bytes between the slots, in pieces that the workers copy when there are many.
    m_vPieces.clear();
    u64 at = 0, total = 0;
    auto cut = [this, &total](u64 from, u64 end) {
        total += end - from;
        for (; from < end; from += COPY_PIECE)
            m_vPieces.push_back(TextRun{static_cast<u32>(from), static_cast<u32>(end - from < COPY_PIECE ? end : from + COPY_PIECE)});
    };
    for (const Deferred& deferred : m_vDeferred) {
        if (deferred.m_uFrom < at) {
            m_vDeferred.clear();
            return false;
        }
        // The descriptions before the first slots are copied here: this thread reads them next.
        if (at == 0)
            std::memcpy(m_pBase, m_pSource, deferred.m_uFrom);
        else
            cut(at, deferred.m_uFrom);
        at = u64(deferred.m_uFrom) + deferred.m_uLength;
    }
    cut(at, m_uSize);
    if (total >= PARALLEL_BYTES)
        ZrDbLoadWorkers::Run(&Loader::CopyJob, this, static_cast<u32>(m_vPieces.size()));
    else {
        for (u32 i = 0; i < m_vPieces.size(); ++i)
            CopyJob(this, i);
    }
    return true;
}

void Loader::CopyDeferred()
{
    for (Deferred& deferred : m_vDeferred) {
        if (!deferred.m_bTaken)
            std::memcpy(m_pBase + deferred.m_uFrom, m_pSource + deferred.m_uFrom, deferred.m_uLength);
        deferred.m_bTaken = true;
    }
}

bool Loader::Run()
{
    if (m_pSource && !CopyAroundRecords())
        std::memcpy(m_pBase, m_pSource, m_uSize);
    bool done = Checked();
    // A refused image never leaves bytes of an earlier use in its block.
    if (!done)
        CopyDeferred();
    return done;
}

bool Loader::Checked()
{
    auto* header = reinterpret_cast<ZrDbHeader*>(m_pBase);
    if (m_uSize < sizeof(ZrDbHeader) || !header->IsValid() || header->GetSize() != m_uSize)
        return false;
    m_bSwap = header->IsSwapped();
    header->m_uFlags = ZrDbHeader::FLAG_NATIVE;
    if (m_bSwap) {
        header->m_uVersion = ZrDbImage::Swap16(header->m_uVersion);
        header->m_uSize = ZrDbImage::Swap32(header->m_uSize);
        header->m_uRevision = ZrDbImage::Swap16(header->m_uRevision);
        header->m_uReserved = ZrDbImage::Swap16(header->m_uReserved);
        header->m_uPairCount = ZrDbImage::Swap16(header->m_uPairCount);
        header->m_uTableCount = ZrDbImage::Swap16(header->m_uTableCount);
    }
    u32 tables = header->m_uTableCount;
    if (!Relocate(m_uStart + 20, 1) || !Relocate(m_uStart + 24, 1))
        return false;
    // The descriptions first, for their record ranges; then the claims of everything else.
    if (tables && (!header->m_uTables || (header->m_uTables & 3) || !Inside(header->m_uTables, u64(tables) * sizeof(ZrDbTableDesc))))
        return false;
    auto* descs = reinterpret_cast<ZrDbTableDesc*>(At(header->m_uTables));
    m_vRecordRanges.reserve(tables);
    for (u32 i = 0; i < tables; ++i) {
        if (!FixUpTable(&descs[i]))
            return false;
        // Table ids are what references name: they must be unique.
        for (u32 k = 0; k < i; ++k) {
            if (ZrDb::GetRecordIdTablePart(descs[k].m_uIdAndSize) == ZrDb::GetRecordIdTablePart(descs[i].m_uIdAndSize))
                return false;
        }
    }
    if (!SetUpClaims() || !Claim(m_uStart, sizeof(ZrDbHeader)))
        return false;
    if (header->m_uPairCount) {
        // The pair list is only put in order: nothing in this engine reads it.
        if (!header->m_uPairs || !Claim(header->m_uPairs, 4 * u64(header->m_uPairCount)))
            return false;
        for (u32 i = 0; m_bSwap && i < 2u * header->m_uPairCount; ++i)
            ZrDbImage::Reverse(At(header->m_uPairs + 2 * i), 2);
    }
    if (tables && !Claim(header->m_uTables, u64(tables) * sizeof(ZrDbTableDesc)))
        return false;
    for (u32 i = 0; i < tables; ++i) {
        if (!ClaimTable(&descs[i]))
            return false;
    }
    // One hold of the heap's lock covers the registrations of the record blocks and column descriptions.
    ZrDbHeapScope registrations(ZrDbHeap::Get());
    // Tables and their record slots first, so that references between them can be resolved.
    m_pDb->m_vTables.reserve(m_pDb->m_vTables.size() + tables);
    for (u32 i = 0; i < tables; ++i) {
        ZrDbTableDesc* desc = &descs[i];
        void* p = ZrAllocator::Alloc(sizeof(ZrDbTable), alignof(ZrDbTable));
        if (!p)
            return false;
        u32 slots = desc->m_uIdAndSize & ZrDb::IndexMask(desc->m_uIdAndSize);
        desc->m_uIdAndSize &= ZrDb::IdMask(desc->m_uIdAndSize);
        ZrDbTable* table = new (p) ZrDbTable(m_pDb, desc);
        m_pDb->m_vTables.push_back(table);
        if (slots && !table->AddImagePool(desc->m_uRecords, slots))
            return false;
    }
    TakeTargets();
    for (ZrDbTable* table : m_pDb->m_vTables) {
        // A loaded table holds its image's slots as its one pool, from record index 0.
        Target& target = m_vTargets[table->GetId() >> 20];
        target.m_uId = table->GetId();
        target.m_uRecordSize = table->GetRecordSize();
        if (!table->m_vPools.empty()) {
            target.m_uBlock = table->m_vPools[0].m_uBlock;
            target.m_uCapacity = table->m_vPools[0].m_uCapacity;
        }
    }
    for (ZrDbTable* table : m_pDb->m_vTables) {
        if (!FixUpColumns(table->m_pDesc))
            return false;
        u32 stored = table->GetRecordSize();
        if (!table->BuildColumns() || table->GetRecordSize() != stored)
            return false;
        for (ZrDbColumn* column : table->m_vColumns)
            column->m_pDesc->m_uDefaultTag = table->m_uTag;
    }
    registrations.Leave();
    if (!FixUpAllRecords(header))
        return false;
    for (ZrDbTable* table : m_pDb->m_vTables) {
        u32 at = table->m_pDesc->m_uIndexes;
        for (u32 i = 0; i < table->m_pDesc->m_uIndexCount; ++i) {
            auto* desc = reinterpret_cast<ZrDbIndexDesc*>(At(at));
            at += desc->GetSize();
            ZrDbIndex* index = ZrDbIndex::Create(desc, table);
            if (!index)
                return false;
            table->m_vIndexes.push_back(index);
            // Filled at its first use: a load does not pay for the indexes that no query asks.
            index->DeferFill();
            if (!index->IsFillPending())
                table->FillIndex(index);
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Saving: one pass measures, a second writes every byte of the block: the descriptions' part is zeroed first, each
// record just before it is written (in cache, rather than the whole image once more beforehand), the texts whole.
//-----------------------------------------------------------------------------

// The bits of a record's header byte that a file keeps of its state; the others are the run time's.
constexpr u8 FILE_STATE_BITS = 0x13;

class Saver
{
public:
    explicit Saver(const ZrDb* db) : m_pDb(db) {}

    // Measures (image null) or writes.
    u32 Run(u8* image);

private:
    // Writes a buffer of the type holding n units from data; returns its data position, advancing the text position.
    u32 PutBuffer(u16 type, const u8* data, u32 n);
    u32 PutName(const char* text);
    u32 PutHeapValue(u32 dataAddress, u16 type);
    void PutOffset(u32 position, u32 target)
    {
        if (m_pImage)
            ZrDbStoreU32(m_pImage + position, target ? target - position : 0);
    }
    // The row id of the record at the address, marking its slot and table; NULL_ROW_ID for none, and for a record
    // outside the reference column's target table when it has one.
    inline u32 RowIdOf(u32 record, u32 targetTable = NO_TABLE);
    // Finds the deleted records that a saved reference names: the loader takes such a slot as occupied
    // and converts its fields, so they must be written in file form like a live record's.
    void FindKeptSlots();
    void Keep(u32 record, ZrDbVector<u32>* work, u32 targetTable = NO_TABLE);
    void KeepTargetsOf(u32 t, const u8* record, ZrDbVector<u32>* work);
    // The table number and slot of the record holding the address, looked for in the target table's pools only
    // when there is one, else in every pool; exact when the address is the record's start. False when none holds it.
    inline bool LocateIn(u32 address, u32 targetTable, u32* table, u32* slot, bool* exact) const;
    u8 KeptState(u32 table, u32 slot) const
    {
        return m_vKept.empty() ? u8(SLOT_FREE) : m_vKept[m_vKeptAt[table] + slot];
    }
    void PutRecord(u32 t, const ZrDbTable* table, u32 source, u32 target, u8 kept);
    // The measuring pass of PutRecord: only the text of heap values takes room beyond the record.
    void MeasureRecord(u32 t, u32 source, u8 kept);
    // Marks each referenced record and its table in the written image, from the marks RowIdOf kept.
    void PutReferencedMarks();
    // Calls visit(pool, slots of it below count) for each of the table's pools that holds a block.
    template <typename Visit>
    static void ForEachPool(const ZrDbTable* table, u32 count, Visit visit);
    // Calls visit(slot, record address) for the table's slots below count, pool by pool.
    template <typename Visit>
    static void ForEachSlot(const ZrDbTable* table, u32 count, Visit visit);
    // Each table's fields in the order a record is written, read off its columns once per save.
    void PlanFields();
    // Decides for each table whether its records are written whole, and plans the work for those that are.
    void PlanWholeRecords();
    // Table t's plan for whole records, as the record loop reads it: taken into locals once per table, since the
    // writes into the image could otherwise stand for writes into the saver's own vectors.
    struct WholePlan;
    WholePlan MakeWholePlan(u32 t);
    void PutWholeRecord(const WholePlan& plan, const u8* src, u8* dst, u32 target);
    // The record pools of this database by address, so that a reference finds its table and slot without the
    // heap's lock and map: a save looks up every reference of every record.
    void MapPools();
    // The table number and slot of the record holding the address; exact when the address is the record's start.
    // False when no pool of this database holds it.
    bool Locate(u32 address, u32* table, u32* slot, bool* exact) const;

    struct PoolSpan
    {
        u32 m_uStart;
        u32 m_uEnd;
        u32 m_uTable;
        u32 m_uFirstIndex;
        u32 m_uRecordSize;
        ZrFastDivisor m_kDivisor; // by the record size: a save divides the offset of every reference
    };

    static constexpr u32 NO_TABLE = ~0u;
    // A reference column's declared table that this database does not hold: its loader takes only nulls.
    static constexpr u32 ABSENT_TABLE = ~1u;
    enum : u8
    {
        FIELD_POINTER,
        FIELD_REFERENCE,
        FIELD_HEAP,
        FIELD_PLAIN,
    };
    struct FieldPlan
    {
        u32 m_uValueOffset;
        u32 m_uFlagsOffset;
        u32 m_uWidth;
        u32 m_uTarget; // the reference's target table number; NO_TABLE when it may name any, ABSENT_TABLE for none
        u16 m_uType;
        u8 m_uNullMask;
        u8 m_uKind;
        // The reference's last address and the row id it gave while writing: neighbouring records mostly name the
        // same row (the statistics of one match), whose lookup and mark need not be made again.
        u32 m_uLastAddress = 0;
        u32 m_uLastRowId = 0;
    };

    enum : u8
    {
        SLOT_FREE = 0,
        SLOT_KEPT = 1,       // a deleted record's fields are still in run-time form: they are copied
        SLOT_KEPT_EMPTY = 2, // a slot never used since its image was loaded: saved with every field null
    };

    const ZrDb* m_pDb;
    u8* m_pImage = nullptr;
    u64 m_uText = 0; // 64 bits while measuring, so that an image beyond 4 GB is seen, not wrapped
    u32 m_uTablesAt = 0;
    ZrDbVector<u32> m_vRecordsAt;
    ZrDbVector<u32> m_vSlots;
    ZrDbVector<u8> m_vKept; // by slot of every table, empty when every saved slot holds a live record
    // A bit per slot of every table that holds no live record (same bounds as m_vKept, in words of 64): a reference
    // need not read its target to know; a table without such a slot is skipped whole.
    ZrDbVector<u64> m_vFreeSlots;
    ZrDbVector<u8> m_vTableHasFree;
    ZrDbVector<u64> m_vKeptAt;
    ZrDbVector<PoolSpan> m_vPoolSpans;
    // The same spans grouped by table, each table's from m_vTableSpansAt[t] to m_vTableSpansAt[t + 1].
    ZrDbVector<PoolSpan> m_vTableSpans;
    ZrDbVector<u32> m_vTableSpansAt;
    // By table: the span of its last hit (a column's references mostly fall in one pool), and its id.
    mutable ZrDbVector<u32> m_vLastTableSpan;
    ZrDbVector<u32> m_vTableIds;
    ZrDbVector<FieldPlan> m_vFields;
    ZrDbVector<u32> m_vFieldsAt; // table t's fields from m_vFieldsAt[t] to m_vFieldsAt[t + 1]
    // The heap and the reference fields of each table alone, in the same order and bounds.
    ZrDbVector<FieldPlan> m_vHeapFields;
    ZrDbVector<u32> m_vHeapFieldsAt;
    ZrDbVector<FieldPlan> m_vReferenceFields;
    ZrDbVector<u32> m_vReferenceFieldsAt;
    // A bit per saved slot of every table that a written reference names, table t's from word m_vReferencedAt[t]:
    // marked in one pass at the end rather than in the image at every reference.
    ZrDbVector<u64> m_vReferenced;
    ZrDbVector<u32> m_vReferencedAt;
    ZrDbVector<u32> m_vFirstValue; // by table: the lowest value offset of its columns
    // Tables whose live records are written whole: the record copied at once, then the bytes that are not a plain
    // field's own (header, padding, pointers, null values) zeroed and every other field written over. The fields
    // that need that work, in m_vFields' order, and the zeroed runs of each such table, with the same bounds.
    // A nullable plain field needs work only when null: those are found by flags byte, one test for all the fields
    // whose null bits that byte holds (most records have few nulls).
    ZrDbVector<u8> m_vWhole;
    ZrDbVector<FieldPlan> m_vWorkFields;
    ZrDbVector<u32> m_vWorkFieldsAt;
    struct Gap
    {
        u32 m_uOffset;
        u32 m_uLength;
    };
    ZrDbVector<Gap> m_vGaps;
    ZrDbVector<u32> m_vGapsAt;
    struct NullField
    {
        u32 m_uOffset;
        u32 m_uWidth;
        u8 m_uMask;
    };
    struct NullByte
    {
        u32 m_uFlagsOffset;
        u32 m_uFirst; // its fields in m_vNullFields, up to m_uEnd
        u32 m_uEnd;
        u8 m_uMask;   // every null bit of those fields
    };
    ZrDbVector<NullField> m_vNullFields;
    ZrDbVector<NullByte> m_vNullBytes;
    ZrDbVector<u32> m_vNullBytesAt; // table t's from m_vNullBytesAt[t] to m_vNullBytesAt[t + 1]
    struct WholePlan
    {
        u32 m_uSize;
        const Gap* m_pGaps;
        const Gap* m_pGapsEnd;
        const NullByte* m_pNullBytes;
        const NullByte* m_pNullBytesEnd;
        const NullField* m_pNullFields;
        FieldPlan* m_pWork;
        FieldPlan* m_pWorkEnd;
    };
    mutable u32 m_uLastSpan = ~0u;
    bool m_bMapped = false;
};

void Saver::MapPools()
{
    m_vPoolSpans.clear();
    for (u32 t = 0; t < m_pDb->GetTableCount(); ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        const u32 size = table->GetRecordSize();
        for (const ZrDbPool& pool : table->m_vPools) {
            if (size && pool.m_uCapacity && pool.m_uBlock)
                m_vPoolSpans.push_back({pool.m_uBlock, u32(pool.m_uBlock + u64(pool.m_uCapacity) * size), t,
                                        pool.m_uFirstIndex, size, ZrFastDivisor(size)});
        }
    }
    m_vTableSpans.assign(m_vPoolSpans.begin(), m_vPoolSpans.end());
    m_vTableSpansAt.assign(m_pDb->GetTableCount() + 1, 0);
    for (const PoolSpan& span : m_vTableSpans)
        ++m_vTableSpansAt[span.m_uTable + 1];
    for (u32 t = 0; t < m_pDb->GetTableCount(); ++t)
        m_vTableSpansAt[t + 1] += m_vTableSpansAt[t];
    m_vLastTableSpan.assign(m_vTableSpansAt.begin(), m_vTableSpansAt.end() - 1);
    m_vTableIds.assign(m_pDb->GetTableCount(), 0);
    for (u32 t = 0; t < m_pDb->GetTableCount(); ++t)
        m_vTableIds[t] = m_pDb->GetTable(t)->GetId();
    std::sort(m_vPoolSpans.begin(), m_vPoolSpans.end(),
              [](const PoolSpan& a, const PoolSpan& b) { return a.m_uStart < b.m_uStart; });
}

void Saver::PlanFields()
{
    const u32 tables = m_pDb->GetTableCount();
    m_vFields.clear();
    m_vFieldsAt.assign(tables + 1, 0);
    m_vFirstValue.assign(tables, 0);
    for (u32 t = 0; t < tables; ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        u32 first = table->GetRecordSize();
        for (const ZrDbColumn* c : table->m_vColumns)
            first = c->m_uValueOffset < first ? c->m_uValueOffset : first;
        m_vFirstValue[t] = first;
        m_vFieldsAt[t] = static_cast<u32>(m_vFields.size());
        // Backwards, as the text of heap values is laid out.
        for (u32 i = table->GetColumnCount(); i-- > 0;) {
            const ZrDbColumn* c = table->GetColumn(i);
            const u16 type = c->GetType();
            FieldPlan field{c->m_uValueOffset, c->m_uFlagsOffset, c->GetWidth(), NO_TABLE, type, c->m_uNullMask,
                            FIELD_PLAIN};
            if (type == ZrDb::COLUMN_TYPE_POINTER)
                field.m_uKind = FIELD_POINTER;
            else if (ZrDb::IsReferenceType(type)) {
                field.m_uKind = FIELD_REFERENCE;
                // Only a column of the typed kind names its table, as the loader reads it; the other kind's
                // parameter means nothing.
                const ZrDbTable* target = type == ZrDb::COLUMN_TYPE_REFERENCE ? c->GetTargetTable() : nullptr;
                if (target) {
                    for (u32 k = 0; k < tables; ++k) {
                        if (m_pDb->GetTable(k) == target)
                            field.m_uTarget = k;
                    }
                } else if (type == ZrDb::COLUMN_TYPE_REFERENCE && c->m_pDesc->m_uParam != ZrDb::NO_TARGET)
                    field.m_uTarget = ABSENT_TABLE;
            } else if (ZrDb::IsHeapType(type))
                field.m_uKind = FIELD_HEAP;
            m_vFields.push_back(field);
        }
    }
    m_vFieldsAt[tables] = static_cast<u32>(m_vFields.size());
    m_vHeapFields.clear();
    m_vReferenceFields.clear();
    m_vHeapFieldsAt.assign(tables + 1, 0);
    m_vReferenceFieldsAt.assign(tables + 1, 0);
    for (u32 t = 0; t < tables; ++t) {
        m_vHeapFieldsAt[t] = static_cast<u32>(m_vHeapFields.size());
        m_vReferenceFieldsAt[t] = static_cast<u32>(m_vReferenceFields.size());
        for (u32 k = m_vFieldsAt[t]; k < m_vFieldsAt[t + 1]; ++k) {
            if (m_vFields[k].m_uKind == FIELD_HEAP)
                m_vHeapFields.push_back(m_vFields[k]);
            else if (m_vFields[k].m_uKind == FIELD_REFERENCE)
                m_vReferenceFields.push_back(m_vFields[k]);
        }
    }
    m_vHeapFieldsAt[tables] = static_cast<u32>(m_vHeapFields.size());
    m_vReferenceFieldsAt[tables] = static_cast<u32>(m_vReferenceFields.size());
    PlanWholeRecords();
}

void Saver::PlanWholeRecords()
{
    const u32 tables = m_pDb->GetTableCount();
    m_vWhole.assign(tables, 0);
    m_vWorkFields.clear();
    m_vWorkFieldsAt.assign(tables + 1, 0);
    m_vGaps.clear();
    m_vGapsAt.assign(tables + 1, 0);
    m_vNullFields.clear();
    m_vNullBytes.clear();
    m_vNullBytesAt.assign(tables + 1, 0);
    ZrDbVector<u8> covered;
    ZrDbVector<FieldPlan> nullable;
    for (u32 t = 0; t < tables; ++t) {
        m_vWorkFieldsAt[t] = static_cast<u32>(m_vWorkFields.size());
        m_vGapsAt[t] = static_cast<u32>(m_vGaps.size());
        m_vNullBytesAt[t] = static_cast<u32>(m_vNullBytes.size());
        const u32 size = m_pDb->GetTable(t)->GetRecordSize();
        const u32 first = m_vFirstValue[t];
        // Bytes 8 up to the first value are the flags, copied as they are; a field's bytes are those the field
        // writes. Any layout beyond that (overlapping fields, flags among the values) is written field by field.
        bool whole = size >= 8 && first >= 8 && first <= size;
        covered.assign(size, 0);
        for (u32 k = m_vFieldsAt[t]; whole && k < m_vFieldsAt[t + 1]; ++k) {
            const FieldPlan& c = m_vFields[k];
            const u32 width = c.m_uKind == FIELD_POINTER ? 0 : c.m_uKind == FIELD_PLAIN ? c.m_uWidth : 4;
            whole = c.m_uFlagsOffset < first && c.m_uValueOffset >= first && u64(c.m_uValueOffset) + width <= size;
            for (u32 i = 0; whole && i < width; ++i)
                whole = covered[c.m_uValueOffset + i]++ == 0;
        }
        if (whole) {
            nullable.clear();
            for (u32 k = m_vFieldsAt[t]; k < m_vFieldsAt[t + 1]; ++k) {
                if (m_vFields[k].m_uKind != FIELD_PLAIN)
                    m_vWorkFields.push_back(m_vFields[k]);
                else if (m_vFields[k].m_uNullMask)
                    nullable.push_back(m_vFields[k]);
            }
            // Zeroing one null field touches no other's bytes: their order does not matter.
            std::stable_sort(nullable.begin(), nullable.end(), [](const FieldPlan& a, const FieldPlan& b) {
                return a.m_uFlagsOffset < b.m_uFlagsOffset;
            });
            for (const FieldPlan& c : nullable) {
                const u32 field = static_cast<u32>(m_vNullFields.size());
                if (m_vNullBytes.size() == m_vNullBytesAt[t] || m_vNullBytes.back().m_uFlagsOffset != c.m_uFlagsOffset)
                    m_vNullBytes.push_back({c.m_uFlagsOffset, field, field, 0});
                m_vNullFields.push_back({c.m_uValueOffset, c.m_uWidth, c.m_uNullMask});
                m_vNullBytes.back().m_uEnd = field + 1;
                m_vNullBytes.back().m_uMask |= c.m_uNullMask;
            }
            for (u32 i = first; i < size;) {
                if (covered[i]) {
                    ++i;
                    continue;
                }
                u32 end = i;
                while (end < size && !covered[end])
                    ++end;
                m_vGaps.push_back({i, end - i});
                i = end;
            }
        } else {
            m_vWorkFields.resize(m_vWorkFieldsAt[t]);
            m_vGaps.resize(m_vGapsAt[t]);
        }
        m_vWhole[t] = whole ? 1 : 0;
    }
    m_vWorkFieldsAt[tables] = static_cast<u32>(m_vWorkFields.size());
    m_vGapsAt[tables] = static_cast<u32>(m_vGaps.size());
    m_vNullBytesAt[tables] = static_cast<u32>(m_vNullBytes.size());
}

template <typename Visit>
void Saver::ForEachPool(const ZrDbTable* table, u32 count, Visit visit)
{
    // The pools hold consecutive slots in order, as RecordOfRowIndex finds them.
    for (const ZrDbPool& pool : table->m_vPools) {
        if (pool.m_uFirstIndex >= count)
            break;
        if (pool.m_uBlock)
            visit(pool, std::min(count - pool.m_uFirstIndex, pool.m_uCapacity));
    }
}

template <typename Visit>
void Saver::ForEachSlot(const ZrDbTable* table, u32 count, Visit visit)
{
    const u32 size = table->GetRecordSize();
    ForEachPool(table, count, [&](const ZrDbPool& pool, u32 end) {
        for (u32 i = 0; i < end; ++i)
            visit(pool.m_uFirstIndex + i, pool.m_uBlock + i * size);
    });
}

bool Saver::Locate(u32 address, u32* table, u32* slot, bool* exact) const
{
    // Neighbouring references mostly name the same table.
    const PoolSpan* last = m_uLastSpan < m_vPoolSpans.size() ? &m_vPoolSpans[m_uLastSpan] : nullptr;
    if (!last || address < last->m_uStart || address >= last->m_uEnd) {
        auto it = std::upper_bound(m_vPoolSpans.begin(), m_vPoolSpans.end(), address,
                                   [](u32 a, const PoolSpan& span) { return a < span.m_uStart; });
        if (it == m_vPoolSpans.begin() || address >= (it - 1)->m_uEnd)
            return false;
        m_uLastSpan = static_cast<u32>(it - 1 - m_vPoolSpans.begin());
    }
    const PoolSpan& span = m_vPoolSpans[m_uLastSpan];
    const u32 offset = address - span.m_uStart;
    const u32 index = span.m_kDivisor.Quotient(offset);
    *table = span.m_uTable;
    *slot = span.m_uFirstIndex + index;
    *exact = offset == index * span.m_uRecordSize;
    return true;
}

u32 Saver::PutBuffer(u16 type, const u8* data, u32 n)
{
    u32 width = ZrDb::BufferLengthWidth(type);
    u32 bytes = ZrDb::IsWideTextType(type) ? 2 * n : n;
    u32 size = ZrDbValue::BufferSize(type, n);
    u32 head = static_cast<u32>(m_uText);
    m_uText += size;
    if (m_pImage) {
        u8* p = m_pImage + head;
        p[0] = static_cast<u8>(type >> 8);
        p[1] = static_cast<u8>(type);
        u8 length[4];
        ZrDbStoreU32(length, n);
        std::memcpy(p + 2, length, width);
        if (bytes)
            std::memcpy(p + 2 + width, data, bytes);
        // The terminator and the padding to four bytes.
        std::memset(p + 2 + width + bytes, 0, size - 2 - width - bytes);
    }
    return head + 2 + width;
}

u32 Saver::PutName(const char* text)
{
    if (!text)
        return 0;
    return PutBuffer(ZrDb::COLUMN_TYPE_STRING32, reinterpret_cast<const u8*>(text), static_cast<u32>(std::strlen(text)));
}

u32 Saver::PutHeapValue(u32 data, u16 type)
{
    if (!data)
        return 0;
    return PutBuffer(type, ZrDbArena::Ptr(data), ZrDbValue::BufferLength(data, type));
}

inline bool Saver::LocateIn(u32 address, u32 targetTable, u32* table, u32* slot, bool* exact) const
{
    if (targetTable == ABSENT_TABLE)
        return false;
    if (targetTable != NO_TABLE) {
        // A column that names its table takes only that table's rows: its loader refuses any other, so such a
        // reference is saved as none rather than as an image that does not load. A table has few pools; the
        // spans do not overlap, so the first hit is the only one.
        const u32 begin = m_vTableSpansAt[targetTable], end = m_vTableSpansAt[targetTable + 1];
        u32 k = m_vLastTableSpan[targetTable];
        for (u32 tried = begin; tried < end; ++tried) {
            const PoolSpan& span = m_vTableSpans[k];
            if (address >= span.m_uStart && address < span.m_uEnd) {
                const u32 offset = address - span.m_uStart;
                const u32 index = span.m_kDivisor.Quotient(offset);
                *table = span.m_uTable;
                *slot = span.m_uFirstIndex + index;
                *exact = offset == index * span.m_uRecordSize;
                m_vLastTableSpan[targetTable] = k;
                return true;
            }
            k = k + 1 == end ? begin : k + 1;
        }
        return false;
    }
    return Locate(address, table, slot, exact);
}

void Saver::Keep(u32 record, ZrDbVector<u32>* work, u32 targetTable)
{
    u32 t, slot;
    bool exact = false;
    if (!record || !LocateIn(record, targetTable, &t, &slot, &exact) || !exact || slot >= m_vSlots[t] ||
        !m_vTableHasFree[t])
        return;
    const u64 bit = m_vKeptAt[t] + slot;
    if (!(m_vFreeSlots[bit / 64] & (u64(1) << (bit % 64))))
        return;
    const u8* p = ZrDbArena::Ptr(record);
    u8& state = m_vKept[bit];
    if (ZrDbTable::IsLive(p) || state != SLOT_FREE)
        return;
    // A free slot of a loaded image that was never used holds its fields in file form still.
    state = (p[0] & ZR_DB_RECORD_RUNTIME) ? SLOT_KEPT : SLOT_KEPT_EMPTY;
    if (state == SLOT_KEPT)
        work->push_back(record);
}

void Saver::KeepTargetsOf(u32 t, const u8* record, ZrDbVector<u32>* work)
{
    const FieldPlan* const end = m_vReferenceFields.data() + m_vReferenceFieldsAt[t + 1];
    for (const FieldPlan* c = m_vReferenceFields.data() + m_vReferenceFieldsAt[t]; c != end; ++c) {
        bool null = c->m_uNullMask && (record[c->m_uFlagsOffset] & c->m_uNullMask);
        if (null)
            continue;
        if (c->m_uTarget == NO_TABLE || (c->m_uTarget != ABSENT_TABLE && m_vTableHasFree[c->m_uTarget]))
            Keep(ZrDbLoadU32(record + c->m_uValueOffset), work, c->m_uTarget);
    }
}

void Saver::FindKeptSlots()
{
    u32 tables = m_pDb->GetTableCount();
    m_vKeptAt.assign(tables, 0);
    u64 total = 0;
    for (u32 t = 0; t < tables; ++t) {
        m_vKeptAt[t] = total;
        total += m_vSlots[t];
    }
    // One pass over the slots finds the free ones; with none, no reference needs looking at.
    m_vFreeSlots.assign((total + 63) / 64, 0);
    m_vTableHasFree.assign(tables, 0);
    bool anyFree = false;
    for (u32 t = 0; t < tables; ++t) {
        const u64 at = m_vKeptAt[t];
        const ZrDbTable* table = m_pDb->GetTable(t);
        const u32 count = m_vSlots[t];
        const u32 size = table->GetRecordSize();
        u8 hasFree = 0;
        auto markFree = [&](u32 slot) {
            m_vFreeSlots[(at + slot) / 64] |= u64(1) << ((at + slot) % 64);
            hasFree = 1;
        };
        // A pool whose live count says every saved slot of it is live (or none is) is not read: a save would
        // otherwise touch every record once more only for this.
        ForEachPool(table, count, [&](const ZrDbPool& pool, u32 end) {
            if (pool.m_uLive == end)
                return;
            for (u32 i = 0; i < end; ++i) {
                if (pool.m_uLive == 0 || !ZrDbTable::IsLive(ZrDbArena::Ptr(pool.m_uBlock + i * size)))
                    markFree(pool.m_uFirstIndex + i);
            }
        });
        m_vTableHasFree[t] = hasFree;
        anyFree = anyFree || hasFree;
    }
    if (!anyFree) {
        m_vFreeSlots.clear();
        m_vTableHasFree.clear();
        return;
    }
    m_vKept.assign(total, SLOT_FREE);
    ZrDbVector<u32> work;
    for (u32 t = 0; t < tables; ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        for (const ZrDbColumn* c : table->m_vColumns) {
            u16 type = c->GetType();
            if (ZrDb::IsReferenceType(type))
                Keep(ZrDbLoadU32(c->m_pDesc->m_auDefault), &work);
        }
        if (m_vReferenceFieldsAt[t] == m_vReferenceFieldsAt[t + 1])
            continue;
        // References into tables without free slots keep nothing: a table whose every reference names such a
        // table is passed over.
        bool keeps = false;
        for (u32 k = m_vReferenceFieldsAt[t]; k < m_vReferenceFieldsAt[t + 1] && !keeps; ++k) {
            const u32 target = m_vReferenceFields[k].m_uTarget;
            keeps = target == NO_TABLE || (target != ABSENT_TABLE && m_vTableHasFree[target]);
        }
        if (!keeps)
            continue;
        ForEachSlot(table, m_vSlots[t], [&](u32, u32 record) {
            const u8* p = ZrDbArena::Ptr(record);
            if (ZrDbTable::IsLive(p))
                KeepTargetsOf(t, p, &work);
        });
    }
    // A kept slot's own references keep their targets in turn.
    while (!work.empty()) {
        u32 record = work.back();
        work.pop_back();
        u32 t, index;
        bool exact = false;
        if (Locate(record, &t, &index, &exact))
            KeepTargetsOf(t, ZrDbArena::Ptr(record), &work);
    }
}

inline u32 Saver::RowIdOf(u32 record, u32 targetTable)
{
    if (!record)
        return ZrDb::NULL_ROW_ID;
    u32 t = NO_TABLE, index = 0;
    bool exact = false;
    // A reference beyond the saved slots, into a column default or another database is saved as none.
    if (!LocateIn(record, targetTable, &t, &index, &exact) || index >= m_vSlots[t])
        return ZrDb::NULL_ROW_ID;
    if (m_pImage)
        m_vReferenced[m_vReferencedAt[t] + index / 64] |= u64(1) << (index % 64);
    return m_vTableIds[t] | index;
}

// A plain field's bytes; the common widths without a library call.
inline void CopyField(u8* dst, const u8* src, u32 width)
{
    switch (width) {
    case 1:
        *dst = *src;
        break;
    case 2:
        std::memcpy(dst, src, 2);
        break;
    case 4:
        std::memcpy(dst, src, 4);
        break;
    case 8:
        std::memcpy(dst, src, 8);
        break;
    default:
        std::memcpy(dst, src, width);
    }
}

// A null field's or a gap's bytes; the common widths without a library call.
inline void ZeroField(u8* dst, u32 width)
{
    switch (width) {
    case 1:
        *dst = 0;
        break;
    case 2:
        std::memset(dst, 0, 2);
        break;
    case 4:
        std::memset(dst, 0, 4);
        break;
    case 8:
        std::memset(dst, 0, 8);
        break;
    default:
        std::memset(dst, 0, width);
    }
}

void Saver::PutRecord(u32 t, const ZrDbTable* table, u32 source, u32 target, u8 kept)
{
    const u8* src = ZrDbArena::Ptr(source);
    u8* dst = m_pImage ? m_pImage + target : nullptr;
    const FieldPlan* fields = m_vFields.data() + m_vFieldsAt[t];
    const FieldPlan* const end = m_vFields.data() + m_vFieldsAt[t + 1];
    // Live records of a table written whole do not come here (PutWholeRecord).
    const bool live = ZrDbTable::IsLive(src) || kept == SLOT_KEPT;
    if (dst)
        std::memset(dst, 0, table->GetRecordSize());
    if (!live) {
        // Nothing of a deleted record is kept but its state. A slot that an earlier image marked as
        // referenced is saved free unless a reference of this save names it again.
        if (dst)
            dst[0] |= static_cast<u8>(src[0] & FILE_STATE_BITS);
        if (dst && kept == SLOT_KEPT_EMPTY) {
            for (const ZrDbColumn* c : table->m_vColumns) {
                u16 type = c->GetType();
                if (c->m_uNullMask)
                    dst[c->m_uFlagsOffset] |= c->m_uNullMask;
                if (ZrDb::IsReferenceType(type))
                    ZrDbStoreU32(dst + c->m_uValueOffset, ZrDb::NULL_ROW_ID);
            }
        }
        return;
    }
    const u32 first = m_vFirstValue[t];
    if (dst) {
        // A mark made by an earlier reference stays; the owner word means nothing in a file.
        dst[0] |= static_cast<u8>(src[0] & FILE_STATE_BITS);
        if (first > 8)
            std::memcpy(dst + 8, src + 8, first - 8);
    }
    for (; fields != end; ++fields) {
        const FieldPlan& c = *fields;
        const u8* field = src + c.m_uValueOffset;
        bool null = c.m_uNullMask && (src[c.m_uFlagsOffset] & c.m_uNullMask);
        if (c.m_uKind == FIELD_POINTER) {
            if (dst && c.m_uNullMask)
                dst[c.m_uFlagsOffset] |= c.m_uNullMask;
            continue;
        }
        if (null) {
            if (dst && c.m_uKind == FIELD_REFERENCE)
                ZrDbStoreU32(dst + c.m_uValueOffset, ZrDb::NULL_ROW_ID);
            continue;
        }
        if (c.m_uKind == FIELD_REFERENCE) {
            // A reference takes no text: the measuring pass need not look it up.
            if (dst)
                ZrDbStoreU32(dst + c.m_uValueOffset, RowIdOf(ZrDbLoadU32(field), c.m_uTarget));
        } else if (c.m_uKind == FIELD_HEAP) {
            u32 copy = PutHeapValue(ZrDbLoadU32(field), c.m_uType);
            PutOffset(target + c.m_uValueOffset, copy);
        } else if (dst)
            CopyField(dst + c.m_uValueOffset, field, c.m_uWidth);
    }
}

Saver::WholePlan Saver::MakeWholePlan(u32 t)
{
    return {m_pDb->GetTable(t)->GetRecordSize(),
            m_vGaps.data() + m_vGapsAt[t],
            m_vGaps.data() + m_vGapsAt[t + 1],
            m_vNullBytes.data() + m_vNullBytesAt[t],
            m_vNullBytes.data() + m_vNullBytesAt[t + 1],
            m_vNullFields.data(),
            m_vWorkFields.data() + m_vWorkFieldsAt[t],
            m_vWorkFields.data() + m_vWorkFieldsAt[t + 1]};
}

void Saver::PutWholeRecord(const WholePlan& plan, const u8* src, u8* dst, u32 target)
{
    std::memcpy(dst, src, plan.m_uSize);
    // A mark made by an earlier reference stays; the owner word means nothing in a file.
    dst[0] = static_cast<u8>(src[0] & FILE_STATE_BITS);
    std::memset(dst + 1, 0, 7);
    for (const Gap* g = plan.m_pGaps; g != plan.m_pGapsEnd; ++g)
        ZeroField(dst + g->m_uOffset, g->m_uLength);
    for (const NullByte* b = plan.m_pNullBytes; b != plan.m_pNullBytesEnd; ++b) {
        const u8 nulls = static_cast<u8>(src[b->m_uFlagsOffset] & b->m_uMask);
        if (!nulls)
            continue;
        const NullField* const fieldsEnd = plan.m_pNullFields + b->m_uEnd;
        for (const NullField* f = plan.m_pNullFields + b->m_uFirst; f != fieldsEnd; ++f) {
            if (nulls & f->m_uMask)
                ZeroField(dst + f->m_uOffset, f->m_uWidth);
        }
    }
    for (FieldPlan* f = plan.m_pWork; f != plan.m_pWorkEnd; ++f) {
        FieldPlan& c = *f;
        if (c.m_uKind == FIELD_POINTER) {
            if (c.m_uNullMask)
                dst[c.m_uFlagsOffset] |= c.m_uNullMask;
            continue;
        }
        const bool null = c.m_uNullMask && (src[c.m_uFlagsOffset] & c.m_uNullMask);
        u8* field = dst + c.m_uValueOffset;
        if (c.m_uKind == FIELD_REFERENCE) {
            if (null) {
                ZrDbStoreU32(field, ZrDb::NULL_ROW_ID);
                continue;
            }
            const u32 address = ZrDbLoadU32(src + c.m_uValueOffset);
            if (!address || address != c.m_uLastAddress) {
                c.m_uLastAddress = address;
                c.m_uLastRowId = RowIdOf(address, c.m_uTarget);
            }
            ZrDbStoreU32(field, c.m_uLastRowId);
        } else if (null)
            ZeroField(field, 4);
        else if (c.m_uKind == FIELD_HEAP)
            PutOffset(target + c.m_uValueOffset, PutHeapValue(ZrDbLoadU32(src + c.m_uValueOffset), c.m_uType));
    }
}

void Saver::MeasureRecord(u32 t, u32 source, u8 kept)
{
    const u8* src = ZrDbArena::Ptr(source);
    if (!ZrDbTable::IsLive(src) && kept != SLOT_KEPT)
        return;
    const FieldPlan* const end = m_vHeapFields.data() + m_vHeapFieldsAt[t + 1];
    for (const FieldPlan* c = m_vHeapFields.data() + m_vHeapFieldsAt[t]; c != end; ++c) {
        if (!c->m_uNullMask || !(src[c->m_uFlagsOffset] & c->m_uNullMask))
            PutHeapValue(ZrDbLoadU32(src + c->m_uValueOffset), c->m_uType);
    }
}

void Saver::PutReferencedMarks()
{
    for (u32 t = 0; t < m_pDb->GetTableCount(); ++t) {
        const u32 size = m_pDb->GetTable(t)->GetRecordSize();
        bool any = false;
        for (u32 w = m_vReferencedAt[t]; w < m_vReferencedAt[t + 1]; ++w) {
            for (u64 bits = m_vReferenced[w]; bits; bits &= bits - 1) {
                const u32 index = (w - m_vReferencedAt[t]) * 64 + static_cast<u32>(__builtin_ctzll(bits));
                m_pImage[m_vRecordsAt[t] + index * size] |= ZR_DB_RECORD_REFERENCED;
                any = true;
            }
        }
        if (any)
            reinterpret_cast<ZrDbTableDesc*>(m_pImage + m_uTablesAt + 32 * t)->m_uFlags |=
                ZrDbTableDesc::FLAG_REFERENCED;
    }
}

u32 Saver::Run(u8* image)
{
    m_pImage = image;
    u32 tables = m_pDb->GetTableCount();
    u64 columns = 0, indexes = 0, records = 0;
    m_vRecordsAt.assign(tables, 0);
    m_vSlots.assign(tables, 0);
    for (u32 t = 0; t < tables; ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        columns += 36 * u64(table->GetColumnCount());
        for (const ZrDbIndex* index : table->m_vIndexes)
            indexes += index->m_pDesc->GetSize();
        m_vSlots[t] = table->GetSlotCount();
    }
    // The database does not change between the measuring and the writing pass.
    if (!m_bMapped) {
        MapPools();
        PlanFields();
        FindKeptSlots();
        m_bMapped = true;
    }
    ZrDbRowRef row;
    for (u32 t = 0; t < tables; ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        // A slot that an earlier image kept occupied is saved free when nothing names it any more; free
        // slots at the end are left out, as the loaded table would not count them.
        while (m_vSlots[t] && KeptState(t, m_vSlots[t] - 1) == SLOT_FREE &&
               table->RecordOfRowIndex(&row, m_vSlots[t] - 1) && !ZrDbTable::IsLive(row.GetRecord()))
            --m_vSlots[t];
        records += u64(m_vSlots[t]) * table->GetRecordSize();
    }
    m_uTablesAt = sizeof(ZrDbHeader);
    u64 columnsAt = m_uTablesAt + 32 * u64(tables);
    u64 indexesAt = columnsAt + columns;
    u64 recordsAt = indexesAt + indexes;
    u64 textAt = recordsAt + records;
    if (textAt > 0xFFFFFFF0ull)
        return 0;
    m_uText = textAt;
    u32 columnAt = static_cast<u32>(columnsAt), indexAt = static_cast<u32>(indexesAt);
    u32 recordAt = static_cast<u32>(recordsAt);
    for (u32 t = 0; t < tables; ++t) {
        m_vRecordsAt[t] = recordAt;
        recordAt += m_vSlots[t] * m_pDb->GetTable(t)->GetRecordSize();
    }
    if (image) {
        // Header, descriptions and indexes are filled field by field; the records and texts come whole below.
        std::memset(image, 0, static_cast<size_t>(recordsAt));
        m_vReferencedAt.assign(tables + 1, 0);
        for (u32 t = 0; t < tables; ++t)
            m_vReferencedAt[t + 1] = m_vReferencedAt[t] + (m_vSlots[t] + 63) / 64;
        m_vReferenced.assign(m_vReferencedAt[tables], 0);
    }

    for (u32 t = 0; t < tables; ++t) {
        const ZrDbTable* table = m_pDb->GetTable(t);
        u32 descAt = m_uTablesAt + 32 * t;
        auto* desc = image ? reinterpret_cast<ZrDbTableDesc*>(image + descAt) : nullptr;
        if (desc) {
            desc->m_uFlags |= static_cast<u16>(table->m_pDesc->m_uFlags & 0x7FC);
            desc->m_uColumnCount = static_cast<u16>(table->GetColumnCount());
            desc->m_uIndexCount = static_cast<u16>(table->m_vIndexes.size());
            desc->m_uIdAndSize = table->GetId() | m_vSlots[t];
            desc->m_uRecordSize = table->GetRecordSize();
        }
        PutOffset(descAt + 28, PutName(table->GetName()));
        PutOffset(descAt + 8, table->GetColumnCount() ? columnAt : 0);
        PutOffset(descAt + 12, table->m_vIndexes.empty() ? 0 : indexAt);
        PutOffset(descAt + 24, m_vSlots[t] ? m_vRecordsAt[t] : 0);

        for (const ZrDbColumn* c : table->m_vColumns) {
            const ZrDbColumnDesc& s = *c->m_pDesc;
            u16 type = s.m_uType;
            auto* d = image ? reinterpret_cast<ZrDbColumnDesc*>(image + columnAt) : nullptr;
            if (d) {
                d->m_uType = type;
                d->m_uFlags = static_cast<u8>(s.m_uFlags & 0xFE);
                d->m_uDefaultFlags = static_cast<u8>(s.m_uDefaultFlags & 0x03);
                d->m_uParam = s.m_uParam;
            }
            PutOffset(columnAt, PutName(c->GetName()));
            if (type == ZrDb::COLUMN_TYPE_FLOAT_EXT)
                PutOffset(columnAt + 8, PutName(reinterpret_cast<const char*>(ZrDbArena::Ptr(s.m_uText))));
            else if (ZrDb::IsEnumType(type))
                PutOffset(columnAt + 4, PutName(c->GetEnumText()));
            if (type == ZrDb::COLUMN_TYPE_REFERENCE && d) {
                // The target table is marked as referenced.
                for (u32 k = 0; k < tables; ++k) {
                    if (m_pDb->GetTable(k)->GetId() == s.m_uParam)
                        reinterpret_cast<ZrDbTableDesc*>(image + m_uTablesAt + 32 * k)->m_uFlags |=
                            ZrDbTableDesc::FLAG_REFERENCED;
                }
            }
            u32 defaultData = ZrDbLoadU32(s.m_auDefault);
            if (ZrDb::IsFixedLengthType(type))
                PutOffset(columnAt + 12, PutHeapValue(defaultData, ZrDb::COLUMN_TYPE_BINARY32));
            else if (ZrDb::IsHeapType(type))
                PutOffset(columnAt + 12, PutHeapValue(defaultData, type));
            else if (ZrDb::IsReferenceType(type)) {
                if (d)
                    ZrDbStoreU32(d->m_auDefault, RowIdOf(defaultData));
            } else if (d && type != ZrDb::COLUMN_TYPE_POINTER)
                std::memcpy(d->m_auDefault, s.m_auDefault, 8);
            columnAt += 36;
        }
        for (const ZrDbIndex* index : table->m_vIndexes) {
            u32 size = index->m_pDesc->GetSize();
            if (image) {
                std::memcpy(image + indexAt, index->m_pDesc, size);
                image[indexAt] &= static_cast<u8>(~ZrDbIndexDesc::FLAG_OWNED);
            }
            indexAt += size;
        }
        const u32 size = table->GetRecordSize();
        if (image) {
            // Slots of a pool without a block are written as zeros, as are any the pools do not reach.
            u32 next = 0;
            const bool whole = m_vWhole[t] != 0;
            const WholePlan plan = MakeWholePlan(t);
            const u32 recordsAt = m_vRecordsAt[t];
            ForEachSlot(table, m_vSlots[t], [&](u32 slot, u32 record) {
                if (slot > next)
                    std::memset(image + recordsAt + u64(next) * size, 0, u64(slot - next) * size);
                const u32 at = recordsAt + slot * size;
                const u8* src = ZrDbArena::Ptr(record);
                const u8 kept = KeptState(t, slot);
                if (whole && (ZrDbTable::IsLive(src) || kept == SLOT_KEPT))
                    PutWholeRecord(plan, src, image + at, at);
                else
                    PutRecord(t, table, record, at, kept);
                next = slot + 1;
            });
            if (next < m_vSlots[t])
                std::memset(image + m_vRecordsAt[t] + u64(next) * size, 0, u64(m_vSlots[t] - next) * size);
        }
        else if (m_vHeapFieldsAt[t] != m_vHeapFieldsAt[t + 1])
            ForEachSlot(table, m_vSlots[t], [&](u32 slot, u32 record) { MeasureRecord(t, record, KeptState(t, slot)); });
    }
    if (image) {
        PutReferencedMarks();
        auto* header = reinterpret_cast<ZrDbHeader*>(image);
        std::memcpy(header->m_acMagic, "ZRDB", 4);
        header->m_uFlags = ZrDbHeader::FLAG_NATIVE;
        header->m_uVersion = 0;
        header->m_uSize = static_cast<u32>(m_uText);
        header->m_uRevision = ZrDbHeader::REVISION;
        header->m_uTableCount = static_cast<u16>(tables);
        header->m_uTables = tables ? m_uTablesAt - 24 : 0;
    }
    // Too large for one image: reported as a failed allocation.
    return m_uText > 0xFFFFFFF0ull ? 0 : static_cast<u32>(m_uText);
}
} // namespace

bool ZrDbImage::Adopt(ZrDb* db, u32 block, u32 size, u32 flags)
{
    Loader loader(db, block, size, nullptr, flags);
    return loader.Run();
}

bool ZrDbImage::Copy(ZrDb* db, u32 block, u32 size, const u8* source, u32 flags)
{
    Loader loader(db, block, size, source, flags);
    return loader.Run();
}

bool ZrDbImage::BuildInto(const ZrDb* db, Place place, void* context, u32* size)
{
    // One saver for both passes: the second reuses what the first found of the records.
    Saver saver(db);
    const u32 total = saver.Run(nullptr);
    *size = total;
    u8* image = total ? place(total, context) : nullptr;
    if (!image)
        return false;
    saver.Run(image);
    return true;
}

u32 ZrDbImage::Build(const ZrDb* db, const void* owner, u32* size)
{
    struct Heap
    {
        const void* m_pOwner;
        u32 m_uBlock;
    } heap{owner, 0};
    const bool built = BuildInto(
        db,
        [](u32 total, void* context) -> u8* {
            Heap* to = static_cast<Heap*>(context);
            to->m_uBlock = ZrDbHeap::Get()->AllocBlock(total, to->m_pOwner);
            return to->m_uBlock ? ZrDbArena::Ptr(to->m_uBlock) : nullptr;
        },
        &heap, size);
    return built ? heap.m_uBlock : 0;
}

//-----------------------------------------------------------------------------
// ZrDb::Load and ZrDb::Save
//-----------------------------------------------------------------------------

namespace
{
// The stream's file name for messages, narrowed to 8 bits; a memory stream without one is named as such.
struct StreamName
{
    explicit StreamName(ZrStream* stream)
    {
        const char16_t* text = stream ? stream->GetPath().CStr() : u"";
        if ((!text || !text[0]) && dynamic_cast<ZrMemStream*>(stream))
            text = u"memory stream";
        u32 i = 0;
        for (; text && text[i] && i + 1 < sizeof(m_acText); ++i)
            m_acText[i] = text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
        m_acText[i] = 0;
    }
    char m_acText[260];
};
} // namespace

// Images from this size on share their record work with the load workers.
constexpr u32 LOAD_WORKERS_FROM = 262144;

bool ZrDb::Load(ZrStream* stream, u16* revision, u32 flags)
{
    StreamName name(stream);
    if (!stream || !stream->IsSuccess()) {
        ZR_LOG_WARNING("ZrDb::Load: Stream has an invalid status (file: %s)\n", name.m_acText);
        return false;
    }
    ZrDbHeader head;
    if (stream->Read(&head, 12) < 12) {
        ZR_LOG_WARNING("ZrDb::Load: Stream too small (file: %s)\n", name.m_acText);
        return false;
    }
    u32 size = head.GetSize();
    if (std::memcmp(head.m_acMagic, "ZRDB", 4) != 0 || size <= 12) {
        ZR_LOG_WARNING("ZrDb::Load: Invalid stream format (file: %s)\n", name.m_acText);
        return false;
    }
    if (head.GetVersion() != 0) {
        ZR_LOG_WARNING("ZrDb::Load: Not supported database version 0x%04x (file: %s)\n", head.GetVersion(), name.m_acText);
        return false;
    }
    // A size beyond what the stream holds is refused before anything is allocated or cleared.
    if (!stream->IsSequential()) {
        u64 end = stream->GetSize(), at = stream->GetPosition();
        if (at > end || size - 12 > end - at) {
            ZR_LOG_WARNING("ZrDb::Load: Stream seems corrupted (file: %s)\n", name.m_acText);
            return false;
        }
    }
    Clear();
    // The workers start waking while the image is read in.
    if (size >= LOAD_WORKERS_FROM)
        ZrDbLoadWorkers::WakeUp(size / Loader::CHUNK_BYTES);
    u32 block = AllocBlock(size);
    if (!block) {
        ZR_LOG_WARNING("ZrDb::Load: Unable to allocate %u bytes (file: %s)\n", size, name.m_acText);
        return false;
    }
    u8* image = ZrDbArena::Ptr(block);
    std::memcpy(image, &head, 12);
    // An image in memory is copied by the load itself, each part by the thread that converts it.
    auto* memory = dynamic_cast<ZrMemStream*>(stream);
    u64 at = memory ? memory->GetPosition() : 0;
    const u8* source = memory && memory->GetData() && at >= 12 && memory->GetSize() - at >= size - 12
                           ? memory->GetData() + at - 12
                           : nullptr;
    bool loaded = source ? memory->Seek(i64(size - 12), ZrStream::SEEK_ORIGIN_CURRENT) &&
                               ZrDbImage::Copy(this, block, size, source, flags)
                         : stream->Read(image + 12, size - 12) == size - 12 &&
                               ZrDbImage::Adopt(this, block, size, flags);
    if (!loaded) {
        ZR_LOG_WARNING("ZrDb::Load: Stream seems corrupted (file: %s)\n", name.m_acText);
        // Nothing half-built stays in use.
        Clear();
        return false;
    }
    if (revision)
        *revision = reinterpret_cast<ZrDbHeader*>(image)->m_uRevision;
    return true;
}

bool ZrDb::SaveImage(ImageSink sink, void* context, const char* name) const
{
    ZrDbHeap* heap = ZrDbHeap::Get();
    // A key of its own, so that the save's block never counts as the database's.
    const char owner = 0;
    u32 size = 0;
    u32 block = ZrDbImage::Build(this, &owner, &size);
    if (!block) {
        ZR_LOG_ERROR("ZrDb::Save: Unable to allocate %u bytes (file: %s)\n", size, name);
        return false;
    }
    const bool taken = sink(ZrDbArena::Ptr(block), size, context);
    heap->FreeBlocksOf(&owner);
    return taken;
}

bool ZrDb::Save(ZrStream* stream) const
{
    StreamName name(stream);
    if (!stream || !stream->IsSuccess()) {
        ZR_LOG_WARNING("ZrDb::Save: Stream has an invalid status (file: %s)\n", name.m_acText);
        return false;
    }
    struct Target
    {
        ZrStream* m_pStream;
        const char* m_pName;
    } target{stream, name.m_acText};
    return SaveImage(
        [](const u8* bytes, u32 size, void* context) {
            const Target* to = static_cast<const Target*>(context);
            if (to->m_pStream->Write(bytes, size) < size) {
                ZR_LOG_WARNING("ZrDb::Save: Unable to store database on stream (file %s)\n", to->m_pName);
                return false;
            }
            return true;
        },
        &target, name.m_acText);
}
