// Player configurator tests: configurations read from XML, players made by name and kept, children asked first, the
// manager's root configurator, and the audio director's configuration, prepared players, sounds and timed fades.
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"

#include "app/ZrLevel.h"
#include "gui/ZrGuiObject.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
class PlayerConfiguratorTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrStartSceneForTests();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        ZrStopAudioForTests();
        ZrTempFolderFixture::TearDown();
    }
    static void WriteText(const std::string& name, const std::string& text)
    {
        std::ofstream(name) << text;
        if (ZrXmlDocManager::GetInstance())
            ZrXmlDocManager::GetInstance()->FlushCache();
    }
    // A configurator document of the entries (each an "object" element's attributes and children).
    static std::string Document(const std::string& entries)
    {
        return "<stream><object class=\"ZrDesignerEventComplexPlayerConfigurator\" name=\"Sounds\">" + entries +
               "</object></stream>";
    }
    static std::string Entry(const std::string& attributes, const std::string& children = "")
    {
        return "<object class=\"ZrDesignerEventSimplePlayerConfigurator\" " + attributes + ">" + children +
               "</object>";
    }
    // A sound of the test project under its own name.
    static ZrDesignerEventPlayerConfig Config(const char* name, const char* project = "Test")
    {
        ZrDesignerEventPlayerConfig config;
        config.m_strName = ZrString8(name);
        config.m_strProject = ZrString8(project);
        config.m_strGroup = ZrString8("G\\Sub");
        config.m_strEvent = ZrString8("oneshot");
        config.m_strUserName = ZrString8(name);
        return config;
    }
    void Step(f64 seconds)
    {
        m_kClock.m_dNow += seconds;
        m_kContext.SetUpdateTime(static_cast<f32>(m_kClock.m_dNow));
        ZrDesignerEventManager::Get()->Update(m_kContext);
    }
    u32 Warnings(const char* text) const { return ZrTestCountLogAfter(ZrLogger::WARNING, m_uMark, text); }
    u32 Errors(const char* text) const { return ZrTestCountLogAfter(ZrLogger::ERROR, m_uMark, text); }

    u32 m_uMark = 0;
    ZrAudioTestClock m_kClock;
    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrSceneObject> m_kOwner{new ZrSceneObject()};
};
} // namespace

// Two documents naming the same sound share one stored record; a sound that differs only in its offset is another.
TEST_F(PlayerConfiguratorTest, EqualConfigurationsAreStoredOnceForTheWholeProcess)
{
    const std::string door = Entry("project=\"Test\" group=\"G\\Sub\" event=\"oneshot\" userName=\"SharedDoor\"", "<offset value=\"1 2 3\"/>");
    WriteText("First.xml", Document(door));
    WriteText("Second.xml", Document(door + Entry("project=\"Test\" group=\"G\\Sub\" event=\"click\" userName=\"SharedBell\"")));
    WriteText("Moved.xml",
              Document(Entry("project=\"Test\" group=\"G\\Sub\" event=\"oneshot\" userName=\"SharedDoor\"", "<offset value=\"1 2 4\"/>")));
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> first =
        ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"First.xml"));
    const u32 stored = ZrDesignerEventPlayerConfigRegistry::GetCount();
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> second =
        ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"Second.xml"));
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> moved =
        ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"Moved.xml"));
    ASSERT_TRUE(first && second && moved);
    // The bell and the moved door are new; the door is shared.
    EXPECT_EQ(ZrDesignerEventPlayerConfigRegistry::GetCount(), stored + 2);

    ZrDesignerEventPlayerConfig config;
    config.m_strName = ZrString8("SharedDoor");
    config.m_strProject = ZrString8("Test");
    config.m_strGroup = ZrString8("G\\Sub");
    config.m_strEvent = ZrString8("oneshot");
    config.m_strUserName = ZrString8("SharedDoor");
    config.m_vOffset = ZrVec3(1.0f, 2.0f, 3.0f);
    const ZrDesignerEventPlayerConfig* record = ZrDesignerEventPlayerConfigRegistry::Insert(config);
    EXPECT_EQ(ZrDesignerEventPlayerConfigRegistry::Insert(config), record);
    config.m_vOffset.m_fZ = 4.0f;
    const ZrDesignerEventPlayerConfig* other = ZrDesignerEventPlayerConfigRegistry::Insert(config);
    EXPECT_NE(other, record);
    EXPECT_FLOAT_EQ(other->m_vOffset.m_fZ, 4.0f);
    EXPECT_EQ(ZrDesignerEventPlayerConfigRegistry::GetCount(), stored + 2);
    // The players made from a shared record still play at its offset.
    second->SetOwner(m_kOwner.Get());
    moved->SetOwner(m_kOwner.Get());
    ZrDesignerEventSimplePlayer* player = second->GetPlayer(ZrConstString8("SharedDoor"));
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->GetOffset().m_fZ, 3.0f);
    ASSERT_NE(moved->GetPlayer(ZrConstString8("SharedDoor")), nullptr);
    EXPECT_FLOAT_EQ(moved->GetPlayer(ZrConstString8("SharedDoor"))->GetOffset().m_fZ, 4.0f);
}

TEST_F(PlayerConfiguratorTest, ConfigurationsAreReadFromTheirObjectElements)
{
    WriteText("Sounds.xml",
              Document(Entry("project=\"Test\" group=\"G\\Sub\" event=\"click\" userName=\"DOOR_OPEN\" mode=\"2d\"",
                             "<play_auto value=\"true\"/><offset value=\"1 2 3\"/>") +
                       Entry("project=\"Test\" group=\"G\\Sub\" event=\"loop\" userName=\"Crowd\" mode=\"2D\"",
                             "<not_moving value=\"true\"/><other value=\"1\"/>") +
                       "<object class=\"ZrObject\" name=\"Skipped\"/>"));
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> sounds =
        ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"Sounds.xml"));
    ASSERT_TRUE(sounds);
    sounds->SetOwner(m_kOwner.Get());
    sounds->Update();
    Step(0.01);
    // The user name names the sound: the event's name finds nothing; the automatic one plays.
    EXPECT_EQ(sounds->GetPlayer(ZrConstString8("Door")), nullptr);
    ZrDesignerEventSimplePlayer* door = sounds->GetPlayer(ZrConstString8("DOOR_OPEN"));
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->IsPlaying());
    EXPECT_TRUE(door->Is2D());
    EXPECT_FALSE(door->IsNotMoving());
    EXPECT_FLOAT_EQ(door->GetOffset().m_fY, 2.0f);
    // Only "2d" itself is 2D; not_moving sets its own bit and leaves play_auto alone.
    ZrDesignerEventSimplePlayer* crowd = sounds->GetPlayer(ZrConstString8("Crowd"));
    ASSERT_NE(crowd, nullptr);
    EXPECT_FALSE(crowd->Is2D());
    EXPECT_TRUE(crowd->IsNotMoving());
    EXPECT_FALSE(crowd->IsPlayAuto());
    EXPECT_FALSE(crowd->IsPlaying());

    // A configuration without its event fails the whole document.
    WriteText("Bad.xml", Document(Entry("project=\"Test\" group=\"G\\Sub\"")));
    EXPECT_FALSE(ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"Bad.xml")));
    EXPECT_EQ(Errors("Cannot find a \"event\" attribute"), 1u);
}

TEST_F(PlayerConfiguratorTest, PlayersAreKeptByNameAndChildrenAnswerFirst)
{
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> root(new ZrDesignerEventComplexPlayerConfigurator());
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> child(new ZrDesignerEventComplexPlayerConfigurator());
    root->AddConfiguration(Config("Whistle"));
    root->AddConfiguration(Config("Bell"));
    child->AddConfiguration(Config("Whistle"));
    ZrDesignerEventSimplePlayer* bell = root->GetPlayer(ZrConstString8("Bell"));
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Bell")), bell);
    EXPECT_EQ(bell->GetConfigurator(), root.Get());
    EXPECT_EQ(root->AddChild(ZrConstString8("Child"), child.Get()), child.Get());
    ZrDesignerEventSimplePlayer* whistle = root->GetPlayer(ZrConstString8("Whistle"));
    EXPECT_EQ(whistle ? whistle->GetConfigurator() : nullptr, child.Get());
    EXPECT_EQ(root->GetPlayerByLabel(ZrLabel8("Bell")), bell);
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Unknown")), nullptr);

    // A second child of one name keeps the first; a missing child warns.
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> other(new ZrDesignerEventComplexPlayerConfigurator());
    EXPECT_EQ(root->AddChild(ZrConstString8("Child"), other.Get()), child.Get());
    EXPECT_EQ(root->GetChild(ZrConstString8("Nobody")), nullptr);
    EXPECT_EQ(Warnings("ZrDesignerEventComplexPlayerConfigurator Child already exists."), 1u);
    EXPECT_EQ(Warnings("ZrDesignerEventComplexPlayerConfigurator Nobody does not exists."), 1u);

    // StopAll stops and forgets every player, here and below: the next request makes a new one.
    bell->Play();
    ZrRefPtr<ZrDesignerEventSimplePlayer> held(bell);
    root->StopAll();
    EXPECT_FALSE(held->IsPlaying());
    EXPECT_EQ(held->GetConfigurator(), nullptr);
    EXPECT_EQ(root->GetKeptPlayerCount(), 0u);
    EXPECT_EQ(child->GetKeptPlayerCount(), 0u);
    EXPECT_NE(root->GetPlayer(ZrConstString8("Bell")), held.Get());

    // An unnamed project cannot be prepared, each time it is asked.
    root->AddConfiguration(Config("Silent", ""));
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Silent")), nullptr);
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Silent")), nullptr);
    EXPECT_EQ(Warnings("Cannot prepare an event project"), 2u);

    // While the audio manager is not initialised nothing is answered, not even a kept name.
    ZrDesignerEventManager::Get()->Shutdown();
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Bell")), nullptr);
}

TEST_F(PlayerConfiguratorTest, TheInterfaceSoundsBecomeTheRootConfigurator)
{
    WriteText("Gui.xml", Document(Entry("project=\"Test\" group=\"G\\Sub\" event=\"loop\" userName=\"MUSIC_MENU\"")));
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> gui =
        ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(u"Gui.xml"));
    ASSERT_TRUE(gui);
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    EXPECT_EQ(audio->GetPlayerConfigurator(), nullptr);
    audio->SetPlayerConfigurator(gui.Get());
    EXPECT_EQ(audio->GetPlayerConfigurator(), gui.Get());
    ZrDesignerEventSimplePlayer* music = audio->GetPlayerConfigurator()->GetPlayer(ZrConstString8("MUSIC_MENU"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(audio->GetPlayerConfigurator()->GetPlayer(ZrConstString8("MUSIC_MENU")), music);
    // The project the sound lives in was loaded on the way.
    EXPECT_NE(audio->FindProject(ZrConstString8("Test")), nullptr);
}

TEST_F(PlayerConfiguratorTest, TheAudioDirectorPreparesConfiguredPlayersAndFadesTheirSounds)
{
    WriteText("Music.xml", Document(Entry("project=\"Test\" group=\"G\\Sub\" event=\"loop\" userName=\"Grounds\"",
                                          "<play_auto value=\"true\"/>") +
                                    Entry("project=\"Test\" group=\"G\\Sub\" event=\"click\" userName=\"Quiet\"")));
    WriteText("Broken.xml", "<stream><object class=\"ZrObject\" name=\"NotSounds\"/></stream>");
    // Of two entries of one name the first in the file wins.
    WriteText("Config.xml", "<players><player name=\"MUSIC\" value=\"Music.xml\"/>"
                            "<player name=\"BROKEN\" value=\"Broken.xml\"/>"
                            "<player name=\"MUSIC\" value=\"Broken.xml\"/></players>");
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrAudioDirector> director(new ZrAudioDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(director->LoadConfiguration(ZrPath(u"Config.xml")));
    EXPECT_EQ(director->GetConfiguredPlayerCount(), 2u);

    ZrDesignerEventComplexPlayerConfigurator* music = director->PreparePlayer(ZrLabel8("MUSIC"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(director->PreparePlayer(ZrLabel8("MUSIC")), music);
    director->PlaySound(ZrLabel8("MUSIC"), ZrLabel8("Grounds"));
    director->PlaySound(ZrLabel8("MUSIC"), ZrLabel8("NoSuchSound"));
    ZrDesignerEventSimplePlayer* grounds = music->GetPlayer(ZrConstString8("Grounds"));
    ASSERT_NE(grounds, nullptr);
    EXPECT_TRUE(grounds->IsPlaying());

    // The fade stops the sound once its time has run; a player never prepared does nothing.
    director->FadeOutPlayer(ZrLabel8("MUSIC"), 400);
    director->FadeOutPlayer(ZrLabel8("AMBIENCE"), 400);
    ASSERT_EQ(director->GetFadeOuts().size(), 1u);
    EXPECT_EQ(director->GetFadeOuts()[0].m_kSound, ZrLabel8("Grounds"));
    ZrUpdateContext step;
    step.SetUpdateTimeDelta(0.25f);
    director->Update(step);
    EXPECT_TRUE(grounds->IsPlaying());
    director->Update(step);
    EXPECT_FALSE(grounds->IsPlaying());

    // A file that is no configurator stays prepared without one and is not read again until closed.
    EXPECT_EQ(director->PreparePlayer(ZrLabel8("BROKEN")), nullptr);
    EXPECT_TRUE(director->IsPlayerPrepared(ZrLabel8("BROKEN")));
    EXPECT_EQ(director->PreparePlayer(ZrLabel8("BROKEN")), nullptr);
    EXPECT_EQ(Errors("Cannot find a ZrDesignerEventComplexPlayerConfigurator in"), 1u);
    director->ClosePlayer(ZrLabel8("BROKEN"));
    EXPECT_FALSE(director->IsPlayerPrepared(ZrLabel8("BROKEN")));

    // Unknown and unprepared players are refused with their lines.
    EXPECT_EQ(director->PreparePlayer(ZrLabel8("UNKNOWN")), nullptr);
    director->ClosePlayer(ZrLabel8("UNKNOWN"));
    director->StopSound(ZrLabel8("UNKNOWN"), ZrLabel8("Grounds"));
    EXPECT_EQ(Errors("The player you are trying to use is not defined in AudioDirectorConfig.xml !!"), 1u);
    EXPECT_EQ(Errors("The player you are trying to close has not been prepared !!"), 1u);
    EXPECT_EQ(Errors("The player you are trying to use has not been prepared !!"), 1u);
    level->DetachAllComponents(false);
}

// A configuration whose last child lacks "value" loads no player at all: the walk starts there and stops.
TEST_F(PlayerConfiguratorTest, AConfigurationEndingInAnIncompleteEntryLoadsNoPlayer)
{
    WriteText("Config.xml", "<players><player name=\"MUSIC\" value=\"Music.xml\"/><player name=\"LAST\"/></players>");
    WriteText("Other.xml", "<sounds/>");
    ZrRefPtr<ZrAudioDirector> director(new ZrAudioDirector());
    EXPECT_TRUE(director->LoadConfiguration(ZrPath(u"Config.xml")));
    EXPECT_EQ(director->GetConfiguredPlayerCount(), 0u);
    EXPECT_FALSE(director->LoadConfiguration(ZrPath(u"Other.xml")));
    EXPECT_EQ(Errors("Unexpected tag sounds looking for <players />"), 1u);
}

// The GUI's widgets play their sounds by name through the root configurator, which the manager installs for them.
TEST_F(PlayerConfiguratorTest, PlaySoundPlaysTheRootsPlayerOfTheNameAndNothingWithoutOne)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(ZrGuiObject::GetSoundPlayer(), &ZrDesignerEventManager::PlaySound);
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> keep(audio->GetPlayerConfigurator());
    audio->SetPlayerConfigurator(nullptr);
    ZrDesignerEventManager::PlaySound(ZrConstString8("Bell")); // no configurator: nothing
    ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator> root(new ZrDesignerEventComplexPlayerConfigurator());
    root->AddConfiguration(Config("Bell"));
    audio->SetPlayerConfigurator(root.Get());
    ZrDesignerEventManager::PlaySound(ZrConstString8("Unknown"));
    ZrGuiObject::PlaySound(ZrConstString8("Bell"));
    ZrDesignerEventSimplePlayer* bell = root->GetPlayer(ZrConstString8("Bell"));
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_EQ(root->GetPlayer(ZrConstString8("Unknown")), nullptr);
    audio->SetPlayerConfigurator(keep.Get());
}
