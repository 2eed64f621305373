// ZrTrainingDanceComponent: a super training in which four players dance on a platform behind a chicken that leads
// every figure while a gramophone plays. Each figure is drawn from the exercise's generator: some fail, some of the
// others fly. Slots keep the platform's node order, so that every draw moves the same dancers in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrDesignerEventSimplePlayer;

extern u32 g_uTrainingDancingMaxPlayers;
extern u32 g_uTrainingDancingFlyingDanceProbability;
extern u32 g_uTrainingDancingFailProbability;

class ZrTrainingDanceComponent : public ZrTrainingExerciseComponent
{
public:
    struct Slot
    {
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
        ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
        bool m_bReady = false;
    };

    ZrTrainingDanceComponent();
    ~ZrTrainingDanceComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Music kept going while the whole troupe dances, then the rounds.
    void Update(ZrUpdateContext& context) override;
    // The base's attach, then the chicken and the slots of the platform and the gramophone.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The platform lays the dance out.
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    // Refused for a player already in it and when no slot is free; he walks to the free slot's node.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // Dancers in place start the dance; the end of the chicken's figure draws the next.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    bool IsDancing() const { return m_bDancing; }
    // The figures drawn (the failed ones too) since the component was made.
    u32 GetFigureCount() const { return m_uFigures; }
    const std::vector<Slot>& GetSlots() const { return m_kSlots; }
    ZrPersonEntity* GetChicken() const { return m_kChicken.Get(); }
    ZrEntity* GetGramophone() const { return m_pGramophone; }

private:
    // False when the troupe is not complete (the dance stops).
    bool NextFigure();
    void StopDance();
    bool AllSlotsReady() const;
    Slot* FindSlotOf(const ZrPlayerBaseEntity* player);
    ZrDesignerEventSimplePlayer* Music() const;

    ZrRefPtr<ZrPersonEntity> m_kChicken;
    ZrEntity* m_pGramophone = nullptr;
    bool m_bDancing = false;
    // The chicken was given a figure and has not ended it: once his AI waits again, the figure is over. The chicken
    // is no participant, so no animation end of his is ever sent to the exercise.
    bool m_bChickenLeading = false;
    bool m_bChickenFigureSeen = false;
    u32 m_uFigures = 0;
    std::vector<Slot> m_kSlots;
};
