// ZrTrainingBombPassingComponent: a super training at a bomb-passing machine. Two throwers stand at the machine's
// spots and pass a cartoon bomb to each other while the others queue; each pass ends, drawn from the exercise's
// generator, in one of two successful scenes or a failure, and the throwers then rejoin the end of the queue.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrSimpleAnimationComponent;

class ZrTrainingBombPassingComponent : public ZrTrainingExerciseComponent
{
public:
    struct Spot
    {
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
        ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
        bool m_bArrived = false;
    };

    ZrTrainingBombPassingComponent();
    ~ZrTrainingBombPassingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
    // The base's attach, then the machine's two spots and its animation.
    bool OnTargetAttach() override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it; he joins the end of the queue.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    const std::vector<ZrPlayerBaseEntity*>& GetQueue() const { return m_kQueue; }
    const Spot& GetSpot(u32 i) const { return m_aSpots[i < 2 ? i : 1]; }

private:
    void LineUpQueue();
    void TakeSpot(u32 i);
    void LeaveSpot(Spot& spot);
    void StartPass();
    Spot* FindSpotOf(const ZrPlayerBaseEntity* player);

    Spot m_aSpots[2];
    std::vector<ZrPlayerBaseEntity*> m_kQueue;
    ZrSimpleAnimationComponent* m_pMachine = nullptr;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
};
