// EnObjectNET tests: sorted extra data (duplicates, auto names past 999, growth, removal), controller chains.
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{
class EnObjectNETTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

class EnTestController : public EnTimeController
{
public:
    explicit EnTestController(bool bStreamable = true) : m_bStreamable(bStreamable) {}
    void Update(f32 fTime) override { m_fLast = fTime; }
    bool HasRequiredTargetType() const override { return true; }
    bool IsStreamable() const override { return m_bStreamable; }
    bool m_bStreamable;
    f32 m_fLast = -1.0f;
};
} // namespace

TEST_F(EnObjectNETTest, ExtraDataStaySortedAndUniqueByName)
{
    EnPointer<EnNode> sp(new EnNode);
    EnPointer<EnExtraData> spFirst(new EnStringExtraData(EnFixedString("one")));
    EXPECT_TRUE(sp->AddExtraData("Tag", spFirst));
    EnPointer<EnExtraData> spSecond(new EnStringExtraData(EnFixedString("two")));
    EXPECT_FALSE(sp->AddExtraData("Tag", spSecond)); // same name: refused, the first kept
    EXPECT_EQ(sp->GetExtraData("Tag"), spFirst.Get());
    EXPECT_EQ(sp->GetExtraDataSize(), 1u);
    EXPECT_EQ(spSecond->GetRefCount(), 1u); // the refused add dropped what it took
    EXPECT_FALSE(sp->AddExtraData("Other", spFirst)); // named differently already
    EXPECT_FALSE(sp->AddExtraData(EnFixedString(), spSecond));

    EnFixedString kUnused("interned but never an extra-data name");
    EXPECT_EQ(sp->GetExtraData(kUnused), nullptr);
    EXPECT_EQ(sp->GetExtraData(EnFixedString()), nullptr);

    EXPECT_TRUE(sp->AddExtraData("B", new EnExtraData));
    EXPECT_TRUE(sp->AddExtraData("C", new EnExtraData));
    for (u32 i = 1; i < sp->GetExtraDataSize(); ++i)
        EXPECT_LT(reinterpret_cast<uintptr_t>(sp->GetExtraDataAt(i - 1)->GetName().GetString()),
                  reinterpret_cast<uintptr_t>(sp->GetExtraDataAt(i)->GetName().GetString()));
    EnExtraData* pkFirst = sp->GetExtraDataAt(0);
    EnExtraData* pkLast = sp->GetExtraDataAt(2);
    sp->RemoveExtraDataAt(1);
    EXPECT_EQ(sp->GetExtraDataSize(), 2u);
    EXPECT_EQ(sp->GetExtraDataAt(0), pkFirst);
    EXPECT_EQ(sp->GetExtraDataAt(1), pkLast);
    EXPECT_TRUE(sp->RemoveExtraData("Tag") || sp->GetExtraData("Tag") == nullptr);
}

TEST_F(EnObjectNETTest, AutoNamesAndCapacityGrowth)
{
    EnPointer<EnNode> sp(new EnNode);
    const u32 CAPACITIES[] = {1, 3, 3, 7, 7, 7, 7, 15};
    EXPECT_EQ(sp->GetExtraDataCapacity(), 0u);
    for (u32 i = 0; i < 8; ++i) {
        EnExtraData* pk = i % 2 ? new EnStringExtraData : new EnExtraData;
        ASSERT_TRUE(sp->AddExtraDataAutoName(pk)) << i;
        EXPECT_EQ(sp->GetExtraDataCapacity(), CAPACITIES[i]) << i;
        if (i == 2) {
            EXPECT_STREQ(pk->GetName().GetString(), "EnED002");
        } else if (i == 3) {
            EXPECT_STREQ(pk->GetName().GetString(), "EnStringED003");
        }
    }

    // The third auto name of a string extra data.
    EnPointer<EnNode> spThree(new EnNode);
    spThree->AddExtraDataAutoName(new EnStringExtraData);
    spThree->AddExtraDataAutoName(new EnStringExtraData);
    EnStringExtraData* pkThird = new EnStringExtraData;
    EXPECT_TRUE(spThree->AddExtraDataAutoName(pkThird));
    EXPECT_STREQ(pkThird->GetName().GetString(), "EnStringED002");
}

// A name cut at three digits made data 1000 collide with data 100, and the refused insert deleted it.
TEST_F(EnObjectNETTest, AutoNamesPast999StayDistinct)
{
    EnPointer<EnNode> sp(new EnNode);
    for (u32 i = 0; i < 1012; ++i)
        ASSERT_TRUE(sp->AddExtraDataAutoName(new EnExtraData)) << i;
    EXPECT_EQ(sp->GetExtraDataSize(), 1012u);
    EXPECT_NE(sp->GetExtraData("EnED1000"), nullptr);
    EXPECT_NE(sp->GetExtraData("EnED1011"), nullptr);
    EXPECT_NE(sp->GetExtraData("EnED100"), nullptr);
    EXPECT_NE(sp->GetExtraData("EnED999"), nullptr);
}

TEST_F(EnObjectNETTest, ControllerChains)
{
    EnPointer<EnNode> sp(new EnNode);
    EnPointer<EnTestController> spA(new EnTestController(false));
    EnPointer<EnTestController> spB(new EnTestController);
    spB->SetTarget(sp);
    spA->SetTarget(sp);
    EXPECT_EQ(sp->GetControllers(), spA.Get());
    EXPECT_EQ(spA->GetNext(), spB.Get());
    spA->SetTarget(sp); // the same target: unchanged
    EXPECT_EQ(spA->GetNext(), spB.Get());
    EXPECT_EQ(spA->GetNextStreamable(), spB.Get());
    EXPECT_EQ(sp->GetController(&EnClassRecords::EnTimeController), spA.Get());

    sp->UpdateObjectControllers(2.5f, false);
    EXPECT_EQ(spA->m_fLast, 2.5f);
    EXPECT_EQ(spB->m_fLast, 2.5f);

    EnPointer<EnNode> spOther(new EnNode);
    spA->SetTarget(spOther);
    EXPECT_EQ(sp->GetControllers(), spB.Get());
    EXPECT_EQ(spOther->GetControllers(), spA.Get());
    EXPECT_EQ(spA->GetNext(), nullptr);
    sp->RemoveController(spA); // not in the chain: ignored
    EXPECT_EQ(sp->GetControllers(), spB.Get());
}

namespace
{
EnObject* CreateTestController(const char* const*, u32)
{
    return new EnTestController;
}

std::vector<u8> SaveOne(EnObject* pk)
{
    EnStream kSaver;
    kSaver.AddTopObject(pk);
    u8* pu = nullptr;
    u32 uSize = 0;
    EXPECT_TRUE(kSaver.SaveToMemory(pu, uSize));
    std::vector<u8> k(pu, pu + uSize);
    EnMemFree(pu);
    return k;
}
} // namespace

TEST_F(EnObjectNETTest, StreamedChainsSkipWhatIsNotStreamable)
{
    // Only the second of two controllers is streamable: it becomes the saved chain.
    EnPointer<EnNode> sp(new EnNode);
    EnPointer<EnTestController> spSecond(new EnTestController);
    spSecond->SetTarget(sp);
    EnPointer<EnTestController> spFirst(new EnTestController(false));
    spFirst->SetTarget(sp);
    // Vertex weights carry nothing in files and are dropped once a load is linked.
    sp->AddExtraData("weights", new EnVertWeightsExtraData);
    sp->AddExtraData("label", new EnStringExtraData(EnFixedString("kept")));
    std::vector<u8> kFile = SaveOne(sp);

    EnStream::RegisterCreateFunction("EnTimeController", &CreateTestController);
    EnStream kLoader;
    bool bLoaded = kLoader.LoadFromMemory(kFile.data(), u32(kFile.size()));
    EnStream::UnregisterCreateFunction("EnTimeController");
    ASSERT_TRUE(bLoaded) << kLoader.GetLastErrorMessage();
    auto* pkNode = EnDynamicCast<EnNode>(kLoader.GetObjectAt(0));
    ASSERT_NE(pkNode, nullptr);
    ASSERT_NE(pkNode->GetControllers(), nullptr);
    EXPECT_EQ(pkNode->GetControllers()->GetNext(), nullptr);
    EXPECT_EQ(pkNode->GetControllers()->GetTarget(), pkNode);
    EXPECT_EQ(pkNode->GetExtraDataSize(), 1u);
    EXPECT_EQ(pkNode->GetExtraData("weights"), nullptr);
    auto* pkLabel = EnDynamicCast<EnStringExtraData>(pkNode->GetExtraData("label"));
    ASSERT_NE(pkLabel, nullptr);
    EXPECT_STREQ(pkLabel->GetValue().GetString(), "kept");
}
