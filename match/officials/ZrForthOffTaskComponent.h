// ZrForthOffTaskComponent: the fourth official's tasks. He carries out both teams' substitutions and role changes
// at a stoppage, shows the substitution board and the added-time board (at 44:30 and 89:30) and walks back to his
// place by the halfway line. Requests wait while the ball is in play and are refused during an exchange; he sets no
// limit on their number (the requesters count). The players' own walk on and off is their decisions'; the end of a
// substitution comes back through the activity's RegisterSubstitutionDone. Main thread only; game time only.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrRefPtr.h"
#include "core/ZrUpdateRateGate.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrFsmComponent.h"

#include <vector>

class ZrComponentsTarget;
class ZrEntity;
class ZrForthOffBoardComponent;
class ZrFsmStateBase;
class ZrMatchActivity;
class ZrUpdateContext;

class ZrForthOffTaskComponent : public ZrFsmComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrForthOffTaskComponent();
    ~ZrForthOffTaskComponent() override;

    static ZrForthOffTaskComponent* FindIn(const ZrComponentsTarget* entity);

    // The task states, compared by identity.
    static const ZrFsmStateBase& DefaultTaskState();
    static const ZrFsmStateBase& SubRequiredState();
    static const ZrFsmStateBase& ShowBoardState();
    static const ZrFsmStateBase& DropBoardState();
    static const ZrFsmStateBase& ShowMinutesState();

    // Only for a match activity of exactly that class: both kept, the entity put at (49, L + 25, 0) (L the pitch's
    // touch line B), the idle state chosen.
    bool Initialize(ZrMatchActivity* activity, ZrEntity* entity);
    using ZrFsmComponent::Initialize;
    // He stands by the halfway line again, every flag and list cleared, the idle state chosen.
    void Reset() override;
    // "sub required" while a substitution is pending, else "default task".
    void ChooseIdleState();
    // Moved at once to his target.
    void ReturnToPlace();

    //--- requests
    void RequestRoleChange(ZrPlayerEntity* player);
    // False during an exchange; otherwise the pair waits (state "sub required", pending).
    bool RequestSubstitution(ZrPlayerEntity* incoming, ZrPlayerEntity* outgoing);
    bool RequestSubstituteIn(ZrPlayerEntity* player);
    bool RequestSubstituteOut(ZrPlayerEntity* player);
    // False on hold, while the referee shows a card or the ball has an owner; else by the match state (the
    // stoppages 1, 2, 5, 7, 19 to 22, 24 to 30, 33, 35, 36 and above 44).
    bool CanSubstituteNow() const;
    // The user team's waiting requests dropped; refused (level 3) during an exchange.
    void ClearSubstitutions();
    // The board drops, every list empties and the activity's saved state comes back (not for a foul's 17 saved
    // over 17), outside the rule of changes.
    bool EndSubstitution();
    // Unless the minutes already show: the board raised with the minutes in red on its right pair (its second row).
    void ShowAddedTime(u32 minutes);
    // The board raised with the incoming number in green on its left pair (the first row) and the outgoing one in
    // red on its right pair (the second).
    void ShowSubstitutionBoard(i32 incomingNumber, i32 outgoingNumber);
    // The board's animation ended: the minutes drop; a board of pending substitutions goes back to them.
    bool OnAnimationDone();

    bool IsSubstitutionPending() const { return m_bSubstitutionPending; }
    bool IsSubstitutionInProgress() const { return m_bSubstitutionInProgress; }
    bool AreSubstitutionsOnHold() const { return m_bSubstitutionsOnHold; }
    void SetSubstitutionsOnHold(bool hold) { m_bSubstitutionsOnHold = hold; }
    bool IsOutgoingSubstitute(const ZrPlayerEntity* player) const;
    bool IsIncomingSubstitute(const ZrPlayerEntity* player) const;
    u32 GetAddedTimeShows() const { return m_uAddedTimeShows; }
    const ZrVec3& GetTargetPosition() const { return m_kTarget; }
    bool HasArrived() const { return m_bArrived; }

    // At most ZR_MATCH_UPDATES_PER_SECOND times a second of update time: the added-time board at 44:30 and 89:30,
    // then the state's routine.
    void Update(ZrUpdateContext& context) override;

private:
    using Players = std::vector<ZrRefPtr<ZrPlayerEntity>>;
    // The lists of the player's side: 0 the user team's, 1 the other's.
    u32 ListOf(const ZrPlayerEntity* player) const;
    static bool Holds(const Players& players, const ZrPlayerEntity* player);
    void Enter(const ZrFsmStateBase& state);
    ZrVec3 Place(f32 lateralOffset) const;
    // Where he faces from his place: across the pitch at his target's x.
    ZrVec3 LookAtPoint() const;
    // The board on his own entity, else on the board he holds; null without one.
    ZrForthOffBoardComponent* Board() const;
    // "USEBOARD": held up by his own AI for its time, else only asked of any person AI he has.
    void PlayBoardAnimation();

    bool WalkToPlace();
    bool ProcessSubstitutions();
    bool DropBoard();
    bool RunsNothing() { return true; }
    bool ChangeRoles(u32 list);
    // Each pair's substitute not yet waiting by the halfway line stands up and goes there.
    void PrepareIncoming(u32 list);
    void Exchange(u32 list);

    f32 m_fNow = 0.0f;
    ZrMatchActivity* m_pActivity = nullptr;
    ZrEntity* m_pEntity = nullptr;
    ZrVec3 m_kTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    bool m_bArrived = false;
    bool m_bSubstitutionPending = false;
    bool m_bSubstitutionInProgress = false;
    bool m_bUserIncomingPresent = false;
    bool m_bSubstitutionsOnHold = false;
    Players m_akRoleChanges[2];
    Players m_akIncoming[2];
    Players m_akOutgoing[2];
    ZrUpdateRateGate m_kUpdateGate;
    u32 m_uAddedTimeShows = 0;
};
