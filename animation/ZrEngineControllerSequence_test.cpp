// ZrEngineControllerSequence tests: which text keys become sound tags and under which name; the tags a sequence's data
// gives; a sound tag fires once per pass at its key time over the frequency, a clamped sequence's only once; start and
// end tags reach no listener; a stopped sequence's pending sound ends are handed over when it goes.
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
    // Data of the given length and cycle with the keys, wrapped as the sequence manager does.
    ZrRefPtr<ZrEngineSequenceData> Data(f32 length, u32 cycle, std::vector<std::pair<f32, const char*>> keys)
    {
        EnPointer<EnSequenceData> data = new EnSequenceData(EnFixedString("Kick"), length, cycle);
        if (!keys.empty()) {
            std::vector<EnTextKey> textKeys;
            for (const auto& key : keys)
                textKeys.emplace_back(key.first, EnFixedString(key.second));
            data->SetTextKeys(new EnTextKeyExtraData(textKeys.data(), u32(textKeys.size())));
        }
        return ZrRefPtr<ZrEngineSequenceData>(new ZrEngineSequenceData(data.Get()));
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
    ZrRefPtr<ZrEngineControllerManager> m_spManager{new ZrEngineControllerManager(nullptr, nullptr, false, 0.0f)};
    Recorder m_kRecorder;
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

    ZrRefPtr<ZrEngineSequenceData> data = Data(2.0f, EnSequenceData::LOOP,
                                               {{0.0f, "start"}, {0.5f, "footstep_left"}, {0.7f, "sound"},
                                                {1.0f, "sound_kick"}, {1.5f, "sound_kick_end"}, {2.0f, "end"}});
    EXPECT_FLOAT_EQ(data->GetTextKeyTime("sound_kick"), 1.0f);
    EXPECT_EQ(data->GetTextKeyTime("nothing"), -3.4028235e38f);
    ZrEngineControllerSequence* sequence = m_spManager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, 2.0f, 0.0f);
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->GetTagCount(), 2u);
    EXPECT_EQ(sequence->GetTagAt(0)->GetType(), ZrEngineSequenceDataTag::TAG_SOUND);
    EXPECT_FLOAT_EQ(sequence->GetTagAt(0)->GetTime(), 0.5f) << "key time over the frequency";
    EXPECT_EQ(sequence->GetTagAt(1)->GetType(), ZrEngineSequenceDataTag::TAG_SOUND_END);
    EXPECT_STREQ(sequence->GetTagAt(1)->GetName().CStr(), "sound_kick");
    EXPECT_TRUE(sequence->GetTagAt(0)->IsArmed());
    EXPECT_EQ(sequence->GetTagAt(2), nullptr);

    // Data without text keys, or without engine data, gives no tags.
    for (ZrRefPtr<ZrEngineSequenceData> bare : {Data(1.0f, EnSequenceData::LOOP, {}),
                                                ZrRefPtr<ZrEngineSequenceData>(
                                                    new ZrEngineSequenceData(nullptr, ZrString8("Bare"), 1.0f))}) {
        ZrEngineControllerSequence* plain = m_spManager->ActivateSequence(bare.Get(), 0, 1.0f, 0.0f, 1.0f, 0.0f);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(plain->GetTagCount(), 0u);
    }
}

TEST_F(ZrEngineControllerSequenceTest, ASoundTagFiresOncePerPassAndAClampedSequencesOnlyOnce)
{
    m_spManager->AddTagListener(&m_kRecorder);
    m_spManager->AddTagListener(&m_kRecorder);
    Step(10.0f);
    // At frequency 2 a pass lasts 1 s and the key at 1.0 comes 0.5 s into it.
    ZrRefPtr<ZrEngineSequenceData> loop = Data(2.0f, EnSequenceData::LOOP, {{1.0f, "sound_kick"}});
    ASSERT_NE(m_spManager->ActivateSequence(loop.Get(), 0, 1.0f, 0.0f, 2.0f, 0.0f), nullptr);
    for (int i = 0; i < 12; ++i)
        Step(0.25f);
    // Not at the instant itself (10.5), but at the first update past it, then once a pass; one listener, once.
    EXPECT_EQ(m_kRecorder.times, (std::vector<f32>{10.75f, 11.75f, 12.75f}));
    m_spManager->DeactivateAllSequences(0.0f);
    m_spManager->ReleaseInactiveSequences();

    m_kRecorder.times.clear();
    ZrRefPtr<ZrEngineSequenceData> clamp = Data(1.0f, EnSequenceData::CLAMP, {{0.5f, "sound_whistle"}});
    ASSERT_NE(m_spManager->ActivateSequence(clamp.Get(), 0, 1.0f, 0.0f, 1.0f, 0.0f), nullptr);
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
        Data(4.0f, EnSequenceData::LOOP, {{0.1f, "sound_run"}, {3.9f, "sound_run_end"}});
    ASSERT_NE(m_spManager->ActivateSequence(data.Get(), 0, 1.0f, 0.0f, 1.0f, 0.0f), nullptr);
    Step(0.5f);
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].second, u32(ZrEngineSequenceDataTag::TAG_SOUND));
    m_spManager->DeactivateAllSequences(0.0f);
    EXPECT_EQ(second.heard.size(), 1u) << "the sequence stays until it is dropped";
    m_spManager->ReleaseInactiveSequences();
    ASSERT_EQ(second.heard.size(), 2u);
    EXPECT_EQ(second.heard[1], (std::pair<std::string, u32>{"sound_run", ZrEngineSequenceDataTag::TAG_SOUND_END}));
    m_spManager->RemoveTagListener(&second);
    m_spManager->RemoveTagListener(&m_kRecorder);
    EXPECT_FALSE(m_spManager->DispatchTag(sound.Get()));
}
