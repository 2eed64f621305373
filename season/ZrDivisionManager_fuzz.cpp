// ZrDivisionManager_fuzz: libFuzzer target for the competition content, season records and manager streams a save
// game brings. The first byte picks the input: a Main database image whose divisions are loaded, checked, and whose
// every round has its rules applied and whose planned moves are applied; a season record loaded into the manager;
// or (bit 1) a binary stream of a manager and its divisions, which must read back the same once written again.
// Nothing may crash, divide by zero or read past a table, whatever the rows say.
#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiClass.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrSeasonRecord.h"
#include "tests/ZrFuzzCheck.h"
#include "tests/ZrFuzzStreamReader.h"

namespace
{
// The manager a stream holds (null when refused); every object made is given back once nothing holds it.
ZrRefPtr<ZrDivisionManager> ReadManager(const u8* data, size_t size)
{
    ZrFuzzStreamReader reader({ZrDivisionManager::GetStaticRtti(), ZrDivision::GetStaticRtti()});
    std::vector<ZrRefPtr<ZrRefObject>> made;
    return reader.ReadRoot<ZrDivisionManager>(data, size, &made);
}

void CheckManagerStream(const u8* data, size_t size)
{
    ZrRefPtr<ZrDivisionManager> manager = ReadManager(data, size);
    if (!manager)
        return;
    for (u32 i = 0; i < manager->GetDivisionCount(); ++i)
        ZR_FUZZ_CHECK(manager->GetDivisionAt(i) && manager->GetDivisionAt(i)->GetRefCount() == 1);
    ZrRefPtr<ZrMemStream> output = new ZrMemStream;
    {
        ZrRttiBinarySerializationProcess writer;
        writer.SetStream(output.Get());
        writer.Serialize(ZrDivisionManager::GetStaticRtti(), manager.Get());
    }
    ZrRefPtr<ZrDivisionManager> again = ReadManager(output->GetData(), output->GetSize());
    ZR_FUZZ_CHECK(again && again->GetDivisionCount() == manager->GetDivisionCount());
    for (u32 i = 0; again && i < again->GetDivisionCount(); ++i)
        ZR_FUZZ_CHECK(again->GetDivisionAt(i)->m_szDivisionLabel == manager->GetDivisionAt(i)->m_szDivisionLabel);
}
} // namespace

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
    if (data[0] & 2) {
        CheckManagerStream(data + 1, size - 1);
        return 0;
    }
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
