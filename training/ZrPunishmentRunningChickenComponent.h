// ZrPunishmentRunningChickenComponent: the punishment in which every punished player chases a chicken round the
// pitch. The chickens are made at set-up, two columns of homes, each with three little escape circuits; a joining
// player gets a free chicken, which flees faster the closer he comes; he leaps at it and now and then stops
// exhausted. Free chickens wander or stand. Its rounds are the base's. Chickens and chasers are kept in the order
// they were made and joined, so that every walk is the same in every run.
#pragma once

#include "ai/ZrPathGraph.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <memory>
#include <utility>
#include <vector>

class ZrPersonEntity;

class ZrPunishmentRunningChickenComponent : public ZrTrainingExerciseComponent
{
public:
    using Path = std::vector<ZrPathNode::Point>;
    struct Chicken
    {
        ZrRefPtr<ZrPersonEntity> m_kEntity;
        Path m_akCircuits[3];
        Path m_kIdlePath;
        ZrVec3 m_vHome{0.0f, 0.0f, 0.0f};
        // Level-clock time of its last idle decision, or of its release.
        f32 m_fTime = 0.0f;
        // Its chaser stands on the pitch and chases.
        bool m_bChasing = false;
    };
    // What a leap's end draw makes of the player.
    enum ELeapOutcome : u32
    {
        LEAP_RUN_ON,
        LEAP_EXHAUSTED,
        LEAP_EXHAUSTED_UNMOTIVATED,
    };
    // The pitch's playing area and the layout of the chickens' homes on it.
    struct Layout
    {
        f32 m_fCell = 0.0f;
        f32 m_fRadius = 0.0f;
        std::vector<ZrVec3> m_kHomes;
    };

    ZrPunishmentRunningChickenComponent();
    ~ZrPunishmentRunningChickenComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Free chickens' idle decisions (also while paused), then each chase and the rounds while it has players.
    void Update(ZrUpdateContext& context) override;
    // Every chicken leaves the activity, every chaser the exercise.
    bool OnTargetDetach(bool bulk) override;
    // Chooses the pitch of the spot and makes ZR_PUNISHMENT_CHICKEN_MAX_PLAYERS chickens at their homes.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it or when no chicken is free.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    // His chicken goes back to the free ones.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // The homes of max chickens around the spot P facing F on a playing area of front length B and side W.
    static Layout ComputeLayout(const ZrVec3& position, const ZrVec3& direction, f32 front, f32 side, u32 max);
    // The circuit points Q_k around a home: A visits 0..7, B 1, 2, 3, 7, 6, 5, C 1, 2, 3, 5, 6, 7.
    static void BuildCircuits(const ZrVec3& home, f32 radius, Path (&circuits)[3]);
    // A draw modulo 10 below 2 exhausts, 7 exhausts and unmotivates, any other runs on.
    static ELeapOutcome LeapOutcome(u32 draw);
    // The chicken's speed code for the squared distance to its chaser: run, slow run, else walk.
    static u32 FleeSpeed(f32 squaredDistance);

    ZrLabel8 GetPitch() const { return m_kPitch; }
    const std::vector<Chicken*>& GetFreeChickens() const { return m_aFreeChickens; }
    // Null for a player without a chicken.
    Chicken* FindChasedChicken(const ZrPlayerBaseEntity* player) const;
    u32 GetChickenCount() const { return u32(m_kChickens.size()); }
    // What the end of a leap does: the outcome of the next draw, with the animation asked.
    ELeapOutcome EndLeap(ZrPlayerBaseEntity* player);

private:
    void GiveChicken(ZrPlayerBaseEntity* player);
    void Flee(Chicken& chicken, const ZrPlayerBaseEntity* chaser);
    void ReleaseChicken(ZrPlayerBaseEntity* player);
    void ChaseStep(ZrPlayerBaseEntity* player, Chicken& chicken);
    bool IsOnPitch(const ZrVec3& point, f32 margin) const;
    void DropChickens();

    std::vector<std::unique_ptr<Chicken>> m_kChickens;
    std::vector<Chicken*> m_aFreeChickens;
    std::vector<std::pair<ZrPlayerBaseEntity*, Chicken*>> m_aChasedChickens;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    ZrLabel8 m_kPitch{"BigPitch"};
    bool m_bWarned = false;
};
