// Database image tests: header refusals, damaged images, round trips, identical re-saves and images of the other byte order.
#include "db/ZrDbImage.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbLoadWorkers.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSequentialStream.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<u8>;

// How often the text occurs in the warning ring.
// Counted among the warnings after the message numbered sequence: the ring keeps only its latest records, so a count
// over the whole ring stops growing once earlier tests of this process have filled it.
u32 LoggedAfter(u32 sequence, const char* text)
{
    return ZrTestCountLogAfter(ZrLogger::WARNING, sequence, text);
}

class DbImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_pDb = ZrDb::Create();
        m_pOther = ZrDb::Create();
    }
    void TearDown() override
    {
        ZrDb::Destroy(m_pDb);
        ZrDb::Destroy(m_pOther);
    }

    static ZrDbValue At(const ZrDbRowRef& row, const ZrDbColumn* column)
    {
        ZrDbValue v;
        v.BindRecord(row.m_uRecord, column);
        return v;
    }
    static Bytes Save(const ZrDb* db)
    {
        ZrMemStream stream;
        EXPECT_TRUE(db->Save(&stream));
        return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    }
    static bool Load(ZrDb* db, const Bytes& bytes, u16* revision = nullptr)
    {
        ZrMemStream stream(bytes.data(), bytes.size());
        u16 r = 0;
        return db->Load(&stream, revision ? revision : &r);
    }

    // Players (text, 16-bit text, fixed binary 256, float, reference to Clubs, pointer, int) and Clubs.
    void Build()
    {
        ZrDbTable* clubs = m_pDb->CreateTable("Clubs", 100);
        ZrDbColumn* clubName = clubs->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
        clubs->AddIndex(clubName, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
        ZrDbTable* players = m_pDb->CreateTable("Players", 100);
        ZrDbColumn* name = players->AddColumn("name", ZrDb::COLUMN_TYPE_STRING16);
        ZrDbColumn* wide = players->AddColumn("wide", ZrDb::COLUMN_TYPE_WSTRING16);
        ZrDbColumn* bin = players->AddColumn("bin", ZrDb::COLUMN_TYPE_FIXED_BINARY);
        bin->SetLength(256);
        ZrDbColumn* f = players->AddColumn("f", ZrDb::COLUMN_TYPE_FLOAT);
        ZrDbColumn* club = players->AddColumn("club", ZrDb::COLUMN_TYPE_REFERENCE);
        club->SetTargetTable(clubs);
        ZrDbColumn* ptr = players->AddColumn("ptr", ZrDb::COLUMN_TYPE_POINTER);
        ZrDbColumn* n = players->AddColumn("n", ZrDb::COLUMN_TYPE_INT48);
        ZrDbColumn* e = players->AddColumn("e", ZrDb::COLUMN_TYPE_ENUM16);
        e->SetEnumText("Pos#GK,DF=4,MF");
        players->AddIndex(n, ZrDbIndex::INDEX_KIND_HASH_MULTI);
        ZrDbRowRef c[3];
        for (u32 i = 0; i < 3; ++i) {
            clubs->NewRecord(&c[i]);
            At(c[i], clubName).SetText8(("club" + std::to_string(i)).c_str());
        }
        for (u32 i = 0; i < 5; ++i) {
            ZrDbRowRef row;
            players->NewRecord(&row);
            At(row, name).SetText8(("player" + std::to_string(i)).c_str());
            At(row, wide).SetText16(u"\u00e9t\u00e9");
            u8 bytes[256];
            for (u32 k = 0; k < 256; ++k)
                bytes[k] = static_cast<u8>(k + i);
            At(row, bin).SetBytes(bytes, 200 + i);
            At(row, f).SetFloat(1.5f * i);
            At(row, club).SetRecord(c[i % 3].m_uRecord);
            At(row, ptr).SetPointer(this);
            At(row, n).SetInt(-1000000000000ll * i);
            At(row, e).SetUint(i);
        }
        // A deleted record leaves its slot: record indexes after it must be kept.
        ZrDbRowRef gone;
        players->NewRecord(&gone);
        players->NewRecord(&gone);
        u32 index;
        ZrDbHeap::Get()->FindRecordOwner(gone.m_uRecord - players->GetRecordSize(), &index);
        players->DeleteRecord(gone.m_uRecord - players->GetRecordSize(), index);
        // A table without records.
        m_pDb->CreateTable("Empty", 100)->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    }

    // Checks what Build made, as read from db.
    void Check(ZrDb* db)
    {
        ASSERT_EQ(db->GetTableCount(), 3u);
        ZrDbTable* clubs = db->GetTable(0);
        ZrDbTable* players = db->GetTable(1);
        EXPECT_STREQ(players->GetName(), "Players");
        ASSERT_EQ(players->GetColumnCount(), 8u);
        EXPECT_EQ(players->GetColumn(2)->GetLength(), 256u);
        EXPECT_EQ(players->GetColumn(4)->GetTargetTable(), clubs);
        EXPECT_STREQ(players->GetColumn(7)->GetEnumText(), "Pos#GK,DF=4,MF");
        ASSERT_EQ(players->m_vIndexes.size(), 1u);
        EXPECT_EQ(players->m_vIndexes[0]->GetKind(), u32(ZrDbIndex::INDEX_KIND_HASH_MULTI));
        EXPECT_EQ(players->CountRecords(), 6u);
        EXPECT_EQ(players->GetSlotCount(), 7u);
        EXPECT_EQ(db->GetTable(2)->GetSlotCount(), 0u);
        for (u32 i = 0; i < 5; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(players->RecordOfRowIndex(&row, i));
            EXPECT_STREQ(At(row, players->GetColumn(0)).GetText8(), ("player" + std::to_string(i)).c_str());
            char16_t wide[8];
            At(row, players->GetColumn(1)).CopyText16(wide, 8);
            EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9");
            u32 length = 0;
            const u8* bytes = At(row, players->GetColumn(2)).GetBytes(&length);
            ASSERT_EQ(length, 200 + i);
            EXPECT_EQ(bytes[199], static_cast<u8>(199 + i));
            EXPECT_EQ(At(row, players->GetColumn(3)).GetFloat(), 1.5f * i);
            ZrDbRowRef club;
            ASSERT_TRUE(clubs->RecordOfRowIndex(&club, i % 3));
            EXPECT_EQ(At(row, players->GetColumn(4)).GetRecord(), club.m_uRecord);
            EXPECT_TRUE(At(row, players->GetColumn(5)).IsNull());
            EXPECT_EQ(At(row, players->GetColumn(6)).GetInt(), -1000000000000ll * i);
            EXPECT_EQ(At(row, players->GetColumn(7)).GetUint(), i);
        }
        ZrDbRowRef row;
        ASSERT_TRUE(players->RecordOfRowIndex(&row, 5));
        EXPECT_FALSE(ZrDbTable::IsLive(row.GetRecord()));
        // Queries go through the loaded indexes.
        ZrDbQuery q;
        ZrDbValue v(clubs->GetColumn(0));
        v.SetText8("club2");
        q.AddCondition(v, CONDITION_OP_EQUAL);
        ZrDbRowVector rows;
        clubs->Select(&rows, q);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(clubs->m_vIndexes[0]->GetCount(), 3u);
        // The loaded database takes new records and texts.
        ZrDbRowRef fresh;
        ASSERT_TRUE(clubs->NewRecord(&fresh));
        EXPECT_TRUE(At(fresh, clubs->GetColumn(0)).SetText8("club3"));
        At(rows[0], clubs->GetColumn(0)).SetText8("renamed club");
        EXPECT_STREQ(At(rows[0], clubs->GetColumn(0)).GetText8(), "renamed club");
    }

    ZrDb* m_pDb = nullptr;
    ZrDb* m_pOther = nullptr;
};

// Turns a native image of Build's schema into the other byte order, as the other kind of machine writes it.
Bytes SwapImage(const Bytes& native, ZrDb* schema)
{
    Bytes b = native;
    auto rev = [&](u32 at, u32 n) { ZrDbImage::Reverse(b.data() + at, n); };
    auto u32At = [&](u32 at) { return ZrDbLoadU32(b.data() + at); };
    auto textAt = [&](u32 fieldAt, u16 type) {
        u32 off = u32At(fieldAt);
        if (!off)
            return;
        u32 data = fieldAt + off, width = type & 0xF;
        u32 n = 0;
        std::memcpy(&n, b.data() + data - width, width);
        if ((type >> 4) == 14)
            for (u32 i = 0; i <= n; ++i)
                rev(data + 2 * i, 2);
        rev(data - width, width);
    };
    u32 tables = b[18] | (b[19] << 8);
    rev(6, 2);
    rev(8, 4);
    for (u32 at : {12u, 14u, 16u, 18u})
        rev(at, 2);
    for (u32 t = 0; t < tables; ++t) {
        u32 d = 28 + 32 * t;
        ZrDbTable* table = schema->GetTable(t);
        u32 columns = u32At(d + 8) ? d + 8 + u32At(d + 8) : 0;
        u32 indexes = u32At(d + 12) ? d + 12 + u32At(d + 12) : 0;
        u32 records = u32At(d + 24) ? d + 24 + u32At(d + 24) : 0;
        u32 slots = u32At(d + 16) & 0xFFFFF, size = u32At(d + 20);
        textAt(d + 28, 212);
        for (u32 i = 0; i < table->m_vIndexes.size(); ++i) {
            rev(indexes + 8 * i + 4, 2);
            rev(indexes + 8 * i + 6, 2);
        }
        for (u32 s = 0; s < slots; ++s) {
            u32 r = records + s * size;
            if ((b[r] & 0x30) == 0x10)
                continue;
            for (ZrDbColumn* c : table->m_vColumns) {
                u32 f = r + c->m_uValueOffset;
                u16 type = c->GetType();
                if (ZrDb::IsHeapType(type))
                    textAt(f, type);
                else if (type == ZrDb::COLUMN_TYPE_FIXED_BINARY)
                    rev(f + c->GetLength(), ZrDb::BinaryLengthWidth(c->GetLength()));
                else if (type == ZrDb::COLUMN_TYPE_FIXED_WSTRING)
                    for (u32 unit = 0; unit <= c->GetLength(); ++unit)
                        rev(f + 2 * unit, 2);
                if (ZrDb::FieldWidth(type, 0) >= 2 && type != ZrDb::COLUMN_TYPE_POINTER &&
                    type != ZrDb::COLUMN_TYPE_FIXED_BINARY && type != ZrDb::COLUMN_TYPE_FIXED_WSTRING)
                    rev(f, ZrDb::FieldWidth(type, 0));
            }
        }
        for (u32 i = 0; i < table->GetColumnCount(); ++i) {
            u32 c = columns + 36 * i;
            u16 type = table->GetColumn(i)->GetType();
            textAt(c, 212);
            if (type >= 65 && type <= 72)
                textAt(c + 4, 212);
            if (type == 100 || type == 196 || type == 164 || type == 180 || type == 113)
                rev(c + 4, 4);
            if (type == 196 || type == 164 || type == 180) {
                // The default of a fixed column is a code-244 buffer holding a field.
                u32 data = c + 12 + u32At(c + 12);
                u32 length = table->GetColumn(i)->GetLength();
                if (type == 196)
                    rev(data + length, ZrDb::BinaryLengthWidth(length));
                for (u32 unit = 0; type == 180 && unit <= length; ++unit)
                    rev(data + 2 * unit, 2);
                rev(data - 4, 4);
            } else if (ZrDb::IsHeapType(type))
                textAt(c + 12, type);
            else if (ZrDb::FieldWidth(type, 0) >= 2 && type != 132)
                rev(c + 12, ZrDb::FieldWidth(type, 0));
            rev(c + 20, 2);
            rev(c, 4);
            if (type == 196 || type == 164 || type == 180 || ZrDb::IsHeapType(type) || (type >= 65 && type <= 72))
                for (u32 at : {c + 4u * (type >= 65 && type <= 72), c + 12})
                    if (at != c)
                        rev(at, 4);
        }
        for (u32 at : {d + 8, d + 12, d + 16, d + 20, d + 24, d + 28})
            rev(at, 4);
        for (u32 at : {d, d + 2, d + 4})
            rev(at, 2);
    }
    rev(20, 4);
    rev(24, 4);
    b[4] = 0;
    b[5] = 0;
    return b;
}
} // namespace

TEST_F(DbImageTest, RoundTripKeepsSchemaRowsAndIndexes)
{
    Build();
    Bytes image = Save(m_pDb);
    ASSERT_GT(image.size(), 28u);
    EXPECT_EQ(std::memcmp(image.data(), "ZRDB", 4), 0);
    EXPECT_EQ(image[4] | (image[5] << 8), 0x8000);
    EXPECT_EQ(image[6] | (image[7] << 8), 0);
    EXPECT_EQ(ZrDbLoadU32(image.data() + 8), image.size());
    EXPECT_EQ(image[12] | (image[13] << 8), 2);
    EXPECT_EQ(ZrDbLoadU32(image.data() + 24), 4u);
    // The empty table: slot count 0, records offset 0.
    EXPECT_EQ(ZrDbLoadU32(image.data() + 28 + 64 + 16) & 0xFFFFF, 0u);
    EXPECT_EQ(ZrDbLoadU32(image.data() + 28 + 64 + 24), 0u);
    // Referenced clubs are marked in the image, and so is their table; the owner word is 0.
    EXPECT_TRUE((image[28] | (image[29] << 8)) & ZrDbTableDesc::FLAG_REFERENCED);
    u32 clubRecords = 28 + 24 + ZrDbLoadU32(image.data() + 28 + 24);
    u32 clubSize = ZrDbLoadU32(image.data() + 28 + 20);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(image[clubRecords + i * clubSize] & 0x30, ZR_DB_RECORD_REFERENCED) << i;
        EXPECT_EQ(ZrDbLoadU32(image.data() + clubRecords + i * clubSize + 4), 0u) << i;
    }
    u16 revision = 0;
    ASSERT_TRUE(Load(m_pOther, image, &revision));
    EXPECT_EQ(revision, 2);
    Bytes again = Save(m_pOther);
    EXPECT_EQ(again, image); // saving twice gives identical bytes
    Check(m_pOther);
}

TEST_F(DbImageTest, OtherByteOrderLoadsToTheSameValues)
{
    Build();
    Bytes image = Save(m_pDb);
    Bytes swapped = SwapImage(image, m_pDb);
    ASSERT_NE(swapped, image);
    ASSERT_TRUE(Load(m_pOther, swapped));
    Check(m_pOther);
}

TEST_F(DbImageTest, HeaderRefusals)
{
    struct Row
    {
        Bytes bytes;
        const char* message;
    };
    Bytes good = {'Z', 'R', 'D', 'B', 0x00, 0x80, 0, 0, 40, 0, 0, 0};
    Bytes magic = good;
    magic[0] = 'X';
    Bytes small = good;
    small[8] = 12;
    Bytes version = good;
    version[6] = 1;
    Bytes promised = good; // promises 40 bytes, holds 12
    std::vector<Row> rows = {
        {Bytes(11, 0), "ZrDb::Load: Stream too small"},
        {magic, "ZrDb::Load: Invalid stream format"},
        {small, "ZrDb::Load: Invalid stream format"},
        {version, "ZrDb::Load: Not supported database version 0x0001"},
        {promised, "ZrDb::Load: Stream seems corrupted"},
    };
    for (const Row& row : rows) {
        u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(m_pOther, row.bytes)) << row.message;
        EXPECT_EQ(LoggedAfter(before, row.message), 1u) << row.message;
    }
}

TEST_F(DbImageTest, ASizeBeyondTheStreamIsRefusedBeforeAnythingIsAllocated)
{
    Build();
    Bytes image = Save(m_pDb);
    u32 size = static_cast<u32>(image.size());
    struct Row
    {
        u32 field;
        bool sequential; // a stream that cannot tell its size: the read finds the shortfall
    };
    const Row rows[] = {{0x7FFFFFFFu, false}, {0xFF000000u | size, false}, {size + 1, false}, {size + 1, true}};
    for (const Row& row : rows) {
        Bytes damaged = image;
        ZrDbStoreU32(damaged.data() + 8, row.field);
        u64 inUse = ZrDbArena::GetBytesInUse();
        u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        u16 revision = 0;
        bool loaded;
        if (row.sequential) {
            ZrTestSequentialStream stream(std::string(damaged.begin(), damaged.end()));
            loaded = m_pOther->Load(&stream, &revision);
        } else {
            ZrMemStream stream(damaged.data(), damaged.size());
            loaded = m_pOther->Load(&stream, &revision);
            // Nothing taken from the arena, not even for a moment: a refused load keeps what was loaded before.
            EXPECT_EQ(ZrDbArena::GetBytesInUse(), inUse) << row.field;
        }
        EXPECT_FALSE(loaded) << row.field;
        std::string text = ZrTestLogTextAfter(ZrLogger::WARNING, sequence) +
                           ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        EXPECT_EQ(ZrTestCountIn(text, "\n"), 1u) << row.field << ": " << text;
        EXPECT_EQ(ZrTestCountIn(text, "ZrDb::Load: Stream seems corrupted"), 1u) << row.field << ": " << text;
        EXPECT_EQ(ZrTestCountIn(text, row.sequential ? "(file: )" : "(file: memory stream)"), 1u) << text;
    }
}

TEST_F(DbImageTest, DamagedImagesAreRefused)
{
    Build();
    Bytes image = Save(m_pDb);
    u32 players = 28 + 32;
    u32 columns = players + 8 + ZrDbLoadU32(image.data() + players + 8);
    u32 records = players + 24 + ZrDbLoadU32(image.data() + players + 24);
    u32 nameText = players + 28 + ZrDbLoadU32(image.data() + players + 28);
    auto put = [](Bytes b, u32 at, u32 v) {
        ZrDbStoreU32(b.data() + at, v);
        return b;
    };
    std::vector<std::pair<const char*, Bytes>> damaged = {
        {"table offset beyond the end", put(image, 24, 0x7FFFFFF0)},
        {"table count too large", [&] { Bytes b = image; b[18] = 200; return b; }()},
        {"columns offset out of range", put(image, players + 8, 0x80000000u)},
        {"records offset out of range", put(image, players + 24, u32(image.size()))},
        {"name offset backwards", put(image, players + 28, u32(-int(players + 40)))},
        {"name without terminator", put(image, nameText - 4, 4000)},
        {"record size disagrees", put(image, players + 20, ZrDbLoadU32(image.data() + players + 20) + 1)},
        {"slot count too large", put(image, players + 16, ZrDbLoadU32(image.data() + players + 16) + 1000)},
        {"bad type code", put(image, columns + 20, 99)},
        {"index column out of range", [&] {
             u32 idx = players + 12 + ZrDbLoadU32(image.data() + players + 12);
             Bytes b = image;
             b[idx + 4] = 40;
             return b;
         }()},
        {"reference into no table", put(image, records + 8 + 1 + 4 + 4 + 258 + 4, 0x7FF00000u)},
        {"reference beyond the slots", put(image, records + 8 + 1 + 4 + 4 + 258 + 4, 0x00000063u)},
        {"overlapping areas", put(image, players + 24, ZrDbLoadU32(image.data() + players + 24) - 36)},
    };
    // The reference field's place: after the null bits (8 nullable columns, 1 byte), name, wide, bin (258), f.
    for (const auto& [what, bytes] : damaged) {
        u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(m_pOther, bytes)) << what;
        EXPECT_EQ(m_pOther->GetTableCount(), 0u) << what;
        EXPECT_EQ(LoggedAfter(before, "Stream seems corrupted"), 1u) << what;
    }
    // The untouched image still loads.
    EXPECT_TRUE(Load(m_pOther, image));
}

// A deleted record that a saved reference still names is saved as an occupied slot: its fields must be
// in file form (null references as none), or the loader reads row id 0 from them.
// The image is written into its block field by field, without zeroing the block first: whatever the memory held,
// every byte of the image is the same. The databases hold texts of every padding, a free slot, a deleted slot a
// reference keeps, a slot of a loaded image never used since, and a table grown into a second pool.
TEST_F(DbImageTest, TheImageIsTheSameWhateverItsBlockHeldBefore)
{
    Build();
    ZrDbTable* first = m_pDb->CreateTable("Chain", 8);
    first->AddColumn("next", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    first->AddColumn("label", ZrDb::COLUMN_TYPE_STRING8);
    for (u32 i = 0; i < 3; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(first->NewRecord(&row));
    }
    ASSERT_TRUE(Load(m_pOther, Save(m_pDb)));
    ZrDbTable* players = m_pOther->GetTable(1);
    ZrDbTable* chain = m_pOther->GetTable(static_cast<u32>(m_pOther->FindTable("Chain")));
    ZrDbColumn* next = chain->GetColumn(0);
    ZrDbColumn* label = chain->GetColumn(1);
    std::vector<ZrDbRowRef> rows(6);
    for (u32 i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(i < 3 ? chain->RecordOfRowIndex(&rows[i], i) : chain->NewRecord(&rows[i]));
        At(rows[i], label).SetText8(std::string(i, 'x').c_str());
        if (i)
            At(rows[i], next).SetRecord(rows[i - 1].m_uRecord);
    }
    ASSERT_GE(chain->m_vPools.size(), 2u);
    for (u32 i : {1u, 4u}) {
        u32 index = 0;
        ZrDbHeap::Get()->FindRecordOwner(rows[i].m_uRecord, &index);
        chain->DeleteRecord(rows[i].m_uRecord, index);
    }
    ZrDbRowRef added;
    ASSERT_TRUE(players->NewRecord(&added));
    At(added, players->GetColumn(0)).SetText8("abc");
    // Run-time words in a record's header (reserved bytes, owner word) never reach the file.
    std::memset(ZrDbArena::Ptr(added.m_uRecord) + 1, 0x5A, 7);

    for (const ZrDb* db : {static_cast<const ZrDb*>(m_pDb), static_cast<const ZrDb*>(m_pOther)}) {
        const Bytes saved = Save(db);
        for (const u8 fill : {u8(0x00), u8(0xA5), u8(0xFF)}) {
            struct Memory
            {
                Bytes m_kBytes;
                u8 m_uFill;
            } memory{{}, fill};
            u32 size = 0;
            ASSERT_TRUE(ZrDbImage::BuildInto(
                db,
                [](u32 total, void* context) -> u8* {
                    Memory* to = static_cast<Memory*>(context);
                    to->m_kBytes.assign(total, to->m_uFill);
                    return to->m_kBytes.data();
                },
                &memory, &size));
            EXPECT_EQ(size, saved.size());
            EXPECT_EQ(memory.m_kBytes, saved) << "filled with " << u32(fill);
        }
    }
    const Bytes image = Save(m_pOther);
    u32 addedIndex = 0;
    ASSERT_EQ(ZrDbHeap::Get()->FindRecordOwner(added.m_uRecord, &addedIndex), players);
    const u32 playersAt = 28 + 32 * 1;
    const u32 addedAt = playersAt + 24 + ZrDbLoadU32(image.data() + playersAt + 24) + addedIndex * players->GetRecordSize();
    for (u32 i = 1; i < 8; ++i)
        EXPECT_EQ(image[addedAt + i], 0) << i;
    // A place that has no memory makes no image.
    u32 size = 0;
    EXPECT_FALSE(ZrDbImage::BuildInto(m_pDb, [](u32, void*) -> u8* { return nullptr; }, nullptr, &size));
    EXPECT_GT(size, 0u);
}

// Null plain fields of many widths, their null bits over two flags bytes, beside a text, a reference and a
// field that cannot be null: whatever bytes a null field holds in memory, its image holds zeros, so that the image
// of a table is that of the same rows whose nulls never held a value.
TEST_F(DbImageTest, NullPlainFieldsSaveAsZerosWhateverTheirMemoryHolds)
{
    const u16 types[] = {ZrDb::COLUMN_TYPE_UINT8,  ZrDb::COLUMN_TYPE_UINT16, ZrDb::COLUMN_TYPE_UINT32,
                         ZrDb::COLUMN_TYPE_UINT64, ZrDb::COLUMN_TYPE_UINT24, ZrDb::COLUMN_TYPE_UINT40};
    const u32 plainCount = 12;
    const u32 rowCount = 40;
    auto isNull = [](u32 row, u32 column) { return (row * 7 + column * 3) % 4 == 0 || row == 5; };
    auto fill = [&](ZrDb* db, bool stale) {
        ZrDbTable* owner = db->CreateTable("Owner", 10);
        ZrDbRowRef owned;
        ASSERT_TRUE(owner->NewRecord(&owned));
        ZrDbTable* t = db->CreateTable("Mixed", 100);
        std::vector<ZrDbColumn*> plain;
        ZrDbColumn* kept = t->AddColumn("kept", ZrDb::COLUMN_TYPE_UINT16);
        kept->m_pDesc->m_uFlags &= ~ZrDbColumnDesc::FLAG_NULLABLE;
        for (u32 k = 0; k < plainCount; ++k) {
            plain.push_back(t->AddColumn(("p" + std::to_string(k)).c_str(), types[k % 6]));
            if (k == 5) {
                t->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
                t->AddColumn("owner", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
            }
        }
        ZrDbColumn* name = t->GetColumn(static_cast<u32>(t->FindColumn("name")));
        ZrDbColumn* ref = t->GetColumn(static_cast<u32>(t->FindColumn("owner")));
        ASSERT_NE(plain[0]->m_uFlagsOffset, plain[plainCount - 1]->m_uFlagsOffset);
        for (u32 i = 0; i < rowCount; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
            At(row, kept).SetUint(i);
            At(row, name).SetText8(std::string(i % 5, 'n').c_str());
            At(row, ref).SetRecord(owned.m_uRecord);
            for (u32 k = 0; k < plainCount; ++k) {
                if (!isNull(i, k)) {
                    At(row, plain[k]).SetUint(i * 5 + k + 1);
                    continue;
                }
                if (stale)
                    At(row, plain[k]).SetUint(0x7F);
                At(row, plain[k]).SetNull();
                // Bytes a run-time write could leave behind a null.
                if (stale)
                    std::memset(ZrDbArena::Ptr(row.m_uRecord) + plain[k]->m_uValueOffset, 0xA5, plain[k]->GetWidth());
            }
        }
    };
    fill(m_pDb, true);
    fill(m_pOther, false);
    if (HasFatalFailure())
        return;
    const Bytes image = Save(m_pDb);
    EXPECT_EQ(image, Save(m_pOther));

    ZrDb* loaded = ZrDb::Create();
    ASSERT_TRUE(Load(loaded, image));
    ZrDbTable* t = loaded->GetTable(static_cast<u32>(loaded->FindTable("Mixed")));
    for (u32 i = 0; i < rowCount; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(t->RecordOfRowIndex(&row, i));
        EXPECT_EQ(At(row, t->GetColumn(0)).GetUint(), i);
        for (u32 k = 0; k < plainCount; ++k) {
            const ZrDbColumn* c = t->GetColumn(static_cast<u32>(t->FindColumn(("p" + std::to_string(k)).c_str())));
            EXPECT_EQ(At(row, c).IsNull(), isNull(i, k)) << i << " " << k;
            if (!isNull(i, k)) {
                EXPECT_EQ(At(row, c).GetUint(), i * 5 + k + 1) << i << " " << k;
            }
        }
    }
    ZrDb::Destroy(loaded);
}

// A load asked to forget the reference marks takes them from live records only: a deleted slot that a saved
// reference names stays kept. Without the flag every mark stays, and both hold for an image read from a file,
// one in memory and one of the other byte order.
TEST_F(DbImageTest, ForgettingMarksAtALoadClearsLiveRecordsOnly)
{
    ZrDbTable* t = m_pDb->CreateTable("T", 100);
    ZrDbColumn* next = t->AddColumn("next", ZrDb::COLUMN_TYPE_REFERENCE);
    next->SetTargetTable(t);
    ZrDbRowRef row[4];
    for (ZrDbRowRef& r : row)
        ASSERT_TRUE(t->NewRecord(&r));
    // 0 deleted but named by 1, 1 named by 2, 3 named by nothing.
    At(row[1], next).SetRecord(row[0].m_uRecord);
    At(row[2], next).SetRecord(row[1].m_uRecord);
    u32 index;
    ZrDbHeap::Get()->FindRecordOwner(row[0].m_uRecord, &index);
    t->DeleteRecord(row[0].m_uRecord, index);
    const Bytes image = Save(m_pDb);
    const Bytes swapped = SwapImage(image, m_pDb);
    const u8 KEPT = ZR_DB_RECORD_FREE | ZR_DB_RECORD_REFERENCED;
    for (u32 source = 0; source < 3; ++source) {
        for (bool forget : {false, true}) {
            ZrDb* db = ZrDb::Create();
            const u32 flags = forget ? u32(ZrDb::LOAD_FLAG_FORGET_LIVE_MARKS) : 0u;
            u16 revision = 0;
            bool loaded;
            if (source == 0) {
                ZrTestSequentialStream file(std::string(image.begin(), image.end()));
                loaded = db->Load(&file, &revision, flags);
            } else {
                const Bytes& bytes = source == 1 ? image : swapped;
                ZrMemStream stream(bytes.data(), bytes.size());
                loaded = db->Load(&stream, &revision, flags);
            }
            ASSERT_TRUE(loaded) << source << forget;
            ZrDbTable* table = db->GetTable(0);
            const u8 expected[4] = {KEPT, u8(forget ? 0 : ZR_DB_RECORD_REFERENCED), 0, 0};
            for (u32 i = 0; i < 4; ++i) {
                ZrDbRowRef r;
                ASSERT_TRUE(table->RecordOfRowIndex(&r, i));
                EXPECT_EQ(r.GetRecord()[0] & KEPT, expected[i]) << source << forget << i;
            }
            EXPECT_EQ(table->CountRecords(), 3u);
            ZrDb::Destroy(db);
        }
    }
}

TEST_F(DbImageTest, DeletedButReferencedSlotsKeepTheirFields)
{
    ZrDbTable* a = m_pDb->CreateTable("A", 100);
    ZrDbColumn* aValue = a->AddColumn("v", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbTable* b = m_pDb->CreateTable("B", 100);
    ZrDbColumn* next = b->AddColumn("next", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ZrDbColumn* name = b->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    auto deleteRow = [&](const ZrDbRowRef& row) {
        u32 index;
        ZrDbHeap::Get()->FindRecordOwner(row.m_uRecord, &index);
        b->DeleteRecord(row.m_uRecord, index);
    };
    // First with table A empty: row id 0 names nothing there, so the image did not load at all.
    ZrDbRowRef row[4];
    for (u32 i = 0; i < 2; ++i) {
        b->NewRecord(&row[i]);
        At(row[i], name).SetText8(("b" + std::to_string(i)).c_str());
    }
    At(row[1], next).SetRecord(row[0].m_uRecord);
    deleteRow(row[0]);
    Bytes image = Save(m_pDb);
    ASSERT_TRUE(Load(m_pOther, image));
    EXPECT_EQ(Save(m_pOther), image);
    ZrDbTable* loaded = m_pOther->GetTable(1);
    ZrDbRowRef slot;
    ASSERT_TRUE(loaded->RecordOfRowIndex(&slot, 0));
    EXPECT_FALSE(ZrDbTable::IsLive(slot.GetRecord()));
    EXPECT_EQ(At(slot, loaded->GetColumn(0)).GetRecord(), 0u);
    EXPECT_STREQ(At(slot, loaded->GetColumn(1)).GetText8(), "b0");

    // Then with a record in A, which a zeroed slot pointed at; and a chain b3 -> b2 (deleted) -> b1 (deleted):
    // a kept slot's own references keep their targets too. b4 is deleted and named by nothing: a free slot.
    ZrDbRowRef a0;
    a->NewRecord(&a0);
    At(a0, aValue).SetUint(7);
    ZrDbRowRef b0, b4, b5;
    b->NewRecord(&b0);
    At(b0, name).SetText8("b0 again");
    b->NewRecord(&row[2]);
    b->NewRecord(&row[3]);
    b->NewRecord(&b4);
    b->NewRecord(&b5);
    At(row[2], next).SetRecord(row[1].m_uRecord);
    At(row[3], next).SetRecord(row[2].m_uRecord);
    At(row[1], next).SetNull();
    deleteRow(row[1]);
    deleteRow(row[2]);
    deleteRow(b4);
    image = Save(m_pDb);
    ZrDb::Destroy(m_pOther);
    m_pOther = ZrDb::Create();
    ASSERT_TRUE(Load(m_pOther, image));
    EXPECT_EQ(Save(m_pOther), image);
    loaded = m_pOther->GetTable(1);
    EXPECT_EQ(loaded->CountRecords(), 3u);
    ZrDbRowRef rows[5];
    for (u32 i = 0; i < 5; ++i)
        ASSERT_TRUE(loaded->RecordOfRowIndex(&rows[i], i));
    EXPECT_TRUE(At(rows[1], loaded->GetColumn(0)).IsNull());
    EXPECT_EQ(At(rows[2], loaded->GetColumn(0)).GetRecord(), rows[1].m_uRecord);
    EXPECT_EQ(At(rows[3], loaded->GetColumn(0)).GetRecord(), rows[2].m_uRecord);
    EXPECT_STREQ(At(rows[1], loaded->GetColumn(1)).GetText8(), "b1");
    EXPECT_EQ(m_pOther->GetTable(0)->m_vPools.size(), 1u);

    // The loaded free slot of b4 still holds its fields in file form; a new reference to it saves the slot
    // with every field null, and that image too loads and saves back to the same bytes.
    At(rows[3], loaded->GetColumn(0)).SetRecord(rows[4].m_uRecord);
    image = Save(m_pOther);
    ZrDb* third = ZrDb::Create();
    ASSERT_TRUE(Load(third, image));
    EXPECT_EQ(Save(third), image);
    ZrDbRowRef slot4;
    ASSERT_TRUE(third->GetTable(1)->RecordOfRowIndex(&slot4, 4));
    EXPECT_FALSE(ZrDbTable::IsLive(slot4.GetRecord()));
    EXPECT_TRUE(At(slot4, third->GetTable(1)->GetColumn(0)).IsNull());
    EXPECT_TRUE(At(slot4, third->GetTable(1)->GetColumn(1)).IsNull());

    // A loaded slot kept for a reference that is gone since is saved free; at the end of its table it is left
    // out, as the loaded table does not count it. Slot 4 ends the table once b5 is deleted.
    ZrDbTable* t3 = third->GetTable(1);
    ZrDbRowRef last, b3;
    ASSERT_TRUE(t3->RecordOfRowIndex(&last, 5));
    ASSERT_TRUE(t3->RecordOfRowIndex(&b3, 3));
    t3->DeleteRecord(last.m_uRecord, 5);
    At(b3, t3->GetColumn(0)).SetNull();
    EXPECT_EQ(t3->GetSlotCount(), 5u);
    image = Save(third);
    ZrDb* fourth = ZrDb::Create();
    ASSERT_TRUE(Load(fourth, image));
    EXPECT_EQ(fourth->GetTable(1)->GetSlotCount(), 4u);
    EXPECT_EQ(Save(fourth), image);
    ZrDb::Destroy(fourth);
    ZrDb::Destroy(third);
}

// A free slot of a file holds its fields in file form whatever its flag byte says. Here the flag byte also
// claims run-time form, and a live record names the slot: a save keeps the slot for that reference and
// must write it with every field null, never read its text offset as an address. The offset names a block
// that is freed before the save, so that such a read is caught where freed arena memory is poisoned.
TEST_F(DbImageTest, FreeSlotsOfAFileStayInFileForm)
{
    ZrDbTable* b = m_pDb->CreateTable("B", 100);
    ZrDbColumn* next = b->AddColumn("next", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ZrDbColumn* n = b->AddColumn("n", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbColumn* name = b->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbRowRef row[2];
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_TRUE(b->NewRecord(&row[i]));
        At(row[i], name).SetText8(("b" + std::to_string(i)).c_str());
    }
    u32 index;
    ZrDbHeap::Get()->FindRecordOwner(row[0].m_uRecord, &index);
    b->DeleteRecord(row[0].m_uRecord, index);
    Bytes image = Save(m_pDb);

    const u32 freedSize = 8000;
    u32 freed = ZrDbArena::Alloc(freedSize);
    ASSERT_NE(freed, 0u);
    std::memset(ZrDbArena::Ptr(freed), 0, freedSize);
    u32 records = 28 + 24 + ZrDbLoadU32(image.data() + 28 + 24);
    u8* slot0 = image.data() + records;
    u8* slot1 = slot0 + b->GetRecordSize();
    ASSERT_EQ(slot0[0] & 0x30, ZR_DB_RECORD_FREE);
    slot0[0] |= ZR_DB_RECORD_RUNTIME;
    slot0[n->m_uFlagsOffset] &= static_cast<u8>(~n->m_uNullMask);
    slot0[n->m_uValueOffset] = 7;
    slot0[name->m_uFlagsOffset] &= static_cast<u8>(~name->m_uNullMask);
    ZrDbStoreU32(slot0 + name->m_uValueOffset, freed + 16);
    slot1[next->m_uFlagsOffset] &= static_cast<u8>(~next->m_uNullMask);
    ZrDbStoreU32(slot1 + next->m_uValueOffset, b->GetId() | 0);
    ASSERT_TRUE(Load(m_pOther, image));
    ZrDbArena::Free(freed, freedSize);

    Bytes saved = Save(m_pOther);
    ZrDb* third = ZrDb::Create();
    ASSERT_TRUE(Load(third, saved));
    EXPECT_EQ(Save(third), saved);
    ZrDbTable* t = third->GetTable(0);
    ZrDbRowRef kept, live;
    ASSERT_TRUE(t->RecordOfRowIndex(&kept, 0));
    ASSERT_TRUE(t->RecordOfRowIndex(&live, 1));
    EXPECT_FALSE(ZrDbTable::IsLive(kept.GetRecord()));
    EXPECT_EQ(At(live, t->GetColumn(0)).GetRecord(), kept.m_uRecord);
    for (u32 c = 0; c < 3; ++c)
        EXPECT_TRUE(At(kept, t->GetColumn(c)).IsNull()) << c;
    ZrDb::Destroy(third);
}

// A table without columns has records of 8 bytes, in memory and in the image.
TEST_F(DbImageTest, TablesWithoutColumnsRoundTrip)
{
    m_pDb->CreateTable("T", 100);
    ZrDbTable* withRecords = m_pDb->CreateTable("R", 100);
    ZrDbRowRef row;
    ASSERT_TRUE(withRecords->NewRecord(&row));
    ASSERT_TRUE(withRecords->NewRecord(&row));
    Bytes image = Save(m_pDb);
    ASSERT_TRUE(Load(m_pOther, image));
    ASSERT_EQ(m_pOther->GetTableCount(), 2u);
    for (u32 t = 0; t < 2; ++t) {
        EXPECT_EQ(m_pOther->GetTable(t)->GetColumnCount(), 0u);
        EXPECT_EQ(m_pOther->GetTable(t)->GetRecordSize(), 8u);
    }
    EXPECT_EQ(m_pOther->GetTable(1)->CountRecords(), 2u);
    EXPECT_EQ(Save(m_pOther), image);
}

TEST_F(DbImageTest, ALoadedTableFillsItsFirstFreeSlotFirst)
{
    // The slots freed before the save are free in the loaded table; the next record takes the lowest of them.
    ZrDbTable* t = m_pDb->CreateTable("T", 100);
    ZrDbColumn* k = t->AddColumn("k", ZrDb::COLUMN_TYPE_UINT32);
    t->AddIndex(k, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
    std::vector<ZrDbRowRef> rows(6);
    for (u32 i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(t->NewRecord(&rows[i]));
        At(rows[i], k).SetUint(10 - i % 3);
    }
    t->DeleteRecord(rows[3].m_uRecord, 3);
    t->DeleteRecord(rows[1].m_uRecord, 1);
    ASSERT_TRUE(Load(m_pOther, Save(m_pDb)));
    ZrDbTable* loaded = m_pOther->GetTable(0);
    EXPECT_EQ(loaded->CountRecords(), 4u);
    ZrDbRowRef slot1, fresh;
    ASSERT_TRUE(loaded->RecordOfRowIndex(&slot1, 1));
    ASSERT_TRUE(loaded->NewRecord(&fresh));
    EXPECT_EQ(fresh.m_uRecord, slot1.m_uRecord);
    // The index holds the live records in key order, equal keys in slot order, and took the new one.
    ZrDbQuery q;
    q.AddOrderBy(loaded->GetColumn(0), false, 1);
    ZrDbRowVector out;
    loaded->Select(&out, q);
    std::vector<u32> slots;
    for (const ZrDbRowRef& r : out) {
        u32 index = 0;
        ZrDb::FindRecordOwner(r.m_uRecord, &index);
        slots.push_back(index);
    }
    EXPECT_EQ(slots, (std::vector<u32>{1, 2, 5, 4, 0})); // the new record's null key first
}

TEST_F(DbImageTest, ReferencesIntoSeveralTablesResolveInEitherByteOrder)
{
    // One column's references alternate between two tables and none, over more records than the loader
    // takes at once, in blocks both full and with free slots: each must name its own table's record after
    // loading, in both byte orders.
    ZrDbTable* tables[2] = {m_pDb->CreateTable("A", 100), m_pDb->CreateTable("B", 100)};
    std::vector<ZrDbRowRef> targets[2];
    for (u32 t = 0; t < 2; ++t) {
        ZrDbColumn* tag = tables[t]->AddColumn("tag", ZrDb::COLUMN_TYPE_UINT32);
        for (u32 i = 0; i < 5 + 2 * t; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(tables[t]->NewRecord(&row));
            At(row, tag).SetUint(100 * (t + 1) + i);
            targets[t].push_back(row);
        }
    }
    ZrDbTable* from = m_pDb->CreateTable("From", 1000);
    ZrDbColumn* to = from->AddColumn("to", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    std::vector<u32> expected; // the target's tag, 0 for none
    std::vector<ZrDbRowRef> rows;
    for (u32 i = 0; i < 150; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(from->NewRecord(&row));
        rows.push_back(row);
        u32 pick = (i * 7) % 5; // A, B, none, B, A in turn
        if (pick == 2) {
            At(row, to).SetNull();
            expected.push_back(0);
            continue;
        }
        u32 t = pick % 2;
        u32 k = (i * 3) % targets[t].size();
        At(row, to).SetRecord(targets[t][k].m_uRecord);
        expected.push_back(100 * (t + 1) + k);
    }
    // Slots freed at the start, inside and next to the end of the loader's second block of records.
    const u32 freed[] = {64, 101, 126};
    for (u32 i : freed)
        from->DeleteRecord(rows[i].m_uRecord, i);
    Bytes image = Save(m_pDb);
    for (const Bytes& bytes : {image, SwapImage(image, m_pDb)}) {
        ZrDb* db = ZrDb::Create();
        ASSERT_TRUE(Load(db, bytes));
        ZrDbTable* loaded = db->GetTable(static_cast<u32>(db->FindTable("From")));
        const ZrDbColumn* column = loaded->GetColumn(static_cast<u32>(loaded->FindColumn("to")));
        for (u32 i = 0; i < expected.size(); ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(loaded->RecordOfRowIndex(&row, i));
            if (std::find(std::begin(freed), std::end(freed), i) != std::end(freed)) {
                EXPECT_TRUE(ZrDbTable::IsFreeSlot(ZrDbArena::Ptr(row.m_uRecord))) << i;
                continue;
            }
            ZrDbValue v = At(row, column);
            if (!expected[i]) {
                EXPECT_TRUE(v.IsNull() || v.GetRecord() == 0) << i;
                continue;
            }
            u32 index;
            ZrDbTable* owner = ZrDbHeap::Get()->FindRecordOwner(v.GetRecord(), &index);
            ASSERT_NE(owner, nullptr) << i;
            EXPECT_STREQ(owner->GetName(), expected[i] < 200 ? "A" : "B") << i;
            ZrDbValue tag;
            tag.BindRecord(v.GetRecord(), owner->GetColumn(0));
            EXPECT_EQ(tag.GetUint(), expected[i]) << i;
        }
        ZrDb::Destroy(db);
    }
}

TEST_F(DbImageTest, ReferencesIntoEveryPoolOfAGrownTableSaveAsTheirRowsAndOthersAsNone)
{
    // A loaded table holds its image's slots in one pool; rows added after the load go to another one. A reference
    // into either names its row in the next image, one into another database names none.
    ZrDbTable* a = m_pDb->CreateTable("A", 4);
    a->AddColumn("tag", ZrDb::COLUMN_TYPE_UINT32);
    for (u32 i = 0; i < 4; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(a->NewRecord(&row));
        At(row, a->GetColumn(0)).SetUint(1 + i);
    }
    ZrDbTable* from = m_pDb->CreateTable("From", 16);
    from->AddColumn("to", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ZrDbRowRef foreign;
    ASSERT_TRUE(from->NewRecord(&foreign));
    ASSERT_TRUE(Load(m_pOther, Save(m_pDb)));
    ZrDbTable* grown = m_pOther->GetTable(static_cast<u32>(m_pOther->FindTable("A")));
    ZrDbTable* refs = m_pOther->GetTable(static_cast<u32>(m_pOther->FindTable("From")));
    std::vector<ZrDbRowRef> targets;
    for (u32 i = 0; i < 4; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(grown->RecordOfRowIndex(&row, i));
        targets.push_back(row);
    }
    for (u32 i = 0; i < 3; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(grown->NewRecord(&row));
        At(row, grown->GetColumn(0)).SetUint(5 + i);
        targets.push_back(row);
    }
    ASSERT_GE(grown->m_vPools.size(), 2u);
    for (const ZrDbRowRef& target : targets) {
        ZrDbRowRef row;
        ASSERT_TRUE(refs->NewRecord(&row));
        At(row, refs->GetColumn(0)).SetRecord(target.m_uRecord);
    }
    ZrDbRowRef outside;
    ASSERT_TRUE(refs->NewRecord(&outside));
    At(outside, refs->GetColumn(0)).SetRecord(foreign.m_uRecord);

    ZrDb* db = ZrDb::Create();
    ASSERT_TRUE(Load(db, Save(m_pOther)));
    ZrDbTable* loaded = db->GetTable(static_cast<u32>(db->FindTable("From")));
    ZrDbRowVector rows;
    loaded->Select(&rows, ZrDbQuery());
    ASSERT_EQ(rows.size(), targets.size() + 2);
    // The first row of From was saved in the first image with its reference null.
    for (u32 i = 0; i < rows.size(); ++i) {
        ZrDbValue v = At(rows[i], loaded->GetColumn(0));
        if (i == 0 || i == rows.size() - 1) {
            EXPECT_TRUE(v.IsNull() || v.GetRecord() == 0) << i;
            continue;
        }
        u32 index = 0;
        ZrDbTable* owner = ZrDbHeap::Get()->FindRecordOwner(v.GetRecord(), &index);
        ASSERT_NE(owner, nullptr) << i;
        EXPECT_STREQ(owner->GetName(), "A");
        ZrDbValue tag;
        tag.BindRecord(v.GetRecord(), owner->GetColumn(0));
        EXPECT_EQ(tag.GetUint(), i) << i;
    }
    ZrDb::Destroy(db);
}

// A column that names its table takes only that table's rows when loaded. A row of another table held in it, live
// or deleted, or any row when the named table is not in the database, is saved as none: before, the saved row id
// made an image its own loader refused, and a deleted row named so kept its fields. A deleted row of the named
// table keeps its fields, also while references into a table without free slots are passed over.
TEST_F(DbImageTest, AReferenceColumnThatNamesItsTableSavesOnlyThatTablesRows)
{
    for (u32 i = 0; i < 6; ++i)
        m_pOther->CreateTable(("Elsewhere" + std::to_string(i)).c_str(), 100);
    ZrDbTable* elsewhere = m_pOther->GetTable(5);
    ZrDbTable* full = m_pDb->CreateTable("Full", 100);
    full->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbTable* holed = m_pDb->CreateTable("Holed", 100);
    ZrDbColumn* name = holed->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
    ZrDbTable* from = m_pDb->CreateTable("From", 100);
    ZrDbColumn* toFull = from->AddColumn("toFull", ZrDb::COLUMN_TYPE_REFERENCE);
    toFull->SetTargetTable(full);
    ZrDbColumn* toHoled = from->AddColumn("toHoled", ZrDb::COLUMN_TYPE_REFERENCE);
    toHoled->SetTargetTable(holed);
    ZrDbColumn* toAbsent = from->AddColumn("toAbsent", ZrDb::COLUMN_TYPE_REFERENCE);
    toAbsent->SetTargetTable(elsewhere);
    ASSERT_EQ(toAbsent->GetTargetTable(), nullptr);
    ZrDbRowRef fullRows[3], holedRows[4];
    for (u32 i = 0; i < 3; ++i) {
        ASSERT_TRUE(full->NewRecord(&fullRows[i]));
        At(fullRows[i], full->GetColumn(0)).SetUint(10 + i);
    }
    for (u32 i = 0; i < 4; ++i) {
        ASSERT_TRUE(holed->NewRecord(&holedRows[i]));
        At(holedRows[i], name).SetText8(("h" + std::to_string(i)).c_str());
    }
    struct Case
    {
        const char* m_pWhat;
        const ZrDbColumn* m_pColumn;
        u32 m_uRecord;
        i32 m_iFullRow;  // the loaded reference names this row of Full, or
        i32 m_iHoledRow; // this row of Holed; none when both are -1
    };
    const Case cases[] = {
        {"a row of the named table", toFull, fullRows[2].m_uRecord, 2, -1},
        {"a live row of another table", toFull, holedRows[0].m_uRecord, -1, -1},
        {"a deleted row of another table", toFull, holedRows[1].m_uRecord, -1, -1},
        {"a deleted row of the named table", toHoled, holedRows[2].m_uRecord, -1, 2},
        {"a row of another table in a column whose table is absent", toAbsent, fullRows[0].m_uRecord, -1, -1},
    };
    std::vector<ZrDbRowRef> rows;
    for (const Case& c : cases) {
        ZrDbRowRef row;
        ASSERT_TRUE(from->NewRecord(&row));
        At(row, c.m_pColumn).SetRecord(c.m_uRecord);
        rows.push_back(row);
    }
    for (u32 i : {1u, 2u}) {
        u32 index = 0;
        ZrDbHeap::Get()->FindRecordOwner(holedRows[i].m_uRecord, &index);
        holed->DeleteRecord(holedRows[i].m_uRecord, index);
    }
    const Bytes image = Save(m_pDb);
    ZrDb* loaded = ZrDb::Create();
    ASSERT_TRUE(Load(loaded, image));
    EXPECT_EQ(Save(loaded), image);
    ZrDbTable* loadedFull = loaded->GetTable(0);
    ZrDbTable* loadedHoled = loaded->GetTable(1);
    ZrDbTable* loadedFrom = loaded->GetTable(2);
    for (u32 i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ZrDbRowRef row, named;
        ASSERT_TRUE(loadedFrom->RecordOfRowIndex(&row, i)) << c.m_pWhat;
        const ZrDbValue v = At(row, loadedFrom->GetColumn(static_cast<u32>(from->FindColumn(c.m_pColumn->GetName()))));
        if (c.m_iFullRow >= 0) {
            ASSERT_TRUE(loadedFull->RecordOfRowIndex(&named, static_cast<u32>(c.m_iFullRow))) << c.m_pWhat;
        } else if (c.m_iHoledRow >= 0) {
            ASSERT_TRUE(loadedHoled->RecordOfRowIndex(&named, static_cast<u32>(c.m_iHoledRow))) << c.m_pWhat;
        }
        if (c.m_iFullRow >= 0 || c.m_iHoledRow >= 0)
            EXPECT_EQ(v.GetRecord(), named.m_uRecord) << c.m_pWhat;
        else
            EXPECT_TRUE(v.IsNull() || v.GetRecord() == 0) << c.m_pWhat;
    }
    // Only the deleted row the named column holds keeps its fields; the one held by another table's column is
    // saved free.
    ZrDbRowRef kept, free;
    ASSERT_TRUE(loadedHoled->RecordOfRowIndex(&kept, 2));
    ASSERT_TRUE(loadedHoled->RecordOfRowIndex(&free, 1));
    EXPECT_FALSE(ZrDbTable::IsLive(kept.GetRecord()));
    EXPECT_STREQ(At(kept, loadedHoled->GetColumn(0)).GetText8(), "h2");
    EXPECT_FALSE(ZrDbTable::IsLive(free.GetRecord()));
    EXPECT_EQ(loadedHoled->CountRecords(), 2u);
    ZrDb::Destroy(loaded);
}

TEST_F(DbImageTest, EveryLoadedColumnDefaultBelongsToItsTable)
{
    // A default is reached like a record field: its pseudo-record must name its own table, in every table
    // of the image and after a column is added at run time.
    Build();
    ASSERT_TRUE(Load(m_pOther, Save(m_pDb)));
    m_pOther->GetTable(0)->AddColumn("added", ZrDb::COLUMN_TYPE_UINT16);
    for (u32 t = 0; t < m_pOther->GetTableCount(); ++t) {
        ZrDbTable* table = m_pOther->GetTable(t);
        for (u32 c = 0; c < table->GetColumnCount(); ++c) {
            u32 index = 0;
            EXPECT_EQ(ZrDb::FindRecordOwner(table->GetColumn(c)->GetPseudoRecord(), &index), table) << t << " " << c;
            EXPECT_EQ(index, ZrDb::NONE_INDEX) << t << " " << c;
        }
    }
}

TEST_F(DbImageTest, ColumnsAddedToALoadedTableLiveBesideTheLoadedOnes)
{
    // A loaded table without records takes new columns; they and the loaded ones keep their own names and
    // fields, the table saves and loads with both, and clearing gives every column back.
    ZrDbTable* t = m_pDb->CreateTable("T", 100);
    t->AddColumn("a", ZrDb::COLUMN_TYPE_UINT16);
    t->AddColumn("b", ZrDb::COLUMN_TYPE_STRING8);
    ASSERT_TRUE(Load(m_pOther, Save(m_pDb)));
    ZrDbTable* loaded = m_pOther->GetTable(0);
    ASSERT_NE(loaded->AddColumn("c", ZrDb::COLUMN_TYPE_UINT32), nullptr);
    ASSERT_NE(loaded->AddColumn("d", ZrDb::COLUMN_TYPE_STRING8), nullptr);
    ZrDbRowRef row;
    ASSERT_TRUE(loaded->NewRecord(&row));
    const char* names[] = {"a", "b", "c", "d"};
    for (u32 c = 0; c < 4; ++c) {
        EXPECT_STREQ(loaded->GetColumn(c)->GetName(), names[c]);
        EXPECT_EQ(loaded->GetColumn(c)->m_pTable, loaded);
    }
    At(row, loaded->GetColumn(0)).SetUint(7);
    At(row, loaded->GetColumn(1)).SetText8("loaded");
    At(row, loaded->GetColumn(2)).SetUint(70000);
    At(row, loaded->GetColumn(3)).SetText8("added");
    Bytes image = Save(m_pOther);
    for (u32 round = 0; round < 2; ++round) {
        ASSERT_TRUE(Load(m_pOther, image));
        loaded = m_pOther->GetTable(0);
        ASSERT_EQ(loaded->GetColumnCount(), 4u);
        ASSERT_TRUE(loaded->RecordOfRowIndex(&row, 0));
        EXPECT_EQ(At(row, loaded->GetColumn(0)).GetUint(), 7u);
        EXPECT_STREQ(At(row, loaded->GetColumn(1)).GetText8(), "loaded");
        EXPECT_EQ(At(row, loaded->GetColumn(2)).GetUint(), 70000u);
        EXPECT_STREQ(At(row, loaded->GetColumn(3)).GetText8(), "added");
    }
    m_pOther->Clear();
    EXPECT_EQ(m_pOther->GetTableCount(), 0u);
}

// The same damage written into a native image and into its other byte order, where the loader takes other
// ways through the records: both must be refused (or taken) alike, with one log line.
class DbImageDamageTest : public DbImageTest
{
protected:
    struct Damage
    {
        std::string m_strWhat;
        u32 m_uAt;
        u32 m_uValue;
        u32 m_uWidth; // bytes written, in the image's order
        bool m_bLoads;
        // Bytes copied first, at the same places in either byte order: a text or index keys moved elsewhere.
        u32 m_uCopyFrom = 0;
        u32 m_uCopyTo = 0;
        u32 m_uCopyLength = 0;
    };
    void Expect(const Bytes& image, const std::vector<Damage>& damages)
    {
        const Bytes swapped = SwapImage(image, m_pDb);
        for (const Damage& d : damages) {
            for (bool swap : {false, true}) {
                Bytes b = swap ? swapped : image;
                std::memmove(b.data() + d.m_uCopyTo, b.data() + d.m_uCopyFrom, d.m_uCopyLength);
                u8 v[4];
                ZrDbStoreU32(v, d.m_uValue);
                for (u32 k = 0; k < d.m_uWidth; ++k)
                    b[d.m_uAt + k] = swap ? v[d.m_uWidth - 1 - k] : v[k];
                // Lines after a sequence number: a test of many refusals goes round the ring.
                u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
                EXPECT_EQ(Load(m_pOther, b), d.m_bLoads) << d.m_strWhat << (swap ? ", swapped" : "");
                std::string logged = ZrTestLogTextAfter(ZrLogger::WARNING, since);
                EXPECT_EQ(ZrTestCountIn(logged, "\n"), d.m_bLoads ? 0u : 1u) << d.m_strWhat << ": " << logged;
                EXPECT_EQ(ZrTestCountIn(logged, "Stream seems corrupted"), d.m_bLoads ? 0u : 1u) << d.m_strWhat;
            }
        }
    }
    static u32 Field(const Bytes& image, u32 table, u32 slot, const ZrDbColumn* column)
    {
        u32 desc = 28 + 32 * table;
        u32 records = desc + 24 + ZrDbLoadU32(image.data() + desc + 24);
        return records + slot * ZrDbLoadU32(image.data() + desc + 20) + column->m_uValueOffset;
    }
};

// Table 0 holds a column of every text kind and length width; each other table two columns of one of them, which the
// loader checks without a choice of kind at each field.
TEST_F(DbImageDamageTest, TextsOfEveryKindAndLengthWidth)
{
    const u16 types[] = {209, 210, 211, 212, 225, 226, 227, 228, 241, 242, 243, 244};
    std::vector<ZrDbTable*> tables{m_pDb->CreateTable("T", 100)};
    for (u16 type : types)
        tables[0]->AddColumn(("c" + std::to_string(type)).c_str(), type);
    // Tables of one kind take their own ways by kind and by the count of their text columns: one to three,
    // and any count.
    for (u16 type : types) {
        for (u32 columns = 1; columns <= 4; ++columns) {
            ZrDbTable* t = m_pDb->CreateTable(("S" + std::to_string(type) + "x" + std::to_string(columns)).c_str(), 100);
            for (u32 c = 0; c < columns; ++c)
                t->AddColumn(std::string(1, char('a' + c)).c_str(), type);
            tables.push_back(t);
        }
    }
    for (ZrDbTable* t : tables) {
        for (u32 r = 0; r < 3; ++r) {
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
            for (u32 c = 0; c < t->GetColumnCount(); ++c) {
                ZrDbValue v = At(row, t->GetColumn(c));
                u16 type = t->GetColumn(c)->GetType();
                if (r == 2)
                    v.SetNull();
                else if (ZrDb::IsWideTextType(type))
                    v.SetText16(u"wide", 3 + r);
                else if (ZrDb::IsByteArrayType(type))
                    v.SetBytes("\1\2\3\4\5", 3 + r);
                else
                    v.SetText8("narrow", 4 + r);
            }
        }
    }
    const Bytes image = Save(m_pDb);
    std::vector<Damage> damages;
    for (u32 table = 0; table < tables.size(); ++table) {
        for (u32 c = 0; c < tables[table]->GetColumnCount(); ++c) {
            const ZrDbColumn* column = tables[table]->GetColumn(c);
            u16 type = column->GetType();
            std::string name = tables[table]->GetName() + std::string(" ") + std::to_string(type) + ": ";
            u32 field = Field(image, table, 0, column), other = Field(image, table, 1, column);
            u32 data = field + ZrDbLoadU32(image.data() + field);
            u32 otherData = other + ZrDbLoadU32(image.data() + other);
            u32 width = type & 0xF;
            u32 n = 0;
            std::memcpy(&n, image.data() + data - width, width);
            u32 size = u32(image.size());
            damages.push_back({name + "untouched", field, data - field, 4, true});
            damages.push_back({name + "before the image", field, u32(-i32(field)) - 8, 4, false});
            damages.push_back({name + "into the header", field, u32(-i32(field)) + 2, 4, false});
            damages.push_back({name + "at the end", field, size - field, 4, false});
            damages.push_back({name + "head at the end", field, size - field - 1, 4, false});
            damages.push_back({name + "the next record's buffer", field, otherData - field, 4, false});
            damages.push_back({name + "inside the next record's buffer", field, otherData + 4 - field, 4, false});
            if (width >= 2)
                damages.push_back({name + "length beyond the end", data - width, 0xFFFF, 2, false});
            if (ZrDb::IsNarrowTextType(type))
                damages.push_back({name + "no terminator", data + n, 'x', 1, false});
            if (ZrDb::IsWideTextType(type))
                damages.push_back({name + "no wide terminator", data + 2 * n + 1, 'x', 1, false});
        }
    }
    Expect(image, damages);
}

TEST_F(DbImageDamageTest, FixedTextsAndBytesStayWithinTheirCapacity)
{
    ZrDbTable* t = m_pDb->CreateTable("T", 100);
    ZrDbColumn* text = t->AddColumn("text", ZrDb::COLUMN_TYPE_FIXED_STRING);
    ZrDbColumn* wide = t->AddColumn("wide", ZrDb::COLUMN_TYPE_FIXED_WSTRING);
    ZrDbColumn* small = t->AddColumn("small", ZrDb::COLUMN_TYPE_FIXED_BINARY);
    ZrDbColumn* large = t->AddColumn("large", ZrDb::COLUMN_TYPE_FIXED_BINARY);
    text->SetLength(3); // 4 bytes with the terminator
    wide->SetLength(1); // 2 units
    small->SetLength(10);
    large->SetLength(300);
    for (u32 r = 0; r < 70; ++r) {
        ZrDbRowRef row;
        ASSERT_TRUE(t->NewRecord(&row));
        At(row, text).SetText8("ab");
        At(row, wide).SetText16(u"a");
        At(row, small).SetBytes("0123456789", r % 11);
        At(row, large).SetBytes(std::string(300, 'x').data(), 290 + r % 11);
    }
    // A capacity past 16 bits has a length field of 3 bytes.
    ZrDbTable* h = m_pDb->CreateTable("H", 100);
    ZrDbColumn* huge = h->AddColumn("huge", ZrDb::COLUMN_TYPE_FIXED_BINARY);
    huge->SetLength(65536);
    for (u32 r = 0; r < 2; ++r) {
        ZrDbRowRef row;
        ASSERT_TRUE(h->NewRecord(&row));
        At(row, huge).SetBytes(std::string(65536, 'x').data(), 65530 + r);
    }
    const Bytes image = Save(m_pDb);
    std::vector<Damage> damages;
    for (u32 slot : {0u, 64u}) {
        std::string at = " (slot " + std::to_string(slot) + ")";
        u32 t0 = Field(image, 0, slot, text), w0 = Field(image, 0, slot, wide);
        u32 s0 = Field(image, 0, slot, small), l0 = Field(image, 0, slot, large);
        damages.push_back({"untouched" + at, t0, ZrDbLoadU32(image.data() + t0), 0, true});
        damages.push_back({"a text without terminator" + at, t0, 0x78787878u, 4, false});
        damages.push_back({"a text filling its capacity" + at, t0, 0x787878u, 3, true});
        damages.push_back({"a wide text without terminator" + at, w0, 0x00410041u, 4, false});
        damages.push_back({"a wide text filling its capacity" + at, w0, 0x0041u, 2, true});
        damages.push_back({"a block filling its capacity" + at, s0 + 10, 10, 1, true});
        damages.push_back({"a block beyond its capacity" + at, s0 + 10, 11, 1, false});
        damages.push_back({"a large block filling its capacity" + at, l0 + 300, 300, 2, true});
        damages.push_back({"a large block beyond its capacity" + at, l0 + 300, 301, 2, false});
    }
    for (u32 slot : {0u, 1u}) {
        std::string at = " (slot " + std::to_string(slot) + ")";
        u32 h0 = Field(image, 1, slot, huge);
        damages.push_back({"a huge block filling its capacity" + at, h0 + 65536, 65536, 3, true});
        damages.push_back({"a huge block beyond its capacity" + at, h0 + 65536, 65537, 3, false});
        damages.push_back({"a huge block's length in its high byte" + at, h0 + 65536, 0x20000, 3, false});
    }
    Expect(image, damages);
}

// A column that declares its target table names rows of that table only: a row of another table would be read with
// the declared table's layout.
TEST_F(DbImageDamageTest, ADeclaredTargetTableTakesOnlyItsOwnRows)
{
    ZrDbTable* a = m_pDb->CreateTable("A", 100);
    ZrDbTable* b = m_pDb->CreateTable("B", 100);
    ZrDbTable* from = m_pDb->CreateTable("From", 100);
    ZrDbColumn* to = from->AddColumn("to", ZrDb::COLUMN_TYPE_REFERENCE);
    to->SetTargetTable(a);
    for (ZrDbTable* target : {a, b}) {
        target->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
        for (u32 i = 0; i < 2; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(target->NewRecord(&row));
        }
    }
    ZrDbRowRef targetRow;
    ASSERT_TRUE(a->RecordOfRowIndex(&targetRow, 0));
    for (u32 i = 0; i < 70; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(from->NewRecord(&row));
        At(row, to).SetRecord(targetRow.m_uRecord);
    }
    const Bytes image = Save(m_pDb);
    std::vector<Damage> damages;
    for (u32 slot : {1u, 64u, 65u}) {
        const u32 field = Field(image, 2, slot, to);
        const std::string at = " (slot " + std::to_string(slot) + ")";
        damages.push_back({"last slot of A" + at, field, a->GetId() | 1, 4, true});
        damages.push_back({"a slot of B" + at, field, b->GetId(), 4, false});
        damages.push_back({"none" + at, field, ZrDb::NULL_ROW_ID, 4, true});
    }
    Expect(image, damages);
}

TEST_F(DbImageDamageTest, ReferencesAtTheEdgesOfTheirTables)
{
    // Three targets (the last with no slots) and a column naming them; the loaded reference of row id
    // table | k must be slot k of that table exactly while k is below its slot count.
    ZrDbTable* a = m_pDb->CreateTable("A", 100);
    ZrDbTable* b = m_pDb->CreateTable("B", 100);
    m_pDb->CreateTable("Empty", 100)->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbTable* from = m_pDb->CreateTable("From", 100);
    ZrDbColumn* to = from->AddColumn("to", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    for (ZrDbTable* target : {a, b}) {
        target->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
        for (u32 i = 0; i < (target == a ? 4u : 2u); ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(target->NewRecord(&row));
        }
    }
    ZrDbRowRef targetRow;
    ASSERT_TRUE(a->RecordOfRowIndex(&targetRow, 0));
    for (u32 i = 0; i < 70; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(from->NewRecord(&row));
        At(row, to).SetRecord(targetRow.m_uRecord);
    }
    const Bytes image = Save(m_pDb);
    u32 idA = a->GetId(), idB = b->GetId(), idEmpty = m_pDb->GetTable(2)->GetId();
    std::vector<Damage> damages;
    // The first record of a block of the loader and one inside it, each after a reference to A.
    for (u32 slot : {1u, 64u, 65u}) {
        u32 field = Field(image, 3, slot, to);
        std::string at = " (slot " + std::to_string(slot) + ")";
        damages.push_back({"last slot of A" + at, field, idA | 3, 4, true});
        damages.push_back({"one past A" + at, field, idA | 4, 4, false});
        damages.push_back({"last slot of B" + at, field, idB | 1, 4, true});
        damages.push_back({"one past B" + at, field, idB | 2, 4, false});
        damages.push_back({"largest index of A" + at, field, idA | 0xFFFFF, 4, false});
        damages.push_back({"a table without slots" + at, field, idEmpty, 4, false});
        damages.push_back({"no table" + at, field, 0x7FF00000u, 4, false});
        damages.push_back({"no table of the large kind" + at, field, 0x50000000u, 4, false});
        damages.push_back({"none" + at, field, ZrDb::NULL_ROW_ID, 4, true});
    }
    Expect(image, damages);
    // A reference that loads names its slot.
    Bytes b1 = image;
    ZrDbStoreU32(b1.data() + Field(image, 3, 64, to), idB | 1);
    ASSERT_TRUE(Load(m_pOther, b1));
    ZrDbRowRef row, target;
    ASSERT_TRUE(m_pOther->GetTable(3)->RecordOfRowIndex(&row, 64));
    ASSERT_TRUE(m_pOther->GetTable(1)->RecordOfRowIndex(&target, 1));
    EXPECT_EQ(At(row, m_pOther->GetTable(3)->GetColumn(0)).GetRecord(), target.m_uRecord);
}

TEST_F(DbImageDamageTest, LongRecordRangesThatOverlapAnythingAreRefused)
{
    // Two tables of a few kilobytes of records each, then their texts: a record range moved by any amount,
    // or laid over the other table's, overlaps what lies there.
    for (const char* name : {"A", "B"}) {
        ZrDbTable* t = m_pDb->CreateTable(name, 1000);
        ZrDbColumn* text = t->AddColumn("text", ZrDb::COLUMN_TYPE_STRING8);
        t->AddColumn("n", ZrDb::COLUMN_TYPE_UINT32);
        for (u32 i = 0; i < 300; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
            At(row, text).SetText8(("text of " + std::string(name) + std::to_string(i)).c_str());
        }
    }
    const Bytes image = Save(m_pDb);
    const u32 descA = 28, descB = 28 + 32;
    const u32 offsetA = ZrDbLoadU32(image.data() + descA + 24), offsetB = ZrDbLoadU32(image.data() + descB + 24);
    const u32 recordsA = descA + 24 + offsetA, recordsB = descB + 24 + offsetB;
    std::vector<Damage> damages;
    for (i32 shift : {-512, -65, -64, -63, -4, -1, 1, 4, 63, 64, 65, 512}) {
        std::string by = " by " + std::to_string(shift);
        damages.push_back({"A moved" + by, descA + 24, u32(offsetA + shift), 4, false});
        damages.push_back({"B moved" + by, descB + 24, u32(offsetB + shift), 4, false});
    }
    damages.push_back({"B over A", descB + 24, recordsA - (descB + 24), 4, false});
    damages.push_back({"A over B", descA + 24, recordsB - (descA + 24), 4, false});
    damages.push_back({"B inside A", descB + 24, recordsA + 640 - (descB + 24), 4, false});
    damages.push_back({"untouched", descA + 24, offsetA, 4, true});
    Expect(image, damages);
}

// Record slots are checked against everything else claimed in the image, whichever comes first: a table's name,
// its index keys or a record's text moved into free record slots (where the bytes are otherwise ignored), and a
// record range laid over the header, the descriptions, the columns, the keys or a name.
TEST_F(DbImageDamageTest, NothingElseMayLieInRecordSlots)
{
    ZrDbColumn* texts[2] = {};
    ZrDbColumn* numbers[2] = {};
    for (u32 t = 0; t < 2; ++t) {
        ZrDbTable* table = m_pDb->CreateTable(t ? "B" : "A", 200);
        texts[t] = table->AddColumn("text", ZrDb::COLUMN_TYPE_STRING8);
        numbers[t] = table->AddColumn("n", ZrDb::COLUMN_TYPE_UINT32);
        for (u32 k = 0; k < 8; ++k)
            table->AddColumn(("pad" + std::to_string(k)).c_str(), ZrDb::COLUMN_TYPE_UINT32);
        ASSERT_NE(table->AddIndex(numbers[t], ZrDbIndex::INDEX_KIND_HASH_MULTI), nullptr);
        for (u32 i = 0; i < 50; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(table->NewRecord(&row));
            At(row, texts[t]).SetText8(i ? "longer text" : "t");
            At(row, numbers[t]).SetUint(i);
        }
        // Slot 10 left free.
        ZrDbRowRef freed;
        ASSERT_TRUE(table->RecordOfRowIndex(&freed, 10));
        u32 index = 0;
        ZrDbHeap::Get()->FindRecordOwner(freed.m_uRecord, &index);
        table->DeleteRecord(freed.m_uRecord, index);
    }
    const Bytes image = Save(m_pDb);
    auto u32At = [&](u32 at) { return ZrDbLoadU32(image.data() + at); };
    auto pointed = [&](u32 field) { return field + u32At(field); };
    const u32 descA = 28, descB = 28 + 32;
    const u32 recordsA = pointed(descA + 24), recordsB = pointed(descB + 24), size = u32At(descA + 20);
    ASSERT_GE(size, 8u + 40u);
    // A free slot's bytes after its head, at the same place within 4 bytes as `at`.
    auto freeSlot = [&](u32 records, u32 slot, u32 at) { return ((records + slot * size + 8 + 3) & ~3u) + (at & 3); };
    std::vector<Damage> damages;
    // Moves the `length` bytes from `head` into a free slot, and points the field at `field` (its data `skip` bytes
    // after the head) there, or leaves it as it was.
    auto move = [&](const std::string& what, u32 field, u32 head, u32 length, u32 skip, u32 records) {
        u32 to = freeSlot(records, 10, head);
        damages.push_back({what + ", moved", field, to + skip - field, 4, false, head, to, length});
        damages.push_back({what + ", copied only", field, u32At(field), 4, true, head, to, length});
    };
    // "B": a 4-byte length, 1 character and a NUL after 2 bytes, 8 in all.
    move("B's name into A's slots", descB + 28, pointed(descB + 28) - 6, 8, 6, recordsA);
    move("B's name into its own slots", descB + 28, pointed(descB + 28) - 6, 8, 6, recordsB);
    // "t": a 1-byte length, 4 bytes in all.
    for (u32 t = 0; t < 2; ++t) {
        u32 field = Field(image, t, 0, texts[t]);
        std::string whose = t ? "a text of B" : "a text of A";
        move(whose + " into A's slots", field, pointed(field) - 3, 4, 3, recordsA);
        move(whose + " into B's slots", field, pointed(field) - 3, 4, 3, recordsB);
    }
    // One key: 8 bytes.
    move("B's index keys into A's slots", descB + 12, pointed(descB + 12), 8, 0, recordsA);
    move("A's index keys into its own slots", descA + 12, pointed(descA + 12), 8, 0, recordsA);
    for (const auto& [what, at] : std::vector<std::pair<std::string, u32>>{
             {"the header", 0},
             {"the table descriptions", descA},
             {"B's columns", pointed(descB + 8)},
             {"B's index keys", pointed(descB + 12)},
             {"B's name", pointed(descB + 28) - 6},
         }) {
        for (u32 reach : {0u, 4u, size - 4}) {
            if (at < reach)
                continue;
            std::string by = " from " + std::to_string(reach) + " bytes before";
            damages.push_back({"A's records over " + what + by, descA + 24, at - reach - (descA + 24), 4, false});
        }
    }
    damages.push_back({"untouched", descA + 24, u32At(descA + 24), 4, true});
    Expect(image, damages);
}

TEST_F(DbImageDamageTest, AReferenceIntoATableOfAnEarlierImageIsRefused)
{
    // The first image has a third table with slots; the second has two tables, and one reference of it names
    // the third table's id. Loads in turn, into either database, must judge each image by its own tables.
    for (const char* name : {"A", "B", "C"}) {
        ZrDbTable* t = m_pDb->CreateTable(name, 100);
        t->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
        for (u32 i = 0; i < 3; ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
        }
    }
    const u32 idC = m_pDb->GetTable(2)->GetId();
    const Bytes first = Save(m_pDb);
    ZrDb* second = ZrDb::Create();
    ZrDbTable* target = second->CreateTable("A", 100);
    target->AddColumn("x", ZrDb::COLUMN_TYPE_UINT8);
    ZrDbRowRef targetRow, row;
    ASSERT_TRUE(target->NewRecord(&targetRow));
    ZrDbTable* from = second->CreateTable("From", 100);
    ZrDbColumn* to = from->AddColumn("to", ZrDb::COLUMN_TYPE_ANY_REFERENCE);
    ASSERT_TRUE(from->NewRecord(&row));
    At(row, to).SetRecord(targetRow.m_uRecord);
    Bytes damaged = Save(second);
    ZrDbStoreU32(damaged.data() + Field(damaged, 1, 0, to), idC | 1);
    ZrDb::Destroy(second);
    for (ZrDb* db : {m_pOther, m_pDb, m_pOther}) {
        ASSERT_TRUE(Load(db, first));
        EXPECT_EQ(db->GetTable(2)->CountRecords(), 3u);
        EXPECT_FALSE(Load(db, damaged));
        EXPECT_EQ(db->GetTableCount(), 0u);
    }
}

// A loaded table's indexes are filled at their first use. Whatever that first use is, every later answer
// must be the one the indexes give when filled at load, order of equal keys included.
class DbImageDeferredIndexTest : public DbImageTest
{
protected:
    // A table with one index of each kind, keys repeating so that groups and runs of equal keys form.
    Bytes BuildImage()
    {
        ZrDbTable* t = m_pDb->CreateTable("T", 100);
        ZrDbColumn* hashMulti = t->AddColumn("hm", ZrDb::COLUMN_TYPE_UINT32);
        ZrDbColumn* hashUnique = t->AddColumn("hu", ZrDb::COLUMN_TYPE_UINT32);
        ZrDbColumn* orderedMulti = t->AddColumn("om", ZrDb::COLUMN_TYPE_STRING8);
        ZrDbColumn* orderedUnique = t->AddColumn("ou", ZrDb::COLUMN_TYPE_INT16);
        t->AddIndex(hashMulti, ZrDbIndex::INDEX_KIND_HASH_MULTI);
        t->AddIndex(hashUnique, ZrDbIndex::INDEX_KIND_HASH_UNIQUE);
        t->AddIndex(orderedMulti, ZrDbIndex::INDEX_KIND_ORDERED_MULTI);
        t->AddIndex(orderedUnique, ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE);
        std::vector<ZrDbRowRef> rows(24);
        for (u32 i = 0; i < rows.size(); ++i) {
            EXPECT_TRUE(t->NewRecord(&rows[i]));
            At(rows[i], hashMulti).SetUint(i % 4);
            At(rows[i], hashUnique).SetUint(100 + i);
            At(rows[i], orderedMulti).SetText8(i % 3 ? "b" : "a");
            At(rows[i], orderedUnique).SetInt(static_cast<i64>(i % 5) - 2);
        }
        u32 index = 0;
        ZrDb::FindRecordOwner(rows[7].m_uRecord, &index);
        t->DeleteRecord(rows[7].m_uRecord, index);
        return Save(m_pDb);
    }

    static u32 SlotOf(u32 record)
    {
        u32 index = 0xFFFFFFFFu;
        ZrDb::FindRecordOwner(record, &index);
        return index;
    }
    static u32 Slot(ZrDbTable* t, u32 slot)
    {
        ZrDbRowRef row;
        EXPECT_TRUE(t->RecordOfRowIndex(&row, slot));
        return row.m_uRecord;
    }

    // The first use of the loaded table, one of the ways a table reaches its indexes.
    enum class First
    {
        SELECT,
        COUNT,
        WRITE_KEY,
        WRITE_OTHER_COLUMN,
        NEW_RECORD,
        DELETE_RECORD,
        ADD_INDEX,
    };
    static void Use(ZrDbTable* t, First first)
    {
        switch (first) {
        case First::SELECT: {
            ZrDbQuery q;
            q.AddOrderBy(t->GetColumn(3), true, 1);
            ZrDbRowVector rows;
            t->Select(&rows, q);
            break;
        }
        case First::COUNT: {
            ZrDbValue v;
            v.BindStandalone(t->GetColumn(0));
            v.SetUint(2);
            ZrDbQuery q;
            q.AddCondition(v, CONDITION_OP_EQUAL);
            EXPECT_EQ(t->Count(q), 6u);
            break;
        }
        case First::WRITE_KEY:
            // Unchanged values still move the records within their groups, as any write does.
            At(ZrDbRowRef::FromRecord(Slot(t, 9)), t->GetColumn(0)).SetUint(1);
            At(ZrDbRowRef::FromRecord(Slot(t, 6)), t->GetColumn(2)).SetText8("a");
            At(ZrDbRowRef::FromRecord(Slot(t, 11)), t->GetColumn(3)).SetInt(-2);
            break;
        case First::WRITE_OTHER_COLUMN:
            At(ZrDbRowRef::FromRecord(Slot(t, 3)), t->GetColumn(1)).SetUint(5);
            break;
        case First::NEW_RECORD: {
            // Takes the freed slot 7, inside the run of loaded records.
            ZrDbRowRef row;
            ASSERT_TRUE(t->NewRecord(&row));
            EXPECT_EQ(SlotOf(row.m_uRecord), 7u);
            At(row, t->GetColumn(0)).SetUint(1);
            At(row, t->GetColumn(1)).SetUint(107);
            break;
        }
        case First::DELETE_RECORD:
            t->DeleteRecord(Slot(t, 5), 5);
            break;
        case First::ADD_INDEX:
            ASSERT_NE(t->AddIndex(t->GetColumn(1), ZrDbIndex::INDEX_KIND_ORDERED_MULTI), nullptr);
            break;
        }
    }

    // Every answer of every index: each key's records in the order given, the counts, sorted walks.
    static std::vector<u32> Answers(ZrDbTable* t)
    {
        std::vector<u32> out;
        for (u32 c = 0; c < t->GetColumnCount(); ++c) {
            ZrDbColumn* column = t->GetColumn(c);
            for (i64 key : {-3, -2, -1, 0, 1, 2, 3, 100, 103, 107, 111}) {
                ZrDbValue v;
                v.BindStandalone(column);
                if (column->GetType() == ZrDb::COLUMN_TYPE_STRING8)
                    v.SetText8(key % 2 ? "a" : "b");
                else
                    v.SetInt(key);
                for (u32 op : {CONDITION_OP_EQUAL, CONDITION_OP_GREATER}) {
                    ZrDbQuery q;
                    q.AddCondition(v, op);
                    ZrDbRowVector rows;
                    t->Select(&rows, q);
                    out.push_back(0xFFFF0000u | static_cast<u32>(rows.size()));
                    for (const ZrDbRowRef& r : rows)
                        out.push_back(SlotOf(r.m_uRecord));
                    out.push_back(t->Count(q));
                }
            }
            ZrDbQuery sorted;
            sorted.AddOrderBy(column, c % 2 == 1, 1);
            sorted.m_uOffset = 2;
            sorted.m_uLimit = 9;
            ZrDbRowVector rows;
            t->Select(&rows, sorted);
            for (const ZrDbRowRef& r : rows)
                out.push_back(SlotOf(r.m_uRecord));
        }
        for (ZrDbIndex* index : t->m_vIndexes)
            out.push_back(index->GetCount());
        return out;
    }
};

TEST_F(DbImageDeferredIndexTest, EveryFirstUseGivesTheAnswersOfIndexesFilledAtLoad)
{
    const Bytes image = BuildImage();
    const First firsts[] = {First::SELECT,       First::COUNT,         First::WRITE_KEY, First::WRITE_OTHER_COLUMN,
                            First::NEW_RECORD,   First::DELETE_RECORD, First::ADD_INDEX};
    for (First first : firsts) {
        SCOPED_TRACE(static_cast<int>(first));
        ZrDb* deferred = ZrDb::Create();
        ZrDb* filled = ZrDb::Create();
        ASSERT_TRUE(Load(deferred, image));
        ASSERT_TRUE(Load(filled, image));
        ZrDbTable* lazy = deferred->GetTable(0);
        ZrDbTable* eager = filled->GetTable(0);
        ASSERT_EQ(lazy->m_vIndexes.size(), 4u);
        for (ZrDbIndex* index : lazy->m_vIndexes)
            EXPECT_TRUE(index->IsFillPending());
        // The reference: each index filled right after the load, before anything else reaches it.
        for (ZrDbIndex* index : eager->m_vIndexes) {
            index->GetCount();
            EXPECT_FALSE(index->IsFillPending());
        }
        Use(lazy, first);
        Use(eager, first);
        EXPECT_EQ(Answers(lazy), Answers(eager));
        // A second change after the first use keeps them equal too.
        At(ZrDbRowRef::FromRecord(Slot(lazy, 2)), lazy->GetColumn(0)).SetUint(3);
        At(ZrDbRowRef::FromRecord(Slot(eager, 2)), eager->GetColumn(0)).SetUint(3);
        EXPECT_EQ(Answers(lazy), Answers(eager));
        ZrDb::Destroy(deferred);
        ZrDb::Destroy(filled);
    }
}

TEST_F(DbImageDeferredIndexTest, AQueryFillsOnlyTheIndexThatServesIt)
{
    // Pricing the query needs no index's records until an index can serve it: the first query after a load
    // pays for its own index alone.
    ASSERT_TRUE(Load(m_pOther, BuildImage()));
    ZrDbTable* t = m_pOther->GetTable(0);
    ZrDbValue v;
    v.BindStandalone(t->GetColumn(2));
    v.SetText8("a");
    ZrDbQuery q;
    q.AddCondition(v, CONDITION_OP_EQUAL);
    EXPECT_EQ(t->Count(q), 8u);
    std::vector<bool> pending;
    for (ZrDbIndex* index : t->m_vIndexes)
        pending.push_back(index->IsFillPending());
    EXPECT_EQ(pending, (std::vector<bool>{true, true, false, true}));
}

TEST_F(DbImageDeferredIndexTest, ALoadedTableAnswersAsTheTableItWasSavedFrom)
{
    // The table built one record at a time and its loaded copy, whose indexes are filled in one go later.
    const Bytes image = BuildImage();
    ASSERT_TRUE(Load(m_pOther, image));
    EXPECT_EQ(Answers(m_pOther->GetTable(0)), Answers(m_pDb->GetTable(0)));
}

// Images whose record work is shared with the load workers: each table's slots are worked on in chunks, possibly on
// several threads, and the texts each chunk checked are claimed when all are done.
class DbImageSharedLoadTest : public DbImageDamageTest
{
protected:
    static constexpr u32 PLAYERS = 4000;

    void SetUp() override
    {
        DbImageDamageTest::SetUp();
        ASSERT_TRUE(m_kThreads.Start());
        // The images here are small: their runs are shared all the same.
        ZrDbLoadWorkers::SetSharedFrom(2);
    }
    void TearDown() override
    {
        ZrDbLoadWorkers::Stop();
        ZrDbLoadWorkers::SetSharedFrom(ZrDbLoadWorkers::SHARED_FROM);
        DbImageDamageTest::TearDown();
        m_kThreads.Stop();
    }

    // Clubs and 4,000 players (over 200 KB of records): a narrow text (null in every tenth), a wide text, a byte
    // array, a fixed text, a reference to a club, a pointer and a number.
    Bytes BuildLarge()
    {
        ZrDbTable* clubs = m_pDb->CreateTable("Clubs", 100);
        ZrDbColumn* clubName = clubs->AddColumn("name", ZrDb::COLUMN_TYPE_STRING8);
        ZrDbTable* players = m_pDb->CreateTable("Players", 100);
        ZrDbColumn* name = players->AddColumn("name", ZrDb::COLUMN_TYPE_STRING16);
        ZrDbColumn* wide = players->AddColumn("wide", ZrDb::COLUMN_TYPE_WSTRING8);
        ZrDbColumn* bytes = players->AddColumn("bytes", ZrDb::COLUMN_TYPE_BINARY16);
        ZrDbColumn* code = players->AddColumn("code", ZrDb::COLUMN_TYPE_FIXED_STRING);
        code->SetLength(11);
        ZrDbColumn* club = players->AddColumn("club", ZrDb::COLUMN_TYPE_REFERENCE);
        club->SetTargetTable(clubs);
        players->AddColumn("ptr", ZrDb::COLUMN_TYPE_POINTER);
        ZrDbColumn* n = players->AddColumn("n", ZrDb::COLUMN_TYPE_UINT32);
        std::vector<ZrDbRowRef> c(50);
        for (u32 i = 0; i < c.size(); ++i) {
            clubs->NewRecord(&c[i]);
            At(c[i], clubName).SetText8(("club" + std::to_string(i)).c_str());
        }
        for (u32 i = 0; i < PLAYERS; ++i) {
            ZrDbRowRef row;
            players->NewRecord(&row);
            if (i % 10 != 0)
                At(row, name).SetText8(("player" + std::to_string(i)).c_str());
            At(row, wide).SetText16(i % 2 ? u"w" : u"wide");
            At(row, bytes).SetBytes("\1\2\3\4\5\6\7", 1 + i % 7);
            At(row, code).SetText8(("c" + std::to_string(i)).c_str());
            At(row, club).SetRecord(c[i % c.size()].m_uRecord);
            At(row, n).SetUint(i * 7);
        }
        return Save(m_pDb);
    }
    static std::string NameOf(ZrDb* db, u32 player)
    {
        ZrDbTable* players = db->GetTable(1);
        ZrDbRowRef row;
        if (!players->RecordOfRowIndex(&row, player))
            return "<none>";
        const char* text = At(row, players->GetColumn(0)).GetText8();
        return text ? text : "<null>";
    }

    ZrTestThreadSystemScope m_kThreads;
};

TEST_F(DbImageSharedLoadTest, ALargeImageLoadsAsItWasSavedFromMemoryOrAFile)
{
    const Bytes image = BuildLarge();
    ASSERT_GT(image.size(), 200000u);
    ASSERT_TRUE(Load(m_pOther, image));
    EXPECT_EQ(Save(m_pOther), image);
    EXPECT_EQ(NameOf(m_pOther, 3999), "player3999");
    EXPECT_EQ(NameOf(m_pOther, 3990), "<null>");
    ZrDbTable* players = m_pOther->GetTable(1);
    EXPECT_EQ(players->CountRecords(), PLAYERS);
    ZrDbRowRef row, club;
    ASSERT_TRUE(players->RecordOfRowIndex(&row, 2345));
    ASSERT_TRUE(m_pOther->GetTable(0)->RecordOfRowIndex(&club, 2345 % 50));
    EXPECT_EQ(At(row, players->GetColumn(4)).GetRecord(), club.m_uRecord);
    EXPECT_STREQ(At(row, players->GetColumn(3)).GetText8(), "c2345");
    // Read as a file is, the image gives the same database.
    ZrDb* fromFile = ZrDb::Create();
    // Read through a stream that is not in memory as a whole, as a file is read.
    ZrTestSequentialStream file(std::string(image.begin(), image.end()));
    u16 revision = 0;
    ASSERT_TRUE(fromFile->Load(&file, &revision));
    EXPECT_EQ(Save(fromFile), image);
    ZrDb::Destroy(fromFile);
    // Two images one after the other in one stream: each load leaves the stream at the next.
    ZrMemStream both;
    both.Write(image.data(), image.size());
    Bytes small = Save(m_pOther);
    ZrDb* second = ZrDb::Create();
    ASSERT_TRUE(m_pOther->Save(&both));
    ASSERT_TRUE(both.Seek(0, ZrStream::SEEK_ORIGIN_BEGIN));
    ASSERT_TRUE(m_pOther->Load(&both, &revision));
    EXPECT_EQ(both.GetPosition(), image.size());
    ASSERT_TRUE(second->Load(&both, &revision));
    EXPECT_TRUE(both.IsAtEnd());
    EXPECT_EQ(Save(second), small);
    ZrDb::Destroy(second);
}

TEST_F(DbImageSharedLoadTest, TextsInAnotherOrderThanASaveWritesLoadAlike)
{
    // Players' names exchanged between far records, and within a chunk: the texts no longer come end to end,
    // so the chunks claim many short runs, and beyond their room, text by text.
    Bytes image = BuildLarge();
    const ZrDbColumn* name = m_pDb->GetTable(1)->GetColumn(0);
    auto exchange = [&](u32 a, u32 b) {
        if (a % 10 == 0 || b % 10 == 0)
            return; // no name
        u32 fa = Field(image, 1, a, name), fb = Field(image, 1, b, name);
        u32 ta = fa + ZrDbLoadU32(image.data() + fa), tb = fb + ZrDbLoadU32(image.data() + fb);
        ZrDbStoreU32(image.data() + fa, tb - fa);
        ZrDbStoreU32(image.data() + fb, ta - fb);
    };
    for (u32 i = 1; i < 300; i += 3)
        exchange(i, PLAYERS - i);
    for (u32 i = 1001; i < 1040; i += 2)
        exchange(i, i + 1);
    ASSERT_TRUE(Load(m_pOther, image));
    EXPECT_EQ(NameOf(m_pOther, 1), "player3999");
    EXPECT_EQ(NameOf(m_pOther, 3999), "player1");
    EXPECT_EQ(NameOf(m_pOther, 1001), "player1002");
    EXPECT_EQ(NameOf(m_pOther, 1002), "player1001");
    EXPECT_EQ(NameOf(m_pOther, 2), "player2");
    // Saved again, the texts come in order once more and load the same.
    ZrDb* again = ZrDb::Create();
    ASSERT_TRUE(Load(again, Save(m_pOther)));
    for (u32 i : {1u, 1001u, 1002u, 3999u, 7u})
        EXPECT_EQ(NameOf(again, i), NameOf(m_pOther, i)) << i;
    ZrDb::Destroy(again);
}

TEST_F(DbImageSharedLoadTest, DamageAnywhereInALargeImageIsRefusedWithOneLine)
{
    const Bytes image = BuildLarge();
    const ZrDbTable* players = m_pDb->GetTable(1);
    const ZrDbColumn* name = players->GetColumn(0);
    u32 first = Field(image, 1, 1, name), last = Field(image, 1, PLAYERS - 1, name);
    u32 firstText = first + ZrDbLoadU32(image.data() + first);
    u32 lastText = last + ZrDbLoadU32(image.data() + last);
    u32 lastClub = Field(image, 1, PLAYERS - 1, players->GetColumn(4));
    u32 records = Field(image, 1, 0, name) - name->m_uValueOffset;
    u32 n = 0;
    std::memcpy(&n, image.data() + lastText - 2, 2);
    // The first column's name field of each table: its columns are checked and built on several threads.
    auto columnName = [&image](u32 table) { return 28 + 32 * table + 8 + ZrDbLoadU32(image.data() + 28 + 32 * table + 8); };
    u32 playersName = columnName(1), clubsName = columnName(0);
    u32 clubsNameText = clubsName + ZrDbLoadU32(image.data() + clubsName);
    Expect(image, {
                      {"a column name over the records", playersName, records + 64 - playersName, 4, false},
                      {"a column name in the table descriptions", playersName, 28 + 4 - playersName, 4, false},
                      {"two tables share a column name", playersName, clubsNameText - playersName, 4, false},
                      {"untouched", last, lastText - last, 4, true},
                      // The last player's name is the first player's too: two chunks claim the same text.
                      {"a text shared across chunks", last, firstText - last, 4, false},
                      {"a text shared within a chunk", Field(image, 1, 2, name), firstText - Field(image, 1, 2, name),
                       4, false},
                      // A text laid over the records the chunks are converting.
                      {"a text over the records", last, records + 64 - last, 4, false},
                      {"a text in the header", last, 2 - last, 4, false},
                      {"no terminator in the last chunk", lastText + n, 'x', 1, false},
                      {"a reference beyond the clubs", lastClub, 50, 4, false},
                  });
}

// Loads of one large image on two threads at once, over and over: at any moment at most one of them shares its runs
// with the workers while the other works through its runs alone, and both allocate and free beside the workers.
// Every load gives the saved image back.
TEST_F(DbImageSharedLoadTest, LoadsOnTwoThreadsAtOnceBesideTheWorkersLoadAlike)
{
    const Bytes image = BuildLarge();
    constexpr u32 LOADS = 6;
    std::vector<int> wrong(2, 0);
    std::vector<std::thread> loaders;
    for (u32 t = 0; t < 2; ++t) {
        loaders.emplace_back([t, &image, &wrong] {
            for (u32 i = 0; i < LOADS; ++i) {
                ZrDb* db = ZrDb::Create();
                if (!Load(db, image) || Save(db) != image || NameOf(db, 3999) != "player3999")
                    ++wrong[t];
                ZrDb::Destroy(db);
            }
        });
    }
    for (std::thread& loader : loaders)
        loader.join();
    // The workers took part.
    if (ZrThreadSystem::GetProcessorCount() > 1)
        EXPECT_GT(ZrDbLoadWorkers::GetWorkerCount(), 0u);
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}
