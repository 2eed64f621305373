// ZrDesiresIconsComponent tests: the first update of "No_Mode", the periodic refresh past its interval, the role
// filter (a real filter and one without an icon) and the grouping rules of each kind of mode.
#include "club/upgrades/ZrDesiresIconsComponent.h"

#include "career/entities/ZrPlayerBaseEntity.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrTestCareerClub.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Icons = ZrGuiInterfacePlayerIcons;

class DesiresIconsTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        MakeSquad(2);
        Attach(m_kIcons);
        for (u32 i = 0; i < 2; ++i)
            Icons(Entity(i))->Clear();
    }
    void Step(u32 seconds)
    {
        Game()->m_kDate.AddDifference(ZrDateDifference(i64(seconds)));
        m_kIcons->Update(m_kContext);
    }
    // Whether the player's last two requests took both filter icons down.
    static bool Hidden(const ZrPlayerBaseEntity* player)
    {
        const std::vector<Icons::Request>& requests = Icons(player)->GetRequests();
        const size_t n = requests.size();
        return n >= 2 && requests[n - 2].m_eKind == Icons::REQUEST_REMOVE_ICON && requests[n - 2].m_aValues[0] == 6 &&
               requests[n - 1].m_eKind == Icons::REQUEST_REMOVE_ICON && requests[n - 1].m_aValues[0] == 5;
    }
    static u32 FilterIcon(const ZrPlayerBaseEntity* player)
    {
        Icons::Request shown{};
        return Icons(player)->GetLast(Icons::REQUEST_FILTER_ICON, &shown) ? shown.m_aValues[1]
                                                                          : ZrDesiresIconsComponent::NO_ICON;
    }

    ZrRefPtr<ZrDesiresIconsComponent> m_kIcons;
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(DesiresIconsTest, NoModeRemovesTheFilterIconsAtTheFirstUpdateAndNeverRefreshes)
{
    m_kIcons->Update(m_kContext);
    EXPECT_TRUE(Hidden(Entity(0)));
    EXPECT_TRUE(Hidden(Entity(1)));
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 1u);
    EXPECT_TRUE(m_kIcons->IsMode(ZrDesiresIconsComponent::No_Mode));
    Step(3600);
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 1u);
}

TEST_F(DesiresIconsTest, TheRefreshRunsPastThreeHundredGameSecondsNotAtThreeHundred)
{
    m_kIcons->m_uPendingMode = ZrDesiresIconsComponent::Energy;
    m_kIcons->Update(m_kContext);
    // The requested mode applies; the first periodic check finds the default date long past.
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 2u);
    EXPECT_EQ(FilterIcon(Entity(0)), Entity(0)->GetEnergyIcon());
    Step(300);
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 2u);
    Step(1);
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 3u);
    // With the game clock standing still nothing refreshes.
    m_kIcons->Update(m_kContext);
    EXPECT_EQ(m_kIcons->GetRefreshCount(), 3u);
}

TEST_F(DesiresIconsTest, TheRoleFilterHidesPlayersOfOtherRolesAndAFilterWithoutIconHidesEveryone)
{
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 65);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[1], 67);
    m_kIcons->m_uPendingMode = ZrDesiresIconsComponent::Mood;
    m_kIcons->Update(m_kContext);
    m_kIcons->SetRoleFilter(2);
    // The defender shows his mood icon; the attacker loses his filter icons.
    EXPECT_EQ(FilterIcon(Entity(0)), Entity(0)->GetMoodFilterIcon());
    EXPECT_FALSE(Hidden(Entity(0)));
    EXPECT_TRUE(Hidden(Entity(1)));
    // Role filter 5 has no icon: every player with a real role icon fails the test.
    m_kIcons->SetRoleFilter(5);
    EXPECT_EQ(m_kIcons->GetRoleFilterIcon(), ZrDesiresIconsComponent::NO_ICON);
    EXPECT_TRUE(Hidden(Entity(0)));
    EXPECT_TRUE(Hidden(Entity(1)));
}

TEST_F(DesiresIconsTest, EachKindOfModeBuildsItsGroupingRules)
{
    using C = ZrDesiresIconsComponent;
    using R = std::vector<std::pair<u32, u32>>;
    const struct
    {
        u32 m_uMode, m_uTeam, m_uRole;
        R m_kRules;
    } rows[] = {
        {C::No_Mode, 0, 0, {}},
        {C::No_Mode, 0, 2, {{C::RULE_ROLE, 50}, {C::RULE_SAME_PLACE, 0}, {C::RULE_SAME_EXERCISE, 0}}},
        {C::Energy, 1, 0, {{C::RULE_TEAM_SECOND_FORM, 2}, {C::RULE_SAME_PLACE, 0}, {C::RULE_SAME_EXERCISE, 0},
                           {C::RULE_SAME_VALUE, C::Energy}}},
        {C::WhatsOnMyMind, 3, 0, {{C::RULE_TEAM_FIRST_FORM, 4}, {C::RULE_SAME_PLACE, 0}, {C::RULE_SAME_EXERCISE, 0}}},
        {C::Training, 2, 4, {{C::RULE_TEAM_FIRST_FORM, 3}, {C::RULE_ROLE, 52}, {C::RULE_SAME_PLACE, 0},
                             {C::RULE_SAME_EXERCISE, 0}, {C::RULE_SAME_VALUE, C::Training}}},
    };
    for (const auto& row : rows) {
        m_kIcons->SetTeamFilter(row.m_uTeam);
        m_kIcons->SetRoleFilter(row.m_uRole);
        R rules;
        for (const C::Rule& rule : m_kIcons->BuildRules(row.m_uMode))
            rules.emplace_back(rule.m_eKind, rule.m_uValue);
        EXPECT_EQ(rules, row.m_kRules) << C::GetModeName(row.m_uMode);
    }
    EXPECT_STREQ(C::GetModeName(17), "");
}
