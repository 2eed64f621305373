// ZrGuiInterfaceMatchReplay: the replay bar following the replay clock, and the clip over the window.
#include "screens/match/ZrGuiInterfaceMatchReplay.h"

#include "animation/ZrReplayTimeLineManager.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiSlider.h"
#include "match/ZrGameEvents.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
// Above the match HUD's overlays, so the clip's frame marks the whole picture.
constexpr i32 REPLAY_CLIP_DEPTH = 60;

void BuildMatchReplayBar(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrGuiInterfaceMatchReplay, &ZrGuiInterfaceMatchReplay::IsEnabled>(type, "IsEnabled");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchReplay, "ZrGuiInterfaceMatchReplay", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMatchReplay, 6, BuildMatchReplayBar)

const char16_t* const ZrGuiInterfaceMatchReplay::BAR_LAYOUT = u"Flash\\Gui\\MatchReplay\\ReplayBar.xml";
const char16_t* const ZrGuiInterfaceMatchReplay::CLIP_MOVIE = u"./Flash/HUD/ReplayClip.swf";

ZrGuiInterfaceMatchReplay::ZrGuiInterfaceMatchReplay(ZrLevel*)
{
}

ZrGuiInterfaceMatchReplay::~ZrGuiInterfaceMatchReplay()
{
    DetachFromScene();
    if (m_pClip && ZrFlashManager::Get())
        ZrFlashManager::Get()->DestroyMovie(m_pClip);
    m_pClip = nullptr;
    m_kBar = nullptr;
}

f32 ZrGuiInterfaceMatchReplay::SliderPosition(i32 value, i32 maximum)
{
    // A slider without a range cannot place the replay: the start, never a division by zero.
    if (maximum <= 0)
        return 0.0f;
    const i32 held = value < 0 ? 0 : value > maximum - 1 ? maximum - 1 : value;
    return f32(held) / f32(maximum);
}

bool ZrGuiInterfaceMatchReplay::Initialise()
{
    if (!ZrGui2dInterface::Initialise())
        return false;
    m_kBar = LoadGuiFile(ZrPath(BAR_LAYOUT));
    if (ZrFlashManager* flash = ZrFlashManager::Get()) {
        m_pClip = flash->CreateOverlayMovie(ZrPath(CLIP_MOVIE), REPLAY_CLIP_DEPTH);
        if (!m_pClip) {
            ZR_LOG_ERROR("ZrGuiInterfaceMatchReplay: the replay clip %s did not load\n", "./Flash/HUD/ReplayClip.swf");
            return false;
        }
        // Held on the frame it is sent to: 0 while no replay plays, 1 while one does.
        m_pClip->SetPlaying(false);
        m_pClip->GotoFrame(0);
    }
    BindWidgets();
    ShowMovies(false, false);
    SetStatus(LOADED);
    return true;
}

void ZrGuiInterfaceMatchReplay::BindWidgets()
{
    if (!m_kBar)
        return;
    m_pSlider = ZrRttiKindCast<ZrGuiSlider>(m_kBar->FindChildByName(ZrConstString8("replaySlider"), false));
    if (m_pSlider)
        m_pSlider->SetValue(0);
    m_pToggle = ZrRttiKindCast<ZrGuiCheckBox>(m_kBar->FindChildByName(ZrConstString8("playPauseButton"), false));
    if (ZrGuiButton* close = FindCloseButton()) {
        close->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceMatchReplay::OnClose>(this));
        m_bCloseBound = true;
    }
}

ZrGuiButton* ZrGuiInterfaceMatchReplay::FindCloseButton() const
{
    return m_kBar ? ZrRttiKindCast<ZrGuiButton>(m_kBar->FindChildByName(ZrConstString8("closeButton"), true))
                  : nullptr;
}

void ZrGuiInterfaceMatchReplay::DetachFromScene()
{
    if (ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance())
        lines->SetMode(ZrReplayTimeLineManager::MODE_LIVE);
    if (m_bCloseBound)
        if (ZrGuiButton* close = FindCloseButton())
            close->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrBind<&ZrGuiInterfaceMatchReplay::OnClose>(this));
    m_bCloseBound = false;
}

void ZrGuiInterfaceMatchReplay::SetVisible(bool visible)
{
    if (visible && m_pToggle)
        m_pToggle->SetChecked(true);
    ZrGui2dInterface::SetVisible(visible);
}

void ZrGuiInterfaceMatchReplay::ShowMovies(bool bar, bool clip)
{
    if (m_kBar)
        if (ZrFlashMovie* movie = m_kBar->GetFlashMovie())
            movie->SetVisible(bar);
    if (m_pClip)
        m_pClip->SetVisible(clip);
}

bool ZrGuiInterfaceMatchReplay::IsEnabled() const
{
    ZrFlashMovie* movie = m_kBar ? m_kBar->GetFlashMovie() : nullptr;
    return movie && movie->IsVisible();
}

void ZrGuiInterfaceMatchReplay::Update()
{
    ZrReplayTimeLineManager* lines = ZrReplayTimeLineManager::Instance();
    const i32 mode = lines ? lines->GetMode() : i32(ZrReplayTimeLineManager::MODE_LIVE);
    bool off = mode == ZrReplayTimeLineManager::MODE_LIVE;
    if (mode == ZrReplayTimeLineManager::MODE_PAUSED) {
        if (m_pToggle && m_pToggle->IsChecked())
            lines->SetMode(ZrReplayTimeLineManager::MODE_PLAYING);
        else if (m_pSlider)
            lines->SetPosition(SliderPosition(m_pSlider->GetValue(), m_pSlider->GetMaximum()));
    } else if (mode == ZrReplayTimeLineManager::MODE_PLAYING) {
        if (!IsVisible()) {
            off = true;
        } else {
            if (m_pClip)
                m_pClip->GotoFrame(1);
            // Showing the interface showed every movie: the flag keeps the bar away itself.
            if (lines->IsBarHidden()) {
                ShowMovies(false, true);
            } else {
                ShowMovies(true, true);
                if (m_pToggle && !m_pToggle->IsChecked())
                    lines->SetMode(ZrReplayTimeLineManager::MODE_PAUSED);
                else if (m_pSlider)
                    m_pSlider->SetValue(i32(f32(m_pSlider->GetMaximum()) * lines->GetPosition()));
            }
        }
    }
    if (off) {
        ShowMovies(false, false);
        if (m_pClip)
            m_pClip->GotoFrame(0);
    }
    ZrGui2dInterface::Update();
}

void ZrGuiInterfaceMatchReplay::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    if (m_kBar)
        m_kBar->SetViewportAligned(this, ALIGN_BOTTOM | ALIGN_CENTRE, 1.0f, 0.0f, 0.0f);
    if (m_pClip) {
        m_pClip->Lock();
        m_pClip->SetViewport(0, 0, GetScreenWidth(), GetScreenHeight(), 0.0f, 0, 0, 0, 0.0f);
        m_pClip->SetScaleMode(ZrFxMovieView::SCALE_NO_BORDER);
        m_pClip->Unlock();
    }
}

void ZrGuiInterfaceMatchReplay::OnClose()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !events->PostMessage(ZrEventMessage(&g_kEventGameMatchReplayStop, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
