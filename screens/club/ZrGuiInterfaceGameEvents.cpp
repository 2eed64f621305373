// ZrGuiInterfaceGameEvents: the queue of pop-ups, what holds them back, their pages, and what showing and closing one
// takes from and gives back to the camera, the input contexts and the HUD.
#include "screens/club/ZrGuiInterfaceGameEvents.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrDynamicTexture.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrInputTrigger.h"
#include "app/ZrLevel.h"
#include "app/ZrTexture.h"
#include "app/ZrTextureManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiInterfaceLegend.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "media/video/ZrVideoManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrGuiWidgetHelpers.h"
#include "screens/club/ZrPlaygroundGuiManager.h"

#include <cfloat>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGameEvents, "ZrGuiInterfaceGameEvents", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGameEvents, 6, nullptr)

namespace
{
const char16_t* const WIDE_MOVIE = u"Flash\\Gui\\Common\\Pop-upBox\\WideTutorialMessage.xml";
const char16_t* const SQUARED_MOVIE = u"Flash\\Gui\\Common\\Pop-upBox\\SquaredIntro.xml";
ZR_SETTING_FLOAT(s_fMovieScale, "ZR_GUI_GAME_EVENTS_MOVIE_SCALE", ZrSettings::CATEGORY_TUNABLE, 1.0f);
// The input contexts a shown pop-up takes from the club world.
const char* const FROZEN_CONTEXTS[3] = {"DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"};

void SetContextsEnabled(bool enabled)
{
    ZrInputManager* input = ZrInputManager::Instance();
    for (const char* name : FROZEN_CONTEXTS)
        if (ZrInputChannel* channel = input ? input->FindChannelByName(ZrString8(name)) : nullptr)
            channel->SetEnabled(enabled);
}

ZrGuiWidget* FindWidget(const ZrGuiObject* parent, const char* name)
{
    return parent ? ZrRttiKindCast<ZrGuiWidget>(parent->FindChildByName(ZrConstString8(name), true)) : nullptr;
}

// A localised text's key shows its text; the tips file's own words, which are no key, show as written.
void SetLabelTextOrWords(ZrGuiLabel* label, const ZrStringBase8& text)
{
    if (!label)
        return;
    const ZrString8 name(text);
    const ZrSettingsRecord* record = ZrSettings::Find(name.CStr());
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2) {
        SetLabelTextKey(label, name);
        return;
    }
    ZrString16 words;
    words.FromUtf8(name.CStr());
    label->SetText(words);
}

void SetWidgetDisabled(ZrGuiMovie* movie, const char* name, bool disabled)
{
    if (ZrGuiWidget* widget = FindWidget(movie, name))
        widget->SetDisabled(disabled);
}

template <class T> T PageEntry(const std::vector<T>& list, u32 page)
{
    return page < list.size() ? list[page] : T();
}

void ButtonHandler(void* object, ZrGuiWidget* widget, i32 value)
{
    auto* events = static_cast<ZrGuiInterfaceGameEvents*>(object);
    if (value != 0 || widget->IsDisabledFlag())
        return;
    const ZrString8& name = widget->GetName();
    if (name == "backButton")
        events->PreviousPage();
    else if (name == "forwardButton")
        events->NextPage();
    else if (name == "Cancel")
        events->Close();
}

void BindButtons(ZrGuiMovie* movie, void* object, bool bind)
{
    for (const char* name : {"backButton", "forwardButton", "Cancel"}) {
        ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(FindWidget(movie, name));
        if (!button)
            continue;
        if (bind)
            button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{object, &ButtonHandler});
        else
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, ZrGuiHandler{object, &ButtonHandler});
    }
}
} // namespace

ZrGameEventInfo ZrGameEventInfo::FromTip(const ZrTutorialTip& tip)
{
    ZrGameEventInfo info;
    info.m_strTitle = tip.m_strTopic;
    info.m_kPageTexts = tip.m_kPageTexts;
    info.m_kPagePictures = tip.m_kPagePictures;
    info.m_kPageVideos = tip.m_kPageVideos;
    info.m_kPageVideoLooped = tip.m_kPageVideoLooped;
    info.m_bTip = true;
    info.m_kTip = tip;
    return info;
}

ZrGuiInterfaceGameEvents::ZrGuiInterfaceGameEvents() = default;

ZrGuiInterfaceGameEvents::~ZrGuiInterfaceGameEvents()
{
    DropVideo();
    Unsubscribe();
}

void ZrGuiInterfaceGameEvents::Unsubscribe()
{
    if (!m_bSubscribed)
        return;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Unsubscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedEvent});
    m_bSubscribed = false;
}

void ZrGuiInterfaceGameEvents::OnLevelLoadedEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrGuiInterfaceGameEvents*>(object)->OnLevelLoaded();
}

bool ZrGuiInterfaceGameEvents::Initialise()
{
    m_kSquaredMovie = LoadGuiFile(ZrPath(SQUARED_MOVIE));
    m_kWideMovie = LoadGuiFile(ZrPath(WIDE_MOVIE));
    m_bLoaded = m_kSquaredMovie.Get() != nullptr;
    BindButtons(m_kSquaredMovie.Get(), this, true);
    BindButtons(m_kWideMovie.Get(), this, true);
    if (ZrEventsManager* events = ZrEventsManager::Instance(); events && !m_bSubscribed) {
        events->Subscribe(&g_kEventEngineLevelLoaded, ZrEventDelegate{this, &OnLevelLoadedEvent});
        m_bSubscribed = true;
    }
    m_uState = STATE_OPEN;
    SetVisible(false);
    return true;
}

bool ZrGuiInterfaceGameEvents::HasScaleOverride() const
{
    return ZrGui2dInterface::HasScaleOverride() || m_fScale != s_fMovieScale;
}

void ZrGuiInterfaceGameEvents::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    m_fScale = s_fMovieScale;
    if (GetScreenWidth() <= 0 || GetScreenHeight() <= 0)
        return;
    for (ZrGuiMovie* box : {m_kSquaredMovie.Get(), m_kWideMovie.Get()}) {
        ZrFlashMovie* movie = box ? box->GetFlashMovie() : nullptr;
        if (!movie)
            continue;
        i32 x = 0, y = 0, w = 0, h = 0, bufferWidth = 0, bufferHeight = 0;
        f32 alpha = 1.0f;
        u32 flags = 0;
        movie->GetViewport(x, y, w, h, alpha, flags, bufferWidth, bufferHeight);
        const ZrGuiViewportRect rect = ComputeViewportAligned(
            f32(movie->GetNativeWidth()), f32(movie->GetNativeHeight()), ALIGN_CENTRE | ALIGN_MIDDLE, m_fScale, 0.0f, 0.0f);
        movie->SetViewport(rect.m_iLeft, rect.m_iTop, rect.m_iWidth, rect.m_iHeight, alpha, flags, GetScreenWidth(),
                           GetScreenHeight(), m_fScreenAspect);
    }
}

void ZrGuiInterfaceGameEvents::Detach()
{
    DropVideo();
    if (IsPopUpShown())
        Close();
    BindButtons(m_kSquaredMovie.Get(), this, false);
    BindButtons(m_kWideMovie.Get(), this, false);
    m_kSquaredMovie = nullptr;
    m_kWideMovie = nullptr;
    m_bLoaded = false;
    Unsubscribe();
    m_uState = 0;
}

void ZrGuiInterfaceGameEvents::DropSavedController()
{
    m_kSavedController = nullptr;
}

void ZrGuiInterfaceGameEvents::Queue(u32 kind, const ZrGameEventInfo& event)
{
    m_kQueue.push_back(Entry{kind, event});
}

bool ZrGuiInterfaceGameEvents::IsBlocked() const
{
    const ZrGuiManager* manager = ZrGuiManager::Get();
    if (!manager)
        return false;
    const ZrGuiInterface* legend = manager->FindInterface(ZrGuiInterfaceLegend::GetStaticRtti());
    if ((legend && legend->IsVisible()) || manager->HasModal())
        return true;
    // An upgrade sequence under way owns the camera and the input until it ends.
    const auto* upgrades = m_pLevel ? static_cast<const ZrEnvironmentUpgradeManager*>(
                                          m_pLevel->GetComponentByRtti(ZrEnvironmentUpgradeManager::GetStaticRtti()))
                                    : nullptr;
    return upgrades && upgrades->IsUpgradeInProgress();
}

void ZrGuiInterfaceGameEvents::Update()
{
    ZrGui2dInterface::Update();
    if (m_kQueue.empty() || !m_bLoaded || !m_bLevelLoaded || IsPopUpShown() || IsBlocked())
        return;
    const Entry entry = m_kQueue.front();
    m_kQueue.pop_front();
    Show(entry);
}

void ZrGuiInterfaceGameEvents::Show(const Entry& entry)
{
    ZrGuiMovie* movie = entry.m_uKind == KIND_TUTORIAL_TIP ? m_kWideMovie.Get() : m_kSquaredMovie.Get();
    if (!movie)
        return;
    m_kEvent = entry.m_kEvent;
    m_kShownMovie = movie;
    m_uPage = 0;
    m_bCancelEnabled = false;
    DrawPage();
    SetButtons();
    SetLabelTextOrWords(ZrRttiKindCast<ZrGuiLabel>(FindWidget(FindWidget(movie, "MainWindow"), "HeaderTitle")),
                        m_kEvent.m_strTitle);
    SetContextsEnabled(false);
    FreezeCamera(true);
    if (ZrGuiManager* manager = ZrGuiManager::Get())
        manager->SetModal(this, true);
    SetVisible(true);
    // Showing the interface shows both boxes: only this event's stays.
    ZrGuiMovie* other = movie == m_kWideMovie.Get() ? m_kSquaredMovie.Get() : m_kWideMovie.Get();
    if (other && other != movie && other->GetFlashMovie())
        other->GetFlashMovie()->SetVisible(false);
    m_kPopupOpened.Invoke0();
    ClosePlanner(false);
}

void ZrGuiInterfaceGameEvents::FreezeCamera(bool freeze)
{
    ZrCamera* camera = m_pLevel ? m_pLevel->GetActiveCamera() : nullptr;
    if (!camera)
        return;
    if (freeze) {
        m_kSavedController = camera->GetActiveController();
        if (m_kSavedController) {
            // One tiny step first, so the controller leaves the camera where it was heading.
            ZrUpdateContext context;
            context.SetUpdateTimeDelta(FLT_EPSILON);
            m_kSavedController->Update(context);
        }
        camera->SetActiveController(nullptr);
        return;
    }
    ZrRefPtr<ZrCameraController> saved = m_kSavedController;
    m_kSavedController = nullptr;
    camera->SetActiveController(saved.Get());
}

void ZrGuiInterfaceGameEvents::ClosePlanner(bool visible)
{
    auto* gui = m_pLevel ? static_cast<ZrPlaygroundGuiManager*>(
                               m_pLevel->GetComponentByRtti(ZrPlaygroundGuiManager::GetStaticRtti()))
                         : nullptr;
    if (ZrGuiInterfaceGameHUD* hud = gui ? gui->GetHud() : nullptr)
        hud->ClosePlanner(visible);
}

void ZrGuiInterfaceGameEvents::DrawPage()
{
    if (m_uPage >= m_kEvent.GetPageCount())
        return;
    ZrGuiMovie* movie = m_kShownMovie.Get();
    if (ZrGuiLabel* caption = ZrRttiKindCast<ZrGuiLabel>(FindWidget(movie, "CaptionText"))) {
        caption->SetText(ZrString16());
        SetLabelTextOrWords(caption, m_kEvent.m_kPageTexts[m_uPage]);
    }
    m_kShownPicture = ZrPath();
    ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr;
    const ZrPath picture = PageEntry(m_kEvent.m_kPagePictures, m_uPage);
    const ZrPath video = PageEntry(m_kEvent.m_kPageVideos, m_uPage);
    if (!picture.IsEmpty()) {
        m_kShownPicture = picture;
        ZrTextureManager* textures = ZrTextureManager::Instance();
        ZrRefPtr<ZrTexture> texture = textures ? textures->LoadTexture(picture, 0) : nullptr;
        if (texture && flash)
            flash->SetImage(ZrConstString8("Picture.png"), texture->GetEnTexture());
    } else if (!video.IsEmpty() && ZrVideoManager::Get()) {
        m_kVideo = ZrVideoManager::Get()->CreateVideoTexture(video);
        if (!m_kVideo) {
            ZR_LOG(ZrLogger::ERROR, "Unable to load %s\n", ZrToUtf8(video).CStr());
            return;
        }
        m_kShownPicture = video;
        m_kVideo->Play();
        if (PageEntry(m_kEvent.m_kPageVideoLooped, m_uPage))
            m_kVideo->SetLoop(true);
        if (flash && m_kVideo->GetTexture())
            flash->SetImage(ZrConstString8("Picture.png"), m_kVideo->GetTexture()->GetTexture());
    }
}

void ZrGuiInterfaceGameEvents::DropVideo()
{
    if (!m_kVideo)
        return;
    if (ZrVideoManager* videos = ZrVideoManager::Get())
        videos->ReleaseVideoTexture(m_kVideo.Get());
    m_kVideo = nullptr;
}

void ZrGuiInterfaceGameEvents::SetButtons()
{
    // Cancel stays as it was on the pages before the last.
    if (!IsForwardEnabled())
        m_bCancelEnabled = true;
    ZrGuiMovie* movie = m_kShownMovie.Get();
    SetWidgetDisabled(movie, "backButton", !IsBackEnabled());
    SetWidgetDisabled(movie, "forwardButton", !IsForwardEnabled());
    if (m_bCancelEnabled)
        SetWidgetDisabled(movie, "Cancel", false);
}

void ZrGuiInterfaceGameEvents::NextPage()
{
    if (IsPopUpShown() && IsForwardEnabled()) {
        DropVideo();
        ++m_uPage;
        DrawPage();
        SetButtons();
    }
}

void ZrGuiInterfaceGameEvents::PreviousPage()
{
    if (IsPopUpShown() && IsBackEnabled()) {
        DropVideo();
        --m_uPage;
        DrawPage();
        SetButtons();
    }
}

void ZrGuiInterfaceGameEvents::Close()
{
    if (!IsPopUpShown())
        return;
    DropVideo();
    SetVisible(false);
    if (ZrGuiManager* manager = ZrGuiManager::Get(); manager && manager->GetTopModal() == this)
        manager->SetModal(this, false);
    SetContextsEnabled(true);
    FreezeCamera(false);
    ClosePlanner(true);
    m_kShownMovie = nullptr;
    m_kShownPicture = ZrPath();
    // The closing action runs last, on a copy: it may queue or show another pop-up.
    const ZrGameEventInfo closed = m_kEvent;
    m_kEvent = ZrGameEventInfo();
    m_kPopupClosed.Invoke0();
    if (m_kQueue.empty())
        m_kQueueEmptied.Invoke0();
    if (!closed.m_bTip || !m_pLevel)
        return;
    auto* tips = static_cast<ZrTutorialTipManager*>(m_pLevel->GetComponentByRtti(ZrTutorialTipManager::GetStaticRtti()));
    if (tips)
        tips->RunCloseAction(closed.m_kTip, m_pLevel);
}
