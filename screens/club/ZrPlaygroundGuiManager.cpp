// ZrPlaygroundGuiManager: the recorded requests and the reflection that lets lower layers call them by name.
#include "screens/club/ZrPlaygroundGuiManager.h"

#include "app/ZrGameClassIndex.h"
#include "gui/ZrGuiManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrGuiMainMenu.h"

namespace
{
constexpr u16 GUI_MANAGER_FLAGS = 6;

void BuildCommonGuiManager(ZrRttiGenericClass* type)
{
    using C = ZrCommonGuiManager;
    ZrRttiRegisterMethod<C, &C::SetInputEnabled>(type, "SetInputEnabled");
    ZrRttiRegisterMethod<C, &C::IsInputEnabled>(type, "IsInputEnabled");
}

void BuildPlaygroundGuiManager(ZrRttiGenericClass* type)
{
    using C = ZrPlaygroundGuiManager;
    ZrRttiRegisterMethod<C, &C::OpenMarket>(type, "OpenMarket");
    ZrRttiRegisterMethod<C, &C::OpenClubInfo>(type, "OpenClubInfo");
    ZrRttiRegisterMethod<C, &C::OpenTrainingLocation>(type, "OpenTrainingLocation");
    ZrRttiRegisterMethod<C, &C::ShowEntityInInterface>(type, "ShowEntityInInterface");
    ZrRttiRegisterMethod<C, &C::OpenBuildingUpgrade>(type, "OpenBuildingUpgrade");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCommonGuiManager, "ZrCommonGuiManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCommonGuiManager, GUI_MANAGER_FLAGS, BuildCommonGuiManager)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlaygroundGuiManager, "ZrPlaygroundGuiManager", ZrCommonGuiManager, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlaygroundGuiManager, GUI_MANAGER_FLAGS, BuildPlaygroundGuiManager)

ZrCommonGuiManager::ZrCommonGuiManager() = default;

ZrCommonGuiManager::~ZrCommonGuiManager() = default;

bool ZrCommonGuiManager::OnTargetAttach()
{
    if (!m_kGameEvents) {
        m_kGameEvents = new ZrGuiInterfaceGameEvents();
        // Headless tools run without a GUI manager: the pop-ups then stay closed.
        if (ZrGuiManager* manager = ZrGuiManager::Get())
            manager->OpenInterface(m_kGameEvents.Get());
    }
    if (!m_kPlayerIcons)
        m_kPlayerIcons = new ZrGuiInterfacePlayerIcons();
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrCommonGuiManager::OnTargetDetach(bool bulk)
{
    if (m_kGameEvents) {
        if (ZrGuiManager* manager = ZrGuiManager::Get())
            manager->CloseInterface(m_kGameEvents.Get());
    }
    m_kGameEvents = nullptr;
    m_kPlayerIcons = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrCommonGuiManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (m_kGameEvents && m_kGameEvents->GetState() == ZrGuiInterfaceGameEvents::STATE_OPEN)
        m_kGameEvents->Update();
}

void ZrCommonGuiManager::SetInputEnabled(bool enabled)
{
    m_bInputEnabled = enabled;
    ++m_uInputSwitches;
}

ZrPlaygroundGuiManager::ZrPlaygroundGuiManager() = default;

ZrPlaygroundGuiManager::~ZrPlaygroundGuiManager()
{
    CloseInterfaces();
}

void ZrPlaygroundGuiManager::OpenInterfaces()
{
    if (m_bInterfacesOpen)
        return;
    m_bInterfacesOpen = true;
    m_kHud = new ZrGuiPlaygroundHud();
    m_kPauseControl = new ZrGuiPauseControl();
    m_kInGameMenu = new ZrGuiMainMenu(ZrGuiMainMenu::VARIANT_CLUB_GROUNDS);
    m_kInGameMenu->SetVisible(false);
    // Without a GUI manager (headless tools) the interfaces stay as made and record what they are told.
    if (ZrGuiManager* gui = ZrGuiManager::Get()) {
        gui->OpenInterface(m_kHud.Get());
        gui->OpenInterface(m_kPauseControl.Get());
        gui->OpenInterface(m_kInGameMenu.Get());
    }
}

void ZrPlaygroundGuiManager::CloseInterfaces()
{
    m_bInterfacesOpen = false;
    if (ZrGuiManager* gui = ZrGuiManager::Get()) {
        ZrGuiInterface* const interfaces[] = {m_kHud.Get(), m_kPauseControl.Get(), m_kInGameMenu.Get()};
        for (ZrGuiInterface* window : interfaces) {
            if (window)
                gui->CloseInterface(window);
        }
    }
    m_kHud = nullptr;
    m_kPauseControl = nullptr;
    m_kInGameMenu = nullptr;
}

ZrGuiMainMenu* ZrPlaygroundGuiManager::GetInGameMenu() const
{
    return static_cast<ZrGuiMainMenu*>(m_kInGameMenu.Get());
}

void ZrPlaygroundGuiManager::OpenClubInfo(bool playersInert)
{
    ++m_uOpenClubInfoCalls;
    m_bLastPlayersInert = playersInert;
}

void ZrPlaygroundGuiManager::OpenTrainingLocation(u32 category)
{
    ++m_uOpenTrainingLocationCalls;
    m_uLastTrainingLocation = category;
}

void ZrPlaygroundGuiManager::ShowEntityInInterface(ZrObject* entity)
{
    ++m_uShowEntityCalls;
    m_pLastShownEntity = entity;
}

void ZrPlaygroundGuiManager::FocusEntity(const ZrVec3& position)
{
    ++m_uFocusCalls;
    m_vLastFocus = position;
}
