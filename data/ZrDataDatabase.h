// ZrDataDatabase: the one owner of the three game databases and of the 60 table objects bound to their tables.
#pragma once

#include "core/ZrMutex.h"
#include "data/ZrDataSchema.h"
#include "data/ZrDataTables.h"

class ZrStream;

class ZrDataDatabase : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // The singleton; CreateInstance leaves it null when it cannot be allocated.
    static void CreateInstance();
    static void DestroyInstance();
    static ZrDataDatabase* Instance() { return s_pInstance; }

    ZrDataDatabase();
    ~ZrDataDatabase();
    ZrDataDatabase(const ZrDataDatabase&) = delete;
    ZrDataDatabase& operator=(const ZrDataDatabase&) = delete;

    // Unload that database's tables, then read the stream into it; version receives the file's data version.
    // They bind nothing: the loaded flag stays false until the bind succeeds.
    bool LoadFormationDb(ZrStream* stream, u32& version)
    {
        return Load(ZrDataSchema::DATABASE_FORMATION, stream, version);
    }
    bool LoadTrainDb(ZrStream* stream, u32& version) { return Load(ZrDataSchema::DATABASE_TRAINING, stream, version); }
    bool LoadMainDb(ZrStream* stream, u32& version) { return Load(ZrDataSchema::DATABASE_MAIN, stream, version); }

    // Whether the stream holds an image that database would load and bind, read into a scratch database: nothing
    // of the loaded databases changes (the reason logged). Images of data versions before 2, which the load upgrades
    // first, are only read.
    static bool CheckImage(ZrDataSchema::EDatabase database, ZrStream* stream);

    // Bind every table of that database in slot order; true (and loaded) only when all bound. A bound database is
    // unloaded first; a failure frees every table object of that database at once and leaves its getters null.
    bool BindFormationTables() { return Bind(ZrDataSchema::DATABASE_FORMATION); }
    bool BindTrainTables() { return Bind(ZrDataSchema::DATABASE_TRAINING); }
    bool BindMainTables() { return Bind(ZrDataSchema::DATABASE_MAIN); }

    bool IsFormationDbLoaded() const { return m_aDatabases[ZrDataSchema::DATABASE_FORMATION].m_bLoaded; }
    bool IsTrainDbLoaded() const { return m_aDatabases[ZrDataSchema::DATABASE_TRAINING].m_bLoaded; }
    bool IsMainDbLoaded() const { return m_aDatabases[ZrDataSchema::DATABASE_MAIN].m_bLoaded; }

    // Free the table objects of that database (the players' run-time objects first) and clear its flag. The image
    // stays until the next load replaces it.
    void UnloadFormationTables() { Unload(ZrDataSchema::DATABASE_FORMATION); }
    void UnloadTrainTables() { Unload(ZrDataSchema::DATABASE_TRAINING); }
    void UnloadMainTables() { Unload(ZrDataSchema::DATABASE_MAIN); }

    ZrDb* GetFormationDb() const { return m_aDatabases[ZrDataSchema::DATABASE_FORMATION].m_pDb; }
    ZrDb* GetTrainDb() const { return m_aDatabases[ZrDataSchema::DATABASE_TRAINING].m_pDb; }
    ZrDb* GetMainDb() const { return m_aDatabases[ZrDataSchema::DATABASE_MAIN].m_pDb; }
    // Callers that change several main rows as one step hold it for the step.
    ZrRecursiveLock& GetMainDbLock() { return m_aDatabases[ZrDataSchema::DATABASE_MAIN].m_kLock; }

    // The table object of a slot; null beyond the last slot or while the slot is empty.
    ZrDataTable* GetTable(u32 slot) const { return slot < ZrDataSchema::TABLE_COUNT ? m_apTables[slot] : nullptr; }

#define ZR_DATA_DATABASE_GETTER(Name, slot)                                                                           \
    Zr##Name##DataTable* Get##Name##Table() const { return static_cast<Zr##Name##DataTable*>(m_apTables[slot]); }
    ZR_DATA_TABLE_LIST(ZR_DATA_DATABASE_GETTER)
#undef ZR_DATA_DATABASE_GETTER

    // What scripts call as "LoadFormationDb", "LoadTrainDb" and "LoadMainDb": load and then bind, so that a script
    // never leaves a database read but with every table getter null.
    bool ScriptLoadFormationDb(ZrStream* stream, u32& version);
    bool ScriptLoadTrainDb(ZrStream* stream, u32& version);
    bool ScriptLoadMainDb(ZrStream* stream, u32& version);

private:
    struct Database
    {
        ZrDb* m_pDb = nullptr;
        ZrRecursiveLock m_kLock;
        u8* m_pTableBlock = nullptr; // the table objects of its slots, one after another
        bool m_bLoaded = false;
    };

    bool Load(ZrDataSchema::EDatabase database, ZrStream* stream, u32& version);
    bool Bind(ZrDataSchema::EDatabase database);
    void Unload(ZrDataSchema::EDatabase database);
    void FreeTables(ZrDataSchema::EDatabase database);

    ZrDataTable* m_apTables[ZrDataSchema::TABLE_COUNT] = {};
    Database m_aDatabases[ZrDataSchema::DATABASE_COUNT];

    static ZrDataDatabase* s_pInstance;
};
