// ZrMatchSoundComponent tests: the sound set follows the kind of day, the game's match sounds play by name (once
// while playing when asked), an unknown name or a level without directors plays nothing and reports nothing.
#include "match/ZrMatchSoundComponent.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "game/flow/ZrPhaseDirector.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace
{
class MatchSoundTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        // The game's two sound sets, named as the game's configuration names them.
        for (const char* file : {"LevelMatch.xml", "LevelTraining.xml"})
            std::filesystem::copy_file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Audio/SoundDefs/Match/" + file, file);
        std::ofstream("Config.xml") << "<players><player name=\"LEVEL_MATCH\" value=\"LevelMatch.xml\"/>"
                                       "<player name=\"LEVEL_TRAINING\" value=\"LevelTraining.xml\"/></players>";
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_kLevel = new ZrLevel();
    }
    void TearDown() override
    {
        m_kLevel->DetachAll();
        m_kLevel = nullptr;
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    // The directors of the day, then the sound component.
    ZrMatchSoundComponent* Attach(bool directors, ZrPhaseDirector::DayType day)
    {
        if (directors) {
            ZrRefPtr<ZrAudioDirector> audio(new ZrAudioDirector());
            ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
            EXPECT_TRUE(m_kLevel->AttachComponent(audio.Get()));
            EXPECT_TRUE(audio->LoadConfiguration(ZrPath(u"Config.xml")));
            EXPECT_TRUE(m_kLevel->AttachComponent(phases.Get()));
            if (day == ZrPhaseDirector::DAYTYPE_MATCH)
                phases->StartDay(day);
        }
        ZrRefPtr<ZrMatchSoundComponent> sounds(new ZrMatchSoundComponent());
        EXPECT_TRUE(m_kLevel->AttachComponent(sounds.Get()));
        return ZrMatchSoundComponent::FindInLevel(m_kLevel.Get());
    }

    ZrAudioTestClock m_kClock;
    ZrRefPtr<ZrLevel> m_kLevel;
};
} // namespace

TEST_F(MatchSoundTest, AMatchDayPlaysTheMatchSetAndAnyOtherDayTheTrainingSet)
{
    ZrMatchSoundComponent* sounds = Attach(true, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8("LEVEL_MATCH"));
    ASSERT_NE(sounds->GetSoundPlayers(), nullptr);
    for (const char* name : {"WHISTLE", "CROWD_CHEER", "BALL_KICK"}) {
        EXPECT_TRUE(sounds->PlaySound(ZrConstString8(name), nullptr, false)) << name;
        ZrDesignerEventSimplePlayer* player = sounds->GetSoundPlayers()->GetPlayer(ZrConstString8(name));
        ASSERT_NE(player, nullptr) << name;
        EXPECT_TRUE(player->IsPlaying()) << name;
    }
    // Only when not playing: the whistle still sounds, so nothing starts.
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, true));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("NO_SUCH_SOUND"), nullptr, false));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, mark), "");

    // The crowd's cheer takes its intensity from the value (within the parameter's range); the whistle has none.
    ZrDesignerEventSimplePlayer* crowd = sounds->GetSoundPlayers()->GetPlayer(ZrConstString8("CROWD_CHEER"));
    for (const auto& [value, expected] : {std::pair{0.7f, 0.7f}, std::pair{3.0f, 1.0f}, std::pair{0.0f, 0.0f}}) {
        crowd->Stop();
        ASSERT_TRUE(sounds->PlaySound(ZrConstString8("CROWD_CHEER"), nullptr, false, value)) << value;
        ASSERT_TRUE(crowd->GetInstance() && crowd->GetInstance()->GetHandle());
        ZrSound::EventParameter* intensity = nullptr;
        ASSERT_EQ(crowd->GetInstance()->GetHandle()->getParameter("intensity", &intensity), 0);
        f32 read = -1.0f;
        intensity->getValue(&read);
        EXPECT_EQ(read, expected) << value;
    }
    EXPECT_TRUE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false, 0.5f));

    m_kLevel->DetachAll();
    sounds = Attach(true, ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8("LEVEL_TRAINING"));
    EXPECT_TRUE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false));
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("CROWD_CHEER"), nullptr, false)) << "no crowd at training";
}

TEST_F(MatchSoundTest, WithoutTheDirectorsNothingPlays)
{
    ZrMatchSoundComponent* sounds = Attach(false, ZrPhaseDirector::DAYTYPE_MATCH);
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->GetSoundSet(), ZrLabel8());
    EXPECT_EQ(sounds->GetSoundPlayers(), nullptr);
    EXPECT_FALSE(sounds->PlaySound(ZrConstString8("WHISTLE"), nullptr, false));
}
