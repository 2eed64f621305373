// ZrPlayerDataComponent: the data component of a user's player entity: it binds the entity to the player's rows,
// caches his sixteen skills, three group averages and best role rating with their changes, keeps per-skill
// condition factors and his mood, and shows his mood changes, mood icon and issue toasts.
//
// The binding state is the person data component's (0 none, 1 bound, 3 stale): it sits behind one accessor so that
// the person data base can take it over.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "data/ZrPlayerData.h"
#include "data/ZrUserPlayer.h"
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
    enum EDataState : u32
    {
        DATA_STATE_NONE = 0,
        DATA_STATE_BOUND = 1,
        DATA_STATE_STALE = 3,
    };
    // The last mark action of an issue whose toast was shown (0 risen, 2 fallen, 3 fallen to 0, i.e. resolved).
    static constexpr i32 ISSUE_ACTION_SHOWN = 1;

    // Seeds its own generator from the match generator.
    ZrPlayerDataComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Binds the player, his user data when he has a UserPlayers row, and refreshes the cache.
    void SetPlayerData(const ZrPlayerData& player);
    // Binds the player of a user player record.
    void SetUserPlayerData(const ZrUserPlayerData& user);
    const ZrPlayerData& GetPlayerData() const { return m_kPlayer; }
    // Both run the reload step first and answer the record whatever its result; null for a player without user data.
    const ZrUserPlayer& GetUserPlayer();
    ZrUserPlayerData GetUserPlayerData();

    //--- person data state
    u32 GetDataState() const { return m_eDataState; }
    // A bound component whose database was loaded again: the next reload step finds the player by his id.
    void MarkStale();
    // Bound: true. Stale: the player is found again by his id (state 1, true) or lost (state 0, false).
    bool Reload();
    bool HasPlayer() const { return m_kPlayer.GetRecord() != 0; }
    // The player's UserPlayers record, 0 for a player without one; read again only after a row was made, deleted or
    // relinked (many per-player passes ask for it for every player and event).
    u32 GetUserPlayerRecord() const;
    // The user person record that holds the player's mood (made when missing, as the person data finds it); none
    // for a player without user data. Found once, and again only after a row was made, deleted or relinked: each
    // players-loaded pass asks for it once per player and event.
    ZrUserPersonData GetUserPersonData() const;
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
    // Every factor from the match condition model (modes 1 and 2 times its overall factor); until that model lands
    // every curve and the overall factor are 1.
    void RefreshConditionFactors(u32 mode);

    // The effective (with the user's offset) and base values of a training skill, 0..1; 0 for another number.
    f32 GetSkillValue(u32 skill) const;
    f32 GetBaseSkillValue(u32 skill) const;
    void SetSkillValue(u32 skill, f32 value);

    // 100 without a UserPlayers row.
    f32 GetEnergy() const;
    void SetEnergy(f32 energy);

    // Bounded to 0..100; unless quiet, written to the user player data too.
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
    // The reload step, the user player's update step, then the mood effects.
    void Update(ZrUpdateContext& context) override;
    // A match of the day is being played (the game-state provider's answer until the match activity lands).
    static bool IsMatchRunning();

    // A mood fact of the player in a match: every delegate of the fact list hears (first, second, the value's
    // bits) as three 32-bit arguments; ValueOfFact gives the float back.
    void ReportMoodFact(u32 first, u32 second, f32 value);
    static f32 ValueOfFact(u32 bits);

    // The mood state the mood model gives a change vector.
    static u32 GetMoodStateOfVector(const ZrVec2& change);
    // The "MOODCHANGE" animation of a change: heavy or light of the direction state, else the neutral state's,
    // which draws the component's generator (an odd draw gives the empty text's label).
    ZrLabel8 ChooseMoodChangeAnimation(u32 directionState, f32 changeSize);

    // Hears the player's mood facts (Function3 delegates).
    ZrDelegateList m_kMoodFacts;

private:
    void RecomputeAverage(u32 averageSlot);
    void BindUserPlayer();
    // The toasts of a new issue and of resolved ones, each marked shown.
    void ShowIssueToasts();

    ZrPlayerData m_kPlayer;
    ZrUserPlayer m_kUserPlayer;
    // The user player record and the mood record, each with the player record and the row-links version it was
    // found for.
    mutable u32 m_uUserRecord = 0;
    mutable u32 m_uUserRecordPlayer = 0;
    mutable u64 m_uUserRecordVersion = 0;
    mutable ZrUserPersonData m_kMoodRecord;
    mutable u32 m_uMoodRecordPlayer = 0;
    mutable u64 m_uMoodRecordVersion = 0;
    u32 m_uPlayerId = 0;
    u32 m_eDataState = DATA_STATE_NONE;
    ZrRandUint m_kRandom;
    f32 m_afStats[STAT_COUNT];
    f32 m_afStatChanges[STAT_COUNT];
    f32 m_afConditionFactors[SKILL_SLOT_COUNT];
    f32 m_fMood = 100.0f;
    bool m_bShowMoodChange = false;
    bool m_bShowIssues = false;
    bool m_bRefreshMoodIcon = false;
};
