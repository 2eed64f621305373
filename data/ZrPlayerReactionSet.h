// ZrPlayerReactionSet: the one psychology engine of the user's players: one reaction per cause moves the short-term
// and long-term mood values of a player every update, folds them into mood points and three category points, and
// match and club events change them at once.
#pragma once

#include "platform/ZrTypes.h"

#include <map>

class ZrUserPlayerData;

class ZrPlayerReaction
{
public:
    // Reaction kinds; the set makes objects for six of them.
    static constexpr u32 KIND_FACT = 1;
    static constexpr u32 KIND_NEEDS = 3;
    static constexpr u32 KIND_PUNISHMENT = 5;
    static constexpr u32 KIND_TACTICS = 8;
    static constexpr u32 KIND_TRAINING_CONDITION = 9;
    static constexpr u32 KIND_TRAINING_INTENSITY = 10;
    // Its point is the player's external mood point, not computed by a reaction.
    static constexpr u32 KIND_RESULT = 13;
    static constexpr u32 KIND_COUNT = 15;
    static constexpr u32 KIND_NONE = 15;
    static constexpr u32 CATEGORY_COUNT = 3;
    static constexpr u32 NO_CATEGORY = CATEGORY_COUNT;
    // 0 training, 1 free time, 2 match; NO_CATEGORY for the other kinds.
    static u32 GetCategory(u32 kind);

    explicit ZrPlayerReaction(u32 kind = KIND_NONE) : m_uKind(kind) {}
    virtual ~ZrPlayerReaction() = default;
    // Adds this update's change to the player's values.
    virtual void ComputeHourReaction(ZrUserPlayerData& /*player*/) {}
    // Folds the short-term and long-term values into the mood component M[kind].
    virtual void Commit(ZrUserPlayerData& /*player*/) {}
    // P[kind] from M[kind] and the weight A[kind].
    virtual void UpdateMoodPoint(ZrUserPlayerData& player);

    u32 m_uKind;
};

class ZrPlayerReactionSet
{
public:
    ZrPlayerReactionSet();
    virtual ~ZrPlayerReactionSet();
    ZrPlayerReactionSet(const ZrPlayerReactionSet&) = delete;
    ZrPlayerReactionSet& operator=(const ZrPlayerReactionSet&) = delete;

    // The six reactions in kind order, then the category member counts.
    virtual void CreateReactions();
    virtual void DestroyReactions();
    ZrPlayerReaction* GetReaction(u32 kind) const;
    f32 GetCategoryMemberCount(u32 category) const { return category < 3 ? m_afCategoryMembers[category] : 0.0f; }

    // The process-wide set, made by the data model's start-up; null outside its life.
    static ZrPlayerReactionSet* Instance();
    static void CreateInstance();
    static void DestroyInstance();

    // One update of the player. On a club-grounds day: one cycle for each whole CYCLE_SECONDS of game time since the
    // record's date, which moves on by as many (at most MAX_CYCLES; a clock set back restarts it); before a cycle's
    // time is full only the points are folded again from the values. Otherwise one cycle (on a match day with the
    // match clock's delta since the last update).
    void UpdatePlayer(ZrUserPlayerData& player);
    // Game seconds of one cycle (five minutes), and the most cycles one update runs (a week's).
    static constexpr i64 CYCLE_SECONDS = 300;
    static constexpr i64 MAX_CYCLES = 7 * 24 * 3600 / CYCLE_SECONDS;
    // Applies a fact value: default-formation place, bench and friendly factors, captain, emotionality, clamps.
    void ApplyFact(ZrUserPlayerData& player, f32 value);
    // The fact value v weighted by the match clock: rising from the minimum to the maximum multiplier over 90
    // minutes, or falling the other way.
    static f32 WeightByMatchTime(f32 v, bool rising);
    // The score reaction of one hour for the player's squad.
    static f32 GetExpectationReaction(ZrUserPlayerData& player);

    //--- match facts (nothing without the fact reaction)
    void OnYellowCard(ZrUserPlayerData& player);
    void OnRedCard(ZrUserPlayerData& player);
    void OnTeamRedCard(ZrUserPlayerData& player, bool ourTeam);
    void OnGoalScored(ZrUserPlayerData& player, bool scorer, bool assist);
    void OnGoalConceded(ZrUserPlayerData& player, bool ownGoal);
    void OnPenaltyAwarded(ZrUserPlayerData& player, bool toUs, bool involved);
    void OnPenaltyOutcome(ZrUserPlayerData& player, bool missed, bool involved);
    void OnShot(ZrUserPlayerData& player, bool ourShot, bool byPlayer);
    void OnEasyChance(ZrUserPlayerData& player, bool missed, bool byPlayer);
    //--- punishments, injuries and playing time (nothing without the reaction of the kind)
    void OnUnpunishedBehaviourSeen(ZrUserPlayerData& player, const ZrUserPlayerData& offender);
    void OnPunishmentAvoided(ZrUserPlayerData& player);
    void OnNoPunishmentNeeded(ZrUserPlayerData& player);
    void OnInjured(ZrUserPlayerData& player, bool goodConditions, bool punishment);
    void OnTeammateInjured(ZrUserPlayerData& player, const ZrUserPlayerData& injured, bool flag);
    void OnMatchStretchPlayed(ZrUserPlayerData& player);

    //--- the shared steps of the reactions
    void ApplyPunishment(ZrUserPlayerData& player, f32 x);
    void ApplyTactics(ZrUserPlayerData& player, f32 x);
    void ApplyTrainingCondition(ZrUserPlayerData& player, f32 x);
    void ApplyTrainingIntensity(ZrUserPlayerData& player, f32 x);

    // p (0 .. 1) moved by the player's self-confidence: p + 0.2 x s, kept within 0 .. 1.
    static f32 AdjustByPersonality(const ZrUserPlayerData& player, f32 p);

    // Clears the short-term fact and tactics values.
    void ResetShortTerm(ZrUserPlayerData& player);

    // The mood range: every value of a cause stays in -MOOD_LIMIT .. MOOD_LIMIT.
    static constexpr f32 MOOD_LIMIT = 1.0f;
    static f32 Clamp(f32 v) { return v < -MOOD_LIMIT ? -MOOD_LIMIT : v > MOOD_LIMIT ? MOOD_LIMIT : v; }

private:
    // One cycle: every reaction's change, components, points, category points (the current ones kept as the
    // previous). Without react only the components and points, from the values as they are.
    void RunCycle(ZrUserPlayerData& player, bool matchDay, bool react = true);

    // By kind, null where a kind has no reaction; walked in kind order. A map walked three times a cycle for six
    // reactions was a tenth of a squad's update.
    ZrPlayerReaction* m_apkReactions[ZrPlayerReaction::KIND_COUNT] = {};
    f32 m_afCategoryMembers[3] = {};
};
