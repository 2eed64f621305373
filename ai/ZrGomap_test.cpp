// ZrGomap tests: the attributes map's element rules, goal modifiers removed by group across goals, status effects
// and activity flags, and the message manager's delivery to an agent's two gomaps, a director's gomap and a group;
// a schedule entry's time of day on a given date.
#include "ai/ZrGomap.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrDirector.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrEntity.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class GomapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrGomapMessageManager::Get().Clear();
    }
    void TearDown() override { ZrGomapMessageManager::Get().Clear(); }
    static ZrRefPtr<ZrAiAgentEntity> MakeAgent(const char* name)
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->SetName(ZrString8(name));
        ZrRefPtr<ZrGomapComponent> gomaps(new ZrGomapComponent());
        EXPECT_TRUE(agent->AttachComponent(gomaps.Get()));
        return agent;
    }
    static ZrRefPtr<ZrTimedModifier> Modifier(const char* name, const char* group)
    {
        ZrRefPtr<ZrTimedModifier> modifier(new ZrTimedModifierMulAdd());
        modifier->m_kName = ZrLabel8(name);
        modifier->m_eExpireMode = ZR_TIMED_MODIFIER_EXPIRE_MODE_INFINITE;
        modifier->AddGroup(ZrLabel8(group));
        return modifier;
    }
};

// A director that keeps one group of entities, as the game director does.
class GroupDirector : public ZrDirector
{
public:
    void GetEntitiesInGroup(ZrLabel8 group, std::vector<ZrEntity*>& out, bool) const override
    {
        if (group.m_uValue == ZrLabel8("Players").m_uValue)
            out.insert(out.end(), m_kMembers.begin(), m_kMembers.end());
    }
    std::vector<ZrEntity*> m_kMembers;
};
} // namespace

TEST_F(GomapTest, AttributeListsKeepElementZeroForSetAndGetAndTheEndForPushAndPop)
{
    ZrRefPtr<ZrGomapAttributesMap> map(new ZrGomapAttributesMap());
    const ZrLabel8 name("Mood");
    map->SetAttributeNumber(name, 2.5f);
    map->SetAttributeNumber(name, 3.0f);
    EXPECT_EQ(map->GetAttributeCount(name), 1u);
    EXPECT_EQ(map->GetAttributeNumber(name), 3.0f);
    // Another kind replaces element 0; reading the old kind gives its default.
    map->SetAttributeBool(name, true);
    EXPECT_TRUE(map->GetAttributeBool(name));
    EXPECT_EQ(map->GetAttributeNumber(name), 0.0f);
    // And back: a number over the bool turns element 0 into a number again.
    map->SetAttributeNumber(name, 4.0f);
    EXPECT_EQ(map->GetAttributeCount(name), 1u);
    EXPECT_EQ(map->GetAttributeNumber(name), 4.0f);
    EXPECT_FALSE(map->GetAttributeBool(name));

    const ZrLabel8 list("Places");
    for (const char* place : {"Bar", "Gym", "Pitch"})
        map->PushAttributeLabel(list, ZrLabel8(place));
    EXPECT_EQ(map->GetAttributeCount(list), 3u);
    EXPECT_EQ(map->GetAttributeLabel(list).m_uValue, ZrLabel8("Bar").m_uValue);
    EXPECT_EQ(map->GetAttributeLabelByIndex(list, 2).m_uValue, ZrLabel8("Pitch").m_uValue);
    for (int i = 0; i < 3; ++i)
        map->PopAttribute(list);
    // Emptied, the name stays: Get gives the default and Set does nothing, Push appends again.
    EXPECT_TRUE(map->HasAttribute(list));
    EXPECT_EQ(map->GetAttributeCount(list), 0u);
    EXPECT_EQ(map->GetAttributeLabel(list).m_uValue, 0u);
    map->SetAttributeLabel(list, ZrLabel8("Bar"));
    EXPECT_EQ(map->GetAttributeCount(list), 0u);
    map->PushAttributeLabel(list, ZrLabel8("Gym"));
    EXPECT_EQ(map->GetAttributeCount(list), 1u);

    // By index never creates a name nor appends.
    const ZrLabel8 absent("Absent");
    map->SetAttributeNumberByIndex(absent, 1.0f, 0);
    EXPECT_FALSE(map->HasAttribute(absent));
    map->SetAttributeNumberByIndex(list, 1.0f, 1);
    EXPECT_EQ(map->GetAttributeCount(list), 1u);
    EXPECT_EQ(map->Remove(absent), 0u);
    EXPECT_EQ(map->Remove(list), 1u);
    EXPECT_FALSE(map->HasAttribute(list));

    // A copy holds copies of the values; copying onto itself changes nothing.
    map->SetAttributeString(ZrLabel8("Text"), ZrString8("kept"));
    ZrGomapAttributesMap copy;
    copy = *map;
    map->SetAttributeString(ZrLabel8("Text"), ZrString8("changed"));
    EXPECT_TRUE(copy.GetAttributeString(ZrLabel8("Text")) == ZrString8("kept"));
    const ZrGomapAttributesMap& same = copy;
    copy = same;
    EXPECT_EQ(copy.GetAttributeNumber(name), 4.0f);
}

TEST_F(GomapTest, AGroupLeavesEveryGoalAndOtherModifiersKeepTheirOrder)
{
    ZrRefPtr<ZrGomap> gomap(new ZrGomap("Player"));
    ZrGomapGoalModifiers& goals = gomap->GetGoalModifiers();
    goals.AddModifier(ZrLabel8("Drink"), Modifier("Thirst", "Addictions").Get(), true);
    goals.AddModifier(ZrLabel8("Drink"), Modifier("Heat", "Weather").Get(), true);
    goals.AddModifier(ZrLabel8("Eat"), Modifier("Hunger", "Addictions").Get(), true);
    // Replace drops the earlier modifier of the same name.
    goals.AddModifier(ZrLabel8("Eat"), Modifier("Hunger", "Addictions").Get(), true);
    ASSERT_EQ(goals.FindGoal(ZrLabel8("Eat"))->GetCount(), 1u);

    EXPECT_TRUE(goals.RemoveModifierGroupFromAllGoals(ZrLabel8("Addictions")));
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Eat"))->GetCount(), 0u);
    ASSERT_EQ(goals.FindGoal(ZrLabel8("Drink"))->GetCount(), 1u);
    EXPECT_EQ(goals.FindGoal(ZrLabel8("Drink"))->GetAt(0)->m_kName.m_uValue, ZrLabel8("Heat").m_uValue);
    EXPECT_FALSE(goals.RemoveModifierGroupFromAllGoals(ZrLabel8("Addictions")));
    // Removing from a goal without an entry makes an empty one.
    EXPECT_FALSE(goals.RemoveModifierGroup(ZrLabel8("Sleep"), ZrLabel8("Weather")));
    EXPECT_EQ(goals.GetGoalCount(), 3u);
}

TEST_F(GomapTest, StatusEffectsAndActivityFlagsAnswerFalseWhenAbsent)
{
    ZrRefPtr<ZrGomap> gomap(new ZrGomap("Player"));
    EXPECT_FALSE(gomap->HasStatusEffect(ZrLabel8("PerformingExercise")));
    gomap->SetStatusEffect(ZrLabel8("Idle"));
    gomap->SetStatusEffect(ZrLabel8("PerformingExercise"));
    EXPECT_TRUE(gomap->HasStatusEffect(ZrLabel8("PerformingExercise")));
    gomap->SetStatusEffect(ZrLabel8("PerformingExercise"), false);
    EXPECT_FALSE(gomap->HasStatusEffect(ZrLabel8("PerformingExercise")));
    EXPECT_TRUE(gomap->HasStatusEffect(ZrLabel8("Idle")));
    EXPECT_TRUE(gomap->RemoveStatusEffect(ZrLabel8("Idle")));
    EXPECT_FALSE(gomap->HasStatusEffect(ZrLabel8("Idle")));

    EXPECT_FALSE(gomap->GetActivityFlag(ZrLabel8("Bar")));
    gomap->SetActivityFlag(ZrLabel8("Bar"), 1);
    gomap->SetActivityFlag(ZrLabel8("Casino"), 0);
    EXPECT_TRUE(gomap->GetActivityFlag(ZrLabel8("Bar")));
    EXPECT_FALSE(gomap->GetActivityFlag(ZrLabel8("Casino")));
    gomap->ClearActivityFlags();
    EXPECT_FALSE(gomap->GetActivityFlag(ZrLabel8("Bar")));
}

TEST_F(GomapTest, TheComponentStartsBothGomapsNamedAfterItsEntity)
{
    ZrRefPtr<ZrAiAgentEntity> agent = MakeAgent("Coach");
    ZrGomapComponent* component = agent->GetGomapComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(agent->GetGomap(), component->GetMainGomap());
    EXPECT_TRUE(component->GetMainGomap()->GetName() == ZrString8("Coach_MainGomap"));
    EXPECT_TRUE(component->GetIdleGomap()->GetName() == ZrString8("Coach_IdleGomap"));
    EXPECT_TRUE(component->GetMainGomap()->IsStarted());
    EXPECT_EQ(component->GetIdleGomap()->GetOwner(), agent.Get());
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    EXPECT_EQ(ZrGomapComponent::FindMainGomap(bare.Get()), nullptr);
    agent->DetachAllComponents(false);
}

TEST_F(GomapTest, DeliveryReachesBothGomapsOfAnAgentTheDirectorsOwnAndRefusesTheRest)
{
    ZrRefPtr<ZrAiAgentEntity> agent = MakeAgent("Striker");
    ZrRefPtr<ZrDirector> director(new ZrDirector("SceneDirector"));
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    data->SetAttributeBool(ZrLabel8("Urgent"), true);
    ZrGomapMessageManager& messages = ZrGomapMessageManager::Get();
    messages.DeliverToGomaps(agent.Get(), director.Get(), ZrLabel8("Wake"), data.Get(), 12.0f);
    for (ZrGomap* gomap : {agent->GetGomapComponent()->GetMainGomap(), agent->GetGomapComponent()->GetIdleGomap()}) {
        const ZrGomap::ReceivedMessage* received = gomap->FindLastReceived(ZrLabel8("Wake"));
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(received->m_pSender, director.Get());
        EXPECT_EQ(received->m_kData.Get(), data.Get());
        EXPECT_EQ(received->m_fTime, 12.0f);
    }
    messages.DeliverToGomaps(director.Get(), agent.Get(), ZrLabel8("Report"), nullptr);
    EXPECT_EQ(director->GetGomap()->CountReceived(ZrLabel8("Report")), 1u);
    EXPECT_EQ(messages.CountSent(ZrLabel8("Wake"), agent.Get()), 1u);

    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    EXPECT_FALSE(messages.DeliverToGomaps(bare.Get(), nullptr, ZrLabel8("Wake"), data.Get()));
    EXPECT_FALSE(messages.DeliverToGomaps(nullptr, nullptr, ZrLabel8("Wake"), data.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Invalid message receiver"), 2u);
    EXPECT_EQ(messages.CountSent(ZrLabel8("Wake"), bare.Get()), 0u);
    agent->DetachAllComponents(false);
}

TEST_F(GomapTest, ABroadcastReachesTheGroupsMainGomapsButNeverTheSender)
{
    std::vector<ZrRefPtr<ZrAiAgentEntity>> agents;
    ZrRefPtr<GroupDirector> director(new GroupDirector());
    for (const char* name : {"Keeper", "Winger", "Captain"}) {
        agents.push_back(MakeAgent(name));
        director->m_kMembers.push_back(agents.back().Get());
    }
    ZrRefPtr<ZrEntity> bare(new ZrEntity());
    director->m_kMembers.push_back(bare.Get());
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    data->SetAttributeBool(ZrLabel8("PunishmentApplied"), true);
    ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(director.Get(), agents[2].Get(), ZrLabel8("Players"),
                                                                   ZrLabel8("RuleApplied"), data.Get());
    for (size_t i = 0; i < agents.size(); ++i) {
        ZrGomapComponent* component = agents[i]->GetGomapComponent();
        EXPECT_EQ(component->GetMainGomap()->CountReceived(ZrLabel8("RuleApplied")), i < 2 ? 1u : 0u) << i;
        EXPECT_EQ(component->GetIdleGomap()->CountReceived(ZrLabel8("RuleApplied")), 0u) << i;
    }
    const ZrGomap::ReceivedMessage* received = agents[0]->GetGomap()->FindLastReceived(ZrLabel8("RuleApplied"));
    ASSERT_NE(received, nullptr);
    EXPECT_TRUE(received->m_kData->GetAttributeBool(ZrLabel8("PunishmentApplied")));
    // Another group reaches nobody.
    ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(director.Get(), nullptr, ZrLabel8("Press"),
                                                                   ZrLabel8("RuleApplied"), data.Get());
    EXPECT_EQ(agents[0]->GetGomap()->CountReceived(ZrLabel8("RuleApplied")), 1u);
    for (auto& agent : agents)
        agent->DetachAllComponents(false);
}

TEST(GomapScheduleTest, ATimeOfDayKeepsTheDayAndClampsItsSecondsToTheDay)
{
    const struct
    {
        ZrDate m_kDate;
        f32 m_fSeconds;
        u32 m_auExpected[6]; // year, month, day, hour, minute, second
    } rows[] = {
        {ZrDate(2031, 8, 8, 13, 20, 5), 21600.0f, {2031, 8, 8, 6, 0, 0}},
        {ZrDate(2032, 2, 29, 0, 0, 0), 77759.9f, {2032, 2, 29, 21, 35, 59}},
        {ZrDate(2031, 12, 31, 23, 59, 59), -5.0f, {2031, 12, 31, 0, 0, 0}},
        {ZrDate(2031, 12, 31, 1, 0, 0), 86400.0f, {2031, 12, 31, 23, 59, 59}},
        {ZrDate(2031, 1, 1, 12, 0, 0), 90000.0f, {2031, 1, 1, 23, 59, 59}},
    };
    for (const auto& row : rows) {
        const ZrDate out = ZrGomapSchedule::SetTimeOfDay(row.m_kDate, row.m_fSeconds);
        const u32 got[6] = {out.GetYear(), u32(out.GetMonth()), out.GetMonthDay(),
                            out.GetHour(), out.GetMinute(),      out.GetSecond()};
        for (u32 i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], row.m_auExpected[i]) << row.m_fSeconds << " field " << i;
        EXPECT_EQ(out, ZrDate(row.m_auExpected[0], row.m_auExpected[1], row.m_auExpected[2], row.m_auExpected[3],
                              row.m_auExpected[4], row.m_auExpected[5]))
            << row.m_fSeconds;
    }
}

TEST(GomapScheduleTest, TimesOfDayReadInDecimal)
{
    const struct
    {
        const char16_t* m_pText;
        bool m_bRead;
        f32 m_fSeconds;
    } rows[] = {
        {u"8:30", true, 30600.0f}, {u"08:30", true, 30600.0f}, {u"22", true, 79200.0f}, {u"0:09", true, 540.0f},
        {u"-1", false, 0.0f},      {u"1:2:3", true, 0.0f},   {u"24:00", true, 86400.0f}, {u"24:01", false, 0.0f},
        {u"4294967295", false, 0.0f},
    };
    for (const auto& row : rows) {
        f32 seconds = -1.0f;
        EXPECT_EQ(ZrGomapSchedulesLibrary::ParseTimeOfDay(ZrConstString16(row.m_pText), seconds), row.m_bRead)
            << ZrNarrow(ZrConstString16(row.m_pText)).CStr();
        if (row.m_bRead) {
            EXPECT_EQ(seconds, row.m_fSeconds) << ZrNarrow(ZrConstString16(row.m_pText)).CStr();
        }
    }
}
