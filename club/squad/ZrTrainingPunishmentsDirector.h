// ZrTrainingPunishmentsDirector: records each player's open violations of the day (and every violation in the
// PlayerViolations and PlayerDailyViolations rows), checks the time of arrival, times the punishment exercises
// (served, on hold, over-punishment) and grades the oldest unpunished violation when an exercise ends. Each violation
// of a ground rule reads how strictly the training rules punish it. It is the club's source of punishments.
#pragma once

#include "ai/ZrDirector.h"
#include "core/ZrDate.h"
#include "core/ZrRefPtr.h"
#include "data/ZrBehaviorData.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/club/ZrClubPlayerState.h"

#include <cfloat>
#include <vector>

class ZrEventMessage;
class ZrPlayerBaseEntity;

class ZrTrainingPunishmentsDirector : public ZrDirector, public ZrPunishmentSource
{
public:
    enum Violations : u32
    {
        RESPECTOFTHETEAM = 1,
        VIOLENTBEHAVIOUR = 2,
        LATENESS = 4,
        NOCARE = 8,
        FOODADDICTION = 16,
        ALCOHOLADDICTION = 32,
        SEXADDICTION = 64,
        PARTYADDICTION = 128,
        GAMBLINGADDICTION = 256,
        EGOADDICTION = 512,
    };
    enum EStatus : u32
    {
        STATUS_PERFORMING = 1,
        STATUS_ON_HOLD = 2,
        STATUS_OVER_PUNISHED = 4,
        STATUS_EXHAUSTED = 8,
        STATUS_TOAST_SHOWN = 16,
    };
    enum EExerciseState : i32
    {
        EXERCISE_NONE = 0,
        EXERCISE_STARTED = 1,
        EXERCISE_PAUSED = 2,
        EXERCISE_RESUMED = 3,
        EXERCISE_ENDED = 4,
        EXERCISE_ENDED_EXHAUSTED = 5,
    };
    static constexpr u8 UNPUNISHED = 255;

    struct ViolationRecord
    {
        ZrPlayerBaseEntity* m_pPlayer;
        u32 m_uViolations;
        f32 m_fSegmentTime = 0.0f;
        // Starts at 0: an exercise end without a start grades nothing below the time served.
        f32 m_fPerformedTime = 0.0f;
        f32 m_fHoldTime = 0.0f;
        u32 m_uStatus = 0;
        i32 m_iExerciseState = EXERCISE_NONE;
        // By bad-behaviour type: the training rule's strictness (0 none to 3 strict) when he last broke it.
        u8 m_auRuleLevels[ZrBehaviorData::TYPE_COUNT] = {};
    };
    struct Arrival
    {
        ZrPlayerBaseEntity* m_pPlayer;
        ZrDate m_kDate;
    };

    ZrTrainingPunishmentsDirector();
    ~ZrTrainingPunishmentsDirector() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrTrainingPunishmentsDirector* FindInLevel(const ZrComponentsTarget* level);
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;
    // The timing step over dt game seconds.
    void Advance(f32 gameSeconds);

    //--- script methods (a null player does nothing and answers the neutral value)
    void SetViolation(ZrPlayerBaseEntity* player, Violations bits);
    void ClearViolation(ZrPlayerBaseEntity* player, Violations bits);
    bool IsGuilty(ZrPlayerBaseEntity* player, Violations bits) const;
    void SetTimeOfArrival(ZrPlayerBaseEntity* player);
    ZrDate GetTimeOfArrival(ZrPlayerBaseEntity* player) const;
    void PerformTimeOfArrivalCheck();

    u32 GetViolations(const ZrPlayerBaseEntity* player) const;
    i32 GetExerciseState(const ZrPlayerBaseEntity* player) const;
    bool IsPerformingPunishment(const ZrPlayerBaseEntity* player) const;
    void SetExerciseState(ZrPlayerBaseEntity* player, i32 state);
    const ViolationRecord* FindRecord(const ZrPlayerBaseEntity* player) const;

    //--- exercise events: the person and the exercise
    void OnExerciseStarted(ZrPlayerBaseEntity* player, u32 exercise);
    void OnExerciseEnded(ZrPlayerBaseEntity* player, u32 exercise);
    void OnSelectedForDragging(ZrPlayerBaseEntity* player, u32 exercise);
    void OnDroppedOnEmptyPosition(ZrPlayerBaseEntity* player, u32 exercise);

    // Grades the player's oldest unpunished violation by the ratio of the punishment served.
    static void RecordPunishment(u32 playerRecord, f32 ratio);
    static u8 GradeOfRatio(f32 ratio);

    //--- the club's punishment source
    bool HasEntry(const ZrUserPlayerData& player) override;
    bool IsPunished(const ZrUserPlayerData& player) override;
    void ListUserPlayers(ZrArray<ZrUserPlayerData*>* out) override;

private:
    static void OnExerciseEvent(void* object, const ZrEventMessage& message);
    ViolationRecord* FindRecordToChange(const ZrPlayerBaseEntity* player);
    bool IsPunishmentExercise(ZrPlayerBaseEntity* player, u32 exercise) const;
    void ClearBadBehaviorType(const ZrPlayerBaseEntity* player) const;
    // The strictness of each ground rule the bits break, kept on the record and logged once per rule.
    static void ReadBrokenRules(ViolationRecord& record, u32 bits);

    std::vector<ViolationRecord> m_lViolationRecords;
    std::vector<Arrival> m_lArrivals;
    std::vector<ZrUserPlayerData> m_kListed;
    bool m_bSubscribed = false;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrTrainingPunishmentsDirector::Violations);
