// ZrPhaseDirectorDay_test: the phase director plans over a whole day with the shipped behaviour, schedules and
// scripts: each phase of the day is one action that starts when its schedule entry comes into force and ends with
// it, its script hooks run at those times; the game director, which finds the phase director by its name, lets its
// spawners bring people only in the work phase; the audio director asks for each phase's music mood, which the
// level music plays (on the silent output); two runs of one seed trace alike.
#include "game/flow/ZrPhaseDirector.h"

#include "game/flow/ZrGameDirector.h"

#include "ai/ZrEntitySpawner.h"
#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapBehaviour.h"
#include "ai/ZrGomapDefinitionManagers.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrDate.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrAudioDirector.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDocuments.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One line of a planner's trace: the time of day (hh:mm), the action and what became of it.
std::string Clock(const ZrDate& date)
{
    char text[8];
    snprintf(text, sizeof(text), "%02u:%02u", date.GetHour(), date.GetMinute());
    return text;
}

const char* StatusName(u32 status)
{
    switch (status) {
    case ZrGomapAction::STATUS_INACTIVE:
        return "inactive";
    case ZrGomapAction::STATUS_ACTIVE:
        return "started";
    case ZrGomapAction::STATUS_COMPLETED:
        return "succeeded";
    default:
        return "failed";
    }
}

class PhaseDirectorDayTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(m_kDocuments.Start());
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        // The gameplay scripts are found under the working folder, as the game's are.
        const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Scripts/Gameplay";
        std::filesystem::create_directories(Work() / "Scripts" / "Gameplay");
        for (const char* folder : {"Directors", "Schedules", "PhaseDirectorCalendar"})
            std::filesystem::copy(shipped / folder, Work() / "Scripts" / "Gameplay" / folder);
        LoadShipped();
    }
    // Empties the definitions library, as a test's end or a module's shutdown does, and reads the shipped
    // definitions, schedules and scripts again.
    void LoadShipped()
    {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrGomapSpecsLibrary::Instance().Clear();
        ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts/Gameplay/Directors")));
        ASSERT_NE(ZrGomapSpecsLibrary::Instance().FindBehaviour(ZrLabel8("PhaseDirectorBehaviour")), nullptr);
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts/Gameplay/Schedules")));
        ASSERT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Directors"), true), 3u);
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (m_bAudio)
            ZrStopAudioForTests();
        m_pEvents.reset();
        ZrGomapSpecsLibrary::Instance().Clear();
        m_kDocuments.Stop();
        ZrTempFolderFixture::TearDown();
    }

    struct Day
    {
        std::vector<std::string> m_kTrace;
        std::vector<std::string> m_kHookTrace;
        // The game director's spawner pauses, at each change.
        std::vector<std::string> m_kSpawners;
        // The audio director's moods: each one asked, and the moods the level music plays, at each change.
        std::vector<std::string> m_kMoodsAsked;
        std::vector<std::string> m_kMoodsPlaying;
        std::string m_strErrors;
    };

    // A fresh level and director on a timer at 07:00, the day of the type started, then one update a game minute
    // until the day switches; the trace lists every change of the planner's current action.
    Day RunDay(ZrPhaseDirector::DayType type)
    {
        Day day;
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrRandomizer::SeedAll();
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
        timer->SetStartDate(ZrDate(2013, 9, 2, 7, 0, 0));
        timer->SetFirstSeasonDate(ZrDate(2013, 7, 1));
        timer->SetLastSeasonDate(ZrDate(2014, 6, 30));
        m_kLevel = new ZrLevel();
        ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
        phases->SetGameTimer(timer.Get());
        EXPECT_TRUE(m_kLevel->AttachComponent(phases.Get()));
        ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
        director->SetGameTimer(timer.Get());
        EXPECT_TRUE(m_kLevel->AttachComponent(director.Get()));
        EXPECT_EQ(m_kLevel->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("PhaseDirector")), phases.Get());
        ZrRefPtr<ZrAudioDirector> audio;
        if (m_bAudio) {
            audio = new ZrAudioDirector();
            audio->SetGameTimer(timer.Get());
            EXPECT_TRUE(m_kLevel->AttachComponent(audio.Get()));
        }
        ZrEntitySpawner* visitors =
            director->CreateEntitySpawner(ZrString8("Visitors"), ZrLabel8(), ZrLabel8(), ZrLabel8(), 60.0f, 120.0f);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        phases->StartDay(type);
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventEngineLevelLoaded, nullptr));
        ZrEventsManager::Instance()->DispatchQueuedMessages();

        ZrGomap* gomap = phases->GetGomap();
        const ZrGomapAction* last = nullptr;
        u32 lastStatus = ZrGomapAction::STATUS_INACTIVE;
        ZrUpdateContext step;
        for (u32 minute = 0; minute < 24 * 60 && !phases->IsSkippingPhase(); ++minute) {
            const std::string now = Clock(timer->GetDate());
            phases->Update(step);
            director->Update(step);
            if (audio) {
                // A second of sound a game minute: a mood's cross-fade runs over a few minutes.
                ZrUpdateContext sound;
                sound.SetUpdateTimeDelta(1.0f);
                audio->Update(sound);
                ZrDesignerEventManager::Get()->Update(sound);
                std::string playing;
                if (audio->IsPlayerPrepared(LEVEL_MUSIC)) {
                    ZrDesignerEventComplexPlayerConfigurator* music = audio->PreparePlayer(LEVEL_MUSIC);
                    for (const char* mood : MOODS) {
                        ZrDesignerEventSimplePlayer* player = music ? music->GetPlayer(ZrConstString8(mood)) : nullptr;
                        if (player && player->IsPlaying())
                            playing += std::string(" ") + mood;
                    }
                }
                if (day.m_kMoodsPlaying.empty() ? !playing.empty() : day.m_kMoodsPlaying.back().substr(5) != playing)
                    day.m_kMoodsPlaying.push_back(now + playing);
            }
            ZrEventsManager::Instance()->DispatchQueuedMessages();
            const ZrGomapAttributesMap* rounds = director->GetGomap()->GetAttributes();
            if (rounds->HasAttribute(ZrLabel8("SpawnersPaused"))) {
                const std::string paused = rounds->GetAttributeBool(ZrLabel8("SpawnersPaused")) ? "paused" : "running";
                if (day.m_kSpawners.empty() || day.m_kSpawners.back().substr(6) != paused)
                    day.m_kSpawners.push_back(now + " " + paused);
                EXPECT_EQ(visitors && visitors->IsEnabled(), paused == "running") << now;
            }
            const ZrGomapAction* current = gomap->GetCurrentAction();
            if (last && (current != last || last->GetStatus() != lastStatus))
                day.m_kTrace.push_back(now + " " + last->GetSpec()->m_kConditions.m_strName.CStr() + " " +
                                       StatusName(last->GetStatus()));
            if (current && (current != last || current->GetStatus() != lastStatus))
                day.m_kTrace.push_back(now + " " + current->GetSpec()->m_kConditions.m_strName.CStr() + " " +
                                       StatusName(current->GetStatus()));
            last = current;
            lastStatus = current ? current->GetStatus() : ZrGomapAction::STATUS_INACTIVE;
            timer->AddSeconds(60.0f);
        }
        // What the hooks kept: each phase's start and end, at the planner's times of day.
        const ZrGomapAttributesMap* kept = gomap->GetAttributes();
        const ZrDate start(2013, 9, 2, 7, 0, 0);
        auto at = [&start](f32 seconds) {
            ZrDate date = start;
            date.AddDifference(ZrDateDifference(static_cast<i64>(seconds)));
            return Clock(date);
        };
        for (u32 i = 0; i < kept->GetAttributeCount(ZrLabel8("PhaseStarted")); ++i) {
            const ZrLabel8 phase = kept->GetAttributeLabelByIndex(ZrLabel8("PhaseStarted"), i);
            std::string name = "?";
            for (const char* known : {"TransitionPhase", "WorkPhase", "MatchPhase"})
                if (phase == ZrLabel8(known))
                    name = known;
            std::string line = at(kept->GetAttributeNumberByIndex(ZrLabel8("PhaseStartTime"), i)) + " " + name;
            if (i < kept->GetAttributeCount(ZrLabel8("PhaseEndTime")))
                line += " to " + at(kept->GetAttributeNumberByIndex(ZrLabel8("PhaseEndTime"), i));
            day.m_kHookTrace.push_back(line);
        }
        if (audio) {
            const ZrGomapAttributesMap* moods = audio->GetGomap()->GetAttributes();
            for (u32 i = 0; i < moods->GetAttributeCount(ZrLabel8("MoodAsked")); ++i) {
                const ZrLabel8 mood = moods->GetAttributeLabelByIndex(ZrLabel8("MoodAsked"), i);
                std::string name = "?";
                for (const char* known : MOODS)
                    if (mood == ZrLabel8(known))
                        name = known;
                day.m_kMoodsAsked.push_back(at(moods->GetAttributeNumberByIndex(ZrLabel8("MoodTime"), i)) + " " + name);
            }
        }
        day.m_strErrors = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        return day;
    }

    // The level music's moods, as the shipped sound definitions name them.
    static constexpr const char* MOODS[] = {"MOOD_STILLNESS", "MOOD_BUSTLE", "MOOD_KICKOFF"};
    const ZrLabel8 LEVEL_MUSIC{"LEVEL_MUSIC"};

    // Plays the shipped audio configuration and level sounds (copied into the working folder) on the silent output.
    void StartAudio()
    {
        const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Audio";
        std::filesystem::create_directories(Work() / "Audio");
        std::filesystem::copy_file(shipped / "AudioDirectorConfig.xml", Work() / "Audio" / "AudioDirectorConfig.xml");
        std::filesystem::copy(shipped / "SoundDefs", Work() / "Audio" / "SoundDefs",
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
        m_bAudio = true;
    }

    ZrTestDocuments m_kDocuments;
    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
    bool m_bAudio = false;
};
} // namespace

TEST_F(PhaseDirectorDayTest, EachPhaseOfTheDayIsOneActionFromItsEntrysStartToItsEnd)
{
    const struct
    {
        ZrPhaseDirector::DayType m_eType;
        std::vector<std::string> m_kTrace;
        std::vector<std::string> m_kHooks;
        std::vector<std::string> m_kSpawners;
    } cases[] = {
        // The club-grounds day starts past its morning transition and runs out at midnight. A phase that ends ends
        // the plan: the planner plans the next one at its next update, a game minute later here.
        {ZrPhaseDirector::DAYTYPE_PLAYGROUND,
         {"08:30 WorkPhase started", "18:00 WorkPhase succeeded", "18:01 TransitionPhase started"},
         {"08:30 WorkPhase to 18:00", "18:01 TransitionPhase"},
         // The game director's rounds (a rest, then a watch) let people come only in the work phase.
         {"08:31 running", "18:00 paused"}},
        // The match day starts with its match.
        {ZrPhaseDirector::DAYTYPE_MATCH,
         {"13:00 MatchPhase started", "19:00 MatchPhase succeeded", "19:01 TransitionPhase started"},
         {"13:00 MatchPhase to 19:00", "19:01 TransitionPhase"},
         {"13:01 paused"}},
    };
    for (const auto& c : cases) {
        const Day first = RunDay(c.m_eType);
        EXPECT_EQ(first.m_strErrors, "") << c.m_eType;
        EXPECT_EQ(first.m_kTrace, c.m_kTrace) << c.m_eType;
        EXPECT_EQ(first.m_kHookTrace, c.m_kHooks) << c.m_eType;
        EXPECT_EQ(first.m_kSpawners, c.m_kSpawners) << c.m_eType;
        // One seed, one course.
        const Day second = RunDay(c.m_eType);
        EXPECT_EQ(second.m_kTrace, first.m_kTrace) << c.m_eType;
        EXPECT_EQ(second.m_kHookTrace, first.m_kHookTrace) << c.m_eType;
        EXPECT_EQ(second.m_kSpawners, first.m_kSpawners) << c.m_eType;
    }
    // A detached director is no longer found by its name.
    m_kLevel->DetachAllComponents(false);
    EXPECT_EQ(m_kLevel->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8("PhaseDirector")), nullptr);
}

// A second test of this fixture in one process starts from an emptied library that it loads again: the day it
// plans is the same as the first load's (the library once kept the names of the files it had read and read
// nothing the second time, so the planner had no behaviour and traced nothing).
TEST_F(PhaseDirectorDayTest, TheDefinitionsLoadedAgainInOneProcessPlanTheSameDay)
{
    for (const ZrPhaseDirector::DayType type : {ZrPhaseDirector::DAYTYPE_PLAYGROUND, ZrPhaseDirector::DAYTYPE_MATCH}) {
        const Day first = RunDay(type);
        ASSERT_FALSE(first.m_kTrace.empty()) << type;
        for (int load = 0; load < 2; ++load) {
            m_kLevel->DetachAllComponents(false);
            m_kLevel = nullptr;
            LoadShipped();
            const Day again = RunDay(type);
            EXPECT_EQ(again.m_strErrors, "") << type << " " << load;
            EXPECT_EQ(again.m_kTrace, first.m_kTrace) << type << " " << load;
            EXPECT_EQ(again.m_kHookTrace, first.m_kHookTrace) << type << " " << load;
            EXPECT_EQ(again.m_kSpawners, first.m_kSpawners) << type << " " << load;
        }
    }
}

// The audio director's mood follows the phase in force: each mood is asked when its phase starts, the first one is
// played and each later one cross-fades from the one before (both play while the fade overlaps); the day's end fades
// the level music out. Nothing logs an error line.
TEST_F(PhaseDirectorDayTest, TheAudioDirectorAsksForEachPhasesMusicMood)
{
    StartAudio();
    const struct
    {
        ZrPhaseDirector::DayType m_eType;
        std::vector<std::string> m_kAsked;
        std::vector<std::string> m_kPlaying;
    } cases[] = {
        // The phase director's day: the work phase from 08:30 to 18:00, then a transition.
        {ZrPhaseDirector::DAYTYPE_PLAYGROUND,
         {"08:30 MOOD_BUSTLE", "18:01 MOOD_STILLNESS"},
         // A fade of 4 s with half overlap: the new mood joins after 2 s (two updates), the old one stops after 4 s.
         {"08:30 MOOD_BUSTLE", "18:02 MOOD_STILLNESS MOOD_BUSTLE", "18:04 MOOD_STILLNESS"}},
        {ZrPhaseDirector::DAYTYPE_MATCH,
         {"13:00 MOOD_KICKOFF", "19:01 MOOD_STILLNESS"},
         {"13:00 MOOD_KICKOFF", "19:02 MOOD_STILLNESS MOOD_KICKOFF", "19:04 MOOD_STILLNESS"}},
    };
    for (const auto& c : cases) {
        const Day first = RunDay(c.m_eType);
        EXPECT_EQ(first.m_strErrors, "") << c.m_eType;
        EXPECT_EQ(first.m_kMoodsAsked, c.m_kAsked) << c.m_eType;
        EXPECT_EQ(first.m_kMoodsPlaying, c.m_kPlaying) << c.m_eType;
        const Day second = RunDay(c.m_eType);
        EXPECT_EQ(second.m_kMoodsAsked, first.m_kMoodsAsked) << c.m_eType;
        EXPECT_EQ(second.m_kMoodsPlaying, first.m_kMoodsPlaying) << c.m_eType;
    }

    // A level music without the match's mood: it is asked, nothing plays and no line is logged; the next mood has
    // nothing to fade from and just plays.
    const std::filesystem::path music = Work() / "Audio" / "SoundDefs" / "Level" / "LevelMusic.xml";
    std::ifstream in(music);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t kickoff = text.find("userName=\"MOOD_KICKOFF\"");
    ASSERT_NE(kickoff, std::string::npos);
    const size_t begin = text.rfind("<object", kickoff);
    text.erase(begin, text.find("/>", kickoff) + 2 - begin);
    std::ofstream(music) << text;
    ZrXmlDocManager::GetInstance()->FlushCache();
    const Day lacking = RunDay(ZrPhaseDirector::DAYTYPE_MATCH);
    EXPECT_EQ(lacking.m_strErrors, "");
    EXPECT_EQ(lacking.m_kMoodsAsked, (std::vector<std::string>{"13:00 MOOD_KICKOFF", "19:01 MOOD_STILLNESS"}));
    EXPECT_EQ(lacking.m_kMoodsPlaying, (std::vector<std::string>{"19:01 MOOD_STILLNESS"}));
}
