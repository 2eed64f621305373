// ZrPhaseDirectorDay_test: the phase director plans over a whole day with the shipped behaviour, schedules and
// scripts: each phase of the day is one action that starts when its schedule entry comes into force and ends with
// it, its script hooks run at those times; the game director, which finds the phase director by its name, lets its
// spawners bring people only in the work phase; two runs of one seed trace alike.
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
#include "platform/ZrTypes.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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
        ASSERT_TRUE(ZrXmlDocManager::Create());
        m_pEvents = std::make_unique<ZrTestEventsScope>();
        // The gameplay scripts are found under the working folder, as the game's are.
        const std::filesystem::path shipped = std::filesystem::path(BTV_GAMEDATA_SOURCE_DIR) / "Scripts/Gameplay";
        std::filesystem::create_directories(Work() / "Scripts" / "Gameplay");
        for (const char* folder : {"Directors", "Schedules", "PhaseDirectorCalendar"})
            std::filesystem::copy(shipped / folder, Work() / "Scripts" / "Gameplay" / folder);
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrGomapSpecsLibrary::Instance().Clear();
        ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts/Gameplay/Directors")));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts/Gameplay/Schedules")));
        ASSERT_EQ(ZrGameplayScript::LoadScriptsFolder(ZrPath(u"Scripts/Gameplay/Directors"), true), 3u);
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    }
    void TearDown() override
    {
        if (m_kLevel)
            m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_pEvents.reset();
        ZrGomapSpecsLibrary::Instance().Clear();
        ZrXmlDocManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }

    struct Day
    {
        std::vector<std::string> m_kTrace;
        std::vector<std::string> m_kHookTrace;
        // The game director's spawner pauses, at each change.
        std::vector<std::string> m_kSpawners;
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
        day.m_strErrors = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        return day;
    }

    std::unique_ptr<ZrTestEventsScope> m_pEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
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
