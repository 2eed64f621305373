// ZrDataDatabase: the one owner of the three game databases and of the 60 table objects bound to their tables.
#include "data/ZrDataDatabase.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataTable.h"
#include "db/ZrDb.h"
#include "db/ZrDbTable.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <new>

namespace
{
void BuildDataDatabase(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrDataDatabase::Instance>(type, "Instance");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::ScriptLoadFormationDb>(type, "LoadFormationDb");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::IsFormationDbLoaded>(type, "IsFormationDbLoaded");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::ScriptLoadTrainDb>(type, "LoadTrainDb");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::IsTrainDbLoaded>(type, "IsTrainDbLoaded");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::ScriptLoadMainDb>(type, "LoadMainDb");
    ZrRttiRegisterMethod<ZrDataDatabase, &ZrDataDatabase::IsMainDbLoaded>(type, "IsMainDbLoaded");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrDataDatabase, "ZrDataDatabase", ZrRttiObject, RTTI_MODULE_DATABASE, 20,
                     ZR_RTTI_FLAGS_NEVER_CREATED, BuildDataDatabase)

ZrDataDatabase* ZrDataDatabase::s_pInstance = nullptr;

void ZrDataDatabase::CreateInstance()
{
    if (s_pInstance)
        return;
    void* block = ZrAllocator::Alloc(sizeof(ZrDataDatabase), alignof(ZrDataDatabase));
    s_pInstance = block ? new (block) ZrDataDatabase() : nullptr;
}

void ZrDataDatabase::DestroyInstance()
{
    ZrDataDatabase* instance = s_pInstance;
    if (!instance)
        return;
    s_pInstance = nullptr;
    instance->~ZrDataDatabase();
    ZrAllocator::Free(instance);
}

ZrDataDatabase::ZrDataDatabase()
{
    for (Database& d : m_aDatabases)
        d.m_pDb = ZrDb::Create();
}

ZrDataDatabase::~ZrDataDatabase()
{
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d)
        FreeTables(static_cast<ZrDataSchema::EDatabase>(d));
    for (u32 d = ZrDataSchema::DATABASE_COUNT; d-- > 0;) {
        ZrDb::Destroy(m_aDatabases[d].m_pDb);
        m_aDatabases[d].m_pDb = nullptr;
    }
}

bool ZrDataDatabase::Load(ZrDataSchema::EDatabase database, ZrStream* stream, u32& version)
{
    // Companions are keyed by the records of the main image that this load replaces.
    if (database == ZrDataSchema::DATABASE_MAIN)
        ZrDataCacheRegistry::Flush();
    Unload(database);
    Database& d = m_aDatabases[database];
    if (!d.m_pDb || !stream)
        return false;
    u16 revision = 0;
    // A save marks every record a reference names, and a marked record's slot is never reused once deleted; a
    // game that never stopped has no marks. Live records lose theirs, so a resumed career places new rows where
    // the uninterrupted one does; deleted slots that a saved reference still names stay kept.
    const u32 flags = database == ZrDataSchema::DATABASE_MAIN ? u32(ZrDb::LOAD_FLAG_FORGET_LIVE_MARKS) : 0u;
    bool loaded = d.m_pDb->Load(stream, &revision, flags);
    version = revision;
    return loaded;
}

bool ZrDataDatabase::CheckImage(ZrDataSchema::EDatabase database, ZrStream* stream)
{
    struct Scratch
    {
        ZrDb* m_pDb = ZrDb::Create();
        ~Scratch()
        {
            if (m_pDb)
                ZrDb::Destroy(m_pDb);
        }
    } scratch;
    u16 revision = 0;
    if (!scratch.m_pDb || !stream || !scratch.m_pDb->Load(stream, &revision, 0))
        return false;
    if (revision < 2)
        return true;
    // An image written before a column joined the schema is taken by the load, which adds the column first.
    if (ZrDataSchema::LacksSchemaColumns(scratch.m_pDb, database) &&
        !ZrDataSchema::UpgradeToSchema(scratch.m_pDb, database))
        return false;
    const u32 first = ZrDataSchema::GetFirstSlot(database), count = ZrDataSchema::GetSlotCount(database);
    const char* names[ZrDataSchema::TABLE_COUNT];
    i32 indexes[ZrDataSchema::TABLE_COUNT];
    for (u32 i = 0; i < count; ++i)
        names[i] = ZrDataSchema::GetTable(first + i)->m_pName;
    scratch.m_pDb->FindTables(names, count, indexes);
    for (u32 i = 0; i < count; ++i) {
        if (indexes[i] < 0) {
            ZR_LOG_ERROR("Table \"%s\" not found\n", names[i]);
            return false;
        }
    }
    u32 ids[256];
    const bool idsFit = scratch.m_pDb->GetTableCount() <= sizeof(ids) / sizeof(ids[0]);
    if (idsFit)
        scratch.m_pDb->GetTableIds(ids);
    // The plain table object checks the columns as a bind does, without taking the generated class's bound slot.
    for (u32 i = 0; i < count; ++i) {
        const ZrDataTable probe(scratch.m_pDb->GetTable(u32(indexes[i])), first + i, idsFit ? ids : nullptr);
        if (!probe.IsBound())
            return false;
    }
    return true;
}

bool ZrDataDatabase::Bind(ZrDataSchema::EDatabase database)
{
    Unload(database);
    Database& d = m_aDatabases[database];
    if (!d.m_pDb)
        return false;
    u32 first = ZrDataSchema::GetFirstSlot(database), count = ZrDataSchema::GetSlotCount(database);
    const char* names[ZrDataSchema::TABLE_COUNT];
    i32 indexes[ZrDataSchema::TABLE_COUNT];
    for (u32 i = 0; i < count; ++i)
        names[i] = ZrDataSchema::GetTable(first + i)->m_pName;
    d.m_pDb->FindTables(names, count, indexes);
    // Every table first: a missing one is the reason, rather than a reference into it from a table bound before.
    for (u32 i = 0; i < count; ++i) {
        if (indexes[i] < 0) {
            ZR_LOG_ERROR("Table \"%s\" not found\n", names[i]);
            return false;
        }
    }
    // The database's table objects share one block, laid out in slot order.
    u32 offsets[ZrDataSchema::TABLE_COUNT];
    u32 size = 0, alignment = 1;
    for (u32 i = 0; i < count; ++i) {
        const ZrDataTableFactory& factory = g_aZrDataTableFactories[first + i];
        size = (size + factory.m_uAlignment - 1) & ~(factory.m_uAlignment - 1);
        offsets[i] = size;
        size += factory.m_uSize;
        alignment = factory.m_uAlignment > alignment ? factory.m_uAlignment : alignment;
    }
    // Reference targets are found among the tables' ids, read once here rather than from every table's
    // description for each reference column; a database of very many tables is walked as it is.
    u32 ids[256];
    const bool idsFit = d.m_pDb->GetTableCount() <= sizeof(ids) / sizeof(ids[0]);
    if (idsFit)
        d.m_pDb->GetTableIds(ids);
    for (u32 i = 0; i < count; ++i) {
        u32 slot = first + i;
        ZrDbTable* table = d.m_pDb->GetTable(static_cast<u32>(indexes[i]));
        if (!d.m_pTableBlock)
            d.m_pTableBlock = static_cast<u8*>(ZrAllocator::Alloc(size, alignment));
        if (!d.m_pTableBlock) {
            ZR_LOG_ERROR("Not enough memory\n");
            FreeTables(database);
            return false;
        }
        m_apTables[slot] = g_aZrDataTableFactories[slot].m_pCreate(d.m_pTableBlock + offsets[i], table, idsFit ? ids : nullptr);
        // The table object logged its own reason.
        if (!m_apTables[slot]->IsBound()) {
            FreeTables(database);
            return false;
        }
    }
    d.m_bLoaded = true;
    return true;
}

void ZrDataDatabase::Unload(ZrDataSchema::EDatabase database)
{
    // Table objects exist only while their database is loaded (a failed bind frees them at once).
    FreeTables(database);
    m_aDatabases[database].m_bLoaded = false;
}

void ZrDataDatabase::FreeTables(ZrDataSchema::EDatabase database)
{
    // The players' run-time objects live outside the image and would outlive their records.
    ZrPlayersDataTable* players = GetPlayersTable();
    if (database == ZrDataSchema::DATABASE_MAIN && players && players->IsBound())
        players->ReleasePlayerData();
    u32 first = ZrDataSchema::GetFirstSlot(database), end = first + ZrDataSchema::GetSlotCount(database);
    for (u32 slot = first; slot < end; ++slot) {
        ZrDataTable* table = m_apTables[slot];
        if (!table)
            continue;
        m_apTables[slot] = nullptr;
        g_aZrDataTableFactories[slot].m_pDestroy(table);
    }
    Database& d = m_aDatabases[database];
    ZrAllocator::Free(d.m_pTableBlock);
    d.m_pTableBlock = nullptr;
}

bool ZrDataDatabase::ScriptLoadFormationDb(ZrStream* stream, u32& version)
{
    return LoadFormationDb(stream, version) && BindFormationTables();
}

bool ZrDataDatabase::ScriptLoadTrainDb(ZrStream* stream, u32& version)
{
    return LoadTrainDb(stream, version) && BindTrainTables();
}

bool ZrDataDatabase::ScriptLoadMainDb(ZrStream* stream, u32& version)
{
    return LoadMainDb(stream, version) && BindMainTables();
}
