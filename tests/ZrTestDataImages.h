// ZrTestDataImages: game-database images built from the schema registry, whole or with one table changed, for the data tests.
#pragma once

#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "db/ZrDbTable.h"
#include "io/ZrMemStream.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using ZrTestBytes = std::vector<u8>;
using ZrTestColumns = std::vector<ZrDataSchemaColumn>;

struct ZrTestImageEdit
{
    // The table to change; null for none.
    const char* m_pTable = nullptr;
    // Leave the table out of the image.
    bool m_bOmit = false;
    // Changes the columns the table is made with.
    std::function<void(ZrTestColumns&)> m_fColumns;
    // Runs on the built database before it is saved (rows, extra tables).
    std::function<void(ZrDb*)> m_fFinish;
};

inline ZrTestBytes ZrTestSaveImage(const ZrDb* db)
{
    ZrMemStream stream;
    if (!db->Save(&stream))
        return {};
    return ZrTestBytes(stream.GetData(), stream.GetData() + stream.GetSize());
}

// The image of one game database as the registry describes it, with the edit applied.
inline ZrTestBytes ZrTestBuildImage(ZrDataSchema::EDatabase database, const ZrTestImageEdit& edit = {})
{
    ZrDb* db = ZrDb::Create();
    ZrDataSchema::CreateTables(db, database);
    if (edit.m_pTable) {
        i32 at = db->FindTable(edit.m_pTable);
        if (at >= 0)
            db->DropTable(db->GetTable(static_cast<u32>(at)));
        if (!edit.m_bOmit) {
            const ZrDataSchemaTable* schema =
                ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(edit.m_pTable)));
            ZrTestColumns columns(schema->m_pColumns, schema->m_pColumns + schema->m_uColumnCount);
            if (edit.m_fColumns)
                edit.m_fColumns(columns);
            ZrDataSchemaTable changed = *schema;
            changed.m_pColumns = columns.data();
            changed.m_uColumnCount = static_cast<u32>(columns.size());
            // Indexes of removed or renamed columns go with them.
            std::vector<ZrDataSchemaIndex> indexes;
            for (u32 i = 0; i < schema->m_uIndexCount; ++i) {
                for (const ZrDataSchemaColumn& c : columns) {
                    if (std::strcmp(c.m_pName, schema->m_pIndexes[i].m_pColumn) == 0)
                        indexes.push_back(schema->m_pIndexes[i]);
                }
            }
            changed.m_pIndexes = indexes.data();
            changed.m_uIndexCount = static_cast<u32>(indexes.size());
            ZrDataSchema::CreateTable(db, changed);
        }
    }
    if (edit.m_fFinish)
        edit.m_fFinish(db);
    ZrTestBytes bytes = ZrTestSaveImage(db);
    ZrDb::Destroy(db);
    return bytes;
}

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSystem.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataModelModule.h"

// Starts the system with the data model (reflection module 1 registered), once per process; a system another
// fixture started gets the data model added.
inline void ZrTestStartDataModel()
{
    struct Root : ZrLibraryModule
    {
        void StartDependencies() override
        {
            ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
            ZrLibraryModule::Start(ZrDataModelModule::Instance());
        }
    };
    static Root s_kRoot;
    if (ZrSystem::GetState() == ZrSystem::STATE_RUNNING) {
        ZrLibraryModule::Start(ZrDataModelModule::Instance());
        return;
    }
    ZrStartOptions options;
    options.m_pRootModule = &s_kRoot;
    ZrSystem::Start(options);
}

// A fresh data database with its three databases loaded empty and bound; false when one does not load.
inline bool ZrTestBindEmptyDatabases()
{
    ZrTestStartDataModel();
    ZrDataCacheRegistry::Flush();
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        auto database = static_cast<ZrDataSchema::EDatabase>(d);
        ZrTestBytes bytes = ZrTestBuildImage(database);
        ZrMemStream stream(bytes.data(), bytes.size());
        u32 version = 0;
        const bool ok = database == ZrDataSchema::DATABASE_FORMATION
                            ? data->LoadFormationDb(&stream, version) && data->BindFormationTables()
                        : database == ZrDataSchema::DATABASE_TRAINING
                            ? data->LoadTrainDb(&stream, version) && data->BindTrainTables()
                            : data->LoadMainDb(&stream, version) && data->BindMainTables();
        if (!ok)
            return false;
    }
    return true;
}
