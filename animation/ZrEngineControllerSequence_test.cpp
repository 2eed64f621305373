// ZrEngineControllerSequence tests: which text keys become sound tags and under which name; the tags a sequence's data
// gives; a sound tag fires once per pass at its key time over the frequency, a clamped sequence's only once; start and
// end tags reach no listener; a stopped sequence's pending sound ends are handed over when it goes; the engine
// sequence's reads and writes: the next key's time, the weight, a reactivation that resumes, and one after the
// update retired it.
#include "animation/ZrEngineControllerManager.h"

#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "scene/ZrUpdateContext.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
struct Recorder : ZrAnimationTagListener
{
    bool HandleTag(ZrEngineSequenceDataTag* tag, u32) override
    {
        heard.push_back({tag->GetName().CStr(), tag->GetType()});
        times.push_back(now);
        return handles;
    }
    std::vector<std::pair<std::string, u32>> heard;
    std::vector<f32> times;
    f32 now = 0.0f;
    bool handles = true;
};

class ZrEngineControllerSequenceTest : public testing::Test
{
protected:
    // Data of the given length and cycle with the keys, wrapped as the sequence manager does and registered.
    ZrRefPtr<ZrEngineSequenceData> Data(const char* name, f32 length, u32 cycle,
                                        std::vector<std::pair<f32, const char*>> keys)
    {
        EnPointer<EnSequenceData> data = new EnSequenceData(EnFixedString(name), length, cycle);
        if (!keys.empty()) {
            std::vector<EnTextKey> textKeys;
            for (const auto& key : keys)
                textKeys.emplace_back(key.first, EnFixedString(key.second));
            data->SetTextKeys(new EnTextKeyExtraData(textKeys.data(), u32(textKeys.size())));
        }
        ZrRefPtr<ZrEngineSequenceData> wrapped(new ZrEngineSequenceData(data.Get()));
        EXPECT_TRUE(m_spManager->AddSequenceData(wrapped.Get()));
        return wrapped;
    }
    ZrEngineControllerSequence* Play(ZrEngineSequenceData* data, f32 frequency)
    {
        return m_spManager->ActivateSequence(data, 0, 1.0f, 0.0f, frequency, 0.0f, -1.0f);
    }
    void Step(f32 seconds)
    {
        m_kContext.SetUpdateTimeDelta(seconds);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + seconds);
        m_kRecorder.now = m_kContext.GetUpdateTime();
        m_spManager->Update(m_kContext);
    }

    EnTestEngineScope m_kEngine;
    ZrUpdateContext m_kContext;
    // Before the manager: its release hands the pending sound ends to the listeners.
    Recorder m_kRecorder;
    ZrRefPtr<ZrEngineControllerManager> m_spManager{new ZrEngineControllerManager(nullptr, nullptr, false, 0.0f)};
};
} // namespace

TEST_F(ZrEngineControllerSequenceTest, OnlySoundKeysBecomeTagsAndASoundEndKeepsTheSoundsName)
{
    const struct
    {
        const char* m_pcKey;
        bool m_bRecognised;
        u32 m_uType;
        const char* m_pcName;
    } cases[] = {
        {"sound_kick", true, ZrEngineSequenceDataTag::TAG_SOUND, "sound_kick"},
        {"sound_kick_end", true, ZrEngineSequenceDataTag::TAG_SOUND_END, "sound_kick"},
        {"sound_end", true, ZrEngineSequenceDataTag::TAG_SOUND_END, "sound"},
        {"start", true, ZrEngineSequenceDataTag::TAG_START, "start"},
        {"end", true, ZrEngineSequenceDataTag::TAG_END, "end"},
        {"sound", false, 0, ""},
        {"footstep_left", false, 0, ""},
        {"soundtrack_a", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const auto& c : cases) {
        ZrRefPtr<ZrEngineSequenceDataTag> tag(new ZrEngineSequenceDataTag(nullptr, c.m_pcKey, 1.0f));
        EXPECT_EQ(tag->IsRecognised(), c.m_bRecognised) << c.m_pcKey;
        EXPECT_EQ(u32(tag->GetType()), c.m_uType) << c.m_pcKey;
        EXPECT_STREQ(tag->GetName().CStr(), c.m_pcName) << c.m_pcKey;
        EXPECT_FALSE(tag->IsArmed());
    }

    ZrRefPtr<ZrEngineSequenceData> data = Data("Kick", 2.0f, EnSequenceData::LOOP,
                                               {{0.0f, "start"}, {0.5f, "footstep_left"}, {0.7f, "sound"},
                                                {1.0f, "sound_kick"}, {1.5f, "sound_kick_end"}, {2.0f, "end"}});
    EXPECT_FLOAT_EQ(data->GetTextKeyTime("sound_kick"), 1.0f);
    EXPECT_EQ(data->GetTextKeyTime("nothing"), -3.4028235e38f);
    ZrEngineControllerSequence* sequence = Play(data.Get(), 2.0f);
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetTagCount(), 2u);
    EXPECT_EQ(sequence->GetTagAt(0)->GetType(), ZrEngineSequenceDataTag::TAG_SOUND);
    EXPECT_FLOAT_EQ(sequence->GetTagAt(0)->GetTime(), 0.5f) << "key time over the frequency";
    EXPECT_EQ(sequence->GetTagAt(1)->GetType(), ZrEngineSequenceDataTag::TAG_SOUND_END);
    EXPECT_STREQ(sequence->GetTagAt(1)->GetName().CStr(), "sound_kick");
    EXPECT_TRUE(sequence->GetTagAt(0)->IsArmed());
    EXPECT_EQ(sequence->GetTagAt(2), nullptr);

    // Data without text keys gives no tags; a sequence without data neither a data wrapper nor tags.
    ZrRefPtr<ZrEngineSequenceData> bare = Data("Bare", 1.0f, EnSequenceData::LOOP, {});
    ZrEngineControllerSequence* plain = Play(bare.Get(), 1.0f);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetSequenceData(), nullptr);
    EXPECT_EQ(plain->GetTagCount(), 0u);
    ZrRefPtr<ZrEngineControllerSequence> empty(
        new ZrEngineControllerSequence(new EnControllerSequence(nullptr), m_spManager.Get(), 0.0f));
    EXPECT_EQ(empty->GetSequenceData(), nullptr);
    EXPECT_EQ(empty->GetTagCount(), 0u);
}

TEST_F(ZrEngineControllerSequenceTest, ASoundTagFiresOncePerPassAndAClampedSequencesOnlyOnce)
{
    m_spManager->AddTagListener(&m_kRecorder);
    m_spManager->AddTagListener(&m_kRecorder);
    Step(10.0f);
    // At frequency 2 a pass lasts 1 s and the key at 1.0 comes 0.5 s into it.
    ZrRefPtr<ZrEngineSequenceData> loop = Data("Loop", 2.0f, EnSequenceData::LOOP, {{1.0f, "sound_kick"}});
    ASSERT_NE(Play(loop.Get(), 2.0f), nullptr);
    for (int i = 0; i < 12; ++i)
        Step(0.25f);
    // Not at the instant itself (10.5), but at the first update past it, then once a pass; one listener, once.
    EXPECT_EQ(m_kRecorder.times, (std::vector<f32>{10.75f, 11.75f, 12.75f}));
    m_spManager->DeactivateAll(0.0f);
    m_spManager->RemoveStopped();

    m_kRecorder.times.clear();
    ZrRefPtr<ZrEngineSequenceData> clamp = Data("Clamp", 1.0f, EnSequenceData::CLAMP, {{0.5f, "sound_whistle"}});
    ASSERT_NE(Play(clamp.Get(), 1.0f), nullptr);
    for (int i = 0; i < 12; ++i)
        Step(0.25f);
    EXPECT_EQ(m_kRecorder.times, (std::vector<f32>{13.75f})) << "one pass from 13.0 to 14.0";
}

TEST_F(ZrEngineControllerSequenceTest, StartAndEndTagsReachNoListenerAndAStoppedSequenceEndsItsSounds)
{
    Recorder second;
    m_kRecorder.handles = false;
    m_spManager->AddTagListener(&m_kRecorder);
    m_spManager->AddTagListener(&second);
    for (const char* key : {"start", "end", "footstep_left"}) {
        ZrRefPtr<ZrEngineSequenceDataTag> tag(new ZrEngineSequenceDataTag(nullptr, key, 0.0f));
        EXPECT_FALSE(m_spManager->DispatchTag(tag.Get())) << key;
    }
    EXPECT_TRUE(m_kRecorder.heard.empty());
    ZrRefPtr<ZrEngineSequenceDataTag> sound(new ZrEngineSequenceDataTag(nullptr, "sound_cheer", 0.0f));
    EXPECT_TRUE(m_spManager->DispatchTag(sound.Get())) << "the second listener handles it";
    EXPECT_EQ(m_kRecorder.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u);

    m_kRecorder.heard.clear();
    second.heard.clear();
    ZrRefPtr<ZrEngineSequenceData> data =
        Data("Run", 4.0f, EnSequenceData::LOOP, {{0.1f, "sound_run"}, {3.9f, "sound_run_end"}});
    ASSERT_NE(Play(data.Get(), 1.0f), nullptr);
    Step(0.5f);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].second, u32(ZrEngineSequenceDataTag::TAG_SOUND));
    m_spManager->DeactivateAll(0.0f);
    EXPECT_EQ(second.heard.size(), 1u) << "the sequence stays until it is dropped";
    EXPECT_EQ(m_spManager->GetSequenceCount(), 1u);
    Step(0.1f);
    EXPECT_EQ(m_spManager->GetSequenceCount(), 0u) << "the next update drops it";
    ASSERT_EQ(second.heard.size(), 2u);
    EXPECT_EQ(second.heard[1], (std::pair<std::string, u32>{"sound_run", ZrEngineSequenceDataTag::TAG_SOUND_END}));
    m_spManager->RemoveTagListener(&second);
    m_spManager->RemoveTagListener(&m_kRecorder);
    EXPECT_FALSE(m_spManager->DispatchTag(sound.Get()));
}

TEST_F(ZrEngineControllerSequenceTest, TheNextKeysTimeTheWeightAndAReactivationThatResumes)
{
    Step(10.0f);
    ZrRefPtr<ZrEngineSequenceData> data = Data("Strike", 2.0f, EnSequenceData::LOOP, {{1.0f, "touchball"}});
    // An inactive engine sequence is never advanced: its offset stays unset.
    ZrRefPtr<ZrEngineControllerSequence> idle(
        new ZrEngineControllerSequence(new EnControllerSequence(data->GetEngineSequence()), m_spManager.Get(), 10.0f));
    EXPECT_EQ(idle->GetOffset(), -3.4028235e38f);
    EXPECT_EQ(idle->GetTextKeyTime("touchball", 10.0f), -3.4028235e38f);
    idle = nullptr;

    ZrEngineControllerSequence* sequence = Play(data.Get(), 2.0f);
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(sequence->GetTextKeyTime("touchball", 10.0f), 10.5f) << "key 1.0 at frequency 2";
    EXPECT_EQ(sequence->GetTextKeyTime("nothing", 10.0f), -3.4028235e38f);
    EXPECT_TRUE(sequence->IsLooped());
    EXPECT_FLOAT_EQ(sequence->GetTimeRatio(), 1.0f);
    for (const f32 weight : {0.25f, -0.5f, 1.0f}) {
        sequence->SetWeight(weight);
        EXPECT_EQ(sequence->GetWeight(), weight < 0.0f ? 0.0f : weight);
    }

    // Half a second at frequency 1 reaches key time 0.5; stopped and reactivated from the unset start frame it
    // goes on from there, where a start frame of 0 begins again.
    ZrRefPtr<ZrEngineSequenceData> walk = Data("Stroll", 2.0f, EnSequenceData::LOOP, {});
    for (const f32 start : {-3.4028235e38f, 0.0f}) {
        SCOPED_TRACE(start);
        ZrRefPtr<ZrEngineControllerSequence> held(Play(walk.Get(), 1.0f));
        ASSERT_NE(held, nullptr);
        Step(0.5f);
        EXPECT_FLOAT_EQ(held->GetCurrentTime(), 0.5f);
        const i32 id = held->GetId();
        ASSERT_TRUE(held->Deactivate(0.0f, false, false));
        EXPECT_EQ(held->GetState(), ZrEngineControllerSequence::STATE_INACTIVE);
        ASSERT_TRUE(held->Reactivate(m_spManager.Get(), 0, 1.0f, 0.0f, -1.0f, start, false, false));
        EXPECT_GT(held->GetId(), id) << "a new activation id";
        EXPECT_EQ(held->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
        Step(0.25f);
        EXPECT_FLOAT_EQ(held->GetCurrentTime(), start == 0.0f ? 0.25f : 0.75f);
        m_spManager->DeactivateAll(0.0f);
        Step(0.1f);
    }
}

// A sequence stopped and then retired by the manager's update (as a layer is when it is kept switched off) plays
// again when it is reactivated: it eases in and runs on, advancing, listed among the manager's sequences; a second
// stop and update retire it again.
TEST_F(ZrEngineControllerSequenceTest, ASequenceRetiredByAnUpdatePlaysAgainWhenReactivated)
{
    ZrRefPtr<ZrEngineSequenceData> look = Data("Look", 2.0f, EnSequenceData::LOOP, {});
    ZrRefPtr<ZrEngineControllerSequence> held(Play(look.Get(), 1.0f));
    ASSERT_NE(held, nullptr);
    Step(0.5f);
    for (u32 round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(held->Deactivate(0.0f, false, false));
        Step(0.1f);
        EXPECT_EQ(m_spManager->GetSequenceCount(), 0u) << "the update retired it";
        ASSERT_TRUE(held->Reactivate(m_spManager.Get(), 10, 0.5f, 0.2f, -1.0f, 0.0f, false, false));
        EXPECT_EQ(m_spManager->GetSequenceCount(), 1u);
        EXPECT_EQ(m_spManager->GetSequenceAt(0), held.Get());
        Step(0.1f);
        EXPECT_EQ(held->GetState(), u32(EnControllerSequence::EASINGIN)) << "half way in";
        Step(0.15f);
        EXPECT_EQ(held->GetState(), ZrEngineControllerSequence::STATE_RUNNING);
        EXPECT_EQ(held->GetPriority(), 10);
        EXPECT_FLOAT_EQ(held->GetWeight(), 0.5f);
        Step(0.25f);
        EXPECT_FLOAT_EQ(held->GetCurrentTime(), 0.5f) << "from its start frame, half a second on";
    }
}
