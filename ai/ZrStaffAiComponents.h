// ZrStaffAiComponents: the AI classes of the club's staff (coach, physiotherapist, DJ) and of supporters. Least forms: a person's AI
// under each class's own name, so that the staff entities make and find them; the agents' planner grows them.
#pragma once

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "platform/ZrTypes.h"

class ZrPlayerEntity;
class ZrTrainingExerciseComponent;

// The coach and the physiotherapist wear the kit footballer, whose skeleton is turned to face the entity's forward
// (+x): their gaits' root motion carries them the way their AI steers. A coach serving a training exercise reports
// his own moments to it directly (a player reports through his training tasks).
class ZrCoachAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The exercise he serves, set and cleared by the exercise (not counted); null outside training.
    void SetExerciseComponent(ZrTrainingExerciseComponent* exercise) { m_pExercise = exercise; }
    ZrTrainingExerciseComponent* GetExerciseComponent() const { return m_pExercise; }
    bool IsInTraining() const { return m_pExercise != nullptr; }
    // The player he helps at the bench; forgotten when his state is stopped.
    void SetBenchPartner(ZrPlayerEntity* partner) { m_pBenchPartner = partner; }
    ZrPlayerEntity* GetBenchPartner() const { return m_pBenchPartner; }

    // Script method, from his animation as he strikes the ball: "GoalkeeperTrainingEventCoachShotDone" to a
    // goalkeeper exercise; nothing for any other or without one.
    void OnTouchBallTag();
    // The person AI's end of the state; then in training the exercise hears which state ended.
    void OnStateFinished(bool suppressFollowUp) override;
    // The person AI's end of a walk; then in training the exercise hears "EventPlayerReady".
    void OnPathFinished(bool keepState) override;
    // "follow a path" "EventPlayerReady", "hooking the ball" "ShotEventCoachBallReceived", "hitting the ball"
    // "ShotEventCoachPassDone", any other the label of the animation he runs; nothing without an exercise.
    void OnCoachTrainingCallback(const ZrFsmStateBase* ended, ZrLabel8 animation);
    void StopCurrentState(u32 value) override;

private:
    ZrTrainingExerciseComponent* m_pExercise = nullptr;
    ZrPlayerEntity* m_pBenchPartner = nullptr;
};

class ZrPhysioDocAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

// The disc jockey always sits at his post: seated in "sit_wheel_chair" on attaching and after every reset.
class ZrDjAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // False, without seating him, when the person's attach fails.
    bool OnTargetAttach() override;
    void Reset() override;

private:
    void SitAtPost();
};

class ZrSupporterAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
