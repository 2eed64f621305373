// ZrGuiMainMenu: the descriptor and the references the menu keeps.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrComponent.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenu, "ZrGuiMainMenu", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenu, 6, nullptr)

ZrGuiMainMenu::ZrGuiMainMenu(EVariant variant) : m_eVariant(variant) {}

ZrGuiMainMenu::~ZrGuiMainMenu() = default;

void ZrGuiMainMenu::SetOverlayCameraController(ZrCameraController* controller)
{
    m_kOverlayCameraController = controller;
}

void ZrGuiMainMenu::SetKitPlayer(ZrEntity* entity)
{
    m_kKitPlayer = entity;
}

void ZrGuiMainMenu::SetKitLogo(ZrEntity* entity)
{
    m_kKitLogo = entity;
}

void ZrGuiMainMenu::SetKitTransition(ZrEntity* entity)
{
    m_kKitTransition = entity;
}

void ZrGuiMainMenu::SetScreenTransition(ZrLevelComponent* transition)
{
    m_kScreenTransition = transition;
}
