// ZrPersonAiComponent: the kept requests of a person's agent.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathFindingComponent.h"
#include "ai/ZrPeopleCollisionsSolverManager.h"
#include "ai/ZrVehicleEntity.h"
#include "animation/ZrEngineControllerSequence.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "core/ZrRandomizer.h"
#include "scene/ZrActivity.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrTagList.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "ai/ZrPersonAiSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "scene/ZrGameplayInterpreter.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "world/ZrPersonEntity.h"
#include "core/ZrPath.h"
#include "io/ZrStream.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrSoundComponent.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrEntityTurning.h"
#include "world/ZrVehicleDataComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace
{
constexpr u16 PERSON_AI_FLAGS = 6;

// The script surface in the table's order (what is not built yet is left out), then the schedule's and the reset's
// own names.
void BuildPersonAi(ZrRttiGenericClass* type)
{
    using C = ZrPersonAiComponent;
    ZrRttiRegisterMethod<C, &C::ForceRotationToLookAt>(type, "ForceRotationToLookAt");
    ZrRttiRegisterMethod<C, &C::IsCurrentStateLocked>(type, "IsCurrentStateLocked");
    ZrRttiRegisterMethod<C, &C::StopCurrentState>(type, "StopCurrentState");
    ZrRttiRegisterMethod<C, &C::GoToPoint>(type, "GoToPoint");
    ZrRttiRegisterMethod<C, &C::GoToExactPoint>(type, "GoToExactPoint");
    ZrRttiRegisterMethod<C, &C::GoToTargetVolume>(type, "GoToTargetVolume");
    ZrRttiRegisterMethod<C, &C::GoToObject>(type, "GoToObject");
    ZrRttiRegisterMethod<C, &C::ForceFollowPathFinalDirectionByObject>(type, "ForceFollowPathFinalDirectionByObject");
    ZrRttiRegisterMethod<C, &C::GoWait>(type, "GoWait");
    ZrRttiRegisterMethod<C, &C::SendExerciseEvent>(type, "SendExerciseEvent");
    ZrRttiRegisterMethod<C, &C::GoSitBench>(type, "GoSitBench");
    ZrRttiRegisterMethod<C, &C::GoSitStaticChair>(type, "GoSitStaticChair");
    ZrRttiRegisterMethod<C, &C::GoSitSimpleChair>(type, "GoSitSimpleChair");
    ZrRttiRegisterMethod<C, &C::GoSitWheelChair>(type, "GoSitWheelChair");
    ZrRttiRegisterMethod<C, &C::GoSitLockersRoomOrPitchBenchWithAttitudeCheck>(
        type, "GoSitLockersRoomOrPitchBenchWithAttitudeCheck");
    ZrRttiRegisterMethod<C, &C::GoSitLockersRoomOrPitchBench>(type, "GoSitLockersRoomOrPitchBench");
    ZrRttiRegisterMethod<C, &C::GoSitOnChair>(type, "GoSitOnChair");
    ZrRttiRegisterMethod<C, &C::GoSitTribune>(type, "GoSitTribune");
    ZrRttiRegisterMethod<C, &C::GoSitSofa>(type, "GoSitSofa");
    ZrRttiRegisterMethod<C, &C::GoSitMainOffice>(type, "GoSitMainOffice");
    ZrRttiRegisterMethod<C, &C::GoSitGuestChair>(type, "GoSitGuestChair");
    ZrRttiRegisterMethod<C, &C::GoSitPresidentChair>(type, "GoSitPresidentChair");
    ZrRttiRegisterMethod<C, &C::GoToChairForServing>(type, "GoToChairForServing");
    ZrRttiRegisterMethod<C, &C::IsMale>(type, "IsMale");
    ZrRttiRegisterMethod<C, &C::IsFemale>(type, "IsFemale");
    ZrRttiRegisterMethod<C, &C::IsKid>(type, "IsKid");
    ZrRttiRegisterMethod<C, &C::IsSit>(type, "IsSit");
    ZrRttiRegisterMethod<C, &C::IsPlayingXmlAnimation>(type, "IsPlayingXmlAnimation");
    ZrRttiRegisterMethod<C, &C::IsDressingCompleted>(type, "IsDressingCompleted");
    ZrRttiRegisterMethod<C, &C::IsActing>(type, "IsActing");
    ZrRttiRegisterMethod<C, &C::IsAtPosition>(type, "IsAtPosition");
    ZrRttiRegisterMethod<C, &C::IsAtEndOfCurrentPath>(type, "IsAtEndOfCurrentPath");
    ZrRttiRegisterMethod<C, &C::IsInTargetDirection>(type, "IsInTargetDirection");
    ZrRttiRegisterMethod<C, &C::GetAttachedChair>(type, "GetAttachedChair");
    ZrRttiRegisterMethod<C, &C::GoToEntityNode>(type, "GoToEntityNode");
    ZrRttiRegisterMethod<C, &C::GoNearEntity>(type, "GoNearEntity");
    ZrRttiRegisterMethod<C, &C::DoStandUp>(type, "DoStandUp");
    ZrRttiRegisterMethod<C, &C::GoDialogue>(type, "GoDialogue");
    ZrRttiRegisterMethod<C, &C::GoDialogueLite>(type, "GoDialogueLite");
    ZrRttiRegisterMethod<C, &C::AttitudeAdjust>(type, "AttitudeAdjust");
    ZrRttiRegisterMethod<C, &C::HasTargetToDir>(type, "HasTargetToDir");
    ZrRttiRegisterMethod<C, &C::HasTargetToLookAt>(type, "HasTargetToLookAt");
    ZrRttiRegisterMethod<C, &C::SetTargetToDir>(type, "SetTargetToDir");
    ZrRttiRegisterMethod<C, &C::SetTargetToLookAt>(type, "SetTargetToLookAt");
    ZrRttiRegisterMethod<C, &C::IsLookAtTargetWithinRange>(type, "IsLookAtTargetWithinRange");
    ZrRttiRegisterMethod<C, &C::IsFacingCurrentTargetToDir>(type, "IsFacingCurrentTargetToDir");
    ZrRttiRegisterMethod<C, &C::ForceRotationToFaceDirection>(type, "ForceRotationToFaceDirection");
    ZrRttiRegisterMethod<C, &C::FillCurrentPointInfo>(type, "FillCurrentPointInfo");
    ZrRttiRegisterMethod<C, &C::GoSitFishingChair>(type, "GoSitFishingChair");
    ZrRttiRegisterMethod<C, &C::DoReelIn>(type, "DoReelIn");
    ZrRttiRegisterMethod<C, &C::Restart>(type, "Restart");
    ZrRttiRegisterMethod<C, &C::RunAnimation>(type, "RunAnimation");
    ZrRttiRegisterMethod<C, &C::RunCharacterInteractionAnimation>(type, "RunCharacterInteractionAnimation");
    ZrRttiRegisterMethod<C, &C::RunSceneObjectInteractionAnimation>(type, "RunSceneObjectInteractionAnimation");
    ZrRttiRegisterMethod<C, &C::RunEntityInteractionAnimation>(type, "RunEntityInteractionAnimation");
    ZrRttiRegisterMethod<C, &C::GetCurrentAiAnimationName>(type, "GetCurrentAiAnimationName");
    ZrRttiRegisterMethod<C, &C::GetCurrentAiAnimationSpecialState>(type, "GetCurrentAiAnimationSpecialState");
    ZrRttiRegisterMethod<C, &C::RemoveAllInteractiveObjects>(type, "RemoveAllInteractiveObjects");
    ZrRttiRegisterMethod<C, &C::OnDressingEmittanceToWhiteCallback>(type, "OnDressingEmittanceToWhiteCallback");
    ZrRttiRegisterMethod<C, &C::OnDressingEmittanceFromWhiteCallback>(type, "OnDressingEmittanceFromWhiteCallback");
    ZrRttiRegisterMethod<C, &C::OnDressingSoundCallback>(type, "OnDressingSoundCallback");
    ZrRttiRegisterMethod<C, &C::OnDressingAnimationEndCallback>(type, "OnDressingAnimationEndCallback");
    ZrRttiRegisterMethod<C, &C::OnDetachAndClearChairCallback>(type, "OnDetachAndClearChairCallback");
    ZrRttiRegisterMethod<C, &C::OnForceToDialogueStateCallback>(type, "OnForceToDialogueStateCallback");
    ZrRttiRegisterMethod<C, &C::IsCurrentStateNonStoppable>(type, "IsCurrentStateNonStoppable");
    ZrRttiRegisterMethod<C, &C::AttachToVehicle>(type, "AttachToVehicle");
    ZrRttiRegisterMethod<C, &C::DetachFromVehicle>(type, "DetachFromVehicle");
    ZrRttiRegisterMethod<C, &C::GetAttachedVehicle>(type, "GetAttachedVehicle");
    ZrRttiRegisterMethod<C, &C::OnParkingSoundCallback>(type, "OnParkingSoundCallback");
    ZrRttiRegisterMethod<C, &C::Reset>(type, "Reset");
    ZrRttiRegisterMethod<C, &C::SetDaySchedule>(type, "SetDaySchedule");
    ZrRttiRegisterMethod<C, &C::GetDaySchedule>(type, "GetDaySchedule");
}
} // namespace

namespace
{
// The step sounds' ground: concrete everywhere on the grounds.
f32 PersonAiMaterialValue(u32, u32, u32)
{
    return g_fMaterialSoundConcrete;
}

enum EPersonAiVoice : u32
{
    PERSON_AI_VOICE_NONE = 0,
    PERSON_AI_VOICE_FEMALE = 1,
    PERSON_AI_VOICE_TEEN = 2,
    PERSON_AI_VOICE_MALE_EURO = 3,
};

// Read at play time, so the settings' values hold.
f32 PersonAiGenderValue(u32 voice, u32, u32)
{
    switch (voice) {
    case PERSON_AI_VOICE_FEMALE:
        return g_fSpeechFemale;
    case PERSON_AI_VOICE_TEEN:
        return g_fSpeechMaleTeen;
    case PERSON_AI_VOICE_MALE_EURO:
        return g_fSpeechMaleEuro;
    default:
        return 0.0f;
    }
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonAiComponent, "ZrPersonAiComponent", ZrMobileAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPersonAiComponent, PERSON_AI_FLAGS, BuildPersonAi)

ZrPersonAiComponent* ZrPersonAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPersonAiComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPersonAiComponent::StartCarried()
{
    // Lifted: whatever he did stops, and his claimed nodes are free.
    ClearGraphTaggedNodes();
    m_bDropped = false;
    ClearNextFsmState();
    EnterStateNow(DragAndDropState(), PersonStateData());
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner()))
        animation->StartDrag();
}

void ZrPersonAiComponent::SetDropPoint(f32 height, u32 navmeshIndex)
{
    m_fDropHeight = height;
    m_fDragTime = 0.0f;
    m_bLanded = false;
    m_uDropNavmeshIndex = navmeshIndex;
    m_kStateData.m_fParameter = height;
    m_bDropped = true;
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner()))
        animation->Drop();
}

bool ZrPersonAiComponent::OnXmlAnimationEnd(ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    if (IsInFsmState(XmlLoadedState()) && m_kStateData.m_pDefinition &&
        m_kStateData.MatchesAnimation(animation.GetCurrentAnimation(), animation.GetCurrentVariant())) {
        if (naturalEnd) {
            ++m_uAnimationEnds;
            PersonStateData switchTo;
            if (RunPostConditions(&animation, switchTo)) {
                const bool same = m_kPreviousStateData.MatchesAnimation(switchTo.m_kAnimation, switchTo.m_kSpecial);
                m_kPreviousStateData = m_kStateData;
                EnterState(&XmlLoadedState(), GetClock());
                m_kStateData = std::move(switchTo);
                m_kStateData.m_uFlag = 1;
                m_bXmlStarted = same;
                ZrMobileAiComponent::OnPathFinished(true);
                return true;
            }
        } else {
            ++m_uFailedAnimations;
        }
        // Only a switch is the AI's to play; otherwise the animation goes on to its character state.
        if (m_kStateData.m_pDefinition->m_bLoops && GetNextFsmState()) {
            EnterQueuedState();
            return false;
        }
        m_bStateLocked = false;
        OnPathFinished(false);
        return false;
    }
    if (!naturalEnd) {
        ++m_uFailedAnimations;
        return false;
    }
    ++m_uAnimationEnds;
    const ZrIds::AnimationRecord* record = animation.GetCurrentRecord();
    if (!record)
        return false;
    bool tookOver = false;
    for (const ZrIds::Condition& condition : record->m_kPostConditions) {
        if (condition.m_kName == ZrLabel8("set_action_state")) {
            animation.StoreCharacterState(condition.m_kType);
            tookOver = true;
        } else if (condition.m_kName == ZrLabel8("switch_to_animation")) {
            tookOver = true;
        }
    }
    return tookOver;
}

void ZrPersonAiComponent::OnAnimationEvent(const ZrIds::TagEntry& action)
{
    // A person plays for a whole career: only the last few are kept.
    constexpr size_t KEPT = 16;
    if (m_kAnimationEvents.size() >= KEPT)
        m_kAnimationEvents.erase(m_kAnimationEvents.begin());
    m_kAnimationEvents.push_back(action);
    const ZrLabel8 type = action.m_kInfo;
    if (type == ZrLabel8("create"))
        OnAnimationCreate(action);
    else if (type == ZrLabel8("attach"))
        OnAnimationAttach(action);
    else if (type == ZrLabel8("detach"))
        OnAnimationDetach(action);
    else if (type == ZrLabel8("destroy"))
        OnAnimationDestroy(action);
    else if (type == ZrLabel8("save_transform"))
        SavePersonTransform();
    else if (type == ZrLabel8("set_transform"))
        ApplyPersonTransform();
    else if (type == ZrLabel8("clear_saved_transform"))
        m_kPersonSaved = ZrTransform::Identity();
    else if (type == ZrLabel8("function"))
        CallAnimationFunction(action.m_kObject, action.m_kExtraData, action.m_kSpecial);
}

//-----------------------------------------------------------------------------
// Held objects, the chair and the vehicle
//-----------------------------------------------------------------------------

namespace
{
const char* const DUMMY_KEYWORDS[ZrPersonAiComponent::DUMMY_COUNT] = {"right_hand_dummy", "left_hand_dummy",
                                                                       "main_dummy"};
const char* const DUMMY_NODES[ZrPersonAiComponent::DUMMY_COUNT] = {"HandleDummyR", "HandleDummyL", "Ball"};
constexpr const char* WRONG_DUMMY = "Wrong dummy to detach the object.\n";

void SetNodeLocal(ZrSceneGraphNode* node, const ZrTransform& transform)
{
    if (node)
        node->SetLocalTransform(transform);
}

ZrTransform NodeLocal(const ZrSceneGraphNode* node)
{
    return node ? node->GetLocalTransform() : ZrTransform::Identity();
}
} // namespace

u32 ZrPersonAiComponent::DummyOfKeyword(ZrLabel8 keyword)
{
    for (u32 i = 0; i < DUMMY_COUNT; ++i)
        if (keyword == ZrLabel8(DUMMY_KEYWORDS[i]))
            return i;
    return DUMMY_COUNT;
}

ZrSceneGraphNode* ZrPersonAiComponent::DummyNode(ZrLabel8 keyword) const
{
    const u32 dummy = DummyOfKeyword(keyword);
    const ZrEntity* owner = GetOwnerEntity();
    return dummy < DUMMY_COUNT && owner ? owner->GetSceneGraphNode(ZrString8(DUMMY_NODES[dummy])) : nullptr;
}

bool ZrPersonAiComponent::AttachToPerson(ZrEntity* entity, ZrSceneGraphNode* dummy, ZrSceneGraphNode* part)
{
    ZrEntity* owner = GetOwnerEntity();
    return owner && entity && owner->AttachEntityNodeToNode(entity, dummy, part);
}

bool ZrPersonAiComponent::DetachFromPerson(ZrEntity* entity, ZrSceneGraphNode* part, bool remove)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner || !entity || !owner->DetachEntityFromNode(entity, part))
        return false;
    if (remove)
        RemoveFromLevel(entity);
    return true;
}

bool ZrPersonAiComponent::RemoveFromLevel(ZrEntity* entity)
{
    if (!entity)
        return false;
    const ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = entity->GetActivity() ? entity->GetActivity() : owner ? owner->GetActivity() : nullptr;
    return activity && activity->DetachEntity(entity);
}

void ZrPersonAiComponent::TakeOutOfLevel(ZrEntity* entity)
{
    if (entity && !DetachFromPerson(entity, nullptr, true))
        RemoveFromLevel(entity);
}

void ZrPersonAiComponent::ReleaseHeldObject(ZrEntity* entity, bool destroy)
{
    if (!entity)
        return;
    if (!DetachFromPerson(entity, nullptr, destroy) && destroy)
        RemoveFromLevel(entity);
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->SetObjectLabel(ZrLabel8("none"));
}

void ZrPersonAiComponent::ReleaseAllHeldObjects()
{
    for (ZrRefPtr<ZrEntity>& held : m_aHeld) {
        if (!held)
            continue;
        // Held while it is let go.
        const ZrRefPtr<ZrEntity> entity = held;
        ReleaseHeldObject(entity.Get(), true);
        held = ZrRefPtr<ZrEntity>();
    }
}

bool ZrPersonAiComponent::HoldObject(ZrEntity* entity, ZrLabel8 dummyKeyword, ZrLabel8 label)
{
    ZrSceneGraphNode* dummy = DummyNode(dummyKeyword);
    if (!dummy || !entity) {
        ZR_LOG_ERROR(WRONG_DUMMY);
        return false;
    }
    const u32 slot = DummyOfKeyword(dummyKeyword);
    if (m_aHeld[slot]) {
        if (slot == DUMMY_MAIN)
            ZR_LOG_ERROR("An object is already attached to the dummy.\n");
        else
            ZR_LOG_WARNING("An object is already attached to the dummy.\n");
        const ZrRefPtr<ZrEntity> old = m_aHeld[slot];
        m_aHeld[slot] = ZrRefPtr<ZrEntity>();
        TakeOutOfLevel(old.Get());
    }
    m_aHeld[slot] = entity;
    if (ZrSceneGraphNode* root = entity->GetSceneGraphRoot())
        root->SetLocalFromWorldTransform(dummy->GetWorldTransform());
    const bool attached = AttachToPerson(entity, dummy, nullptr);
    if (!label.IsEmpty())
        if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
            animation->SetObjectLabel(label);
    return attached;
}

bool ZrPersonAiComponent::TakeHandObject(ZrEntity* entity)
{
    if (!entity || m_aHeld[DUMMY_RIGHT_HAND])
        return false;
    m_aHeld[DUMMY_RIGHT_HAND] = entity;
    ZrSceneGraphNode* hand = DummyNode(ZrLabel8("right_hand_dummy"));
    if (!hand)
        return true;
    if (ZrSceneGraphNode* root = entity->GetSceneGraphRoot())
        root->SetLocalFromWorldTransform(hand->GetWorldTransform());
    if (!AttachToPerson(entity, hand, nullptr)) {
        m_aHeld[DUMMY_RIGHT_HAND] = ZrRefPtr<ZrEntity>();
        return false;
    }
    return true;
}

bool ZrPersonAiComponent::DropHandObject()
{
    const ZrRefPtr<ZrEntity> held = m_aHeld[DUMMY_RIGHT_HAND];
    if (!held)
        return false;
    m_aHeld[DUMMY_RIGHT_HAND] = ZrRefPtr<ZrEntity>();
    if (held->GetSceneGraphRoot() && DummyNode(ZrLabel8("right_hand_dummy")))
        DetachFromPerson(held.Get(), nullptr, false);
    return true;
}

void ZrPersonAiComponent::SetChair(ZrEntity* chair, ZrSceneGraphNode* bottom, ZrSceneGraphNode* top)
{
    m_kChair = chair;
    m_pChairBottom = bottom;
    m_pChairTop = top;
}

void ZrPersonAiComponent::SaveChairPositions(bool parts)
{
    if (parts) {
        m_kChairInitial = NodeLocal(m_pChairBottom);
        m_kTopInitial = NodeLocal(m_pChairTop);
    } else {
        m_kChairInitial = NodeLocal(m_kChair ? m_kChair->GetSceneGraphRoot() : nullptr);
    }
}

void ZrPersonAiComponent::SaveChairInfo(bool parts)
{
    if (parts) {
        m_kChairInfo = NodeLocal(m_pChairBottom);
        m_kTopInfo = NodeLocal(m_pChairTop);
    } else {
        m_kChairInfo = NodeLocal(m_kChair ? m_kChair->GetSceneGraphRoot() : nullptr);
    }
    SavePersonTransform();
}

void ZrPersonAiComponent::ApplyChairInfo(bool parts)
{
    if (parts) {
        SetNodeLocal(m_pChairBottom, m_kChairInfo);
        SetNodeLocal(m_pChairTop, m_kTopInfo);
    } else {
        SetNodeLocal(m_kChair ? m_kChair->GetSceneGraphRoot() : nullptr, m_kChairInfo);
    }
    ApplyPersonTransform();
}

void ZrPersonAiComponent::RestoreChairTransforms(bool parts)
{
    if (parts) {
        SetNodeLocal(m_pChairBottom, m_kChairInitial);
        SetNodeLocal(m_pChairTop, m_kTopInitial);
    } else {
        SetNodeLocal(m_kChair ? m_kChair->GetSceneGraphRoot() : nullptr, m_kChairInitial);
    }
}

void ZrPersonAiComponent::ReleaseChair()
{
    m_kChair = ZrRefPtr<ZrEntity>();
    m_pChairBottom = m_pChairTop = nullptr;
    m_kTopInitial = m_kTopInfo = m_kChairInitial = m_kChairInfo = ZrTransform::Identity();
}

void ZrPersonAiComponent::SavePersonTransform()
{
    const ZrEntity* owner = GetOwnerEntity();
    m_kPersonSaved = NodeLocal(owner ? owner->GetSceneGraphRoot() : nullptr);
}

void ZrPersonAiComponent::ApplyPersonTransform()
{
    const ZrEntity* owner = GetOwnerEntity();
    SetNodeLocal(owner ? owner->GetSceneGraphRoot() : nullptr, m_kPersonSaved);
}

void ZrPersonAiComponent::OnDetachAndClearChairCallback()
{
    if (m_kChair) {
        const bool parts = m_pChairBottom || m_pChairTop;
        if (parts) {
            for (ZrSceneGraphNode* part : {m_pChairBottom, m_pChairTop})
                if (part)
                    DetachFromPerson(m_kChair.Get(), part, false);
        } else {
            DetachFromPerson(m_kChair.Get(), nullptr, false);
        }
        RestoreChairTransforms(parts);
        ReleaseChair();
    }
    m_kPersonSaved = ZrTransform::Identity();
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->StoreCharacterState(ZrLabel8("standing"));
}

void ZrPersonAiComponent::RemoveAllInteractiveObjects(bool resetChair)
{
    // The interaction objects go back where the request found them.
    const std::vector<InteractionObject> objects = std::move(m_kInteractionObjects);
    m_kInteractionObjects.clear();
    for (const InteractionObject& object : objects) {
        ZrSceneGraphNode* root = object.m_kEntity ? object.m_kEntity->GetSceneGraphRoot() : nullptr;
        if (!root)
            continue;
        DetachFromPerson(object.m_kEntity.Get(), nullptr, false);
        root->SetLocalTransform(object.m_kTransform);
    }
    if (m_kChair) {
        const ZrRefPtr<ZrEntity> chair = m_kChair;
        if (m_pChairBottom && m_pChairTop) {
            const bool detached = DetachFromPerson(chair.Get(), m_pChairBottom, false) |
                                  DetachFromPerson(chair.Get(), m_pChairTop, false);
            if (resetChair)
                RestoreChairTransforms(true);
            else if (detached)
                ApplyChairInfo(true);
        } else if (m_kChairInitial.IsIdentity()) {
            if (resetChair)
                DetachFromPerson(chair.Get(), nullptr, true);
        } else {
            const bool detached = DetachFromPerson(chair.Get(), nullptr, false);
            if (resetChair)
                RestoreChairTransforms(false);
            else if (detached)
                ApplyChairInfo(false);
        }
        if (m_kTemporary == chair)
            m_kTemporary = ZrRefPtr<ZrEntity>();
        if (resetChair)
            ReleaseChair();
    }
    if (m_kTemporary) {
        const ZrRefPtr<ZrEntity> temporary = m_kTemporary;
        m_kTemporary = ZrRefPtr<ZrEntity>();
        ZrEntity* owner = GetOwnerEntity();
        if (ZrVehicleEntity::DynamicCast(temporary.Get())) {
            if (owner && owner->IsChild())
                temporary->DetachEntity(owner);
        } else if (!ZrRttiKindCast<ZrAiAgentEntity>(temporary.Get())) {
            TakeOutOfLevel(temporary.Get());
        }
    }
    ReleaseAllHeldObjects();
}

bool ZrPersonAiComponent::AttachToVehicle(ZrEntity* entity, u32 seat, ZrLabel8 label)
{
    ZrVehicleEntity* vehicle = ZrVehicleEntity::DynamicCast(entity);
    ZrEntity* owner = GetOwnerEntity();
    if (!vehicle) {
        ZR_LOG_ERROR("Trying to attach a character to a not vehicle entity!\n");
        return false;
    }
    if (!owner)
        return false;
    const ZrVehicleDataComponent* data = vehicle->GetVehicleDataComponent();
    if (!data || seat >= data->GetNumSeats()) {
        ZR_LOG_ERROR("Seat %u of vehicle %s does not exist\n", seat, vehicle->GetDebugName().CStr());
        return false;
    }
    ZrSceneGraphNode* seatNode = vehicle->GetSceneGraphRoot();
    bool hidden = false;
    if (!label.IsEmpty()) {
        RunAnimation(ZrLabel8("SITINCAR"), label);
        if (ZrSceneGraphNode* node = vehicle->GetSceneGraphNode(ZrVehicleDataComponent::GetSeatNodeName(seat))) {
            seatNode = node;
        } else {
            // Settled: without a seat node he rides at the car's root, out of sight.
            ZR_LOG_WARNING("%s has no seat node %s: %s rides hidden at its root\n", vehicle->GetDebugName().CStr(),
                           ZrVehicleDataComponent::GetSeatNodeName(seat).CStr(), owner->GetDebugName().CStr());
            hidden = true;
        }
    }
    if (m_kTemporary.Get() == vehicle && owner->IsChildOf(vehicle))
        return true;
    if (m_kTemporary && owner->IsChild())
        m_kTemporary->DetachEntity(owner);
    m_kTemporary = vehicle;
    if (ZrSceneGraphNode* root = owner->GetSceneGraphRoot(); root && seatNode)
        root->SetLocalFromWorldTransform(seatNode->GetWorldTransform());
    if (hidden)
        owner->SetVisible(false);
    return vehicle->AttachEntityToNode(owner, seatNode);
}

bool ZrPersonAiComponent::DetachFromVehicle()
{
    ZrVehicleEntity* vehicle = GetAttachedVehicle();
    ZrEntity* owner = GetOwnerEntity();
    if (!vehicle || !owner) {
        ZR_LOG_ERROR("Trying to detach from a vehicle when not attached\n");
        return false;
    }
    const bool detached = vehicle->DetachEntity(owner);
    m_kTemporary = ZrRefPtr<ZrEntity>();
    StopCurrentState(0);
    return detached;
}

bool ZrPersonAiComponent::AttachToObject(ZrEntity* object)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!object || !owner || object == owner)
        return false;
    if (m_kTemporary.Get() == object && owner->IsChildOf(object))
        return true;
    if (m_kTemporary && owner->IsChildOf(m_kTemporary.Get()))
        m_kTemporary->DetachEntity(owner);
    if (!object->AttachEntity(owner))
        return false;
    m_kTemporary = object;
    return true;
}

bool ZrPersonAiComponent::DetachFromObject(ZrEntity* object, bool forget)
{
    ZrEntity* owner = GetOwnerEntity();
    ZrEntity* from = object ? object : m_kTemporary.Get();
    if (!owner || !from || !owner->IsChildOf(from)) {
        ZR_LOG_ERROR("%s is attached to no such object\n", owner ? owner->GetDebugName().CStr() : "A person");
        return false;
    }
    const bool detached = from->DetachEntity(owner);
    if (forget && m_kTemporary.Get() == from)
        m_kTemporary = ZrRefPtr<ZrEntity>();
    return detached;
}

ZrEntity* ZrPersonAiComponent::GetAttachedObject() const
{
    ZrEntity* owner = GetOwnerEntity();
    ZrEntity* object = m_kTemporary.Get();
    return owner && object && owner->IsChildOf(object) ? object : nullptr;
}

bool ZrPersonAiComponent::SendExerciseEvent(ZrLabel8 event)
{
    ZrPlayerTrainingTasksComponent* tasks = ZrPlayerTrainingTasksComponent::FindIn(GetOwner());
    return tasks && !event.IsEmpty() && tasks->SendAnimationEvent(event);
}

bool ZrPersonAiComponent::CallAnimationFunction(ZrLabel8 className, ZrLabel8 function, ZrLabel8 argument)
{
    static const char* const CLASSES[] = {"ZrPersonAiComponent", "ZrPlayerAiComponent", "ZrCoachAiComponent"};
    bool listed = false;
    for (const char* name : CLASSES)
        listed = listed || className == ZrLabel8(name);
    // Only the listed classes, and only when this component is one of them.
    const ZrRttiGenericClass* named = nullptr;
    for (const ZrRttiGenericClass* type = GetRtti(); listed && type && !named; type = type->GetParent())
        if (ZrLabel8(type->GetName()) == className)
            named = type;
    if (!named) {
        ZR_LOG_ERROR("Class type not specified.\n");
        return false;
    }
    ZrRttiGenericType* labelType = ZrRttiType<ZrLabel8>::Get();
    const u32 argCount = argument.IsEmpty() ? 0 : 1;
    for (const ZrRttiGenericClass* type = named; type; type = type->GetParent()) {
        for (u32 i = 0; i < type->m_uMethodCount; ++i) {
            const ZrRttiFunction& method = type->m_pMethods[i];
            if (!method.m_pName || ZrLabel8(method.m_pName) != function || method.m_uArgCount != argCount)
                continue;
            if (argCount == 1 && method.m_ppArgTypes[0] != labelType)
                continue;
            void* self = ZrRttiClass::Convert(this, ZrPersonAiComponent::GetStaticRtti(),
                                              const_cast<ZrRttiGenericClass*>(type));
            ZrRttiArg result;
            ZrRttiArg args[1];
            if (argCount == 1)
                ZrRttiArg::SetResult(labelType, &args[0], &argument);
            method.m_pThunk(&result, self, argCount ? args : nullptr);
            return true;
        }
    }
    char name[16];
    std::snprintf(name, sizeof(name), "%08X", function.Hash());
    ZR_LOG_ERROR("Function %s not found.\n", name);
    return false;
}

bool ZrPersonAiComponent::OnParkingSoundCallback()
{
    const ZrPersonAnimationComponent::SoundHandler handler = ZrPersonAnimationComponent::GetSoundHandler();
    ZrComponentsTarget* owner = GetOwner();
    return handler && owner && handler(owner, ZrPersonAnimationComponent::SOUND_START, "sound_car_parking");
}

ZrVehicleEntity* ZrPersonAiComponent::GetAttachedVehicle() const
{
    return ZrVehicleEntity::DynamicCast(m_kTemporary.Get());
}

void ZrPersonAiComponent::OnAnimationAttach(const ZrIds::TagEntry& action)
{
    ZrSceneGraphNode* dummy = DummyNode(action.m_kCharacterDummy);
    if (!dummy) {
        ZR_LOG_ERROR(WRONG_DUMMY);
        return;
    }
    const ZrLabel8 what = action.m_kObject;
    if (what == ZrLabel8("chair")) {
        if (m_kChair) {
            if (ZrSceneGraphNode* root = m_kChair->GetSceneGraphRoot())
                root->SetLocalFromWorldTransform(dummy->GetWorldTransform());
            AttachToPerson(m_kChair.Get(), dummy, nullptr);
        }
    } else if (what == ZrLabel8("chair_bottom_part") || what == ZrLabel8("chair_top_part")) {
        ZrSceneGraphNode* part = what == ZrLabel8("chair_top_part") ? m_pChairTop : m_pChairBottom;
        if (m_kChair && part) {
            part->SetLocalFromWorldTransform(dummy->GetWorldTransform());
            AttachToPerson(m_kChair.Get(), dummy, part);
        }
    } else if (what == ZrLabel8("hold_object")) {
        const u32 slot = DummyOfKeyword(action.m_kCharacterDummy);
        if (ZrEntity* held = slot < DUMMY_COUNT ? m_aHeld[slot].Get() : nullptr) {
            if (ZrSceneGraphNode* root = held->GetSceneGraphRoot())
                root->SetLocalFromWorldTransform(dummy->GetWorldTransform());
            AttachToPerson(held, dummy, nullptr);
        }
    }
}

void ZrPersonAiComponent::OnAnimationDetach(const ZrIds::TagEntry& action)
{
    const ZrLabel8 what = action.m_kObject;
    const bool noReset = action.m_kSpecial == ZrLabel8("no_reset_chair");
    if (what == ZrLabel8("chair")) {
        if (m_kChair) {
            DetachFromPerson(m_kChair.Get(), nullptr, false);
            if (!noReset)
                ApplyChairInfo(false);
        }
    } else if (what == ZrLabel8("chair_bottom_part") || what == ZrLabel8("chair_top_part")) {
        ZrSceneGraphNode* part = what == ZrLabel8("chair_top_part") ? m_pChairTop : m_pChairBottom;
        if (m_kChair && part) {
            DetachFromPerson(m_kChair.Get(), part, false);
            if (!noReset)
                ApplyChairInfo(true);
        }
    } else if (what == ZrLabel8("hold_object")) {
        const u32 slot = DummyOfKeyword(action.m_kCharacterDummy);
        if (slot >= DUMMY_COUNT)
            ZR_LOG_ERROR(WRONG_DUMMY);
        else if (m_aHeld[slot])
            DetachFromPerson(m_aHeld[slot].Get(), nullptr, false);
    }
    if (action.m_kSpecial == ZrLabel8("release_object")) {
        if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
            animation->SetObjectLabel(ZrLabel8("none"));
        const u32 slot = DummyOfKeyword(action.m_kCharacterDummy);
        if (slot < DUMMY_COUNT)
            m_aHeld[slot] = ZrRefPtr<ZrEntity>();
    }
}

bool ZrPersonAiComponent::AttachNewEntity(ZrEntity* entity, ZrSceneGraphNode* dummy, const ZrString8& name)
{
    if (!entity || !dummy)
        return false;
    if (!name.IsEmpty())
        entity->SetName(name);
    const ZrEntity* owner = GetOwnerEntity();
    if (ZrActivity* activity = owner ? owner->GetActivity() : nullptr)
        if (!activity->AttachEntity(entity, g_uPriorityObject))
            return false;
    if (ZrSceneGraphNode* root = entity->GetSceneGraphRoot())
        root->SetLocalFromWorldTransform(dummy->GetWorldTransform());
    return AttachToPerson(entity, dummy, nullptr);
}

ZrEntity* ZrPersonAiComponent::CreateObjectForDummy(ZrLabel8 object, ZrLabel8 dummyKeyword, const ZrString8& name)
{
    ZrSceneGraphNode* dummy = DummyNode(dummyKeyword);
    const ZrIds* ids = ZrIds::Instance();
    const ZrIds::ObjectInfo* info = ids ? ids->FindObject(object) : nullptr;
    if (!dummy || !info) {
        // Settled: a label the database lacks creates nothing.
        ZR_LOG_ERROR("No object %08X in the animation database for %s\n", object.Hash(),
                     GetOwnerEntity() ? GetOwnerEntity()->GetDebugName().CStr() : "-");
        return nullptr;
    }
    ZrRefPtr<ZrEntity> entity;
    if (info->m_bFromXml)
        entity = MakeEntityFromFile(info->m_kFile);
    else
        entity = ZrEntityFactory::CreateSimpleModel(info->m_kFile, ZrEntity::GetStaticRtti());
    if (!entity || !KeepNewEntity(entity.Get(), dummy, name)) {
        ZR_LOG_ERROR("ZrPersonAiComponent::AttachNewEntity error - could not attach place component to new entity "
                     "\"%s\"\n",
                     entity ? entity->GetDebugName().CStr() : "-");
        return nullptr;
    }
    return entity.Get();
}

ZrRefPtr<ZrEntity> ZrPersonAiComponent::MakeEntityFromFile(const ZrPath& path)
{
    ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(path, nullptr, ZrEntity::GetStaticRtti(), nullptr);
    return ZrRefPtr<ZrEntity>(made ? ZrRttiKindCast<ZrEntity>(made.Get()) : nullptr);
}

bool ZrPersonAiComponent::KeepNewEntity(ZrEntity* entity, ZrSceneGraphNode* dummy, const ZrString8& name)
{
    if (!AttachNewEntity(entity, dummy, name)) {
        RemoveFromLevel(entity);
        return false;
    }
    // The caller's slot or temporary object keeps it.
    m_kCreated = ZrRefPtr<ZrEntity>(entity);
    return true;
}

void ZrPersonAiComponent::OnAnimationCreate(const ZrIds::TagEntry& action)
{
    if (!DummyNode(action.m_kCharacterDummy)) {
        ZR_LOG_ERROR(WRONG_DUMMY);
        return;
    }
    ZrEntity* created = nullptr;
    if (action.m_kObject == ZrLabel8("from_path")) {
        if (m_kCaughtObjectPath.IsEmpty())
            ZR_LOG_ERROR("No obect path se in animation that require it.\n");
        else
            created = CreateObjectFromPath(m_kCaughtObjectPath, action.m_kCharacterDummy, ZrString8());
    }
    if (!created)
        created = CreateObjectForDummy(action.m_kObject, action.m_kCharacterDummy, ZrString8());
    const ZrRefPtr<ZrEntity> entity(created);
    m_kCreated = ZrRefPtr<ZrEntity>();
    if (!created)
        return;
    const ZrLabel8 kind = action.m_kSpecial;
    if (kind == ZrLabel8("hold_object") || kind == ZrLabel8("animated_hold_object")) {
        const u32 slot = DummyOfKeyword(action.m_kCharacterDummy);
        if (m_aHeld[slot]) {
            if (slot == DUMMY_MAIN)
                ZR_LOG_ERROR("An object is already attached to the dummy.\n");
            else
                ZR_LOG_WARNING("An object is already attached to the dummy.\n");
            const ZrRefPtr<ZrEntity> old = m_aHeld[slot];
            m_aHeld[slot] = ZrRefPtr<ZrEntity>();
            TakeOutOfLevel(old.Get());
        }
        m_aHeld[slot] = entity;
        if (!action.m_kExtraData.IsEmpty())
            if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
                animation->SetObjectLabel(action.m_kExtraData);
    } else if (kind == ZrLabel8("temporary_object")) {
        m_kTemporary = entity;
    }
}

void ZrPersonAiComponent::OnAnimationDestroy(const ZrIds::TagEntry& action)
{
    if (!DummyNode(action.m_kCharacterDummy)) {
        ZR_LOG_ERROR(WRONG_DUMMY);
        return;
    }
    const u32 slot = DummyOfKeyword(action.m_kCharacterDummy);
    if (action.m_kSpecial == ZrLabel8("release_object")) {
        if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
            animation->SetObjectLabel(ZrLabel8("none"));
        const ZrRefPtr<ZrEntity> held = m_aHeld[slot];
        m_aHeld[slot] = ZrRefPtr<ZrEntity>();
        TakeOutOfLevel(held.Get());
    } else if (action.m_kSpecial == ZrLabel8("temporary_object") && m_kTemporary) {
        const ZrRefPtr<ZrEntity> temporary = m_kTemporary;
        m_kTemporary = ZrRefPtr<ZrEntity>();
        TakeOutOfLevel(temporary.Get());
    }
}

//-----------------------------------------------------------------------------
// Interaction animations and seats
//-----------------------------------------------------------------------------

namespace
{
// The entity of the activity whose name has the label.
ZrEntity* FindEntityInActivityByLabel(ZrActivity* activity, ZrLabel8 label)
{
    ZrPriorityCollection& entities = activity->GetEntities();
    for (u32 i = 0; i < entities.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = entities.GetMainEntry(i);
        if (entry.IsLive() && ZrLabel8(entry.m_pObject->GetName()) == label)
            return ZrRttiKindCast<ZrEntity>(entry.m_pObject);
    }
    return nullptr;
}

// The person's own activity first, then the level's others: a player the training holds sits on a chair of the
// grounds.
ZrEntity* FindEntityByLabel(ZrActivity* activity, ZrLabel8 label)
{
    if (!activity || label.IsEmpty())
        return nullptr;
    if (ZrEntity* found = FindEntityInActivityByLabel(activity, label))
        return found;
    ZrLevel* level = activity->GetLevel();
    if (!level)
        return nullptr;
    for (u32 i = 0; i < level->GetActivities().GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = level->GetActivities().GetMainEntry(i);
        auto* other = entry.IsLive() ? static_cast<ZrActivity*>(entry.m_pObject) : nullptr;
        if (other && other != activity)
            if (ZrEntity* found = FindEntityInActivityByLabel(other, label))
                return found;
    }
    return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
// The XML animations
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 XML_TIME_EPSILON = 1.1920929e-7f;
} // namespace

bool ZrPersonAiComponent::PersonStateData::MatchesAnimation(ZrLabel8 animation, ZrLabel8 special) const
{
    return m_kAnimation == animation &&
           (m_kSpecial == special || (special == ZrLabel8() && m_kSpecial == ZrLabel8("generic")));
}

bool ZrPersonAiComponent::UsesXmlAnimation(ZrLabel8 animation) const
{
    const ZrIds* ids = ZrIds::Instance();
    return GetAnimationComponent() && ids && ids->FindAnimation(animation);
}

const ZrIds::AnimationRecord* ZrPersonAiComponent::FindAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                                                           ZrLabel8& resolved) const
{
    const ZrPersonAnimationComponent* component = GetAnimationComponent();
    if (!component)
        return nullptr;
    resolved = special;
    return component->FindAnimation(animation, component->GetCharacterState(), special, resolved);
}

bool ZrPersonAiComponent::StartAnimationDefinition(ZrLabel8 animation, ZrLabel8 special,
                                                   const ZrIds::AnimationRecord* definition)
{
    ZrPersonAnimationComponent* component = GetAnimationComponent();
    return component && component->StartAnimation(animation, special, definition);
}

bool ZrPersonAiComponent::PlayUpBodyDefinition(ZrLabel8 animation, ZrLabel8 special,
                                               const ZrIds::AnimationRecord* definition)
{
    ZrPersonAnimationComponent* component = GetAnimationComponent();
    return component && component->PlayAnimationRecord(animation, special, definition);
}

bool ZrPersonAiComponent::IsAnimationInCompleteSequence() const
{
    const ZrPersonAnimationComponent* component = GetAnimationComponent();
    return component && component->IsCompleteSequenceStep();
}

f32 ZrPersonAiComponent::GetAnimationActionEndTime() const
{
    const ZrPersonAnimationComponent* component = GetAnimationComponent();
    return component ? component->GetAnimationEndTime() : 0.0f;
}

f32 ZrPersonAiComponent::GetLevelClock() const
{
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    return timer ? f32(timer->GetSeconds()) : GetClock();
}

bool ZrPersonAiComponent::RunAnimation(ZrLabel8 animation, ZrLabel8 state, bool immediate)
{
    m_kLastAnimation = animation;
    m_kLastAnimationState = state;
    ++m_uAnimations;
    if (!UsesXmlAnimation(animation))
        return true;
    ZrLabel8 resolved;
    const ZrIds::AnimationRecord* entry = FindAnimationDefinition(animation, state, resolved);
    if (!entry)
        return false;
    if (entry->m_uFlags & ZrPersonAnimationComponent::FLAG_UP_BODY) {
        // Played over the running state, unless its definition keeps the upper body.
        const ZrIds::AnimationRecord* running = IsInFsmState(XmlLoadedState()) ? m_kStateData.m_pDefinition : nullptr;
        if (running && running->m_bUpBodyAnimationDisabled)
            return false;
        return PlayUpBodyDefinition(animation, resolved, entry);
    }
    m_vTravelTowards = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    if (entry->m_uFlags & ZrPersonAnimationComponent::FLAG_FORCED)
        return StartXmlAnimation(animation, resolved);
    PersonStateData data;
    data.m_uSpeedIndex = STANCE;
    data.m_kAnimation = animation;
    data.m_kSpecial = resolved;
    return RequestState(XmlLoadedState(), data, immediate);
}

bool ZrPersonAiComponent::StartXmlAnimation(ZrLabel8 animation, ZrLabel8 special)
{
    const ZrPersonAnimationComponent* component = GetAnimationComponent();
    const bool keepsSeat = m_bSitting && component && component->GetCurrentAnimation() == ZrLabel8("STAYSIT");
    RemoveAllInteractiveObjects(!keepsSeat);
    PersonStateData data;
    data.m_uSpeedIndex = STANCE;
    data.m_kAnimation = animation;
    data.m_kSpecial = special;
    ClearNextFsmState();
    EnterStateNow(XmlLoadedState(), data);
    if (!PrepareXmlAnimation())
        return false;
    m_bXmlStarted = true;
    DropRootTravel();
    if (StartAnimationDefinition(m_kStateData.m_kAnimation, m_kStateData.m_kSpecial, m_kStateData.m_pDefinition)) {
        m_kStateData.m_uFlag = 1;
        m_bStateLocked = true;
    }
    return true;
}

bool ZrPersonAiComponent::PrepareXmlAnimation()
{
    ZrLabel8 resolved;
    const ZrIds::AnimationRecord* definition =
        FindAnimationDefinition(m_kStateData.m_kAnimation, m_kStateData.m_kSpecial, resolved);
    if (!definition) {
        OnPathFinished(false);
        return false;
    }
    m_kStateData.m_kSpecial = resolved;
    m_kStateData.m_pDefinition = definition;
    if (!ApplyPreConditions()) {
        OnPathFinished(false);
        return false;
    }
    return true;
}

bool ZrPersonAiComponent::ApplyPreConditions()
{
    PersonStateData& data = m_kStateData;
    bool hasStateCheck = false, stateCheckTrue = false;
    for (const ZrIds::Condition& condition : data.m_pDefinition->m_kPreConditions) {
        if (condition.m_kName == ZrLabel8("move_to_point") && condition.m_kType == ZrLabel8("scene_object")) {
            if (m_kInteractionObjects.empty() || !data.m_kPath.empty() || !m_kInteractionObjects.front().m_kEntity)
                continue;
            ZrEntity* object = m_kInteractionObjects.front().m_kEntity.Get();
            ZrSceneGraphNode* root = object->GetSceneGraphRoot();
            auto* engineRoot = root ? EnDynamicCast<EnNode>(root->GetEngineObject()) : nullptr;
            EnAVObject* node =
                engineRoot ? engineRoot->GetObjectByName(EnFixedString(condition.m_strNodeName.CStr())) : nullptr;
            if (!node) {
                ZR_LOG_ERROR("Node name not found in the scene object!\n");
                continue;
            }
            ZrPathNode::Point point;
            const EnPoint3 at = node->GetWorldTranslate();
            point.m_vPosition = ZrVec3(at.m_fX, at.m_fY, at.m_fZ);
            data.m_kPath.assign(1, point);
            data.m_kDestination = point.m_vPosition;
            const EnMatrix3 rotation = node->GetWorldRotate();
            const EnPoint3 first = rotation.GetColumn(0), second = rotation.GetColumn(1);
            const ZrLabel8 side = condition.m_kInfo;
            if (side == ZrLabel8("forward"))
                data.m_kTargetPosition = ZrVec3(first.m_fX, first.m_fY, first.m_fZ);
            else if (side == ZrLabel8("backward"))
                data.m_kTargetPosition = ZrVec3(-first.m_fX, -first.m_fY, -first.m_fZ);
            else if (side == ZrLabel8("left"))
                data.m_kTargetPosition = ZrVec3(second.m_fX, second.m_fY, second.m_fZ);
            else if (side == ZrLabel8("right"))
                data.m_kTargetPosition = ZrVec3(-second.m_fX, -second.m_fY, -second.m_fZ);
            data.m_uSpeedIndex = WALK;
        } else if (condition.m_kName == ZrLabel8("no_exit_if")) {
            data.m_kNoExit.push_back(condition.m_kType);
        } else if (condition.m_kName == ZrLabel8("is_in_ai_state")) {
            hasStateCheck = true;
            if (stateCheckTrue)
                continue;
            if (condition.m_kType == ZrLabel8("DIALOGUE"))
                stateCheckTrue = GetPreviousFsmState() == &DialogueModeState();
            else
                stateCheckTrue = m_kPreviousStateData.m_kAnimation == condition.m_kType;
        }
    }
    return !hasStateCheck || stateCheckTrue;
}

bool ZrPersonAiComponent::UpdateXmlAnimation()
{
    if (!m_bXmlStarted) {
        if (!PrepareXmlAnimation())
            return true;
        m_bXmlStarted = true;
        // What his earlier motions travelled is not this one's.
        DropRootTravel();
    }
    std::vector<ZrPathNode::Point>& path = m_kStateData.m_kPath;
    if (!path.empty()) {
        DropRootTravel();
        // The animation's point first, reached exactly.
        const ZrVec3 target = path.front().m_vPosition;
        if (MoveAlongPath(true)) {
            const bool facing = !HasPointSet(m_kStateData.m_kTargetPosition) ||
                                ExactApproach(target, GetAngleToDirection(m_kStateData.m_kTargetPosition));
            if (facing) {
                SetSegmentStart(target);
                path.clear();
            }
        } else if (!m_bHalted) {
            PlaySpeedAnimation(m_kStateData.m_uSpeedIndex);
            AdvanceWithoutRootMotion();
        }
        if (!path.empty())
            return true;
    }
    CarryByDroppedTravel();
    const ZrIds::AnimationRecord* definition = m_kStateData.m_pDefinition;
    if (definition && (definition->m_bLoops || definition->m_bAnimationStoppable))
        return UpdateLoopedXmlAnimation();
    return UpdateSingleXmlAnimation();
}

bool ZrPersonAiComponent::UpdateSingleXmlAnimation()
{
    if (m_kStateData.m_uFlag == 0 && GetLevelClock() - m_fWaitUntil > -XML_TIME_EPSILON &&
        StartAnimationDefinition(m_kStateData.m_kAnimation, m_kStateData.m_kSpecial, m_kStateData.m_pDefinition)) {
        m_fWaitUntil = -1.0f;
        m_kStateData.m_uFlag = 1;
        m_bStateLocked = true;
    }
    return true;
}

bool ZrPersonAiComponent::UpdateLoopedXmlAnimation()
{
    PersonStateData& data = m_kStateData;
    if (data.m_uFlag == 0) {
        if (GetLevelClock() - m_fWaitUntil > -XML_TIME_EPSILON &&
            StartAnimationDefinition(data.m_kAnimation, data.m_kSpecial, data.m_pDefinition)) {
            m_fWaitUntil = -1.0f;
            if (data.m_kAnimation == ZrLabel8("STAYSIT")) {
                GoWait(true);
                return true;
            }
            data.m_uFlag = 1;
            m_bStateLocked = true;
        }
        return true;
    }
    if (!GetNextFsmState())
        return true;
    const ZrLabel8 next = m_kQueuedStateData.m_kAnimation;
    if (std::find(data.m_kNoExit.begin(), data.m_kNoExit.end(), next) != data.m_kNoExit.end()) {
        // Left only at the end of the closing sequence, handing its objects on.
        if (IsAnimationInCompleteSequence()) {
            if (data.m_fParameter == 0.0f)
                data.m_fParameter = GetAnimationActionEndTime();
            if (data.m_fParameter - (GetClock() + 0.5f * m_fFrameTime) >= XML_TIME_EPSILON)
                return true;
        }
        const std::vector<InteractionObject> objects = m_kInteractionObjects;
        EnterQueuedState();
        if (!objects.empty())
            m_kInteractionObjects = objects;
        return true;
    }
    ZrPersonAnimationComponent* component = GetAnimationComponent();
    if (!component || component->IsStanding())
        EnterQueuedState();
    else if (!m_bSitting)
        component->RequestExit(); // the automatic continuation ends the loop
    return true;
}

bool ZrPersonAiComponent::IsNextAnimationTurn() const
{
    if (!GetNextFsmState() || GetNextFsmState() != &XmlLoadedState())
        return false;
    ZrLabel8 resolved;
    const ZrIds::AnimationRecord* definition = m_kQueuedStateData.m_pDefinition;
    if (!definition)
        definition = FindAnimationDefinition(m_kQueuedStateData.m_kAnimation, m_kQueuedStateData.m_kSpecial, resolved);
    return definition && (definition->m_uFlags & ZrPersonAnimationComponent::FLAG_TURN) != 0;
}

bool ZrPersonAiComponent::RunPostConditions(ZrPersonAnimationComponent* animation, PersonStateData& switchTo)
{
    bool switched = false;
    for (const ZrIds::Condition& condition : m_kStateData.m_pDefinition->m_kPostConditions) {
        const ZrLabel8 type = condition.m_kName;
        if (type == ZrLabel8("switch_to_animation")) {
            const ZrLabel8 special =
                condition.m_kInfo == ZrLabel8("keep_special_state") ? m_kStateData.m_kSpecial : ZrLabel8();
            if (m_kPreviousStateData.MatchesAnimation(condition.m_kType, special) &&
                m_kPreviousStateData.m_pDefinition) {
                switchTo = m_kPreviousStateData;
                switched = true;
                continue;
            }
            ZrLabel8 resolved;
            const ZrIds::AnimationRecord* definition = FindAnimationDefinition(condition.m_kType, special, resolved);
            if (!definition) {
                ZR_LOG_ERROR("Failed to force a switch animation.\n");
                switched = false;
                continue;
            }
            switchTo = PersonStateData();
            switchTo.m_uSpeedIndex = STANCE;
            switchTo.m_kAnimation = condition.m_kType;
            switchTo.m_kSpecial = resolved;
            switchTo.m_pDefinition = definition;
            switched = true;
        } else if (type == ZrLabel8("create_and_hold_object")) {
            const u32 dummy = DummyOfKeyword(condition.m_kInfo);
            if (dummy >= DUMMY_COUNT) {
                ZR_LOG_ERROR("Wrong dummy to detach the object.\n");
                continue;
            }
            if (ZrEntity* made = CreateObjectForDummy(condition.m_kType, condition.m_kInfo, condition.m_strNodeName)) {
                m_aHeld[dummy] = ZrRefPtr<ZrEntity>(made);
                m_kCreated = ZrRefPtr<ZrEntity>();
                if (animation)
                    animation->SetObjectLabel(ZrLabel8(condition.m_strNodeName.CStr()));
            }
        } else if (type == ZrLabel8("detach") || type == ZrLabel8("release_object") ||
                   type == ZrLabel8("release_and_destroy_object")) {
            const u32 dummy = DummyOfKeyword(condition.m_kType);
            ZrEntity* held = GetHeldObject(dummy);
            if (!held)
                continue;
            if (type == ZrLabel8("detach")) {
                DetachFromPerson(held, nullptr, false);
            } else {
                ReleaseHeldObject(held, type == ZrLabel8("release_and_destroy_object"));
                m_aHeld[dummy] = ZrRefPtr<ZrEntity>();
            }
        } else if (type == ZrLabel8("save_chair_info")) {
            if (condition.m_kType == ZrLabel8("chair"))
                SaveChairInfo(false);
            else if (condition.m_kType == ZrLabel8("chair_bottom_part") ||
                     condition.m_kType == ZrLabel8("chair_top_part"))
                SaveChairInfo(true);
            else
                SavePersonTransform();
            if (animation)
                animation->StoreCharacterState(condition.m_kInfo);
        } else if (type == ZrLabel8("set_action_state")) {
            if (animation && condition.m_kType != ZrLabel8())
                animation->StoreCharacterState(condition.m_kType);
        } else if (type == ZrLabel8("function")) {
            CallAnimationFunction(condition.m_kType, ZrLabel8(condition.m_strNodeName.CStr()), ZrLabel8());
        }
    }
    if (switched)
        switchTo.m_kNoExit.clear();
    if (switched && switchTo.m_kAnimation != m_kPreviousStateData.m_kAnimation)
        switchTo.m_uFlag = 0;
    return switched;
}

bool ZrPersonAiComponent::RunCharacterInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, bool immediate)
{
    if (!RunAnimation(animation, special, immediate))
        return false;
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameTimer* timer = level ? level->GetGameTimer() : nullptr;
    m_fWaitUntil = (timer ? timer->GetSeconds() : GetClock()) + 0.01f;
    return true;
}

bool ZrPersonAiComponent::RunEntityInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, ZrEntity* a,
                                                        ZrEntity* b, bool immediate)
{
    if (!RunAnimation(animation, special, immediate))
        return false;
    for (ZrEntity* entity : {a, b}) {
        if (!entity)
            continue;
        const ZrSceneGraphNode* root = entity->GetSceneGraphRoot();
        m_kInteractionObjects.push_back({ZrRefPtr<ZrEntity>(entity), NodeLocal(root)});
    }
    return true;
}

bool ZrPersonAiComponent::RunSceneObjectInteractionAnimation(ZrLabel8 animation, ZrLabel8 special, ZrLabel8 a,
                                                             ZrLabel8 b, bool immediate)
{
    const ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    return RunEntityInteractionAnimation(animation, special, FindEntityByLabel(activity, a),
                                         FindEntityByLabel(activity, b), immediate);
}

void ZrPersonAiComponent::SetSeatPoint(ZrLabel8 animation, const ZrVec3& position, const ZrVec3& direction)
{
    const bool queued = GetNextFsmState() == &XmlLoadedState() && m_kQueuedStateData.m_kAnimation == animation;
    const bool current = IsInFsmState(XmlLoadedState()) && m_kStateData.m_kAnimation == animation;
    // Without a state that carries it (the recording form) there is no walk to give.
    if (!queued && !current)
        return;
    PersonStateData& data = queued ? m_kQueuedStateData : m_kStateData;
    if (!data.m_kPath.empty())
        return;
    ZrPathNode::Point point;
    point.m_vPosition = position;
    data.m_kPath.assign(1, point);
    data.m_kDestination = position;
    data.m_kTargetPosition = direction;
    data.m_uSpeedIndex = WALK;
}

bool ZrPersonAiComponent::SitAtSeatNode(ZrLabel8 animation, ZrLabel8 state, bool immediate, ZrSceneGraphNode* seat,
                                        float facing)
{
    if (!RunAnimation(animation, state, immediate))
        return false;
    if (seat)
        SetSeatPoint(animation, seat->GetWorldTranslation(),
                     seat->GetWorldRotation().Transform(ZrVec3(facing, 0.0f, 0.0f)));
    return true;
}

bool ZrPersonAiComponent::GoSitBench(ZrSceneGraphNode* seat, bool immediate)
{
    return SitAtSeatNode(ZrLabel8("SITDOWNBENCH"), ZrLabel8(), immediate, seat, 1.0f);
}

bool ZrPersonAiComponent::GoSitSofa(ZrSceneGraphNode* seat, bool immediate)
{
    return SitAtSeatNode(ZrLabel8("SITDOWNSOFA"), ZrLabel8(), immediate, seat, 1.0f);
}

bool ZrPersonAiComponent::GoSitLockersRoomOrPitchBench(ZrSceneGraphNode* seat, bool immediate)
{
    // These benches face the other way: he sits looking against the node's first axis.
    return SitAtSeatNode(ZrLabel8("SITDOWNLOCKERSROOMORPITCHBENCH"), ZrLabel8(), immediate, seat, -1.0f);
}

bool ZrPersonAiComponent::GoSitLockersRoomOrPitchBenchWithAttitudeCheck(ZrSceneGraphNode* seat)
{
    return SitAtSeatNode(ZrLabel8("SITDOWNLOCKERSROOM"), GetMoodLabel(), true, seat, -1.0f);
}

bool ZrPersonAiComponent::DoSitLockersRoomMood(bool immediate)
{
    return RunAnimation(ZrLabel8("SITLOCKERSROOMMOOD"), GetMoodLabel(), immediate);
}

bool ZrPersonAiComponent::GoSitMainOffice(ZrLabel8 entity, ZrSceneGraphNode* node, bool immediate)
{
    // The director's interpreter is its level's.
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (!interpreter)
        return false;
    if (interpreter->HasTagType(entity, ZrLabel8("guest_chair")))
        return GoSitGuestChair(entity, immediate);
    if (interpreter->HasTagType(entity, ZrLabel8("big_sofa")))
        return GoSitSofa(node, immediate);
    return false;
}

bool ZrPersonAiComponent::GetAttitudeValues(f32& previousPressure, f32& previousCompetitiveness, f32& pressure,
                                            f32& competitiveness) const
{
    const auto* player = ZrRttiKindCast<ZrPlayerEntity>(GetOwner());
    if (!player)
        return false;
    const ZrPlayerDataVolatile* data = ZrPlayerData(player->GetPlayerRecord()).GetVolatile();
    // A player without his run-time block has no attitude yet: he stands at its centre.
    previousPressure = data ? data->m_fPreviousX : 0.0f;
    previousCompetitiveness = data ? data->m_fPreviousY : 0.0f;
    pressure = data ? data->m_fX : 0.0f;
    competitiveness = data ? data->m_fY : 0.0f;
    return true;
}

ZrLabel8 ZrPersonAiComponent::GetMoodLabel() const
{
    f32 previousP = 0.0f;
    f32 previousC = 0.0f;
    f32 p = 0.0f;
    f32 c = 0.0f;
    if (!GetAttitudeValues(previousP, previousC, p, c))
        return ZrLabel8();
    const f32 threshold = ZrPlayerData::GetConcentrationThreshold();
    if (std::fabs(c) >= std::fabs(p)) {
        if (std::fabs(c) < threshold)
            return ZrLabel8("concentrated");
        return ZrLabel8(c >= 0.0f ? "high_competitiveness" : "low_competitiveness");
    }
    if (std::fabs(p) < threshold)
        return ZrLabel8("concentrated");
    return ZrLabel8(p >= 0.0f ? "high_pressure" : "low_pressure");
}

bool ZrPersonAiComponent::AttitudeAdjust(bool immediate)
{
    f32 previousP = 0.0f;
    f32 previousC = 0.0f;
    f32 p = 0.0f;
    f32 c = 0.0f;
    if (!GetAttitudeValues(previousP, previousC, p, c))
        return false;
    const f32 dp = p - previousP;
    const f32 dc = c - previousC;
    // Normalising keeps the signs and the larger axis; only a zero change needs telling apart.
    if (dp == 0.0f && dc == 0.0f)
        return RunAnimation(ZrLabel8("MOODCHANGE"), ZrLabel8("neutral"), immediate);
    const char* special = nullptr;
    if (std::fabs(dp) >= std::fabs(dc))
        special = dp >= 0.0f ? "increase_pressure" : "decrease_pressure";
    else
        special = dc >= 0.0f ? "increase_competitiveness" : "decrease_competitiveness";
    return RunAnimation(ZrLabel8("ATTITUDECHANGE"), ZrLabel8(special), immediate);
}

bool ZrPersonAiComponent::DoReelIn(const ZrPath& objectPath)
{
    if (!RunAnimation(ZrLabel8("REELINSUCCESSFUL"), ZrLabel8(), true))
        return false;
    m_kCaughtObjectPath = objectPath;
    return true;
}

ZrEntity* ZrPersonAiComponent::CreateObjectFromPath(const ZrPath& path, ZrLabel8 dummyKeyword, const ZrString8& name)
{
    ZrSceneGraphNode* dummy = DummyNode(dummyKeyword);
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    if (!dummy || !activity || !activity->GetLevel())
        return nullptr;
    ZrRefPtr<ZrEntity> entity = MakeEntityFromFile(path);
    if (!entity || !KeepNewEntity(entity.Get(), dummy, name)) {
        ZR_LOG_ERROR("ZrPersonAiComponent::CreateObjectFromPath - nothing made for \"%s\"\n",
                     owner ? owner->GetDebugName().CStr() : "-");
        return nullptr;
    }
    return entity.Get();
}

bool ZrPersonAiComponent::GoSitStaticChair(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNSTATICCHAIR"), ZrLabel8(), chair, ZrLabel8(),
                                              immediate);
}

bool ZrPersonAiComponent::GoSitSimpleChair(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNSIMPLECHAIR"), ZrLabel8(), chair, ZrLabel8(),
                                              immediate);
}

bool ZrPersonAiComponent::GoSitWheelChair(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNWHEELCHAIR"), ZrLabel8(), chair, ZrLabel8(),
                                              immediate);
}

bool ZrPersonAiComponent::GoSitPubStool(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNPUBSTOOL"), ZrLabel8(), chair, ZrLabel8(), immediate);
}

bool ZrPersonAiComponent::GoSitGuestChair(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNGUESTCHAIR"), ZrLabel8(), chair, ZrLabel8(),
                                              immediate);
}

bool ZrPersonAiComponent::GoSitPresidentChair(ZrLabel8 chair, bool immediate)
{
    return RunSceneObjectInteractionAnimation(ZrLabel8("SITDOWNPRESIDENTCHAIR"), ZrLabel8(), chair, ZrLabel8(),
                                              immediate);
}

bool ZrPersonAiComponent::GoSitOnChair(ZrLabel8 chair, bool immediate)
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const bool freeHands = animation && animation->GetObjectLabel() == ZrLabel8("none");
    if (!freeHands && !m_bSitting)
        return false;
    const ZrEntity* owner = GetOwnerEntity();
    const ZrEntity* entity = FindEntityByLabel(owner ? owner->GetActivity() : nullptr, chair);
    if (!entity)
        return false;
    const ZrTagList& tags = entity->GetTags();
    if (ZrTagList::HasTag(tags, ZrLabel8("static_chair")))
        return GoSitStaticChair(chair, immediate);
    if (ZrTagList::HasTag(tags, ZrLabel8("wheel_chair")))
        return GoSitWheelChair(chair, immediate);
    if (ZrTagList::HasTag(tags, ZrLabel8("pub_stool")))
        return GoSitPubStool(chair, immediate);
    if (ZrTagList::HasTag(tags, ZrLabel8("guest_chair")))
        return GoSitGuestChair(chair, immediate);
    // "simple_chair" and anything else.
    return GoSitSimpleChair(chair, immediate);
}

void ZrPersonAiComponent::RunInteraction(ZrLabel8 interaction, ZrLabel8 parameter)
{
    m_kLastInteraction = interaction;
    m_kLastParameter = parameter;
    ++m_uInteractions;
    // The interaction is the database's animation of its name, the parameter its special state.
    RunAnimation(interaction, parameter, false);
}

void ZrPersonAiComponent::SetMoodState(u32 state)
{
    m_uMoodState = state;
    // A changed mood goes to the animation component: his mood stance and his face show it from then on.
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent(); animation && animation->GetMood() != state)
        animation->SetMood(state);
}

void ZrPersonAiComponent::StopCurrentState(u32 value)
{
    (void)value;
    ++m_uStops;
    // What the stopped state held or reserved goes back (a seated person keeps his chair where it is).
    const bool sitting = IsSit();
    RemoveAllInteractiveObjects(!sitting);
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent(); animation && !m_bSitting)
        animation->StoreCharacterState(ZrLabel8("standing"));
    m_pTargetDirection = nullptr;
    SetTargetToLookAt(nullptr);
    ClearGraphTaggedNodes();
    ClearNextFsmState();
    EnterStateNow(WaitState(), PersonStateData());
    if (m_kSoundObject)
        m_kSoundObject->StopAll();
}

const ZrGomapSchedule* ZrPersonAiComponent::GetActiveSchedule() const
{
    return m_kDaySchedule.IsEmpty() ? nullptr : ZrGomapSchedulesLibrary::Get().Find(m_kDaySchedule);
}

bool ZrPersonAiComponent::GoDialogue()
{
    if (m_bRefusesDialogueState || IsInFsmState(DragAndDropState()) || IsInFsmState(DialogueModeState()))
        return false;
    return RequestState(DialogueModeState(), PersonStateData(), true);
}

bool ZrPersonAiComponent::GoDialogueLite()
{
    if (m_bRefusesDialogueState || IsInFsmState(DragAndDropState()) || IsInFsmState(DialogueModeState()))
        return false;
    return RequestState(DialogueModeState(), PersonStateData(), false);
}

void ZrPersonAiComponent::OnForceToDialogueStateCallback()
{
    if (GetPreviousFsmState() == &DialogueModeState() && !GetNextFsmState())
        QueueState(DialogueModeState(), PersonStateData());
}

void ZrPersonAiComponent::OnDressingEmittanceToWhiteCallback()
{
    auto* person = ZrRttiKindCast<ZrPersonEntity>(GetOwner());
    if (!person)
        return;
    const f32 now = GetClock();
    person->StartEmittanceRise(now, std::max(0.0f, GetAnimationActionEndTime() - now));
}

void ZrPersonAiComponent::OnDressingEmittanceFromWhiteCallback()
{
    auto* person = ZrRttiKindCast<ZrPersonEntity>(GetOwner());
    if (!person)
        return;
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const f32 now = GetClock();
    const f32 end = animation ? animation->GetActiveSequenceTagTime("Eout") : -FLT_MAX;
    // Without the key the glow falls at once rather than never.
    person->StartEmittanceFall(now, std::max(0.0f, end - now));
}

void ZrPersonAiComponent::OnDressingSoundCallback()
{
    const ZrPersonAnimationComponent::SoundHandler handler = ZrPersonAnimationComponent::GetSoundHandler();
    if (ZrComponentsTarget* owner = GetOwner(); handler && owner)
        handler(owner, ZrPersonAnimationComponent::SOUND_START, "sound_change_clothes");
}

void ZrPersonAiComponent::OnDressingAnimationEndCallback()
{
    m_bStateLocked = false;
    OnPathFinished(true);
}

void ZrPersonAiComponent::TakeOverState(const ZrPersonAiComponent* other)
{
    ++m_uTakeOvers;
    if (!other)
        return;
    m_kDaySchedule = other->m_kDaySchedule;
    m_uMoodState = other->m_uMoodState;
    m_kCurrentAction = other->m_kCurrentAction;
    m_bSitting = other->m_bSitting;
    m_bAcceptsDialogue = other->m_bAcceptsDialogue;
    m_bRefusesDialogueState = other->m_bRefusesDialogueState;
}

bool ZrPersonAiComponent::BindSkeleton(ZrSceneObject* model)
{
    m_pSkeletonModel = model;
    return !model || FindSkeletonBones();
}

namespace
{
// Where the model's bone stands, composed from the local transforms up to the model's root, as the person's
// translation is: world values wait for the engine's next update, and a person just placed would show his icons at
// the origin.
bool ModelBonePosition(const ZrSceneObject* model, const char* name, ZrVec3& out)
{
    const ZrSceneGraphNode* node = model ? model->GetSceneGraphNode(ZrString8(name)) : nullptr;
    const EnAVObject* bone = node ? node->GetEngineObject() : nullptr;
    if (!bone)
        return false;
    const ZrSceneGraphNode* root = model->GetSceneGraphRoot();
    const EnAVObject* top = root ? root->GetEngineObject() : nullptr;
    EnPoint3 at = bone->GetLocalTransform().m_kTranslate;
    for (const EnAVObject* parent = bone; parent != top && parent->GetParent();) {
        parent = parent->GetParent();
        at = parent->GetLocalTransform().TransformPoint(at);
    }
    out = ZrVec3(at.m_fX, at.m_fY, at.m_fZ);
    return true;
}
} // namespace

bool ZrPersonAiComponent::GetHeadPosition(ZrVec3& out) const
{
    const auto* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    return ModelBonePosition(m_pSkeletonModel ? m_pSkeletonModel : (owner ? owner->GetSceneObject() : nullptr),
                             "Bip01 Neck", out);
}

bool ZrPersonAiComponent::GetIconPosition(ZrVec3& out) const
{
    const auto* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    ZrVec3 pelvis;
    if (!ModelBonePosition(m_pSkeletonModel ? m_pSkeletonModel : (owner ? owner->GetSceneObject() : nullptr),
                           "Bip01 Pelvis", pelvis))
        return false;
    const f32 height =
        IsKid() ? g_fGamePlayerIconsHeightKid : IsFemale() ? g_fGamePlayerIconsHeightFemale : g_fGamePlayerIconsHeightMale;
    out = ZrVec3(pelvis.m_fX, pelvis.m_fY, pelvis.m_fZ + height);
    return true;
}

ZrVec3 ZrPersonAiComponent::HeadOrTranslation(const ZrEntity* person)
{
    if (!person)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    // The cast only reads the class; the entity itself stays untouched.
    const auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(const_cast<ZrEntity*>(person));
    const auto* ai = agent ? ZrRttiKindCast<ZrPersonAiComponent>(agent->GetAgentAiComponent()) : nullptr;
    ZrVec3 at;
    if (ai && (ai->GetIconPosition(at) || ai->GetHeadPosition(at)))
        return at;
    return person->GetTranslation();
}

void ZrPersonAiComponent::Reset()
{
    RemoveAllInteractiveObjects(true);
    m_kPersonSaved = ZrTransform::Identity();
    m_pTargetDirection = nullptr;
    SetTargetToLookAt(nullptr);
    m_fTargetTolerance = 0.0f;
    EnterStateNow(WaitState(), PersonStateData());
    DropQueuedState();
    m_fWaitUntil = -1.0f;
}

void ZrPersonAiComponent::RestartWaitState()
{
    ++m_uWaitRestarts;
}

//-----------------------------------------------------------------------------
// The AI state machine
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 PERSON_EPSILON = 1.1920929e-7f;
constexpr f32 PERSON_PI = 3.14159265358979f;
constexpr f32 FAST_BLEND_TIME = 0.05f;
constexpr f32 WALK_ADJUSTMENT_LIMIT = 0.3f;

// The movement-state labels of the speed names, in their order.
const char* const MOVEMENT_STATES[] = {"walking",
                                       "slowrunning",
                                       "running",
                                       "sprinting",
                                       "walking_side_left",
                                       "slowrunning_side_left",
                                       "running_side_left",
                                       "walking_backward",
                                       "slowrunning_backward",
                                       "running_backward",
                                       "walking_side_right",
                                       "slowrunning_side_right",
                                       "running_side_right",
                                       "standing"};

// The named animations of the speeds 4 to 12.
const char* const SIDE_ANIMATIONS[] = {"WALKSIDELEFT",    "SLOWRUNSIDELEFT", "RUNSIDELEFT",
                                       "WALKBACKWARD",    "SLOWRUNBACKWARD", "RUNBACKWARD",
                                       "WALKSIDERIGHT",   "SLOWRUNSIDERIGHT", "RUNSIDERIGHT"};

// An idle state: its update keeps it.
class ZrIdlePersonState : public ZrFsmStateBase
{
public:
    explicit ZrIdlePersonState(const char* name) : ZrFsmStateBase(name) {}
    bool RunUpdate(ZrRttiVirtualObject* owner) const override { return owner != nullptr; }
    bool RunSecond(ZrRttiVirtualObject*) const override { return false; }
};

f32 PersonSquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY, dz = a.m_fZ - b.m_fZ;
    return dx * dx + dy * dy + dz * dz;
}

bool PersonPointUnset(const ZrVec3& point)
{
    return point.m_fX == FLT_MAX || point.m_fY == FLT_MAX || point.m_fZ == FLT_MAX || !std::isfinite(point.m_fX) ||
           !std::isfinite(point.m_fY) || !std::isfinite(point.m_fZ);
}
} // namespace

ZrPersonAiComponent::~ZrPersonAiComponent() = default;

ZrPersonAiComponent::ZrPersonAiComponent()
{
    SetStateRecords(&m_kStateData, &m_kPreviousStateData, &m_kQueuedStateData);
    // A new person waits.
    ResetToState(&WaitState(), 0.0f, 0.0f);
}

namespace
{
// The movement-state labels hashed once: the walk asks for them every step.
const ZrLabel8* MovementStateLabels()
{
    static const struct Table
    {
        ZrLabel8 m_aLabels[ZrPersonAiComponent::STANCE + 1];
        Table()
        {
            for (u32 i = 0; i <= ZrPersonAiComponent::STANCE; ++i)
                m_aLabels[i] = ZrLabel8(MOVEMENT_STATES[i]);
        }
    } s_kTable;
    return s_kTable.m_aLabels;
}
} // namespace

ZrLabel8 ZrPersonAiComponent::GetMovementStateLabel(u32 speed)
{
    return MovementStateLabels()[speed < STANCE ? speed : STANCE];
}

u32 ZrPersonAiComponent::SpeedFromMovementState(ZrLabel8 label)
{
    for (u32 i = 0; i <= STANCE; ++i)
        if (MovementStateLabels()[i] == label)
            return i;
    return STANCE;
}

const ZrFsmStateBase& ZrPersonAiComponent::UserControlledState()
{
    static const ZrIdlePersonState s_kState("user controlled");
    return s_kState;
}

const ZrFsmStateBase& ZrPersonAiComponent::DragAndDropState()
{
    static const ZrFsmState<ZrPersonAiComponent> s_kState("dragging and dropping",
                                                          &ZrPersonAiComponent::UpdateDragAndDrop);
    return s_kState;
}

const ZrFsmStateBase& ZrPersonAiComponent::DialogueModeState()
{
    static const ZrFsmState<ZrPersonAiComponent> s_kState("dialogue mode", &ZrPersonAiComponent::UpdateDialogue);
    return s_kState;
}

const ZrFsmStateBase& ZrPersonAiComponent::XmlLoadedState()
{
    static const ZrFsmState<ZrPersonAiComponent> s_kState("xml loaded state", &ZrPersonAiComponent::UpdateXmlAnimation);
    return s_kState;
}

bool ZrPersonAiComponent::IsStateIdle(const ZrFsmStateBase* state)
{
    return state == &WaitState() || state == &UserControlledState();
}

bool ZrPersonAiComponent::IsBusy() const { return !IsStateIdle(GetCurrentFsmState()); }
bool ZrPersonAiComponent::WasBusy() const { return !IsStateIdle(GetPreviousFsmState()); }

bool ZrPersonAiComponent::RequestState(const ZrFsmStateBase& state, const PersonStateData& data, bool force)
{
    const bool locked = m_bStateLocked;
    if (!locked && (force || !MustCompleteCurrentState())) {
        ClearNextFsmState();
        EnterStateNow(state, data);
        return true;
    }
    if (!force || !locked) {
        if (const ZrFsmStateBase* queued = GetNextFsmState()) {
            if (locked) {
                if (!IsStateIdle(queued))
                    return false;
            } else {
                EnterQueuedState();
            }
        }
    }
    QueueState(state, data);
    return true;
}

void ZrPersonAiComponent::EnterStateNow(const ZrFsmStateBase& state, const PersonStateData& data)
{
    m_kPreviousStateData = m_kStateData;
    // A copy first: the data may be the queued one.
    PersonStateData entered = data;
    if (!entered.m_kPath.empty())
        entered.m_kDestination = entered.m_kPath.back().m_vPosition;
    m_kStateData = std::move(entered);
    EnterState(&state, m_fClock);
    OnStateEntered();
}

void ZrPersonAiComponent::QueueState(const ZrFsmStateBase& state, const PersonStateData& data)
{
    m_kQueuedStateData = data;
    if (!m_kQueuedStateData.m_kPath.empty())
        m_kQueuedStateData.m_kDestination = m_kQueuedStateData.m_kPath.back().m_vPosition;
    RequestNextFsmState(&state);
}

bool ZrPersonAiComponent::EnterQueuedState()
{
    const ZrFsmStateBase* queued = GetNextFsmState();
    if (!queued)
        return false;
    ClearNextFsmState();
    EnterStateNow(*queued, m_kQueuedStateData);
    return true;
}

void ZrPersonAiComponent::OnStateEntered()
{
    m_fTouchTime = 0.0f;
    m_bStateLocked = false;
    m_fNextPlanTime = -1.0f;
    m_bPlanRefresh = true;
    m_bTurning = false;
    m_bHalted = false;
    m_fWaitUntil = -1.0f;
    m_bXmlStarted = false;
}

bool ZrPersonAiComponent::MustCompleteCurrentState() const
{
    const ZrFsmStateBase* current = GetCurrentFsmState();
    return current && !IsStateIdle(current);
}

void ZrPersonAiComponent::OnStateFinished(bool suppressFollowUp)
{
    if (suppressFollowUp)
        return;
    if (!EnterQueuedState())
        EnterStateNow(WaitState(), PersonStateData());
}

void ZrPersonAiComponent::Update(ZrUpdateContext& context)
{
    SetClock(context.GetUpdateTime());
    // Paused: only the clock moves.
    if (context.GetUpdateTimeDelta() == 0.0f)
        return;
    m_fFrameTime = context.GetUpdateTimeDelta();
    UpdateHeadLookAt();
    RunCurrentFsmState();
    // Presentation only: the players read the state, never change it.
    if (m_bOwnsSoundObject && m_kSoundObject)
        m_kSoundObject->Update();
}

bool ZrPersonAiComponent::OnTargetDetach(bool bulk)
{
    m_kLookAtTarget = nullptr;
    if (m_kSoundObject) {
        m_kSoundObject->StopAll();
        if (m_bOwnsSoundObject)
            m_kSoundObject->SetOwner(nullptr);
    }
    m_kSoundObject = ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>();
    m_bOwnsSoundObject = false;
    return ZrMobileAiComponent::OnTargetDetach(bulk);
}

bool ZrPersonAiComponent::OnTargetAttach()
{
    if (!ZrMobileAiComponent::OnTargetAttach())
        return false;
    const ZrComponentsTarget* owner = GetOwner();
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation && owner) {
        const ZrEntity* entity = ZrRttiKindCast<ZrEntity>(const_cast<ZrComponentsTarget*>(owner));
        ZR_LOG_WARNING("%s cannot find a %s in %s\n", entity ? entity->GetDebugName().CStr() : "-",
                       ZrPersonAnimationComponent::GetStaticRtti()->GetName(), owner->GetRtti()->GetName());
    }
    if (animation)
        animation->SetRootMotion(WalksByRootMotion());
    LoadSoundDefinitions();
    return true;
}

ZrDesignerEventComplexPlayerConfigurator* ZrPersonAiComponent::GetSoundObject() const
{
    return m_kSoundObject.Get();
}

namespace
{
u32 PersonAiVoiceOf(const ZrPersonAiComponent& ai)
{
    if (!ai.GetOwner())
        return PERSON_AI_VOICE_NONE;
    if (!ai.IsMale())
        return ai.IsFemale() ? PERSON_AI_VOICE_FEMALE : ai.IsKid() ? PERSON_AI_VOICE_TEEN : PERSON_AI_VOICE_NONE;
    // People carry no voice type: every man speaks the first.
    return PERSON_AI_VOICE_MALE_EURO;
}
} // namespace

f32 ZrPersonAiComponent::GetSpeechGenderValue() const
{
    return PersonAiGenderValue(PersonAiVoiceOf(*this), 0, 0);
}

void ZrPersonAiComponent::LoadSoundDefinitions()
{
    m_kSoundObject = ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>();
    m_bOwnsSoundObject = false;
    ZrComponentsTarget* owner = GetOwner();
    if (!owner)
        return;
    auto* component = static_cast<ZrSoundComponent*>(owner->GetComponentByRtti(ZrSoundComponent::GetStaticRtti()));
    if (component) {
        m_kSoundObject = ZrRefPtr<ZrDesignerEventComplexPlayerConfigurator>(component->GetComplexPlayer());
    } else {
        // Settled: without the audio layer no player could be made, so nothing is read.
        const ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
        if (!audio || !audio->IsInitialized())
            return;
        const char16_t* file = nullptr;
        if (IsKid())
            file = u"Audio\\SoundDefs\\Character\\Npcs\\ZrSoundDefPersonTeen.xml";
        else if (IsMale())
            file = u"Audio\\SoundDefs\\Character\\Npcs\\ZrSoundDefPersonMale.xml";
        else if (IsFemale())
            file = u"Audio\\SoundDefs\\Character\\Npcs\\ZrSoundDefPersonFemale.xml";
        if (!file)
            return;
        m_kSoundObject = ZrDesignerEventComplexPlayerConfigurator::LoadFromFile(ZrPath(file));
        if (!m_kSoundObject)
            return;
        m_bOwnsSoundObject = true;
        const ZrEntity* entity = GetOwnerEntity();
        m_kSoundObject->SetOwner(entity ? entity->GetSceneObject() : nullptr);
    }
    if (!m_kSoundObject)
        return;
    m_kSoundObject->LoadAttachedParameters(0, ZrPath(g_kGamePersonParametersSteps), ZrString8("material"),
                                           &PersonAiMaterialValue);
    ZrPath group(g_kGamePersonParametersSpeechMale);
    if (IsKid())
        group = ZrPath(g_kGamePersonParametersSpeechTeenMale);
    else if (!IsMale())
        group = ZrPath(g_kGamePersonParametersSpeechFemale);
    m_kSoundObject->LoadAttachedParameters(PersonAiVoiceOf(*this), group, ZrString8("gender"), &PersonAiGenderValue);
}

ZrPersonAnimationComponent* ZrPersonAiComponent::GetAnimationComponent() const
{
    return ZrPersonAnimationComponent::FindIn(GetOwner());
}

f32 ZrPersonAiComponent::ScaleByFrameTime(f32 value) const
{
    return value * m_fFrameTime * g_fCharacterReferenceTimeStep;
}

f32 ZrPersonAiComponent::GetSignedAngleToPoint(const ZrVec3& point) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    return owner ? ::GetSignedAngleToPoint(owner, point) : 0.0f;
}

ZrVec3 ZrPersonAiComponent::GetOwnerPosition() const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    return owner ? owner->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

f32 ZrPersonAiComponent::GetArrivalDistance(u32 speed) const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const bool male = !animation || animation->IsMale();
    const bool ball = animation && animation->GetObjectLabel() == ZrLabel8("ball");
    if (speed >= STANCE)
        return ball ? g_fWalkWithBallDistanceOffset : g_fStanceDistanceOffset;
    if (!male)
        return animation && animation->IsFemale() ? g_fWalkDistanceOffsetFemale : g_fWalkDistanceOffsetKid;
    switch (speed) {
    case WALK:
        return ball ? g_fWalkWithBallDistanceOffset : g_fWalkDistanceOffsetMale;
    case SLOW_RUN:
        return ball ? g_fSlowRunWithBallDistanceOffset : g_fSlowRunDistanceOffsetMale;
    case RUN:
        return ball ? g_fRunWithBallDistanceOffset : g_fRunDistanceOffsetMale;
    case SPRINT:
        return ball ? g_fSprintWithBallDistanceOffset : g_fSprintDistanceOffsetMale;
    case WALK_SIDE_LEFT:
    case WALK_SIDE_RIGHT:
        return g_fWalkSideDistanceOffsetMale;
    case SLOW_RUN_SIDE_LEFT:
    case SLOW_RUN_SIDE_RIGHT:
        return g_fSlowRunSideDistanceOffsetMale;
    case RUN_SIDE_LEFT:
    case RUN_SIDE_RIGHT:
        return g_fRunSideDistanceOffsetMale;
    case WALK_BACKWARD:
        return g_fWalkBackwardDistanceOffsetMale;
    case SLOW_RUN_BACKWARD:
        return g_fSlowRunBackwardDistanceOffsetMale;
    default:
        return g_fRunBackwardDistanceOffsetMale;
    }
}

bool ZrPersonAiComponent::IsWithinArrivalDistance(const ZrVec3& point, u32 speedIndex) const
{
    const f32 r = GetArrivalDistance(speedIndex);
    return PersonSquaredDistance(GetOwnerPosition(), point) <= r * r;
}

bool ZrPersonAiComponent::IsAtPosition(const ZrVec3& point, u32 speed, f32 margin) const
{
    return IsNearPoint(point, GetArrivalDistance(speed) + margin);
}

bool ZrPersonAiComponent::IsAtEndOfCurrentPath(f32 margin) const
{
    const PersonStateData& data = IsWaiting() ? m_kPreviousStateData : m_kStateData;
    return IsAtPosition(data.m_kDestination, data.m_uSpeedIndex, margin);
}

//-----------------------------------------------------------------------------
// Requests
//-----------------------------------------------------------------------------

bool ZrPersonAiComponent::GoWait(bool immediate)
{
    return RequestState(WaitState(), PersonStateData(), immediate);
}

bool ZrPersonAiComponent::GoThroughPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection,
                                        bool immediate, u32 speed, bool usePathFinder, i32 pathMode)
{
    SetSegmentStart(GetOwnerPosition());
    PersonStateData data;
    data.m_kPath = path;
    data.m_kTargetPosition = finalDirection;
    data.m_iMode = pathMode;
    data.m_uSpeedIndex = speed;
    data.m_uFlag = usePathFinder ? 1u : 0u;
    const bool locked = m_bStateLocked;
    if (!locked && (immediate || !MustCompleteCurrentState())) {
        ClearNextFsmState();
        EnterStateNow(FollowPathState(), data);
        return true;
    }
    if ((!immediate || !locked) && GetNextFsmState()) {
        if (locked) {
            ZR_LOG_WARNING("Failed to start GoThroughPath because the AiTransition is locked\n");
            return false;
        }
        EnterQueuedState();
    }
    QueueState(FollowPathState(), data);
    return true;
}

bool ZrPersonAiComponent::MoveToPoint(const ZrVec3& point, const ZrVec3& finalDirection, bool usePathFinder,
                                      bool immediate, u32 speed, i32 pathMode)
{
    ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (!level)
        return false;
    if (ZrPeopleCollisionsSolverManager* solver = ZrPeopleCollisionsSolverManager::FindInLevel(level))
        solver->ReleaseOtherReservation(owner, point);
    m_kScratchPoints.clear();
    ComputePathToPoint(m_kScratchPoints, point, usePathFinder, pathMode);
    return GoThroughPath(m_kScratchPoints, finalDirection, immediate, speed, usePathFinder, pathMode);
}

bool ZrPersonAiComponent::GoToPoint(const ZrVec3& point, bool usePathFinder, bool immediate, u32 speed, i32 pathMode)
{
    if (PersonPointUnset(point) || speed > STANCE) {
        ZR_LOG_ERROR("ZrPersonAiComponent::GoToPoint: refused an unset point or a speed beyond the table\n");
        return false;
    }
    return MoveToPoint(point, ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), usePathFinder, immediate, speed, pathMode);
}

bool ZrPersonAiComponent::GoToExactPoint(const ZrVec3& point, const ZrVec3& direction, bool usePathFinder,
                                         bool immediate, u32 speed, i32 pathMode)
{
    if (PersonPointUnset(point) || PersonPointUnset(direction) || speed > STANCE) {
        ZR_LOG_ERROR("ZrPersonAiComponent::GoToExactPoint: refused an unset point or direction or a speed beyond "
                     "the table\n");
        return false;
    }
    return MoveToPoint(point, direction, usePathFinder, immediate, speed, pathMode);
}

bool ZrPersonAiComponent::FollowGivenPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& finalDirection,
                                          u32 speed)
{
    return GoThroughPath(path, finalDirection, true, speed, false, ADD_TARGET_NODE);
}

bool ZrPersonAiComponent::SetTargetToDir(ZrObject* object, f32 tolerance)
{
    if (object == m_pTargetDirection && tolerance == m_fTargetTolerance)
        return true;
    m_pTargetDirection = object;
    m_fTargetTolerance = tolerance;
    m_bFacingReached = false;
    return true;
}

bool ZrPersonAiComponent::IsFacingCurrentTargetToDir(f32 tolerance) const
{
    if (!m_pTargetDirection) {
        ZR_LOG_WARNING("Called IsFacingCurrentTargetToDir and there is no target set!\n");
        return true;
    }
    ZrVec3 position;
    ZrMat3 rotation;
    GetObjectTransform(m_pTargetDirection, position, rotation);
    return std::fabs(GetSignedAngleToPoint(position)) <= tolerance;
}

//-----------------------------------------------------------------------------
// The states' updates
//-----------------------------------------------------------------------------

bool ZrPersonAiComponent::UpdateWait()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation || m_bSitting)
        return true;
    if (animation->GetCurrentAnimation() != ZrLabel8("STANCE") && !animation->IsTurning())
        animation->PlayStance();
    return true;
}

bool ZrPersonAiComponent::UpdateDialogue()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (animation && !m_bSitting && animation->GetCurrentAnimation() != ZrLabel8("STANCE") &&
        !animation->IsTurning())
        animation->PlayStance();
    return true;
}

bool ZrPersonAiComponent::UpdateFollowPath()
{
    std::vector<ZrPathNode::Point>& path = m_kStateData.m_kPath;
    if (path.empty()) {
        OnPathFinished(false);
        return true;
    }
    AdvanceOnPath();
    return true;
}

void ZrPersonAiComponent::FinishAnimationState()
{
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->ClearPreviousFsmState();
    m_fDragTime = 0.0f;
    m_bStateLocked = false;
    OnPathFinished(false);
}

bool ZrPersonAiComponent::AdvanceOnPath()
{
    std::vector<ZrPathNode::Point>& path = m_kStateData.m_kPath;
    if (path.empty())
        return true;
    if (HasMultiPointPath())
        BlockedWayCheck();
    if (path.size() == 1 && HasPointSet(m_kStateData.m_kTargetPosition)) {
        const ZrVec3 target = path.front().m_vPosition;
        if (MoveAlongPath(true)) {
            if (ExactApproach(target, GetAngleToDirection(m_kStateData.m_kTargetPosition))) {
                SetSegmentStart(target);
                path.erase(path.begin());
            }
        } else if (!m_bHalted) {
            PlaySpeedAnimation(m_kStateData.m_uSpeedIndex);
            AdvanceWithoutRootMotion();
        }
        return path.empty();
    }
    if (MoveAlongPath(true)) {
        SetSegmentStart(path.front().m_vPosition);
        path.erase(path.begin());
        if (path.empty())
            return true;
    }
    if (!m_bHalted)
        PlaySpeedAnimation(m_kStateData.m_uSpeedIndex);
    AdvanceWithoutRootMotion();
    return false;
}

void ZrPersonAiComponent::DropRootTravel()
{
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->TakeDroppedRootTravel();
}

void ZrPersonAiComponent::CarryByDroppedTravel()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    ZrEntity* owner = GetOwnerEntity();
    if (!animation || !owner || animation->MovesByRootMotion())
        return;
    const ZrVec3 travel = animation->TakeDroppedRootTravel();
    if (!IsPlayingXmlAnimation() || !m_bXmlStarted || !m_kStateData.m_kPath.empty() || m_bHalted)
        return;
    if (!std::isfinite(travel.m_fX) || !std::isfinite(travel.m_fY) || (travel.m_fX == 0.0f && travel.m_fY == 0.0f))
        return;
    const ZrVec3 at = owner->GetTranslation();
    if (!HasPointSet(m_vTravelTowards)) {
        owner->SetTranslation(ZrVec3(at.m_fX + travel.m_fX, at.m_fY + travel.m_fY, at.m_fZ));
        return;
    }
    const f32 length = std::sqrt(travel.m_fX * travel.m_fX + travel.m_fY * travel.m_fY);
    const f32 x = m_vTravelTowards.m_fX - at.m_fX;
    const f32 y = m_vTravelTowards.m_fY - at.m_fY;
    const f32 left = std::sqrt(x * x + y * y);
    if (left <= length) {
        owner->SetTranslation(ZrVec3(m_vTravelTowards.m_fX, m_vTravelTowards.m_fY, at.m_fZ));
        return;
    }
    owner->SetTranslation(ZrVec3(at.m_fX + x / left * length, at.m_fY + y / left * length, at.m_fZ));
}

void ZrPersonAiComponent::AdvanceWithoutRootMotion()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    ZrEntity* owner = GetOwnerEntity();
    if (!animation || !owner || animation->MovesByRootMotion() || m_bHalted || animation->IsTurning())
        return;
    // The gait playing, by the locomotion labels in the speed names' order.
    static const char* const GAITS[] = {"WALK",          "SLOWRUN",         "RUN",          "SPRINT",
                                        "WALKSIDELEFT",  "SLOWRUNSIDELEFT", "RUNSIDELEFT",  "WALKBACKWARD",
                                        "SLOWRUNBACKWARD", "RUNBACKWARD",   "WALKSIDERIGHT", "SLOWRUNSIDERIGHT",
                                        "RUNSIDERIGHT"};
    static const struct Gaits
    {
        ZrLabel8 m_aLabels[STANCE];
        Gaits()
        {
            for (u32 i = 0; i < STANCE; ++i)
                m_aLabels[i] = ZrLabel8(GAITS[i]);
        }
    } s_kGaits;
    const ZrLabel8 current = animation->GetCurrentAnimation();
    for (u32 i = 0; i < STANCE; ++i) {
        if (current != s_kGaits.m_aLabels[i])
            continue;
        // The database's speed of the gait, with its frequency (the walk's slowing included).
        const f32 distance = animation->GetActionStateSpeed(GetMovementStateLabel(i), true) * m_fFrameTime;
        const ZrVec3 forward = owner->GetForward();
        const ZrVec3 left = owner->GetLeft();
        // Sideways and backward gaits move along the left axis or back.
        const bool sideLeft = i >= WALK_SIDE_LEFT && i <= RUN_SIDE_LEFT;
        const bool backward = i >= WALK_BACKWARD && i <= RUN_BACKWARD;
        const bool sideRight = i >= WALK_SIDE_RIGHT;
        ZrVec3 d = forward;
        if (sideLeft)
            d = left;
        else if (backward)
            d = ZrVec3(-forward.m_fX, -forward.m_fY, -forward.m_fZ);
        else if (sideRight)
            d = ZrVec3(-left.m_fX, -left.m_fY, -left.m_fZ);
        const ZrVec3 p = owner->GetTranslation();
        owner->SetTranslation(ZrVec3(p.m_fX + d.m_fX * distance, p.m_fY + d.m_fY * distance, p.m_fZ));
        return;
    }
}

bool ZrPersonAiComponent::HasMultiPointPath() const { return m_kStateData.m_uFlag != 0 && m_kStateData.m_kPath.size() > 1; }

void ZrPersonAiComponent::PlaySpeedAnimation(u32 speed)
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation)
        return;
    const ZrLabel8 state = animation->GetCharacterState();
    // A gait already playing is not started again (its movement state, or its label where the data names none).
    const ZrLabel8 current = animation->GetCurrentAnimation();
    const ZrLabel8 object = animation->GetObjectLabel();
    static const ZrLabel8 s_kNone("none"), s_kStance("STANCE"), s_kWalking("walking"), s_kWalk("WALK");
    const bool fast = animation->IsMale() && (object.IsEmpty() || object == s_kNone);
    if (speed >= STANCE) {
        if (current != s_kStance)
            animation->PlayStance();
        return;
    }
    if (speed == WALK || !fast) {
        if (state != s_kWalking && current != s_kWalk)
            animation->PlayWalk();
        return;
    }
    if (state == GetMovementStateLabel(speed))
        return;
    switch (speed) {
    case SLOW_RUN:
        animation->PlaySlowRun();
        break;
    case RUN:
        animation->PlayRun();
        break;
    case SPRINT:
        animation->PlaySprint();
        break;
    default:
        animation->PlayAnimation(ZrLabel8(SIDE_ANIMATIONS[speed - WALK_SIDE_LEFT]), ZrLabel8());
        break;
    }
}

bool ZrPersonAiComponent::TurnToward(ZrLabel8 movement, f32 angle, f32 tolerance)
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (animation && animation->IsTurning()) {
        TurnAtAnimationRate(angle, nullptr);
        return false;
    }
    const bool left = angle - PERSON_PI / 8.0f >= PERSON_EPSILON;
    const bool right = angle + PERSON_PI / 8.0f <= -PERSON_EPSILON;
    if (std::fabs(angle) - tolerance <= -PERSON_EPSILON || !animation || (!left && !right)) {
        TurnBy(angle);
        return true;
    }
    const ZrLabel8 turn(left ? "TURN90LEFT" : "TURN90RIGHT");
    if (movement == ZrLabel8("keep_same_state"))
        animation->PlayAnimation(turn, ZrLabel8());
    else
        animation->PlayAnimationAs(turn, movement, ZrLabel8());
    return false;
}

bool ZrPersonAiComponent::TurnTowardTargetToDir(ZrLabel8 movement)
{
    ZrVec3 position;
    ZrMat3 rotation;
    if (!m_pTargetDirection || !GetObjectTransform(m_pTargetDirection, position, rotation))
        return true;
    return TurnToward(movement, GetSignedAngleToPoint(position), m_fTargetTolerance);
}

void ZrPersonAiComponent::TurnBy(f32 angle)
{
    RotateEntityAboutUp(this, angle);
}

void ZrPersonAiComponent::TurnAtAnimationRate(f32 angle, const ZrVec3* moveTo)
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const ZrEngineControllerSequence* active = animation ? animation->GetActiveSequence() : nullptr;
    const f32 current = active ? active->GetCurrentTime() : 0.0f;
    const f32 start = animation ? animation->GetTimeEntered() : 0.0f;
    const f32 end = animation ? animation->GetEndTime() : 0.0f;
    const f32 duration = start < end ? end - start - FAST_BLEND_TIME
                                     : (active ? active->GetLength() : 0.0f) - FAST_BLEND_TIME;
    const f32 numerator = current + FAST_BLEND_TIME;
    f32 rate = numerator <= 0.0f ? 0.0f : (duration <= 0.0f ? 1.0f : numerator / duration);
    rate = std::min(rate, 1.0f);
    const f32 limit = rate * std::fabs(angle);
    TurnBy(std::clamp(angle, -limit, limit));
    if (moveTo) {
        if (ZrEntity* owner = GetOwnerEntity()) {
            const ZrVec3 p = owner->GetTranslation();
            owner->SetTranslation(ZrVec3(p.m_fX + (moveTo->m_fX - p.m_fX) * rate, p.m_fY + (moveTo->m_fY - p.m_fY) * rate,
                                         p.m_fZ + (moveTo->m_fZ - p.m_fZ) * rate));
        }
    }
}

void ZrPersonAiComponent::FollowHeight(const ZrVec3& target)
{
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return;
    const ZrVec3 p = owner->GetTranslation();
    const ZrVec3 s = GetSegmentStart();
    if (target.m_fZ == p.m_fZ)
        return;
    if (std::fabs(s.m_fX - target.m_fX) < PERSON_EPSILON && std::fabs(s.m_fY - target.m_fY) < PERSON_EPSILON && s.m_fZ == target.m_fZ)
        return;
    const f32 ts = PersonSquaredDistance(target, s);
    if (!(ts > 0.0f))
        return;
    const f32 f = std::sqrt(std::min(ts, PersonSquaredDistance(target, p)) / ts);
    owner->SetTranslation(ZrVec3(p.m_fX, p.m_fY, s.m_fZ + (target.m_fZ - s.m_fZ) * (1.0f - f)));
}

bool ZrPersonAiComponent::MoveAlongPath(bool playAnimation)
{
    if (m_kStateData.m_kPath.empty())
        return true;
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    const ZrVec3 target = m_kStateData.m_kPath.front().m_vPosition;
    const ZrVec3 p = GetOwnerPosition();
    const f32 dist2 = PersonSquaredDistance(p, target);
    const f32 a = GetArrivalDistance(m_kStateData.m_uSpeedIndex);
    const f32 r = std::max(std::min(ScaleByFrameTime(a), g_fCharacterMaxMovementDistance), a);
    const f32 rot2 = g_fStanceMovementRotationDistanceOffset * g_fStanceMovementRotationDistanceOffset;
    const f32 theta = GetSignedAngleToPoint(target);
    const bool q = !animation || animation->IsTurnAllowed();
    if (playAnimation)
        FollowHeight(target);
    m_bHalted = false;
    if (dist2 - r * r < PERSON_EPSILON) {
        m_bHalted = true;
        return true;
    }
    if (animation && animation->IsTurning()) {
        m_bHalted = true;
        const ZrLabel8 current = animation->GetCurrentAnimation();
        const bool turn180 = current == ZrLabel8("TURN180LEFT") || current == ZrLabel8("TURN180RIGHT") ||
                             current == ZrLabel8("TURN180LEFTSTANCESLOWRUN") ||
                             current == ZrLabel8("TURN180RIGHTSTANCESLOWRUN") ||
                             current == ZrLabel8("TURN180STANCEWALK");
        const ZrEngineControllerSequence* active = animation->GetActiveSequence();
        if (turn180 && active && active->GetCurrentTime() < 0.75f * active->GetLength())
            return false;
        TurnAtAnimationRate(theta, nullptr);
        return false;
    }
    if (animation && q && std::fabs(theta) > PERSON_PI / 4.0f && !animation->IsMovingSideways()) {
        m_bHalted = true;
        const bool left = theta > 0.0f;
        const u32 speed = m_kStateData.m_uSpeedIndex;
        const ZrLabel8 plain(left ? "TURN90LEFT" : "TURN90RIGHT");
        bool turning = false;
        if (!animation->IsStanding() && !animation->IsMovingSidewaysOrBackward()) {
            turning = animation->PlayAnimationAs(plain, GetMovementStateLabel(speed), ZrLabel8());
        } else if (dist2 <= rot2) {
            turning = animation->PlayAnimationAs(plain, ZrLabel8("standing"), ZrLabel8());
        } else {
            const bool walking = speed == WALK || speed == STANCE;
            const char* name = left ? (walking ? "TURN90LEFTSTANCEWALK" : "TURN90LEFTSTANCESLOWRUN")
                                    : (walking ? "TURN90RIGHTSTANCEWALK" : "TURN90RIGHTSTANCESLOWRUN");
            // A database without the standing turn turns the person by the plain one.
            turning = animation->PlayAnimation(ZrLabel8(name), ZrLabel8()) ||
                      animation->PlayAnimationAs(plain, ZrLabel8("standing"), ZrLabel8());
        }
        // Without any turn animation he would stand here for ever: he turns at once.
        if (!turning)
            TurnBy(theta);
        return false;
    }
    if (animation && animation->IsBusy())
        return false;
    if (q)
        TurnBy(theta);
    else
        TurnBy(std::clamp(theta, -ScaleByFrameTime(g_fMidMovementRotationLimit),
                          ScaleByFrameTime(g_fMidMovementRotationLimit)));
    return false;
}

bool ZrPersonAiComponent::ExactApproach(const ZrVec3& target, f32 angle)
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    ZrEntity* owner = GetOwnerEntity();
    if (!owner)
        return true;
    if (animation) {
        const ZrLabel8 current = animation->GetCurrentAnimation();
        const bool step = current == ZrLabel8("STEPFORWARD") || current == ZrLabel8("STEPBACKWARD") ||
                          current == ZrLabel8("STEPLEFT") || current == ZrLabel8("STEPRIGHT");
        if (animation->IsTurning() || step) {
            TurnAtAnimationRate(angle, &target);
            m_fWaitUntil = -1.0f;
            return false;
        }
        if (current != ZrLabel8("STANCE")) {
            animation->PlayStance();
            m_fWaitUntil = -1.0f;
            m_fTurnStart = m_fClock;
            return false;
        }
        if (angle - PERSON_PI / 8.0f >= PERSON_EPSILON || angle + PERSON_PI / 8.0f <= -PERSON_EPSILON) {
            animation->PlayAnimationAs(ZrLabel8(angle > 0.0f ? "TURN90LEFT" : "TURN90RIGHT"), ZrLabel8("standing"),
                                       ZrLabel8());
            m_fWaitUntil = -1.0f;
            m_fTurnStart = m_fClock;
            return false;
        }
    }
    const ZrVec3 p = owner->GetTranslation();
    const f32 threshold = std::max(g_fCharacterMinDistanceToBeInPlace, ScaleByFrameTime(0.05f));
    bool stepped = false;
    if (animation && PersonSquaredDistance(p, target) > threshold) {
        const f32 psi = GetSignedAngleToPoint(target);
        const char* name = std::fabs(psi) - 3.0f * PERSON_PI / 4.0f >= PERSON_EPSILON ? "STEPBACKWARD"
                           : psi - PERSON_PI / 16.0f >= PERSON_EPSILON               ? "STEPLEFT"
                           : psi + PERSON_PI / 16.0f <= -PERSON_EPSILON              ? "STEPRIGHT"
                                                                       : "STEPFORWARD";
        stepped = animation->PlayAnimation(ZrLabel8(name), ZrLabel8());
        if (stepped) {
            m_fWaitUntil = -1.0f;
            m_fTurnStart = m_fClock;
        }
    }
    const f32 fraction = std::clamp((m_fClock - m_fTurnStart) / g_fPersonInterpolationLength, 0.0f, 1.0f);
    owner->SetTranslation(ZrVec3(p.m_fX + (target.m_fX - p.m_fX) * fraction, p.m_fY + (target.m_fY - p.m_fY) * fraction,
                                 p.m_fZ + (target.m_fZ - p.m_fZ) * fraction));
    if (stepped || fraction < 1.0f)
        return false;
    if (m_fWaitUntil < 0.0f) {
        m_fWaitUntil = m_fClock + 2.0f * m_fFrameTime;
        return false;
    }
    if (m_fClock < m_fWaitUntil)
        return false;
    m_fWaitUntil = -1.0f;
    m_fTurnStart = 0.0f;
    owner->SetTranslation(target);
    TurnBy(angle);
    return true;
}

void ZrPersonAiComponent::BlockedWayCheck()
{
    const f32 gap = m_fLongRunExtraGap;
    const bool blocked =
        IsPathBlocked(gap + g_fGamePersonaicomponentLookaheadWalk, gap + g_fGamePersonaicomponentLookbackWalk);
    // Drawn every pass, used or not, so the generator's sequence does not depend on the way.
    const u32 drawn = g_kRandomizerGame.Draw();
    if (m_fWalkAdjustmentStep == 0.0f) {
        ZrRandUint random(i32(drawn ^ 123459876u));
        m_fWalkAdjustmentStep = -(random.GetRandomFloat() * 0.01f + 0.02f);
    }
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (blocked) {
        m_fWalkAdjustment =
            std::clamp(m_fWalkAdjustment + m_fWalkAdjustmentStep, -WALK_ADJUSTMENT_LIMIT, WALK_ADJUSTMENT_LIMIT);
        if (animation)
            animation->SetWalkParameter(m_fWalkAdjustment);
        return;
    }
    if (m_fWalkAdjustment == 0.0f) {
        m_fWalkAdjustmentStep = 0.0f;
        return;
    }
    const f32 size = std::fabs(m_fWalkAdjustmentStep);
    m_fWalkAdjustment = m_fWalkAdjustment > 0.0f ? std::max(0.0f, m_fWalkAdjustment - size)
                                                 : std::min(0.0f, m_fWalkAdjustment + size);
    if (animation)
        animation->SetWalkParameter(m_fWalkAdjustment);
    if (m_fWalkAdjustment == 0.0f)
        m_fWalkAdjustmentStep = 0.0f;
}

bool ZrPersonAiComponent::IsPathBlocked(f32 lookAhead, f32 lookBack)
{
    if (std::fabs(m_fLongRunExtraGap) < PERSON_EPSILON) {
        TagPathNodes(m_kCarCheckPoints, ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, g_fGamePersonaicomponentLookaheadCar,
                     0.0f, 0);
        m_kCarCheckNodes.clear();
        for (const ZrPathNode::Point& point : m_kCarCheckPoints)
            m_kCarCheckNodes.push_back(point.m_uNavmeshIndex);
    }
    return ZrMobileAiComponent::IsPathBlocked(lookAhead, lookBack);
}

void ZrPersonAiComponent::OnPathFinished(bool keepState)
{
    ZrMobileAiComponent::OnPathFinished(keepState);
    if (!keepState) {
        if (!EnterQueuedState())
            GoWait(true);
    }
    ClearGraphTaggedNodes();
    if (ZrPathFindingComponent* finder = GetPathFindingComponent()) {
        const ZrPath3DManager* manager = ZrPath3DManager::Get();
        if (manager && manager->IsInitialised()) {
            const ZrDropPoint under = manager->GetClosestWalkablePoint(GetOwnerPosition());
            (void)finder;
            if (under.IsNode())
                TagGraphNode(under.m_uNode);
        }
    }
}

void ZrPersonAiComponent::ClearGraphTaggedNodes()
{
    ZrMobileAiComponent::ClearGraphTaggedNodes();
    if (const ZrPath3DManager* manager = ZrPath3DManager::Get(); manager && manager->IsInitialised()) {
        const ZrPathGraph* graph = manager->GetPathGraph();
        for (const ZrPathNode::Point& point : m_kCarCheckPoints) {
            const u32 node = point.m_uNavmeshIndex;
            if (node == NO_NODE || !graph->IsNode(node))
                continue;
            if (manager->RemoveNodeUser(node) == 0)
                manager->SetNodeFlag(node, ZrPathGraph::FLAG_IS_CAR_PEDESTRANT_CHECK, false);
        }
    }
    m_kCarCheckPoints.clear();
    m_kCarCheckNodes.clear();
}

//-----------------------------------------------------------------------------
// Drag and drop, dialogues
//-----------------------------------------------------------------------------

bool ZrPersonAiComponent::UpdateDragAndDrop()
{
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!m_bDropped)
        return true;
    ZrEntity* owner = ZrEntity::DynamicCast(GetOwner());
    constexpr f32 EPSILON = 1.1920929e-7f;
    const f32 h = m_fDropHeight;
    if (owner && animation && animation->GetTaskState() == ZrPersonAnimationComponent::TASK_STATE_DROP) {
        ZrVec3 at = owner->GetTranslation();
        if (animation->GetStepIndex() == 0) {
            // Falling: down to the drop height by the fall's end, at 9 m/s at least; near it he lands.
            if (m_fDragTime == 0.0f)
                m_fDragTime = animation->GetAnimationEndTime();
            const f32 left = m_fDragTime - animation->GetTime();
            f32 speed = left != 0.0f ? (at.m_fZ - h) / left : 0.0f;
            if (speed > 0.0f && speed < 9.0f)
                speed = 9.0f;
            const f32 z = at.m_fZ - m_fFrameTime * speed;
            if (h + g_fCharDropMinHigh - z > EPSILON) {
                animation->Land();
            } else {
                at.m_fZ = z;
                owner->SetTranslation(at);
            }
        } else if (!m_bLanded) {
            // Landing: on the ground where he was put.
            at.m_fZ = h;
            owner->SetTranslation(at);
            m_bLanded = true;
            m_fDragTime = 0.0f;
        }
        return true;
    }
    if (owner && !m_bLanded) {
        // No landing played (the animation left the drop at once): his height goes halfway to the ground a frame.
        ZrVec3 at = owner->GetTranslation();
        if (at.m_fZ - h >= EPSILON) {
            at.m_fZ = h + (at.m_fZ - h) * 0.5f;
            owner->SetTranslation(at);
            return true;
        }
    }
    // The fall and the landing play out; then he stands and walks on where his planner sends him.
    if (animation && animation->GetCurrentAnimation() != ZrLabel8("STANCE"))
        return true;
    m_bDropped = false;
    ZrMobileAiComponent::OnPathFinished(false);
    ClearGraphTaggedNodes();
    // He stands where he was put: the nearest node is his when it is close enough.
    if (ZrPathFindingComponent* finder = GetPathFindingComponent()) {
        const u32 node = finder->ClaimNearestNode();
        const ZrPath3DManager* manager = ZrPath3DManager::Get();
        if (node != ZrPathFindingComponent::NO_NODE && manager && manager->GetPathGraph())
            m_kTaggedPoints.emplace_back(node, manager->GetPathGraph()->GetNode(node).m_vPosition);
        m_uClaimedDropNode = node;
    }
    if (!EnterQueuedState())
        GoWait(true);
    return true;
}

void ZrPersonAiComponent::LeaveDialogue()
{
    if (IsInDialogueState())
        GoWait(true);
}

//-----------------------------------------------------------------------------
// Go-to requests on volumes, objects and nodes; the turns and queries scripts ask for
//-----------------------------------------------------------------------------

namespace
{
constexpr f32 REQUEST_EPSILON = 1.1920929e-7f;

f32 ClampAngle(f32 angle, f32 limit)
{
    const f32 bound = std::fabs(limit);
    return std::min(std::max(angle, -bound), bound);
}

// The composed local transforms of a node of the owner's model up to and with its root: the person's frame, which
// is valid before the engine's next world update.
bool ComposeNodeTransform(const ZrEntity* owner, const char* name, ZrTransform& out)
{
    const ZrSceneObject* model = owner ? owner->GetSceneObject() : nullptr;
    const ZrSceneGraphNode* node = model ? model->GetSceneGraphNode(ZrString8(name)) : nullptr;
    const EnAVObject* bone = node ? node->GetEngineObject() : nullptr;
    const ZrSceneGraphNode* root = model ? model->GetSceneGraphRoot() : nullptr;
    const EnAVObject* top = root ? root->GetEngineObject() : nullptr;
    if (!bone)
        return false;
    ZrTransform composed = ZrTransform::FromEngine(bone->GetLocalTransform());
    for (const EnAVObject* at = bone; at != top && at->GetParent();) {
        at = at->GetParent();
        composed = ZrTransform::FromEngine(at->GetLocalTransform()) * composed;
    }
    out = composed;
    return true;
}

// Wrapped into [-pi, pi] once each way.
f32 WrapOnce(f32 angle)
{
    constexpr f32 PI = 3.14159265358979f;
    if (angle > PI)
        return angle - 2.0f * PI;
    if (angle < -PI)
        return angle + 2.0f * PI;
    return angle;
}
} // namespace

bool ZrPersonAiComponent::GoToTargetVolume(ZrTargetVolume* volume, bool usePathFinder, bool reserve, bool faceVolume,
                                           bool immediate, u32 speed, i32 pathMode)
{
    ZrEntity* owner = GetOwnerEntity();
    ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    if (!level || speed > STANCE)
        return false;
    if (ZrPeopleCollisionsSolverManager* solver = ZrPeopleCollisionsSolverManager::FindInLevel(level))
        solver->ReleaseReservation(owner);
    ZrVec3 point;
    if (!GetPointInTargetVolume(point, volume, reserve))
        return false;
    m_fLongRunExtraGap = speed >= SLOW_RUN && speed <= SPRINT ? g_fPlayerLongRunExtraGap : 0.0f;
    ZrVec3 direction(FLT_MAX, FLT_MAX, FLT_MAX);
    ZrVec3 position;
    ZrMat3 rotation;
    if (faceVolume && GetObjectTransform(volume, position, rotation))
        direction = ZrVec3(rotation[0], rotation[3], rotation[6]);
    return MoveToPoint(point, direction, usePathFinder, immediate, speed, pathMode);
}

bool ZrPersonAiComponent::GoToObject(ZrObject* object, bool usePathFinder, bool immediate, u32 speed, i32 pathMode)
{
    if (!object) {
        ZR_LOG_ERROR("ZrPersonAiComponent::GoToObject: pObject is NULL!\n");
        return false;
    }
    ZrVec3 position;
    ZrMat3 rotation;
    if (!GetObjectTransform(object, position, rotation))
        return false;
    return GoToPoint(position, usePathFinder, immediate, speed, pathMode);
}

bool ZrPersonAiComponent::GoToEntityNode(ZrLabel8 entity, const ZrString8& node, bool immediate)
{
    const ZrEntity* owner = GetOwnerEntity();
    const ZrEntity* target = FindEntityByLabel(owner ? owner->GetActivity() : nullptr, entity);
    if (!target)
        return false;
    ZrTransform placed;
    if (!ComposeNodeTransform(target, node.CStr(), placed))
        return false;
    const ZrMat3& r = placed.m_mRotation;
    return MoveToPoint(placed.m_vTranslation, ZrVec3(r[0], r[3], r[6]), true, immediate, WALK, ADD_TARGET_NODE);
}

bool ZrPersonAiComponent::GoNearEntity(ZrLabel8 entity, bool immediate)
{
    return GoToEntityNode(entity, ZrString8("D_Bip01_Ground"), immediate);
}

bool ZrPersonAiComponent::GoToChairForServing(ZrLabel8 entity, bool immediate)
{
    return GoToEntityNode(entity, ZrString8("D_Bip01_Ground_Waiter"), immediate);
}

bool ZrPersonAiComponent::ForceFollowPathFinalDirectionByObject(ZrObject* object)
{
    PersonStateData* walk = nullptr;
    if (IsInFsmState(FollowPathState()))
        walk = &m_kStateData;
    else if (GetNextFsmState() == &FollowPathState())
        walk = &m_kQueuedStateData;
    if (!walk) {
        ZR_LOG_ERROR("FOLLOW_PATH state not found\n");
        return false;
    }
    ZrVec3 position;
    ZrMat3 rotation;
    if (!GetObjectTransform(object, position, rotation))
        return false;
    const f32 dx = position.m_fX - walk->m_kDestination.m_fX, dy = position.m_fY - walk->m_kDestination.m_fY,
              dz = position.m_fZ - walk->m_kDestination.m_fZ;
    const f32 length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The object on the destination gives no direction: the walk keeps its own.
    if (!(length > REQUEST_EPSILON))
        return false;
    walk->m_kTargetPosition = ZrVec3(dx / length, dy / length, dz / length);
    return true;
}

void ZrPersonAiComponent::ForceRotationToLookAt(const ZrVec3& point, f32 limit)
{
    if (PersonPointUnset(point))
        return;
    TurnBy(ClampAngle(GetSignedAngleToPoint(point), limit));
}

void ZrPersonAiComponent::ForceRotationToFaceDirection(const ZrVec3& direction, f32 limit)
{
    if (PersonPointUnset(direction))
        return;
    TurnBy(ClampAngle(GetAngleToDirection(direction), limit));
}

bool ZrPersonAiComponent::IsInTargetDirection(const ZrVec3& point, f32 angle) const
{
    return std::fabs(GetSignedAngleToPoint(point)) - angle <= -REQUEST_EPSILON;
}

bool ZrPersonAiComponent::IsMale() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation && animation->IsMale();
}

bool ZrPersonAiComponent::IsFemale() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation && animation->IsFemale();
}

bool ZrPersonAiComponent::IsKid() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation && animation->IsKid();
}

bool ZrPersonAiComponent::IsSit() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation ? animation->IsSitting() || m_bSitting : m_bSitting;
}

bool ZrPersonAiComponent::IsActing() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation && animation->IsActing();
}

bool ZrPersonAiComponent::IsCurrentStateNonStoppable() const
{
    const ZrPersonAnimationComponent* animation = GetAnimationComponent();
    return animation && animation->IsStateNotStoppable();
}

u32 ZrPersonAiComponent::GetUrgency(const ZrVec3& point) const
{
    if (!IsMale())
        return 0;
    const f32 squared = PersonSquaredDistance(GetOwnerPosition(), point);
    if (squared > g_fMidUrgMaxDist * g_fMidUrgMaxDist)
        return 2;
    if (squared > g_fLowUrgMaxDist * g_fLowUrgMaxDist)
        return 1;
    return 0;
}

bool ZrPersonAiComponent::FillCurrentPointInfo(ZrDropPoint* out) const
{
    if (!out)
        return false;
    const ZrPath3DManager* paths = ZrPath3DManager::Get();
    if (HasMultiPointPath()) {
        const ZrPathNode::Point& next = m_kStateData.m_kPath.front();
        const ZrVec3& at = next.m_vPosition;
        const u32 status = paths ? paths->GetNodeStatus(next.m_uNavmeshIndex) : 0u;
        *out = ZrDropPoint(i32(status), at.m_fX, at.m_fY, at.m_fZ, u16(next.m_uNavmeshIndex));
        return true;
    }
    *out = paths ? paths->GetClosestDropArea(GetOwnerPosition()) : ZrDropPoint();
    return true;
}

//-----------------------------------------------------------------------------
// The head's look-at target
//-----------------------------------------------------------------------------

bool ZrPersonAiComponent::SetTargetToLookAt(ZrObject* object)
{
    m_kLookAtTarget = object;
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->SetHeadRotationActive(object != nullptr);
    if (!object) {
        m_fHeadYaw = m_fHeadPitch = 0.0f;
        m_fHeadTurnYaw = m_fHeadTurnPitch = 0.0f;
        if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
            animation->SetHeadRotation(0.0f, 0.0f);
    }
    return true;
}

bool ZrPersonAiComponent::GetHeadAnglesTo(ZrObject* object, f32& yaw, f32& pitch) const
{
    ZrTransform head;
    if (!object || !ComposeNodeTransform(GetOwnerEntity(), "Bip01 Head", head))
        return false;
    // A person's head, else the object's own position.
    ZrVec3 target;
    ZrMat3 rotation;
    auto* entity = ZrRttiKindCast<ZrEntity>(object);
    const ZrPersonAiComponent* other = FindIn(entity);
    ZrTransform otherHead;
    if (other && ComposeNodeTransform(entity, "Bip01 Head", otherHead))
        target = otherHead.m_vTranslation;
    else if (!GetObjectTransform(object, target, rotation))
        return false;
    const ZrVec3& at = head.m_vTranslation;
    const f32 dx = target.m_fX - at.m_fX, dy = target.m_fY - at.m_fY, dz = target.m_fZ - at.m_fZ;
    // The skeleton's bones face along their negative second axis (the motions are keyed so), the head too.
    const ZrMat3& r = head.m_mRotation;
    const f32 fx = -r[1], fy = -r[4], fz = -r[7];
    yaw = WrapOnce(ZrApproxAtan2(dy, dx) - ZrApproxAtan2(fy, fx));
    // The pitch is the rise over the level distance: measured against x alone it would swing by a half turn for a
    // head facing along y with its target beside it.
    const f32 level = std::sqrt(dx * dx + dy * dy), faceLevel = std::sqrt(fx * fx + fy * fy);
    pitch = WrapOnce(ZrApproxAtan2(dz, level) - ZrApproxAtan2(fz, faceLevel));
    return true;
}

bool ZrPersonAiComponent::IsLookAtTargetWithinRange(ZrObject* object, f32 maxYaw, f32 maxPitch) const
{
    f32 yaw = 0.0f, pitch = 0.0f;
    if (!GetHeadAnglesTo(object, yaw, pitch))
        return false;
    return std::fabs(yaw) < maxYaw && std::fabs(pitch) < maxPitch;
}

void ZrPersonAiComponent::UpdateHeadLookAt()
{
    f32 yaw = 0.0f, pitch = 0.0f;
    if (m_kLookAtTarget && !GetHeadAnglesTo(m_kLookAtTarget.Get(), yaw, pitch))
        yaw = pitch = 0.0f;
    m_fHeadYaw = yaw;
    m_fHeadPitch = pitch;
    if (!m_kLookAtTarget)
        return;
    // The angles are measured from the head as its layers already turn it: handed on as they are, the head would
    // stop part way, where its turn equals what is left. The turn grows by half of what is left each update (a
    // whole step overshoots, the layers following one update late), bounded by the layers' limits.
    const f32 maxYaw = ZrPersonAnimationComponent::GetHeadMaxAngle(true);
    const f32 maxPitch = ZrPersonAnimationComponent::GetHeadMaxAngle(false);
    m_fHeadTurnYaw = std::clamp(m_fHeadTurnYaw + 0.5f * yaw, -maxYaw, maxYaw);
    m_fHeadTurnPitch = std::clamp(m_fHeadTurnPitch + 0.5f * pitch, -maxPitch, maxPitch);
    ZrPersonAnimationComponent* animation = GetAnimationComponent();
    if (!animation || !animation->IsHeadRotationAllowed()) {
        // The layers cannot turn the head now: what is measured is the whole turn, and nothing piles up meanwhile.
        m_fHeadTurnYaw = std::clamp(yaw, -maxYaw, maxYaw);
        m_fHeadTurnPitch = std::clamp(pitch, -maxPitch, maxPitch);
    }
    if (animation)
        animation->SetHeadRotation(m_fHeadTurnYaw, m_fHeadTurnPitch);
}

//-----------------------------------------------------------------------------
// Copying another person's machine
//-----------------------------------------------------------------------------

namespace
{
// The copy of one state's data for CopyStateFrom; false for a state that is not copied.
bool CopyStateData(const ZrFsmStateBase* state, const ZrPersonAiComponent::PersonStateData& from,
                   ZrPersonAiComponent::PersonStateData& to)
{
    using C = ZrPersonAiComponent;
    to = C::PersonStateData();
    if (!state)
        return false;
    if (state == &C::DialogueModeState())
        return true;
    const bool walk = state == &C::FollowPathState();
    const bool drag = state == &C::DragAndDropState();
    const bool xml = state == &C::XmlLoadedState();
    if (!walk && !drag && !xml)
        return false;
    to.m_kPath = from.m_kPath;
    to.m_kDestination = from.m_kDestination;
    to.m_kTargetPosition = from.m_kTargetPosition;
    to.m_iMode = from.m_iMode;
    to.m_pTargetEntity = from.m_pTargetEntity;
    to.m_uSpeedIndex = from.m_uSpeedIndex;
    if (!xml) {
        to.m_uFlag = from.m_uFlag;
        to.m_fParameter = from.m_fParameter;
    }
    if (!walk) {
        to.m_kAnimation = from.m_kAnimation;
        to.m_kSpecial = from.m_kSpecial;
        to.m_kNoExit = from.m_kNoExit;
        to.m_pDefinition = from.m_pDefinition;
    }
    return true;
}
} // namespace

void ZrPersonAiComponent::CopyStateFrom(const ZrPersonAiComponent& other)
{
    if (&other == this)
        return;
    Reset();
    SetClock(other.GetClock());
    PersonStateData data;
    const ZrFsmStateBase* current = other.GetCurrentFsmState();
    if (CopyStateData(current, other.m_kStateData, data)) {
        EnterStateNow(*current, data);
        if (current == &XmlLoadedState() && data.m_pDefinition)
            m_bXmlStarted = true;
    }
    const ZrFsmStateBase* next = other.GetNextFsmState();
    if (CopyStateData(next, other.m_kQueuedStateData, data))
        QueueState(*next, data);
    m_kPreviousStateData.m_kAnimation = other.m_kPreviousStateData.m_kAnimation;
    m_kPreviousStateData.m_kSpecial = other.m_kPreviousStateData.m_kSpecial;
    m_kPreviousStateData.m_kNoExit = other.m_kPreviousStateData.m_kNoExit;
    m_kPreviousStateData.m_pDefinition = other.m_kPreviousStateData.m_pDefinition;
}
