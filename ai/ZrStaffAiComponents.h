// ZrStaffAiComponents: the AI classes of the club's staff (coach, physiotherapist, DJ) and of supporters. The coach is
// a footballer's AI; the others, least forms, a person's AI under each class's own name, so that the staff entities
// make and find them; the agents' planner grows them.
#pragma once

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "platform/ZrTypes.h"

class ZrEntity;
class ZrFsmStateBase;
class ZrPlayerBaseEntity;
class ZrPlayerEntity;
class ZrTrainingExerciseComponent;

// The coach and the physiotherapist wear the kit footballer, whose skeleton is turned to face the entity's forward
// (+x): their gaits' root motion carries them the way their AI steers. The coach is a footballer's AI, so that he
// meets, controls and kicks the ball in the match AI's states; serving a training exercise he reports his own
// moments to it directly (a player reports through his training tasks). Out of training he is the club world's
// person.
class ZrCoachAiComponent : public ZrPlayerAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The exercise he serves, set and cleared by the exercise (not counted); null outside training.
    void SetExerciseComponent(ZrTrainingExerciseComponent* exercise) { m_pExercise = exercise; }
    ZrTrainingExerciseComponent* GetExerciseComponent() const { return m_pExercise; }
    // While he serves an exercise, whatever his entity; free otherwise.
    bool IsInTraining() const override { return m_pExercise != nullptr; }
    bool IsFree() const override { return m_pExercise == nullptr; }
    // The player he helps at the bench; forgotten when his state is stopped.
    void SetBenchPartner(ZrPlayerEntity* partner) { m_pBenchPartner = partner; }
    ZrPlayerEntity* GetBenchPartner() const { return m_pBenchPartner; }
    // "helping with the bench": he walks to the bench's "D_Bip01_CoachGround", facing along its first axis; there he
    // waits for the end of the animation the partner is playing, then plays "BENCHEXERCISE" in the variant of the
    // partner's sets, his animation's strength factor the partner's, and forgets the partner. Without a partner or a
    // bench the state ends as states end.
    static const ZrFsmStateBase& BenchHelpState();
    // The state asked for with the partner, the bench and the variant the partner's sets play (the bench's level):
    // the help starts between two sets, where what the partner plays is no set, so it cannot be read from him then.
    // False, with one line, without a partner or a bench, or when the bench has no "D_Bip01_CoachGround".
    bool HelpAtTheBench(ZrPlayerEntity* partner, ZrEntity* bench, ZrLabel8 setVariant, bool immediate);
    // The variant his help plays; empty when he helps nobody.
    ZrLabel8 GetBenchVariant() const { return m_kBenchVariant; }
    bool UpdateBenchHelp();

    // Script method, from his animation as he strikes the ball: "GoalkeeperTrainingEventCoachShotDone" to a
    // goalkeeper exercise; nothing for any other or without one.
    void OnTouchBallTag();
    // In training the exercise hears which state ended; then, unless it asked for something new, the queued state
    // follows, else he continues with his speed and direction. Out of training the person's end.
    void OnStateFinished(bool suppressFollowUp) override;
    // The person AI's end of a walk; then in training the exercise hears "EventPlayerReady".
    void OnPathFinished(bool keepState) override;
    // "follow a path" "EventPlayerReady", "hooking the ball" "ShotEventCoachBallReceived", "hitting the ball"
    // "ShotEventCoachPassDone", any other the label of the animation he runs; nothing without an exercise.
    void OnCoachTrainingCallback(const ZrFsmStateBase* ended, ZrLabel8 animation);
    void StopCurrentState(u32 value) override;
    // The person's reset (he lets go of seats and objects) and the footballer's.
    void Reset() override;
    // He walks by his gaits' root motion, as the club world's people do.
    bool WalksByRootMotion() const override { return true; }
    // Idle, he keeps the person's stance.
    bool UpdateWait() override { return ZrPersonAiComponent::UpdateWait(); }

protected:
    // He plays his animations of the database wherever he is, not only in a player's training.
    bool UsesXmlAnimation(ZrLabel8 animation) const override
    {
        return ZrPersonAiComponent::UsesXmlAnimation(animation);
    }

private:
    ZrTrainingExerciseComponent* m_pExercise = nullptr;
    ZrPlayerEntity* m_pBenchPartner = nullptr;
    ZrLabel8 m_kBenchVariant;
};

// The physiotherapist and doctor: each examination, exercise or massage is one of fourteen states. He stands up
// when seated, walks to the place's "D_PhysioGround" while the patient is sent to its "D_PlayerGround" (or onto the
// bed for an exercise), then starts the pair of animations on both once the patient is ready.
class ZrPhysioDocAiComponent : public ZrPersonAiComponent
{
public:
    ZrPhysioDocAiComponent();
    ~ZrPhysioDocAiComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 TREATMENT_COUNT = 14;
    // The treatments in the order of the states: five diagnoses, four exercises, five massages.
    static const ZrFsmStateBase& TreatmentState(u32 treatment);
    // The treatment of the state; TREATMENT_COUNT for any other.
    static u32 TreatmentOf(const ZrFsmStateBase* state);

    //--- script methods: whether the request was taken (the patient is kept only then)
    bool DoDiagnostIll(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoDiagnostArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoDiagnostLeg(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoDiagnostHead(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoDiagnostBack(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoPhysioLeg(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoPhysioArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoPhysioHead(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoPhysioBack(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate);
    bool DoMassageArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);
    bool DoMassageLeg1(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);
    bool DoMassageLeg2(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);
    bool DoMassageBack1(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);
    bool DoMassageBack2(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);

    // Null once both animations have started.
    ZrPlayerBaseEntity* GetPatient() const { return m_kPatient.Get(); }
    // The update of every treatment state; always handled.
    bool UpdateTreatment();

private:
    bool RequestTreatment(u32 treatment, ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate);
    // Step of the patient's placement; true when it counts as requested.
    bool PlacePatient(u32 treatment, ZrEntity* place, ZrPersonAiComponent* patient);
    // The leg exercise's preparation; false while the update must end.
    bool PrepareLegExercise();
    void StartTreatment(u32 treatment, ZrEntity* place, ZrPersonAiComponent* patient);

    // Counted: a patient taken out of the level during the treatment is never read freed (his AI is gone, so the
    // treatment ends).
    ZrRefPtr<ZrPlayerBaseEntity> m_kPatient;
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

// A seated supporter's one request of his own: the Mexican wave. A wave runs along a stand because the scripts ask
// one supporter after the other; the component has no timing of its own.
class ZrSupporterAiComponent : public ZrPersonAiComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "making mexican wave".
    static const ZrFsmStateBase& MexicanWaveState();
    // Script method: while a wave runs whose flag is clear, it is asked once more (the flag and the repeat mark
    // set); otherwise the wave is requested with the flag set (wait queued behind it).
    bool DoMexicanWave(bool immediate);
    // The wave state's update; always handled. A supporter who is not seated ends it.
    bool UpdateMexicanWave();
};
