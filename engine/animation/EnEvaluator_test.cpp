// Evaluator base tests: ID tag equality and buckets, channel bytes and their pose channel types, streams; the
// key-based evaluator's time range, key addresses and viewer title; the record of a channel.
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnStream.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
EnEvaluator::IDTag Tag()
{
    return EnEvaluator::IDTag(EnFixedString("Head Bone"), EnFixedString(), EnFixedString("EnTransformController"),
                              EnFixedString(), EnFixedString("x"));
}
// The least evaluators: every channel record-less, as the concrete value types answer for a channel byte 0.
template <class BASE>
class RecordLess : public BASE
{
public:
    bool GetChannelScratchPadInfo(u32, bool, EnAVObjectPalette*, u32&, bool&, u32&,
                                  EnBSplineBasisData*&) const override
    {
        return false;
    }
    bool InitChannelScratchPadData(u32, EnEvaluatorSPData*, EnBSplineBasisData*, bool, EnAVObjectPalette*,
                                   EnPoseBufferHandle) const override
    {
        return false;
    }
};
using TestEvaluator = RecordLess<EnEvaluator>;

EnObject* CreateEvaluator(const char* const*, u32)
{
    return new TestEvaluator;
}

// Float keys of one channel (time, value) laid out by the cell's stride, or no channel at all.
class TestKeyEvaluator : public RecordLess<EnKeyBasedEvaluator>
{
public:
    u16 GetKeyChannelCount() const override { return u16(m_kChannels.size()); }
    u32 GetKeyCount(u16 c) const override { return u32(m_kChannels[c].size() / 2); }
    u32 GetKeyType(u16) const override { return EnAnimationKey::LINEAR; }
    u32 GetKeyContent(u16) const override { return EnAnimationKey::FLOAT_KEY; }
    void* GetKeyArray(u16 c) const override
    {
        return m_kChannels[c].empty() ? nullptr : const_cast<f32*>(m_kChannels[c].data());
    }
    u8 GetKeyStride(u16) const override { return 8; }
    std::vector<std::vector<f32>> m_kChannels;
};
} // namespace

TEST(EnEvaluatorTest, ChannelBytesGiveTheirPoseChannelTypes)
{
    TestEvaluator k;
    const struct
    {
        u8 m_uByte;
        u16 m_uPose;
    } cases[] = {{0x45, 16}, {0x41, 1}, {0x43, 4}, {0x04, 8}, {0x02, 2}, {0x00, EnEvaluator::POSE_CHANNEL_INVALID}};
    for (const auto& c : cases) {
        k.SetChannelType(1, c.m_uByte);
        EXPECT_EQ(k.GetPoseChannelType(1), c.m_uPose) << int(c.m_uByte);
    }
    k.SetFlags(EnEvaluator::EVAL_FLAG_REFERENCED);
    EXPECT_EQ(k.GetPoseChannelType(0), EnEvaluator::POSE_CHANNEL_REFERENCED);
}

TEST(EnEvaluatorTest, TagsAndChannelBytesCompareAndLoadWithTheirBuckets)
{
    EnTestEngineScope kEngine;
    EnFixedString akStrings[5] = {EnFixedString("ab"), EnFixedString(), EnFixedString("c"), EnFixedString(),
                                  EnFixedString()};
    // h = ((0 * 33 + 'a') * 33 + 'b') * 33 + 'c'
    EXPECT_EQ(EnEvaluator::IDTag::HashIDs(akStrings), ((97u * 33 + 98) * 33) + 99);
    EnPointer<EnEvaluator> spA = new TestEvaluator, spB = new TestEvaluator;
    spA->SetIDTag(Tag());
    spB->SetIDTag(Tag());
    spA->SetChannelType(0, EnEvaluator::EVAL_CHANNEL_POINT3);
    spB->SetChannelType(0, EnEvaluator::EVAL_CHANNEL_POINT3);
    EXPECT_TRUE(spA->IsEqual(spB));
    spB->SetChannelType(1, EnEvaluator::EVAL_CHANNEL_ROTATION);
    EXPECT_FALSE(spA->IsEqual(spB));

    EnStream::RegisterCreateFunction("EnEvaluator", &CreateEvaluator);
    EnStream kStream;
    ASSERT_TRUE(EnLoadObjects(kStream, EnSaveObjects({spB}))) << kStream.GetLastErrorMessage();
    EnStream::UnregisterCreateFunction("EnEvaluator");
    auto* pk = EnDynamicCast<EnEvaluator>(kStream.GetObjectAt(0));
    ASSERT_TRUE(pk);
    EXPECT_TRUE(pk->IsEqual(spB));
    EXPECT_EQ(pk->GetIDTag().GetBucket31(), Tag().GetBucket31());
    EXPECT_EQ(pk->GetIDTag().GetBucket127(), Tag().GetBucket127());
    EXPECT_STREQ(pk->GetIDTag().GetString(0), "Head Bone");
}

TEST(EnEvaluatorTest, KeyBasedTimeRangesKeyAddressesAndTheRecordsStart)
{
    EnTestEngineScope kEngine;
    EnPointer<TestKeyEvaluator> sp = new TestKeyEvaluator;
    struct Row
    {
        std::vector<std::vector<f32>> kChannels;
        f32 fBegin, fEnd;
    };
    const Row ROWS[] = {
        {{}, 0.0f, 0.0f},
        {{{}, {}}, 0.0f, 0.0f},
        {{{2.5f, 7.0f}}, 2.5f, 2.5f},
        {{{1.0f, 0.0f, 3.0f, 1.0f}, {}, {-0.5f, 2.0f, 2.0f, 4.0f}}, -0.5f, 3.0f},
    };
    for (const Row& r : ROWS) {
        sp->m_kChannels = r.kChannels;
        f32 fBegin = 9.0f, fEnd = 9.0f;
        sp->GetActiveTimeRange(fBegin, fEnd);
        EXPECT_EQ(fBegin, r.fBegin) << r.kChannels.size();
        EXPECT_EQ(fEnd, r.fEnd) << r.kChannels.size();
    }
    EXPECT_EQ(sp->GetKeyAt(1, 2), static_cast<u8*>(sp->GetKeyArray(2)) + 8);
    EXPECT_EQ(sp->GetKeyAt(0, 1), nullptr);
    EXPECT_TRUE(EnHasViewerLine(sp, "--- EnKeyBasedEvaluator ---"));
    EXPECT_TRUE(EnHasViewerLine(sp, "--- EnEvaluator ---"));
    EXPECT_STREQ(sp->GetRTTI()->GetName(), "EnKeyBasedEvaluator");

    // The base answers no value; a record starts with an empty validity interval and nothing to fill.
    EnEvaluatorSPData kRecord;
    f32 fValue = 0.0f;
    EXPECT_FALSE(sp->UpdateChannel(0.0f, 0, &kRecord, &fValue));
    EXPECT_FALSE(kRecord.Contains(0.0f));
    EXPECT_EQ(kRecord.m_pfnFill, nullptr);
    EXPECT_EQ(kRecord.m_sLOD, 0);
    const EnPoseBufferHandle kHandle(8, 5);
    EXPECT_EQ(kHandle.GetChannelType(), 8u);
    EXPECT_EQ(kHandle.GetChannelIndex(), 5u);
    EXPECT_EQ(kHandle.GetValue(), (5u << 16) | 8u);
}
