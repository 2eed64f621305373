// ZrPlayerPositionComponent: where a footballer plays in his team's formation (position, line, side, tactical adjust,
// cell and slot, with the values before the last change), his formation data in metres for the match's pitch, the
// random positioning error of his targets, the per-slot tables the team writes, and the target he walks to for the
// match state and the ball.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrEntity;
class ZrEventMessage;
class ZrMatchActivity;
class ZrMatchPlayerPositionsManager;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrPlayerPositionComponent : public ZrEntityComponent
{
public:
    static constexpr u32 SLOT_COUNT = 18;
    static constexpr u32 FORMATION_VALUE_COUNT = 18;
    // Formation position of a player outside the formation; the bench line; lines of players no longer playing.
    static constexpr i32 POSITION_NONE = 15;
    static constexpr i32 LINE_GOALKEEPER = 0;
    static constexpr i32 LINE_BENCH = 4;
    static constexpr i32 LINE_LEFT_FIRST = 5;
    static constexpr i32 LINE_LEFT_SECOND = 6;
    static constexpr i32 SIDE_CENTRE = 2;
    // The last match state before any was seen: every state differs from it.
    static constexpr u32 NO_MATCH_STATE = 46;
    // The player's Positioning attribute.
    static constexpr u32 ATTRIBUTE_POSITIONING = 11;

    // Formation data, in order: defending far and near x, defending y at touch lines A and B, the same attacking,
    // restart out of and in possession, kick-off out of and in possession (x, y each), the line-up position.
    enum EFormationValue : u32
    {
        DEFENDING_X_FAR = 0,
        DEFENDING_X_NEAR,
        DEFENDING_Y_A,
        DEFENDING_Y_B,
        ATTACKING_X_FAR,
        ATTACKING_X_NEAR,
        ATTACKING_Y_A,
        ATTACKING_Y_B,
        RESTART_OUT_X,
        RESTART_OUT_Y,
        RESTART_IN_X,
        RESTART_IN_Y,
        KICKOFF_OUT_X,
        KICKOFF_OUT_Y,
        KICKOFF_IN_X,
        KICKOFF_IN_Y,
        LINEUP_X,
        LINEUP_Y,
    };

    ZrPlayerPositionComponent();
    ~ZrPlayerPositionComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerPositionComponent* FindIn(const ZrComponentsTarget* entity);

    // His formation position is the goalkeeper's (the one place that says so; a reset keeps it).
    bool PlaysInGoal() const { return m_iPosition == 0; }
    // Has target false, no nearest mate or opponent.
    virtual void Reset();
    // Attached, the component reapplies its place whenever the player positions are reloaded.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    bool IsFollowingReloads() const { return m_bSubscribed; }
    u32 GetResetCount() const { return m_uResets; }

    //--- the formation place
    // Ignored while the line is 5 or 6. Otherwise the current values become the previous ones, the new ones are
    // stored, the formation data is filled from the positions manager (kept as it was without a record) and scaled
    // to the match's pitch, and the positioning error is drawn anew at the next drawing state.
    void SetPosition(i32 side, i32 adjust, u32 slot, i32 position, i32 cell, i32 line, ZrMatchActivity* match);
    void SetPreviousPosition(i32 position, i32 side, i32 cell, i32 line, i32 adjust);
    void RestorePreviousPosition();
    // The current values again (the formation data reloaded and rescaled).
    void ReapplyPosition();
    // A place to take later (a tactical change waiting for the fourth official): role, line, side and the tactical
    // adjust; ApplyPendingPosition takes it through SetPosition and clears it (false when none is pending). A bench
    // player never had a match: the pending place brings it, else he could compute no target once on.
    void SetPendingPosition(i32 position, i32 line, i32 side, i32 adjust, ZrMatchActivity* match);
    bool HasPendingPosition() const { return m_bPending; }
    i32 GetPendingPosition() const { return m_iPendingPosition; }
    i32 GetPendingLine() const { return m_iPendingLine; }
    i32 GetPendingSide() const { return m_iPendingSide; }
    i32 GetPendingTacticalAdjust() const { return m_iPendingAdjust; }
    bool ApplyPendingPosition();

    i32 GetPosition() const { return m_iPosition; }
    i32 GetPreviousPosition() const { return m_iPreviousPosition; }
    i32 GetLine() const { return m_iLine; }
    i32 GetPreviousLine() const { return m_iPreviousLine; }
    i32 GetSide() const { return m_iSide; }
    i32 GetPreviousSide() const { return m_iPreviousSide; }
    i32 GetTacticalAdjust() const { return m_iTacticalAdjust; }
    i32 GetPreviousTacticalAdjust() const { return m_iPreviousTacticalAdjust; }
    i32 GetFormationCell() const { return m_iFormationCell; }
    i32 GetPreviousFormationCell() const { return m_iPreviousFormationCell; }
    u32 GetSlot() const { return m_uSlot; }
    ZrMatchActivity* GetMatch() const { return m_pMatch; }
    // The team moves players out of the match to lines 5 and 6 (and back).
    void SetLine(i32 line)
    {
        m_iLine = line;
        m_bLinePlaced = true;
    }
    // Whether a line was given (by a placing or SetLine); until then the player's line follows his match state.
    bool IsLinePlaced() const { return m_bLinePlaced; }
    // The position kind alone, as the line-up entry gives it before the team places the player (no previous value,
    // no formation data).
    void SetPositionKind(i32 position) { m_iPosition = position; }
    f32 GetFormationValue(u32 index) const { return index < FORMATION_VALUE_COUNT ? m_afFormation[index] : 0.0f; }
    // Whether the formation value runs across the pitch (scaled by its width) rather than along it (its length).
    static bool IsAcrossValue(u32 index);

    //--- the target
    // The target for the match state and the ball (its stored point while it flies free and fast in a full match),
    // in the team's frame, with the positioning error, stored at least 1.0 inside the pitch's lines. False in state
    // 21 (nothing stored) and without a match, a pitch record or a team.
    bool CalculateTargetPosition(const ZrTeamComponent* team);
    // The player's position after the seconds when he moves towards his task component's movement target at 0.6
    // times his present speed (along his facing when that target lies more than 90 degrees off it); his present
    // position on the ground without a task component.
    static ZrVec3 GetTargetPosition(const ZrPlayerEntity& player, f32 seconds);
    bool HasTarget() const { return m_bHasTarget; }
    const ZrVec3& GetTarget() const { return m_kTarget; }
    // The looked-up place for throw-ins and corners: one place lower beside a team-mate of the same place who takes
    // the restart, and the holding midfielder's place for the team's designated player when it has none.
    void StepInForTaker(const ZrTeamComponent* team, i32& position, i32& side) const;
    void UseDefensiveMidfielderSlot(const ZrTeamComponent* team, i32& position, i32& side, i32& adjust) const;

    //--- the positioning error
    // When the state differs from the last one seen, a new error for the kick-off states (0, 8, 9) and the restart
    // states (6, 10 to 16); others keep it. The state is then the last one seen.
    void UpdatePositioningError(u32 matchState);
    const ZrVec3& GetPositioningError() const { return m_kPositioningError; }
    u32 GetLastMatchState() const { return m_uLastMatchState; }
    // Mean of floor(n) uniform draws and a part draw weighted n - floor(n), from a generator seeded by the next
    // number of the match's generator; 1.0 when n is 0.
    static f32 BalancedRandom(f32 n);

    //--- the team's tables, by slot (0 to 17; others are refused)
    void SetMateDistance(u32 slot, f32 value);
    void SetOpponentDistance(u32 slot, f32 value);
    void SetMateAngle(u32 slot, f32 value);
    void SetOpponentAngle(u32 slot, f32 value);
    f32 GetMateDistance(u32 slot) const { return slot < SLOT_COUNT ? m_afMateDistances[slot] : 0.0f; }
    f32 GetOpponentDistance(u32 slot) const { return slot < SLOT_COUNT ? m_afOpponentDistances[slot] : 0.0f; }
    f32 GetMateAngle(u32 slot) const { return slot < SLOT_COUNT ? m_afMateAngles[slot] : 0.0f; }
    // The entry at the opponent's own slot; 0 for an entity without a position component.
    f32 GetOpponentAngle(const ZrComponentsTarget* opponent) const;
    void SetNearestMate(ZrEntity* mate, f32 distance)
    {
        m_pNearestMate = mate;
        m_fNearestMateDistance = distance;
    }
    void SetNearestOpponent(ZrEntity* opponent, f32 distance)
    {
        m_pNearestOpponent = opponent;
        m_fNearestOpponentDistance = distance;
    }
    ZrEntity* GetNearestMate() const { return m_pNearestMate; }
    ZrEntity* GetNearestOpponent() const { return m_pNearestOpponent; }
    f32 GetNearestMateDistance() const { return m_fNearestMateDistance; }
    f32 GetNearestOpponentDistance() const { return m_fNearestOpponentDistance; }

private:
    // What each calculator needs of the match, read once a calculation.
    struct TargetFrame;
    // Whether the player is this component's owner.
    bool IsPlayer(const ZrPlayerEntity* player) const;
    bool OpenPlayOffset(const TargetFrame& frame, const ZrVec3& reference, ZrVec3& out) const;
    void KickOffOffset(const TargetFrame& frame, ZrVec3& out) const;
    void GoalAreaOffset(const TargetFrame& frame, ZrVec3& out) const;
    bool ThrowInOffset(const TargetFrame& frame, ZrVec3& out) const;
    bool CornerOffset(const TargetFrame& frame, ZrVec3& out) const;
    bool FreeKickOffset(const TargetFrame& frame, ZrVec3& out) const;
    void ApplyPositioningError(const TargetFrame& frame, ZrVec3& offset) const;
    static void OnPositionsReloaded(void* object, const ZrEventMessage& message);
    void StopFollowingReloads();
    void DrawPositioningError(const ZrVec3& maximum);
    static bool SetSlotValue(f32 (&table)[SLOT_COUNT], u32 slot, f32 value);

    u32 m_uResets = 0;
    bool m_bHasTarget = false;
    ZrVec3 m_kTarget = ZrVec3(0.0f, 0.0f, 0.0f);
    i32 m_iTacticalAdjust = 0;
    i32 m_iPreviousTacticalAdjust = 0;
    i32 m_iPosition = POSITION_NONE;
    i32 m_iPreviousPosition = POSITION_NONE;
    i32 m_iLine = LINE_BENCH;
    i32 m_iPreviousLine = LINE_BENCH;
    bool m_bLinePlaced = false;
    i32 m_iSide = SIDE_CENTRE;
    i32 m_iPreviousSide = SIDE_CENTRE;
    i32 m_iFormationCell = 0;
    i32 m_iPreviousFormationCell = 0;
    u32 m_uSlot = 0;
    bool m_bPending = false;
    i32 m_iPendingPosition = POSITION_NONE;
    i32 m_iPendingLine = LINE_BENCH;
    i32 m_iPendingSide = SIDE_CENTRE;
    i32 m_iPendingAdjust = 0;
    ZrMatchActivity* m_pPendingMatch = nullptr;
    f32 m_fNearestOpponentDistance = 0.0f;
    f32 m_fNearestMateDistance = 0.0f;
    // Owned by the match.
    ZrEntity* m_pNearestOpponent = nullptr;
    ZrEntity* m_pNearestMate = nullptr;
    f32 m_afFormation[FORMATION_VALUE_COUNT] = {};
    ZrVec3 m_kPositioningError = ZrVec3(0.0f, 0.0f, 0.0f);
    u32 m_uLastMatchState = NO_MATCH_STATE;
    f32 m_afMateDistances[SLOT_COUNT] = {};
    f32 m_afOpponentDistances[SLOT_COUNT] = {};
    f32 m_afMateAngles[SLOT_COUNT] = {};
    f32 m_afOpponentAngles[SLOT_COUNT] = {};
    ZrMatchActivity* m_pMatch = nullptr;
    ZrMatchPlayerPositionsManager* m_pPositions = nullptr;
    bool m_bSubscribed = false;
};
