// ZrStadiumLockersManager: the lockers scene's flags, its messages to the spawners, players and game director, the
// user's input and camera while in the scene, and the dialogue state.
#include "career/dialogue/ZrStadiumLockersManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameInputState.h"
#include "app/ZrLevel.h"
#include "club/sentences/ZrDialogueSentenceFile.h"
#include "core/ZrLogger.h"
#include "gui/ZrGuiManager.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiInterfaceStadiumLockers.h"

namespace
{
constexpr u16 LOCKERS_MANAGER_FLAGS = 6;
constexpr u32 ALL_CHANNELS = 0xFFFFFFFFu;

void BuildLockersManager(ZrRttiGenericClass* type)
{
    using M = ZrStadiumLockersManager;
    ZrRttiRegisterMethod<M, &M::ActivateStadiumLockersScene>(type, "ActivateStadiumLockersScene");
    ZrRttiRegisterMethod<M, &M::IsStadiumLockersSceneActive>(type, "IsStadiumLockersSceneActive");
    ZrRttiRegisterMethod<M, &M::EnterInStadiumLockersMode>(type, "EnterInStadiumLockersMode");
    ZrRttiRegisterMethod<M, &M::StartStadiumLockersScene>(type, "StartStadiumLockersScene");
    ZrRttiRegisterMethod<M, &M::OnLoadingComplete>(type, "OnLoadingComplete");
    ZrRttiRegisterMethod<M, &M::EndStadiumLockersScene>(type, "EndStadiumLockersScene");
    ZrRttiRegisterMethod<M, &M::SetAiNpcController>(type, "SetAiNpcController");
    ZrRttiRegisterMethod<M, &M::GetAiNpcController>(type, "GetAiNpcController");
    ZrRttiRegisterMethod<M, &M::IsControlledByAiNpc>(type, "IsControlledByAiNpc");
    ZrRttiRegisterMethod<M, &M::SetStadiumLockersSceneAsComplete>(type, "SetStadiumLockersSceneAsComplete");
    ZrRttiRegisterMethod<M, &M::IsStadiumLockersSceneStarted>(type, "IsStadiumLockersSceneStarted");
    ZrRttiRegisterMethod<M, &M::IsStadiumLockersSceneComplete>(type, "IsStadiumLockersSceneComplete");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrStadiumLockersManager, "ZrStadiumLockersManager", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrStadiumLockersManager, LOCKERS_MANAGER_FLAGS, BuildLockersManager)

ZrStadiumLockersManager::ZrStadiumLockersManager() : ZrDirector("StadiumLockersManager")
{
    LoadDialogueSentences(ZrPath(u"Scripts\\StadiumLockers\\StadiumLockersDialogue.xml"), m_kDialogManager);
}

ZrStadiumLockersManager::~ZrStadiumLockersManager()
{
    if (m_pInputScope)
        ZrGameInputStateScope::Destroy(m_pInputScope);
}

ZrStadiumLockersManager* ZrStadiumLockersManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrStadiumLockersManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrStadiumLockersManager::OnTargetAttach()
{
    m_bActive = false;
    m_bStarted = false;
    if (!ZrDirector::OnTargetAttach())
        return false;
    // A level without the camera objects keeps the points at the origin.
    if (ZrLevel* level = GetLevel()) {
        if (const ZrSceneObject* camera = level->FindEntityByName(ZrString8("StadiumLockersUserCamera")))
            m_vUserCameraPosition = camera->Prop_GetTranslation();
        if (const ZrSceneObject* lookAt = level->FindEntityByName(ZrString8("StadiumLockersUserCameraLookAt")))
            m_vUserCameraLookAt = lookAt->Prop_GetTranslation();
    }
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameStadiumLockersRequestTeamDialogueEnd,
                          ZrEventDelegate{this, &OnTeamDialogueEnd});
        m_bSubscribed = true;
    }
    return true;
}

bool ZrStadiumLockersManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events)
        events->Unsubscribe(&g_kEventGameStadiumLockersRequestTeamDialogueEnd,
                            ZrEventDelegate{this, &OnTeamDialogueEnd});
    m_bSubscribed = false;
    if (m_pInputScope)
        m_pInputScope->Pop();
    m_pSavedCameraController = nullptr;
    return ZrDirector::OnTargetDetach(bulk);
}

void ZrStadiumLockersManager::OnTeamDialogueEnd(void* object, const ZrEventMessage&)
{
    static_cast<ZrStadiumLockersManager*>(object)->m_bSquadTalkOver = true;
}

bool ZrStadiumLockersManager::ActivateStadiumLockersScene()
{
    if (m_bActive) {
        ZR_LOG_ERROR("%s", "Stadium Lockers already active\n");
        return false;
    }
    m_bActive = true;
    // The spawners come with the agents: until then the messages are kept with no receiver.
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("UpdateStadiumLockersMaxEntities"), this, nullptr);
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("StadiumLockersForceSpawnAll"), this, nullptr);
    return true;
}

void ZrStadiumLockersManager::EnterInStadiumLockersMode()
{
    if (!m_bActive)
        return;
    if (!IsControlledByAiNpc()) {
        if (!m_pInputScope)
            m_pInputScope = ZrGameInputStateScope::Create();
        m_pInputScope->Push(SCENE_INPUT_LAYER, ALL_CHANNELS);
        if (m_pSavedCameraController)
            ZR_LOG_WARNING("%s", "Overriding camera config, old setup will be lost!\n");
        ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr;
        m_pSavedCameraController = camera ? camera->GetActiveController() : nullptr;
    }
    StartStadiumLockersScene();
}

void ZrStadiumLockersManager::StartStadiumLockersScene()
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Stadium Lockers not active\n");
        return;
    }
    m_bStarted = true;
    if (IsControlledByAiNpc() || m_kPanel)
        return;
    ZrRefPtr<ZrGuiInterfaceStadiumLockers> panel(
        new ZrGuiInterfaceStadiumLockers(GetLevel(), ZrPath(u"Scripts\\StadiumLockers\\StadiumLockersDialogue.xml")));
    m_kPanel = panel.Get();
    if (ZrGuiManager* gui = ZrGuiManager::Get())
        gui->OpenInterface(panel.Get());
}

ZrGuiInterfaceStadiumLockers* ZrStadiumLockersManager::GetTeamDialoguePanel() const
{
    return m_kPanel.Get();
}

void ZrStadiumLockersManager::OnLoadingComplete()
{
    BroadcastToPlayers("StartStadiumLockersScene");
}

void ZrStadiumLockersManager::EndStadiumLockersScene()
{
    if (!m_bActive) {
        ZR_LOG_ERROR("%s", "Stadium Lockers not active\n");
        return;
    }
    m_bStarted = false;
    if (ZrGuiInterfaceStadiumLockers* panel = GetTeamDialoguePanel()) {
        if (ZrGuiManager* gui = ZrGuiManager::Get(); gui && gui->IsOpen(panel))
            gui->CloseInterface(panel);
        m_kPanel = nullptr;
    }
    BroadcastToPlayers("EndStadiumLockersScene");
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8("EndStadiumLockersScene"), this, FindGameDirector());
    if (!IsControlledByAiNpc() && m_pSavedCameraController) {
        if (ZrCamera* camera = GetLevel() ? GetLevel()->GetActiveCamera() : nullptr)
            camera->SetActiveController(m_pSavedCameraController);
        m_pSavedCameraController = nullptr;
    }
    if (m_pInputScope)
        m_pInputScope->Pop();
}

bool ZrStadiumLockersManager::SetDialogueState(u32 state)
{
    if (state > DIALOGUE_STATE_POSTMATCH) {
        ZR_LOG_WARNING("ZrStadiumLockersManager: %u is no dialogue state\n", state);
        return false;
    }
    m_eDialogueState = state;
    return true;
}

bool ZrStadiumLockersManager::IsInputStatePushed() const
{
    return m_pInputScope && m_pInputScope->IsActive();
}

ZrDirector* ZrStadiumLockersManager::FindGameDirector() const
{
    // The game director belongs to the game flow above career state: it is found by its registered class name.
    ZrLevel* level = GetLevel();
    const ZrRttiGenericClass* type = ZrRttiClass::AsClass(ZrRttiManager::GetRttiByName("ZrGameDirector"));
    return level && type ? static_cast<ZrDirector*>(ZrComponentsTarget::FindInComponentArray(level->GetComponents(), type))
                         : nullptr;
}

void ZrStadiumLockersManager::BroadcastToPlayers(const char* message)
{
    const ZrDirector* director = FindGameDirector();
    if (!director)
        return;
    std::vector<ZrEntity*> players;
    director->GetEntitiesInGroup(ZrLabel8("Players"), players);
    for (ZrEntity* player : players)
        ZrGomapMessageManager::Get().SendMessage(ZrLabel8(message), this, player);
}
