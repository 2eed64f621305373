// Person sounds tests: a person without a sound component gets the sound definitions of his sex and age with the
// steps' "material" and the speech's "gender" parameters, his step tags play through them, and a person with a sound
// component keeps its sound object; without the audio layer nothing is read.
#include "ai/ZrPersonAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "media/audio/ZrSoundComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrPersonAnimationHooks.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
class PersonSoundsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ZrInstallPersonAnimationHooks();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        // The game's person sound definitions and parameter groups, at the paths the game reads them from.
        const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Audio";
        for (const char* folder : {"SoundDefs/Character", "SoundParGroups"}) {
            std::filesystem::create_directories((std::filesystem::path("Audio") / folder).parent_path());
            std::filesystem::copy(shipped / folder, std::filesystem::path("Audio") / folder,
                                  std::filesystem::copy_options::recursive);
        }
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
        m_kListener = new ZrCamera();
        ASSERT_TRUE(m_kListener->AttachToActivity(m_kLevel->GetMainActivity()));
        ZrDesignerEventManager::Get()->SetListenerCamera(m_kListener.Get());
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrPersonEntity>& person : m_kPeople) {
            person->DetachAllComponents(false);
            person->DetachFromActivity(false);
        }
        m_kPeople.clear();
        ZrDesignerEventManager::Get()->SetListenerCamera(nullptr);
        m_kListener->DetachFromActivity(false);
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    // A person of the gender in the level, his animation component first, then (unless told not to) his AI.
    ZrPersonAiComponent* MakePerson(const char* gender, ZrSoundComponent* sound = nullptr)
    {
        ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
        person->SetSceneObject(new ZrModel());
        EXPECT_TRUE(person->SetGenderType(ZrLabel8(gender)));
        EXPECT_TRUE(person->AttachToActivity(m_kLevel->GetMainActivity()));
        EXPECT_TRUE(person->AttachComponent(new ZrPersonAnimationComponent()));
        if (sound) {
            EXPECT_TRUE(person->AttachComponent(sound));
        }
        auto* ai = new ZrPersonAiComponent();
        EXPECT_TRUE(person->AttachComponent(ai));
        m_kPeople.push_back(person);
        return ai;
    }

    ZrAudioTestClock m_kClock;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kListener;
    std::vector<ZrRefPtr<ZrPersonEntity>> m_kPeople;
};
} // namespace

// A man, a woman and a kid each get their definition (told by its configurator's name), the steps' group and the
// speech's group attached to their players, and the speech's gender value of their kind.
TEST_F(PersonSoundsTest, EachPersonGetsTheDefinitionsOfHisSexAndAgeWithTheirParameters)
{
    const struct Row
    {
        const char* m_pGender;
        const char* m_pDefinition;
        f32 m_fGender;
    } rows[] = {{"Men", "PersonMale", 0.0f}, {"Women", "PersonFemale", 4.0f}, {"Kids", "PersonTeen", 3.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pGender);
        ZrPersonAiComponent* ai = MakePerson(row.m_pGender);
        ZrDesignerEventComplexPlayerConfigurator* sounds = ai->GetSoundObject();
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(sounds->GetName(), ZrString8(row.m_pDefinition));
        EXPECT_TRUE(sounds->HasConfiguration(ZrLabel8("sound_step")));
        EXPECT_TRUE(sounds->HasAttachedParameter(ZrString8("sound_step")));
        EXPECT_TRUE(sounds->HasAttachedParameter(ZrString8("sound_speech")));
        EXPECT_EQ(ai->GetSpeechGenderValue(), row.m_fGender);
    }
}

// His step tag and the dressing's sound play through his definitions; a person with a sound component keeps its
// sound object.
TEST_F(PersonSoundsTest, StepsPlayThroughTheDefinitionsAndASoundComponentKeepsItsOwn)
{
    ZrPersonAiComponent* ai = MakePerson("Men");
    ASSERT_NE(ai->GetSoundObject(), nullptr);
    ASSERT_TRUE(ZrHandlePersonAnimationSound(ai->GetOwner(), ZrPersonAnimationComponent::SOUND_START, "sound_step"));
    ZrDesignerEventSimplePlayer* step = ai->GetSoundObject()->GetPlayer(ZrString8("sound_step"));
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->IsPlaying());
    ai->StopCurrentState(0);
    EXPECT_EQ(ai->GetSoundObject()->GetKeptPlayerCount(), 0u) << "a stop stops his sounds";

    std::ofstream("Own.xml") << "<stream><object class=\"ZrDesignerEventComplexPlayerConfigurator\" name=\"Own\">"
                                "<object class=\"ZrDesignerEventSimplePlayerConfigurator\" project=\"btv-level\" "
                                "group=\"People\" event=\"Step\" userName=\"sound_step\"/></object></stream>";
    ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrSoundComponentDescriptor> descriptor(new ZrSoundComponentDescriptor());
    ZrRefPtr<ZrSoundComponentDescriptor::Include> include(new ZrSoundComponentDescriptor::Include());
    include->m_strPath = ZrString8("Own.xml");
    include->m_strPath16 = ZrString16().FromUtf8(include->m_strPath);
    descriptor->m_kIncludes.push_back(include);
    auto* component = new ZrSoundComponent();
    ASSERT_TRUE(component->StreamInit(descriptor.Get(), nullptr));
    ZrPersonAiComponent* owned = MakePerson("Women", component);
    ASSERT_NE(component->GetComplexPlayer(), nullptr);
    EXPECT_EQ(owned->GetSoundObject(), component->GetComplexPlayer());
    EXPECT_TRUE(owned->GetSoundObject()->HasAttachedParameter(ZrString8("sound_step")));
}
