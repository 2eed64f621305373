// ZrEventGenerator tests: records without events while player events are off, one object per player and event name
// in list order however the records are filled, the mood tests and polarity at their thresholds, the candidates and
// the winner, conflicts with pending events, generated events run after a load, saved data naming a player, vice or
// event twice refused, and a club level that lives two days of its calendar and one generated event, with and without
// a save in between.
#include "club/events/ZrEventGenerator.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGameplayScriptCall.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"
#include "career/events/ZrGeneratedEventInfoScriptedEntity.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/ZrVice.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSquadTestClub.h"
#include "tests/ZrTestRttiStream.h"
#include "world/ZrScheduledEventInfoScriptedComponent.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Manager = ZrXmlScheduledEventManager;
using Spec = Manager::LuaGeneratedEventSpecification;

// Settings a test changes are put back.
class SettingScope
{
public:
    SettingScope(const char* key, bool value) : m_pKey(key), m_bSaved(ZrSettings::GetBoolUnsafe(key))
    {
        ZrSettings::SetBoolUnsafe(key, value);
    }
    ~SettingScope() { ZrSettings::SetBoolUnsafe(m_pKey, m_bSaved); }

private:
    const char* m_pKey;
    bool m_bSaved;
};

// A script-made "GeneratedEvents" entry.
Spec MoodSpec(const char16_t* name, u32 goodness, u32 priority, f32 threshold = 0.0f)
{
    Spec spec;
    spec.m_strListName = ZrString16(u"GeneratedEvents");
    spec.m_strEventName = ZrString16(name);
    spec.m_strTargetType = ZrString16(u"Entity");
    spec.m_strScriptName = ZrString16(u"Events/ClubEvents.lua");
    spec.m_strScriptFunction = ZrString16(u"OnTrainingSulk");
    spec.m_strTriggerCategory = ZrString16(u"Asap");
    spec.m_iAllowedTime = 7200;
    auto category = std::make_shared<Manager::MoodEventCategory>();
    category->m_uActivity = 1; // training
    category->m_uType = 2;     // lateness
    category->m_uPriority = priority;
    category->m_uGoodness = goodness;
    category->m_fTriggerProbabilityThreshold = threshold;
    category->m_fEventTendencyMin = 0.0f;
    category->m_fEventTendencyMax = 1.0f;
    spec.m_kCategory = category;
    return spec;
}

class EventGeneratorTest : public ZrSquadTestClub
{
protected:
    void SetUp() override
    {
        ZrSquadTestClub::SetUp();
        Manager::Instance().Clear();
        m_kScripts = ZrString16(ZrSettings::GetString16Unsafe("ZR_GAMEPLAY_SCRIPTS_FOLDER"));
        ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG,
                                     ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/"));
        CallLog("ClearEventCallLog");
        Game()->m_kDate = ZrDate(2031, 8, 11, 8, 0, 0);
    }
    void TearDown() override
    {
        ZrSquadTestClub::TearDown();
        ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, m_kScripts);
        Manager::Instance().Clear();
    }
    void LoadBundledEvents()
    {
        ASSERT_TRUE(Manager::Instance().LoadFolder(
            ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Events"))));
    }
    // The script's call log (or the answer of another of its functions) as text.
    static std::string CallLog(const char* function = "GetEventCallLog")
    {
        ZrRttiArg result;
        ZrRefPtr<ZrScriptObject> script = ZrGameplayScript::GetScript(ZrPath(u"Events/ClubEvents.lua"));
        std::string out;
        if (script && GameplayScriptCall(script, function, nullptr, 0, ZrRttiType<ZrString8>::Get(), &result) &&
            ZrRttiArg::GetData(&result))
            out = static_cast<const ZrString8*>(ZrRttiArg::GetData(&result))->CStr();
        ZrRttiArg::Clear(&result);
        return out;
    }
    // A squad of n players with entities, the vices manager, the calendar and the generator; the players are
    // loaded (their factory announces them).
    void MakeClub(u32 n)
    {
        MakeRoster(n, {0});
        Attach(m_kVices);
        Attach(m_kCalendar);
        Attach(m_kGenerator);
        AttachSquad();
        GenerateAll();
    }
    static ZrUserPersonState* Mood(ZrPlayerBaseEntity* player) { return player->GetUserPersonData().GetState(); }
    static void SetMood(ZrPlayerBaseEntity* player, f32 x, f32 y, i32 visible)
    {
        ZrUserPersonState* state = Mood(player);
        state->m_afMoodPoint[0] = x;
        state->m_afMoodPoint[1] = y;
        state->m_eVisibleMood = visible;
    }
    void SetTendency(u32 i, f32 value) { ZrUserPlayerData(UserPlayer(i)).SetBadBehaviorTendency(1, 2, value); }
    void Step()
    {
        ZrUpdateContext context;
        m_kCalendar->Update(context);
    }
    // A state of RANDOMIZER_GAME whose next draw is below the bound.
    static i32 StateDrawingBelow(f32 bound)
    {
        for (i32 state = 1;; ++state) {
            g_kRandomizerGame.SetState(state);
            if (ZrEventGenerator::DrawRandom() < bound)
                return state;
        }
    }

    ZrString16 m_kScripts;
    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrRefPtr<ZrScheduledEventManager> m_kCalendar;
    ZrRefPtr<ZrEventGenerator> m_kGenerator;
};
} // namespace

TEST_F(EventGeneratorTest, WithPlayerEventsOffTheRecordsExistButNothingIsScheduled)
{
    LoadBundledEvents();
    MakeClub(4);
    ASSERT_EQ(m_kGenerator->GetRecords().size(), 4u);
    for (const auto& record : m_kGenerator->GetRecords())
        EXPECT_EQ(record->m_kProbabilities.size(), 3u);
    // Filling again adds nothing: one object per player and event entry.
    m_kGenerator->FillGeneratedEvents();
    EXPECT_EQ(m_kGenerator->GetRecords()[0]->m_kProbabilities.size(), 3u);
    SetMood(SquadEntity(1), -0.8f, -0.8f, ZrUserPersonData::MOOD_DEPRESSED);
    SetTendency(1, 1.0f);
    Deliver(&g_kEventGamePlayersLoaded);
    for (const auto& event : m_kCalendar->GetScheduledEvents().m_GroupOfEvents)
        EXPECT_FALSE(ZrRttiClass::IsKindOf(event->GetRtti(), ZrGeneratedEventInfoScriptedEntity::GetStaticRtti()));
}

// A player holds one object per event name, whoever made it: an object handed in keeps its place and the fill
// passes over its entry; filling again adds nothing; emptied records are filled again in list order, with new
// objects.
TEST_F(EventGeneratorTest, FillingKeepsOneObjectPerPlayerAndEventNameInListOrder)
{
    LoadBundledEvents();
    MakeClub(3);
    const auto* list = Manager::Instance().FindList(ZrLabel8("GeneratedEvents"));
    ASSERT_TRUE(list && list->size() == 3u);
    std::vector<const Spec*> specs;
    for (const auto& spec : *list)
        specs.push_back(static_cast<const Spec*>(spec.get()));
    auto namesOf = [](const ZrEventGenerator::EntityRecord& record) {
        std::string out;
        for (const ZrEventProbabilities* p : record.m_kProbabilities)
            out += std::string(ZrNarrow(p->GetSpecification()->m_strEventName).CStr()) + " ";
        return out;
    };
    const std::string inOrder = namesOf(*m_kGenerator->GetRecords()[0]);
    EXPECT_EQ(inOrder, "TrainingPraise TrainingSulk NightOutTemptation ");

    m_kGenerator->ClearRecords();
    EXPECT_TRUE(m_kGenerator->GetRecords().empty());
    ZrPlayerBaseEntity* first = SquadEntity(0);
    auto* handed = new ZrEventProbabilities(specs[1], first, m_kGenerator.Get());
    EXPECT_TRUE(m_kGenerator->AddProbability(first, handed));
    EXPECT_FALSE(m_kGenerator->AddProbability(first, new ZrEventProbabilities(specs[1], first, m_kGenerator.Get())));
    // Another entry of the same name is the same event for the player.
    Spec twin = *specs[1];
    EXPECT_FALSE(m_kGenerator->AddProbability(first, &twin));
    m_kGenerator->FillGeneratedEvents();
    ASSERT_EQ(m_kGenerator->GetRecords().size(), 3u);
    EXPECT_EQ(m_kGenerator->GetRecords()[0]->m_pEntity, first);
    EXPECT_EQ(namesOf(*m_kGenerator->GetRecords()[0]), "TrainingSulk TrainingPraise NightOutTemptation ");
    EXPECT_EQ(m_kGenerator->GetRecords()[0]->m_kProbabilities[0], handed);
    EXPECT_EQ(m_kGenerator->FindProbability(first->GetLabel(), specs[1]->m_strEventName), handed);
    for (u32 i = 1; i < 3; ++i)
        EXPECT_EQ(namesOf(*m_kGenerator->GetRecords()[i]), inOrder);
    m_kGenerator->FillGeneratedEvents();
    for (const auto& record : m_kGenerator->GetRecords())
        EXPECT_EQ(record->m_kProbabilities.size(), 3u);

    // Objects of a pass, filled again after the records were emptied, start as new ones.
    SettingScope events("ZR_DISABLE_PLAYER_EVENTS", false);
    SetMood(SquadEntity(2), -0.8f, -0.8f, ZrUserPersonData::MOOD_DEPRESSED);
    SetTendency(2, 1.0f);
    Deliver(&g_kEventGamePlayersLoaded);
    m_kGenerator->ClearRecords();
    m_kGenerator->FillGeneratedEvents();
    ASSERT_EQ(m_kGenerator->GetRecords().size(), 3u);
    for (const auto& record : m_kGenerator->GetRecords()) {
        EXPECT_EQ(namesOf(*record), inOrder);
        for (const ZrEventProbabilities* p : record->m_kProbabilities) {
            EXPECT_EQ(p->GetEntity(), record->m_pEntity);
            EXPECT_EQ(p->GetGenerator(), m_kGenerator.Get());
            EXPECT_EQ(p->GetProbability(), 0.0f);
            EXPECT_EQ(p->GetBaseProbability(), 0.0f);
            EXPECT_EQ(p->GetLastScore(), 0.0f);
        }
    }
}

TEST_F(EventGeneratorTest, MoodChangesAndPolarityAtTheirThresholds)
{
    LoadBundledEvents();
    MakeClub(1);
    ZrPlayerBaseEntity* player = SquadEntity(0);
    ZrEventGenerator::TObservedMood observed;
    struct Row
    {
        f32 m_fX;
        i32 m_iVisible;
        bool m_bChanged;
        ZrEventGenerator::EPolarity m_ePolarity;
    };
    // Observed at the origin, visible mood happy: up to 0.3 the visible mood decides, beyond it the direction.
    const Row rows[] = {
        {0.0f, ZrUserPersonData::MOOD_HAPPY, false, ZrEventGenerator::POLARITY_POSITIVE},
        {-0.3f, ZrUserPersonData::MOOD_HAPPY, false, ZrEventGenerator::POLARITY_POSITIVE},
        {-0.3000001f, ZrUserPersonData::MOOD_HAPPY, true, ZrEventGenerator::POLARITY_NEGATIVE},
        {0.0f, ZrUserPersonData::MOOD_SAD, true, ZrEventGenerator::POLARITY_NEGATIVE},
    };
    for (const Row& row : rows) {
        observed = ZrEventGenerator::TObservedMood();
        observed.m_VisibleMood = ZrUserPersonData::MOOD_HAPPY;
        SetMood(player, row.m_fX, 0.0f, row.m_iVisible);
        EXPECT_EQ(m_kGenerator->HasMoodChanged(player, observed), row.m_bChanged) << row.m_fX;
        EXPECT_EQ(m_kGenerator->GetMoodPolarity(player, observed), row.m_ePolarity) << row.m_fX;
    }

    // Unchanged against both observed moods: vice categories only; a moved mood: any category.
    SetMood(player, 0.0f, 0.0f, ZrUserPersonData::MOOD_NEUTRAL);
    ZrEventGenerator::Observe(player, m_kGenerator->GetPersistentData(player).m_kLastPhaseObservedMood);
    ZrEventGenerator::Observe(player, m_kGenerator->GetPersistentData(player).m_kLastEventObservedMood);
    EXPECT_EQ(m_kGenerator->ChooseKind(player), u32(ZrEventProbabilities::KIND_VICE));
    SetMood(player, 0.5f, 0.0f, ZrUserPersonData::MOOD_NEUTRAL);
    EXPECT_EQ(m_kGenerator->ChooseKind(player), u32(ZrEventProbabilities::KIND_ANY));

    // Neutral and unmoved: both heuristic lines, no polarity, no event.
    SettingScope events("ZR_DISABLE_PLAYER_EVENTS", false);
    SetMood(player, 0.0f, 0.0f, ZrUserPersonData::MOOD_NEUTRAL);
    SetTendency(0, 1.0f);
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kGenerator->GenerateEvent(player, ZrEventProbabilities::KIND_ANY));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "neutral mood state with a neutral mood change"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "reexamination of the heuristics"), 1u);
}

TEST_F(EventGeneratorTest, CandidatesByGoodnessAndProbability)
{
    SettingScope events("ZR_DISABLE_PLAYER_EVENTS", false);
    Manager::Instance().AddSpecification(MoodSpec(u"Praise", Manager::GOODNESS_GOOD, 1));
    Manager::Instance().AddSpecification(MoodSpec(u"Sulk", Manager::GOODNESS_BAD, 1));
    MakeClub(1);
    ZrPlayerBaseEntity* player = SquadEntity(0);
    ZrEventProbabilities* praise = m_kGenerator->FindProbability(player->GetLabel(), ZrConstString16(u"Praise"));
    ZrEventProbabilities* sulk = m_kGenerator->FindProbability(player->GetLabel(), ZrConstString16(u"Sulk"));
    ASSERT_TRUE(praise && sulk);

    // A positive player: "Good" at 0.2 becomes 0.8, above the threshold of 0.25; "Bad" is never a candidate.
    SetMood(player, 0.0f, 0.0f, ZrUserPersonData::MOOD_HAPPY);
    SetTendency(0, 0.2f);
    g_kRandomizerGame.SetState(StateDrawingBelow(0.8f));
    ASSERT_TRUE(m_kGenerator->GenerateEvent(player, ZrEventProbabilities::KIND_ANY));
    EXPECT_FLOAT_EQ(praise->GetProbability(), 0.2f);
    EXPECT_GT(praise->GetLastScore(), 0.0f);
    EXPECT_EQ(sulk->GetLastScore(), 0.0f);
    ASSERT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), 1u);
    const auto* event = static_cast<const ZrGeneratedEventInfoScriptedEntity*>(m_kCalendar->GetScheduledEvents().GetFirst());
    EXPECT_TRUE(Manager::SameText(event->m_strEventName, ZrConstString16(u"Praise")));
    // The trigger comes a minute after now ("Asap" without a planner schedule), the expiry its allowed time later.
    EXPECT_TRUE(event->m_Date == ZrDate(2031, 8, 11, 8, 1, 0));
    EXPECT_TRUE(event->m_kFinalAllowedRetryDate == ZrDate(2031, 8, 11, 10, 2, 0));

    // A negative player: P = 0 is never a candidate, P = 1 always is.
    m_kCalendar->m_kScheduledEvents.Clear();
    SetMood(player, 0.0f, 0.0f, ZrUserPersonData::MOOD_SAD);
    for (const auto& [tendency, scheduled] : {std::pair<f32, bool>{0.0f, false}, {1.0f, true}}) {
        SetTendency(0, tendency);
        for (u32 round = 0; round < 20; ++round) {
            m_kCalendar->m_kScheduledEvents.Clear();
            EXPECT_EQ(m_kGenerator->GenerateEvent(player, ZrEventProbabilities::KIND_ANY), scheduled) << tendency;
        }
    }

    // Equal scores: the earlier object wins and keeps the score.
    std::vector<std::pair<ZrEventProbabilities*, f32>> tied = {{praise, 0.5f}, {sulk, 0.5f}};
    sulk->SetLastScore(0.0f);
    EXPECT_EQ(ZrEventGenerator::PickWinner(tied), praise);
    EXPECT_EQ(sulk->GetLastScore(), 0.0f);
    EXPECT_EQ(ZrEventGenerator::PickWinner({}), nullptr);
}

TEST_F(EventGeneratorTest, PendingEventsRefuseReplaceOrKeep)
{
    Manager::Instance().AddSpecification(MoodSpec(u"Low", Manager::GOODNESS_BAD, 1));
    Manager::Instance().AddSpecification(MoodSpec(u"High", Manager::GOODNESS_BAD, 2));
    Manager::Instance().AddSpecification(MoodSpec(u"Same", Manager::GOODNESS_BAD, 1));
    Manager::Instance().AddSpecification(MoodSpec(u"Cheer", Manager::GOODNESS_GOOD, 1));
    MakeClub(2);
    const ZrLabel8 label = SquadEntity(0)->GetLabel();
    auto probability = [&](const char16_t* name) {
        return m_kGenerator->FindProbability(label, ZrConstString16(name));
    };
    ZrRefPtr<ZrGeneratedEventInfoScriptedEntity> pending(
        new ZrGeneratedEventInfoScriptedEntity(ZrDate(2031, 8, 11, 9), ZrDate(2031, 8, 11, 12), probability(u"Low")));
    m_kCalendar->AddScheduledEvent(pending.Get());
    struct Row
    {
        const char16_t* m_pWinner;
        bool m_bAllowed;
        bool m_bReplaces;
    };
    const Row rows[] = {
        {u"Low", false, false},  // its own pending event
        {u"High", true, true},   // a higher priority of the same goodness
        {u"Same", false, false}, // an equal priority
        {u"Cheer", true, true},  // another goodness
    };
    for (const Row& row : rows) {
        ZrGeneratedEventInfoScriptedEntity* replaced = nullptr;
        EXPECT_EQ(m_kGenerator->CheckPendingEvents(probability(row.m_pWinner), &replaced), row.m_bAllowed)
            << ZrNarrow(ZrConstString16(row.m_pWinner)).CStr();
        EXPECT_EQ(replaced == pending.Get(), row.m_bReplaces) << ZrNarrow(ZrConstString16(row.m_pWinner)).CStr();
    }
    // Another player's pending event is no conflict.
    ZrGeneratedEventInfoScriptedEntity* replaced = nullptr;
    EXPECT_TRUE(m_kGenerator->CheckPendingEvents(
        m_kGenerator->FindProbability(SquadEntity(1)->GetLabel(), ZrConstString16(u"Low")), &replaced));
    EXPECT_EQ(replaced, nullptr);
}

TEST_F(EventGeneratorTest, SavedGeneratedEventsFindTheirPlayerAndRunTheirOwnFunction)
{
    LoadBundledEvents();
    MakeClub(2);
    ZrEventProbabilities* sulk =
        m_kGenerator->FindProbability(SquadEntity(0)->GetLabel(), ZrConstString16(u"TrainingSulk"));
    ASSERT_NE(sulk, nullptr);
    ZrRefPtr<ZrScheduledEventManager> saved(new ZrScheduledEventManager());
    auto add = [&](const char16_t* script, const char16_t* function) {
        ZrRefPtr<ZrGeneratedEventInfoScriptedEntity> event(
            new ZrGeneratedEventInfoScriptedEntity(ZrDate(2031, 8, 11, 9), ZrDate(2031, 8, 11, 12), sulk));
        event->m_strScriptName = ZrString16(script);
        event->m_strScriptFunction = ZrString16(function);
        saved->AddScheduledEvent(event.Get());
    };
    add(u"Events/Other.lua", u"OnTrainingPraise");
    add(u"Events/ClubEvents.lua", u"os.execute");
    ZrRefPtr<ZrGeneratedEventInfoScriptedEntity> gone(
        new ZrGeneratedEventInfoScriptedEntity(ZrDate(2031, 8, 11, 9), ZrDate(2031, 8, 11, 12), sulk));
    gone->m_strEventName = ZrString16(u"NoLongerDefined");
    saved->AddScheduledEvent(gone.Get());

    const std::vector<u8> bytes = ZrTestSaveBinary(ZrScheduledEventManager::GetStaticRtti(), saved.Get());
    std::vector<ZrObjectHandle> made;
    ZrRttiGenericType* type = nullptr;
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    auto* loaded = static_cast<ZrScheduledEventManager*>(ZrTestLoadBinaryHeld(bytes, &type, made));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "'NoLongerDefined': no specification"), 1u);
    ASSERT_EQ(loaded->GetScheduledEvents().GetCount(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        const auto* event = static_cast<const ZrGeneratedEventInfoScriptedEntity*>(loaded->GetScheduledEvents().GetAt(i));
        EXPECT_TRUE(Manager::SameText(event->m_strScriptFunction, ZrConstString16(u"OnTrainingSulk")));
        EXPECT_TRUE(Manager::SameText(event->m_strScriptName, ZrConstString16(u"Events/ClubEvents.lua")));
    }

    // Run in the club level: the first finds its probability object through the generator and runs; once the
    // player has left the records the second answers false.
    m_kCalendar->m_kScheduledEvents.Clear();
    m_kCalendar->AddScheduledEvent(loaded->GetScheduledEvents().GetAt(0));
    m_kCalendar->AddScheduledEvent(loaded->GetScheduledEvents().GetAt(1));
    m_kCalendar->m_kScheduledEvents.m_GroupOfEvents[1]->m_Date = ZrDate(2031, 8, 11, 10);
    Game()->m_kDate = ZrDate(2031, 8, 11, 9, 30);
    Step();
    EXPECT_EQ(CallLog(), "OnTrainingSulk");
    m_kGenerator->OnTargetDetach(false);
    ASSERT_TRUE(m_kGenerator->GetRecords().empty());
    auto* second = static_cast<ZrGeneratedEventInfoScriptedEntity*>(m_kCalendar->GetScheduledEvents().GetFirst());
    ZrScheduledEventInformation::SetRunOwner(m_kLevel.Get());
    EXPECT_FALSE(second->Trigger());
    ZrScheduledEventInformation::SetRunOwner(nullptr);
    EXPECT_EQ(CallLog(), "OnTrainingSulk");
}

// Two club days of the bundled calendar with one generated event on day 1, optionally saved and loaded (the
// calendar and the generator) between the days; the calls the scripts saw.
class EventGeneratorDaysTest : public EventGeneratorTest
{
public:
    std::string Live(bool saveBetweenDays)
    {
        SettingScope events("ZR_DISABLE_PLAYER_EVENTS", false);
        LoadBundledEvents();
        MakeClub(3);
        // Day 1: the calendar attached at 08:00 holds the briefing (now) and the morning check (09:00).
        ZrPlayerBaseEntity* player = SquadEntity(1);
        SetTendency(1, 1.0f);
        SetMood(player, -0.6f, -0.6f, ZrUserPersonData::MOOD_SAD);
        Deliver(&g_kEventGamePlayersLoaded);
        u32 generated = 0;
        for (const auto& event : m_kCalendar->GetScheduledEvents().m_GroupOfEvents)
            generated += ZrRttiClass::IsKindOf(event->GetRtti(), ZrGeneratedEventInfoScriptedEntity::GetStaticRtti());
        EXPECT_EQ(generated, 1u);
        Step();
        for (u32 hour : {9u, 10u, 18u}) {
            Game()->m_kDate = ZrDate(2031, 8, 11, hour, 30);
            Step();
        }

        // Day 2: the level starts its day again, its players with it; a saved game is loaded into new components.
        m_kPhases->m_bFirstPhase = false;
        Game()->m_kDate = ZrDate(2031, 8, 12, 8, 0);
        if (saveBetweenDays) {
            const std::vector<u8> savedCalendar =
                ZrTestSaveBinary(ZrScheduledEventManager::GetStaticRtti(), m_kCalendar.Get());
            const std::vector<u8> savedGenerator =
                ZrTestSaveBinary(ZrEventGenerator::GetStaticRtti(), m_kGenerator.Get());
            EXPECT_TRUE(m_kLevel->DetachComponent(m_kCalendar.Get()));
            EXPECT_TRUE(m_kLevel->DetachComponent(m_kGenerator.Get()));
            ZrRttiGenericType* type = nullptr;
            m_kCalendar = static_cast<ZrScheduledEventManager*>(ZrTestLoadBinary(savedCalendar, &type));
            m_kGenerator = static_cast<ZrEventGenerator*>(ZrTestLoadBinary(savedGenerator, &type));
            EXPECT_TRUE(m_kCalendar && m_kGenerator);
            if (!m_kCalendar || !m_kGenerator)
                return {};
            EXPECT_EQ(m_kGenerator->m_kEventsPersistentData.size(), 3u);
            EXPECT_TRUE(m_kLevel->AttachComponent(m_kGenerator.Get()));
            EXPECT_TRUE(m_kLevel->AttachComponent(m_kCalendar.Get()));
            ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        } else {
            m_kCalendar->ScheduleDayLists(Game()->m_kDate);
        }
        Deliver(&g_kEventGamePlayersLoaded);
        for (u32 hour : {9u, 18u}) {
            Game()->m_kDate = ZrDate(2031, 8, 12, hour, 30);
            Step();
        }
        return CallLog();
    }
};

// The club here holds no simulation component: each day's transfer window check gets nil.
constexpr const char* TWO_DAYS_CALLS = "OnFirstDayBriefing,OnTransferWindowCheck:nil,OnTrainingSulk,OnMorningSquadCheck,"
                                       "OnEveningOffersCheck,OnTransferWindowCheck:nil,OnMorningSquadCheck,"
                                       "OnEveningOffersCheck";

TEST_F(EventGeneratorDaysTest, TwoDaysRunTheCalendarAndTheGeneratedEvent)
{
    EXPECT_EQ(Live(false), TWO_DAYS_CALLS);
}

TEST_F(EventGeneratorDaysTest, ASaveBetweenTheDaysKeepsTheCalls)
{
    EXPECT_EQ(Live(true), TWO_DAYS_CALLS);
}

TEST_F(EventGeneratorTest, CalendarEventsReachDirectorsComponentsAndTheManager)
{
    MakeClub(1);
    struct Row
    {
        const char16_t* m_pName;
        const char16_t* m_pTargetType;
        const char16_t* m_pTargetName;
        const char16_t* m_pFunction;
    };
    // The component row names an entity, which is not a component: its function gets nil.
    const Row rows[] = {
        {u"ToDirector", u"Director", u"VicesManager", u"OnComponentCheck"},
        {u"ToEntity", u"Component", u"UserPlayer100", u"OnComponentCheck"},
        {u"ToManager", u"Manager", u"", u"OnCalendarManagerCheck"},
        {u"Refused", u"Manager", u"", u"OnRefusedCheck"},
        {u"ToTeam", u"Team", u"", u"OnComponentCheck"},
    };
    for (const Row& row : rows) {
        Manager::LuaScheduledEventSpecification spec;
        spec.m_strListName = ZrString16(u"TargetCheck");
        spec.m_strEventName = ZrString16(row.m_pName);
        spec.m_strTargetType = ZrString16(row.m_pTargetType);
        spec.m_strTargetName = ZrString16(row.m_pTargetName);
        spec.m_strScriptName = ZrString16(u"Events/ClubEvents.lua");
        spec.m_strScriptFunction = ZrString16(row.m_pFunction);
        spec.m_iAllowedTime = 3600;
        ASSERT_TRUE(Manager::Instance().AddSpecification(spec));
    }
    const ZrDate now = Game()->m_kDate;
    ZrDate low = now, high = now;
    low.AddDifference(ZrDateDifference(-86400));
    high.AddDifference(ZrDateDifference(86400));
    std::vector<ZrScheduledEventInformation*> made;
    ASSERT_EQ(Manager::Instance().ScheduleList(m_kCalendar.Get(), ZrLabel8("TargetCheck"), now, low, high, &made), 4u);
    EXPECT_TRUE(ZrRttiClass::IsKindOf(made[0]->GetRtti(), ZrScheduledEventInfoScriptedComponent::GetStaticRtti()));
    EXPECT_EQ(static_cast<ZrScheduledEventInfoScriptedComponent*>(made[0])->m_kComponentLabel,
              ZrLabel8("VicesManager"));
    EXPECT_TRUE(ZrRttiClass::IsKindOf(made[2]->GetRtti(), ZrScheduledEventInfoScriptedManager::GetStaticRtti()));
    ZrDate expiry = now;
    expiry.AddDifference(ZrDateDifference(3600));
    EXPECT_TRUE(made[2]->m_kFinalAllowedRetryDate == expiry);

    // The refused manager event answers false and, without a retry delay, leaves the calendar.
    const ZrRefPtr<ZrScheduledEventInformation> director(made[0]);
    Step();
    EXPECT_EQ(CallLog(), "OnComponentCheck,OnComponentCheck:nil,OnCalendarManagerCheck,OnRefusedCheck");
    EXPECT_EQ(m_kCalendar->GetScheduledEvents().GetCount(), 0u);

    // A saved component event keeps its label; outside a level's run both kinds get nil.
    ZrRttiGenericType* type = nullptr;
    ZrRefPtr<ZrScheduledEventInfoScriptedComponent> copy(static_cast<ZrScheduledEventInfoScriptedComponent*>(
        ZrTestLoadBinary(ZrTestSaveBinary(director->GetRtti(), director.Get()), &type)));
    ASSERT_TRUE(copy);
    ASSERT_EQ(type, ZrScheduledEventInfoScriptedComponent::GetStaticRtti());
    EXPECT_EQ(copy->m_kComponentLabel, ZrLabel8("VicesManager"));
    CallLog("ClearEventCallLog");
    EXPECT_TRUE(copy->Trigger());
    ZrRefPtr<ZrScheduledEventInfoScriptedManager> outside(new ZrScheduledEventInfoScriptedManager());
    outside->m_strScriptName = ZrString16(u"Events/ClubEvents.lua");
    outside->m_strScriptFunction = ZrString16(u"OnCalendarManagerCheck");
    EXPECT_TRUE(outside->Trigger());
    EXPECT_EQ(CallLog(), "OnComponentCheck:nil,OnCalendarManagerCheck:nil");
}

TEST_F(EventGeneratorTest, AScriptedEntityEventRunsForEveryAgentOfItsGroupOrForItsOneEntity)
{
    MakeClub(1);
    std::vector<ZrRefPtr<ZrEntity>> people;
    auto add = [&](ZrEntity* entity, const char* name) {
        entity->SetName(ZrString8(name));
        people.emplace_back(entity);
        EXPECT_TRUE(m_kDirector->AttachEntityToDefaultActivity(entity, {ZrLabel8("Fans")})) << name;
    };
    for (const char* name : {"FanAnna", "FanBert", "FanCarl"})
        add(new ZrAiAgentEntity(), name);
    ZrRefPtr<ZrScheduledEventInfoScriptedEntity> event(new ZrScheduledEventInfoScriptedEntity());
    event->m_strScriptName = ZrString16(u"Events/ClubEvents.lua");
    event->m_strScriptFunction = ZrString16(u"OnAgentCheck");
    event->m_kGroupLabel = ZrLabel8("Fans");
    ZrScheduledEventInformation::SetRunOwner(m_kLevel.Get());

    // Only the second call answers true: the walk answers true and every agent's call runs.
    u32 since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(event->Trigger());
    EXPECT_EQ(CallLog(), "OnAgentCheck,OnAgentCheck,OnAgentCheck");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, since), "");

    // An empty group answers false without a line.
    CallLog("ClearEventCallLog");
    event->m_kGroupLabel = ZrLabel8("Nobody");
    since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(event->Trigger());
    EXPECT_EQ(CallLog(), "");
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, since), "");

    // A member that is no agent is logged and skipped; the others still run.
    add(new ZrEntity(), "FanDoor");
    event->m_kGroupLabel = ZrLabel8("Fans");
    since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(event->Trigger());
    EXPECT_EQ(CallLog(), "OnAgentCheck,OnAgentCheck,OnAgentCheck");
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, since, "Entity is not an AI Agent so event will not be triggered\n"),
              1u);

    // The group of "None" selects the one entity of the label; a missing one answers false with its line.
    CallLog("ClearEventCallLog");
    event->m_kGroupLabel = ZrLabel8("None");
    event->m_kEntityLabel = ZrLabel8("Stranger");
    since = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(event->Trigger());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, since,
                                  "Attempting to trigger an event for a NULL Entity so event will not be triggered\n"),
              1u);
    // Without a game director a group runs nobody.
    event->m_kGroupLabel = ZrLabel8("Fans");
    ZrScheduledEventInformation::SetRunOwner(nullptr);
    EXPECT_FALSE(event->Trigger());
    EXPECT_EQ(CallLog(), "");
    for (const ZrRefPtr<ZrEntity>& person : people)
        m_kActivity->DetachEntity(person.Get());
}

TEST_F(EventGeneratorTest, EventDatesFollowTheDayScheduleOfThePlayersPlanner)
{
    MakeClub(1);
    ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(
        ZrPath(ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/Schedules"))));
    ZrPlayerBaseEntity* player = SquadEntity(0);
    // The main planner the player was made with.
    ZrGomap* gomap = player->GetGomap();
    ASSERT_NE(gomap, nullptr);
    // Work 08:30-18:00, transition 18:00-06:00; the events may wait two hours.
    struct Row
    {
        const char* m_pCase;
        const char16_t* m_pCategory;
        u32 m_uMinSecondsToEnd;
        bool m_bSchedule;
        u32 m_uHour, m_uMinute;
        ZrDate m_kTrigger, m_kExpiry;
    };
    const Row rows[] = {
        {"asap, far from the end", u"Asap", 0, true, 10, 0, ZrDate(2031, 8, 11, 10, 1), ZrDate(2031, 8, 11, 12, 2)},
        {"asap, near the end", u"Asap", 3600, true, 17, 30, ZrDate(2031, 8, 11, 18, 0), ZrDate(2031, 8, 11, 20, 0)},
        {"inside the entry", u"WorkPhase", 0, true, 10, 0, ZrDate(2031, 8, 11, 10, 1), ZrDate(2031, 8, 11, 12, 2)},
        {"before the entry", u"WorkPhase", 0, true, 7, 0, ZrDate(2031, 8, 11, 8, 30), ZrDate(2031, 8, 11, 10, 30)},
        {"after the entry", u"WorkPhase", 0, true, 19, 0, ZrDate(2031, 8, 12, 8, 30), ZrDate(2031, 8, 12, 10, 30)},
        {"inside, near its end", u"WorkPhase", 3600, true, 17, 30, ZrDate(2031, 8, 12, 8, 30),
         ZrDate(2031, 8, 12, 10, 30)},
        {"an entry the schedule lacks", u"Lunch", 0, true, 10, 0, ZrDate(2031, 8, 11, 10, 1),
         ZrDate(2031, 8, 11, 12, 2)},
        {"no schedule", u"WorkPhase", 3600, false, 17, 30, ZrDate(2031, 8, 11, 17, 31), ZrDate(2031, 8, 11, 19, 32)},
    };
    for (const Row& row : rows) {
        Spec spec = MoodSpec(u"Dated", Manager::GOODNESS_BAD, 1);
        spec.m_strTriggerCategory = ZrString16(row.m_pCategory);
        spec.m_uMinSecondsToActivityEnd = row.m_uMinSecondsToEnd;
        gomap->SetSchedule(row.m_bSchedule ? ZrLabel8("PhaseDirectorStandardWorkdaySchedule") : ZrLabel8());
        Game()->m_kDate = ZrDate(2031, 8, 11, row.m_uHour, row.m_uMinute);
        ZrEventProbabilities probability(&spec, player, m_kGenerator.Get());
        ZrDate trigger, expiry;
        ASSERT_TRUE(m_kGenerator->ComputeEventDates(&probability, &trigger, &expiry)) << row.m_pCase;
        EXPECT_TRUE(trigger == row.m_kTrigger) << row.m_pCase << ": " << ZrNarrow(trigger.ToText()).CStr();
        EXPECT_TRUE(expiry == row.m_kExpiry) << row.m_pCase << ": " << ZrNarrow(expiry.ToText()).CStr();
    }
    gomap->SetSchedule(ZrLabel8());
}

// A saved generator naming one player, one vice or one event twice is refused with one line, and every modifier the
// reader made stays alive while the reader lists it (a second read into one entry used to free the first read's).
TEST_F(EventGeneratorTest, ASavedPlayerViceOrEventNamedTwiceIsRefusedWithOneLine)
{
    using Entry = ZrEventGenerator::EntityEventsPersistentData;
    enum ETwice : u32 { TWICE_NONE, TWICE_PLAYER, TWICE_VICE, TWICE_EVENT };
    struct Case
    {
        ETwice m_eTwice;
        const char* m_pLine; // null: read back
    };
    const Case cases[] = {
        {TWICE_NONE, nullptr},
        {TWICE_PLAYER, "the players' event data name one player twice"},
        {TWICE_VICE, "the active vice modifiers name one vice twice"},
        {TWICE_EVENT, "the active event modifiers name one event twice"},
    };
    auto held = [](f32 add) {
        ZrTimedModifiersCollection collection;
        auto* modifier = new ZrTimedModifierMulAdd;
        modifier->m_fEndTime = 100.0f;
        modifier->m_fAdd = add;
        collection.Add(modifier);
        return collection;
    };
    for (const Case& c : cases) {
        ZrRefPtr<ZrEventGenerator> generator = new ZrEventGenerator;
        auto& data = generator->m_kEventsPersistentData;
        const u32 entries = c.m_eTwice == TWICE_PLAYER ? 2 : 1;
        for (u32 i = 0; i < entries; ++i) {
            Entry& entry = data.insert(data.end(), {ZrLabel8("Player1"), Entry()})->second;
            entry.m_kActiveModifiersBehaviorType[1] = held(1.0f + f32(i));
            const u32 named = c.m_eTwice == TWICE_VICE ? 2 : 1;
            for (u32 n = 0; n < named; ++n)
                entry.m_kActiveModifiersVice.push_back({Vice_Party, held(3.0f + f32(n))});
            const u32 events = c.m_eTwice == TWICE_EVENT ? 2 : 1;
            for (u32 n = 0; n < events; ++n)
                entry.m_kActiveModifiersEvent.push_back({ZrString16(u"Praise"), held(5.0f + f32(n))});
        }
        const std::vector<u8> saved = ZrTestSaveBinary(ZrEventGenerator::GetStaticRtti(), generator.Get());
        const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRttiGenericType* type = nullptr;
        std::vector<ZrObjectHandle> made;
        void* root = ZrTestLoadBinaryHeld(saved, &type, made);
        const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, start);
        if (!c.m_pLine) {
            ASSERT_TRUE(root);
            const auto* again = static_cast<const ZrEventGenerator*>(root);
            ASSERT_EQ(again->m_kEventsPersistentData.size(), 1u);
            const Entry& entry = again->m_kEventsPersistentData.front().second;
            EXPECT_EQ(entry.m_kActiveModifiersBehaviorType[1].GetCount(), 1u);
            EXPECT_EQ(entry.m_kActiveModifiersVice.size(), 1u);
            EXPECT_EQ(entry.m_kActiveModifiersEvent.size(), 1u);
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_FALSE(root) << c.m_pLine;
            EXPECT_EQ(ZrTestCountIn(errors, c.m_pLine), 1u) << errors;
            EXPECT_EQ(ZrTestCountIn(errors, "\n"), 1u) << errors;
        }
        // The modifiers the reader made are all alive: each still answers as the modifier it was made as.
        u32 modifiers = 0;
        for (const ZrObjectHandle& handle : made) {
            const ZrRttiGenericClass* cls = handle.GetType();
            if (cls && ZrRttiClass::IsKindOf(cls, ZrTimedModifier::GetStaticRtti())) {
                ++modifiers;
                const auto* modifier = static_cast<const ZrTimedModifier*>(
                    ZrRttiClass::Convert(handle.Get(), cls, ZrTimedModifier::GetStaticRtti()));
                EXPECT_EQ(modifier->GetRtti(), ZrTimedModifierMulAdd::GetStaticRtti());
            }
        }
        EXPECT_GE(modifiers, 3u) << c.m_eTwice;
    }
}

// Twelve players-loaded passes over six players whose moods, tendencies and vices move every pass, with the records
// dropped now and then, the pending events cleared now and then and the generator saved and loaded half-way. The
// draws, the events scheduled, the probabilities and the saved stream are pinned: making the generator faster must
// not change any of them.
TEST_F(EventGeneratorTest, ManyPassesKeepTheirDrawsEventsAndSavedStream)
{
    SettingScope events("ZR_DISABLE_PLAYER_EVENTS", false);
    LoadBundledEvents();
    Manager::Instance().AddSpecification(MoodSpec(u"Praise", Manager::GOODNESS_GOOD, 1));
    Manager::Instance().AddSpecification(MoodSpec(u"Grumble", Manager::GOODNESS_BAD, 3, 0.3f));
    Manager::Instance().AddSpecification(MoodSpec(u"Shrug", Manager::GOODNESS_GOOD_OR_BAD, 2));
    constexpr u32 players = 6;
    MakeClub(players);
    g_kRandomizerGame.SetState(4242);
    for (u32 i = 0; i < players; ++i)
        ZrVicesManager::SetBaseViceValue(SquadEntity(i), Vice_Party, 40.0f + 12.0f * f32(i));

    std::string trace;
    char line[160];
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    for (u32 pass = 0; pass < 12; ++pass) {
        Game()->m_kDate = ZrDate(2031, 8, 11 + pass / 4, 8 + 2 * (pass % 4), 0);
        for (u32 i = 0; i < players; ++i) {
            SetMood(SquadEntity(i), f32(i32((pass * 7 + i * 3) % 11) - 5) * 0.12f,
                    f32(i32((pass * 5 + i * 2) % 9) - 4) * 0.1f, i32((pass + i) % 7));
            SetTendency(i, 0.1f + 0.15f * f32((pass + i) % 6));
        }
        if (pass % 3 == 2)
            m_kGenerator->ClearRecords();
        if (pass % 4 == 3)
            m_kCalendar->m_kScheduledEvents.Clear();
        if (pass == 6) {
            const std::vector<u8> saved = ZrTestSaveBinary(ZrEventGenerator::GetStaticRtti(), m_kGenerator.Get());
            ASSERT_TRUE(m_kLevel->DetachComponent(m_kGenerator.Get()));
            ZrRttiGenericType* type = nullptr;
            m_kGenerator = static_cast<ZrEventGenerator*>(ZrTestLoadBinary(saved, &type));
            ASSERT_TRUE(m_kGenerator);
            ASSERT_TRUE(m_kLevel->AttachComponent(m_kGenerator.Get()));
            ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        }
        Deliver(&g_kEventGamePlayersLoaded);

        f64 sum = 0.0;
        for (const auto& record : m_kGenerator->GetRecords())
            for (const auto& probability : record->m_kProbabilities)
                sum += f64(probability->GetProbability()) + 10.0 * f64(probability->GetLastScore());
        std::snprintf(line, sizeof(line), "%u r%d s%.5f", pass, g_kRandomizerGame.GetState(), sum);
        trace += line;
        for (const auto& pending : m_kCalendar->GetScheduledEvents().m_GroupOfEvents) {
            if (!ZrRttiClass::IsKindOf(pending->GetRtti(), ZrGeneratedEventInfoScriptedEntity::GetStaticRtti()))
                continue;
            const auto* event = static_cast<const ZrGeneratedEventInfoScriptedEntity*>(pending.Get());
            u32 who = players;
            for (u32 i = 0; i < players; ++i)
                who = SquadEntity(i)->GetLabel() == event->m_kEntityLabel ? i : who;
            std::snprintf(line, sizeof(line), " %u:%s@%u.%02u", who, ZrNarrow(event->m_strEventName).CStr(),
                          event->m_Date.GetMonthDay(), event->m_Date.GetHour() * 100 + event->m_Date.GetMinute());
            trace += line;
        }
        trace += "\n";
    }
    // The component's own base fields hold process-wide numbers: the generator's data is hashed alone.
    const std::vector<u8> saved = ZrTestSaveBinary(ZrEventGenerator::EventsPersistentData::GetStaticRtti(),
                                                   &m_kGenerator->m_kEventsPersistentData);
    u32 hash = 2166136261u;
    for (u8 byte : saved)
        hash = (hash ^ byte) * 16777619u;
    std::snprintf(line, sizeof(line), "saved %zu %08x, lines %u %u\n", saved.size(), hash,
                  ZrTestCountLogAfter(ZrLogger::ERROR, start, "neutral mood state with a neutral mood change"),
                  ZrTestCountLogAfter(ZrLogger::ERROR, start, "reexamination of the heuristics"));
    trace += line;
    // Per pass: the game generator's state, the probabilities and last scores summed, then each pending generated
    // event (player:event@day.hhmm); at the end the saved players' data, its size and hash, and the heuristic lines.
    EXPECT_EQ(trace, "0 r1774256961 s35.16760 5:TrainingSulk@11.801 4:Grumble@11.801 2:Grumble@11.801\n"
                     "1 r64388876 s54.28715 5:TrainingSulk@11.801 2:Grumble@11.801 0:TrainingPraise@11.1001 "
                     "1:TrainingPraise@11.1001 4:Shrug@11.1001 3:Shrug@11.1001\n"
                     "2 r1708368815 s42.46914 1:TrainingPraise@11.1001 4:Shrug@11.1001 0:TrainingSulk@11.1201 "
                     "5:Shrug@11.1201 3:TrainingSulk@11.1201 2:Shrug@11.1201\n"
                     "3 r860035173 s84.72128 0:Shrug@11.1401 1:TrainingSulk@11.1401 "
                     "5:NightOutTemptation@11.1401 4:NightOutTemptation@11.1401 3:Praise@11.1401 "
                     "2:TrainingSulk@11.1401\n"
                     "4 r496978991 s86.81280 3:Praise@11.1401 2:TrainingSulk@11.1401 0:Grumble@12.801 "
                     "1:TrainingPraise@12.801 5:Shrug@12.801 4:Shrug@12.801\n"
                     "5 r1670716917 s39.78711 3:Praise@11.1401 0:Grumble@12.801 1:TrainingPraise@12.801 "
                     "5:Shrug@12.801 4:Shrug@12.801 2:TrainingPraise@12.1001\n"
                     "6 r1291982361 s43.93636 1:TrainingPraise@12.801 4:Shrug@12.801 2:TrainingPraise@12.1001 "
                     "0:TrainingPraise@12.1201 5:Grumble@12.1201 3:Shrug@12.1201\n"
                     "7 r1446605225 s65.25476 0:Grumble@12.1401 1:TrainingPraise@12.1401 5:Praise@12.1401 "
                     "4:Shrug@12.1401 3:Shrug@12.1401 2:Grumble@12.1401\n"
                     "8 r1931904544 s64.11151 5:Praise@12.1401 4:Shrug@12.1401 3:Shrug@12.1401 0:Shrug@13.801 "
                     "1:Shrug@13.801 2:Praise@13.801\n"
                     "9 r820482880 s79.17391 4:Shrug@12.1401 0:Shrug@13.801 1:TrainingSulk@13.1001 "
                     "5:Grumble@13.1001 3:Praise@13.1001 2:Grumble@13.1001\n"
                     "10 r2114326091 s95.98324 4:Shrug@12.1401 0:Shrug@13.801 1:TrainingPraise@13.1201 "
                     "5:Shrug@13.1201 3:Grumble@13.1201 2:Praise@13.1201\n"
                     "11 r103168608 s51.32801 0:Shrug@13.1401 5:TrainingSulk@13.1401 4:Grumble@13.1401 "
                     "3:Shrug@13.1401 2:TrainingPraise@13.1401\n"
                     "saved 3808 11d4fcfa, lines 0 1\n");
}
