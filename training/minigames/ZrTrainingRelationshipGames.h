// ZrTrainingRelationshipGames: two small games of the club's squad. In the relationship game the players of one
// exercise slowly become friends while it runs, every pair by the same amount per game hour. In the king punishment
// each player stands at a chicken coop and acts out, again and again, a drawn winning or losing scene with the coop's
// chicken. Coops keep the location's order, so that "the first free coop" is the same in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

extern f32 g_fImproveRelationshipRecoveryPerHour;

class ZrTrainingImproveRelationshipComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingImproveRelationshipComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Every pair of players gains the friendship of the game time since the last update (none at the first), then
    // the rounds.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    // Every player is taken, his rounds timed from now (a second time he stays as he is).
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    f32 GetLastUpdateTime() const { return m_fLastUpdate; }

private:
    f32 m_fLastUpdate = 0.0f;
};

class ZrTrainingKingComponent : public ZrTrainingExerciseComponent
{
public:
    struct Coop
    {
        ZrRefPtr<ZrPersonEntity> m_kChicken;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrVec3 m_vSpot{0.0f, 0.0f, 0.0f};
        ZrVec3 m_vFacing{0.0f, 0.0f, 0.0f};
        ZrLabel8 m_kWinAnimation;
        ZrLabel8 m_kFailAnimation;
    };

    ZrTrainingKingComponent();
    ~ZrTrainingKingComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The base, then one chicken at each "Coup" object of the location.
    bool OnTargetAttach() override;
    // The chickens leave the activity.
    bool OnTargetDetach(bool bulk) override;
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    // The rounds while it has players.
    void Update(ZrUpdateContext& context) override;
    // The first free coop; refused for a player already in it and when every coop is taken.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // His arrival and the end of each scene start the next scene: an odd draw the coop's winning one, an even draw
    // its losing one, for him and the chicken alike.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    const std::vector<Coop>& GetCoops() const { return m_kCoops; }
    // The coop of the player; null for none.
    const Coop* FindCoop(const ZrPlayerBaseEntity* player) const;

private:
    std::vector<Coop> m_kCoops;
};
