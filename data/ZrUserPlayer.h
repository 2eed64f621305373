// ZrUserPlayer: runs the psychology of one player of the user's club over his UserPlayers row and run-time state:
// set-up, refreshes around matches, expectations, mood point, satisfaction, responses, bad-behaviour tendencies, main
// issue, mood reasons, leadership drive and friendship compatibility; events reach the player reaction set.
#pragma once

#include "core/ZrVec3.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrUserPersonData.h"
#include "data/ZrUserPlayerData.h"
#include "rtti/ZrRttiObject.h"

class ZrGameStateProvider;
class ZrPersonData;
class ZrPlayerData;
class ZrPlayerReactionSet;

class ZrUserPlayer : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    // Mood states, one personality angle each.
    enum EMoodState : u32
    {
        STATE_BEHAVIOR = 0,
        STATE_FACT = 1,
        STATE_FEEDBACK = 2,
        STATE_NEEDS = 3,
        STATE_PROMISE = 4,
        STATE_PUNISHMENT = 5,
        STATE_RULES_COHERENCE = 6,
        STATE_RULES_SEVERITY = 7,
        STATE_TACTICS = 8,
        STATE_TRAINER_CONDITION = 9,
        STATE_TRAINER_INTENSITY = 10,
        STATE_TRAINER_VARIABILITY = 11,
        STATE_APPROACH = 12,
    };

    // Who the player is in a match event.
    enum EMatchEventRole : u32
    {
        EVENT_ACTOR = 0,
        EVENT_TARGET = 1,
        EVENT_WITNESS = 2,
    };
    // What the match makes of its events 37, 38 and 57 to 62 for a player; the answer is the flag events 61 and 62
    // return. Installed by the match; without it these events change nothing and answer false.
    using MatchEventHook = bool (*)(const ZrUserPlayer& player, u32 action, u32 role, i32 value);
    static void SetMatchEventHook(MatchEventHook hook);

    // A null user player.
    ZrUserPlayer();
    // The player's user data, its UserPlayers row made when missing.
    explicit ZrUserPlayer(const ZrPlayerData& player);
    explicit ZrUserPlayer(const ZrUserPlayerData& data);
    // A copy takes the user player data and binds the rest again, as a construction does.
    ZrUserPlayer(const ZrUserPlayer& other);
    ZrUserPlayer& operator=(const ZrUserPlayer& other);

    const ZrUserPlayerData& GetUserPlayerData() const { return m_kData; }
    const ZrUserPersonData& GetPerson() const { return m_kPerson; }
    ZrPlayerReactionSet* GetReactionSet() const { return m_pReactions; }
    bool IsNull() const { return m_kData.IsNull(); }

    //--- set-up and refreshes (a null user player is never set up or refreshed)
    void Setup(bool firstTime) const;
    // (false, false) ordinary, (false, true) before a match, (true, false) after one.
    void Refresh(bool afterMatch, bool beforeMatch) const;
    // Script "ChangeRules".
    void ChangeRules() const;
    // Script "CheckUnaddressedMarks": nothing to do.
    void CheckUnaddressedMarks() const {}
    // Script "HandleScheduledEventRun": stores the bad behaviour, weighs it and refreshes. An activity outside 0..2
    // or a type outside 0..4 is logged and changes nothing.
    void HandleScheduledEventRun(ZrBehaviorData::BadBehaviorActivity activity, ZrBehaviorData::BadBehaviorType type,
                                 f32 amount) const;
    void UpdateLeadershipDrive() const;
    // Writes the friendship of both directions between this player and the other.
    void ComputeFriendshipCompatibility(const ZrUserPlayerData& other) const;
    // The compatibility of two persons, in [-1, 1]; 0 when the friendship switch is off.
    static f32 ComputeCompatibility(const ZrPersonData& a, const ZrPersonData& b);
    void SetSocialPull(const ZrVec2& pull) const;
    void ClearBadBehaviorType() const;

    //--- the steps of set-up and refresh
    void ResetPsychology() const;
    void InitBadBehavior() const;
    void EnsureIssues() const;
    void InitPersonalityAngles() const;
    void UpdateValues() const;
    void UpdateExpectations() const;
    void UpdateMatchExpectation(u32 term) const;
    void UpdateOtherExpectation(u32 term) const;
    void UpdatePersonalityPoint() const;
    void ApplyPersonalityPoint() const;
    void UpdateSatisfaction() const;
    void UpdatePlayersHandlingFactor() const;
    void UpdateTalkResponse() const;
    void UpdateHandlingResponse() const;
    void UpdateBadBehaviorTendencies() const;
    void UpdateSociability() const;
    void SelectMainIssue() const;
    void UpdateMoodReasons() const;
    // The personality angle g(v) = 0.5 sign(v) ((1 - |v|)^6 - 1), sign(-0) being -1.
    static f32 PersonalityAngle(f32 v);

    //--- events, judgements and offences, for the reaction set
    void ApplyEventValue(f32 value) const;
    void OnAction37() const;
    void OnAction38() const;
    void OnAction38Seen(i32 value) const;
    void OnAction57(bool flag) const;
    void OnAction57Target() const;
    void OnAction57Seen() const;
    void OnAction58() const;
    void OnAction59(bool isActor, bool valueIsZero) const;
    void OnAction60(bool isActor, u8 value) const;
    bool OnAction61(bool isActor, u8 value) const;
    bool OnAction62(bool isActor, u8 value) const;
    void JudgeAbsoluteValue(i32 first, i32 second, f32 value) const;
    void JudgeRelativeValue(i32 first, i32 second, f32 value) const;
    void JudgeBehavior(i32 first, i32 second, i32 third, f32 value) const;
    void PromiseDecision(i32 first, i32 second, f32 value) const;
    bool PromiseMethods(i32 method) const;
    // The offender's own reaction to an offence nobody punished; false without the reaction set.
    bool NotifyOwnOffence() const;
    void NotifyTeamMateOffence(const ZrUserPlayerData& offender) const;
    void NotifyNoOffence() const;
    void ApplyRulesChange() const;
    // An injury of this player: a (good conditions) and b (a punishment), as the squad spreads them.
    void OnPlayerEvent(u8 punishment, u8 goodConditions) const;
    void OnTeamMateEvent(u8 punishment, const ZrUserPlayerData& injured) const;
    void OnSimulatedDay() const;

private:
    // The person copy, the reaction set and the game state, bound from the user player data.
    void Bind();

    ZrUserPlayerData m_kData;
    ZrUserPersonData m_kPerson;
    ZrPlayerReactionSet* m_pReactions = nullptr;
    ZrGameStateProvider* m_pGameState = nullptr;
};
