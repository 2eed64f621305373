// ZrBallInteractionComponent: for one team, which of its players who go for a free ball gets there first. The players
// register through their tasks; 25 times a second of update time the requests copy their AI's planned contacts, the
// earliest future contact gets the first flag, the team-mates behind it are released, and when the first players of
// both teams meet at one spot a contest of strength and determination (aerial ability for headers) settles it.
// Main thread only.
#pragma once

#include "core/ZrUpdateRateGate.h"
#include "match/players/ai/ZrBallContactPlan.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrComponentsTarget;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;
class ZrUpdateContext;

// One player's entry: his contact as last copied (empty when made) and whether he is first.
struct ZrBallInteractionRequest
{
    ZrPlayerEntity* m_pPlayer = nullptr;
    ZrBallContact m_kContact;
    bool m_bFirst = false;
};

class ZrBallInteractionComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrBallInteractionComponent();
    ~ZrBallInteractionComponent() override;

    // The team's component among the activity's; null when it has none.
    static ZrBallInteractionComponent* FindInActivity(const ZrComponentsTarget* activity, const ZrTeamComponent* team);

    // Named by the own team's side, so that the opposing one is found by its name.
    void SetTeams(ZrTeamComponent* own, ZrTeamComponent* opposing);
    ZrTeamComponent* GetOwnTeam() const { return m_pOwnTeam; }
    ZrTeamComponent* GetOpposingTeam() const { return m_pOpposingTeam; }
    // The opposing team's component, found among the same activity's.
    ZrBallInteractionComponent* GetOpposingComponent() const;

    // A new player is appended and goes on (true); a known one goes on while his copied contact is unset or his AI
    // has no reachable contact, else while he is first.
    bool RequestInteraction(ZrPlayerEntity* player);
    // The first flagged request with a set contact point in list order; a lone request with one also counts.
    const ZrBallInteractionRequest* GetFirstRequest() const;
    bool IsFirstOnBall() const { return IsFirstOnBallBy(0.0f); }
    // Our first contact beats the opponents' by more than the margin; true without an opposing first, false without
    // our own.
    bool IsFirstOnBallBy(f32 margin) const;
    bool IsArrivingBeforeKeeper() const { return IsArrivingBeforeKeeperBy(0.0f); }
    bool IsEvidentlyArrivingBeforeKeeper() const;
    // Against the opposing goalkeeper's contact; false while it is unset or he is "is in goal".
    bool IsArrivingBeforeKeeperBy(f32 margin) const;

    // At most one pass an update, at the gate's rate.
    void Update(ZrUpdateContext& context) override;
    // One pass at the activity time (the gate aside).
    void RunPass(f32 now);

    const std::vector<ZrBallInteractionRequest>& GetRequests() const { return m_kRequests; }
    const ZrUpdateRateGate& GetUpdateGate() const { return m_kUpdateGate; }
    u32 GetPassCount() const { return m_uPasses; }
    // The activity's clock: the match's clock, else the updates' own sum.
    f32 GetActivityTime() const;

private:
    ZrBallInteractionRequest* FindRequest(const ZrPlayerEntity* player);
    void ContestFirstPlayers(f32 now);

    // Not counted: the teams belong to the activity.
    ZrTeamComponent* m_pOwnTeam = nullptr;
    ZrTeamComponent* m_pOpposingTeam = nullptr;
    std::vector<ZrBallInteractionRequest> m_kRequests;
    ZrUpdateRateGate m_kUpdateGate;
    f32 m_fOwnTime = 0.0f;
    u32 m_uPasses = 0;
};
