// ZrUserPlayerData: a user's player: his UserPlayers record (the stored psychology), its run-time state that is never
// saved, his user person and his Players record; typed access by term and context, issues, injuries, the trainer
// input log, constants and the script methods of dialogues and club screens.
//
// Sections: 1. ZrUserPlayerState and its cache  2. ZrUserPlayerData  3. ZrFriendshipChangedEventData
#pragma once

#include "core/ZrDate.h"
#include "core/ZrVec3.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataWrapper.h"
#include "data/ZrUserPersonData.h"
#include "rtti/ZrRefObject.h"

//-----------------------------------------------------------------------------
// 1. ZrUserPlayerState and its cache
//-----------------------------------------------------------------------------
class ZrUserPlayerState
{
public:
    static constexpr u32 MOOD_STATE_COUNT = 13;
    static constexpr u32 TRAINER_EMOTION_COUNT = 4;
    static constexpr u32 MACRO_STATE_COUNT = 3;
    static constexpr u32 ISSUE_COUNT = 3;
    static constexpr i32 NO_MAIN_ISSUE = 3;
    static constexpr u32 FLAG_NOTICE = 2;

    struct IssueSlot
    {
        i32 m_iMark;
        i32 m_iLastMarkAction;
        i32 m_iUnaddressedDays;
    };
    struct TrainerInput
    {
        i32 m_iFirst;
        i32 m_iSecond;
        i32 m_iThird;
        ZrDate m_kStart;
        ZrDate m_kEnd;
    };

    ZrUserPlayerState() = default;
    ~ZrUserPlayerState();
    ZrUserPlayerState(const ZrUserPlayerState&) = delete;
    ZrUserPlayerState& operator=(const ZrUserPlayerState&) = delete;

    // The slot, allocated on first use; null when it cannot be.
    IssueSlot* GetOrMakeIssueSlot(u32 i);

    // The last short-term and long-term change of each reaction kind (term 0 short, 1 long; part 0 or 1 for the
    // kinds with two parts), which are also the player's emotions; the four entries before them are the
    // expectations [term][context]. An unknown kind reads 0 and writes nothing.
    static constexpr u32 REACTION_LOG_COUNT = 29;
    static constexpr u32 EXPECTATION_COUNT = 4;
    static constexpr u32 NO_REACTION_LOG_ENTRY = REACTION_LOG_COUNT;
    static u32 GetReactionLogIndex(u32 kind, u32 term, u32 part);
    f32 GetReactionLog(u32 kind, u32 term, u32 part) const;
    void SetReactionLog(u32 kind, u32 term, u32 part, f32 value);

    // The tendency step: the history rows (match, training) take the current violence, lateness and no-care
    // tendencies after a 0 in place of type 0; their fifth float is kept.
    void RollTendency();

    // Training records: a new record starts and ends at the date and opens training; ending closes the open
    // training at the date and does nothing when none is open. The last record's fields read 0 without one.
    void AddTrainingRecord(i32 location, i32 type, i32 intensity, const ZrDate& date);
    void EndTraining(const ZrDate& date);
    i32 GetLastTrainingLocation() const;
    i32 GetLastTrainingType() const;
    i32 GetLastTrainingIntensity() const;

    u32 m_uFlags = 0;
    f32 m_afPersonalityAngles[MOOD_STATE_COUNT] = {};
    ZrDate m_kDate = ZrDate(1970, 1, 1);
    f32 m_fMachineValue = 0.0f;
    i64 m_iElapsedSeconds = 0;
    f32 m_fElapsedHours = 0.0f;
    f32 m_fMachineDuration = 0.0f;
    f32 m_fMachineDurationHours = 0.0f;
    f32 m_afReactionLog[REACTION_LOG_COUNT] = {};
    f32 m_afTrainerEmotions[TRAINER_EMOTION_COUNT] = {};
    f32 m_afMoodStateValues[MOOD_STATE_COUNT] = {};
    ZrVec2 m_avMoodStateVectors[MOOD_STATE_COUNT] = {};
    ZrVec2 m_vSocialPull = ZrVec2(0.0f, 0.0f);
    ZrVec2 m_avMacroStatePoints[MACRO_STATE_COUNT] = {};
    ZrVec2 m_vPersonalityPoint = ZrVec2(0.0f, 0.0f);
    ZrVec2 m_avPreviousMacroStatePoints[MACRO_STATE_COUNT] = {};
    i32 m_iLastTrainerInputType = 0;
    f32 m_fLastTrainerInputValue = 0.0f;
    f32 m_fLastTrainerInputReaction = 0.0f;
    f32 m_fTalkResponse = 0.5f;
    f32 m_fHandlingResponse = 0.5f;
    f32 m_aafBadBehaviorTendencies[ZrBehaviorData::ACTIVITY_COUNT][4] = {}; // type 1..4
    // The tendency history by type, type 0 included (always 0), for the match and training activities only;
    // the no-respect column is never written by the step.
    static constexpr u32 TENDENCY_ROW_COUNT = 2;
    f32 m_aafTendencyTable[TENDENCY_ROW_COUNT][ZrBehaviorData::TYPE_COUNT] = {};
    f32 m_fSociability = 0.0f;
    f32 m_fMeanFriendship = 0.0f;
    f32 m_fLeadershipDrive = 0.0f;
    i32 m_iMachineState = 0;
    IssueSlot* m_apIssueSlots[ISSUE_COUNT] = {nullptr, nullptr, nullptr};
    i32 m_iMainIssueLevel = 0;
    i32 m_iMainIssueIndex = NO_MAIN_ISSUE;
    i32 m_iMoodReason = 0;
    i32 m_iMoodChangeReason = 0;
    ZrDbVector<TrainerInput*> m_apTrainerInputs;
    u8 m_bTrainerInputOpen = 0;
    // The match clock of the last hourly update on a match day.
    f32 m_fLastMatchClock = 0.0f;
    // The code of the player's last match event (2 yellow card, 3 red card, 4 shot, 5 goal, ...).
    i32 m_iLastFactCode = 0;
    // The mood value 0..100 that the player's club entity keeps and writes back.
    f32 m_fMood = 100.0f;
};

class ZrUserPlayerStateCache : public ZrDataCompanionCache<ZrUserPlayerStateCache, ZrUserPlayerState>
{
public:
    static ZrUserPlayerState* Make(u32 record);
    static void Destroy(ZrUserPlayerState* state);
};

//-----------------------------------------------------------------------------
// 2. ZrUserPlayerData
//-----------------------------------------------------------------------------
class ZrUserPlayerData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();

    static constexpr u32 TERM_SHORT = 0;
    static constexpr u32 TERM_LONG = 1;
    static constexpr u32 CONTEXT_MATCH = 0;
    static constexpr u32 CONTEXT_OTHER = 1;
    static constexpr u32 CONSTANT_COUNT = 27;
    static constexpr u32 EMOTION_KIND_COUNT = 12;

    ZrUserPlayerData() = default;
    // Takes the record's state and his person's UserPersons row, made when missing.
    explicit ZrUserPlayerData(u32 record);
    void Assign(const ZrUserPlayerData& other) { *this = other; }

    ZrUserPlayerState* GetState() const { return m_pState; }
    const ZrUserPersonData& GetUserPerson() const { return m_kUserPerson; }
    u32 GetPlayerRecord() const { return m_pkPlayer; }

    //--- columns (term 0 short, 1 long; context 0 match, 1 other; any other value reads 0 and writes nothing)
    f32 GetBehavior(u32 context, u32 term) const;
    void SetBehavior(u32 context, u32 term, f32 value) const;
    f32 GetTrainerFeedback(u32 context, u32 term) const;
    void SetTrainerFeedback(u32 context, u32 term, f32 value) const;
    f32 GetTrainerPromise(u32 context, u32 term) const;
    void SetTrainerPromise(u32 context, u32 term, f32 value) const;
    f32 GetFact(u32 term) const;
    void SetFact(u32 term, f32 value) const;
    void SetFactTeamShortMatch(f32 value) const;
    f32 GetNeeds(u32 term) const;
    void SetNeeds(u32 term, f32 value) const;
    f32 GetPunishment(u32 term) const;
    void SetPunishment(u32 term, f32 value) const;
    f32 GetTactics(u32 term) const;
    void SetTactics(u32 term, f32 value) const;
    void SetAbsoluteValue(f32 value) const;
    void SetRelativeValue(f32 value) const;
    void SetTrainerRulesSeverity(f32 value) const;
    void SetTrainerRulesCoherence(f32 value) const;
    void SetTrainerPromisedSeverity(i8 value) const;
    void SetTrainerPromisedCoherence(i8 value) const;
    void SetTrainerKeepPromises(f32 value) const;
    void SetTrainerChangePromises(f32 value) const;
    void SetTrainerTalk(f32 value) const;
    void SetTrainerEnforceRules(f32 value) const;
    f32 GetTrainerTrainIntensity() const;
    void SetTrainerTrainIntensity(f32 value) const;
    f32 GetTrainerTrainVariability() const;
    void SetTrainerTrainVariability(f32 value) const;
    f32 GetTrainerTrainCondition() const;
    void SetTrainerTrainCondition(f32 value) const;
    void SetTrainerPromisedTrainIntensity(i8 value) const;
    void SetTrainerPromisedTrainVariability(i8 value) const;
    void SetTrainerPromisedTrainCondition(i8 value) const;
    f32 GetLoveTribuneSupporters() const;
    f32 GetLoveFamilySupporters() const;
    f32 GetLoveHardcoreSupporters() const;
    void SetLoveTribuneSupporters(f32 value) const;
    void SetLoveFamilySupporters(f32 value) const;
    void SetLoveHardcoreSupporters(f32 value) const;
    void SetLeading(f32 value) const;
    ZrBadBehavior GetBadBehavior() const;
    void SetBadBehaviorActivity(i32 value) const;
    void SetBadBehaviorType(i32 value) const;
    void SetBadBehaviorEntity(f32 value) const;
    void SetBadBehavior(i32 activity, i32 type, f32 amount) const;
    void ClearBadBehaviorType() const;
    // Clears the null flag, then writes; slots that hold no float write nothing.
    void SetColumnFloat(u32 slot, f32 value) const;
    // Skill offsets in percent of the base value (columns 48..63).
    f32 GetSkillOffset(u32 skill) const;
    void SetSkillOffset(u32 skill, f32 offset) const;
    f32 GetEnergy() const;
    void SetEnergy(f32 energy) const;
    // Mean of the three supporters' love values.
    f32 GetMeanSupportersLove() const;

    //--- state (indexed accessors read 0 and write nothing out of range)
    f32 GetPersonalityAngle(u32 i) const;
    void SetPersonalityAngle(u32 i, f32 value) const;
    ZrDate GetDate() const;
    void SetDate(const ZrDate& date) const;
    f32 GetMachineValue() const;
    void SetMachineValue(f32 value) const;
    f32 GetElapsedHours() const;
    void SetElapsed(i64 seconds) const;
    f32 GetMachineDuration() const;
    f32 GetMachineDurationHours() const;
    void SetMachineDuration(f32 seconds) const;
    f32 GetExpectation(u32 term, u32 context) const;
    void SetExpectation(u32 context, u32 term, f32 value) const;
    f32 GetEmotion(u32 context, u32 kind, u32 term) const;
    void SetEmotion(u32 context, u32 kind, u32 term, f32 value) const;
    f32 GetTrainerEmotion(u32 i) const;
    f32 GetMoodStateValue(u32 i) const;
    void SetMoodStateValue(u32 i, f32 value) const;
    ZrVec2 GetMoodStateVector(u32 i) const;
    void SetMoodStateVector(u32 i, const ZrVec2& value) const;
    void SetSocialPull(const ZrVec2& value) const;
    ZrVec2 GetMacroStatePoint(u32 i) const;
    void SetMacroStatePoint(u32 i, const ZrVec2& value) const;
    ZrVec2 GetPreviousMacroStatePoint(u32 i) const;
    void SetPreviousMacroStatePoint(u32 i, const ZrVec2& value) const;
    ZrVec2 GetPersonalityPoint() const;
    void SetPersonalityPoint(const ZrVec2& value) const;
    i32 GetLastTrainerInputType() const;
    void SetLastTrainerInputType(i32 value) const;
    f32 GetLastTrainerInputValue() const;
    void SetLastTrainerInputValue(f32 value) const;
    f32 GetLastTrainerInputReaction() const;
    void SetLastTrainerInputReaction(f32 value) const;
    void SetTalkResponse(f32 value) const;
    void SetHandlingResponse(f32 value) const;
    // 0 for type NONE and outside activity 0..2 or type 1..4.
    f32 GetBadBehaviorTendency(i32 activity, i32 type) const;
    void SetBadBehaviorTendency(i32 activity, i32 type, f32 value) const;
    f32 GetSociability() const;
    void SetSociability(f32 value) const;
    f32 GetMeanFriendship() const;
    void SetMeanFriendship(f32 value) const;
    f32 GetLeadershipDrive() const;
    void SetLeadershipDrive(f32 value) const;
    i32 GetMachineState() const;
    void SetMachineState(i32 value) const;
    i32 GetIssueMark(u32 i) const;
    i32 GetIssueLastMarkAction(u32 i) const;
    void SetIssueSlot(u32 i, i32 mark, i32 action) const;
    void SetIssueLastMarkAction(u32 i, i32 action) const;
    // 3 red, 2 yellow, 1 green or 0 for an issue value, against the mark thresholds (each bound included).
    static i32 ComputeIssueMark(f32 value);
    // Stores the mark of kind i when it changed, with the last mark action: 0 risen, 2 fallen, 3 fallen to 0.
    void UpdateIssueMark(u32 i, f32 value) const;
    i32 GetMainIssueLevel() const;
    void SetMainIssueLevel(i32 value) const;
    i32 GetMainIssueIndex() const;
    void SetMainIssueIndex(i32 value) const;
    i32 GetMoodReason() const;
    void SetMoodReason(i32 value) const;
    i32 GetMoodChangeReason() const;
    void SetMoodChangeReason(i32 value) const;
    bool IsNoticeFlagSet() const;
    void SetNoticeFlag(bool set) const;
    // The transfer market's sale mark is the same bit: the players presentation's filter 1 shows the marked.
    bool IsMarkedForSale() const { return IsNoticeFlagSet(); }
    void SetMarkedForSale(bool marked) const { SetNoticeFlag(marked); }
    bool IsTrainerInputOpen() const;
    // 100 without a state; the setter keeps 0..100.
    f32 GetMood() const;
    void SetMood(f32 value) const;

    //--- rows and logs
    // Units to injury end go to the player's 8-bit injury duration as min(units, 255).
    void AddInjury(u32 injuryId, u32 daysToEnd, u32 inactivityDays, u32 totalInjuryDays, u32 totalInactivityDays) const;
    void GetInjuries(ZrDbRowVector& out) const;
    bool FindIssue(u32 i, u32* record) const;
    // Finds or makes the issue row of index i, then loads it into the state's slot.
    void GetOrCreateIssue(u32 i) const;
    void AddTrainerInput(i32 first, i32 second, i32 third) const;
    void CloseTrainerInput() const;
    // 0 on an empty log.
    i32 GetLastTrainerInputFirst() const;
    i32 GetLastTrainerInputSecond() const;
    i32 GetLastTrainerInputThird() const;
    // The tendency step of the state.
    void FillTendencyTable() const;

    //--- scripts and constants
    bool IsShallIGoToPresident() const { return false; }
    // The ground rules of the user's club; 0.5 for a player of another club.
    f32 GetRulesSeverity() const;
    f32 GetRulesCoherence() const;
    // Team-mates of the user's club with a friendship of 0.2 or more (beyond the float tolerance), the best friend
    // and the worst enemy (the first of the club when nobody qualifies); 0 or null for a player of another club.
    u32 GetNumBigFriends() const;
    ZrUserPlayerData GetBestFriend() const;
    ZrUserPlayerData GetWorstEnemy() const;
    // Index 0..26; 0 for another index.
    static f32 GetConstant(u32 i);
    static f32 GetConstantLow() { return 0.2f; }
    static f32 GetConstantOne() { return 1.0f; }
    static f32 GetConstantHalf() { return 0.5f; }
    static f32 GetLeadershipDriveHigh() { return GetConstant(14); }
    static f32 GetLeadershipDriveLow() { return 0.8f; }
    static f32 GetConstantDecay() { return GetConstant(17); }
    static f32 GetConstantTwo() { return 2.0f; }
    // "" for a value other than 0..2.
    static const char* GetMacroStateLabel(u32 macroState);

    ZrUserPlayerState* m_pState = nullptr;
    ZrUserPersonData m_kUserPerson;
    u32 m_pkPlayer = 0; // Players record
};

//-----------------------------------------------------------------------------
// 3. ZrFriendshipChangedEventData
//-----------------------------------------------------------------------------
// The data of "ZR_SIMULATION_PERSONDATAEVENTCHANGED": the two players and the friendship before and after.
// Reflected as its counted base: listeners read it by event id, never by class.
class ZrFriendshipChangedEventData : public ZrRefObject
{
public:
    ZrFriendshipChangedEventData(const ZrUserPlayerData& first, const ZrUserPlayerData& second, f32 before, f32 after)
        : m_kFirst(first), m_kSecond(second), m_fBefore(before), m_fAfter(after)
    {
    }

    // Made with new (the count starts at 0); posts the event with priority 0, logging the refusal once shutdown has
    // begun, then drops the caller's reference. False when the message was refused.
    static bool Post(ZrFriendshipChangedEventData* data);

    ZrUserPlayerData m_kFirst;
    ZrUserPlayerData m_kSecond;
    u32 m_uReserved = 0;
    f32 m_fBefore;
    f32 m_fAfter;
};
