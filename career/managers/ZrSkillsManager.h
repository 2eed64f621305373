// ZrSkillsManager: the level component that changes the sixteen skills of the user's players: exercise rounds,
// the daily decay of untrained skills, the losses after a vacation and of a new arrival. Every change goes through
// ChangeSkill, which bounds it around the player's base value, writes it, counts trained points and shows an icon.
#pragma once

#include "career/managers/ZrExerciseRound.h"
#include "career/managers/ZrManagerSupport.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrEventMessage;
class ZrPlayerBaseEntity;

class ZrSkillsManager : public ZrLevelComponent
{
public:
    static constexpr u32 SKILL_COUNT = 16;
    enum EGroupCode : u32
    {
        CODE_PHYSICAL = 16,
        CODE_TECHNICAL = 17,
        CODE_TACTICAL = 18,
        CODE_ALL = 19,
        CODE_ENERGY = 20,
    };
    static constexpr u32 RANGE_COUNT = 11;

    ZrSkillsManager();
    ~ZrSkillsManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The one routine that changes a skill; codes outside 0..15 do nothing.
    void ChangeSkill(u32 skill, ZrPlayerBaseEntity* player, f32 delta);
    void ChangeSkillPercent(ZrPlayerBaseEntity* player, f32 deltaPercent, u32 skill);
    // The new effective value from the base a, the effective b and the delta, in 32-bit floats. The range tables
    // are read from the settings at the first call.
    f32 ComputeNewSkillValue(f32 base, f32 effective, f32 delta);
    // The highest effective value reachable from the base.
    static f32 GetSkillMaximumValue(f32 base);
    bool HasSkillMaximumValue(const ZrPlayerBaseEntity* player, u32 skill) const;
    // Whole points gained or lost between two values (truncation after adding 0.000005).
    static i32 CountWholePoints(f32 before, f32 after);

    // One round of an exercise for the player.
    void OnExerciseRoundUpdate(const ZrExerciseRound& exercise, ZrPlayerBaseEntity* player);
    // The code with the largest improvement; false without one.
    static bool GetExerciseMainSkill(const ZrExerciseRound& exercise, u32* code);
    // The player panel's main skill of the exercise: the player's value of it (0 to 100; 0 for a group or energy
    // code) as whole part and two-digit fraction, and the icon frame of the code at or below its maximum. Nothing
    // without a player or a main skill.
    void ShowExerciseMainSkill(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise) const;
    // The icon frame of a statistic kind: the training screens' icon utilities install theirs at start-up (they are
    // built in a later folder library, which this folder's tests do not link); without one every frame is 0.
    using StatIconFrameFunction = u32 (*)(u32 stat, bool maximumReached);
    static void SetStatIconFrameFunction(StatIconFrameFunction function) { s_pStatIconFrame = function; }
    static StatIconFrameFunction GetStatIconFrameFunction() { return s_pStatIconFrame; }
    // The end of a training-ground day: untrained skills decay when the switch allows it.
    void OnEndOfDayUpdate();
    void OnBackFromVacationUpdate();
    void OnNewPlayerUpdate(ZrPlayerBaseEntity* player);
    // The game director's "Players" that are player entities join the list.
    void OnPlayersLoaded();
    void AddPlayer(ZrPlayerBaseEntity* player);
    const ZrPlayerEntityList& GetPlayers() const { return m_kPlayers; }

    // Rebuilt from the training exercise manager; until the training subsystem lands none exists and no skill is
    // offered.
    void RefreshTrainableSkills();
    bool IsSkillTrainable(u32 skill) const;
    void SetTrainableSkill(u32 skill, bool trainable);

    static const char* GetSkillLabelKey(u32 skill);
    static const char* GetSkillLabelKeyOfStat(u32 code);
    static u32 GetSkillIcon(u32 skill);

private:
    static void OnPlayersLoadedEvent(void* object, const ZrEventMessage& message);
    static void OnEndOfDayEvent(void* object, const ZrEventMessage& message);
    static void OnAvailabilityEvent(void* object, const ZrEventMessage& message);
    void ChangeCode(u32 code, ZrPlayerBaseEntity* player, f32 deltaPercent);
    void NotifySkillChange(ZrPlayerBaseEntity* player, u32 icon, f32 before, f32 after);

    bool m_bTrainableSkillsValid = false;
    u8 m_kTrainableSkills[SKILL_COUNT] = {};
    ZrPlayerEntityList m_kPlayers;
    bool m_bRangesRead = false;
    f32 m_afLimits[RANGE_COUNT] = {};
    f32 m_afMultipliers[RANGE_COUNT] = {};
    bool m_bAttachSubscribed = false;

    static StatIconFrameFunction s_pStatIconFrame;
};
