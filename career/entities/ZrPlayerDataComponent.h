// ZrPlayerDataComponent: the data component of a user's player entity: it binds the entity to the player's rows,
// caches his sixteen skills, three group averages and best role rating with their changes, keeps per-skill
// condition factors and his mood, and chooses how a mood change shows.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "data/ZrPlayerData.h"
#include "scene/ZrComponent.h"

class ZrPlayerDataComponent : public ZrEntityComponent
{
public:
    static constexpr u32 SKILL_SLOT_COUNT = 16;
    static constexpr u32 STAT_COUNT = 20;
    enum EStatSlot : u32
    {
        SLOT_PHYSICAL_AVERAGE = 16,
        SLOT_TECHNICAL_AVERAGE = 17,
        SLOT_TACTICAL_AVERAGE = 18,
        SLOT_BEST_ROLE_RATING = 19,
    };
    static constexpr u32 NO_SLOT = STAT_COUNT;
    // The mood state whose change shows as neutral.
    static constexpr u32 NEUTRAL_MOOD_STATE = 3;
    static constexpr u32 MOOD_STATE_COUNT = 9;

    // Seeds its own generator from the match generator.
    ZrPlayerDataComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Binds the player, his user data when he has a UserPlayers row, and refreshes the cache.
    void SetPlayerData(const ZrPlayerData& player);
    const ZrPlayerData& GetPlayerData() const { return m_kPlayer; }
    bool HasPlayer() const { return m_kPlayer.GetRecord() != 0; }
    // The player's UserPlayers record, 0 for a player without one.
    u32 GetUserPlayerRecord() const;
    // Reads every stat, change and the condition factors again.
    void Refresh();

    // Training skill numbers (strength 0 .. team work 15) to stat slots and to the Players column order.
    static u32 SlotOfSkill(u32 skill);
    static u32 SkillOfSlot(u32 slot);
    static u32 AttributeOfSkill(u32 skill);

    // Slots 0..15: the value times its condition factor within 0..1; 16..19 the value.
    f32 GetStat(u32 slot) const;
    f32 GetStatChange(u32 slot) const;
    f32 GetRawStat(u32 slot) const { return slot < STAT_COUNT ? m_afStats[slot] : 0.0f; }
    // Slots 0..15 write the skill through the user's offset and recompute their group's average and the best role
    // rating; 16..19 only store.
    void SetStat(u32 slot, f32 value);
    f32 GetConditionFactor(u32 slot) const { return slot < SKILL_SLOT_COUNT ? m_afConditionFactors[slot] : 1.0f; }
    void SetConditionFactor(u32 slot, f32 factor);

    // The effective (with the user's offset) and base values of a training skill, 0..1; 0 for another number.
    f32 GetSkillValue(u32 skill) const;
    f32 GetBaseSkillValue(u32 skill) const;
    void SetSkillValue(u32 skill, f32 value);

    // 100 without a UserPlayers row.
    f32 GetEnergy() const;
    void SetEnergy(f32 energy);

    // Bounded to 0..100.
    void SetMood(f32 value, bool quiet);
    f32 GetMood() const { return m_fMood; }
    void ShowMoodEffects(bool showMoodChange, bool showIssues, bool refreshMoodIcon);
    bool IsShowingMoodChange() const { return m_bShowMoodChange; }
    bool IsShowingIssues() const { return m_bShowIssues; }
    bool IsRefreshingMoodIcon() const { return m_bRefreshMoodIcon; }

    // A change size exceeds a limit by at least the float epsilon.
    static bool ExceedsLimit(f32 changeSize, f32 limit);
    // One update: outside a match the issues are shown; then the mood change, the mood icon and the issue flags as
    // the user person's mood record asks. inMatch: a match of the day is being played.
    void UpdateMoodEffects(bool inMatch);
    void Update(ZrUpdateContext& context) override;

    // The mood state the mood model gives a change vector.
    static u32 GetMoodStateOfVector(const ZrVec2& change);
    // The "MOODCHANGE" animation of a change: heavy or light of the direction state, else the neutral state's,
    // which draws the component's generator (an odd draw gives the empty text's label).
    ZrLabel8 ChooseMoodChangeAnimation(u32 directionState, f32 changeSize);

private:
    void RecomputeAverage(u32 averageSlot);

    ZrPlayerData m_kPlayer;
    ZrRandUint m_kRandom;
    f32 m_afStats[STAT_COUNT];
    f32 m_afStatChanges[STAT_COUNT];
    f32 m_afConditionFactors[SKILL_SLOT_COUNT];
    f32 m_fMood = 100.0f;
    bool m_bShowMoodChange = false;
    bool m_bShowIssues = false;
    bool m_bRefreshMoodIcon = false;
};
