// ZrDataWrapper tests: the type operations of wrapper values (and their failures), lists of wrappers, the wrapper
// classes' type ids, and the companion caches with their registry: flush and deleted rows.
#include "data/ZrBehaviorData.h"
#include "data/ZrDataWrapper.h"

#include "data/ZrFormationData.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrPatternSet.h"
#include "data/ZrPersonData.h"
#include "data/ZrRelationData.h"
#include "data/ZrRowWrappers.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrStatusData.h"
#include "data/ZrTransferPlayerData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrPlayerData.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrTestDataWorld.h"

#include <cstring>
#include <vector>

namespace
{
using DataWrapperTest = ZrTestDataWorld;

u32 CountBefore(const void* first)
{
    u32 count = 0;
    std::memcpy(&count, static_cast<const u8*>(first) - 4, 4);
    return count;
}
} // namespace

TEST_F(DataWrapperTest, WrapperClassesOfTheGameDatabaseModule)
{
    const struct
    {
        const char* m_pName;
        u32 m_uTypeId;
        u32 m_uSize;
    } classes[] = {
        {"ZrGroupData", 0x01006500, sizeof(ZrGroupData)},
        {"ZrNationData", 0x01006C00, sizeof(ZrNationData)},
        {"ZrRoundData", 0x01006800, sizeof(ZrRoundData)},
        {"ZrPlayerHistoryData", 0x01008500, sizeof(ZrPlayerHistoryData)},
        {"ZrCompetitionRuleData", 0x01006600, sizeof(ZrCompetitionRuleData)},
        {"ZrRelationData", 0x01001700, sizeof(ZrRelationData)},
        {"ZrPersonData", 0x01002000, sizeof(ZrPersonData)},
        {"ZrSquadData", 0x01002900, sizeof(ZrSquadData)},
        {"ZrSquadDataVolatile", 0x01002F00, sizeof(ZrSquadDataVolatile)},
        {"ZrPlayerData", 0x01000F00, sizeof(ZrPlayerData)},
        {"ZrUserPlayerData", 0x01002C00, sizeof(ZrUserPlayerData)},
        {"ZrUserPersonData", 0x01001A00, sizeof(ZrUserPersonData)},
        {"ZrBehaviorData", 0x01001500, sizeof(ZrBehaviorData)},
        {"ZrTransferPlayerData", 0x01002300, sizeof(ZrTransferPlayerData)},
        {"ZrStatusData", 0x01000700, sizeof(ZrStatusData)},
        {"ZrNeuralNetRecurrent", 0x01003F00, sizeof(ZrNeuralNetRecurrent)},
        {"ZrNeuralActivationLogistic", 0x01003D00, sizeof(ZrNeuralActivationLogistic)},
        {"ZrAssistantTrainer", 0x01003200, sizeof(ZrAssistantTrainer)},
        {"ZrPlayerData::VisAttitude", 0x01002E00, 4},
        {"ZrUserPersonData::VisMood", 0x01007800, 4},
        {"ZrBehaviorData::BadBehaviorType", 0x01007100, 4},
        {"ZrUserPlayerEnum::State", 0x01008400, 4},
        {"ZrFormationData", 0x01006A00, sizeof(ZrFormationData)},
        {"ZrPatternSet", 0x01003400, sizeof(ZrPatternSet)},
        {"ZrPlayersDataTypes::PreferredFoot", 0x01007F00, 4},
    };
    for (const auto& c : classes) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(c.m_pName);
        ASSERT_NE(type, nullptr) << c.m_pName;
        EXPECT_EQ(type->GetTypeId(), c.m_uTypeId) << c.m_pName;
        EXPECT_EQ(type->GetSize(), c.m_uSize) << c.m_pName;
    }
    // One word is the record; two-word wrappers add a native pointer.
    EXPECT_EQ(sizeof(ZrGroupData), sizeof(u32));
    EXPECT_GE(sizeof(ZrRelationData), sizeof(u32) + sizeof(void*));
    EXPECT_GE(sizeof(ZrSquadData), sizeof(u32) + sizeof(void*));
}

TEST_F(DataWrapperTest, TypeOperationsMakeNullWrappers)
{
    for (ZrRttiGenericType* type : {static_cast<ZrRttiGenericType*>(ZrGroupData::GetStaticRtti()),
                                    static_cast<ZrRttiGenericType*>(ZrRelationData::GetStaticRtti())}) {
        SCOPED_TRACE(type->GetName());
        void* array = nullptr;
        ASSERT_TRUE(type->CreateArray(&array, 3));
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(CountBefore(array), 3u);
        for (u32 i = 0; i < 3; ++i) {
            const u8* element = static_cast<const u8*>(array) + i * type->GetSize();
            EXPECT_EQ(reinterpret_cast<const ZrDataRecordWord*>(element)->GetRecord(), 0u);
        }
        if (type == ZrRelationData::GetStaticRtti()) {
            for (u32 i = 0; i < 3; ++i)
                EXPECT_EQ(static_cast<ZrRelationData*>(array)[i].GetCompanion(), nullptr);
        }
        EXPECT_TRUE(type->DeleteArray(array));

        void* one = nullptr;
        ASSERT_TRUE(type->Create(&one));
        ZrRelationData source(0);
        source.m_pkRecord = 77;
        EXPECT_TRUE(type->Assign(one, &source));
        EXPECT_EQ(static_cast<ZrDataRecordWord*>(one)->GetRecord(), 77u);
        void* copy = nullptr;
        EXPECT_TRUE(type->CreateCopy(&copy, one));
        EXPECT_EQ(static_cast<ZrDataRecordWord*>(copy)->GetRecord(), 77u);
        EXPECT_TRUE(type->Delete(copy));
        EXPECT_TRUE(type->Construct(one));
        EXPECT_EQ(static_cast<ZrDataRecordWord*>(one)->GetRecord(), 0u);
        EXPECT_TRUE(type->Delete(one));
    }
}

// An allocation that fails answers false, never true with a null value.
TEST_F(DataWrapperTest, AFailedAllocationAnswersFalse)
{
    const struct
    {
        ZrRttiGenericType* m_pType;
        u32 m_uCount;
    } cases[] = {
        {ZrGroupData::GetStaticRtti(), 0x20000000u},    // 2 GB: beyond what the allocator hands out
        {ZrRelationData::GetStaticRtti(), 0xF0000000u}, // beyond 32 bits
        {ZrFormationData::GetStaticRtti(), 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_FALSE(c.m_pType->CreateArray(&out, c.m_uCount)) << c.m_pType->GetName();
        EXPECT_EQ(out, nullptr);
    }
}

TEST_F(DataWrapperTest, AssignWrappersFromRowsReplacesTheList)
{
    std::vector<ZrFormationData> wrappers = {ZrFormationData(5), ZrFormationData(6)};
    ZrDbRowVector rows;
    AssignWrappersFromRows<ZrFormationData>(rows, wrappers);
    EXPECT_TRUE(wrappers.empty());
    ZrFormationData a = AddFormation(1, {}), b = AddFormation(2, {});
    rows.push_back(ZrDbRowRef::FromRecord(b.GetRecord()));
    rows.push_back(ZrDbRowRef::FromRecord(a.GetRecord()));
    AssignWrappersFromRows<ZrFormationData>(rows, wrappers);
    ASSERT_EQ(wrappers.size(), 2u);
    EXPECT_EQ(wrappers[0].GetRecord(), b.GetRecord());
    EXPECT_EQ(wrappers[1].GetRecord(), a.GetRecord());
}

TEST_F(DataWrapperTest, CompanionsLiveUntilTheFlushOrTheirRowsDeletion)
{
    ZrRelationsDataTable* relations = m_pData->GetRelationsTable();
    u32 record = relations->CreateRow().m_uRecord;
    ZrRelationData first(record);
    ASSERT_NE(first.GetCompanion(), nullptr);
    for (u8 byte : first.GetCompanion()->m_auBytes)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(ZrRelationData(record).GetCompanion(), first.GetCompanion());
    EXPECT_EQ(ZrRelationData(0).GetCompanion(), nullptr);
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), 1u);
    first.GetCompanion()->m_auBytes[3] = 9;

    // A flush destroys the caches and the registry; the next wrap starts a new cache with a fresh companion.
    ZrDataCacheRegistry::Flush();
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), 0u);
    EXPECT_FALSE(ZrRelationCache::Exists());
    ZrRelationData again(record);
    ASSERT_NE(again.GetCompanion(), nullptr);
    EXPECT_EQ(again.GetCompanion()->m_auBytes[3], 0);
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), 1u);

    // A deleted row's companion goes with it: a record made in the same slot starts fresh.
    again.GetCompanion()->m_auBytes[3] = 9;
    relations->DeleteRow(again.GetRow());
    EXPECT_EQ(ZrRelationCache::Instance()->GetCompanionCount(), 0u);
    u32 reused = relations->CreateRow().m_uRecord;
    ASSERT_EQ(reused, record);
    ZrRelationData fresh(reused);
    ASSERT_NE(fresh.GetCompanion(), nullptr);
    EXPECT_EQ(fresh.GetCompanion()->m_auBytes[3], 0);

    // Loading a main database flushes too.
    ZrTestBytes bytes = ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
    ZrMemStream stream(bytes.data(), bytes.size());
    u32 version = 0;
    ASSERT_TRUE(m_pData->LoadMainDb(&stream, version) && m_pData->BindMainTables());
    EXPECT_EQ(ZrDataCacheRegistry::GetCacheCount(), 0u);
    EXPECT_FALSE(ZrRelationCache::Exists());
}

TEST_F(DataWrapperTest, APatternSetIsMadeAndFreedButNeverCopied)
{
    ZrRttiGenericType* type = ZrPatternSet::GetStaticRtti();
    void* set = nullptr;
    ASSERT_TRUE(type->Create(&set));
    ZrVecN v;
    v.Resize(2, true);
    static_cast<ZrPatternSet*>(set)->Append(ZrPatternSet::LIST_INPUTS, v);
    void* copy = reinterpret_cast<void*>(1);
    EXPECT_FALSE(type->CreateCopy(&copy, set));
    EXPECT_EQ(copy, nullptr);
    void* other = nullptr;
    ASSERT_TRUE(type->Create(&other));
    EXPECT_FALSE(type->Assign(other, set));
    EXPECT_EQ(static_cast<ZrPatternSet*>(other)->GetCount(ZrPatternSet::LIST_INPUTS), 0u);
    EXPECT_TRUE(type->Delete(other));
    EXPECT_TRUE(type->Delete(set));

    void* array = nullptr;
    ASSERT_TRUE(type->CreateArray(&array, 2));
    EXPECT_EQ(CountBefore(array), 2u);
    EXPECT_EQ(static_cast<ZrPatternSet*>(array)[1].GetCount(ZrPatternSet::LIST_TARGETS), 0u);
    EXPECT_TRUE(type->DeleteArray(array));
}

TEST_F(DataWrapperTest, PatternElementsAreWrittenPrivatelyAndOnlyInsideTheirVector)
{
    ZrPatternSet set;
    ZrVecN shared;
    shared.Resize(3, true);
    set.Append(ZrPatternSet::LIST_TARGETS, shared);
    f32* element = set.GetWritableElement(ZrPatternSet::LIST_TARGETS, 0, 2);
    ASSERT_NE(element, nullptr);
    *element = 4.0f;
    EXPECT_EQ(shared[2], 0.0f);
    EXPECT_EQ((*set.GetVector(ZrPatternSet::LIST_TARGETS, 0))[2], 4.0f);
    EXPECT_EQ(set.GetWritableElement(ZrPatternSet::LIST_TARGETS, 0, 3), nullptr);
    EXPECT_EQ(set.GetWritableElement(ZrPatternSet::LIST_TARGETS, 1, 0), nullptr);
    EXPECT_EQ(set.GetWritableElement(ZrPatternSet::LIST_INPUTS, 0, 0), nullptr);
    EXPECT_EQ(set.GetWritableElement(ZrPatternSet::EList(7), 0, 0), nullptr);
}
