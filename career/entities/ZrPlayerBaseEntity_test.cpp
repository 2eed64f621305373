// ZrPlayerBaseEntity_test: the player entity's accessors, animation conditions, frequencies and filter icons, and
// its data component's stats, mood and mood-change choice.
#include "career/entities/ZrPlayerBaseEntity.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "career/managers/ZrExerciseRound.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/settings/ZrCareerIds.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/toasts/ZrToastManager.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrPersonData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/match/ZrPlayerIconEntity.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "tests/ZrTestCareerClub.h"

#include <cmath>

namespace
{
using PlayerEntityTest = ZrTestCareerClub;
} // namespace

TEST_F(PlayerEntityTest, WithoutADataComponentTheAccessorsAnswerTheirFixedValues)
{
    ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
    EXPECT_FLOAT_EQ(entity->GetEnergy(), 100.0f);
    EXPECT_FLOAT_EQ(entity->GetSkillValue(3), 1.0f);
    EXPECT_FLOAT_EQ(entity->GetSkillPercent(3), 100.0f);
    EXPECT_FLOAT_EQ(entity->GetAttributeValue(7), 1.0f);
    EXPECT_FLOAT_EQ(entity->GetSkillMaximumValue(7), 0.0f);
    EXPECT_FALSE(entity->IsGoalkeeper());
    EXPECT_TRUE(entity->IsRightFooted());
    EXPECT_TRUE(entity->IsInGroup(ZrLabel8("Players")));
    EXPECT_TRUE(entity->IsInGroup(ZrLabel8("UserSquad")));
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FLOAT_EQ(entity->GetBadBehaviorEntityValue(), -1.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Invalid BadBehavior Entity Value"), 1u);
    // No interface attached: the forwards do nothing and the key skill is the undefined one.
    entity->ShowInjuryIcon(1);
    EXPECT_EQ(entity->GetKeySkill(), ZrPlayerBaseEntity::UNDEFINED_KEY_SKILL);
    EXPECT_EQ(entity->GetEnergyIcon(), 51u);
}

TEST_F(PlayerEntityTest, InjuryLabelsTakeTheSideOfThePreferredFoot)
{
    struct Row
    {
        const char* m_pLabel;
        u32 m_uFoot;
        const char* m_pExpected;
    };
    const Row rows[] = {
        {"INJURY_HARD_FOOT", 1, "INJURY_HARD_FOOT_LEFT"},   {"INJURY_HARD_FOOT", 0, "INJURY_HARD_FOOT_RIGHT"},
        {"INJURY_HARD_FOOT", 2, "INJURY_HARD_FOOT_RIGHT"},  {"INJURY_LIGHT_ARM", 1, "INJURY_LIGHT_ARM_LEFT"},
        {"INJURY_LIGHT_HEAD", 1, "INJURY_LIGHT_HEAD"},      {"INJURY_LIGHT_HAND", 0, "INJURY_LIGHT_HAND_RIGHT"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZrPlayerBaseEntity::ResolveInjurySide(ZrLabel8(row.m_pLabel), row.m_uFoot).m_uValue,
                  ZrLabel8(row.m_pExpected).m_uValue)
            << row.m_pLabel << " " << row.m_uFoot;
    }

    MakeSquad(1);
    ZrPlayersDataTable::SetPreferredFoot(m_kPlayers[0], 1);
    ZrPlayerBaseEntity* player = Entity(0);
    player->SetInjuryAnimationLabel(ZrLabel8("INJURY_HARD_FOOT"));
    EXPECT_EQ(player->GetAnimationCondition().m_uValue, ZrLabel8("INJURY_HARD_FOOT_LEFT").m_uValue);
    EXPECT_TRUE(player->IsInInjuredAnimationCondition());
    EXPECT_FALSE(player->IsInIllAnimationCondition());
    EXPECT_FALSE(player->IsRightFooted());
    // "normal" clears the condition and the injury icon.
    player->SetInjuryAnimationLabel(ZrLabel8("normal"));
    EXPECT_EQ(player->GetAnimationCondition().m_uValue, ZrLabel8("normal").m_uValue);
    ZrGuiInterfacePlayerIcons::Request removed{};
    ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON, &removed));
    EXPECT_EQ(removed.m_aValues[0], ZrPlayerBaseEntity::INJURY_ICON_NUMBER);
}

TEST_F(PlayerEntityTest, ConditionSwitchesClearOnlyTheirOwnCondition)
{
    ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
    entity->SetIsSneaky(true);
    entity->SetIsDrunk(false);
    EXPECT_TRUE(entity->IsSneaky());
    entity->SetIsDrunk(true);
    EXPECT_TRUE(entity->IsDrunk());
    EXPECT_FALSE(entity->IsSneaky());
    entity->SetIsStomachAche(false);
    EXPECT_TRUE(entity->IsDrunk());
    entity->SetIsDrunk(false);
    EXPECT_EQ(entity->GetAnimationCondition().m_uValue, ZrLabel8("normal").m_uValue);
    entity->SetInjuryAnimationLabel(ZrLabel8("INJURY_LIGHT_ILL"));
    EXPECT_TRUE(entity->IsInIllAnimationCondition());
    EXPECT_EQ(entity->GetInjuryAnimationLabel().m_uValue, ZrLabel8("INJURY_LIGHT_ILL").m_uValue);
    entity->ClearInjuryAnimationLabel();
    EXPECT_EQ(entity->GetInjuryAnimationLabel().m_uValue, ZrLabel8("normal").m_uValue);
}

TEST_F(PlayerEntityTest, AnimationFrequencySpansMinusLimitToLimit)
{
    const f32 limit = 0.3f;
    const f32 mid = 0.5f;
    EXPECT_FLOAT_EQ(ZrPlayerBaseEntity::ComputeAnimationFrequency(0.0f, mid, limit), -limit);
    EXPECT_FLOAT_EQ(ZrPlayerBaseEntity::ComputeAnimationFrequency(mid, mid, limit), 0.0f);
    EXPECT_FLOAT_EQ(ZrPlayerBaseEntity::ComputeAnimationFrequency(1.0f, mid, limit), limit);
    // An uneven mid value scales each side by its own span.
    EXPECT_FLOAT_EQ(ZrPlayerBaseEntity::ComputeAnimationFrequency(0.0f, 0.2f, limit), -limit);
    EXPECT_FLOAT_EQ(ZrPlayerBaseEntity::ComputeAnimationFrequency(1.0f, 0.2f, limit), limit);

    MakeSquad(1, 100);
    EXPECT_FLOAT_EQ(Entity(0)->GetAnimationFrequency(1), limit);
    EXPECT_FLOAT_EQ(Entity(0)->GetAnimationFrequency(13), 0.0f);
}

TEST_F(PlayerEntityTest, ARoleWithoutKeySkillsAnswersTheMaximumValueIcon)
{
    MakeSquad(1);
    // Role code 0 has no criteria.
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 0);
    EXPECT_EQ(Entity(0)->GetKeySkill(), ZrPlayerBaseEntity::UNDEFINED_KEY_SKILL);
    EXPECT_EQ(Entity(0)->GetKeySkillIcon(), 107u);
    EXPECT_EQ(ZrPlayerBaseEntity::KeySkillIcon(ZrPlayerData::FIRST_SKILL_COLUMN + 0), 37u);
    EXPECT_EQ(ZrPlayerBaseEntity::KeySkillIcon(ZrPlayerData::FIRST_SKILL_COLUMN + 13), ZrPlayerBaseEntity::NO_ICON);
}

TEST_F(PlayerEntityTest, EnergyIconFollowsTheThresholds)
{
    MakeSquad(1);
    struct Row
    {
        f32 m_fEnergy;
        u32 m_uIcon;
    };
    const Row rows[] = {{100.0f, 51}, {75.5f, 51}, {75.0f, 26}, {50.0f, 50}, {25.0f, 48}, {0.0f, 48}};
    for (const Row& row : rows) {
        Entity(0)->GetDataComponent()->SetEnergy(row.m_fEnergy);
        EXPECT_FLOAT_EQ(Entity(0)->GetEnergy(), row.m_fEnergy);
        EXPECT_EQ(Entity(0)->GetEnergyIcon(), row.m_uIcon) << row.m_fEnergy;
    }
}

//-----------------------------------------------------------------------------
// The data component
//-----------------------------------------------------------------------------

TEST_F(PlayerEntityTest, MoodAndStatsStayInTheirBounds)
{
    ZrRefPtr<ZrPlayerDataComponent> data(new ZrPlayerDataComponent());
    EXPECT_FLOAT_EQ(data->GetMood(), 100.0f);
    data->SetMood(150.0f, true);
    EXPECT_FLOAT_EQ(data->GetMood(), 100.0f);
    data->SetMood(-5.0f, false);
    EXPECT_FLOAT_EQ(data->GetMood(), 0.0f);

    MakeSquad(1, 90);
    ZrPlayerDataComponent* component = Entity(0)->GetDataComponent();
    component->SetConditionFactor(0, 1.2f);
    EXPECT_FLOAT_EQ(component->GetStat(0), 1.0f);
    component->SetConditionFactor(0, 0.5f);
    EXPECT_FLOAT_EQ(component->GetStat(0), 0.45f);
    // Slot 0 is natural fitness, training skill 3.
    EXPECT_EQ(ZrPlayerDataComponent::SkillOfSlot(0), 3u);
    EXPECT_EQ(ZrPlayerDataComponent::SlotOfSkill(3), 0u);
    EXPECT_EQ(ZrPlayerDataComponent::SlotOfSkill(20), ZrPlayerDataComponent::NO_SLOT);
}

TEST_F(PlayerEntityTest, SettingPassingRecomputesOnlyTheTechnicalAverage)
{
    MakeSquad(1);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    const f32 physical = data->GetStat(ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE);
    const f32 tactical = data->GetStat(ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE);
    // Slot 5 is passing: its offset is written and the technical mean moves by a fifth of the change.
    data->SetStat(5, 0.65f);
    EXPECT_NEAR(data->GetStatChange(5), 0.05f, 1e-5f);
    EXPECT_NEAR(data->GetSkillValue(7), 0.65f, 1e-5f);
    EXPECT_NEAR(data->GetBaseSkillValue(7), 0.6f, 1e-5f);
    EXPECT_NEAR(data->GetStatChange(ZrPlayerDataComponent::SLOT_TECHNICAL_AVERAGE), 0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(data->GetStat(ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE), physical);
    EXPECT_FLOAT_EQ(data->GetStat(ZrPlayerDataComponent::SLOT_TACTICAL_AVERAGE), tactical);
    EXPECT_FLOAT_EQ(data->GetStatChange(ZrPlayerDataComponent::SLOT_PHYSICAL_AVERAGE), 0.0f);
    EXPECT_FLOAT_EQ(data->GetStatChange(ZrPlayerDataComponent::SLOT_BEST_ROLE_RATING), 0.0f);
}

TEST_F(PlayerEntityTest, MoodChangesShowHeavyLightOrNeutral)
{
    EXPECT_TRUE(ZrPlayerDataComponent::ExceedsLimit(0.5f, 0.3f));
    EXPECT_FALSE(ZrPlayerDataComponent::ExceedsLimit(0.3f, 0.3f));
    EXPECT_EQ(ZrPlayerDataComponent::GetMoodStateOfVector(ZrVec2(0.4f, 0.0f)), 5u);

    ZrRefPtr<ZrPlayerDataComponent> data(new ZrPlayerDataComponent());
    struct Row
    {
        u32 m_uState;
        f32 m_fSize;
        const char* m_pExpected;
    };
    const Row rows[] = {
        {5, 0.5f, "happy_heavy"}, {5, 0.1f, "happy_light"}, {5, 0.3f, "happy_light"},
        {8, 0.31f, "angry_heavy"}, {0, 0.05f, "depressed_light"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(data->ChooseMoodChangeAnimation(row.m_uState, row.m_fSize).m_uValue,
                  ZrLabel8(row.m_pExpected).m_uValue)
            << row.m_pExpected;
    }
    // Below the soft limit: the neutral state, whose animation depends on the component's draw.
    bool sawNeutral = false;
    bool sawEmpty = false;
    for (u32 i = 0; i < 64; ++i) {
        const u32 label = data->ChooseMoodChangeAnimation(5, 0.01f).m_uValue;
        sawNeutral |= label == ZrLabel8("neutral").m_uValue;
        sawEmpty |= label == ZrLabel8("").m_uValue;
        ASSERT_TRUE(label == ZrLabel8("neutral").m_uValue || label == ZrLabel8("").m_uValue);
    }
    EXPECT_TRUE(sawNeutral && sawEmpty);
}

TEST_F(PlayerEntityTest, AnUpdateShowsTheMoodChangeAndTheMoodIcon)
{
    MakeSquad(1);
    ZrPlayerBaseEntity* player = Entity(0);
    // The person AI the player was made with.
    ZrPersonAiComponent* ai = player->GetAiComponent();
    ASSERT_NE(ai, nullptr);
    ZrUserPersonState* mood = ZrUserPlayerData(UserPlayer(0)).GetUserPerson().GetState();
    ASSERT_NE(mood, nullptr);
    mood->m_afPreviousMoodPoint[0] = 0.1f;
    mood->m_afMoodPoint[0] = 0.6f;
    mood->m_fMoodChangeSize = 0.5f;
    mood->m_ePreviousVisibleMood = 3;
    mood->m_eVisibleMood = 5;
    ZrPlayerDataComponent* data = player->GetDataComponent();
    data->ShowMoodEffects(true, false, false);
    data->UpdateMoodEffects(false);
    EXPECT_EQ(ai->GetLastInteraction().m_uValue, ZrLabel8("MOODCHANGE").m_uValue);
    EXPECT_EQ(ai->GetLastInteractionParameter().m_uValue, ZrLabel8("happy_heavy").m_uValue);
    EXPECT_EQ(ai->GetMoodState(), 5u);
    EXPECT_FALSE(data->IsShowingMoodChange());
    ZrGuiInterfacePlayerIcons::Request icon{};
    ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_ICON, &icon));
    EXPECT_EQ(icon.m_aValues[0], 5u);
    EXPECT_EQ(icon.m_aValues[1], 0u);
    EXPECT_EQ(icon.m_aValues[2], 1u);
    // In a match the heavy change shows no arrow, and the mood change is not run again.
    data->UpdateMoodEffects(true);
    ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_ICON, &icon));
    EXPECT_EQ(icon.m_aValues[2], 0u);
    EXPECT_EQ(ai->GetInteractionCount(), 1u);
    // A quiet mood shows no icon unless asked to refresh it.
    mood->m_fMoodChangeSize = 0.0f;
    mood->m_ePreviousVisibleMood = 5;
    const u32 shown = Icons(player)->Count(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_ICON);
    data->UpdateMoodEffects(false);
    EXPECT_EQ(Icons(player)->Count(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_ICON), shown);
    data->ShowMoodEffects(false, false, true);
    data->UpdateMoodEffects(false);
    EXPECT_EQ(Icons(player)->Count(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_ICON), shown + 1);
}

//-----------------------------------------------------------------------------
// Issue icon, filter icons and the exercise assignment's mood icon
//-----------------------------------------------------------------------------

namespace
{
// The display switch as a test found it, restored at the end.
class DisplaySwitchScope
{
public:
    explicit DisplaySwitchScope(bool on) : m_bWas(ZrDataDisplaySwitch::IsOn())
    {
        if (ZrDataDisplaySwitch::IsOn() != on)
            ZrDataDisplaySwitch::Toggle();
    }
    ~DisplaySwitchScope()
    {
        if (ZrDataDisplaySwitch::IsOn() != m_bWas)
            ZrDataDisplaySwitch::Toggle();
    }

private:
    bool m_bWas;
};
} // namespace

TEST_F(PlayerEntityTest, TheIssueIconFollowsTheIssueLevelAndTheDisplaySwitch)
{
    MakeSquad(1);
    ZrPlayerBaseEntity* player = Entity(0);
    const ZrUserPlayerData user(UserPlayer(0));
    struct Row
    {
        i32 m_iLevel;
        i32 m_iMainAction;
        bool m_bDisplayOn;
        i32 m_iShownState; // -1: icon 7 removed
    };
    const Row rows[] = {
        {1, 0, true, 2}, {2, 0, true, 1}, {3, 0, true, 0}, {0, 0, true, -1},
        // An improving current issue is hidden only while the display is off.
        {3, 2, true, 0}, {3, 2, false, -1}, {2, 0, false, 1},
    };
    for (const Row& row : rows) {
        DisplaySwitchScope display(row.m_bDisplayOn);
        ASSERT_EQ(ZrDataDisplaySwitch::IsOn(), row.m_bDisplayOn);
        user.SetIssueSlot(1, row.m_iLevel, row.m_iMainAction);
        user.SetMainIssueLevel(row.m_iLevel);
        user.SetMainIssueIndex(1);
        Icons(player)->Clear();
        player->UpdateIssueIcon();
        ZrGuiInterfacePlayerIcons::Request request{};
        // The issue icon over the player himself: shown for a level, going (inactive) without one.
        const ZrGuiInterfacePlayerIcons::PlayerIconsData* data = Icons(player)->FindData(player);
        const ZrPlayerIconEntity* issue = data ? data->m_aIcons[ZrGuiInterfacePlayerIcons::SLOT_ISSUE].Get() : nullptr;
        if (row.m_iShownState >= 0) {
            ASSERT_TRUE(issue) << row.m_iLevel;
            EXPECT_TRUE(issue->IsActive()) << row.m_iLevel;
            EXPECT_EQ(data->m_uVisibleSlot, u32(ZrGuiInterfacePlayerIcons::SLOT_ISSUE)) << row.m_iLevel;
        } else if (issue) {
            EXPECT_FALSE(issue->IsActive()) << row.m_iLevel;
        }
        if (row.m_iShownState < 0) {
            ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON, &request));
            EXPECT_EQ(request.m_aValues[0], ZrPlayerBaseEntity::ISSUE_ICON_NUMBER);
            EXPECT_EQ(Icons(player)->Count(ZrGuiInterfacePlayerIcons::REQUEST_ISSUE_ICON), 0u);
        } else {
            ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_ISSUE_ICON, &request))
                << row.m_iLevel;
            EXPECT_EQ(request.m_aValues[0], u32(row.m_iShownState));
            EXPECT_EQ(player->GetIssueIconState(), row.m_iShownState);
        }
    }
    // During a match nothing is shown or removed.
    Game()->m_bMatchDay = true;
    Game()->m_bMatchInProgress = true;
    Icons(player)->Clear();
    player->UpdateIssueIcon();
    EXPECT_TRUE(Icons(player)->GetRequests().empty());
}

TEST_F(PlayerEntityTest, IssueAndMoodFilterIconsReadTheUserPlayer)
{
    ZrRefPtr<ZrPlayerBaseEntity> bare(new ZrPlayerBaseEntity());
    EXPECT_EQ(bare->GetIssueFilterIcon(), 0u);
    EXPECT_EQ(bare->GetMoodFilterIcon(), 0u);
    EXPECT_TRUE(bare->GetUserPersonData().IsNull());
    EXPECT_EQ(bare->GetWhatsOnMyMindIcon(), 0u);

    MakeSquad(1);
    const ZrUserPlayerData user(UserPlayer(0));
    EXPECT_EQ(Entity(0)->GetIssueFilterIcon(), 0u);
    user.SetIssueSlot(0, 1, 0);
    EXPECT_EQ(Entity(0)->GetIssueFilterIcon(), 44u);
    user.SetIssueSlot(2, 3, 0);
    EXPECT_EQ(Entity(0)->GetIssueFilterIcon(), 44u);
    ZrUserPersonState* mood = user.GetUserPerson().GetState();
    ASSERT_NE(mood, nullptr);
    const u32 icons[] = {108, 109, 110, 111, 112, 113, 114};
    for (i32 visible = 0; visible < 7; ++visible) {
        mood->m_eVisibleMood = visible;
        EXPECT_EQ(Entity(0)->GetMoodFilterIcon(), icons[visible]) << visible;
    }
    mood->m_eVisibleMood = 7;
    EXPECT_EQ(Entity(0)->GetMoodFilterIcon(), 0u);
}

TEST_F(PlayerEntityTest, RoleIconsFollowTheRoleFilterType)
{
    struct Row
    {
        u32 m_uRole;
        u32 m_uType;
        u32 m_uIcon;
        u32 m_uRefused;
    };
    const Row rows[] = {
        {64, 4, 49, 53}, {65, 1, 50, 53}, {105, 1, 50, 53}, {66, 3, 51, 54},
        {106, 3, 51, 54}, {67, 2, 52, 55}, {99, 2, 52, 55},
    };
    MakeSquad(1);
    for (const Row& row : rows) {
        EXPECT_EQ(ZrPlayerBaseEntity::RoleFilterType(row.m_uRole), row.m_uType) << row.m_uRole;
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], u8(row.m_uRole));
        EXPECT_EQ(Entity(0)->GetRoleIcon(false), row.m_uIcon) << row.m_uRole;
        EXPECT_EQ(Entity(0)->GetRoleIcon(true), row.m_uRefused) << row.m_uRole;
    }
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(ZrPlayerBaseEntity::RoleFilterType(80), 5u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, start, "Found an unknown role"), 1u);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 80);
    EXPECT_EQ(Entity(0)->GetRoleIcon(false), ZrPlayerBaseEntity::NO_ICON);
}

TEST_F(PlayerEntityTest, AverageAndCategoryIconsCompareTheSquadAndThePlayer)
{
    MakeSquad(3);
    // Player 0 has the squad's best physical skills and its worst tactical ones.
    const ZrPlayerData best(m_kPlayers[0]);
    for (i32 skill : {0, 1, 2, 3, 4})
        best.SetAttribute(skill, 0.9f, true);
    for (i32 skill : {11, 12, 13, 14, 15})
        best.SetAttribute(skill, 0.3f, true);
    Entity(0)->GetDataComponent()->Refresh();
    Entity(1)->GetDataComponent()->Refresh();
    using D = ZrPlayerDataComponent;
    EXPECT_NEAR(ZrPlayerBaseEntity::GetSquadCategoryMeanPercent(D::SLOT_PHYSICAL_AVERAGE), 70.0f, 1e-3f);
    EXPECT_EQ(Entity(0)->GetAverageIcon(D::SLOT_PHYSICAL_AVERAGE), g_uGuiMiActivityPhysicalBiggerthanaverageIcon);
    EXPECT_EQ(Entity(0)->GetAverageIcon(D::SLOT_TACTICAL_AVERAGE), g_uGuiMiActivityTacticalLessthanaverageIcon);
    EXPECT_EQ(Entity(0)->GetAverageIcon(D::SLOT_TECHNICAL_AVERAGE), g_uGuiMiActivityTechnicalAverageIcon);
    EXPECT_EQ(Entity(1)->GetAverageIcon(D::SLOT_PHYSICAL_AVERAGE), g_uGuiMiActivityPhysicalLessthanaverageIcon);
    EXPECT_EQ(Entity(0)->GetAverageIcon(3), ZrPlayerBaseEntity::NO_ICON);
    EXPECT_EQ(Entity(0)->GetWeakestCategoryIcon(), 27u);
    EXPECT_EQ(Entity(0)->GetStrongestCategoryIcon(), 29u);
    // Equal categories answer tactical first.
    EXPECT_EQ(Entity(1)->GetWeakestCategoryIcon(), 27u);
    EXPECT_EQ(Entity(1)->GetStrongestCategoryIcon(), 27u);
    // Without an icons interface the filters show nothing.
    ZrRefPtr<ZrPlayerBaseEntity> bare(new ZrPlayerBaseEntity());
    EXPECT_EQ(bare->GetAverageIcon(D::SLOT_PHYSICAL_AVERAGE), ZrPlayerBaseEntity::NO_ICON);
    EXPECT_EQ(bare->GetWeakestCategoryIcon(), ZrPlayerBaseEntity::NO_ICON);
    EXPECT_EQ(bare->GetTeamIcon(), ZrPlayerBaseEntity::NO_ICON);
}

TEST_F(PlayerEntityTest, TheWeakestSkillSkipsHandlingOrFinishingByRole)
{
    MakeSquad(1);
    const ZrPlayerData player(m_kPlayers[0]);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 67);
    // Handling (training skill 10, column 5) and finishing (9, column 6) are the lowest.
    player.SetAttribute(5, 0.1f, true);
    player.SetAttribute(6, 0.2f, true);
    player.SetAttribute(8, 0.3f, true);
    Entity(0)->GetDataComponent()->Refresh();
    struct Row
    {
        u32 m_uRole;
        u32 m_uFirst;
        u32 m_uLast;
        u32 m_uSkill;
    };
    const Row rows[] = {
        {67, 0, 16, 9}, {64, 0, 16, 10}, {67, 10, 11, 20}, {64, 9, 10, 20}, {67, 5, 5, 20}, {67, 7, 9, 7},
    };
    for (const Row& row : rows) {
        ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], u8(row.m_uRole));
        EXPECT_EQ(Entity(0)->GetWeakestSkill(row.m_uFirst, row.m_uLast), row.m_uSkill)
            << row.m_uRole << " " << row.m_uFirst << ".." << row.m_uLast;
    }
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 67);
    EXPECT_EQ(Entity(0)->GetWeakestSkillIcon(0, 16), 27u);
    EXPECT_EQ(Entity(0)->GetWeakestSkillIcon(5, 5), ZrPlayerBaseEntity::NO_ICON);
    EXPECT_EQ(Entity(0)->GetWeakestSkillIcon(10, 11), ZrPlayerBaseEntity::NO_ICON);
}

TEST_F(PlayerEntityTest, APlayerOutsideTheFormationIsAReserve)
{
    MakeSquad(1);
    EXPECT_EQ(Entity(0)->GetFormationPosition(), ZrFormationData::NO_POSITION);
    EXPECT_EQ(Entity(0)->GetTeamIcon(), 4u);
    EXPECT_EQ(Entity(0)->GetElevenIcon(), ZrPlayerBaseEntity::NO_ICON);
}

TEST_F(PlayerEntityTest, AnExerciseAssignmentShowsWhetherItTrainsTheKeySkill)
{
    MakeSquad(1);
    ZrRefPtr<ZrSkillsManager> skills;
    Attach(skills);
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
        skills->SetTrainableSkill(skill, true);
    ZrPlayerBaseEntity* player = Entity(0);
    ZrPlayersDataTable::SetFirstRole(m_kPlayers[0], 67);
    // The forward's finishing weighs most, so finishing (training skill 9) is his key skill.
    ZrSettings::SetUint("ZR_SIMULATION_FORWARD_FINISHING", ZrSettings::RIGHTS_CONFIG, 5);
    ZrSettings::SetUint("ZR_SIMULATION_FORWARD_POSITIONING", ZrSettings::RIGHTS_CONFIG, 2);
    const u32 key = player->GetKeySkill();
    EXPECT_EQ(key, ZrPlayerData::FIRST_SKILL_COLUMN + 6);
    u32 keyTraining = ZrPlayerBaseEntity::NO_SKILL;
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill) {
        if (ZrSkillsManager::GetSkillIcon(skill) == ZrPlayerBaseEntity::KeySkillIcon(key))
            keyTraining = skill;
    }
    ASSERT_NE(keyTraining, ZrPlayerBaseEntity::NO_SKILL);
    const u32 other = keyTraining == 0 ? 1 : 0;

    ZrExerciseRound empty;
    ZrExerciseRound always;
    always.m_kImprovements = {{19, 0.1f}};
    ZrExerciseRound trainsKey;
    trainsKey.m_kImprovements = {{other, 0.1f}, {keyTraining, 0.3f}};
    ZrExerciseRound trainsOther;
    trainsOther.m_kImprovements = {{other, 0.3f}, {keyTraining, 0.1f}};
    struct Row
    {
        const ZrExerciseRound* m_pExercise;
        bool m_bIncrease;
    };
    const Row rows[] = {{nullptr, false}, {&empty, false}, {&always, true}, {&trainsKey, true}, {&trainsOther, false}};
    for (const Row& row : rows) {
        player->ShowMoodIconOnExerciseAssignment(row.m_pExercise);
        ZrGuiInterfacePlayerIcons::Request request{};
        ASSERT_TRUE(Icons(player)->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_MOOD_CHANGE_ICON, &request));
        EXPECT_EQ(request.m_aValues[0], u32(row.m_bIncrease));
        EXPECT_EQ(request.m_aValues[1], 0u);
    }
    ZrSettings::SetUint("ZR_SIMULATION_FORWARD_FINISHING", ZrSettings::RIGHTS_CONFIG, 0);
    ZrSettings::SetUint("ZR_SIMULATION_FORWARD_POSITIONING", ZrSettings::RIGHTS_CONFIG, 0);
}

//-----------------------------------------------------------------------------
// The data component's reload, update step, mood write-back and issue toasts
//-----------------------------------------------------------------------------

TEST_F(PlayerEntityTest, TheMoodIsWrittenBackUnlessQuiet)
{
    MakeSquad(1);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    const ZrUserPlayerData user(UserPlayer(0));
    data->SetMood(40.0f, false);
    EXPECT_FLOAT_EQ(user.GetMood(), 40.0f);
    data->SetMood(150.0f, true);
    EXPECT_FLOAT_EQ(data->GetMood(), 100.0f);
    EXPECT_FLOAT_EQ(user.GetMood(), 40.0f);
    // A refresh reads the stored mood again.
    data->Refresh();
    EXPECT_FLOAT_EQ(data->GetMood(), 40.0f);
}

TEST_F(PlayerEntityTest, TheUserAndMoodRecordsFollowTheirRowsAndCompanions)
{
    MakeSquad(2);
    ZrPlayerBaseEntity* player = Entity(0);
    // What a lookup through the rows finds now (it makes the record when missing).
    auto lookedUp = [&]() { return ZrUserPlayerData(UserPlayer(0)).GetUserPerson(); };
    auto expectFound = [&](const char* when) {
        const ZrUserPersonData kept = player->GetUserPersonData();
        const ZrUserPersonData fresh = lookedUp();
        EXPECT_FALSE(kept.IsNull()) << when;
        EXPECT_EQ(kept.GetRecord(), fresh.GetRecord()) << when;
        EXPECT_EQ(kept.GetState(), fresh.GetState()) << when;
        EXPECT_EQ(player->GetUserPersonData().GetState(), kept.GetState()) << when;
    };
    expectFound("first");
    ZrUserPersonState* first = player->GetUserPersonData().GetState();
    first->m_eVisibleMood = ZrUserPersonData::MOOD_HAPPY;
    EXPECT_EQ(player->GetUserPersonData().GetState()->m_eVisibleMood, ZrUserPersonData::MOOD_HAPPY);

    // The record deleted: a new one is made, with a fresh state.
    const u32 deleted = player->GetUserPersonData().GetRecord();
    m_pData->GetUserPersonsTable()->DeleteRow(ZrDbRowRef::FromRecord(deleted));
    expectFound("after a deletion");
    EXPECT_EQ(player->GetUserPersonData().GetState()->m_eVisibleMood, ZrUserPersonData::MOOD_NEUTRAL);

    // The player given another person: that person's record.
    const u32 other = ZrPlayersDataTable::GetPerson(m_kPlayers[1]).m_uRecord;
    const u32 otherMood = ZrPersonData(other).GetUserPersonData().GetRecord();
    ZrPlayersDataTable::SetPerson(m_kPlayers[0], ZrDbRowRef::FromRecord(other));
    expectFound("after a relink");
    EXPECT_EQ(player->GetUserPersonData().GetRecord(), otherMood);

    // Every companion flushed (a database load): the state is the new companion, never the destroyed one.
    ZrDataCacheRegistry::Flush();
    expectFound("after a flush");

    // The player's user row unlinked: neither a user record nor a mood record.
    ZrPlayerDataComponent* data = player->GetDataComponent();
    EXPECT_EQ(data->GetUserPlayerRecord(), UserPlayer(0));
    const u32 user = UserPlayer(0);
    ZrPlayersDataTable::SetUserPlayer(m_kPlayers[0], ZrDbRowRef::FromRecord(0));
    EXPECT_EQ(data->GetUserPlayerRecord(), 0u);
    EXPECT_TRUE(player->GetUserPersonData().IsNull());
    ZrPlayersDataTable::SetUserPlayer(m_kPlayers[0], ZrDbRowRef::FromRecord(user));
    EXPECT_EQ(data->GetUserPlayerRecord(), user);

    // The component bound to another player.
    data->SetPlayerData(ZrPlayerData(m_kPlayers[1]));
    EXPECT_EQ(data->GetUserPlayerRecord(), UserPlayer(1));
    EXPECT_EQ(player->GetUserPersonData().GetRecord(), ZrUserPlayerData(UserPlayer(1)).GetUserPerson().GetRecord());
}

TEST_F(PlayerEntityTest, TheReloadStepFindsThePlayerAgainByHisId)
{
    MakeSquad(2);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    EXPECT_EQ(data->GetDataState(), u32(ZrPlayerDataComponent::DATA_STATE_BOUND));
    EXPECT_TRUE(data->Reload());
    EXPECT_EQ(data->GetUserPlayerData().GetRecord(), UserPlayer(0));
    EXPECT_EQ(data->GetUserPlayer().GetUserPlayerData().GetRecord(), UserPlayer(0));

    data->MarkStale();
    EXPECT_EQ(data->GetDataState(), u32(ZrPlayerDataComponent::DATA_STATE_STALE));
    EXPECT_TRUE(data->Reload());
    EXPECT_EQ(data->GetPlayerData().GetRecord(), m_kPlayers[0]);
    EXPECT_EQ(data->GetDataState(), u32(ZrPlayerDataComponent::DATA_STATE_BOUND));

    // A player whose id is gone is lost: state 0, and every later reload fails.
    ZrPlayersDataTable::SetPlayerId(m_kPlayers[0], 9999);
    data->MarkStale();
    EXPECT_FALSE(data->Reload());
    EXPECT_EQ(data->GetDataState(), u32(ZrPlayerDataComponent::DATA_STATE_NONE));
    EXPECT_FALSE(data->HasPlayer());
    EXPECT_FALSE(data->Reload());
    EXPECT_TRUE(data->GetUserPlayer().IsNull());
    // An unbound component is never stale.
    ZrRefPtr<ZrPlayerDataComponent> unbound(new ZrPlayerDataComponent());
    unbound->MarkStale();
    EXPECT_EQ(unbound->GetDataState(), u32(ZrPlayerDataComponent::DATA_STATE_NONE));
}

TEST_F(PlayerEntityTest, IssueToastsShowTheNewIssueAndTheResolvedOnesOnce)
{
    MakeSquad(1);
    ZrRefPtr<ZrToastManager> toasts;
    Attach(toasts);
    const char16_t* const names[] = {u"ExclamationMarkGreen", u"ExclamationMarkYellow", u"ExclamationMarkRed",
                                     u"ExclamationMarkGreenResolved"};
    for (const char16_t* name : names) {
        ZrToast toast;
        toast.m_strText = ZrString16(name);
        toasts->InsertDefinition(ZrString16(name), toast);
    }
    const bool was = g_bMarkmanagerShowIssueRelativeToasts;
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    const ZrUserPlayerData user(UserPlayer(0));
    user.SetIssueSlot(0, 2, 0); // a new yellow issue
    user.SetIssueSlot(1, 0, 3); // a resolved one
    user.SetMainIssueLevel(2);
    user.SetMainIssueIndex(0);

    // With the setting off (the default) no toast is raised, but the issue icon is refreshed.
    g_bMarkmanagerShowIssueRelativeToasts = false;
    data->UpdateMoodEffects(false);
    EXPECT_EQ(toasts->GetLogCount(), 0u);
    EXPECT_EQ(Icons(Entity(0))->Count(ZrGuiInterfacePlayerIcons::REQUEST_ISSUE_ICON), 1u);

    g_bMarkmanagerShowIssueRelativeToasts = true;
    data->UpdateMoodEffects(false);
    std::vector<ZrToast*> active;
    toasts->GetActiveToasts(active);
    ASSERT_EQ(active.size(), 2u);
    EXPECT_TRUE(active[0]->m_strText == u"ExclamationMarkYellow");
    EXPECT_TRUE(active[1]->m_strText == u"ExclamationMarkGreenResolved");
    EXPECT_EQ(user.GetIssueLastMarkAction(0), ZrPlayerDataComponent::ISSUE_ACTION_SHOWN);
    EXPECT_EQ(user.GetIssueLastMarkAction(1), ZrPlayerDataComponent::ISSUE_ACTION_SHOWN);
    // Shown issues are not toasted again; in a match issues are not shown at all.
    data->UpdateMoodEffects(false);
    data->UpdateMoodEffects(true);
    active.clear();
    toasts->GetActiveToasts(active);
    EXPECT_EQ(active.size(), 2u);
    g_bMarkmanagerShowIssueRelativeToasts = was;
}

TEST_F(PlayerEntityTest, AnUpdateRunsTheUserPlayerStepAndStopsOnAFailedReload)
{
    MakeSquad(1);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    const ZrUserPlayerData user(UserPlayer(0));
    // The user player's step selects his main issue from his macro states.
    user.SetMainIssueIndex(1);
    ZrUpdateContext context;
    data->Update(context);
    EXPECT_EQ(user.GetMainIssueIndex(), ZrUserPlayerState::NO_MAIN_ISSUE);
    const u32 shown = Icons(Entity(0))->Count(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON);
    EXPECT_GT(shown, 0u);
    ZrPlayersDataTable::SetPlayerId(m_kPlayers[0], 9999);
    data->MarkStale();
    data->Update(context);
    EXPECT_EQ(Icons(Entity(0))->Count(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON), shown);
}

// The game's query gives the animation of a player his skills' animation frequencies, each within its limit.
TEST_F(PlayerEntityTest, APlayersAnimationTakesItsFrequencyFactorsFromHisSkills)
{
    ASSERT_NE(ZrPlayerAnimationComponent::GetFactorsQuery(), nullptr) << "the game installs it";
    MakeSquad(1, 100);
    ZrPlayerBaseEntity* player = Entity(0);
    ZrRefPtr<ZrPlayerAnimationComponent> animation(new ZrPlayerAnimationComponent());
    ASSERT_TRUE(player->AttachComponent(animation.Get()));
    ASSERT_TRUE(animation->SetFactorsFromPlayer());
    const struct
    {
        const char* m_pLabel;
        u32 m_uSkill;
    } rows[] = {{"Handling", 10}, {"Dribbling", 6}, {"NaturalFitness", 3}, {"AerialAbility", 4}, {"Strength", 0},
                {"Speed", 1}};
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(animation->GetFsmParameter(ZrLabel8(row.m_pLabel)), player->GetAnimationFrequency(row.m_uSkill))
            << row.m_pLabel;
        EXPECT_NE(animation->GetFsmParameter(ZrLabel8(row.m_pLabel)), 0.0f) << row.m_pLabel;
        EXPECT_LE(std::fabs(animation->GetFsmParameter(ZrLabel8(row.m_pLabel))), 0.3f + 1e-6f) << row.m_pLabel;
    }
    EXPECT_FLOAT_EQ(animation->GetAnimationSpeedFrequency(), player->GetAnimationFrequency(1));
    player->DetachComponent(animation.Get());
}
