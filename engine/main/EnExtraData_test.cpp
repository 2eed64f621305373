// EnExtraData tests: the stream layouts of every kind, equality across kinds, list bounds and clone rules.
#include "engine/main/EnExtraData.h"
#include "engine/main/EnNode.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
class EnExtraDataTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

// The loaded copy of one extra datum saved alone.
EnPointer<EnObject> RoundTrip(EnObject* pk)
{
    EnStream kStream;
    if (!EnLoadObjects(kStream, EnSaveObjects({pk})) || kStream.GetObjectCount() != 1)
        return nullptr;
    return kStream.GetObjectAt(0);
}
} // namespace

TEST_F(EnExtraDataTest, EveryKindRoundTripsEqual)
{
    const char* const TEXTS[] = {"a", nullptr, "bc"};
    const f32 FLOATS[] = {1.5f, -2.0f};
    const i32 INTS[] = {7, -9, 11};
    EnBinaryExtraData* pkBinary = new EnBinaryExtraData;
    pkBinary->SetValue("xyz", 3);
    EnStringsExtraData* pkStrings = new EnStringsExtraData;
    pkStrings->SetArray(3, TEXTS);
    EnSwitchStringExtraData* pkSwitch = new EnSwitchStringExtraData;
    pkSwitch->SetArray(3, TEXTS);
    pkSwitch->SetIndex(2);
    EnVectorExtraData* pkVector = new EnVectorExtraData;
    pkVector->SetValue(1.0f, 2.0f, 3.0f, 4.0f);
    EnColorExtraData* pkColor = new EnColorExtraData;
    pkColor->SetValue(EnColorA(0.25f, 0.5f, 0.75f, 0.5f));
    EnIntegersExtraData* pkInts = new EnIntegersExtraData;
    pkInts->SetArray(3, INTS);
    EnExtraData* const KINDS[] = {pkBinary,
                                  new EnIntegerExtraData(-4),
                                  new EnFloatExtraData(0.125f),
                                  new EnBooleanExtraData(true),
                                  pkVector,
                                  pkColor,
                                  pkStrings,
                                  pkSwitch,
                                  new EnFloatsExtraData(2, FLOATS),
                                  pkInts};
    EnPointer<EnNode> spHolder(new EnNode);
    u32 i = 0;
    for (EnExtraData* pk : KINDS) {
        char acName[8] = {char('a' + i++), 0};
        spHolder->AddExtraData(acName, pk);
    }
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spHolder}))) << kStream.GetLastErrorMessage();
    auto* pkLoaded = EnDynamicCast<EnNode>(kStream.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->IsEqual(spHolder));
    i = 0;
    for (EnExtraData* pk : KINDS) {
        char acName[8] = {char('a' + i++), 0};
        EnExtraData* pkBack = pkLoaded->GetExtraData(acName);
        ASSERT_NE(pkBack, nullptr) << pk->GetClassName();
        EXPECT_EQ(pkBack->GetRTTI(), pk->GetRTTI());
        EXPECT_TRUE(pkBack->IsEqual(pk)) << pk->GetClassName();
        EnPointer<EnObject> spClone(pk->Clone());
        EXPECT_TRUE(spClone->IsEqual(pk)) << pk->GetClassName();
        EnViewerStringArray kLines;
        pkBack->GetViewerStrings(&kLines);
        EXPECT_GE(kLines.GetSize(), 3u);
        EnFreeViewerStrings(kLines);
    }
    auto* pkStringsBack = static_cast<EnStringsExtraData*>(pkLoaded->GetExtraData("g"));
    EXPECT_EQ(pkStringsBack->GetValue(1), nullptr);
    EXPECT_STREQ(pkStringsBack->GetValue(2), "bc");
}

TEST_F(EnExtraDataTest, EqualityIgnoresNamesButNotKinds)
{
    EnPointer<EnIntegerExtraData> spA(new EnIntegerExtraData(5));
    EnPointer<EnIntegerExtraData> spB(new EnIntegerExtraData(5));
    spA->SetName("first");
    spB->SetName("second");
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetValue(6);
    EXPECT_FALSE(spA->IsEqual(spB));

    // Same bytes, other kind: never equal.
    f32 f;
    i32 iFive = 5;
    std::memcpy(&f, &iFive, 4);
    EnPointer<EnFloatExtraData> spFloat(new EnFloatExtraData(f));
    EXPECT_FALSE(spA->IsEqual(spFloat));
    EXPECT_FALSE(spFloat->IsEqual(spA));
    EnPointer<EnIntegersExtraData> spInts(new EnIntegersExtraData);
    EnPointer<EnFloatsExtraData> spFloats(new EnFloatsExtraData(1, &f));
    spInts->SetArray(1, &iFive);
    EXPECT_FALSE(spInts->IsEqual(spFloats));
    EXPECT_FALSE(spFloats->IsEqual(spInts));
    EnPointer<EnVectorExtraData> spV1(new EnVectorExtraData), spV2(new EnVectorExtraData);
    spV2->SetName("other");
    EXPECT_TRUE(spV1->IsEqual(spV2));
    EnPointer<EnColorExtraData> spColor(new EnColorExtraData);
    EXPECT_FALSE(spV1->IsEqual(spColor));
}

TEST_F(EnExtraDataTest, FloatsBoundsAndEmptyLists)
{
    const f32 FLOATS[] = {1.0f, 2.0f};
    EnPointer<EnFloatsExtraData> sp(new EnFloatsExtraData(2, FLOATS));
    EXPECT_EQ(sp->GetValue(2), 0.0f);
    EXPECT_FALSE(sp->SetValue(2, 9.0f));
    EXPECT_TRUE(sp->SetValue(1, 9.0f));
    EXPECT_EQ(sp->GetValue(1), 9.0f);
    sp->SetArray(3, nullptr);
    EXPECT_EQ(sp->GetSize(), 0u);
    EXPECT_EQ(sp->GetArray(), nullptr);

    // An empty text saves length 0 and comes back null; an empty integer list saves only its count.
    const char* const TEXTS[] = {""};
    EnPointer<EnStringsExtraData> pkStrings(new EnStringsExtraData);
    pkStrings->SetArray(1, TEXTS);
    pkStrings->SetName("s");
    std::vector<u8> kFile = EnSaveObjects({pkStrings});
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Put(u32(0)).Put(u32(1)).Put(u32(0))));
    EnPointer<EnObject> spBack = RoundTrip(pkStrings);
    ASSERT_NE(spBack.Get(), nullptr);
    EXPECT_EQ(static_cast<EnStringsExtraData*>(spBack.Get())->GetSize(), 1u);
    EXPECT_EQ(static_cast<EnStringsExtraData*>(spBack.Get())->GetValue(0), nullptr);

    EnPointer<EnIntegersExtraData> pkInts(new EnIntegersExtraData);
    pkInts->SetName("n");
    kFile = EnSaveObjects({pkInts});
    // The file ends with the object (name index 0, count 0) and the top-level list.
    const EnBytes kTail = EnBytes().Put(u32(0)).Put(u32(0)).Put(u32(1)).Put(u32(0));
    ASSERT_GE(kFile.size(), kTail.m_k.size());
    EXPECT_TRUE(std::equal(kTail.m_k.begin(), kTail.m_k.end(), kFile.end() - kTail.m_k.size()));
    spBack = RoundTrip(pkInts);
    ASSERT_NE(spBack.Get(), nullptr);
    EXPECT_EQ(static_cast<EnIntegersExtraData*>(spBack.Get())->GetArray(), nullptr);

    // Opaque black when new.
    kFile = EnSaveObjects({new EnColorExtraData});
    EXPECT_TRUE(EnContainsBytes(kFile, EnBytes().Put(0.0f).Put(0.0f).Put(0.0f).Put(1.0f)));
}

TEST_F(EnExtraDataTest, SwitchStringsLayoutAndCloneIndex)
{
    const char* const TEXTS[] = {"a", nullptr, "bc"};
    EnPointer<EnSwitchStringExtraData> sp(new EnSwitchStringExtraData);
    sp->SetArray(3, TEXTS);
    sp->SetIndex(2);
    std::vector<u8> kFile = EnSaveObjects({sp});
    EnBytes kRun;
    kRun.Put(u32(3)).Put(u32(1)).Text("a").Put(u32(0)).Put(u32(2)).Text("bc").Put(i32(2));
    EXPECT_TRUE(EnContainsBytes(kFile, kRun));

    sp->SetIndex(5);
    EnPointer<EnObject> spClone(sp->Clone());
    EXPECT_EQ(static_cast<EnSwitchStringExtraData*>(spClone.Get())->GetIndex(), -1);
    EXPECT_EQ(sp->GetIndex(), 5);
    EnPointer<EnSwitchStringExtraData> spEmpty(new EnSwitchStringExtraData);
    spEmpty->SetIndex(0);
    spClone = spEmpty->Clone();
    EXPECT_EQ(static_cast<EnSwitchStringExtraData*>(spClone.Get())->GetIndex(), -1);
}

TEST_F(EnExtraDataTest, VertexWeightsOccupyNoBytes)
{
    // A 20.6.0.0 file: the object size table gives 0 for the vertex weights.
    EnEsfBuilder k;
    k.Header(0x14060000, 1).U16(1).Sized("EnVertWeightsExtraData").U16(0).U32(0).U32(0).U32(0).U32(0);
    k.U32(1).U32(0);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, k.m_kBytes)) << kStream.GetLastErrorMessage();
    EXPECT_NE(EnDynamicCast<EnVertWeightsExtraData>(kStream.GetObjectAt(0)), nullptr);
}

TEST_F(EnExtraDataTest, CountsBeyondTheDataFailAsDamaged)
{
    struct Case
    {
        const char* pcClass;
        std::vector<u32> kBody; // after the name index
    };
    const Case CASES[] = {
        {"EnStringsExtraData", {0x40000000}},
        {"EnStringsExtraData", {1, 0x7FFFFFFF}},
        {"EnSwitchStringExtraData", {0x10000000}},
        {"EnFloatsExtraData", {0x20000000}},
        {"EnIntegersExtraData", {1000}},
        {"EnBinaryExtraData", {0xFFFFFFF0}},
    };
    for (const Case& c : CASES) {
        EnEsfBuilder k;
        const u32 uSize = u32(4 + 4 * c.kBody.size());
        k.Header(0x14060000, 1).U16(1).Sized(c.pcClass).U16(0).U32(uSize).U32(0).U32(0).U32(0);
        k.U32(0xFFFFFFFF);
        for (u32 u : c.kBody)
            k.U32(u);
        k.U32(1).U32(0);
        EnStream kStream;
        EXPECT_FALSE(EnLoadObjects(kStream, k.m_kBytes)) << c.pcClass;
        EXPECT_EQ(kStream.GetLastError(), u32(EnStream::ERROR_DAMAGED)) << c.pcClass << kStream.GetLastErrorMessage();
    }
}
