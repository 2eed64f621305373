// ZrBallEntity: its descriptor and its making from the description files, the landing marker and the golden model, the
// state machine with its physics actor, the state steps, ownership and touches, teleports, kicks through the
// trajectory simulator, the records' queries and playback, the landing marker's walk and the ball's sounds.
#include "match/ZrBallEntity.h"

#include "animation/ZrIds.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrWeatherManager.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrQuaternion.h"
#include "core/ZrXmlNode.h"
#include "match/ZrBallPhysicsActor.h"
#include "match/ZrBallSettings.h"
#include "match/ZrBallTrajectorySimulator.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchSoundComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "core/ZrDelegateList.h"
#include "physics/ZrPhysicsActor.h"
#include "physics/ZrPhysicsContactPair.h"
#include "physics/ZrPhysicsObjectsComponent.h"
#include "physics/ZrPhysicsScene.h"
#include "physics/ZrPhysicsSceneComponent.h"
#include "physics/ZrPhysicsShape.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrActivity.h"
#include "scene/ZrModel.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPlaceComponent.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <thread>

namespace
{
void BuildBallEntity(ZrRttiGenericClass* type)
{
    using B = ZrBallEntity;
    ZrRttiRegisterMethod<B, &B::Stop>(type, "Stop");
    ZrRttiRegisterMethod<B, &B::Teleport>(type, "Teleport");
    ZrRttiRegisterMethod<B, &B::ResetAndTeleport>(type, "ResetAndTeleport");
}

void BuildBallEntityDescriptor(ZrRttiGenericClass* type)
{
    using D = ZrBallEntity::Descriptor;
    ZrRttiRegisterMethod<D, &D::Prop_GetPitchType>(type, "Prop_GetPitchType");
    ZrRttiRegisterMethod<D, &D::Prop_SetPitchType>(type, "Prop_SetPitchType");
    ZrRttiRegisterMethod<D, &D::Prop_GetTrajectorySceneTag>(type, "Prop_GetTrajectorySceneTag");
    ZrRttiRegisterMethod<D, &D::Prop_SetTrajectorySceneTag>(type, "Prop_SetTrajectorySceneTag");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallEntity, "ZrBallEntity", ZrEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrBallEntity, 6,
                             BuildBallEntity)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBallEntity::Descriptor, "ZrBallEntity::Descriptor", ZrEntity::Descriptor,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrBallEntity_Descriptor, 6, BuildBallEntityDescriptor)


namespace
{
const ZrConstString16 NAME_PITCH{u"pitch"};
const ZrConstString16 NAME_TRAJECTORY_SIMULATOR{u"trajectory_simulator"};
const ZrConstString16 NAME_TAG{u"tag"};

ZrLabel8 LabelOf(const ZrString8& text)
{
    return text.Length() ? ZrLabel8(text) : ZrLabel8();
}

const ZrLabel8& BallInHands()
{
    static const ZrLabel8 label("ball_in_hands");
    return label;
}

f32 Length(const ZrVec3& v)
{
    return std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
}

ZrVec3 Lerp(const ZrVec3& a, const ZrVec3& b, f32 t)
{
    return ZrVec3(a.m_fX + (b.m_fX - a.m_fX) * t, a.m_fY + (b.m_fY - a.m_fY) * t, a.m_fZ + (b.m_fZ - a.m_fZ) * t);
}
} // namespace

ZrBallEntity::ZrBallEntity() = default;
ZrBallEntity::~ZrBallEntity()
{
    if (m_spContactScene)
        m_spContactScene->GetContactDelegates().Remove(ZrDelegate(this, &ZrBallEntity::OnSceneContact));
}

bool ZrBallEntity::Descriptor::StreamLoad(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamLoad(stream))
        return false;
    m_strPitchType = ZrString8();
    m_strTrajectorySceneTag = ZrString8();
    ZrXmlNode* node = stream.GetCurrentLoadNode();
    if (!node)
        return true;
    ZrString16 text;
    bool found = false;
    if (!stream.ReadOptionalAttribute(node, NAME_PITCH, text, found))
        return false;
    if (found)
        m_strPitchType = ZrToUtf8(text);
    if (ZrXmlNode* simulator = node->FindChild(NAME_TRAJECTORY_SIMULATOR)) {
        found = false;
        text = ZrString16();
        if (!stream.ReadOptionalAttribute(simulator, NAME_TAG, text, found))
            return false;
        if (text.Length() == 0) {
            stream.ReportError(ZrString8("Cannot specify an empty tag for the trajectory simulator"));
            return false;
        }
        m_strTrajectorySceneTag = ZrToUtf8(text);
    }
    return true;
}

bool ZrBallEntity::Descriptor::StreamSave(ZrGameStream& stream)
{
    if (!ZrEntity::Descriptor::StreamSave(stream))
        return false;
    ZrXmlNode* node = stream.GetCurrentSaveNode();
    if (!node)
        return true;
    if (m_strPitchType.Length())
        ZrGameStream::WriteStringAttribute(node, NAME_PITCH, m_strPitchType);
    if (m_strTrajectorySceneTag.Length()) {
        ZrRefPtr<ZrXmlNode> child = node->AddChild(NAME_TRAJECTORY_SIMULATOR);
        ZrGameStream::WriteStringAttribute(child.Get(), NAME_TAG, m_strTrajectorySceneTag);
    }
    return true;
}

void ZrBallEntity::FillCreationParameters(ZrParameterTable* table, const ZrStringBase8* pitchName, bool competition,
                                          const ZrWeatherManager* weather)
{
    if (!table)
        return;
    auto text = [](const ZrStringBase8& value) {
        ZrString16 wide;
        wide.FromUtf8(value);
        return wide;
    };
    if (pitchName) {
        table->SetParam(ZrString8(g_kBallEntityPitchTypeParam), text(*pitchName));
        ZrString8 format;
        format.FromUtf16(g_kBallEntityTrajSimTagParamFormat);
        table->SetParam(ZrString8(g_kBallEntityTrajSimTagParam), text(format.Arg(ZrString8(*pitchName).CStr())));
    }
    table->SetParam(ZrString8(g_kBallEntityCompetitionTypeParam), ZrString16(competition ? u"CHL_" : u""));
    if (!weather)
        return;
    const char16_t* kind = u"Dry";
    if (!competition && weather->GetSeason() == 0)
        kind = u"Snow";
    else if (weather->GetWeather() == 4)
        kind = u"Rain";
    else if (weather->GetWeather() == 5)
        kind = u"Snow";
    table->SetParam(ZrString8(g_kBallEntityWeatherTypeParam), ZrString16(kind));
}

ZrRefPtr<ZrBallEntity> ZrBallEntity::Create(ZrLabel8 pitchType, bool physical, ZrActivity* activity, u32 priority,
                                            bool withReplay, bool competition, const ZrPath& description)
{
    ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
    ZrString8 pitchName;
    const ZrPitchInfo* pitch = nullptr;
    if (physical) {
        ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        if (!pitches || !pitches->IsInitialized()) {
            ZR_LOG_ERROR("%s", "Cannot create a ball with physical properties: ZrPitchUtility is not initialized\n");
            return ZrRefPtr<ZrBallEntity>();
        }
        pitch = pitches->FindPitch(pitchType);
        if (!pitch) {
            ZR_LOG_ERROR("%s", "Cannot create a ball with physical properties: cannot find a pitch with the given "
                               "type\n");
            return ZrRefPtr<ZrBallEntity>();
        }
        pitchName = pitch->m_strName;
    }
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    FillCreationParameters(
        table.Get(), physical ? &pitchName : nullptr, competition,
        level ? static_cast<const ZrWeatherManager*>(level->GetComponentByRtti(ZrWeatherManager::GetStaticRtti()))
              : nullptr);
    const ZrPath path = description.IsValid() && !description.IsEmpty()
                            ? description
                            : ZrPath(physical ? g_kBallEntityPhysicsPath : g_kBallEntityNoPhysicsPath);
    // The loader names a missing file or a file without a ball itself.
    ZrRefPtr<ZrObject> loaded = ZrEntityFactory::CreateFromStream(table.Get(), path, GetStaticRtti(), nullptr);
    ZrRefPtr<ZrBallEntity> ball(static_cast<ZrBallEntity*>(loaded.Get()));
    if (!ball)
        return ball;
    if (physical && !ball->JoinPhysicsScene(*pitch, activity))
        return ZrRefPtr<ZrBallEntity>();
    if (withReplay) {
        ZrRefPtr<ZrReplayTimeLineComponent> replay(new ZrReplayTimeLineComponent());
        replay->SetTimeLineType(ZrReplayTimeLineComponent::TIME_LINE_TRANSFORM);
        ball->AttachComponent(replay.Get());
    }
    if (!activity || !activity->AttachEntity(ball.Get(), priority)) {
        // A ball that joins no activity leaves no body in the scene.
        ball->LeavePhysicsScene();
        ZR_LOG_ERROR("Cannot attach %s to %s\n", ball->GetName().CStr(),
                     activity ? activity->GetName().CStr() : "no activity");
        return ZrRefPtr<ZrBallEntity>();
    }
    return ball;
}

bool ZrBallEntity::JoinPhysicsScene(const ZrPitchInfo& pitch, const ZrActivity* activity)
{
    const ZrLevel* level = activity ? activity->GetLevel() : nullptr;
    ZrPhysicsObjectsComponent* objects = ZrPhysicsObjectsComponent::FindIn(this);
    if (!objects) {
        ZR_LOG_ERROR("Cannot find a %s in %s\n", "ZrPhysicsObjectsComponent", GetName().CStr());
        return false;
    }
    ZrPhysicsActor* actor =
        static_cast<ZrPhysicsActor*>(objects->GetPhysicsObjectByRtti(ZrPhysicsActor::GetStaticRtti()));
    if (!actor) {
        ZR_LOG_ERROR("Cannot find a %s in %s\n", "ZrPhysicsActor", GetName().CStr());
        return false;
    }
    if (!level) {
        ZR_LOG_ERROR("Cannot initialize %s: %s is not attached to the level\n", GetName().CStr(),
                     activity ? activity->GetName().CStr() : "no activity");
        return false;
    }
    auto* component = ZrRttiKindCast<ZrPhysicsSceneComponent>(level->GetComponentByName(pitch.m_strPhysicsScene));
    ZrPhysicsScene* scene = component ? component->GetPhysicsScene() : nullptr;
    if (!scene) {
        ZR_LOG_ERROR("Cannot find a physics scene component: \"%s\"\n", pitch.m_strPhysicsScene.CStr());
        return false;
    }
    if (!scene->AttachPhysicsObject(actor)) {
        ZR_LOG_ERROR("Cannot attach %s to %s\n", actor->GetDebugName().CStr(), scene->GetDebugName().CStr());
        return false;
    }
    m_spJoinedActor = actor;
    // A ball of an activity the logic pause holds (the match's) flies on in this scene only while it runs.
    if (activity->StopsUnderLogicPause())
        component->SetStopsUnderLogicPause(true);
    if (ActivatePhysics(ZrRttiKindCast<ZrBallPhysicsActor>(actor), pitch))
        return true;
    LeavePhysicsScene();
    return false;
}

void ZrBallEntity::LeavePhysicsScene()
{
    if (!m_spJoinedActor)
        return;
    DeactivatePhysics();
    if (ZrPhysicsScene* scene = m_spJoinedActor->GetPhysicsScene())
        scene->DetachPhysicsObject(m_spJoinedActor.Get());
    m_spJoinedActor = nullptr;
}

bool ZrBallEntity::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::Initialize(descriptor, context))
        return false;
    const Descriptor* own = descriptor && ZrRttiClass::IsKindOf(descriptor->GetRtti(), Descriptor::GetStaticRtti())
                                ? static_cast<const Descriptor*>(descriptor)
                                : nullptr;
    m_kPitchType = own ? LabelOf(own->m_strPitchType) : ZrLabel8();
    m_kTrajectorySceneTag = own ? LabelOf(own->m_strTrajectorySceneTag) : ZrLabel8();
    return true;
}

void ZrBallEntity::CreateDescriptor(ZrRefPtr<ZrDescriptor>& out)
{
    out = new Descriptor();
}

bool ZrBallEntity::AttachToLevel()
{
    if (!ZrEntity::AttachToLevel())
        return false;
    ZrMatchActivity* match = ZrRttiKindCast<ZrMatchActivity>(GetActivity());
    if (!match || match->IsReducedMode() || m_kBallTarget)
        return true;
    // The marker's scene comes from the game's data folder; without it (the scene cache says why) the ball plays on
    // without a marker.
    ZrRefPtr<ZrEntity> target =
        ZrEntityFactory::CreateSimpleModel(ZrPath(g_kBallEntityBallTargetEsf), ZrEntity::GetStaticRtti());
    if (!target)
        return true;
    target->SetName(ZrString8("BallTarget"));
    if (!match->AttachEntity(target.Get(), PRIORITY_BALL_TARGET)) {
        ZR_LOG_ERROR("Cannot attach %s to %s\n", target->GetName().CStr(), match->GetName().CStr());
        return false;
    }
    target->SetVisible(false);
    m_kBallTarget = target;
    return true;
}

bool ZrBallEntity::DetachFromLevel(bool value)
{
    // The ball's body leaves the scene it joined at creation.
    LeavePhysicsScene();
    if (m_kBallTarget) {
        if (ZrActivity* activity = m_kBallTarget->GetActivity())
            activity->DetachEntity(m_kBallTarget.Get());
        m_kBallTarget = nullptr;
    }
    return ZrEntity::DetachFromLevel(value);
}

f32 ZrBallEntity::GetRadius() const
{
    return m_pPhysicsActor ? g_fBallRadius : GetBoundingSphere().GetRadius();
}

bool ZrBallEntity::ActivatePhysics(ZrBallPhysicsActor* actor, const ZrPitchInfo& pitch)
{
    DeactivatePhysics();
    m_pPhysicsActor = actor;
    if (actor && actor->AreContactsReported()) {
        m_spContactScene = actor->GetPhysicsScene();
        m_spContactScene->GetContactDelegates().Add(ZrDelegate(this, &ZrBallEntity::OnSceneContact));
    }
    if (m_kTrajectorySceneTag.IsEmpty())
        return true;
    if (!actor) {
        ZR_LOG_ERROR("Cannot initialize the trajectory simulator for %s: cannot find a physics actor\n",
                     GetName().CStr());
        return false;
    }
    const ZrIds* ids = ZrIds::Instance();
    std::unique_ptr<ZrBallTrajectorySimulator> simulator(new ZrBallTrajectorySimulator());
    if (!simulator->Initialize(GetName(), actor->GetPhysicsScene(), actor, m_kTrajectorySceneTag, pitch,
                               ids ? ids->GetMaxBallPinZ() : 0.0f)) {
        ZR_LOG_ERROR("Cannot initialize the trajectory simulator for %s\n", GetName().CStr());
        return false;
    }
    m_pSimulator = std::move(simulator);
    return true;
}

void ZrBallEntity::DeactivatePhysics()
{
    if (m_pSimulator)
        m_pSimulator->Shutdown();
    m_pSimulator.reset();
    m_bPending = false;
    if (m_spContactScene)
        m_spContactScene->GetContactDelegates().Remove(ZrDelegate(this, &ZrBallEntity::OnSceneContact));
    m_spContactScene = nullptr;
    m_pPhysicsActor = nullptr;
}

bool ZrBallEntity::HasTrajectorySimulator() const
{
    return m_pSimulator && m_pSimulator->IsInitialized();
}

ZrVec3 ZrBallEntity::GetLinearVelocity() const
{
    return m_pPhysicsActor ? m_pPhysicsActor->GetLinearVelocity() : ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrBallEntity::SetLinearVelocity(const ZrVec3& velocity)
{
    if (m_pPhysicsActor && m_pPhysicsActor->GetNxActor())
        m_pPhysicsActor->SetLinearVelocity(velocity);
}

void ZrBallEntity::ApplyShotVelocity(const ZrVec3& velocity)
{
    SetLinearVelocity(velocity);
    Play("BALL_SHOT", SoundIntensity(velocity), false);
}

bool ZrBallEntity::InstallModel(ZrSceneObject* model)
{
    ZrPlaceComponent* place = static_cast<ZrPlaceComponent*>(GetComponentByRtti(ZrPlaceComponent::GetStaticRtti()));
    ZrObject* at = place && place->IsPlaceSet() ? place->GetPlace() : nullptr;
    if (at)
        place->UnsetPlace();
    const bool installed = SetSceneObject(model);
    if (at)
        place->SetPlace(at);
    return installed;
}

bool ZrBallEntity::SetGoldenModel()
{
    if (m_kSavedModel)
        return false;
    ZrRefPtr<ZrObject> loaded =
        ZrEntityFactory::CreateFromStream(nullptr, ZrPath(g_kGoldenBallModel), ZrModel::GetStaticRtti(), nullptr);
    ZrSceneObject* golden = static_cast<ZrSceneObject*>(static_cast<ZrModel*>(loaded.Get()));
    ZrRefPtr<ZrSceneObject> own(GetSceneObject());
    if (!golden || !own)
        return false;
    m_kSavedModel = own;
    if (!InstallModel(golden)) {
        m_kSavedModel = nullptr;
        return false;
    }
    return true;
}

bool ZrBallEntity::RestoreModel()
{
    if (!m_kSavedModel)
        return false;
    ZrRefPtr<ZrSceneObject> own = m_kSavedModel;
    m_kSavedModel = nullptr;
    return InstallModel(own.Get());
}

void ZrBallEntity::SetState(EState state)
{
    // Only an actor in a scene is moved: one not yet created has no body to move.
    ZrBallPhysicsActor* actor = m_pPhysicsActor && m_pPhysicsActor->GetNxActor() ? m_pPhysicsActor : nullptr;
    m_kCarriedLinearVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    m_kCarriedAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    if (m_eState == STATE_FREE && actor) {
        actor->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
        actor->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
    } else if (m_eState == STATE_TELEPORTED && actor) {
        actor->EnableAirFriction(true);
        actor->EnableRollFriction(true);
    }
    if (m_eState == STATE_KICKED) {
        if (!m_kTrajectory.empty()) {
            m_kCarriedLinearVelocity = m_kTrajectory.back().m_kLinearVelocity;
            m_kCarriedAngularVelocity = m_kTrajectory.back().m_kAngularVelocity;
        }
        ClearTrajectory();
    } else if (m_eState == STATE_CONTROLLED) {
        m_fControlValue = 0.0f;
        if (m_pOwner)
            m_pLastToucher = m_pOwner;
        m_pOwner = nullptr;
    }
    if (state == STATE_CONTROLLED)
        m_fControlValue = 0.0f;
    if (state == STATE_TELEPORTED)
        SetRotation(ZrMat3::IDENTITY);
    if (actor) {
        const bool free = state == STATE_FREE;
        actor->EnableAirFriction(free);
        actor->EnableRollFriction(free);
        // Other bodies pass through a held ball while its contacts are still reported.
        if (actor->GetNxActor())
            actor->SetActorFlag(ZrPhysicsActor::AF_DISABLE_RESPONSE, state == STATE_CONTROLLED);
        actor->SetSource(false);
        actor->SetDestination(free);
        if (free) {
            actor->SetTranslation(GetTranslation());
            actor->SetLinearVelocity(m_kCarriedLinearVelocity);
            actor->SetAngularVelocity(m_kCarriedAngularVelocity);
        } else if (state == STATE_TELEPORTED) {
            actor->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
            actor->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
            actor->SetRotation(ZrMat3::IDENTITY);
        }
    }
    if (ZrActivity* activity = GetActivity(); activity && state != STATE_TELEPORTED) {
        const u32 priority = state == STATE_CONTROLLED ? g_uPriorityBallControlled : g_uPriorityBallFree;
        u32 current = 0;
        if (activity->GetEntityPriority(this, &current) && current != priority)
            activity->SetEntityPriority(this, priority);
    }
    m_eState = state;
    m_uFirstBounceIndex = 0;
}

bool ZrBallEntity::SetOwnerPlayer(ZrEntity* entity)
{
    ZrPlayerEntity* player = ZrRttiKindCast<ZrPlayerEntity>(entity);
    if (!player) {
        SetState(STATE_FREE);
        return false;
    }
    SetState(STATE_CONTROLLED);
    m_pOwner = player;
    m_pLastToucher = player;
    m_bIsShot = false;
    m_bShotFlag = false;
    m_bKeeperDeflection = false;
    const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(player);
    const bool inHands = animation && animation->GetObjectLabel() == BallInHands();
    const bool saving = animation && animation->IsSavingBall();
    if (saving && inHands)
        Play("BALL_KEEPER_CATCH", 0.0f, true);
    else if (!inHands)
        Play("BALL_TOUCH", 0.0f, true);
    return true;
}

void ZrBallEntity::SetLastTouchPlayer(ZrEntity* entity)
{
    if (ZrPlayerEntity* player = ZrRttiKindCast<ZrPlayerEntity>(entity))
        m_pLastToucher = player;
}

void ZrBallEntity::Teleport(const ZrVec3& position)
{
    if (m_pOwner) {
        m_pLastToucher = m_pOwner;
        m_pOwner = nullptr;
    }
    SetState(STATE_TELEPORTED);
    SetTranslation(position);
    ClearTrajectory();
    m_kPosition = position;
    m_kPreviousPosition = position;
    m_kPlayerVector = ZrVec3(0.0f, 0.0f, 0.0f);
    m_fSpeed = 0.0f;
    m_fControlValue = 0.0f;
    m_bIsShot = false;
    m_bShotFlag = false;
    m_bKeeperDeflection = false;
    m_fKickTime = 0.0f;
    m_uFirstBounceIndex = 0;
}

void ZrBallEntity::ResetAndTeleport(const ZrVec3& position)
{
    m_pOwner = nullptr;
    Teleport(position);
    m_pLastToucher = nullptr;
    m_pLastShooter = nullptr;
    m_bFootKick = true;
    m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrBallEntity::Stop()
{
    Teleport(GetTranslation());
}

void ZrBallEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    m_fNow = context.GetUpdateTime();
    m_fDeltaTime = context.GetUpdateTimeDelta();
    if (m_fDeltaTime > 0.0f)
        Step();
    if (m_kBallTarget) {
        const bool shown = m_bShowBallTarget && m_bBallTargetValid;
        if (shown)
            m_kBallTarget->SetTranslation(m_kBallTargetPosition);
        m_kBallTarget->SetVisible(shown);
    }
}

void ZrBallEntity::Step()
{
    switch (m_eState) {
    case STATE_KICKED:
        StepKicked();
        break;
    case STATE_CONTROLLED:
        StepControlled();
        break;
    case STATE_TELEPORTED:
        // One update in place with physics off, then free from rest.
        SetState(STATE_FREE);
        SetTranslation(m_kPreviousPosition);
        SetRotation(ZrMat3::IDENTITY);
        if (m_pPhysicsActor && m_pPhysicsActor->GetNxActor()) {
            m_pPhysicsActor->SetTranslation(m_kPreviousPosition);
            m_pPhysicsActor->SetRotation(ZrMat3::IDENTITY);
            m_pPhysicsActor->SetLinearVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
            m_pPhysicsActor->SetAngularVelocity(ZrVec3(0.0f, 0.0f, 0.0f));
        }
        break;
    default:
        StepFree();
        break;
    }
    MeasureMotion(m_fDeltaTime);
}

bool ZrBallEntity::IsBehind(const ZrVec3& point) const
{
    const auto squared = [&point](const ZrVec3& p) {
        const f32 dx = p.m_fX - point.m_fX;
        const f32 dy = p.m_fY - point.m_fY;
        const f32 dz = p.m_fZ - point.m_fZ;
        return dx * dx + dy * dy + dz * dz;
    };
    const f32 now = squared(m_kPosition);
    return now >= 0.4f && now - squared(m_kPreviousPosition) > 0.0025f;
}

void ZrBallEntity::MeasureMotion(f32 deltaTime)
{
    if (!(deltaTime > 0.0f))
        return;
    m_kPreviousPosition = m_kPosition;
    m_kPosition = GetTranslation();
    const f32 dx = m_kPosition.m_fX - m_kPreviousPosition.m_fX;
    const f32 dy = m_kPosition.m_fY - m_kPreviousPosition.m_fY;
    const f32 dz = m_kPosition.m_fZ - m_kPreviousPosition.m_fZ;
    m_fSpeed = std::sqrt(dx * dx + dy * dy + dz * dz) / deltaTime;
}

void ZrBallEntity::StepFree()
{
    ZrBallPhysicsActor* actor = m_pPhysicsActor;
    if (!actor || !actor->GetNxActor())
        return;
    // The scene moves the actor; until the actor is tied to the entity's node the ball follows it here.
    SetTranslation(actor->GetTranslation());
    SetRotation(actor->GetRotation());
    actor->ApplyAirFriction();
    if (actor->GetTranslation().m_fZ < SPIN_MIN_HEIGHT)
        m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
    actor->ApplySpin(m_kSpin);
    if (ZrPhysicsScene* scene = actor->GetPhysicsScene(); scene && !m_spContactScene)
        ZrBallTrajectorySimulator::ApplyGroundTouch(actor, scene);
}

void ZrBallEntity::StepControlled()
{
    if (!m_pOwner)
        return;
    const ZrVec3 point = ZrPlayerEntity::GetRoundedPosition(m_pOwner);
    const ZrVec3 step(point.m_fX - m_kPreviousPosition.m_fX, point.m_fY - m_kPreviousPosition.m_fY,
                      point.m_fZ - m_kPreviousPosition.m_fZ);
    SetTranslation(point);
    if (m_pPhysicsActor && m_pPhysicsActor->GetNxActor()) {
        const f32 inverse = 1.0f / m_fDeltaTime;
        m_pPhysicsActor->SetLinearVelocity(ZrVec3(step.m_fX * inverse, step.m_fY * inverse, step.m_fZ * inverse));
    }
    const f32 moved = Length(step);
    if (!(moved / m_fDeltaTime > 1.0f))
        return;
    // A carried ball rolls about the owner's right as it goes, unless it is in his hands.
    const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(m_pOwner);
    if (animation && animation->GetObjectLabel() == BallInHands())
        return;
    const f32 radius = GetRadius();
    if (!(radius > 0.0f))
        return;
    const ZrVec3 left = m_pOwner->GetLeft();
    ZrMat3 roll;
    roll.FromAxisAngle(moved * 0.5f / radius, ZrVec3(-left.m_fX, -left.m_fY, -left.m_fZ));
    SetRotation(roll.Multiply(GetRotation()));
}

void ZrBallEntity::StepKicked()
{
    if (m_bPending) {
        if (PullTrajectoryRecords())
            m_bPending = false;
        if (m_bPending)
            return;
    }
    if (m_kTrajectory.empty() || m_kTrajectory.back().m_fTime <= m_fNow) {
        PlayTrajectoryContacts();
        SetState(STATE_FREE);
        return;
    }
    // The first record not earlier than now, at least the second.
    u32 i = 1;
    while (i + 1 < m_kTrajectory.size() && m_kTrajectory[i].m_fTime < m_fNow)
        ++i;
    const ZrMotionRecord& a = m_kTrajectory[i - 1];
    const ZrMotionRecord& b = m_kTrajectory[i];
    const f32 t = std::clamp((m_fNow - a.m_fTime) * m_fInverseTimeStep, 0.0f, 1.0f);
    SetTranslation(Lerp(a.m_kPosition, b.m_kPosition, t));
    ZrQuaternion from(a.m_afRotation[0], a.m_afRotation[1], a.m_afRotation[2], a.m_afRotation[3]);
    ZrQuaternion to(b.m_afRotation[0], b.m_afRotation[1], b.m_afRotation[2], b.m_afRotation[3]);
    if (from.Dot(to) <= 0.0f)
        to = ZrQuaternion(-to.m_fW, -to.m_fX, -to.m_fY, -to.m_fZ);
    ZrQuaternion between;
    ZrQuaternion::Interpolate(from, to, t, between);
    ZrMat3 rotation;
    between.ToMat3(rotation);
    SetRotation(rotation);
    if (m_pPhysicsActor && m_pPhysicsActor->GetNxActor()) {
        m_pPhysicsActor->SetLinearVelocity(Lerp(a.m_kLinearVelocity, b.m_kLinearVelocity, t));
        m_pPhysicsActor->SetAngularVelocity(Lerp(a.m_kAngularVelocity, b.m_kAngularVelocity, t));
    }
    m_uCurrentRecord = i;
    PlayTrajectoryContacts();
    if (a.m_uPhase == ZrMotionRecord::PHASE_LEFT_PITCH)
        m_kReachable.clear();
    UpdateBallTarget();
}

bool ZrBallEntity::KickTo(const ZrVec3& velocity, const ZrVec3& angularVelocity, const ZrVec3& spin,
                          f32 horizontalScale, bool isShot, bool keeperDeflection, bool footKick, bool shotFlag)
{
    if (!HasTrajectorySimulator()) {
        ZR_LOG_WARNING("Cannot kick %s: the trajectory simulator has not been initialized\n", GetName().CStr());
        return false;
    }
    const f32 step = g_fBallEntityTrajSimTimeStep;
    if (!(step > 0.0f)) {
        ZR_LOG_WARNING("Cannot kick %s: invalid time step for the trajectory simulation\n", GetName().CStr());
        return false;
    }
    m_bFootKick = footKick;
    m_kSpin = spin;
    ZrPlayerEntity* toucher = m_pLastToucher;
    ClearTrajectory();
    SetState(STATE_KICKED);
    m_kKickVelocity = ZrVec3(velocity.m_fX * horizontalScale, velocity.m_fY * horizontalScale, velocity.m_fZ);
    m_kKickAngularVelocity = angularVelocity;
    m_bIsShot = isShot;
    m_bShotFlag = isShot && shotFlag;
    if (isShot)
        m_pLastShooter = m_pLastToucher;
    m_fKickTime = m_fNow;
    m_bKeeperDeflection = keeperDeflection;
    ++m_uKickCount;
    m_uCurrentRecord = 0;
    m_bPending = true;
    m_fInverseTimeStep = 1.0f / step;
    m_pSimulator->Start(GetRotation(), GetTranslation(), m_kKickVelocity, m_kKickAngularVelocity, m_kSpin, m_fNow,
                        step);
    // The whole flight is taken before player code reads it, so that what it reads never depends on a worker's
    // pace.
    while (!PullTrajectoryRecords())
        std::this_thread::yield();
    m_bPending = false;
    m_pSimulator->TakeContacts(m_kTrajectoryContacts);
    if (keeperDeflection)
        m_pLastToucher = toucher;
    const ZrMatchActivity* match = ZrRttiKindCast<ZrMatchActivity>(GetActivity());
    const bool quiet = match && (match->GetMatchState() == 10 || match->GetMatchState() == 29);
    const ZrPlayerAnimationComponent* animation =
        toucher ? ZrPlayerEntity::GetPlayerAnimationComponent(toucher) : nullptr;
    const bool thrown = !footKick && animation && animation->GetObjectLabel() == BallInHands();
    if (!quiet && !thrown) {
        const char* event = "BALL_LAUNCH";
        if (keeperDeflection)
            event = "BALL_KEEPER_DEFLECT";
        else if (!footKick)
            event = "BALL_HEADER";
        else if (isShot)
            event = "BALL_SHOT";
        else if (velocity.SquaredLength() < g_fBallEntityPassSoundThresholdSqrVelocity)
            event = "BALL_PASS";
        Play(event, SoundIntensity(velocity), false);
    }
    m_bTouched = false;
    return true;
}

bool ZrBallEntity::PullTrajectoryRecords()
{
    if (!m_pSimulator) {
        ZR_LOG_ERROR("Cannot compute ball trajectory for %s: the simulation scene is not initialized\n",
                     GetName().CStr());
        return false;
    }
    std::vector<ZrMotionRecord> taken;
    bool finished = false;
    m_pSimulator->TakePoints(taken, finished);
    TakeTrajectoryRecords(taken);
    return finished;
}

bool ZrBallEntity::GetMotionRecordAt(u32 index, ZrMotionRecord& out) const
{
    if (index >= m_kReachable.size())
        return false;
    out = m_kReachable[index];
    return true;
}

bool ZrBallEntity::GetTrajectoryRecordAt(u32 index, ZrMotionRecord& out) const
{
    if (index >= m_kTrajectory.size())
        return false;
    out = m_kTrajectory[index];
    return true;
}

void ZrBallEntity::ClearTrajectory()
{
    m_bPending = false;
    if (m_pSimulator)
        m_pSimulator->RequestStop();
    m_kKickVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    m_kKickAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    m_uCurrentRecord = 0;
    m_kTrajectory.clear();
    m_kReachable.clear();
    m_kTrajectoryContacts.clear();
    m_uContactsPlayed = 0;
    m_bBallTargetValid = false;
}

void ZrBallEntity::PlayTrajectoryContacts()
{
    while (m_uContactsPlayed < m_kTrajectoryContacts.size()) {
        const ZrBallTrajectorySimulator::Contact& touch = m_kTrajectoryContacts[m_uContactsPlayed];
        // A touch whose record the run never wrote (a stopped run) is not played.
        if (touch.m_uRecord >= m_kTrajectory.size()) {
            m_uContactsPlayed = u32(m_kTrajectoryContacts.size());
            return;
        }
        if (m_kTrajectory[touch.m_uRecord].m_fTime > m_fNow)
            return;
        ++m_uContactsPlayed;
        // OnContact may change the state; the touch is copied first.
        const ZrString8 name = touch.m_strName;
        const ZrVec3 velocity = touch.m_kVelocity;
        OnContact(GetName(), name, velocity);
    }
}

void ZrBallEntity::TakeTrajectoryRecords(const std::vector<ZrMotionRecord>& records)
{
    for (const ZrMotionRecord& record : records) {
        m_kTrajectory.push_back(record);
        if (record.m_uPhase != ZrMotionRecord::PHASE_REACHABLE && record.m_uPhase != ZrMotionRecord::PHASE_CONTACT)
            continue;
        m_kReachable.push_back(record);
        if (record.m_uPhase == ZrMotionRecord::PHASE_CONTACT && m_uFirstBounceIndex == 0)
            m_uFirstBounceIndex = m_kReachable.size() >= 2 ? u32(m_kReachable.size() - 2) : 0u;
    }
}

bool ZrBallEntity::FindReachableRecordAtTime(f32 time, ZrMotionRecord& out, u32& index) const
{
    if (m_kReachable.empty())
        return false;
    if (m_kReachable.size() == 1) {
        index = 0;
        out = m_kReachable[0];
        return true;
    }
    u32 lo = 0;
    u32 hi = u32(m_kReachable.size() - 1);
    while (lo <= hi) {
        const u32 mid = (lo + hi) / 2;
        const bool earlier = m_kReachable[mid].m_fTime + 0.0001f - time <= -1.1920929e-7f;
        u32 found = ~0u;
        if (earlier) {
            if (lo == mid)
                found = mid + 1;
            else
                lo = mid;
        } else {
            if (hi == mid)
                found = mid;
            else
                hi = mid;
        }
        if (found != ~0u) {
            if (found >= m_kReachable.size())
                return false;
            index = found;
            out = m_kReachable[found];
            return true;
        }
    }
    return false;
}

namespace
{
// Two cursors towards each other over the records from first to last, nearest the point on the ground.
bool FindClosestInRange(const std::vector<ZrMotionRecord>& records, u32 last, const ZrVec3& point, u32 first,
                        ZrMotionRecord& out, u32& index)
{
    if (records.empty())
        return false;
    u32 a = std::min(last, u32(records.size() - 1));
    u32 b = first;
    index = 0;
    if (a > 0) {
        auto d = [&](u32 i) {
            const ZrVec3& at = records[i].m_kPosition;
            const f32 dx = at.m_fX - point.m_fX;
            const f32 dy = at.m_fY - point.m_fY;
            return dx * dx + dy * dy + point.m_fZ * point.m_fZ;
        };
        while (b < a) {
            if (d(b) - d(a) >= 1.1920929e-7f)
                ++b;
            else
                --a;
        }
        index = a;
    }
    out = records[a];
    return true;
}

f32 GroundDistance(const ZrVec3& q, const ZrVec3& p)
{
    const f32 dx = q.m_fX - p.m_fX;
    const f32 dy = q.m_fY - p.m_fY;
    return dx * dx + dy * dy + p.m_fZ * p.m_fZ;
}
} // namespace

bool ZrBallEntity::FindClosestReachableRecordInRange(u32 last, const ZrVec3& point, u32 first, ZrMotionRecord& out,
                                                     u32& index) const
{
    return FindClosestInRange(m_kReachable, last, point, first, out, index);
}

bool ZrBallEntity::FindClosestTrajectoryRecord(u32 last, const ZrVec3& point, u32 first, ZrMotionRecord& out,
                                               u32& index) const
{
    return FindClosestInRange(m_kTrajectory, last, point, first, out, index);
}

bool ZrBallEntity::GetClosestReachablePosition(const ZrVec3& point, ZrVec3& out) const
{
    ZrMotionRecord record;
    u32 index = 0;
    if (!FindClosestReachableRecord(point, record, index))
        return false;
    out = record.m_kPosition;
    return true;
}

bool ZrBallEntity::GetCurrentMotionRecord(ZrMotionRecord& out, u32& index) const
{
    if (m_eState != STATE_KICKED || m_kTrajectory.empty())
        return false;
    index = std::min(m_uCurrentRecord, u32(m_kTrajectory.size() - 1));
    out = m_kTrajectory[index];
    return true;
}

bool ZrBallEntity::GetCurrentMotionRecord(ZrMotionRecord& out) const
{
    u32 index = 0;
    return GetCurrentMotionRecord(out, index);
}

bool ZrBallEntity::FindTrajectoryIndexAtTime(f32 time, u32& index) const
{
    if (m_kTrajectory.empty() || time < m_kTrajectory[0].m_fTime)
        return false;
    const u32 last = u32(m_kTrajectory.size() - 1);
    if (time > m_kTrajectory[last].m_fTime) {
        index = last;
        return true;
    }
    const u32 k = u32((time - m_kTrajectory[0].m_fTime) * m_fInverseTimeStep);
    u32 i = std::min(k + 1, last);
    if (time > m_kTrajectory[i].m_fTime && i < last)
        ++i;
    if (i > 0 && time <= m_kTrajectory[i - 1].m_fTime)
        --i;
    index = i;
    return true;
}

bool ZrBallEntity::GetTrajectoryRecordAtTime(f32 time, u32& index, ZrMotionRecord& out) const
{
    if (!FindTrajectoryIndexAtTime(time, index))
        return false;
    out = m_kTrajectory[index];
    return true;
}

bool ZrBallEntity::FindDescentPoint(f32 height, ZrVec3& position, f32& time) const
{
    const u32 count = u32(m_kTrajectory.size());
    u32 i = std::min(m_uCurrentRecord, count);
    while (i < count && !(m_kTrajectory[i].m_kPosition.m_fZ > height))
        ++i;
    while (i < count && !(m_kTrajectory[i].m_kPosition.m_fZ < height))
        ++i;
    if (i >= count || i == 0)
        return false;
    position = m_kTrajectory[i - 1].m_kPosition;
    time = m_kTrajectory[i - 1].m_fTime;
    return true;
}

bool ZrBallEntity::FindDescentPoint(ZrVec3& position, f32& time) const
{
    const ZrIds* ids = ZrIds::Instance();
    return ids && FindDescentPoint(ids->GetMaxBallPinZWithoutHands(), position, time);
}

bool ZrBallEntity::IsMovingAwayFrom(const ZrVec3& point) const
{
    const f32 now = GroundDistance(m_kPosition, point);
    if (now < 0.4f)
        return false;
    if (m_eState != STATE_KICKED || m_kTrajectory.empty() || m_uCurrentRecord + 1 >= m_kTrajectory.size())
        return now - GroundDistance(m_kPreviousPosition, point) > 0.0025f;
    return GroundDistance(m_kTrajectory[m_uCurrentRecord + 1].m_kPosition, point) - now > 0.0025f;
}

bool ZrBallEntity::FindClosestReachableRecord(const ZrVec3& point, ZrMotionRecord& out, u32& index) const
{
    if (m_kReachable.empty())
        return false;
    u32 start = m_uCurrentRecord;
    if (m_kReachable.size() != m_kTrajectory.size()) {
        ZrMotionRecord at;
        if (!FindReachableRecordAtTime(m_fNow, at, start))
            return false;
    }
    return FindClosestReachableRecordInRange(u32(m_kReachable.size() - 1), point, start, out, index);
}

bool ZrBallEntity::FindBallTarget(const std::vector<ZrMotionRecord>& records, u32 current, ZrVec3& out)
{
    if (records.empty())
        return false;
    const u32 count = u32(records.size());
    const u32 c = std::min(current, count - 1);
    auto h = [&records](u32 i) { return records[i].m_kPosition.m_fZ; };
    // Back from the current record to where the arc began.
    f32 g = h(c);
    f32 highest = h(c);
    bool passedLower = false;
    u32 start = 0;
    for (u32 r = c; r-- > 0;) {
        highest = std::max(highest, h(r));
        if (h(r) < g) {
            passedLower = true;
            g = h(r);
        } else if (h(r) > g) {
            if (passedLower) {
                start = r + 1;
                break;
            }
            g = h(r);
        }
    }
    g = h(start);
    // Forward to where the fall ends.
    f32 m = h(start);
    bool falling = false;
    u32 end = count;
    for (u32 r = start + 1; r < count; ++r) {
        highest = std::max(highest, h(r));
        if (h(r) < m) {
            falling = true;
            m = h(r);
        } else if (h(r) == g) {
            continue;
        } else if (falling) {
            end = r;
            break;
        } else {
            m = h(r);
        }
    }
    if (highest < g_fBallEntityMinMaxHeightToShowBallTarget || m > g_fBallEntityMinTargetHeightToShowBallTarget ||
        start + 1 >= count || end < 2)
        return false;
    const u32 k = end - 1;
    const ZrVec3& p0 = records[k - 1].m_kPosition;
    const ZrVec3& p1 = records[k].m_kPosition;
    const f32 rise = p1.m_fZ - p0.m_fZ;
    if (std::fabs(rise) < 1.1920929e-7f) {
        out = ZrVec3(p1.m_fX, p1.m_fY, g_fBallEntityBallTargetHeight);
    } else {
        const f32 t = (g_fBallEntityBallTargetHeight - p0.m_fZ) / rise;
        out = ZrVec3(p0.m_fX + (p1.m_fX - p0.m_fX) * t, p0.m_fY + (p1.m_fY - p0.m_fY) * t, g_fBallEntityBallTargetHeight);
    }
    return true;
}

void ZrBallEntity::UpdateBallTarget()
{
    m_bBallTargetValid = false;
    const ZrMatchActivity* match = ZrRttiKindCast<ZrMatchActivity>(GetActivity());
    if (!match || match->IsReducedMode())
        return;
    m_bBallTargetValid = FindBallTarget(m_kTrajectory, m_uCurrentRecord, m_kBallTargetPosition);
}

f32 ZrBallEntity::SoundIntensity(const ZrVec3& velocity)
{
    return std::clamp(Length(velocity), 0.0f, g_fBallEntityShotSoundMaxVelocity) / g_fBallEntityShotSoundMaxVelocity;
}

f32 ZrBallEntity::BounceIntensity(f32 verticalVelocity)
{
    const f32 speed = std::fabs(verticalVelocity);
    if (!(speed > g_fBallEntityBounceSoundMinZVelocity))
        return -1.0f;
    return std::clamp(speed, 0.0f, g_fBallEntityBounceSoundMaxZVelocity) / g_fBallEntityBounceSoundMaxZVelocity;
}

void ZrBallEntity::OnContact(const ZrStringBase8& first, const ZrStringBase8& second, const ZrVec3& velocity)
{
    const ZrString8 a(first);
    const ZrString8 b(second);
    ++m_uContactCount;
    m_strLastContact = b;
    auto either = [&a, &b](const char* name) { return a == ZrString8(name) || b == ZrString8(name); };
    if (either("Posts01") || either("Posts02")) {
        ZrPlayerEntity* hitter = m_pOwner ? m_pOwner : m_pLastToucher;
        const ZrMatchActivity* match = ZrRttiKindCast<ZrMatchActivity>(GetActivity());
        if (ZrMatchActionManager* actions = match ? ZrMatchActionManager::FindInLevel(match->GetLevel()) : nullptr) {
            const ZrVec3 at = GetTranslation();
            actions->AddAction(ZrMatchAction(hitter, f32(match->GetMatchTime()), ACTION_POST_HIT,
                                             ZrVec2(at.m_fX, at.m_fY), false));
        }
        Play("BALL_POST", SoundIntensity(velocity), true);
    } else if (either("Pitch")) {
        const f32 intensity = BounceIntensity(velocity.m_fZ);
        if (intensity >= 0.0f) {
            BindBounceMaterial();
            Play("BALL_BOUNCE", intensity, true);
        }
    } else if (either("Net")) {
        Play("BALL_NET", SoundIntensity(velocity), true);
    }
}

ZrString8 ZrBallEntity::ContactName(const ZrPhysicsContactPair& pair, const ZrPhysicsActor* actor)
{
    if (!actor || !pair.IsActorInvolved(actor))
        return ZrString8();
    const bool first = pair.GetActor0() == actor;
    const ZrPhysicsActor* other = first ? pair.GetActor1() : pair.GetActor0();
    // A net shape names the net, unless a post or the bar is touched with it: a ball at a post beside the side net
    // hit the post. Before the body's tags: a goal's body tagged "Posts01" holds its net's shapes too.
    bool net = false;
    bool frame = false;
    for (u32 i = 0; i < pair.GetShapePairCount(); ++i) {
        const ZrPhysicsContactPair::ShapePair* shapes = pair.GetShapePair(i);
        const ZrPhysicsShape* shape = shapes ? (first ? shapes->GetShape1() : shapes->GetShape0()) : nullptr;
        const char* name = shape ? shape->GetName().CStr() : "";
        net = net || std::strstr(name, "_Net");
        frame = frame || std::strstr(name, "_Post") || std::strstr(name, "_Bar");
    }
    if (net && !frame)
        return ZrString8("Net");
    // A tag naming the body wins over its name.
    for (const char* name : {"Posts01", "Posts02", "Pitch", "Net"})
        if (other && ZrTagList::ContainsName(other->GetTags(), ZrConstString8(name)))
            return ZrString8(name);
    return other ? ZrString8(other->GetName()) : ZrString8();
}

void ZrBallEntity::OnSceneContact(void* object, void*, void* record)
{
    auto* self = static_cast<ZrBallEntity*>(object);
    const auto* pair = static_cast<const ZrPhysicsContactPair*>(record);
    ZrBallPhysicsActor* actor = self->m_pPhysicsActor;
    if (!actor || !actor->OnContactPair(*pair) || self->m_bContactsRoutedByMatch)
        return;
    self->OnContactReport(*pair);
}

void ZrBallEntity::OnContactReport(const ZrPhysicsContactPair& pair)
{
    ZrBallPhysicsActor* actor = m_pPhysicsActor;
    if (!actor || !pair.IsActorInvolved(actor) ||
        !pair.IsContactFlagSet(ZrPhysicsContactPair::CF_NOTIFY_ON_START_TOUCH))
        return;
    if (m_eState == STATE_KICKED && m_pSimulator && m_pSimulator->AreContactsReported())
        return;
    // A player's body is the match's to handle (a deflection), not a sound of the ball's.
    const ZrPhysicsActor* other = pair.GetActor0() == actor ? pair.GetActor1() : pair.GetActor0();
    if (other && ZrRttiKindCast<ZrPlayerEntity>(other->GetTargetEntity()))
        return;
    OnContact(actor->GetName(), ContactName(pair, actor), actor->GetLinearVelocity());
}

ZrMatchSoundComponent* ZrBallEntity::Sounds()
{
    if (!m_pSounds) {
        const ZrActivity* activity = GetActivity();
        m_pSounds = activity ? ZrMatchSoundComponent::FindInLevel(activity->GetLevel()) : nullptr;
    }
    return m_pSounds;
}

void ZrBallEntity::Play(const char* event, f32 intensity, bool onlyWhenNotPlaying)
{
    if (ZrMatchSoundComponent* sounds = Sounds())
        sounds->PlaySound(ZrString8(event), this, onlyWhenNotPlaying, intensity);
}

void ZrBallEntity::BindBounceMaterial()
{
    if (m_bBounceMaterialBound)
        return;
    ZrMatchSoundComponent* sounds = Sounds();
    ZrDesignerEventComplexPlayerConfigurator* players = sounds ? sounds->GetSoundPlayers() : nullptr;
    ZrDesignerEventSimplePlayer* bounce = players ? players->GetPlayer(ZrConstString8("BALL_BOUNCE")) : nullptr;
    if (!bounce)
        return;
    ZrAttachedParameterConfig material;
    material.m_strName = ZrString8("material");
    material.m_pValueFunction = [](u32, u32, u32) { return BOUNCE_MATERIAL; };
    bounce->AddAttachedParameter(material);
    m_bBounceMaterialBound = true;
}
