// ZrDataDatabase_fuzz: libFuzzer target for game-database images bound to their table classes: the first byte picks
// the database, the rest is its image; whatever binds is read cell by cell, walked by slot, and loaded again.
// Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "io/ZrMemStream.h"

namespace
{
// Every cell of a live record, through the readers the generated accessors use.
bool ReadRecord(const ZrDbRowRef& row, void* user)
{
    const ZrDataTable* table = static_cast<const ZrDataTable*>(user);
    for (u32 k = 0; k < table->GetSchema().m_uColumnCount; ++k) {
        const ZrDbColumn* c = table->GetColumn(k);
        u32 r = row.m_uRecord;
        switch (c->GetType()) {
        case ZrDb::COLUMN_TYPE_REFERENCE:
            (void)ZrDataTable::ReadRow(c, r);
            break;
        case ZrDb::COLUMN_TYPE_YEAR:
            (void)ZrDataTable::ReadYear(c, r);
            break;
        case ZrDb::COLUMN_TYPE_DATE:
        case ZrDb::COLUMN_TYPE_DATE_TIME:
            (void)ZrDataTable::ReadDate(c, r);
            break;
        case ZrDb::COLUMN_TYPE_POINTER:
            (void)ZrDataTable::ReadPointer(c, r);
            break;
        case ZrDb::COLUMN_TYPE_FIXED_STRING:
        case ZrDb::COLUMN_TYPE_STRING8:
            (void)ZrDataTable::ReadText8(c, r);
            break;
        case ZrDb::COLUMN_TYPE_FIXED_WSTRING:
        case ZrDb::COLUMN_TYPE_WSTRING8:
            (void)ZrDataTable::ReadText16(c, r);
            break;
        case ZrDb::COLUMN_TYPE_FIXED_BINARY: {
            ZrDataBlock block = ZrDataTable::ReadBlock(c, r);
            volatile u8 sink = 0;
            for (u32 i = 0; i < block.m_uLength; ++i)
                sink = sink + block.m_pBytes[i];
            break;
        }
        default:
            (void)ZrDataTable::ReadField<u8>(c, r);
            break;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static ZrDataDatabase* s_pData = [] {
        ZrLogger::Create();
        ZrDataDatabase::CreateInstance();
        return ZrDataDatabase::Instance();
    }();
    if (size < 1)
        return 0;
    auto database = static_cast<ZrDataSchema::EDatabase>(data[0] % ZrDataSchema::DATABASE_COUNT);
    ZrMemStream stream(data + 1, size - 1);
    u32 version = 0;
    bool bound = false;
    switch (database) {
    case ZrDataSchema::DATABASE_FORMATION:
        bound = s_pData->LoadFormationDb(&stream, version) && s_pData->BindFormationTables();
        break;
    case ZrDataSchema::DATABASE_TRAINING:
        bound = s_pData->LoadTrainDb(&stream, version) && s_pData->BindTrainTables();
        break;
    default:
        bound = s_pData->LoadMainDb(&stream, version) && s_pData->BindMainTables();
        break;
    }
    if (bound) {
        u32 first = ZrDataSchema::GetFirstSlot(database);
        for (u32 s = first; s < first + ZrDataSchema::GetSlotCount(database); ++s) {
            ZrDataTable* table = s_pData->GetTable(s);
            table->ForEachRow(ReadRecord, table);
            // Slot numbers from scripts: around the end of the table and with high bits set.
            u32 count = table->GetRowCount();
            for (u32 slot : {0u, count, count + 1, count | 0x100000u, 0xFFFFFFFFu, u32(size)})
                (void)table->GetRowAt(slot);
            (void)table->GetColumn(u32(size));
        }
        if (database == ZrDataSchema::DATABASE_MAIN) {
            ZrPlayersDataTable* players = s_pData->GetPlayersTable();
            players->ForEachRow(
                [](const ZrDbRowRef& row, void*) {
                    ZrPlayersDataTable::GetPlayerDataVolatile(row.m_uRecord);
                    return true;
                },
                nullptr);
        }
    }
    // The next input starts from nothing: the players' objects go with the tables.
    s_pData->UnloadFormationTables();
    s_pData->UnloadTrainTables();
    s_pData->UnloadMainTables();
    return 0;
}
