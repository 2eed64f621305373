// ZrGuiInterfacePlayerStats2d and ZrGuiInterfacePlayerStats3d: the two interfaces carrying the player stats panel:
// their layouts, updates, closes and, for the 3D panel, its load job and place in the grounds.
#include "screens/match/ZrGuiInterfacePlayerStats.h"

#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "screens/club/ZrGuiGeneric3dWindow.h"
#include "screens/club/ZrGuiWidgetHelpers.h"

ZrGuiInterfacePlayerStats2d::ZrGuiInterfacePlayerStats2d()
{
    m_kPanel.SetOwner(this, this);
}

bool ZrGuiInterfacePlayerStats2d::Initialise()
{
    m_kMovie = LoadGuiFile(ZrPath(u"Flash\\Gui\\GuiPlayerStats2d.xml"));
    // Hidden until a player is shown.
    SetVisible(false);
    if (!m_kMovie)
        return true;
    m_kPanel.Initialize(m_kMovie.Get(), m_kMovie->GetFlashMovie());
    return true;
}

void ZrGuiInterfacePlayerStats2d::Detach()
{
    m_kPanel.Shutdown();
    m_kMovie = nullptr;
}

void ZrGuiInterfacePlayerStats2d::Update()
{
    ZrGui2dInterface::Update();
    m_kPanel.Update(IsVisible());
}

void ZrGuiInterfacePlayerStats2d::SetVisible(bool visible)
{
    ZrGui2dInterface::SetVisible(visible);
    if (!visible)
        m_kPanel.PausePortrait();
}

void ZrGuiInterfacePlayerStats2d::Close()
{
    ZrRefPtr<ZrGuiInterfacePlayerStats2d> hold(this);
    m_kClosed.Invoke0();
}

//-----------------------------------------------------------------------------
// the grounds' 3D panel
//-----------------------------------------------------------------------------

namespace
{
void OnStats3dBack(void* self, ZrGuiMovie*)
{
    static_cast<ZrGuiInterfacePlayerStats3d*>(self)->GetPanel().Cancel();
}
} // namespace

ZrGuiInterfacePlayerStats3d::ZrGuiInterfacePlayerStats3d()
{
    SetName(ZrString8("PlayerStats3d"));
    m_kPanel.SetOwner(this, this);
}

ZrGuiInterfacePlayerStats3d::~ZrGuiInterfacePlayerStats3d()
{
    WaitLoadJob();
    m_kPanel.Shutdown();
}

bool ZrGuiInterfacePlayerStats3d::Initialise()
{
    SetStatus(ASYNCHRONOUS_LOADING);
    // Hidden until a player is shown.
    ZrGui3dInterface::SetVisible(false);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiInterfacePlayerStats3d::LoadLayoutJob()
{
    // The worker builds only the layout's widget tree; the panel binds to it and makes its picture's texture on
    // the main thread (MarkCompleted).
    m_kLoaded = LoadGuiFile(ZrPath(u"Flash\\Gui\\GuiPlayerStats3d.xml"));
    m_bLayoutMissing = !m_kLoaded;
    SetStatus(LOADED);
}

void ZrGuiInterfacePlayerStats3d::MarkCompleted()
{
    ZrGuiWindow* root =
        m_kLoaded ? FindChildWindow(m_kLoaded.Get(), ZrString8("PlayerStatistics"), true) : nullptr;
    if (root) {
        m_kPanel.SetLevel(GetLevel());
        m_kPanel.Initialize(root, m_kLoaded->GetFlashMovie());
        m_kPanel.SelectTab(m_uStoredTab);
        // The grounds' panel hides on cancel; it stays open for the next player.
        m_kPanel.SetCloseOnCancel(false);
        if (GetItemCount() == 0 && AddOnPickModel(m_kLoaded.Get(), nullptr, 1))
            SetCancelDelegate(m_kLoaded.Get(), &OnStats3dBack, this);
    } else if (m_kLoaded) {
        ZR_LOG_ERROR("%s", "ZrGuiInterfacePlayerStats3d: unable to find the PlayerStatistics GUI widget\n");
    } else {
        ZR_LOG_ERROR("ZrGuiInterfacePlayerStats3d: the layout \"%s\" did not load\n", LAYOUT);
    }
    ZrGui3dInterface::MarkCompleted();
    // Completed hidden: the grounds' GUI manager shows it for a player.
    ZrGui3dInterface::SetVisible(false);
}

void ZrGuiInterfacePlayerStats3d::Detach()
{
    SetVisible(false);
    ZrGuiGeneric3dWindow::FinishClose(*this);
    m_bShown = false;
    m_kPanel.Shutdown();
    m_kLoaded = nullptr;
    ZrGui3dInterface::Detach();
}

void ZrGuiInterfacePlayerStats3d::Update()
{
    ZrGui3dInterface::Update();
    m_kPanel.Update(IsVisible());
}

void ZrGuiInterfacePlayerStats3d::SetVisible(bool visible)
{
    ZrGui3dInterface::SetVisible(visible);
    if (!visible)
        m_kPanel.PausePortrait();
    ZrGuiGeneric3dWindow::Placement placement;
    placement.m_pLevel = GetLevel();
    placement.m_pModel = GetItemCount() && GetItem(0).m_kModel ? GetItem(0).m_kModel->GetSceneGraphRoot() : nullptr;
    placement.m_pVolume = "ClubInfoPanelVolume";
    placement.m_pCamera = "ClubInfoPanelCamera";
    ZrGuiGeneric3dWindow::RunSequenceOnChange(*this, visible, placement, m_bShown);
}

void ZrGuiInterfacePlayerStats3d::SetPlayer(u32 player)
{
    m_kPanel.SetLevel(GetLevel());
    m_kPanel.UpdatePlayerData(player, true);
    m_kPanel.SelectTab(m_uStoredTab);
}
