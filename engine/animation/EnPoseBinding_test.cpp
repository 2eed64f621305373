// Pose binding and buffer tests: the accumulation root's reserved items, evaluators of known and new tags, the bucket count
// growing from 31 to 127 with every bind info found again, a non-transform controller's float in the main handle,
// and the engine-file record (a total differing from the counts, and every cut, fail the load).
#include "engine/animation/EnPoseBinding.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTagEvaluator.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Eval = EnEvaluator;

// The binding reads only the tag, channel bytes and flags.
using TagEvaluator = EnTagEvaluator;

constexpr const char* TRANSFORM = "EnTransformController";
constexpr u32 FLOAT = 2, POINT3 = 3, ROTATION = 4;

// A transform evaluator of translation, rotation and scale on the object.
EnPointer<EnEvaluator> Bone(const char* pcObject)
{
    return new TagEvaluator(pcObject, TRANSFORM, Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_CHANNEL_ROTATION,
                            Eval::EVAL_CHANNEL_FLOAT, Eval::EVAL_FLAG_TRANSFORM);
}

void Bind(EnPoseBinding& k, const std::vector<EnPointer<EnEvaluator>>& kEvaluators)
{
    std::vector<const EnEvaluator*> kRaw;
    for (const auto& sp : kEvaluators)
        kRaw.push_back(sp);
    k.AddBindings(kRaw.data(), u32(kRaw.size()));
}

std::vector<u16> Group(const EnPoseBinding& k, u32 uGroup)
{
    const u16* pu = k.GetBindInfoIndexList() + k.GetStart(uGroup);
    return std::vector<u16>(pu, pu + k.GetCount(uGroup));
}

class EnPoseBindingTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

TEST_F(EnPoseBindingTest, TheAccumulationRootHoldsTheFirstTwoTransformItems)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->SetName(EnFixedString("Bip01"));
    EnPointer<EnPoseBinding> sp = new EnPoseBinding(spRoot);
    ASSERT_EQ(sp->GetNumBindInfos(), 1u);
    const EnPoseBinding::BindInfo& k = sp->GetBindInfos()[0];
    EXPECT_STREQ(k.m_akStrings[0], "Bip01");
    EXPECT_STREQ(k.m_akStrings[2], TRANSFORM);
    for (u32 i : {1u, 3u, 4u})
        EXPECT_TRUE(k.m_akStrings[i].IsNull()) << i;
    EXPECT_EQ(sp->GetNumAccumItems(), 2u);
    EXPECT_EQ(sp->GetNumTotalItems(), 6u);
    for (u32 g : {FLOAT, POINT3, ROTATION})
        EXPECT_EQ(Group(*sp, g), (std::vector<u16>{0, 0})) << g;
    EXPECT_EQ(sp->GetStart(POINT3), 2u);
    EXPECT_EQ(sp->GetStart(ROTATION), 4u);
    EXPECT_EQ(k.m_usScaleIndex, 0u);
    EXPECT_EQ(k.m_usTransIndex, 0u);
    EXPECT_EQ(k.m_kPBHandle.GetChannelType(), 16u);
    EXPECT_EQ(k.m_kPBHandle.GetChannelIndex(), 0u);
    EXPECT_EQ(k.GetPBHandle(8).GetChannelIndex(), 0u);
    EXPECT_EQ(k.GetPBHandle(2).GetChannelType(), Eval::POSE_CHANNEL_INVALID);
    EXPECT_EQ(sp->GetHashTableSize(), 31u);
    // A transform evaluator tagged as the root adds nothing.
    Bind(*sp, {Bone("Bip01")});
    EXPECT_EQ(sp->GetNumBindInfos(), 1u);
    EXPECT_EQ(sp->GetNumTotalItems(), 6u);
    EXPECT_EQ(sp->GetBindInfo(EnFixedString("Bip01"), EnFixedString(), EnFixedString(TRANSFORM), EnFixedString(),
                              EnFixedString()),
              &sp->GetBindInfos()[0]);
}

TEST_F(EnPoseBindingTest, KnownTagsReuseTheirItemsAndANewFloatChannelJoinsTheEndOfItsGroup)
{
    EnPoseBinding k;
    const std::vector<EnPointer<EnEvaluator>> kBones = {Bone("Spine"), Bone("Head")};
    Bind(k, kBones);
    EXPECT_EQ(k.GetNumBindInfos(), 2u);
    for (u32 g : {FLOAT, POINT3, ROTATION})
        EXPECT_EQ(Group(k, g), (std::vector<u16>{0, 1})) << g;
    const EnPoseBinding::BindInfo* pkHead = k.GetBindInfo(kBones[1]->GetIDTag());
    ASSERT_NE(pkHead, nullptr);
    EXPECT_EQ(pkHead->m_usTransIndex, 1u);
    EXPECT_EQ(pkHead->m_usScaleIndex, 1u);
    EXPECT_EQ(pkHead->m_kPBHandle.GetValue(), EnPoseBufferHandle(16, 1).GetValue());
    // The same targets again: nothing changes.
    Bind(k, {Bone("Head"), Bone("Spine")});
    EXPECT_EQ(k.GetNumBindInfos(), 2u);
    EXPECT_EQ(k.GetNumTotalItems(), 6u);
    // One float channel of a property on a new tag: one bind info, one float item at the end of the floats, the
    // groups behind keep their order; its float lives in the main handle (not a transform controller).
    Bind(k, {new TagEvaluator("Face", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0)});
    ASSERT_EQ(k.GetNumBindInfos(), 3u);
    EXPECT_EQ(Group(k, FLOAT), (std::vector<u16>{0, 1, 2}));
    EXPECT_EQ(Group(k, POINT3), (std::vector<u16>{0, 1}));
    EXPECT_EQ(Group(k, ROTATION), (std::vector<u16>{0, 1}));
    EXPECT_EQ(k.GetStart(POINT3), 3u);
    const EnPoseBinding::BindInfo& kFace = k.GetBindInfos()[2];
    EXPECT_EQ(kFace.m_kPBHandle.GetValue(), EnPoseBufferHandle(4, 2).GetValue());
    EXPECT_EQ(kFace.m_usScaleIndex, EnPoseBinding::NO_INDEX);
    // An evaluator without channels gets a bind info and no items.
    Bind(k, {new TagEvaluator("Empty", TRANSFORM, 0, 0, 0, 0)});
    EXPECT_EQ(k.GetNumBindInfos(), 4u);
    EXPECT_EQ(k.GetNumTotalItems(), 7u);
}

TEST_F(EnPoseBindingTest, ThirtySixTargetsUseThirtyOneBucketsAndFortyMoreOneHundredAndTwentySeven)
{
    EnPoseBinding k;
    std::vector<EnPointer<EnEvaluator>> kFirst, kMore;
    char ac[16];
    for (u32 i = 0; i < 36; ++i) {
        std::snprintf(ac, sizeof ac, "Bone %u", i);
        kFirst.push_back(Bone(ac));
    }
    Bind(k, kFirst);
    EXPECT_EQ(k.GetHashTableSize(), 31u);
    for (u32 i = 36; i < 76; ++i) {
        std::snprintf(ac, sizeof ac, "Bone %u", i);
        kMore.push_back(Bone(ac));
    }
    Bind(k, kMore);
    EXPECT_EQ(k.GetHashTableSize(), 127u);
    ASSERT_EQ(k.GetNumBindInfos(), 76u);
    for (u32 i = 0; i < 76; ++i) {
        const EnEvaluator* pk = i < 36 ? kFirst[i].Get() : kMore[i - 36].Get();
        const EnPoseBinding::BindInfo* pkInfo = k.GetBindInfo(pk->GetIDTag());
        ASSERT_NE(pkInfo, nullptr) << i;
        EXPECT_EQ(pkInfo - k.GetBindInfos(), i32(i));
        EXPECT_EQ(pkInfo->m_kPBHandle.GetChannelIndex(), i);
    }
}

TEST_F(EnPoseBindingTest, TheRecordRoundTripsAndRefusesAWrongTotal)
{
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->SetName(EnFixedString("Bip01"));
    EnPointer<EnPoseBinding> sp = new EnPoseBinding(spRoot);
    Bind(*sp, {Bone("Spine"), new TagEvaluator("Face", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0)});
    const std::vector<u8> kFile = EnSaveObjects({sp});
    EnWriteFuzzSeed("pose-binding", kFile);
    {
        EnStream kStream;
        ASSERT_TRUE(EnLoadObjects(kStream, kFile)) << kStream.GetLastErrorMessage();
        auto* pkLoaded = EnDynamicCast<EnPoseBinding>(kStream.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_TRUE(pkLoaded->IsEqual(sp));
        EXPECT_EQ(pkLoaded->GetNumLODs(), 1u);
        EXPECT_NE(pkLoaded->GetBindInfo(EnFixedString("Face"), EnFixedString(),
                                        EnFixedString("EnFloatInterpController"), EnFixedString(), EnFixedString()),
                  nullptr);
        EnCloningProcess kProcess;
        EnPointer<EnObject> spClone = pkLoaded->CreateClone(kProcess);
        EXPECT_TRUE(spClone->IsEqual(sp));
    }
    for (size_t n = 0; n < kFile.size(); n += 5)
        EXPECT_NE(EnLoadError(std::vector<u8>(kFile.begin(), kFile.begin() + std::ptrdiff_t(n))), 0u) << n;
    // The stored total follows the six counts and the bind-info count; one more than their sum fails the load.
    std::vector<u8> kPattern;
    for (u16 u : {sp->GetNumAccumItems(), sp->GetCount(0), sp->GetCount(1), sp->GetCount(2), sp->GetCount(3),
                  sp->GetCount(4), sp->GetCount(5), sp->GetNumBindInfos(), sp->GetNumTotalItems()})
        kPattern.insert(kPattern.end(), {u8(u), u8(u >> 8)});
    const auto it = std::search(kFile.begin(), kFile.end(), kPattern.begin(), kPattern.end());
    ASSERT_NE(it, kFile.end());
    std::vector<u8> kBad = kFile;
    kBad[size_t(it - kFile.begin()) + kPattern.size() - 2] += 1;
    std::string kReason;
    EXPECT_NE(EnLoadError(kBad, &kReason), 0u);
}
} // namespace

//-----------------------------------------------------------------------------
// the pose buffer
//-----------------------------------------------------------------------------

namespace
{
// A binding of bool 1, float 3, point3 2, rotation 2 and referenced 1 items (no colour), each on its own target.
EnPointer<EnPoseBinding> MixedBinding()
{
    EnPointer<EnPoseBinding> sp = new EnPoseBinding;
    Bind(*sp, {new TagEvaluator("Lamp", "EnVisController", Eval::EVAL_CHANNEL_BOOL, 0, 0, 0),
               new TagEvaluator("F0", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
               new TagEvaluator("F1", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
               new TagEvaluator("F2", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0),
               new TagEvaluator("P0", "EnPoint3InterpController", Eval::EVAL_CHANNEL_POINT3, 0, 0, 0),
               new TagEvaluator("P1", "EnPoint3InterpController", Eval::EVAL_CHANNEL_POINT3, 0, 0, 0),
               new TagEvaluator("R0", "EnRotController", Eval::EVAL_CHANNEL_ROTATION, 0, 0, 0),
               new TagEvaluator("R1", "EnRotController", Eval::EVAL_CHANNEL_ROTATION, 0, 0, 0),
               new TagEvaluator("Ref", "EnRefController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, Eval::EVAL_FLAG_REFERENCED)});
    return sp;
}
} // namespace

TEST_F(EnPoseBindingTest, ABufferLaysItsItemsOutLikeTheBindingsGroups)
{
    EnPointer<EnPoseBinding> spBinding = MixedBinding();
    const u16 COUNTS[6] = {0, 1, 3, 2, 2, 1};
    for (u32 g = 0; g < 6; ++g)
        ASSERT_EQ(spBinding->GetCount(g), COUNTS[g]) << g;
    EnPointer<EnPoseBuffer> sp = new EnPoseBuffer(spBinding);
    EXPECT_EQ(sp->GetNumTotalItems(), 9u);
    // 1 + 3 + 6 + 8 words, then one referenced item of five pointers (23 words on 32 bits).
    EXPECT_EQ(EnPoseBuffer::BlockBytes(COUNTS), 18u * 4 + sizeof(EnPoseBuffer::ReferencedItem));
    EXPECT_EQ(sizeof(EnPoseBuffer::ReferencedItem), 5 * sizeof(void*));
    EXPECT_EQ(sp->GetStart(2) + 2, 3) << "float item 2's flag word";
    EXPECT_EQ(sp->GetStart(4), 6u) << "rotation item 0's flag word";
    const EnPoseBufferHandle kFloat2(4, 2);
    EXPECT_EQ(sp->GetValidItem(kFloat2), nullptr) << "never made valid";
    sp->SetValid(kFloat2, true);
    sp->SetValid(kFloat2, true);
    EXPECT_EQ(sp->GetNumValidItems(), 1u);
    EXPECT_EQ(sp->GetFlags()[3], EnPoseBuffer::VALID_FLAG);
    EXPECT_EQ(sp->GetValidItem(kFloat2), static_cast<f32*>(sp->GetItems(2)) + 2);
    EXPECT_EQ(sp->GetValidItem(EnPoseBufferHandle(4, 3)), nullptr) << "past the floats";
    EXPECT_EQ(sp->GetValidItem(EnPoseBufferHandle(64, 0)), nullptr) << "no such type";
    sp->SetValid(kFloat2, false);
    EXPECT_EQ(sp->GetNumValidItems(), 0u);
    // A single float item: the accumulation delta step leaves the floats alone.
    EnPointer<EnPoseBinding> spOne = new EnPoseBinding;
    Bind(*spOne, {new TagEvaluator("F0", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0)});
    EnPointer<EnPoseBuffer> spSingle = new EnPoseBuffer(spOne);
    spSingle->SetValid(EnPoseBufferHandle(4, 0), true);
    spSingle->ValidateAccumDeltaItems();
    EXPECT_EQ(spSingle->GetNumValidItems(), 1u);
    // With an accumulation root each transform type's valid value makes its delta valid.
    EnPointer<EnNode> spRoot = new EnNode;
    spRoot->SetName(EnFixedString("Bip01"));
    EnPointer<EnPoseBuffer> spAccum = new EnPoseBuffer(new EnPoseBinding(spRoot));
    EXPECT_EQ(spAccum->GetNumAccumItems(), 2u);
    spAccum->SetValid(EnPoseBufferHandle(16, 0), true);
    spAccum->SetValid(EnPoseBufferHandle(8, 0), true);
    spAccum->ValidateAccumDeltaItems();
    EXPECT_NE(spAccum->GetValidItem(EnPoseBufferHandle(16, 1)), nullptr);
    EXPECT_NE(spAccum->GetValidItem(EnPoseBufferHandle(8, 1)), nullptr);
    EXPECT_EQ(spAccum->GetValidItem(EnPoseBufferHandle(4, 1)), nullptr) << "the float value was not valid";
    EXPECT_EQ(spAccum->GetNumValidItems(), 4u);
}

TEST_F(EnPoseBindingTest, ABufferGrownToItsBindingKeepsEveryValueAndFlag)
{
    EnPointer<EnPoseBinding> spBinding = MixedBinding();
    EnPointer<EnPoseBuffer> sp = new EnPoseBuffer(spBinding);
    // Every item valid with a value of its own.
    f32 fNext = 1.0f;
    for (u32 g = 0; g < 5; ++g)
        for (u16 i = 0; i < sp->GetCount(g); ++i) {
            sp->SetValid(EnPoseBufferHandle(u16(1u << g), i), true);
            f32* pf = static_cast<f32*>(sp->GetItems(g)) + size_t(i) * EnPoseBuffer::ItemBytes(g) / 4;
            for (u32 w = 0; w < EnPoseBuffer::ItemBytes(g) / 4; ++w)
                pf[w] = fNext++;
        }
    int iTag = 0;
    sp->SetValid(EnPoseBufferHandle(32, 0), true);
    static_cast<EnPoseBuffer::ReferencedItem*>(sp->GetItems(5))->m_apvPointers[0] = &iTag;
    EnCloningProcess kProcess;
    EnPointer<EnPoseBuffer> spBefore = static_cast<EnPoseBuffer*>(sp->CreateClone(kProcess));
    EXPECT_FALSE(sp->GrowToBinding(true, true)) << "already as large as its binding";
    Bind(*spBinding, {new TagEvaluator("F3", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0)});
    ASSERT_TRUE(sp->GrowToBinding(true, true));
    EXPECT_EQ(sp->GetNumTotalItems(), 10u);
    EXPECT_EQ(sp->GetNumValidItems(), 9u);
    EXPECT_EQ(sp->GetValidItem(EnPoseBufferHandle(4, 3)), nullptr) << "the new float, after the old ones";
    for (u32 g = 0; g < 5; ++g)
        for (u16 i = 0; i < spBefore->GetCount(g); ++i) {
            const EnPoseBufferHandle k(u16(1u << g), i);
            const void* pvOld = spBefore->GetValidItem(k);
            const void* pvNew = sp->GetValidItem(k);
            ASSERT_TRUE(pvOld && pvNew) << g << " " << i;
            EXPECT_EQ(std::memcmp(pvOld, pvNew, EnPoseBuffer::ItemBytes(g)), 0) << g << " " << i;
        }
    const auto* pkRef = static_cast<const EnPoseBuffer::ReferencedItem*>(sp->GetValidItem(EnPoseBufferHandle(32, 0)));
    ASSERT_NE(pkRef, nullptr);
    EXPECT_EQ(pkRef->m_apvPointers[0], &iTag);
    // Grown afresh: nothing valid.
    Bind(*spBinding, {new TagEvaluator("F4", "EnFloatInterpController", Eval::EVAL_CHANNEL_FLOAT, 0, 0, 0)});
    ASSERT_TRUE(sp->GrowToBinding(false, false));
    EXPECT_EQ(sp->GetNumValidItems(), 0u);
    EXPECT_EQ(sp->GetValidItem(EnPoseBufferHandle(16, 0)), nullptr);
}
