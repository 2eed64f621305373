// ZrStaffAiComponents: the staff AI classes' reflection.
#include "ai/ZrStaffAiComponents.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "scene/ZrActivity.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTransform.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "world/ZrPersonEntity.h"

#include <cmath>

namespace
{
void BuildCoachAi(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrCoachAiComponent, &ZrCoachAiComponent::OnTouchBallTag>(type, "OnTouchBallTag");
    // The coaches' behaviour asks which exercise he serves.
    ZrRttiRegisterMethod<ZrCoachAiComponent, &ZrCoachAiComponent::GetExerciseComponent>(type, "GetExerciseComponent");
}

void BuildPhysioDocAi(ZrRttiGenericClass* type)
{
    using P = ZrPhysioDocAiComponent;
    ZrRttiRegisterMethod<P, &P::DoDiagnostIll>(type, "DoDiagnostIll");
    ZrRttiRegisterMethod<P, &P::DoDiagnostArm>(type, "DoDiagnostArm");
    ZrRttiRegisterMethod<P, &P::DoDiagnostLeg>(type, "DoDiagnostLeg");
    ZrRttiRegisterMethod<P, &P::DoDiagnostHead>(type, "DoDiagnostHead");
    ZrRttiRegisterMethod<P, &P::DoDiagnostBack>(type, "DoDiagnostBack");
    ZrRttiRegisterMethod<P, &P::DoPhysioLeg>(type, "DoPhysioLeg");
    ZrRttiRegisterMethod<P, &P::DoPhysioArm>(type, "DoPhysioArm");
    ZrRttiRegisterMethod<P, &P::DoPhysioHead>(type, "DoPhysioHead");
    ZrRttiRegisterMethod<P, &P::DoPhysioBack>(type, "DoPhysioBack");
    ZrRttiRegisterMethod<P, &P::DoMassageArm>(type, "DoMassageArm");
    ZrRttiRegisterMethod<P, &P::DoMassageLeg1>(type, "DoMassageLeg1");
    ZrRttiRegisterMethod<P, &P::DoMassageLeg2>(type, "DoMassageLeg2");
    ZrRttiRegisterMethod<P, &P::DoMassageBack1>(type, "DoMassageBack1");
    ZrRttiRegisterMethod<P, &P::DoMassageBack2>(type, "DoMassageBack2");
}

void BuildSupporterAi(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrSupporterAiComponent, &ZrSupporterAiComponent::DoMexicanWave>(type, "DoMexicanWave");
}

enum TreatmentGroup : u32
{
    GROUP_DIAGNOSIS,
    GROUP_EXERCISE,
    GROUP_MASSAGE,
};

struct Treatment
{
    const char* m_pState;
    TreatmentGroup m_eGroup;
    const char* m_pPart;
};

constexpr Treatment TREATMENTS[ZrPhysioDocAiComponent::TREATMENT_COUNT] = {
    {"diagnosting a ill", GROUP_DIAGNOSIS, "ill"},
    {"diagnosting arm injury", GROUP_DIAGNOSIS, "arm"},
    {"diagnosting leg injury", GROUP_DIAGNOSIS, "leg"},
    {"diagnosting head injury", GROUP_DIAGNOSIS, "head"},
    {"diagnosting back injury", GROUP_DIAGNOSIS, "back"},
    {"helping in physio leg exercise", GROUP_EXERCISE, "leg"},
    {"helping in physio arm exercise", GROUP_EXERCISE, "arm"},
    {"helping in physio head exercise", GROUP_EXERCISE, "head"},
    {"helping in physio back exercise", GROUP_EXERCISE, "back"},
    {"massaging arm", GROUP_MASSAGE, "arm"},
    {"massaging leg1", GROUP_MASSAGE, "leg_1"},
    {"massaging leg2", GROUP_MASSAGE, "leg_2"},
    {"massaging back1", GROUP_MASSAGE, "back_1"},
    {"massaging back2", GROUP_MASSAGE, "back_2"},
};
constexpr u32 LEG_EXERCISE = 5;

// The label of what the person plays: his animation component's, else (no component) his last request's.
ZrLabel8 CurrentAnimationOf(const ZrPersonAiComponent* person)
{
    const ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
    return animation ? animation->GetCurrentAnimation() : person->GetLastAnimation();
}

bool IsAnimationBusy(const ZrPersonAiComponent* person)
{
    const ZrPersonAnimationComponent* animation = person->GetAnimationComponent();
    return animation && animation->IsBusy();
}

// The world transform of the entity's named node; false without it.
bool FindNodeTransform(const ZrEntity* entity, const char* name, ZrTransform& out)
{
    const ZrSceneObject* model = entity ? entity->GetSceneObject() : nullptr;
    const ZrSceneGraphNode* node = model ? model->GetSceneGraphNode(ZrString8(name)) : nullptr;
    if (!node)
        return false;
    out = node->GetWorldTransform();
    return true;
}

ZrVec3 FirstColumn(const ZrMat3& r) { return ZrVec3(r[0], r[3], r[6]); }
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCoachAiComponent, "ZrCoachAiComponent", ZrPlayerAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCoachAiComponent, 6, BuildCoachAi)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysioDocAiComponent, "ZrPhysioDocAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhysioDocAiComponent, 6, BuildPhysioDocAi)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDjAiComponent, "ZrDjAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDjAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterAiComponent, "ZrSupporterAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSupporterAiComponent, 6, BuildSupporterAi)

void ZrCoachAiComponent::OnTouchBallTag()
{
    // The goalkeeper exercise is known by its class name: a coach serves it without this folder knowing it.
    const ZrRttiGenericClass* goalie = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrTrainingGoalieComponent"));
    if (!m_pExercise || !goalie || !ZrRttiClass::IsKindOf(m_pExercise->GetRtti(), goalie))
        return;
    m_pExercise->OnExerciseEvent(ZrPersonEntity::DynamicCast(static_cast<ZrObject*>(GetOwner())),
                                 ZrLabel8("GoalkeeperTrainingEventCoachShotDone"));
}

void ZrCoachAiComponent::OnStateFinished(bool suppressFollowUp)
{
    if (!m_pExercise) {
        ZrPersonAiComponent::OnStateFinished(suppressFollowUp);
        return;
    }
    const ZrFsmStateBase* ended = GetCurrentFsmState();
    const ZrLabel8 animation = GetStateData().m_kAnimation;
    const f32 started = GetTimeEntered();
    OnCoachTrainingCallback(ended, animation);
    // What the exercise asked for on hearing the end stands.
    if (!suppressFollowUp && started == GetTimeEntered() && ended == GetCurrentFsmState() && !EnterQueuedState())
        RequestContinue();
}

void ZrCoachAiComponent::OnPathFinished(bool keepState)
{
    const bool walked = !keepState && IsFollowingPath();
    ZrPlayerAiComponent::OnPathFinished(keepState);
    // After the walk's own end, so that a movement the exercise asks of him now is kept.
    if (walked && m_pExercise)
        OnCoachTrainingCallback(&FollowPathState(), ZrLabel8());
}

void ZrCoachAiComponent::OnCoachTrainingCallback(const ZrFsmStateBase* ended, ZrLabel8 animation)
{
    if (!m_pExercise)
        return;
    namespace States = ZrMatchPlayerStates;
    ZrLabel8 event = animation;
    if (ended == &FollowPathState())
        event = ZrLabel8("EventPlayerReady");
    else if (ended == &States::Ai(States::AI_HOOKING_THE_BALL))
        event = ZrLabel8("ShotEventCoachBallReceived");
    else if (ended == &States::Ai(States::AI_HITTING_THE_BALL))
        event = ZrLabel8("ShotEventCoachPassDone");
    m_pExercise->OnExerciseEvent(ZrPersonEntity::DynamicCast(static_cast<ZrObject*>(GetOwner())), event);
}

const ZrFsmStateBase& ZrCoachAiComponent::BenchHelpState()
{
    static const ZrFsmState<ZrCoachAiComponent> s_kState("helping with the bench",
                                                         &ZrCoachAiComponent::UpdateBenchHelp);
    return s_kState;
}

bool ZrCoachAiComponent::HelpAtTheBench(ZrPlayerEntity* partner, ZrEntity* bench, ZrLabel8 setVariant,
                                        bool immediate)
{
    ZrTransform ground;
    if (!partner || !FindNodeTransform(bench, "D_Bip01_CoachGround", ground)) {
        ZR_LOG_WARNING("%s", "ZrCoachAiComponent: the bench help needs a partner and a bench with "
                             "\"D_Bip01_CoachGround\"\n");
        return false;
    }
    PersonStateData data;
    data.m_pTargetEntity = bench;
    data.m_uSpeedIndex = WALK;
    data.m_iMode = 0;
    data.m_uFlag = 0;
    data.m_fParameter = 0.0f;
    if (!RequestState(BenchHelpState(), data, immediate))
        return false;
    m_pBenchPartner = partner;
    m_kBenchVariant = setVariant;
    return true;
}

bool ZrCoachAiComponent::UpdateBenchHelp()
{
    PersonStateData& data = GetStateData();
    ZrTransform ground;
    if (!m_pBenchPartner || !FindNodeTransform(data.m_pTargetEntity, "D_Bip01_CoachGround", ground)) {
        OnStateFinished(false);
        return true;
    }
    // Phase 0: the walk to his place at the bench.
    if (data.m_iMode == 0) {
        // The path is given once: emptied later, the walk is over.
        if (data.m_uFlag == 0) {
            data.m_kPath.assign(1, ZrPathNode::Point(ground.m_vTranslation));
            data.m_kDestination = ground.m_vTranslation;
            data.m_kTargetPosition = FirstColumn(ground.m_mRotation);
            data.m_uFlag = 1;
            return true;
        }
        if (!AdvanceOnPath())
            return true;
        data.m_iMode = 1;
    }
    // Phase 1: he waits for the end of what the partner plays, then helps him.
    const ZrPersonAnimationComponent* partner = ZrPersonAnimationComponent::FindIn(m_pBenchPartner);
    constexpr f32 ZERO_WAIT = 1.1920929e-7f;
    if (std::fabs(data.m_fParameter) < ZERO_WAIT) {
        data.m_fParameter = partner ? partner->GetAnimationEndTime() : GetClock();
        // An end of exactly 0 would be taken for no wait yet.
        if (std::fabs(data.m_fParameter) < ZERO_WAIT)
            data.m_fParameter = ZERO_WAIT;
        return true;
    }
    if (data.m_fParameter >= GetClock())
        return true;
    if (ZrPlayerAnimationComponent* own = ZrPlayerAnimationComponent::FindIn(GetOwner()))
        own->SetStrengthFactor(m_pBenchPartner->GetAnimationFrequency(0));
    if (RunAnimation(ZrLabel8("BENCHEXERCISE"), m_kBenchVariant, true)) {
        m_pBenchPartner = nullptr;
        m_kBenchVariant = ZrLabel8();
    }
    return true;
}

void ZrCoachAiComponent::StopCurrentState(u32 value)
{
    // A stopped bench help does not resume.
    m_pBenchPartner = nullptr;
    m_kBenchVariant = ZrLabel8();
    ZrPlayerAiComponent::StopCurrentState(value);
}

void ZrCoachAiComponent::Reset()
{
    ZrPersonAiComponent::Reset();
    ZrPlayerAiComponent::Reset();
}

bool ZrDjAiComponent::OnTargetAttach()
{
    if (!ZrPersonAiComponent::OnTargetAttach())
        return false;
    SitAtPost();
    return true;
}

void ZrDjAiComponent::Reset()
{
    ZrPersonAiComponent::Reset();
    SitAtPost();
}

void ZrDjAiComponent::SitAtPost()
{
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->StoreCharacterState(ZrLabel8("sit_wheel_chair"));
    RunAnimation(ZrLabel8("STAYSIT"), ZrLabel8());
}

//-----------------------------------------------------------------------------
// The physiotherapist
//-----------------------------------------------------------------------------

ZrPhysioDocAiComponent::ZrPhysioDocAiComponent() = default;

ZrPhysioDocAiComponent::~ZrPhysioDocAiComponent() = default;

const ZrFsmStateBase& ZrPhysioDocAiComponent::TreatmentState(u32 treatment)
{
    using S = ZrFsmState<ZrPhysioDocAiComponent>;
    constexpr auto U = &ZrPhysioDocAiComponent::UpdateTreatment;
    static const S s_aStates[TREATMENT_COUNT] = {
        {TREATMENTS[0].m_pState, U},  {TREATMENTS[1].m_pState, U},  {TREATMENTS[2].m_pState, U},
        {TREATMENTS[3].m_pState, U},  {TREATMENTS[4].m_pState, U},  {TREATMENTS[5].m_pState, U},
        {TREATMENTS[6].m_pState, U},  {TREATMENTS[7].m_pState, U},  {TREATMENTS[8].m_pState, U},
        {TREATMENTS[9].m_pState, U},  {TREATMENTS[10].m_pState, U}, {TREATMENTS[11].m_pState, U},
        {TREATMENTS[12].m_pState, U}, {TREATMENTS[13].m_pState, U},
    };
    return s_aStates[treatment < TREATMENT_COUNT ? treatment : 0];
}

u32 ZrPhysioDocAiComponent::TreatmentOf(const ZrFsmStateBase* state)
{
    for (u32 i = 0; i < TREATMENT_COUNT; ++i) {
        if (state == &TreatmentState(i))
            return i;
    }
    return TREATMENT_COUNT;
}

bool ZrPhysioDocAiComponent::RequestTreatment(u32 treatment, ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying,
                                              bool immediate)
{
    PersonStateData data;
    data.m_fParameter = lying ? 1.0f : 0.0f;
    data.m_uSpeedIndex = WALK;
    data.m_iMode = 0;
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    // A label naming nothing is taken all the same: the state ends at its first update.
    data.m_pTargetEntity = interpreter ? ZrRttiKindCast<ZrEntity>(interpreter->TryGetLevelObject(place)) : nullptr;
    if (!RequestState(TreatmentState(treatment), data, immediate))
        return false;
    m_kPatient = patient;
    return true;
}

bool ZrPhysioDocAiComponent::DoDiagnostIll(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(0, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoDiagnostArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(1, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoDiagnostLeg(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(2, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoDiagnostHead(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(3, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoDiagnostBack(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(4, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoPhysioLeg(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(5, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoPhysioArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(6, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoPhysioHead(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(7, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoPhysioBack(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool immediate)
{
    return RequestTreatment(8, place, patient, false, immediate);
}
bool ZrPhysioDocAiComponent::DoMassageArm(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate)
{
    return RequestTreatment(9, place, patient, lying, immediate);
}
bool ZrPhysioDocAiComponent::DoMassageLeg1(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate)
{
    return RequestTreatment(10, place, patient, lying, immediate);
}
bool ZrPhysioDocAiComponent::DoMassageLeg2(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate)
{
    return RequestTreatment(11, place, patient, lying, immediate);
}
bool ZrPhysioDocAiComponent::DoMassageBack1(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate)
{
    return RequestTreatment(12, place, patient, lying, immediate);
}
bool ZrPhysioDocAiComponent::DoMassageBack2(ZrLabel8 place, ZrPlayerBaseEntity* patient, bool lying, bool immediate)
{
    return RequestTreatment(13, place, patient, lying, immediate);
}

bool ZrPhysioDocAiComponent::UpdateTreatment()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (IsSit()) {
        if (animation && animation->PlayAnimation(ZrLabel8("STANDUP"), ZrLabel8()))
            ReleaseAllHeldObjects();
        return true;
    }
    if (animation && animation->GetCurrentAnimation() == ZrLabel8("STANDUP"))
        return true;
    const u32 treatment = TreatmentOf(GetCurrentFsmState());
    PersonStateData& data = GetStateData();
    ZrEntity* place = data.m_pTargetEntity;
    ZrPersonAiComponent* patient = ZrPersonAiComponent::FindIn(m_kPatient.Get());
    if (treatment == TREATMENT_COUNT || !patient || !place) {
        OnPathFinished(false);
        return true;
    }
    if (data.m_uFlag == 0 && PlacePatient(treatment, place, patient))
        data.m_uFlag = 1;
    if (data.m_iMode == 0) {
        if (data.m_kPath.empty()) {
            ZrTransform ground;
            if (FindNodeTransform(place, "D_PhysioGround", ground)) {
                data.m_kPath.assign(1, ZrPathNode::Point(ground.m_vTranslation));
                data.m_kDestination = ground.m_vTranslation;
                data.m_kTargetPosition = FirstColumn(ground.m_mRotation);
                return true;
            }
            data.m_iMode = 1;
        } else if (AdvanceOnPath()) {
            data.m_iMode = 1;
        } else {
            return true;
        }
    }
    if (data.m_uFlag == 0)
        return true;
    StartTreatment(treatment, place, patient);
    return true;
}

bool ZrPhysioDocAiComponent::PlacePatient(u32 treatment, ZrEntity* place, ZrPersonAiComponent* patient)
{
    if (TREATMENTS[treatment].m_eGroup == GROUP_EXERCISE)
        return patient->RunEntityInteractionAnimation(ZrLabel8("SITONPHYSIOBED"), ZrLabel8(), place, nullptr, true);
    ZrTransform ground;
    if (GetStateData().m_fParameter != 0.0f || !FindNodeTransform(place, "D_PlayerGround", ground))
        return true;
    return patient->MoveToPoint(ground.m_vTranslation, FirstColumn(ground.m_mRotation), false, true, WALK,
                                ADD_TARGET_NODE);
}

bool ZrPhysioDocAiComponent::PrepareLegExercise()
{
    const ZrLabel8 prepare("PHYSIOEXERCISELEGPREPARE");
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation || animation->GetCurrentAnimation() != prepare) {
        ZrLabel8 variant;
        const ZrIds::AnimationRecord* record =
            animation ? animation->FindAnimation(prepare, ZrLabel8("standing"), ZrLabel8(), variant) : nullptr;
        if (!record) {
            OnPathFinished(false);
            return false;
        }
        return animation->PlayAnimationRecord(prepare, variant, record);
    }
    PersonStateData& data = GetStateData();
    if (data.m_fParameter == 0.0f)
        data.m_fParameter = animation->GetAnimationEndTime();
    return data.m_fParameter <= GetClock() + 0.5f * GetFrameTime();
}

void ZrPhysioDocAiComponent::StartTreatment(u32 treatment, ZrEntity* place, ZrPersonAiComponent* patient)
{
    const Treatment& t = TREATMENTS[treatment];
    const ZrLabel8 part(t.m_pPart);
    if (t.m_eGroup == GROUP_EXERCISE) {
        if (treatment == LEG_EXERCISE && !PrepareLegExercise())
            return;
        if (CurrentAnimationOf(patient) != ZrLabel8("SITONPHYSIOBED") || IsAnimationBusy(patient))
            return;
        if (!patient->RunCharacterInteractionAnimation(ZrLabel8("PHYSIOEXERCISE"), part, true))
            return;
        m_kPatient = nullptr;
        RunCharacterInteractionAnimation(ZrLabel8("PHYSIOEXERCISE"), part, true);
        return;
    }
    const bool busy = IsAnimationBusy(patient);
    const bool lying = GetStateData().m_fParameter != 0.0f && !busy;
    if (busy || (!lying && (!patient->IsWaiting() || patient->GetNextFsmState())))
        return;
    if (t.m_eGroup == GROUP_MASSAGE) {
        const ZrLabel8 massage(lying ? "PHYSIOMASSAGEWITHPLAYERLYING" : "PHYSIOMASSAGE");
        if (!patient->RunCharacterInteractionAnimation(massage, part, true))
            return;
        m_kPatient = nullptr;
        RunCharacterInteractionAnimation(massage, part, true);
    } else if (treatment == 0) {
        if (!patient->RunCharacterInteractionAnimation(ZrLabel8("DIAGNOST"), part, true))
            return;
        m_kPatient = nullptr;
        RunCharacterInteractionAnimation(ZrLabel8("DIAGNOSTILL"), part, true);
    } else {
        if (!patient->RunAnimation(ZrLabel8("DIAGNOST"), part, true))
            return;
        m_kPatient = nullptr;
        RunEntityInteractionAnimation(ZrLabel8("DIAGNOST"), part, place, nullptr, true);
    }
}

//-----------------------------------------------------------------------------
// The supporter's wave
//-----------------------------------------------------------------------------

const ZrFsmStateBase& ZrSupporterAiComponent::MexicanWaveState()
{
    static const ZrFsmState<ZrSupporterAiComponent> s_kState("making mexican wave",
                                                             &ZrSupporterAiComponent::UpdateMexicanWave);
    return s_kState;
}

bool ZrSupporterAiComponent::DoMexicanWave(bool immediate)
{
    PersonStateData& current = GetStateData();
    if (IsInFsmState(MexicanWaveState()) && current.m_uFlag == 0) {
        current.m_uFlag = 1;
        current.m_iMode = 1;
        return true;
    }
    PersonStateData data;
    data.m_uFlag = 1;
    data.m_uSpeedIndex = STANCE;
    return RequestState(MexicanWaveState(), data, immediate);
}

bool ZrSupporterAiComponent::UpdateMexicanWave()
{
    if (!IsSit()) {
        OnPathFinished(false);
        return true;
    }
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const bool waving = animation && animation->IsDoingMexicanWave();
    PersonStateData& data = GetStateData();
    const bool flag = data.m_uFlag != 0;
    if (GetNextFsmState()) {
        if (waving) {
            if (!animation->IsLastStep()) {
                if (animation->GetCurrentAnimation() != ZrLabel8("STAYSIT"))
                    animation->Reset();
                return true;
            }
            const bool repeat = data.m_iMode == 1;
            data.m_iMode = 0;
            if (repeat) {
                if (flag)
                    GoWait(true);
                else
                    DropQueuedState();
            }
            // Again from its start, its remaining time carried over.
            animation->PlayMexicanWave();
            return true;
        }
        if (!GetPersonSavedTransform().IsIdentity())
            ApplyPersonTransform();
        if (flag) {
            FinishAnimationState();
        } else {
            SetCurrentStateLocked(false);
            EnterQueuedState();
        }
        return true;
    }
    if (!waving) {
        if (animation && animation->PlayMexicanWave()) {
            RemoveAllInteractiveObjects(true);
            SetCurrentStateLocked(true);
            if (flag && !GetNextFsmState())
                GoWait(true);
        }
    } else if (data.m_iMode == 1) {
        data.m_iMode = 0;
        if (flag)
            GoWait(true);
        else
            DropQueuedState();
    }
    return true;
}
