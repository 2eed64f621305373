// ZrKitEditorEntities: the footballer's idle animations, undress request, turning and view requests; the logo's
// spin and stop; the transition effect's start.
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <cmath>

namespace
{
ZR_SETTING_ASCII(s_strAnimations, "ZR_KIT_EDITOR_ANIMATIONS", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strUndressAnimation, "ZR_KIT_EDITOR_UNDRESS_ANIMATION", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_FLOAT(s_fMinPause, "ZR_KIT_EDITOR_ANIMATIONS_MIN_PAUSE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
// The keyframe animation of the transition effect.
ZR_SETTING_UCS2(s_kTransitionAnimationKf, "ZR_KIT_EDITOR_TRANSITION_ANIMATION_KF", ZrSettings::CATEGORY_TUNABLE,
                u".\\Object\\KitEditor\\Model\\TransitionEffect.kf");
ZR_SETTING_FLOAT(s_fMaxPause, "ZR_KIT_EDITOR_ANIMATIONS_MAX_PAUSE", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(s_fMaxSpeed, "ZR_KIT_EDITOR_PLAYER_ROTATION_MAX_SPEED", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(s_fAcceleration, "ZR_KIT_EDITOR_PLAYER_ROTATION_ACCELERATION", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(s_fBackAngle, "ZR_KIT_EDITOR_PLAYER_ROTATION_BACK", ZrSettings::CATEGORY_TUNABLE, 3.1415f);
ZR_SETTING_FLOAT(s_fSideAngle, "ZR_KIT_EDITOR_PLAYER_ROTATION_SIDE", ZrSettings::CATEGORY_TUNABLE, 1.57075f);
ZR_SETTING_FLOAT(s_fStopAutoRotation, "ZR_KIT_EDITOR_PLAYER_STOP_AUTO_ROTATION", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(s_fLogoSpeed, "ZR_KIT_EDITOR_LOGO_ROTATION_SPEED", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fLogoAcceleration, "ZR_KIT_EDITOR_LOGO_ROTATION_ACCELERATION", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(s_fLogoStopPosition, "ZR_KIT_EDITOR_LOGO_STOP_POSITION", ZrSettings::CATEGORY_TUNABLE, 0.5f);

ZrInputTriggerName s_kRotateLeft("KIT_EDITOR_PLAYER_ROTATE_LEFT");
ZrInputTriggerName s_kRotateRight("KIT_EDITOR_PLAYER_ROTATE_RIGHT");
ZrInputTriggerName s_kRotateDrag("KIT_EDITOR_PLAYER_ROTATE_DRAG");

constexpr f32 PI = 3.14159265359f;
constexpr f32 TWO_PI = 6.28318530718f;
constexpr f32 EPSILON = 1.1920929e-7f;

// The angle in [0, 2 pi).
f32 WrapAngle(f32 angle)
{
    f32 wrapped = std::fmod(angle, TWO_PI);
    if (wrapped < 0.0f)
        wrapped += TWO_PI;
    return wrapped >= TWO_PI ? 0.0f : wrapped;
}

// The rotation about the vertical axis with rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
ZrMat3 VerticalRotation(f32 angle)
{
    const f32 c = std::cos(angle), s = std::sin(angle);
    return ZrMat3(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

f32 Clamp(f32 value, f32 low, f32 high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorPlayerEntity, "ZrKitEditorPlayerEntity", ZrPlayerEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorPlayerEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorLogoEntity, "ZrKitEditorLogoEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorLogoEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorTransitionEffectEntity, "ZrKitEditorTransitionEffectEntity", ZrEntity,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorTransitionEffectEntity, 6, nullptr)

ZrPath ZrKitEditorTransitionEffectEntity::GetAnimationPath()
{
    return ZrPath(ZrString16(s_kTransitionAnimationKf));
}

ZrKitEditorTransitionEffectEntity::ZrKitEditorTransitionEffectEntity() = default;

ZrKitEditorTransitionEffectEntity::~ZrKitEditorTransitionEffectEntity()
{
    StopAnimation();
}

bool ZrKitEditorTransitionEffectEntity::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    if (!ZrEntity::Initialize(descriptor, context))
        return false;
    LoadAnimation();
    return true;
}

bool ZrKitEditorTransitionEffectEntity::LoadAnimation()
{
    if (m_bLoadTried)
        return m_kSequenceData.Get() != nullptr;
    m_bLoadTried = true;
    ZrSequenceManager* sequences = ZrSequenceManager::Instance();
    ZrSceneGraph* graph = GetSceneObject() ? GetSceneObject()->GetSceneGraph() : nullptr;
    m_kSequenceData = sequences ? sequences->LoadSequence(GetAnimationPath(), graph) : nullptr;
    if (!m_kSequenceData)
        ZR_LOG_WARNING("ZrKitEditorTransitionEffectEntity: no transition animation in %s\n",
                       ZrToUtf8(GetAnimationPath()).CStr());
    return m_kSequenceData.Get() != nullptr;
}

ZrEngineSequenceData* ZrKitEditorTransitionEffectEntity::GetSequenceData()
{
    LoadAnimation();
    return m_kSequenceData.Get();
}

void ZrKitEditorTransitionEffectEntity::Play()
{
    if (m_kActiveSequence)
        return;
    ++m_uStartCount;
    // An entity made in code (the players presentation's) reads its file when first played.
    ZrEngineControllerManager* manager = nullptr;
    if (LoadAnimation()) {
        manager = GetSceneObject() ? CreateControllerManager(false) : nullptr;
        if (!manager) {
            if (!m_kOwnManager)
                m_kOwnManager = new ZrEngineControllerManager(this, nullptr, false, 0.0f);
            manager = m_kOwnManager.Get();
        }
    }
    if (!manager) {
        m_kEffectSwap.Invoke0();
        m_kEffectFinished.Invoke0();
        return;
    }
    m_bHalfWay = false;
    if (manager->AddSequenceData(m_kSequenceData.Get()))
        m_kActiveSequence = manager->ActivateSequence(m_kSequenceData.Get(), 0, 1.0f, 0.0f, -1.0f, 0.0f, -1.0f);
    // The sheet covers the view only while the effect plays.
    if (m_kActiveSequence)
        SetVisible(true);
}

void ZrKitEditorTransitionEffectEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    // Updated also between effects: a sequence starts at the manager's time, which must not lag behind.
    ZrEngineControllerManager* manager = m_kOwnManager ? m_kOwnManager.Get() : GetControllerManager();
    if (manager)
        manager->Update(context);
    if (!m_kActiveSequence)
        return;
    const f32 time = m_kActiveSequence->GetCurrentTime(), length = m_kActiveSequence->GetLength();
    if (!m_bHalfWay && 2.0f * time > length) {
        m_bHalfWay = true;
        m_kEffectSwap.Invoke0();
    }
    // A listener may have detached the entity meanwhile.
    if (m_kActiveSequence && time >= length) {
        // The end's listeners may play again: the finished sequence goes first.
        StopAnimation();
        m_kEffectFinished.Invoke0();
    }
}

void ZrKitEditorTransitionEffectEntity::StopAnimation()
{
    if (m_kActiveSequence)
        SetVisible(false);
    for (ZrEngineControllerManager* manager : {m_kOwnManager.Get(), GetControllerManager()}) {
        if (!manager)
            continue;
        manager->DeactivateAll(0.0f);
        manager->RemoveStopped();
    }
    m_kActiveSequence = nullptr;
}

bool ZrKitEditorTransitionEffectEntity::DetachFromLevel(bool value)
{
    StopAnimation();
    m_kOwnManager = nullptr;
    ReleaseControllerManager();
    return ZrEntity::DetachFromLevel(value);
}

//-----------------------------------------------------------------------------
// the footballer
//-----------------------------------------------------------------------------

ZrKitEditorPlayerEntity::ZrKitEditorPlayerEntity()
    : m_kRandom(static_cast<i32>(g_kRandomizerGameMainMenu.Draw())), m_kComponent(new ZrKitEditorPlayerEntityComponent())
{
    for (const std::string& line : ZrKitEditorSettingText::Split(s_strAnimations.CStr(), '\n',
                                                                 ZrKitEditorSettingText::MAX_LINES,
                                                                 "ZR_KIT_EDITOR_ANIMATIONS")) {
        // An empty line names no animation (an empty setting gives none).
        if (line.empty())
            continue;
        const size_t colon = line.rfind(':');
        if (colon == std::string::npos)
            m_kIdleAnimations.emplace_back(ZrLabel8(line.c_str()), ZrLabel8());
        else
            m_kIdleAnimations.emplace_back(ZrLabel8(line.substr(0, colon).c_str()),
                                           ZrLabel8(line.substr(colon + 1).c_str()));
    }
}

ZrKitEditorPlayerEntity::~ZrKitEditorPlayerEntity() = default;

bool ZrKitEditorPlayerEntity::AttachToLevel()
{
    if (!ZrPlayerEntity::AttachToLevel())
        return false;
    if (m_kComponent->GetOwner() == this)
        return true;
    return AttachComponent(m_kComponent.Get());
}

f32 ZrKitEditorPlayerEntity::StartIdlePause()
{
    const u32 r = m_kRandom.Next();
    m_fPauseTimer = s_fMinPause + static_cast<f32>(r % 10000) * (s_fMaxPause - s_fMinPause) / 10000.0f;
    return m_fPauseTimer;
}

void ZrKitEditorPlayerEntity::PlayAnimation(ZrLabel8 first, ZrLabel8 second)
{
    if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(this))
        ai->RunAnimation(first, second);
}

void ZrKitEditorPlayerEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrPlayerEntity::OnUpdate(context);
    if (!m_kComponent->IsShowRequested())
        return;
    const f32 dt = context.GetUpdateTimeDelta();
    Turn(dt);
    ZrPlayerEntity::OnUpdate(context);
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(this);
    if (!ai || ai->IsCurrentStateLocked())
        return;
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(this))
        if (animation->IsTurning())
            return;
    if (m_uFlags & FLAG_UNDRESS_REQUESTED) {
        m_uFlags &= ~FLAG_UNDRESS_REQUESTED;
        m_fPauseTimer = -1.0f;
        PlayAnimation(ZrLabel8(s_strUndressAnimation.CStr()), ZrLabel8());
        return;
    }
    if (m_fPauseTimer <= 0.0f) {
        StartIdlePause();
        PlayAnimation(ZrLabel8("STANCE"), ZrLabel8());
    }
    m_fPauseTimer -= dt;
    if (m_fPauseTimer <= 0.0f && !m_kIdleAnimations.empty()) {
        const u32 r = m_kRandom.Next();
        const auto& entry = m_kIdleAnimations[r % m_kIdleAnimations.size()];
        PlayAnimation(entry.first, entry.second);
        m_fPauseTimer = 0.0f;
    }
}

void ZrKitEditorPlayerEntity::Turn(f32 dt)
{
    const f32 a = s_fAcceleration, m = s_fMaxSpeed, s = s_fStopAutoRotation;
    bool arrived = false;
    // A user turn faster than the stop speed abandons the view being turned to.
    auto abandon = [&]() {
        if (std::fabs(m_fSpeed) > s) {
            m_uFlags &= ~FLAG_TURNING_TO_VIEW;
            m_uViewKind = 0;
        }
    };
    if (s_kRotateLeft.GetBoolValue()) {
        m_fSpeed = std::fmin(m_fSpeed + a * dt, m);
        abandon();
    } else if (s_kRotateRight.GetBoolValue()) {
        m_fSpeed = std::fmax(m_fSpeed - a * dt, -m);
        abandon();
    } else if (!(m_uFlags & FLAG_TURNING_TO_VIEW)) {
        if (m_fSpeed > 0.0f)
            m_fSpeed = std::fmax(m_fSpeed - a * dt, 0.0f);
        else if (m_fSpeed < 0.0f)
            m_fSpeed = std::fmin(m_fSpeed + a * dt, 0.0f);
    } else if (m_uFlags & FLAG_BRAKING_TO_VIEW) {
        const f32 remaining = m_fTargetAngle - m_fAngle;
        if (remaining != 0.0f)
            m_fSpeed -= dt * m_fSpeed * m_fSpeed / (2.0f * remaining);
        const bool negative = (m_uFlags & FLAG_TURNING_NEGATIVE) != 0;
        // A step that can no longer move the angle arrives too: in floats the braking otherwise stalls one unit
        // short of the target and the turn never ends.
        const bool stalled = remaining == 0.0f || m_fAngle + m_fSpeed * dt == m_fAngle;
        if ((!negative && (m_fSpeed <= 0.0f || m_fTargetAngle < m_fAngle)) ||
            (negative && (m_fSpeed >= 0.0f || m_fTargetAngle > m_fAngle)) || stalled) {
            m_fSpeed = 0.0f;
            m_fAngle = m_fTargetAngle;
            m_uFlags &= ~FLAG_TURNING_TO_VIEW;
            arrived = true;
        }
    } else {
        f32 stopping;
        if (m_uFlags & FLAG_TURNING_NEGATIVE) {
            m_fSpeed = std::fmax(m_fSpeed - a * dt, -m);
            stopping = m_fAngle - m_fSpeed * m_fSpeed / (2.0f * a);
        } else {
            m_fSpeed = std::fmin(m_fSpeed + a * dt, m);
            stopping = m_fAngle + m_fSpeed * m_fSpeed / (2.0f * a);
        }
        if (std::floor((m_fAngle - m_fTargetAngle) / TWO_PI) != std::floor((stopping - m_fTargetAngle) / TWO_PI))
            m_uFlags |= FLAG_BRAKING_TO_VIEW;
    }
    const f32 drag = s_kRotateDrag.GetValue();
    if (std::fabs(drag) >= EPSILON) {
        m_fSpeed = Clamp(m_fSpeed + drag, -m, m);
        abandon();
    }
    if (std::fabs(m_fSpeed) < EPSILON && !arrived)
        return;
    m_fAngle += m_fSpeed * dt;
    if (ZrSceneGraphNode* root = GetSceneGraphRoot())
        root->SetLocalRotation(VerticalRotation(m_fAngle));
}

void ZrKitEditorPlayerEntity::RotateTo(u32 kind)
{
    if (kind == m_uViewKind)
        return;
    m_fAngle = WrapAngle(m_fAngle);
    // Remembered only while the user holds the player, so front returns to where the first view request found it.
    if (m_uViewKind == 0)
        m_fFreeAngle = (m_uFlags & FLAG_TURNING_TO_VIEW) ? m_fTargetAngle : m_fAngle;
    m_uViewKind = kind;
    m_uFlags = (m_uFlags & ~FLAG_BRAKING_TO_VIEW) | FLAG_TURNING_TO_VIEW;
    if (kind == VIEW_BACK)
        m_fTargetAngle = s_fBackAngle;
    else if (kind == VIEW_SIDE)
        m_fTargetAngle = s_fSideAngle;
    else
        m_fTargetAngle = WrapAngle(m_fFreeAngle);
    if (m_fSpeed < 0.0f) {
        m_uFlags |= FLAG_TURNING_NEGATIVE;
        if (m_fAngle < m_fTargetAngle)
            m_fAngle += TWO_PI;
    } else {
        m_uFlags &= ~(FLAG_BRAKING_TO_VIEW | FLAG_TURNING_NEGATIVE);
        if (m_fAngle > m_fTargetAngle)
            m_fTargetAngle += TWO_PI;
    }
}

//-----------------------------------------------------------------------------
// the logo
//-----------------------------------------------------------------------------

ZrKitEditorLogoEntity::ZrKitEditorLogoEntity() : m_fSpeed(s_fLogoSpeed) {}

ZrKitEditorLogoEntity::~ZrKitEditorLogoEntity() = default;

bool ZrKitEditorLogoEntity::AddLogoComponent()
{
    if (!m_kComponent) {
        m_kComponent = new ZrKitEditorLogoEntityComponent();
        if (!AttachComponent(m_kComponent.Get())) {
            m_kComponent = nullptr;
            return false;
        }
    }
    m_fAngle = s_fLogoStopPosition * PI;
    return true;
}

bool ZrKitEditorLogoEntity::Initialize(ZrDescriptor* descriptor, ZrErrorContext* context)
{
    return ZrEntity::Initialize(descriptor, context) && AddLogoComponent();
}

bool ZrKitEditorLogoEntity::AttachToLevel()
{
    return ZrEntity::AttachToLevel() && AddLogoComponent();
}

bool ZrKitEditorLogoEntity::DetachFromLevel(bool value)
{
    const bool done = ZrEntity::DetachFromLevel(value);
    if (m_kComponent) {
        if (m_kComponent->GetOwner() == this)
            DetachComponent(m_kComponent.Get());
        m_kComponent = nullptr;
    }
    return done;
}

void ZrKitEditorLogoEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    if (m_kComponent && m_kComponent->IsShowRequested())
        Spin(context.GetUpdateTimeDelta());
}

void ZrKitEditorLogoEntity::Spin(f32 dt)
{
    const f32 a = s_fLogoAcceleration, v = s_fLogoSpeed, p = s_fLogoStopPosition;
    if (m_uFlags & FLAG_SPIN) {
        if (m_fSpeed < v)
            m_fSpeed += a * dt;
        m_fSpeed = std::fmin(m_fSpeed, v);
    } else if (m_uFlags & FLAG_BRAKING) {
        if (m_fSpeed > 0.0f)
            m_fSpeed -= a * dt;
        if (m_fSpeed <= 0.0f) {
            m_fSpeed = 0.0f;
            m_fAngle = (std::floor(m_fAngle / PI) + p) * PI;
        }
    } else {
        const f32 stopping = m_fAngle + m_fSpeed * m_fSpeed / (2.0f * a);
        if (std::floor(p + (dt * m_fSpeed + stopping) / PI) != std::floor(stopping / PI + p))
            m_uFlags |= FLAG_BRAKING;
    }
    m_fAngle = std::fmod(m_fAngle + m_fSpeed * dt, TWO_PI);
    SetRotation(VerticalRotation(m_fAngle));
}
