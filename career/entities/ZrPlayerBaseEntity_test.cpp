// ZrPlayerBaseEntity_test: the player entity's accessors, animation conditions, frequencies and filter icons, and
// its data component's stats, mood and mood-change choice.
#include "career/entities/ZrPlayerBaseEntity.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "career/settings/ZrCareerIds.h"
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
    ZrRefPtr<ZrPersonAiComponent> ai(new ZrPersonAiComponent());
    ASSERT_TRUE(player->AttachComponent(ai.Get()));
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
    player->DetachComponent(ai.Get());
}
