// Audio module tests: the module's classes carry their fixed type ids, and the least forms of the reverb, the audio
// entity component's base and the dynamic sound answer as they should until their sound-system parts exist.
#include "media/audio/ZrAudioModule.h"

#include "media/audio/ZrAudioDynamicSound.h"
#include "media/audio/ZrAudioObject.h"
#include "media/audio/ZrDesignerEventComponent.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventReverb.h"
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AudioModuleTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
    void TearDown() override { ZrStopAudioForTests(); }
};
} // namespace

TEST_F(AudioModuleTest, EveryClassOfTheModuleHasItsFixedTypeId)
{
    ZrLibraryModule::Start(ZrAudioModule::Get());
    const struct
    {
        u32 m_uIndex;
        const char* m_pName;
    } table[] = {{3, "ZrAudioObject"},
                 {5, "ZrAudioObject::Descriptor"},
                 {22, "ZrDesignerEventManager"},
                 {23, "ZrDesignerEventProject"},
                 {24, "ZrDesignerEventGroup"},
                 {25, "ZrDesignerEvent"},
                 {26, "ZrDesignerEventParameter"},
                 {27, "ZrDesignerEventCategory"},
                 {28, "ZrDesignerChannelGroup"},
                 {29, "ZrDesignerEventReverb"},
                 {30, "ZrDesignerEventFSB"},
                 {31, "ZrDesignerEventMusic"},
                 {32, "ZrDesignerEventMusicCue"},
                 {33, "ZrDesignerEventMusicParameter"},
                 {34, "ZrDesignerEventMusicCuePrompt"},
                 {35, "ZrDesignerEventModifier"},
                 {36, "ZrDesignerEventInstance"},
                 {37, "ZrDesignerEventQueueEntry"},
                 {38, "ZrDesignerEventQueue"},
                 {39, "ZrDesignerEventComponent"},
                 {44, "ZrDesignerEventSimplePlayer"},
                 {45, "ZrDesignerEventSimplePlayerConfigurator"},
                 {47, "ZrDesignerEventComplexPlayerConfigurator"},
                 {48, "ZrDesignerEventComplexPlayerDescriptor"},
                 {49, "ZrAttachedParameter"},
                 {50, "ZrAttached3DAttributes"},
                 {51, "ZrDesignerEventSimplePlayerDescriptor"},
                 {52, "ZrAttachedParameterConfig"},
                 {53, "ZrAudioDynamicSound"}};
    for (const auto& row : table) {
        ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(row.m_pName);
        ASSERT_NE(type, nullptr) << row.m_pName;
        EXPECT_EQ(type->GetTypeId(), (4u << 24) + row.m_uIndex * 256) << row.m_pName;
        EXPECT_EQ(ZrRttiManager::GetRttiById(type->GetTypeId()), type) << row.m_pName;
    }
}

TEST_F(AudioModuleTest, TheReverbKeepsItsMuteAndPauseAndDescribesItselfAsAnAudioObject)
{
    ZrRefPtr<ZrDesignerEventReverb> reverb(new ZrDesignerEventReverb());
    ZrAudioObject* object = reverb.Get();
    EXPECT_FALSE(object->IsMuted());
    EXPECT_FALSE(object->IsPaused());
    object->SetMuted(true);
    EXPECT_TRUE(object->IsMuted());
    EXPECT_FALSE(object->IsPaused());
    object->SetPaused(true);
    object->SetMuted(false);
    EXPECT_FALSE(object->IsMuted());
    EXPECT_TRUE(object->IsPaused());
    ZrRefPtr<ZrDescriptor> descriptor;
    reverb->CreateDescriptor(descriptor);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->GetRtti(), ZrAudioObject::Descriptor::GetStaticRtti());
    ZrRefPtr<ZrDesignerEventComponent> component(new ZrDesignerEventComponent());
    EXPECT_EQ(component->GetRtti(), ZrDesignerEventComponent::GetStaticRtti());
}

// The sound system makes no sounds the program writes itself yet: no dynamic sound is made, with or without a system,
// and releasing one the manager does not hold changes nothing.
TEST_F(AudioModuleTest, DynamicSoundsAreRefusedUntilTheSoundSystemMakesThem)
{
    ZrDesignerEventManager::CreateInstance();
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    EXPECT_EQ(audio->CreateDynamicSound(44100, 2, 1.0f), nullptr);
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    EXPECT_EQ(audio->CreateDynamicSound(44100, 2, 1.0f), nullptr);
    EXPECT_EQ(audio->CreateDynamicSound(0, 2, 1.0f), nullptr);
    audio->ReleaseDynamicSound(nullptr);
    audio->ReleaseAllDynamicSounds();
    EXPECT_EQ(ZrAudioDynamicSound::Create(nullptr, 2, 44100, 1.0f), nullptr);
}
