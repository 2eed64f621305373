// ZrStatisticsTracker tests: values, links, callbacks, flushes, resets, the season reset, link cycles, the saved
// state and the end-of-day road through a club-grounds level with the toast manager beside the tracker.
#include "club/progress/ZrStatisticsTracker.h"

#include "app/ZrLevel.h"
#include "club/progress/ZrCareerContext.h"
#include "club/toasts/ZrToastManager.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrUpdateContext.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Flushed = std::vector<std::pair<std::string, i32>>;

void OnFlushed(void* object, void* key, void* value)
{
    static_cast<Flushed*>(object)->emplace_back(static_cast<ZrString8*>(key)->CStr(), *static_cast<i32*>(value));
}

const char CALLBACKS[] = "seen = ''\n"
                         "function OnStat(tracker, value, delta)\n"
                         "  seen = seen .. value .. '/' .. delta .. ';'\n"
                         "  return true\n"
                         "end\n"
                         "function Seen() return seen end\n";

class StatisticsTrackerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kLevel = new ZrLevel();
        m_kTracker = new ZrStatisticsTracker();
        m_kTracker->m_kFlushedDelegates.Add(ZrDelegate(&m_kFlushed, &OnFlushed));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
    void Attach(const char* script = nullptr)
    {
        if (script)
            WriteFile(Work() / "Scripts" / "Gameplay" / "StatisticsTracker" / "CallbackFunctions.lua", script);
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTracker.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    std::string Seen()
    {
        ZrRttiArg result;
        EXPECT_TRUE(m_kTracker->GetCallbackScript()->CallFunction("Seen", nullptr, 0, ZrRttiType<ZrString8>::Get(),
                                                                  &result));
        return static_cast<ZrString8*>(ZrRttiArg::GetData(&result))->CStr();
    }
    i32 Get(const char* key) const { return m_kTracker->GetStat(ZrString8(key)); }
    void Edit(const char* key, f32 delta) { m_kTracker->EditStat(ZrString8(key), delta); }
    void Post(ZrEventId* id, i32 priority)
    {
        ZrEventMessage message(id, nullptr);
        message.SetPriority(priority);
        ZrEventsManager::Instance()->PostMessage(message);
    }

    bool m_bOwnEvents = false;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrStatisticsTracker> m_kTracker;
    Flushed m_kFlushed;
};

std::vector<u8> Save(const ZrStatisticsTracker& tracker)
{
    return ZrTestSaveBinary(ZrStatisticsTracker::GetStaticRtti(), &tracker);
}

ZrRefPtr<ZrStatisticsTracker> Load(const std::vector<u8>& bytes)
{
    ZrRttiGenericType* type = nullptr;
    void* root = ZrTestLoadBinary(bytes, &type);
    EXPECT_EQ(type, ZrStatisticsTracker::GetStaticRtti());
    return root ? ZrRefPtr<ZrStatisticsTracker>(static_cast<ZrStatisticsTracker*>(root)) : nullptr;
}
} // namespace

TEST_F(StatisticsTrackerTest, ValuesAreFloatsReadTruncatedTowardZero)
{
    Edit("A", 2.5f);
    EXPECT_EQ(Get("A"), 2);
    Edit("A", -5.0f);
    EXPECT_EQ(Get("A"), -2);
    EXPECT_EQ(Get("Never"), 0);
    Edit("Huge", 3.0e9f);
    EXPECT_EQ(Get("Huge"), 2147483647);
}

TEST_F(StatisticsTrackerTest, LinkedTargetsHearEveryEditAndAreReportedFirst)
{
    m_kTracker->LinkStat(ZrString8("T"), ZrString8("S"));
    Edit("S", 1.0f);
    EXPECT_EQ(Get("S"), 1);
    EXPECT_EQ(Get("T"), 1);
    m_kTracker->FlushChangedStatistics();
    EXPECT_EQ(m_kFlushed, (Flushed{{"T", 1}, {"S", 1}}));

    m_kTracker->LinkStat(ZrString8("T"), ZrString8("S"));
    Edit("S", 1.0f);
    EXPECT_EQ(Get("T"), 3);
    m_kTracker->UnlinkStat(ZrString8("T"), ZrString8("S"));
    Edit("S", 1.0f);
    EXPECT_EQ(Get("T"), 4);
}

TEST_F(StatisticsTrackerTest, ALinkCycleEnds)
{
    m_kTracker->LinkStat(ZrString8("B"), ZrString8("A"));
    m_kTracker->LinkStat(ZrString8("C"), ZrString8("B"));
    m_kTracker->LinkStat(ZrString8("A"), ZrString8("C"));
    m_kTracker->LinkStat(ZrString8("A"), ZrString8("A"));
    Edit("A", 1.0f);
    EXPECT_EQ(Get("A"), 1);
    EXPECT_EQ(Get("B"), 1);
    EXPECT_EQ(Get("C"), 1);
}

TEST_F(StatisticsTrackerTest, CallbacksSeeTheOldValueAndListenersOneCallPerFlush)
{
    Attach(CALLBACKS);
    ASSERT_NE(m_kTracker->GetCallbackScript(), nullptr);
    m_kTracker->TrackStat(ZrString8("S"), ZrString8("OnStat"));
    Edit("S", 1.5f);
    Edit("S", 2.0f);
    EXPECT_EQ(Seen(), "0/1.5;1/2;");
    m_kTracker->FlushChangedStatistics();
    EXPECT_EQ(m_kFlushed, (Flushed{{"S", 3}}));
    m_kTracker->FlushChangedStatistics();
    EXPECT_EQ(m_kFlushed.size(), 1u);
    // The script was handed the tracker: once detached, nothing but this test holds it.
    m_kLevel->DetachAllComponents(false);
    EXPECT_EQ(m_kTracker->GetCallbackScript(), nullptr);
    EXPECT_EQ(m_kTracker->GetRefCount(), 1);
}

TEST_F(StatisticsTrackerTest, ResettingAnUnknownKeyCreatesNothingButIsReported)
{
    m_kTracker->ResetStat(ZrString8("Unknown"));
    EXPECT_TRUE(m_kTracker->GetStatistics().empty());
    m_kTracker->FlushChangedStatistics();
    EXPECT_EQ(m_kFlushed, (Flushed{{"Unknown", 0}}));
}

TEST_F(StatisticsTrackerTest, ANewSeasonClearsTheSeasonKeysOnly)
{
    Attach();
    for (const char* key : ZrStatisticsTracker::SEASON_KEYS)
        Edit(key, 4.0f);
    Edit("ZR_STAT_CUPS", 2.0f);
    Edit("ZR_STAT_LEAGUE_CONSECUTIVE_VICTORIES", 3.0f);
    Post(&g_kEventGameStartOfNewSeason, 0x7fffffff);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    for (const char* key : ZrStatisticsTracker::SEASON_KEYS)
        EXPECT_EQ(Get(key), 0) << key;
    EXPECT_EQ(Get("ZR_STAT_CUPS"), 2);
    EXPECT_EQ(Get("ZR_STAT_LEAGUE_CONSECUTIVE_VICTORIES"), 3);
}

TEST_F(StatisticsTrackerTest, StatisticsLinksAndCallbacksRoundTripAndForeignCallbacksAreDropped)
{
    Edit("Wins", 3.0f);
    Edit("Goals", 1.25f);
    m_kTracker->LinkStat(ZrString8("Total"), ZrString8("Wins"));
    m_kTracker->LinkStat(ZrString8("Total"), ZrString8("Wins"));
    m_kTracker->TrackStat(ZrString8("Wins"), ZrString8("OnStat"));
    m_kTracker->TrackStat(ZrString8("Wins"), ZrString8("os.exit"));
    ForgetLogged();
    ZrRefPtr<ZrStatisticsTracker> loaded = Load(Save(*m_kTracker));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetStatistics(), m_kTracker->GetStatistics());
    EXPECT_EQ(loaded->GetLinks(), m_kTracker->GetLinks());
    ASSERT_EQ(loaded->GetCallbacks().at("Wins").size(), 1u);
    EXPECT_TRUE(loaded->GetCallbacks().at("Wins")[0] == "OnStat");
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "callback 'os.exit' of Wins dropped"), 1);

    // Once the script is there, only its own functions stay: "print" is the base library's.
    m_kTracker->TrackStat(ZrString8("Goals"), ZrString8("print"));
    Attach(CALLBACKS);
    EXPECT_TRUE(m_kTracker->GetCallbacks().at("Goals").empty());
    ASSERT_EQ(m_kTracker->GetCallbacks().at("Wins").size(), 1u);
}

// The reader answers what a stream that ends early built: every entry read is whole, none is made up.
TEST_F(StatisticsTrackerTest, ACutStreamGivesOnlyWholeEntries)
{
    Edit("Wins", 3.0f);
    Edit("Goals", 7.0f);
    m_kTracker->LinkStat(ZrString8("Total"), ZrString8("Wins"));
    m_kTracker->TrackStat(ZrString8("Wins"), ZrString8("OnStat"));
    const std::vector<u8> bytes = Save(*m_kTracker);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<u8> head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::vector<ZrObjectHandle> made;
        ZrRttiGenericType* type = nullptr;
        const auto* loaded = static_cast<ZrStatisticsTracker*>(ZrTestLoadBinaryHeld(head, &type, made));
        if (!loaded)
            continue;
        for (const auto& entry : loaded->GetStatistics())
            EXPECT_EQ(entry.second, m_kTracker->GetStatistics().at(entry.first)) << cut;
        for (const auto& entry : loaded->GetLinks())
            for (const ZrString8& target : entry.second)
                EXPECT_TRUE(target == "Total") << cut;
        for (const auto& entry : loaded->GetCallbacks())
            for (const ZrString8& function : entry.second)
                EXPECT_TRUE(function == "OnStat") << cut;
    }
}

TEST_F(StatisticsTrackerTest, TheCareerContextForwardsTheMatchSimulatorsReports)
{
    EXPECT_EQ(ZrCareerContext::Get().GetStatisticsTracker(), nullptr);
    Attach();
    EXPECT_EQ(ZrCareerContext::Get().GetStatisticsTracker(), m_kTracker.Get());
    ZrCareerContext::Get().Report(ZrMatchSimulator::STAT_SCORED_GOALS, 3.0f);
    ZrCareerContext::Get().Report(ZrMatchSimulator::STAT_LEAGUE_CONSECUTIVE_VICTORIES, 1.0f);
    ZrCareerContext::Get().ReportValue(ZrMatchSimulator::STAT_LEAGUE_CONSECUTIVE_VICTORIES);
    EXPECT_EQ(Get("ZR_STAT_SCORED_GOALS"), 3);
    EXPECT_EQ(Get("ZR_STAT_LEAGUE_CONSECUTIVE_VICTORIES"), 0);
    m_kLevel->DetachAllComponents(false);
    EXPECT_EQ(ZrCareerContext::Get().GetStatisticsTracker(), nullptr);
}

TEST_F(StatisticsTrackerTest, TheFirstUpdateFlushesAndThenEveryThirtySeconds)
{
    ZrUpdateContext context;
    Edit("A", 1.0f);
    context.SetUpdateTime(0.0f);
    m_kTracker->Update(context);
    EXPECT_TRUE(m_kFlushed.empty());
    context.SetUpdateTime(0.5f);
    m_kTracker->Update(context);
    EXPECT_EQ(m_kFlushed.size(), 1u);
    Edit("A", 1.0f);
    context.SetUpdateTime(30.5f);
    m_kTracker->Update(context);
    EXPECT_EQ(m_kFlushed.size(), 1u);
    context.SetUpdateTime(30.6f);
    m_kTracker->Update(context);
    EXPECT_EQ(m_kFlushed.size(), 2u);
}

// The day-end road: the phase director's trio reaches its subscribers in priority order ahead of waiting messages,
// and the tracker announces its changes once.
TEST_F(StatisticsTrackerTest, TheDayEndTrioComesFirstAndTheTrackerAnnouncesOnce)
{
    ZrRefPtr<ZrToastManager> toasts(new ZrToastManager());
    ASSERT_TRUE(m_kLevel->AttachComponent(toasts.Get()));
    Attach();
    std::vector<std::string> order;
    auto record = [](void* object, const ZrEventMessage& message) {
        static_cast<std::vector<std::string>*>(object)->push_back(message.GetEventId()->GetLabel());
    };
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventId* watched[] = {&g_kEventGamePhaseSkip, &g_kEventGameEndOfMatchDay, &g_kEventGamePostPhaseSkip,
                            &g_kEventGameAgentPlaceChanged};
    for (ZrEventId* id : watched)
        events->Subscribe(id, ZrEventDelegate{&order, record});
    events->ApplyPendingSubscriptions();

    Edit("ZR_STAT_SCORED_GOALS", 2.0f);
    Edit("ZR_STAT_CLEAN_SHEETS", 1.0f);
    Post(&g_kEventGameAgentPlaceChanged, 0);
    Post(&g_kEventGamePostPhaseSkip, 0x7ffffffd);
    Post(&g_kEventGameEndOfMatchDay, 0x7ffffffe);
    Post(&g_kEventGamePhaseSkip, 0x7fffffff);
    events->DispatchQueuedMessages();
    EXPECT_EQ(order, (std::vector<std::string>{"ZR_GAME_PHASE_SKIP", "ZR_GAME_END_OF_MATCH_DAY",
                                               "ZR_GAME_POST_PHASE_SKIP", "ZR_GAME_AGENT_PLACE_CHANGED"}));
    EXPECT_EQ(m_kFlushed, (Flushed{{"ZR_STAT_SCORED_GOALS", 2}, {"ZR_STAT_CLEAN_SHEETS", 1}}));

    for (ZrEventId* id : watched)
        events->Unsubscribe(id, ZrEventDelegate{&order, record});
    events->ApplyPendingSubscriptions();
}

TEST_F(StatisticsTrackerTest, TheBundledCallbackScriptDefinesItsLoggingCallback)
{
    Attach(ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Scripts/Gameplay/StatisticsTracker/CallbackFunctions.lua")
               .c_str());
    ASSERT_NE(m_kTracker->GetCallbackScript(), nullptr);
    EXPECT_TRUE(m_kTracker->GetCallbackScript()->HasScriptFunction("LogStatisticChange"));
    m_kTracker->TrackStat(ZrString8("A"), ZrString8("LogStatisticChange"));
    Edit("A", 1.0f);
    EXPECT_EQ(Get("A"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "LogStatisticChange"), 0);
}
