// ZrJournalistAiComponent: the journalist's two camcorder states.
#include "ai/ZrJournalistAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "core/ZrMat3.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "world/ZrJournalistAnimationComponent.h"

namespace
{
const char* const GROUND_NODE = "D_Bip01_Ground";
const char* const HANDLE_NODE = "D_Handle";

void BuildJournalistAi(ZrRttiGenericClass* type)
{
    using J = ZrJournalistAiComponent;
    ZrRttiRegisterMethod<J, &J::DoUseBigCamcoder>(type, "DoUseBigCamcoder");
    ZrRttiRegisterMethod<J, &J::DoUseSmallCamcoder>(type, "DoUseSmallCamcoder");
}

ZrSceneGraphNode* FindNode(const ZrEntity* entity, const char* name)
{
    const ZrSceneObject* model = entity ? entity->GetSceneObject() : nullptr;
    return model ? model->GetSceneGraphNode(ZrString8(name)) : nullptr;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrJournalistAiComponent, "ZrJournalistAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrJournalistAiComponent, 6, BuildJournalistAi)

ZrJournalistAiComponent::ZrJournalistAiComponent() : m_kSavedHandle(ZrTransform::Zero()) {}

ZrJournalistAiComponent::~ZrJournalistAiComponent() = default;

const ZrFsmStateBase& ZrJournalistAiComponent::BigCamcorderState()
{
    static const ZrFsmState<ZrJournalistAiComponent> s_kState("using camcoder",
                                                              &ZrJournalistAiComponent::UpdateBigCamcorder);
    return s_kState;
}

const ZrFsmStateBase& ZrJournalistAiComponent::SmallCamcorderState()
{
    static const ZrFsmState<ZrJournalistAiComponent> s_kState("using small camcoder",
                                                              &ZrJournalistAiComponent::UpdateSmallCamcorder);
    return s_kState;
}

bool ZrJournalistAiComponent::DoUseBigCamcoder(ZrLabel8 camcorder, bool immediate)
{
    return Request(BigCamcorderState(), camcorder, immediate);
}

bool ZrJournalistAiComponent::DoUseSmallCamcoder(ZrLabel8 camcorder, bool immediate)
{
    return Request(SmallCamcorderState(), camcorder, immediate);
}

bool ZrJournalistAiComponent::Request(const ZrFsmStateBase& state, ZrLabel8 camcorder, bool immediate)
{
    PersonStateData data;
    data.m_uSpeedIndex = WALK;
    data.m_iMode = 0;
    const ZrEntity* owner = GetOwnerEntity();
    const ZrActivity* activity = owner ? owner->GetActivity() : nullptr;
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    data.m_pTargetEntity = interpreter ? ZrRttiKindCast<ZrEntity>(interpreter->TryGetLevelObject(camcorder)) : nullptr;
    return RequestState(state, data, immediate);
}

ZrJournalistAnimationComponent* ZrJournalistAiComponent::GetJournalistAnimation() const
{
    return ZrRttiKindCast<ZrJournalistAnimationComponent>(GetAnimationComponent());
}

bool ZrJournalistAiComponent::IsFilming(bool big) const
{
    const ZrJournalistAnimationComponent* animation = GetJournalistAnimation();
    using Camera = ZrJournalistAnimationComponent;
    const u32 wanted = big ? Camera::CAMCORDER_BIG : Camera::CAMCORDER_SMALL;
    return animation && animation->GetCamcorder() == wanted;
}

bool ZrJournalistAiComponent::UpdateCamcorder(bool big)
{
    ZrJournalistAnimationComponent* animation = GetJournalistAnimation();
    PersonStateData& data = GetStateData();
    ZrEntity* camcorder = data.m_pTargetEntity;
    // Hands that hold something cannot film (the animation table names no object one films seated with).
    const ZrLabel8 object = animation ? animation->GetObjectLabel() : ZrLabel8();
    const bool handsFree = object.IsEmpty() || object == ZrLabel8("none");
    if (!animation || !camcorder || !handsFree || IsSit()) {
        OnPathFinished(false);
        return true;
    }
    const bool filming = IsFilming(big);
    if (GetNextFsmState()) {
        if (filming) {
            animation->PlayStance();
            animation->RequestLeave();
            return true;
        }
        PutCamcorderBack();
        SetCurrentStateLocked(false);
        EnterQueuedState();
        return true;
    }
    if (!filming) {
        // A camcorder without its ground spot is filmed with from where he stands.
        if (data.m_kPath.empty())
            if (const ZrSceneGraphNode* ground = FindNode(camcorder, GROUND_NODE)) {
                const ZrTransform spot = ground->GetWorldTransform();
                data.m_kPath.assign(1, ZrPathNode::Point(spot.m_vTranslation));
                data.m_kDestination = spot.m_vTranslation;
                const ZrMat3& r = spot.m_mRotation;
                data.m_kTargetPosition = ZrVec3(r[0], r[3], r[6]);
            }
        if (!data.m_kPath.empty() && !AdvanceOnPath())
            return true;
        const bool entered = big ? animation->AimBig(0.0f) : animation->AimSmall(0.0f);
        if (entered) {
            SetCurrentStateLocked(true);
            data.m_iMode = 1;
            m_fTakeTime = GetGameTime() + g_fCharacterSlowBlendTime + GetFrameTime();
        }
        return true;
    }
    if (data.m_iMode == 0 || m_fTakeTime > GetGameTime() + 0.5f * GetFrameTime())
        return true;
    TakeCamcorder(camcorder);
    data.m_iMode = 0;
    return true;
}

void ZrJournalistAiComponent::TakeCamcorder(ZrEntity* camcorder)
{
    ZrSceneGraphNode* handle = FindNode(camcorder, HANDLE_NODE);
    ZrSceneGraphNode* hand = DummyNode(ZrLabel8("right_hand_dummy"));
    // Without a grip, or a hand to hold it, he films with it where it stands.
    if (!handle || !hand)
        return;
    const ZrTransform saved = handle->GetWorldTransform();
    if (!AttachToPerson(camcorder, hand, handle))
        return;
    m_kSavedHandle = saved;
    m_kCamcorder = camcorder;
}

void ZrJournalistAiComponent::PutCamcorderBack()
{
    if (m_kSavedHandle.IsZero())
        return;
    const ZrRefPtr<ZrEntity> camcorder = m_kCamcorder;
    if (ZrSceneGraphNode* handle = FindNode(camcorder.Get(), HANDLE_NODE)) {
        DetachFromPerson(camcorder.Get(), handle, false);
        handle->SetLocalFromWorldTransform(m_kSavedHandle);
    }
    m_kSavedHandle = ZrTransform::Zero();
    m_kCamcorder = nullptr;
}

void ZrJournalistAiComponent::Reset()
{
    // A held camcorder goes back first: once its saved place is forgotten it would stay in his hand.
    PutCamcorderBack();
    ZrPersonAiComponent::Reset();
    m_kSavedHandle = ZrTransform::Zero();
}

void ZrJournalistAiComponent::RemoveAllInteractiveObjects(bool resetChair)
{
    if (IsInFsmState(BigCamcorderState()))
        PutCamcorderBack();
    ZrPersonAiComponent::RemoveAllInteractiveObjects(resetChair);
}
