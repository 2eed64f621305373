// EnControllerSequence tests: key times looping, clamped and of no duration; easing in and out; resuming after a
// stop; blend source and target spinners; partner chains and "morph:" keys; synchronised times and the next key.
#include "engine/animation/EnControllerSequence.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Seq = EnControllerSequence;

using SequenceKeys = std::initializer_list<std::pair<f32, const char*>>;

EnPointer<EnSequenceData> SequenceDataOf(f32 fDuration, u32 uCycle, SequenceKeys kKeys = {})
{
    EnPointer<EnSequenceData> sp = new EnSequenceData(EnFixedString("S"), fDuration, uCycle);
    if (kKeys.size()) {
        std::vector<EnTextKey> k;
        for (const auto& p : kKeys)
            k.emplace_back(p.first, EnFixedString(p.second));
        sp->SetTextKeys(new EnTextKeyExtraData(k.data(), u32(k.size())));
    }
    return sp;
}

// Records every state it is told.
class SequenceStateRecorder : public EnSequenceStateListener
{
public:
    void OnStateChanged(EnControllerSequence*, u32 uState) override { m_kStates.push_back(uState); }
    std::vector<u32> m_kStates;
};

class EnControllerSequenceTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};
} // namespace

TEST_F(EnControllerSequenceTest, KeyTimesLoopClampAndStayAtZeroWithoutDuration)
{
    const struct
    {
        f32 m_fDuration;
        u32 m_uCycle;
        f32 m_fStart;
        std::vector<std::pair<f32, f32>> m_kTimes; // update time, key time
    } cases[] = {
        {2.0f,
         EnSequenceData::LOOP,
         Seq::UNSET,
         {{0.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {2.5f, 0.5f}, {4.25f, 0.25f}}},
        {2.0f, EnSequenceData::CLAMP, Seq::UNSET, {{0.0f, 0.0f}, {1.5f, 1.5f}, {2.5f, 2.0f}, {9.0f, 2.0f}}},
        {2.0f, EnSequenceData::CLAMP, -1.0f, {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.5f, 0.5f}}},
        {0.0f, EnSequenceData::LOOP, Seq::UNSET, {{0.0f, 0.0f}, {0.5f, 0.0f}, {3.0f, 0.0f}}},
        // Started late in the manager's time: the first update plays key time 0.
        {2.0f, EnSequenceData::LOOP, Seq::UNSET, {{10.0f, 0.0f}, {10.5f, 0.5f}}},
        {2.0f, EnSequenceData::LOOP, 1.5f, {{3.0f, 1.5f}, {3.75f, 0.25f}}},
    };
    for (const auto& c : cases) {
        EnPointer<Seq> sp = new Seq(SequenceDataOf(c.m_fDuration, c.m_uCycle));
        ASSERT_TRUE(sp->Activate(0, 1.0f, 0.0f, nullptr, c.m_fStart, false, false));
        EXPECT_EQ(sp->GetState(), u32(Seq::ANIMATING));
        for (const auto& t : c.m_kTimes) {
            sp->Update(t.first, 0, true);
            EXPECT_FLOAT_EQ(sp->GetLastScaledTime(), t.second) << c.m_fDuration << " " << c.m_uCycle << " at "
                                                               << t.first;
        }
    }
}

TEST_F(EnControllerSequenceTest, FrequencyScalesAndAStoredTimeIsKeptOnlyWhenAsked)
{
    EnPointer<EnSequenceData> spData = SequenceDataOf(4.0f, EnSequenceData::LOOP);
    spData->SetFrequency(2.0f);
    EnPointer<Seq> sp = new Seq(spData);
    ASSERT_TRUE(sp->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    sp->Update(1.0f, 0, true);
    sp->Update(1.5f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetLastScaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(sp->ComputeScaledTime(-0.5f, false), 3.0f) << "1.0 back by 2 × 1.0 wraps to 3";
    EXPECT_FLOAT_EQ(sp->GetLastTime(), 0.5f);
    EXPECT_FLOAT_EQ(sp->GetUnboundedScaledTime(), 1.0f);
}

TEST_F(EnControllerSequenceTest, EaseInAndOutMoveTheSpinnerAndEndInTheirStates)
{
    EnPointer<Seq> sp = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP));
    SequenceStateRecorder kListener;
    sp->AddStateListener(&kListener);
    ASSERT_TRUE(sp->Activate(0, 1.0f, 0.5f, nullptr, Seq::UNSET, false, true));
    EXPECT_EQ(sp->GetState(), u32(Seq::EASINGIN));
    EXPECT_FALSE(sp->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false)) << "only from inactive";
    sp->Update(1.0f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), 0.0f);
    sp->Update(1.25f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), 0.5f);
    EXPECT_EQ(sp->GetState(), u32(Seq::EASINGIN));
    sp->Update(1.5f, 0, true);
    EXPECT_EQ(sp->GetState(), u32(Seq::ANIMATING));
    EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), 1.0f);

    ASSERT_TRUE(sp->Deactivate(1.0f, false, false, true));
    EXPECT_EQ(sp->GetState(), u32(Seq::EASINGOUT));
    sp->Update(2.0f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), 1.0f);
    sp->Update(2.75f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetEaseSpinner(), 0.25f);
    sp->Update(3.0f, 0, true);
    EXPECT_EQ(sp->GetState(), u32(Seq::INACTIVE));
    EXPECT_EQ(kListener.m_kStates, (std::vector<u32>{Seq::EASINGIN, Seq::EASINGOUT, Seq::INACTIVE}));
    EXPECT_EQ(sp->GetStateListenerCount(), 0u) << "an inactive sequence forgets its listeners";
    EXPECT_FALSE(sp->Deactivate(0.0f, false, false, true));
}

TEST_F(EnControllerSequenceTest, AStopWithoutEaseThenAnActivationResumes)
{
    EnPointer<Seq> sp = new Seq(SequenceDataOf(4.0f, EnSequenceData::LOOP));
    ASSERT_TRUE(sp->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    sp->Update(5.0f, 0, true);
    sp->Update(5.5f, 0, true);
    ASSERT_FLOAT_EQ(sp->GetLastScaledTime(), 0.5f);
    ASSERT_TRUE(sp->Deactivate(0.0f, false, false, false));
    EXPECT_EQ(sp->GetState(), u32(Seq::INACTIVE));
    ASSERT_TRUE(sp->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    sp->Update(5.5f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetLastScaledTime(), 0.5f) << "not back to 0";
    sp->Update(6.0f, 0, true);
    EXPECT_FLOAT_EQ(sp->GetLastScaledTime(), 1.0f);
}

TEST_F(EnControllerSequenceTest, ABlendSourceHoldsItsFrameWhileTheTargetFadesInFromItsStart)
{
    EnPointer<Seq> spSource = new Seq(SequenceDataOf(4.0f, EnSequenceData::LOOP));
    EnPointer<Seq> spTarget = new Seq(SequenceDataOf(4.0f, EnSequenceData::LOOP));
    ASSERT_TRUE(spSource->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    spSource->Update(0.0f, 0, true);
    spSource->Update(1.0f, 0, true);
    ASSERT_TRUE(spSource->Deactivate(0.5f, true, true, false));
    EXPECT_EQ(spSource->GetState(), u32(Seq::TRANSSOURCE));
    EXPECT_TRUE(spSource->GetHoldStartFrame());
    ASSERT_TRUE(spTarget->Activate(1, 1.0f, 0.5f, nullptr, 2.0f, true, false));
    EXPECT_EQ(spTarget->GetState(), u32(Seq::TRANSDEST));
    for (const f32 t : {1.0f, 1.25f}) {
        spSource->Update(t, 0, true);
        spTarget->Update(t, 0, true);
        EXPECT_FLOAT_EQ(spSource->GetLastScaledTime(), 1.0f) << "frozen at " << t;
        EXPECT_FLOAT_EQ(spTarget->GetLastScaledTime(), 1.0f + t);
        EXPECT_FLOAT_EQ(spSource->GetTransitionSpinner(), (1.5f - t) / 0.5f);
        EXPECT_FLOAT_EQ(spTarget->GetTransitionSpinner(), (t - 1.0f) / 0.5f);
    }
    spSource->Update(1.5f, 0, true);
    EXPECT_EQ(spSource->GetState(), u32(Seq::INACTIVE));
    spTarget->Update(1.5f, 0, true);
    EXPECT_EQ(spTarget->GetState(), u32(Seq::ANIMATING));
    spTarget->Update(2.0f, 0, true);
    EXPECT_FLOAT_EQ(spTarget->GetLastScaledTime(), 3.0f) << "the target goes on from its start frame";
}

TEST_F(EnControllerSequenceTest, PartnersNeedMatchingMorphKeysAndNoChainBackToThemselves)
{
    const auto kMorph = {std::pair<f32, const char*>{0.0f, "morph:left"}, {1.0f, "morph:right"}};
    EnPointer<Seq> a = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, kMorph));
    EnPointer<Seq> b = new Seq(SequenceDataOf(4.0f, EnSequenceData::LOOP, kMorph));
    EnPointer<Seq> c = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, kMorph));
    EnPointer<Seq> other = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, {{0.0f, "morph:left"}}));
    EnPointer<Seq> plain = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, {{0.0f, "start"}}));
    ASSERT_TRUE(a->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    ASSERT_TRUE(b->Activate(0, 1.0f, 0.0f, a, Seq::UNSET, false, false));
    ASSERT_TRUE(c->Activate(0, 1.0f, 0.0f, b, Seq::UNSET, false, false));
    // a stops and would follow c: c -> b -> a closes the chain.
    ASSERT_TRUE(a->Deactivate(0.0f, false, false, false));
    EXPECT_FALSE(a->Activate(0, 1.0f, 0.0f, c, Seq::UNSET, false, false));
    EXPECT_FALSE(a->Activate(0, 1.0f, 0.0f, a, Seq::UNSET, false, false));
    EXPECT_EQ(a->GetState(), u32(Seq::INACTIVE));
    EXPECT_FALSE(other->Activate(0, 1.0f, 0.0f, c, Seq::UNSET, false, false)) << "morph:right missing";
    EXPECT_FALSE(plain->Activate(0, 1.0f, 0.0f, c, Seq::UNSET, false, false)) << "no morph: keys";
    EXPECT_FALSE(c->CanSyncTo(plain));
    EXPECT_TRUE(c->CanSyncTo(b));
}

TEST_F(EnControllerSequenceTest, ASyncedSequenceMapsItsPartnersMorphKeys)
{
    const auto kMorph = {std::pair<f32, const char*>{0.0f, "morph:left"}, {1.0f, "morph:right"}};
    EnPointer<Seq> spLeader = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, kMorph));
    EnPointer<Seq> spFollower = new Seq(SequenceDataOf(4.0f, EnSequenceData::LOOP,
                                             {{0.0f, "morph:left"}, {3.0f, "morph:right"}}));
    ASSERT_TRUE(spLeader->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    spLeader->Update(0.0f, 0, true);
    const struct
    {
        f32 m_fLeaderTime, m_fFollowerTime;
    } cases[] = {{0.25f, 0.75f}, {0.5f, 1.5f}, {1.0f, 3.0f}, {1.5f, 3.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(spFollower->FindSyncedTime(spLeader, c.m_fLeaderTime), c.m_fFollowerTime) << c.m_fLeaderTime;

    ASSERT_TRUE(spFollower->Activate(0, 1.0f, 0.0f, spLeader, Seq::UNSET, false, false));
    spLeader->Update(0.5f, 0, true);
    spFollower->Update(0.5f, 0, true);
    EXPECT_FLOAT_EQ(spFollower->GetLastScaledTime(), 1.5f);
}

TEST_F(EnControllerSequenceTest, TheNextKeyIsFoundAheadOrAfterTheWrap)
{
    EnPointer<Seq> sp = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, {{0.5f, "hit"}, {1.5f, "land"}}));
    ASSERT_TRUE(sp->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    sp->Update(10.0f, 0, true);
    const EnPointer<EnTextKeyFilter> spHit = new EnTextKeyExactFilter(EnFixedString("hit"));
    const EnPointer<EnTextKeyFilter> spMiss = new EnTextKeyExactFilter(EnFixedString("miss"));
    EXPECT_FLOAT_EQ(sp->GetTimeOfNextKey(spHit, 10.0f), 10.5f);
    EXPECT_FLOAT_EQ(sp->GetTimeOfNextKey(spHit, 11.0f), 12.5f) << "past the key: the next cycle's";
    EXPECT_EQ(sp->GetTimeOfNextKey(spMiss, 10.0f), Seq::UNSET);
    EXPECT_EQ(sp->GetTimeOfNextKey(nullptr, 10.0f), Seq::UNSET);

    EnPointer<Seq> spClamped = new Seq(SequenceDataOf(2.0f, EnSequenceData::CLAMP, {{0.5f, "hit"}}));
    ASSERT_TRUE(spClamped->Activate(0, 1.0f, 0.0f, nullptr, Seq::UNSET, false, false));
    spClamped->Update(0.0f, 0, true);
    EXPECT_EQ(spClamped->GetTimeOfNextKey(spHit, 1.0f), Seq::UNSET) << "a clamped sequence does not come back";
}

TEST_F(EnControllerSequenceTest, APooledSequenceForgetsItsListenersPartnerAndTextKeys)
{
    const auto kMorph = {std::pair<f32, const char*>{0.0f, "morph:a"}};
    EnPointer<Seq> a = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, kMorph));
    EnPointer<Seq> b = new Seq(SequenceDataOf(2.0f, EnSequenceData::LOOP, kMorph));
    SequenceStateRecorder kListener;
    ASSERT_TRUE(b->Activate(0, -2.0f, 0.0f, a, Seq::UNSET, false, false));
    EXPECT_EQ(b->GetWeight(), 0.0f) << "never negative";
    b->AddStateListener(&kListener);
    b->ResetForPool();
    EXPECT_EQ(b->GetTimeSyncPartner(), nullptr);
    EXPECT_EQ(b->GetTextKeys(), nullptr);
    EXPECT_EQ(b->GetStateListenerCount(), 0u);
}
