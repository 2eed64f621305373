// ZrPlaygroundUpgradeSequence: the ten states, the input lock, the camera steps (the camera controllers belong to
// the club screens above club life, so they are asked by their registered names) and the swap.
#include "club/upgrades/ZrPlaygroundUpgradeSequence.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrGameInputState.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/toasts/ZrToast.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

namespace
{
using Sequence = ZrPlaygroundUpgradeSequence;

constexpr u32 INPUT_LAYER = 1024;
constexpr u32 CLICK_MASK = 1024;
const char* const LOCKED_GROUPS[4] = {"INTERFACE", "DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"};

ZrInputChannel* FindLockedChannel(const char* name)
{
    ZrInputManager* input = ZrInputManager::Instance();
    return input ? input->FindChannelByName(ZrString8(name)) : nullptr;
}

template <class T> ZrRttiArg SequenceArg(const T& value)
{
    ZrRttiArg arg;
    arg.Set<T>(ZrRttiType<T>::Get(), value);
    return arg;
}

ZrRttiArg SequenceObjectArg(ZrObject* object)
{
    ZrRttiArg arg;
    arg.Set<ZrObject*>(ZrRttiType<ZrObject*>::Get(), object);
    return arg;
}

// Calls a registered method and answers its result; an empty holder when the object or method is missing.
ZrRttiArg SequenceCall(ZrObject* object, const char* method, ZrRttiArg* args = nullptr, u32 count = 0)
{
    ZrRttiArg result;
    ZrToastAction::CallMethod(object, method, args, count, &result);
    return result;
}

bool SequenceCallBool(ZrObject* object, const char* method)
{
    const ZrRttiArg result = SequenceCall(object, method);
    return result.GetType() == ZrRttiType<bool>::Get() && *static_cast<const bool*>(ZrRttiArg::GetData(&result));
}

bool SequenceIsOfClass(const ZrObject* object, const char* className)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className));
    return object && type && ZrRttiClass::IsKindOf(object->GetRtti(), type);
}

// The local scale of a scene object's scene-graph root; 0 without one.
f32 FocalScale(ZrSceneObject* object)
{
    ZrSceneGraphNode* node = object ? object->GetSceneGraphRoot() : nullptr;
    return node ? node->GetLocalScale() : 0.0f;
}

ZrVec3 FocalTranslation(ZrSceneObject* object)
{
    ZrSceneGraphNode* node = object ? object->GetSceneGraphRoot() : nullptr;
    return node ? node->GetLocalTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}
} // namespace

const Sequence::State Sequence::STATE_STARTUP_UPGRADE{"STATE_STARTUP_UPGRADE", &Sequence::UpdateStartupUpgrade};
const Sequence::State Sequence::STATE_UPGRADE_TRANSITION{"STATE_UPGRADE_TRANSITION",
                                                         &Sequence::UpdateUpgradeTransition};
const Sequence::State Sequence::STATE_WAIT_PERFORM_UPGRADE{"STATE_WAIT_PERFORM_UPGRADE",
                                                           &Sequence::UpdateWaitPerformUpgrade};
const Sequence::State Sequence::STATE_PRE_UPGRADE_FADE_OUT{"STATE_PRE_UPGRADE_FADE_OUT", nullptr};
const Sequence::State Sequence::STATE_PERFORM_UPGRADE{"STATE_PERFORM_UPGRADE", &Sequence::UpdatePerformUpgrade};
const Sequence::State Sequence::STATE_POST_PERFORM_UPGRADE{"STATE_POST_PERFORM_UPGRADE",
                                                           &Sequence::UpdatePostPerformUpgrade};
const Sequence::State Sequence::STATE_SETUP_NEXT_UPGRADE{"STATE_SETUP_NEXT_UPGRADE",
                                                         &Sequence::UpdateSetupNextUpgrade};
const Sequence::State Sequence::STATE_POST_UPGRADE_FADE_IN{"STATE_POST_UPGRADE_FADE_IN", nullptr};
const Sequence::State Sequence::STATE_WAIT_STARTUP_UPGRADE{"STATE_WAIT_STARTUP_UPGRADE",
                                                           &Sequence::UpdateWaitStartupUpgrade};
const Sequence::State Sequence::STATE_END{"STATE_END", &Sequence::UpdateEnd};

ZrPlaygroundUpgradeSequence::ZrPlaygroundUpgradeSequence(ZrEnvironmentUpgradeManager* manager,
                                                         ZrObject* zoomController)
    : m_pManager(manager), m_pZoomController(zoomController)
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameScreenFadeoutCompleted, ZrEventDelegate{this, &OnFadeOutMessage});
        events->Subscribe(&g_kEventGameScreenFadeinCompleted, ZrEventDelegate{this, &OnFadeInMessage});
    }
    if (ZrInputEventsManager* input = ZrInputEventsManager::Instance()) {
        input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Subscribe(CLICK_MASK, &OnClick, this);
        m_bClickSubscribed = true;
    }
}

ZrPlaygroundUpgradeSequence::~ZrPlaygroundUpgradeSequence()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventGameScreenFadeoutCompleted, ZrEventDelegate{this, &OnFadeOutMessage});
        events->Unsubscribe(&g_kEventGameScreenFadeinCompleted, ZrEventDelegate{this, &OnFadeInMessage});
    }
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    if (m_bClickSubscribed && input)
        input->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Unsubscribe(&OnClick, this);
    if (m_pInputScope)
        ZrGameInputStateScope::Destroy(m_pInputScope);
}

void ZrPlaygroundUpgradeSequence::Enter(const State& state, f32 wait)
{
    m_pState = &state;
    m_fStateStart = m_fClock;
    m_fStateDeadline = m_fClock + wait;
}

void ZrPlaygroundUpgradeSequence::StartItem(const Item* item, u32 branch, u8 level)
{
    if (!item)
        return;
    const ZrString8 text = ZrString8("Upgrading the playground $ UpgradeType=%1, Level=%2, Branch=%3\n")
                               .Arg(item->m_eType, 8, 16, '0')
                               .Arg(u32(level))
                               .Arg(branch);
    ZR_LOG_WARNING("%s", text.CStr());
    m_fClock = 0.0f;
    m_pCurrentItem = item;
    Enter(STATE_STARTUP_UPGRADE);
    LockInput();
}

void ZrPlaygroundUpgradeSequence::StartScan()
{
    m_fClock = 0.0f;
    Enter(STATE_SETUP_NEXT_UPGRADE);
    LockInput();
}

void ZrPlaygroundUpgradeSequence::Update(f32 dt)
{
    m_fClock += dt;
    if (m_pState && m_pState->m_pUpdate)
        (this->*m_pState->m_pUpdate)();
}

void ZrPlaygroundUpgradeSequence::LockInput()
{
    ZrLevel* level = m_pManager->GetLevel();
    ZrRttiArg off = SequenceArg<bool>(false);
    SequenceCall(ZrToastAction::FindLevelComponent(level, "ZrPlaygroundGuiManager"), "SetInputEnabled", &off, 1);
    if (m_bInputLocked)
        return;
    if (!m_pInputScope)
        m_pInputScope = ZrGameInputStateScope::Create();
    m_pInputScope->Push(INPUT_LAYER, 0xFFFFFFFFu);
    for (u32 i = 0; i < 4; ++i) {
        ZrInputChannel* channel = FindLockedChannel(LOCKED_GROUPS[i]);
        m_bSavedGroups[i] = channel && channel->IsEnabled();
        if (channel)
            channel->SetEnabled(false);
    }
    m_bInputLocked = true;
}

void ZrPlaygroundUpgradeSequence::UnlockInput()
{
    m_fClock = 0.0f;
    if (m_bInputLocked) {
        if (m_pInputScope)
            m_pInputScope->Pop();
        for (u32 i = 0; i < 4; ++i)
            if (ZrInputChannel* channel = FindLockedChannel(LOCKED_GROUPS[i]))
                channel->SetEnabled(m_bSavedGroups[i]);
        m_bInputLocked = false;
    }
    ZrRttiArg on = SequenceArg<bool>(true);
    SequenceCall(ZrToastAction::FindLevelComponent(m_pManager->GetLevel(), "ZrPlaygroundGuiManager"), "SetInputEnabled", &on,
         1);
}

//-----------------------------------------------------------------------------
// States
//-----------------------------------------------------------------------------

void ZrPlaygroundUpgradeSequence::UpdateSetupNextUpgrade()
{
    const ZrEnvironmentUpgradeDefinitions& defs = m_pManager->GetDefinitions();
    m_pNextItem = nullptr;
    for (u32 branch = 0; branch < INVALID_BRANCH && !m_pNextItem; ++branch) {
        const u8 level = m_pManager->m_uCurrentLevel[branch];
        if (level == 255)
            continue;
        const ZrEnvironmentUpgradeDefinitions::LevelDefinition* d = defs.FindLevelDefinition(branch, level);
        if (!d)
            continue;
        for (const Item& item : d->m_kUpgradeItems) {
            // Version-0 items were resolved when their level was reached; one left at 0 has nothing to play.
            if (item.m_uVersionNumber != 0 && item.m_uVersionNumber != m_pManager->GetUpgradeVersion(item.m_eType)) {
                m_pNextItem = &item;
                break;
            }
        }
    }
    if (m_pNextItem)
        Enter(STATE_WAIT_STARTUP_UPGRADE);
    else
        Enter(STATE_END);
}

void ZrPlaygroundUpgradeSequence::UpdateWaitStartupUpgrade()
{
    if (m_fClock <= m_fStateDeadline)
        return;
    m_pCurrentItem = m_pNextItem;
    Enter(STATE_STARTUP_UPGRADE);
}

ZrObject* ZrPlaygroundUpgradeSequence::FindGroundOrbitController() const
{
    ZrLevel* level = m_pManager->GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName("ZrGroundOrbitCameraController"));
    if (!camera || !type)
        return nullptr;
    return ZrComponentsTarget::FindInComponentArray(camera->GetComponents(), type);
}

void ZrPlaygroundUpgradeSequence::UpdateStartupUpgrade()
{
    const ZrEnvironmentUpgradeDefinitions::UpgradeDefinition* upgrade =
        m_pCurrentItem ? m_pManager->GetDefinitions().FindUpgrade(m_pCurrentItem->m_eType) : nullptr;
    ZrLevel* level = m_pManager->GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    ZrObject* orbit = FindGroundOrbitController();
    ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (upgrade && !upgrade->m_strObjectName.IsEmpty() && camera && orbit && interpreter) {
        const ZrLabel8 name(upgrade->m_strObjectName);
        ZrObject* object = interpreter->GetLevelObject(name);
        ZrSceneObject* focal = dynamic_cast<ZrSceneObject*>(interpreter->GetObjectTaggedAs(ZrLabel8("CameraFocalTarget"), name));
        const f32 time = g_fGameFloatEnvironmentUpgradeTotalTargetInterpolationTime;
        ZrCameraController* active = camera->GetActiveController();
        if (focal && (!active || active == orbit)) {
            camera->SetActiveController(static_cast<ZrCameraController*>(orbit));
            ZrRttiArg args[4] = {SequenceObjectArg(focal), SequenceArg<f32>(FocalScale(focal)), SequenceArg<f32>(time), SequenceArg<bool>(true)};
            SequenceCall(orbit, "FocusOnObject", args, 4);
        } else if (focal && m_pZoomController) {
            ZrRttiArg times[2] = {SequenceArg<f32>(time), SequenceArg<f32>(time)};
            SequenceCall(m_pZoomController, "SetInterpolationTimes", times, 2);
            ZrRttiArg target = SequenceObjectArg(object);
            SequenceCall(m_pZoomController, "SetTargetObject", &target, 1);
            camera->SetActiveController(dynamic_cast<ZrCameraController*>(m_pZoomController));
            ZrRttiArg point = SequenceArg<ZrVec3>(FocalTranslation(focal));
            SequenceCall(orbit, "SetGroundFocalPoint", &point, 1);
        }
    }
    Enter(STATE_UPGRADE_TRANSITION);
}

void ZrPlaygroundUpgradeSequence::UpdateUpgradeTransition()
{
    ZrLevel* level = m_pManager->GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (camera) {
        ZrObject* orbit = FindGroundOrbitController();
        if (orbit && camera->GetActiveController() == orbit) {
            if (!SequenceCallBool(orbit, "HasArrived") && SequenceCallBool(orbit, "IsRunning"))
                return;
            SequenceCall(orbit, "Stop");
        } else if (m_pZoomController) {
            if (!SequenceCallBool(m_pZoomController, "IsFinished") && SequenceCallBool(m_pZoomController, "IsRunning"))
                return;
            ZrRttiArg none = SequenceObjectArg(nullptr);
            SequenceCall(m_pZoomController, "SetTargetObject", &none, 1);
        }
        camera->SetActiveController(nullptr);
    }
    Enter(STATE_WAIT_PERFORM_UPGRADE, g_fFloatWaitPerformUpgradeTime);
}

void ZrPlaygroundUpgradeSequence::UpdateWaitPerformUpgrade()
{
    if (m_fClock > m_fStateDeadline)
        EndWaitPerformUpgrade();
}

void ZrPlaygroundUpgradeSequence::EndWaitPerformUpgrade()
{
    if (m_pManager->StartFadeOut())
        Enter(STATE_PRE_UPGRADE_FADE_OUT);
    else
        Enter(STATE_PERFORM_UPGRADE);
}

void ZrPlaygroundUpgradeSequence::SendPeopleMessage(const char* message)
{
    const ZrEnvironmentUpgradeDefinitions::UpgradeDefinition* upgrade =
        m_pCurrentItem ? m_pManager->GetDefinitions().FindUpgrade(m_pCurrentItem->m_eType) : nullptr;
    if (!upgrade)
        return;
    // Broadcast to the receivers of category "People": the post office keeps it until the agents read it.
    ZrGomapMessageManager::Get().SendMessage(
        ZrLabel8(message), m_pManager, nullptr,
        {{ZrLabel8("Category"), ZrLabel8("People").m_uValue},
         {ZrLabel8("Place"), ZrLabel8(upgrade->m_strObjectName).m_uValue}});
}

void ZrPlaygroundUpgradeSequence::UpdatePerformUpgrade()
{
    if (m_pCurrentItem) {
        const u32 type = m_pCurrentItem->m_eType;
        const u8 version = m_pManager->GetTargetVersion(*m_pCurrentItem);
        SendPeopleMessage("UpgradeDeactivated");
        m_pManager->DisableCurrentVersion(type);
        m_pManager->EnableVersion(type, version);
        if (ZrEventsManager* events = ZrEventsManager::Instance()) {
            ZrEventMessage message(&g_kEventGameEnvironmentObjectUpgraded, m_pManager->FindUpgradeObject(type));
            message.SetParameter(type);
            if (!events->PostMessage(message))
                ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        }
    }
    Enter(STATE_POST_PERFORM_UPGRADE);
}

void ZrPlaygroundUpgradeSequence::UpdatePostPerformUpgrade()
{
    SendPeopleMessage("UpgradeActivated");
    if (m_pManager->StartFadeIn())
        Enter(STATE_POST_UPGRADE_FADE_IN);
    else
        Enter(STATE_SETUP_NEXT_UPGRADE);
}

void ZrPlaygroundUpgradeSequence::UpdateEnd()
{
    ZrLevel* level = m_pManager->GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    if (ZrObject* orbit = FindGroundOrbitController())
        camera->SetActiveController(static_cast<ZrCameraController*>(orbit));
    if (m_pCurrentItem) {
        ZrObject* object = m_pManager->FindUpgradeObject(m_pCurrentItem->m_eType);
        if (SequenceIsOfClass(object, "ZrBuildingEntity")) {
            ZrRttiArg arg = SequenceObjectArg(object);
            SequenceCall(ZrToastAction::FindLevelComponent(level, "ZrBuildingsContextComponent"), "Focus", &arg, 1);
        }
    }
    m_pState = nullptr;
    UnlockInput();
}

//-----------------------------------------------------------------------------
// Handlers
//-----------------------------------------------------------------------------

void ZrPlaygroundUpgradeSequence::OnEntityClicked(ZrObject* entity)
{
    if (m_pState != &STATE_WAIT_PERFORM_UPGRADE || !entity || !m_pCurrentItem)
        return;
    const ZrEnvironmentUpgradeDefinitions::UpgradeDefinition* upgrade =
        m_pManager->GetDefinitions().FindUpgrade(m_pCurrentItem->m_eType);
    if (upgrade && entity->GetName() == upgrade->m_strObjectName)
        EndWaitPerformUpgrade();
}

void ZrPlaygroundUpgradeSequence::OnFadeOutCompleted()
{
    if (m_pState == &STATE_PRE_UPGRADE_FADE_OUT)
        Enter(STATE_PERFORM_UPGRADE);
}

void ZrPlaygroundUpgradeSequence::OnFadeInCompleted()
{
    if (m_pState == &STATE_POST_UPGRADE_FADE_IN)
        Enter(STATE_SETUP_NEXT_UPGRADE);
}

void ZrPlaygroundUpgradeSequence::OnFadeOutMessage(void* object, const ZrEventMessage&)
{
    static_cast<Sequence*>(object)->OnFadeOutCompleted();
}

void ZrPlaygroundUpgradeSequence::OnFadeInMessage(void* object, const ZrEventMessage&)
{
    static_cast<Sequence*>(object)->OnFadeInCompleted();
}

void ZrPlaygroundUpgradeSequence::OnClick(void* user, ZrObject* object, const ZrVec3&, bool)
{
    static_cast<Sequence*>(user)->OnEntityClicked(object);
}
