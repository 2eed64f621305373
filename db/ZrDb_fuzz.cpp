// ZrDb_fuzz: libFuzzer target for database images: any bytes go to ZrDb::Load; whatever loads is queried, saved and
// loaded again. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "core/ZrLogger.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static ZrDb* s_pDb = [] {
        ZrLogger::Create();
        return ZrDb::Create();
    }();
    ZrMemStream stream(data, size);
    u16 revision = 0;
    if (s_pDb->Load(&stream, &revision)) {
        for (u32 t = 0; t < s_pDb->GetTableCount(); ++t) {
            ZrDbTable* table = s_pDb->GetTable(t);
            ZrDbRowVector rows;
            table->Select(&rows, ZrDbQuery());
            // Read every value of the live rows, as the game would.
            for (const ZrDbRowRef& row : rows) {
                for (u32 c = 0; c < table->GetColumnCount(); ++c) {
                    ZrDbValue v;
                    v.BindRecord(row.m_uRecord, table->GetColumn(c));
                    u32 length = 0;
                    v.GetBytes(&length);
                    (void)v.GetText8();
                    (void)v.GetUint();
                }
            }
            // Equality queries through each index with the first row's key.
            for (ZrDbIndex* index : table->m_vIndexes) {
                if (rows.empty())
                    break;
                ZrDbValue key;
                key.BindRecord(rows[0].m_uRecord, index->GetKeyColumn());
                ZrDbValue copy(key);
                ZrDbQuery q;
                q.AddCondition(copy, CONDITION_OP_EQUAL);
                ZrDbRowVector found;
                table->Select(&found, q);
            }
            ZrDbRowRef fresh;
            table->NewRecord(&fresh);
        }
        ZrMemStream out;
        if (s_pDb->Save(&out)) {
            ZrMemStream again(out.GetData(), out.GetSize());
            s_pDb->Load(&again, &revision);
        }
    }
    s_pDb->Clear();
    return 0;
}
