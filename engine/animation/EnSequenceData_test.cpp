// EnSequenceData tests: text-key look-ups and the "morph:" test, the evaluator array and its sort, state listeners,
// the newest record round trip with text keys, 20.5.0.1's blocks and older files' palette names converted, damaged
// counts and offsets, cloning.
#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnStringPalette.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnStream.h"
#include "tests/EnEsfBuilder.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Eval = EnEvaluator;

// An evaluator of the given channel bytes and flags on the named object, streamed under the base's name.
class ChannelEvaluator : public EnTagEvaluator
{
public:
    ChannelEvaluator() = default;
    ChannelEvaluator(const char* pcName, u8 uChannel0, u8 uFlags, u8 uChannel1 = 0, u8 uChannel2 = 0)
        : EnTagEvaluator(pcName, nullptr, uChannel0, uChannel1, uChannel2, uFlags)
    {
    }
};

EnObject* CreateChannelEvaluator(const char* const*, u32)
{
    return new ChannelEvaluator;
}

// Older interpolators convert to an evaluator of their value's channel, tagged as the block was.
EnPointer<EnEvaluator> ConvertByValue(EnInterpolator* pk, const EnEvaluator::IDTag& kTag, bool)
{
    u8 uChannel = Eval::EVAL_CHANNEL_NONE;
    if (pk->IsColorValueSupported())
        uChannel = Eval::EVAL_CHANNEL_COLOR;
    else if (pk->IsFloatValueSupported())
        uChannel = Eval::EVAL_CHANNEL_FLOAT;
    else if (pk->IsPoint3ValueSupported())
        uChannel = Eval::EVAL_CHANNEL_POINT3;
    EnPointer<EnEvaluator> sp = new ChannelEvaluator("", uChannel, 0);
    sp->SetIDTag(kTag);
    return sp;
}

class EnSequenceDataTest : public testing::Test
{
protected:
    EnSequenceDataTest()
    {
        if (!EnAnimationSDM::IsInitialized()) {
            EnAnimationSDM::Init();
            m_bStarted = true;
        }
        EnStream::RegisterCreateFunction("EnEvaluator", &CreateChannelEvaluator);
        EnSequenceData::SetInterpolatorConverter(&ConvertByValue);
    }
    ~EnSequenceDataTest() override
    {
        EnSequenceData::SetInterpolatorConverter(m_pfnConverter);
        EnStream::UnregisterCreateFunction("EnEvaluator");
        if (m_bStarted)
            EnAnimationSDM::Shutdown();
    }

    static EnPointer<EnTextKeyExtraData> Keys(std::initializer_list<std::pair<f32, const char*>> kKeys)
    {
        std::vector<EnTextKey> k;
        for (const auto& p : kKeys)
            k.emplace_back(p.first, EnFixedString(p.second));
        return new EnTextKeyExtraData(k.data(), u32(k.size()));
    }
    static EnSequenceData* Loaded(EnStream& kStream)
    {
        for (u32 i = 0; i < kStream.GetObjectCount(); ++i)
            if (auto* pk = EnDynamicCast<EnSequenceData>(kStream.GetObjectAt(i)))
                return pk;
        return nullptr;
    }

    EnTestEngineScope m_kEngine;
    bool m_bStarted = false;
    EnSequenceData::InterpolatorConverter m_pfnConverter = EnSequenceData::GetInterpolatorConverter();
};

// The body of an older float interpolator (value, no data) and a colour one; 20.5.0.1 starts them with four bytes.
std::vector<u8> FloatInterpolatorBody(bool b20_5_0_1 = false)
{
    EnEsfBuilder b;
    if (b20_5_0_1)
        b.U32(0);
    return b.F32(0.5f).U32(0xFFFFFFFF).m_kBytes;
}
std::vector<u8> ColorInterpolatorBody(bool b20_5_0_1 = false)
{
    EnEsfBuilder b;
    if (b20_5_0_1)
        b.U32(0);
    return b.F32(1.0f).F32(0.0f).F32(0.0f).F32(1.0f).U32(0xFFFFFFFF).m_kBytes;
}

// A 20.1.0.0 sequence of three blocks (float, none, colour) whose names lie in the palette at the offsets given.
std::vector<u8> PaletteFile(u32 uFloatNameOffset, u32 uColorNameOffset, const std::string& kPalette)
{
    EnEsfBuilder b;
    b.Sized("Walk").U32(3).U32(0);
    const u32 auLinks[3] = {1, 0xFFFFFFFF, 2};
    const u32 auNames[3] = {uFloatNameOffset, 0xFFFFFFFF, uColorNameOffset};
    for (u32 i = 0; i < 3; ++i) {
        b.U32(auLinks[i]).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(auNames[i]);
        for (u32 j = 0; j < 4; ++j)
            b.U32(0xFFFFFFFF);
    }
    // Ignored word, text keys, cycle, frequency, begin and end, the dropped link, no root, the palette.
    b.U32(0).U32(0xFFFFFFFF).U32(EnSequenceData::CLAMP).F32(1.0f).F32(0.25f).F32(1.75f).U32(0xFFFFFFFF).U32(0).U32(3);
    EnEsfBuilder p;
    p.U32(u32(kPalette.size())).Text(kPalette).U32(u32(kPalette.size()));
    return EnEsfBuilder::File(0x14010000, {{"EnControllerSequence", b.m_kBytes},
                                           {"EnFloatInterpolator", FloatInterpolatorBody()},
                                           {"EnColorInterpolator", ColorInterpolatorBody()},
                                           {"EnStringPalette", p.m_kBytes}});
}
} // namespace

TEST_F(EnSequenceDataTest, ANewSequenceIsEmptyButForItsFrequency)
{
    EnSequenceData k;
    EXPECT_TRUE(k.GetName().IsNull());
    EXPECT_EQ(k.GetEvaluatorCount(), 0u);
    EXPECT_EQ(k.GetTextKeys(), nullptr);
    EXPECT_EQ(k.GetDuration(), 0.0f);
    EXPECT_EQ(k.GetCycleType(), 0u);
    EXPECT_EQ(k.GetFrequency(), 1.0f);
    EXPECT_TRUE(k.GetAccumRootName().IsNull());
    EXPECT_EQ(k.GetFlags(), 0u);
}

TEST_F(EnSequenceDataTest, TextKeyTimesAnswerTheFirstMatchOrTheInvalidTime)
{
    EnSequenceData k(EnFixedString("Kick"), 2.0f);
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString("start")), EnSequenceData::INVALID_TIME) << "no keys";
    k.SetTextKeys(Keys({{0.0f, "start"}, {0.75f, "hit"}, {1.25f, "hit"}, {2.0f, "end"}}));
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString()), EnSequenceData::INVALID_TIME) << "null name";
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString("miss")), EnSequenceData::INVALID_TIME) << "unknown name";
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString("hit")), 0.75f) << "the earlier of two";
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString("end")), 2.0f);
    EXPECT_EQ(k.GetTextKeyTime(EnFixedString("start")), 0.0f);
    EXPECT_EQ(k.GetKeyTimeByFilter(nullptr), EnSequenceData::INVALID_TIME);
    EXPECT_EQ(EnSequenceData::INVALID_TIME, -3.4028235e38f);
}

TEST_F(EnSequenceDataTest, MorphKeysMustMatchBothWays)
{
    const struct
    {
        std::initializer_list<std::pair<f32, const char*>> m_kThis, m_kOther;
        bool m_bSync;
    } cases[] = {
        {{{0.0f, "morph:a"}, {1.0f, "morph:b"}}, {{0.5f, "morph:a"}}, false},
        {{{0.5f, "morph:a"}}, {{0.0f, "morph:a"}, {1.0f, "morph:b"}}, false},
        {{{0.0f, "morph:a"}, {1.0f, "end"}}, {{0.5f, "morph:a"}, {0.7f, "start"}}, true},
        {{{0.0f, "start"}}, {{0.0f, "start"}}, false},
        {{{0.0f, "morph:a"}}, {{0.0f, "morph:A"}}, false},
        {{{0.0f, nullptr}, {0.2f, "morph:x"}}, {{0.9f, "morph:x"}}, true},
    };
    for (const auto& c : cases) {
        EnSequenceData k;
        k.SetTextKeys(Keys(c.m_kThis));
        const EnPointer<EnTextKeyExtraData> spOther = Keys(c.m_kOther);
        EXPECT_EQ(k.CanSyncTo(spOther), c.m_bSync);
    }
    EnSequenceData kNone;
    EXPECT_FALSE(kNone.CanSyncTo(Keys({{0.0f, "morph:a"}})));
    kNone.SetTextKeys(Keys({{0.0f, "morph:a"}}));
    EXPECT_FALSE(kNone.CanSyncTo(nullptr));
}

TEST_F(EnSequenceDataTest, EvaluatorsSortByCategoryKeepingTheirOrderWithinOne)
{
    EnSequenceData k;
    const EnPointer<EnEvaluator> aEvals[] = {
        new ChannelEvaluator("emptyT", 0, Eval::EVAL_FLAG_TRANSFORM),
        new ChannelEvaluator("bone", Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_FLAG_TRANSFORM, Eval::EVAL_CHANNEL_ROTATION),
        new ChannelEvaluator("ref", Eval::EVAL_CHANNEL_FLOAT, Eval::EVAL_FLAG_REFERENCED),
        new ChannelEvaluator("float1", Eval::EVAL_CHANNEL_FLOAT | Eval::EVAL_CHANNEL_POSED, 0),
        new ChannelEvaluator("rot", Eval::EVAL_CHANNEL_ROTATION, 0),
        new ChannelEvaluator("point", Eval::EVAL_CHANNEL_POINT3, 0),
        new ChannelEvaluator("none", 0, 0),
        new ChannelEvaluator("bool", Eval::EVAL_CHANNEL_BOOL, 0),
        new ChannelEvaluator("float2", Eval::EVAL_CHANNEL_FLOAT, 0),
        new ChannelEvaluator("color", Eval::EVAL_CHANNEL_COLOR, 0),
    };
    for (const auto& sp : aEvals)
        k.AddEvaluator(sp);
    k.SetEvaluatorArraySize(12);
    k.SetEvaluatorAt(3, nullptr); // float1 gone: the sort drops the hole
    k.SortEvaluators();
    const char* const apcOrder[] = {"color", "bool", "float2", "point", "rot", "bone", "ref", "none", "emptyT"};
    ASSERT_EQ(k.GetEvaluatorCount(), 9u);
    EXPECT_EQ(k.GetEvaluatorCapacity(), 12u);
    for (u32 i = 0; i < 9; ++i)
        EXPECT_STREQ(k.GetEvaluatorAt(i)->GetIDTag().GetString(0), apcOrder[i]) << i;
    EXPECT_EQ(k.GetEvaluatorAt(9), nullptr);

    const EnPointer<EnEvaluator> sp = k.RemoveEvaluatorAt(1);
    EXPECT_STREQ(sp->GetIDTag().GetString(0), "bool");
    EXPECT_EQ(k.GetEvaluatorCount(), 8u);
    EXPECT_STREQ(k.GetEvaluatorAt(1)->GetIDTag().GetString(0), "float2");
    EXPECT_EQ(k.GetEvaluatorAt(8), nullptr);
    EXPECT_EQ(k.RemoveEvaluatorAt(8), nullptr);
    k.SetEvaluatorArraySize(3);
    EXPECT_EQ(k.GetEvaluatorCount(), 3u);
    EXPECT_EQ(k.GetEvaluatorAt(3), nullptr);
}

TEST_F(EnSequenceDataTest, StateListenersGrowByThreeAndGoByManager)
{
    EnSequenceData k;
    auto* a = reinterpret_cast<EnSequenceStateListener*>(0x10);
    auto* b = reinterpret_cast<EnSequenceStateListener*>(0x20);
    auto* m = reinterpret_cast<EnControllerManager*>(0x100);
    auto* n = reinterpret_cast<EnControllerManager*>(0x200);
    k.AddStateListener(a, m);
    EXPECT_EQ(k.GetStateListenerCapacity(), 3u);
    k.AddStateListener(b, n);
    k.AddStateListener(b, m);
    k.AddStateListener(a, nullptr);
    EXPECT_EQ(k.GetStateListenerCapacity(), 6u);
    k.AddStateListener(a, m);
    k.RemoveStateListener(b, n);
    ASSERT_EQ(k.GetStateListenerCount(), 4u);
    // A null listener takes every pair of the manager; the moved last pair is tested too.
    k.RemoveStateListener(nullptr, m);
    ASSERT_EQ(k.GetStateListenerCount(), 1u);
    EXPECT_EQ(k.GetStateListenerAt(0).m_pkListener, a);
    EXPECT_EQ(k.GetStateListenerAt(0).m_pkManager, nullptr);
}

TEST_F(EnSequenceDataTest, TheNewestRecordRoundTripsWithEvaluatorsTextKeysAndRoot)
{
    EnPointer<EnSequenceData> sp = new EnSequenceData(EnFixedString("Run"), 2.0f, EnSequenceData::LOOP);
    sp->AddEvaluator(new ChannelEvaluator("Bip01", Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_FLAG_TRANSFORM,
                                          Eval::EVAL_CHANNEL_ROTATION));
    sp->AddEvaluator(new ChannelEvaluator("Face", Eval::EVAL_CHANNEL_FLOAT, 0));
    sp->SetTextKeys(Keys({{0.0f, "start"}, {1.0f, "morph:step"}, {2.0f, "end"}}));
    sp->SetFrequency(1.5f);
    sp->SetAccumRootName(EnFixedString("Bip01"));
    sp->SetFlags(0x8001);
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnWriteFuzzSeed("sequence-evaluators-text-keys-root", kFile);
    // The fuzz target knows no test evaluator: a seed of the rest it reads whole.
    {
        EnPointer<EnSequenceData> spPlain = new EnSequenceData(EnFixedString("Run"), 2.0f, EnSequenceData::LOOP);
        spPlain->SetTextKeys(sp->GetTextKeys());
        spPlain->SetAccumRootName(sp->GetAccumRootName());
        EnWriteFuzzSeed("sequence-text-keys-root", EnSaveObjects({spPlain}));
    }
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnSequenceData* pk = Loaded(kStream);
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->IsEqual(sp));
    EXPECT_EQ(pk->GetFlags(), 0x8001u) << "bit 15 stays in the newest files";
    EXPECT_STREQ(pk->GetAccumRootName(), "Bip01");
    ASSERT_EQ(pk->GetEvaluatorCount(), 2u);
    EXPECT_STREQ(pk->GetEvaluatorAt(1)->GetIDTag().GetString(0), "Face");
    EXPECT_EQ(pk->GetTextKeyTime(EnFixedString("morph:step")), 1.0f);
    EXPECT_TRUE(EnHasViewerLine(pk->GetTextKeys(), "TextKey = Time = 1 : Text = morph:step"));

    // A changed field is a different sequence.
    pk->SetCycleType(EnSequenceData::CLAMP);
    EXPECT_FALSE(pk->IsEqual(sp));

    // The clone shares the text keys and clones the evaluators in the same process.
    EnPointer<EnObject> spClone = sp->Clone();
    auto* pkClone = EnDynamicCast<EnSequenceData>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetTextKeys(), sp->GetTextKeys());
    EXPECT_TRUE(pkClone->IsEqual(sp));
    EXPECT_EQ(pkClone->GetStateListenerCount(), 0u);
}

TEST_F(EnSequenceDataTest, A20_5_0_1FileConvertsItsBlocksAndClearsBit15)
{
    EnEsfBuilder b;
    b.U32(0xFFFFFFFF).U32(3).U32(0);
    const u32 auLinks[3] = {1, 0xFFFFFFFF, 2};
    for (u32 u : auLinks) {
        b.U32(u);
        for (u32 j = 0; j < 5; ++j)
            b.U32(0xFFFFFFFF);
    }
    b.U32(0xFFFFFFFF).F32(2.0f).U32(EnSequenceData::CLAMP).F32(1.0f).U32(0xFFFFFFFF).U32(0xC001);
    const std::vector<u8> kFile =
        EnEsfBuilder::File(0x14050001, {{"EnSequenceData", b.m_kBytes},
                                        {"EnFloatInterpolator", FloatInterpolatorBody(true)},
                                        {"EnColorInterpolator", ColorInterpolatorBody(true)}});
    EnWriteFuzzSeed("sequence-blocks-20.5.0.1", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnSequenceData* pk = Loaded(kStream);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->GetFlags(), 0x4001u);
    EXPECT_TRUE(pk->IsTemporary());
    EXPECT_EQ(pk->GetDuration(), 2.0f);
    EXPECT_EQ(pk->GetCycleType(), u32(EnSequenceData::CLAMP));
    ASSERT_EQ(pk->GetEvaluatorCount(), 2u);
    EXPECT_EQ(pk->GetEvaluatorAt(0)->GetChannelType(0), Eval::EVAL_CHANNEL_COLOR);
    EXPECT_EQ(pk->GetEvaluatorAt(1)->GetChannelType(0), Eval::EVAL_CHANNEL_FLOAT);

    // Without a conversion the blocks become nothing.
    EnSequenceData::SetInterpolatorConverter(nullptr);
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, kFile));
    ASSERT_NE(Loaded(kAgain), nullptr);
    EXPECT_EQ(Loaded(kAgain)->GetEvaluatorCount(), 0u);
}

TEST_F(EnSequenceDataTest, AnOlderFileTakesItsNamesFromThePaletteAndSortsWhatConverts)
{
    const std::vector<u8> kFile = PaletteFile(0, 6, std::string("Bip01\0Face\0", 11));
    EnWriteFuzzSeed("sequence-palette-20.1.0.0", kFile);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
    EnSequenceData* pk = Loaded(kStream);
    ASSERT_NE(pk, nullptr);
    EXPECT_STREQ(pk->GetName(), "Walk");
    EXPECT_FLOAT_EQ(pk->GetDuration(), 1.5f);
    EXPECT_EQ(pk->GetCycleType(), u32(EnSequenceData::CLAMP));
    EXPECT_EQ(pk->GetFlags(), 0u);
    ASSERT_EQ(pk->GetEvaluatorCount(), 2u) << "the block of no interpolator is skipped";
    EXPECT_EQ(pk->GetEvaluatorAt(0)->GetChannelType(0), Eval::EVAL_CHANNEL_COLOR);
    EXPECT_STREQ(pk->GetEvaluatorAt(0)->GetIDTag().GetString(0), "Face");
    EXPECT_EQ(pk->GetEvaluatorAt(1)->GetChannelType(0), Eval::EVAL_CHANNEL_FLOAT);
    EXPECT_STREQ(pk->GetEvaluatorAt(1)->GetIDTag().GetString(0), "Bip01");
    EXPECT_TRUE(pk->GetEvaluatorAt(1)->GetIDTag().GetString(1).IsNull());
    EXPECT_EQ(pk->GetEvaluatorAt(1)->GetIDTag().GetBucket31(),
              EnEvaluator::IDTag(EnFixedString("Bip01"), {}, {}, {}, {}).GetBucket31());

    // Saved again, it is a sequence of the newest record.
    EnStream kAgain;
    ASSERT_TRUE(EnLoadObjects(kAgain, EnSaveObjects({pk})));
    ASSERT_NE(Loaded(kAgain), nullptr);
    EXPECT_TRUE(Loaded(kAgain)->IsEqual(pk));
}

TEST_F(EnSequenceDataTest, DamagedCountsAndPaletteOffsetsFailTheLoad)
{
    // The reason each load gives, and the file.
    struct Row
    {
        const char* m_pcWhat;
        std::vector<u8> m_kFile;
    };
    std::vector<Row> kRows;
    kRows.push_back({"outside its string palette", PaletteFile(0, 40, std::string("Bip01\0Face\0", 11))});
    kRows.push_back({"outside its string palette", PaletteFile(0, 6, std::string("Bip01\0Face", 10))});
    // An evaluator count no file could hold.
    kRows.push_back({"sequence evaluator count",
                     EnEsfBuilder::File(0x14060000, {{"EnSequenceData",
                                                      EnEsfBuilder().U32(0xFFFFFFFF).U32(0x40000000).m_kBytes}})});
    kRows.push_back({"sequence block count",
                     EnEsfBuilder::File(0x14050001, {{"EnSequenceData",
                                                      EnEsfBuilder().U32(0xFFFFFFFF).U32(0x10000000).U32(0).m_kBytes}})});
    kRows.push_back({"text key count",
                     EnEsfBuilder::File(0x14060000, {{"EnTextKeyExtraData",
                                                      EnEsfBuilder().U32(0xFFFFFFFF).U32(0x01000000).m_kBytes}})});
    kRows.push_back({"string palette size",
                     EnEsfBuilder::File(0x14060000, {{"EnStringPalette", EnEsfBuilder().U32(0x7FFFFFFF).m_kBytes}})});
    kRows.push_back({"string palette length past its buffer",
                     EnEsfBuilder::File(0x14060000, {{"EnStringPalette",
                                                      EnEsfBuilder().U32(2).U8('a').U8(0).U32(3).m_kBytes}})});
    for (const Row& r : kRows) {
        std::string kReason;
        EXPECT_NE(EnLoadError(r.m_kFile, &kReason), 0u) << r.m_pcWhat;
        EXPECT_NE(kReason.find(r.m_pcWhat), std::string::npos) << kReason;
    }
    EnWriteFuzzSeed("sequence-palette-offset-outside", kRows[0].m_kFile);
}

TEST_F(EnSequenceDataTest, TextKeysAndPalettesRoundTripAndCompare)
{
    EnPointer<EnTextKeyExtraData> sp = Keys({{0.0f, "start"}, {0.5f, nullptr}});
    EnPointer<EnStringPalette> spPalette = new EnStringPalette;
    spPalette->SetBuffer("Bip01\0Face\0", 11);
    EXPECT_STREQ(spPalette->GetTextAt(6), "Face");
    EXPECT_EQ(spPalette->GetTextAt(11), nullptr);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({sp, spPalette}))) << kStream.GetLastErrorMessage();
    ASSERT_EQ(kStream.GetObjectCount(), 2u);
    EXPECT_TRUE(kStream.GetObjectAt(0)->IsEqual(sp));
    EXPECT_TRUE(kStream.GetObjectAt(1)->IsEqual(spPalette));
    EnPointer<EnTextKeyExtraData> spOther = Keys({{0.0f, "start"}, {0.5f, "x"}});
    EXPECT_FALSE(sp->IsEqual(spOther));
    EnPointer<EnObject> spClone = sp->Clone();
    EXPECT_TRUE(spClone->IsEqual(sp));
}
