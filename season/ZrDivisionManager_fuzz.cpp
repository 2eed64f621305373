// ZrDivisionManager_fuzz: libFuzzer target for the competition content and season records a save game brings. The
// first byte picks the input: a Main database image whose divisions are loaded, checked, and whose every round has
// its rules applied and whose planned moves are applied; or a season record loaded into the manager. Nothing may
// crash, divide by zero or read past a table, whatever the rows say.
#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "io/ZrMemStream.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrSeasonRecord.h"
#include "tests/ZrFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static ZrDataDatabase* s_pData = [] {
        ZrLogger::Create();
        ZrDataDatabase::CreateInstance();
        return ZrDataDatabase::Instance();
    }();
    if (size < 1 || size > (1u << 22))
        return 0;
    ZrRefPtr<ZrDivisionManager> manager =
        new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager();
    ZrMemStream stream(data + 1, size - 1);
    if (data[0] & 1) {
        const bool loaded = ZrSeasonRecord::Load(manager.Get(), &stream);
        ZR_FUZZ_CHECK(loaded || manager->GetDivisionCount() == 0);
        return 0;
    }
    u32 version = 0;
    if (s_pData->LoadMainDb(&stream, version) && s_pData->BindMainTables()) {
        manager->LoadDivisions();
        manager->CheckContent();
        for (u32 i = 0; i < manager->GetDivisionCount(); ++i) {
            ZrDivision* division = manager->GetDivisionAt(i);
            division->m_uiYear = 2013;
            std::vector<ZrRoundData> rounds;
            division->m_kDivisionData.GetRounds(&rounds);
            for (const ZrRoundData& round : rounds)
                manager->ApplyRoundRules(round.GetRow());
        }
        manager->ApplySquadTransfers(2013);
        ZrDate end;
        manager->ComputeSeasonEndDate(ZrDate(2013, 7, 1), end);
        manager->ClearDivisions();
    }
    s_pData->UnloadMainTables();
    return 0;
}
