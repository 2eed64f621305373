// Evaluator base tests: ID tag equality and buckets, channel bytes and their pose channel types, streams.
#include "engine/animation/EnEvaluator.h"
#include "engine/main/EnStream.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

namespace
{
EnEvaluator::IDTag Tag()
{
    return EnEvaluator::IDTag(EnFixedString("Head Bone"), EnFixedString(), EnFixedString("EnTransformController"),
                              EnFixedString(), EnFixedString("x"));
}
EnObject* CreateEvaluator(const char* const*, u32)
{
    return new EnEvaluator;
}
} // namespace

TEST(EnEvaluatorTest, ChannelBytesGiveTheirPoseChannelTypes)
{
    EnEvaluator k;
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
    EnPointer<EnEvaluator> spA = new EnEvaluator, spB = new EnEvaluator;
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
