// ZrGuiInterfaceMultiSelection: the rectangle's recorded corners and mode, and its movie stretched over it.
#include "screens/club/ZrGuiInterfaceMultiSelection.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cstdlib>


ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMultiSelection, "ZrGuiInterfaceMultiSelection", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMultiSelection, 6, nullptr)

const char16_t* const ZrGuiInterfaceMultiSelection::LAYOUT_FILE = u"Flash\\HUD\\ZrGuiSelectionArea.xml";

ZrGuiInterfaceMultiSelection::ZrGuiInterfaceMultiSelection() = default;
ZrGuiInterfaceMultiSelection::~ZrGuiInterfaceMultiSelection() = default;

bool ZrGuiInterfaceMultiSelection::Initialise()
{
    m_kRoot = LoadGuiFile(ZrPath(LAYOUT_FILE));
    m_pArea = nullptr;
    m_bShown = false;
    if (!m_kRoot)
        return false;
    ShowMovie(false);
    // The rectangle takes any shape: the movie is stretched over it.
    if (ZrFlashMovie* movie = m_kRoot->GetFlashMovie())
        movie->SetScaleMode(ZrFxMovieView::SCALE_EXACT_FIT);
    m_pArea = ZrRttiKindCast<ZrGuiMultiIcon>(m_kRoot->FindChildByName(ZrConstString8("area"), true));
    if (!m_pArea)
        ZR_LOG_WARNING("%s", "ZrGuiInterfaceMultiSelection::Initialize(): Gui object not found: 'area'\n");
    return true;
}

void ZrGuiInterfaceMultiSelection::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    // Top left (anchor code 18), scale 1.
    if (m_kRoot)
        m_kRoot->SetViewportAligned(this, 18, 1.0f, 0.0f, 0.0f);
}

void ZrGuiInterfaceMultiSelection::SetPaused(bool paused)
{
    if (paused == IsPaused())
        return;
    ZrGui2dInterface::SetPaused(paused);
    ShowMovie(!paused && m_bShown);
}

void ZrGuiInterfaceMultiSelection::ShowMovie(bool shown)
{
    if (ZrFlashMovie* movie = m_kRoot ? m_kRoot->GetFlashMovie() : nullptr)
        movie->SetVisible(shown);
}

void ZrGuiInterfaceMultiSelection::StartRectangle(const ZrVec3& groundPoint)
{
    m_vStart = groundPoint;
    m_fCornerX = m_fCornerY = 0.0f;
    SetVisible(true);
    // A new selection: nothing is drawn before its first area (not the last selection's rectangle).
    m_bShown = false;
    ShowMovie(false);
}

void ZrGuiInterfaceMultiSelection::MoveCorner(f32 x, f32 y, i32 mode)
{
    m_fCornerX = x;
    m_fCornerY = y;
    m_iMode = mode;
    ++m_uCornerMoves;
}

ZrGuiInterfaceMultiSelection::Viewport ZrGuiInterfaceMultiSelection::ComputeViewport(i32 anchorX, i32 anchorY,
                                                                                     i32 cursorX, i32 cursorY)
{
    i32 left = std::min(anchorX, cursorX);
    i32 top = std::min(anchorY, cursorY);
    i32 width = std::abs(cursorX - anchorX);
    i32 height = std::abs(cursorY - anchorY);
    if (left < 0) {
        width += left;
        left = 0;
    }
    if (top < 0) {
        height += top;
        top = 0;
    }
    Viewport viewport;
    viewport.m_iLeft = left + 1;
    viewport.m_iTop = top + 1;
    viewport.m_iWidth = width < 3 ? 1 : width - 2;
    viewport.m_iHeight = height < 3 ? 1 : height - 2;
    return viewport;
}

bool ZrGuiInterfaceMultiSelection::ProjectToScreen(ZrCamera* camera, const ZrVec3& point, u32 width, u32 height,
                                                   i32& x, i32& y)
{
    f32 sx = 0.0f, sy = 0.0f;
    if (!camera || !camera->WorldPointToScreenPoint(point, sx, sy, 0.00001f))
        return false;
    x = i32(sx * f32(width));
    y = i32((1.0f - sy) * f32(height));
    return true;
}

void ZrGuiInterfaceMultiSelection::BeginSelection(f32 x, f32 y, f32 z, u32 screenWidth, u32 screenHeight)
{
    m_vStart = ZrVec3(x, y, z);
    m_uScreenWidth = screenWidth;
    m_uScreenHeight = screenHeight;
}

void ZrGuiInterfaceMultiSelection::UpdateArea(i32 anchorX, i32 anchorY, i32 cursorX, i32 cursorY, bool error)
{
    m_kViewport = ComputeViewport(anchorX, anchorY, cursorX, cursorY);
    // Declared with the match presentation's icons; read by key, as this folder is below it.
    u32 icon = error ? 2u : 1u;
    ZrSettings::GetValue32(error ? "ZR_GUI_MI_SELECTION_AREA_ERROR" : "ZR_GUI_MI_SELECTION_AREA_NORMAL",
                           ZrSettings::RIGHTS_CONFIG, &icon);
    m_uAreaIcon = icon;
    m_bShown = true;
    if (m_pArea)
        m_pArea->SetIcon(i32(icon));
    ZrFlashMovie* movie = m_kRoot ? m_kRoot->GetFlashMovie() : nullptr;
    if (!movie)
        return;
    movie->Lock();
    movie->SetViewport(m_kViewport.m_iLeft, m_kViewport.m_iTop, m_kViewport.m_iWidth, m_kViewport.m_iHeight, 0.0f, 0,
                       0, 0, 0.0f);
    movie->SetScaleMode(ZrFxMovieView::SCALE_EXACT_FIT);
    movie->Unlock();
    ShowMovie(!IsPaused());
}
