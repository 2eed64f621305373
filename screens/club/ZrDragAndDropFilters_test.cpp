// ZrDragAndDropFilters tests: a group started around one player and offered the others, for the attribute, key-skill,
// value, place and exercise filters, and the filter each rule of the desires icons makes.
#include "screens/club/ZrDragAndDropFilters.h"

#include "ai/ZrAiAgentEntity.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "club/upgrades/ZrDesiresIconsComponent.h"
#include "data/ZrUserPersonData.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class DragAndDropFiltersTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(3);
    }
    void SetMood(u32 i, i32 mood) { Entity(i)->GetUserPersonData().GetState()->m_eVisibleMood = mood; }
    // Starts a group around player `first` and answers, per player, whether the filter takes him too.
    std::vector<bool> Group(DragAndDropFilter& filter, u32 first)
    {
        DragAndDropFilter::Choice choice;
        EXPECT_TRUE(filter.Accept(Entity(first), choice));
        choice.push_back(ZrRefPtr<ZrEntity>(Entity(first)));
        std::vector<bool> taken;
        for (u32 i = 0; i < 3; ++i)
            taken.push_back(i != first && filter.Accept(Entity(i), choice));
        return taken;
    }
};
} // namespace

TEST_F(DragAndDropFiltersTest, TheMoodFilterGroupsTwoPlayersInOneMoodButNotAThird)
{
    SetMood(0, 5);
    SetMood(1, 5);
    SetMood(2, 1);
    MoodFilter filter;
    EXPECT_EQ(Group(filter, 0), (std::vector<bool>{false, true, false}));
    // The reference is rewritten by each new group.
    EXPECT_EQ(Group(filter, 2), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(filter.GetReference(), i32(Entity(2)->GetMoodFilterIcon()));
}

TEST_F(DragAndDropFiltersTest, AKeySkillGroupStartedWithoutAKeySkillTakesNobodyElse)
{
    const u32 saved = g_uGuiMiActivityTrainingMaxValue;
    g_uGuiMiActivityTrainingMaxValue = KeySkillFilter::NO_KEY_SKILL;
    // Without icons the player has no key skill: his frame is the "no skill" frame, and so are the others'.
    for (u32 i = 0; i < 3; ++i)
        Entity(i)->SetPlayerIcons(nullptr);
    KeySkillFilter filter;
    EXPECT_EQ(Entity(1)->GetKeySkillIcon(), u32(KeySkillFilter::NO_KEY_SKILL));
    EXPECT_EQ(Group(filter, 0), (std::vector<bool>{false, false, false}));
    g_uGuiMiActivityTrainingMaxValue = saved;
}

TEST_F(DragAndDropFiltersTest, ARoleValueFilterGroupsDefendersAroundADefenderAndNobodyAroundAMidfielder)
{
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 65);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[1], 69);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[2], 66);
    const i32 defenders = i32(Entity(0)->GetRoleIcon(false));
    ASSERT_EQ(i32(Entity(1)->GetRoleIcon(false)), defenders);
    ASSERT_NE(i32(Entity(2)->GetRoleIcon(false)), defenders);
    RoleFilter filter(defenders);
    EXPECT_EQ(Group(filter, 0), (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(filter.IsClosed());
    EXPECT_EQ(Group(filter, 2), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(filter.IsClosed());
    // A later group around a defender opens it again.
    EXPECT_EQ(Group(filter, 1), (std::vector<bool>{true, false, false}));
}

TEST_F(DragAndDropFiltersTest, PlayersOutOfTrainingAndOnThePlaygroundPassThePlaceAndExerciseFilters)
{
    SameExerciseFilter exercise;
    EXPECT_EQ(Group(exercise, 0), (std::vector<bool>{false, true, true}));
    SamePlaceFilter place;
    EXPECT_EQ(Group(place, 1), (std::vector<bool>{true, false, true}));
    // Without a group started no one is taken.
    SamePlaceFilter fresh;
    DragAndDropFilter::Choice started{ZrRefPtr<ZrEntity>(Entity(0))};
    EXPECT_FALSE(fresh.Accept(Entity(1), started));
    SameExerciseFilter freshExercise;
    EXPECT_FALSE(freshExercise.Accept(Entity(1), started));
}

TEST_F(DragAndDropFiltersTest, EveryFilterRefusesNullAndEntitiesThatAreNotPlayers)
{
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    const std::function<DragAndDropFilter*()> makers[] = {
        [] { return new MoodFilter(); },       [] { return new KeySkillFilter(); },
        [] { return new ViceFilter(true); },    [] { return new SkillGroupFilter(0); },
        [] { return new RoleFilter(1); },       [] { return new SamePlaceFilter(); },
        [] { return new SameExerciseFilter(); },
    };
    for (const auto& make : makers) {
        ZrRefPtr<DragAndDropFilter> filter(make());
        EXPECT_FALSE(filter->Accept(nullptr, {}));
        EXPECT_FALSE(filter->Accept(other.Get(), {}));
    }
}

TEST_F(DragAndDropFiltersTest, EachRuleOfTheDesiresIconsMakesItsFilter)
{
    using Icons = ZrDesiresIconsComponent;
    const struct
    {
        u32 m_uKind, m_uValue;
        std::function<bool(DragAndDropFilter*)> m_kIs;
    } rows[] = {
        {Icons::RULE_TEAM_SECOND_FORM, 2, [](DragAndDropFilter* f) { return dynamic_cast<ElevenFilter*>(f); }},
        {Icons::RULE_TEAM_FIRST_FORM, 3, [](DragAndDropFilter* f) { return dynamic_cast<TeamFilter*>(f); }},
        {Icons::RULE_ROLE, 50, [](DragAndDropFilter* f) { return dynamic_cast<RoleFilter*>(f); }},
        {Icons::RULE_SAME_PLACE, 0, [](DragAndDropFilter* f) { return dynamic_cast<SamePlaceFilter*>(f); }},
        {Icons::RULE_SAME_EXERCISE, 0, [](DragAndDropFilter* f) { return dynamic_cast<SameExerciseFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Training, [](DragAndDropFilter* f) { return dynamic_cast<KeySkillFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Vices, [](DragAndDropFilter* f) { return dynamic_cast<ViceFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Mood, [](DragAndDropFilter* f) { return dynamic_cast<MoodFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Energy, [](DragAndDropFilter* f) { return dynamic_cast<EnergyFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Injury, [](DragAndDropFilter* f) { return dynamic_cast<InjuryFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::PhysicalAverage,
         [](DragAndDropFilter* f) { return dynamic_cast<PhysicalFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::TacticalAverage,
         [](DragAndDropFilter* f) { return dynamic_cast<TacticalFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::TechnicalAverage,
         [](DragAndDropFilter* f) { return dynamic_cast<TechnicalFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::Issue, [](DragAndDropFilter* f) { return dynamic_cast<IssueFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::MinTacTecPhyAvg,
         [](DragAndDropFilter* f) { return dynamic_cast<AverageFilter*>(f); }},
        {Icons::RULE_SAME_VALUE, Icons::MinTechnical,
         [](DragAndDropFilter* f) { return dynamic_cast<SkillGroupFilter*>(f); }},
    };
    for (const auto& row : rows) {
        ZrRefPtr<DragAndDropFilter> filter = DragAndDropFilter::CreateForRule(row.m_uKind, row.m_uValue);
        ASSERT_TRUE(filter) << row.m_uKind << " " << row.m_uValue;
        EXPECT_TRUE(row.m_kIs(filter.Get())) << row.m_uKind << " " << row.m_uValue;
    }
    // A mode without an attribute and an unknown kind make none.
    EXPECT_FALSE(DragAndDropFilter::CreateForRule(Icons::RULE_SAME_VALUE, Icons::WhatsOnMyMind));
    EXPECT_FALSE(DragAndDropFilter::CreateForRule(77, 0));
}
