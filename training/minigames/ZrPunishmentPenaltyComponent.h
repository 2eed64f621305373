// ZrPunishmentPenaltyComponent: the punished players queue beside the penalty spot and, one at a time, walk to the
// kicker's spot and kick a heavy medicine ball; the ball goes back on the spot after every kick and the kicker to the
// end of the queue. One kicker at a time; the queue keeps the joining order so that every run is the same.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

extern ZrConstString16 g_kPunishmentPenaltyMedicineBallModel;
extern f32 g_fPunishmentPenaltyBallDist;
extern f32 g_fPunishmentPenaltyBallSideDist;
extern f32 g_fPunishmentPenaltyBallRadius;
extern f32 g_fPunishmentPenaltyQueueDirectionDist;
extern f32 g_fPunishmentPenaltyQueuePlayerDist;

class ZrPunishmentPenaltyComponent : public ZrTrainingExerciseComponent
{
public:
    ZrPunishmentPenaltyComponent();
    ~ZrPunishmentPenaltyComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Rounds for the players while there are any.
    void Update(ZrUpdateContext& context) override;
    // The penalty spot, the goal it faces, the kicker's spot and the medicine ball on the spot.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it; he joins the end of the queue with his rounds running at once.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // The kick loop: the front of the queue walks to the kicker's spot, kicks, and the kick's end lines up again.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // The ball back on the spot; a kicker goes to the end of the queue.
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;

    ZrPlayerBaseEntity* GetKicker() const { return m_pKicker; }
    const std::vector<ZrPlayerBaseEntity*>& GetQueue() const { return m_kQueue; }
    ZrEntity* GetMedicineBall() const { return m_kBall.Get(); }
    const ZrVec3& GetKickerSpot() const { return m_vKickerSpot; }
    // The facing the layout uses: the nearest goal's, the exercise's direction without a goal.
    ZrVec3 GetFacing() const;

protected:
    // The medicine ball of the setting's model; null when the model cannot be had (the scene cache names why).
    virtual ZrRefPtr<ZrEntity> CreateMedicineBall();

private:
    void LineUpQueue();
    void ResetBall();

    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vKickerSpot{0.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrEntity> m_kBall;
    std::vector<ZrPlayerBaseEntity*> m_kQueue;
    ZrPlayerBaseEntity* m_pKicker = nullptr;
};
