// ZrPlayersPresentationOverlay: the layout's widgets, the buttons' events, the slide show kept in step with its
// event, and the shown player's motto and signature.
#include "screens/club/ZrPlayersPresentationOverlay.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrPlayerData.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiWidgetHelpers.h"

ZR_SETTING_UCS2(s_strPresentationOverlayGui, "ZR_GAME_PLAYERS_PRESENTATION_OVERLAY_GUI", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/PlayersPresentation/PlayersPresentation.xml");
ZR_SETTING_UCS2(s_strPresentationMottoFormat, "ZR_PLAYERS_PRESENTATION_OVERLAY_MOTTO_FORMAT", 8, u"");

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationOverlay, "ZrPlayersPresentationOverlay", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationOverlay, 6, nullptr)

namespace
{
constexpr u32 EVENT_CLICK = 516;
const char* const BUTTON_NAMES[ZrPlayersPresentationOverlay::BUTTON_COUNT] = {"prevButton", "nextButton",
                                                                              "quitButton"};
const char* const LABEL_NAMES[ZrPlayersPresentationOverlay::LABEL_COUNT] = {"debugLabel", "motto1", "signature1",
                                                                            "motto2", "signature2"};
} // namespace

ZrPlayersPresentationOverlay::~ZrPlayersPresentationOverlay()
{
    Handlers(false);
    Unsubscribe();
}

bool ZrPlayersPresentationOverlay::Initialise()
{
    if (!ZrGui2dInterface::Initialise())
        return false;
    const ZrPath path{ZrString16(s_strPresentationOverlayGui)};
    m_kMovie = LoadGuiFile(path);
    if (!m_kMovie) {
        ZR_LOG_ERROR("Unable to load %s", ZrToUtf8(path).CStr());
        return false;
    }
    ZrGuiObject* root = m_kMovie.Get();
    bool found = true;
    for (u32 i = 0; i < BUTTON_COUNT; ++i)
        found = FindRequiredButton(root, ZrString8(BUTTON_NAMES[i]), m_apButtons[i]) && found;
    if (FindRequiredCheckBox(root, m_pPlayStop))
        m_pPlayStop->SetChecked(true);
    else
        found = false;
    for (u32 i = 0; i < LABEL_COUNT; ++i) {
        if (!FindRequiredLabel(root, ZrString8(LABEL_NAMES[i]), m_apLabels[i])) {
            found = false;
            continue;
        }
        if (i != LABEL_DEBUG)
            m_apLabels[i]->SetText(ZrString16());
    }
    if (!found)
        return false;
    Handlers(true);
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGamePresentationSlideShow, ZrEventDelegate{this, &OnSlideShow});
        m_bEventSubscribed = true;
    }
    auto* component = m_pLevel ? static_cast<ZrPlayersPresentationComponent*>(m_pLevel->GetComponentByRtti(
                                     ZrPlayersPresentationComponent::GetStaticRtti()))
                               : nullptr;
    if (!component)
        return false;
    component->m_kPlayerChanged.Add(ZrDelegate(this, &OnPlayerChanged));
    m_pComponent = component;
    return true;
}

void ZrPlayersPresentationOverlay::Handlers(bool on)
{
    if (on == m_bHandlers)
        return;
    m_bHandlers = on;
    const ZrGuiHandler button = ZrBind<&ZrPlayersPresentationOverlay::OnButton>(this),
    box = ZrBind<&ZrPlayersPresentationOverlay::OnCheckBox>(this);
    for (ZrGuiButton* b : m_apButtons) {
        if (!b)
            continue;
        if (on)
            b->AddButtonHandler(EVENT_CLICK, button);
        else
            b->RemoveButtonHandler(EVENT_CLICK, button);
    }
    if (m_pPlayStop) {
        if (on)
            m_pPlayStop->AddCheckHandler(EVENT_CLICK, box);
        else
            m_pPlayStop->RemoveCheckHandler(EVENT_CLICK, box);
    }
}

void ZrPlayersPresentationOverlay::Unsubscribe()
{
    if (m_pComponent) {
        m_pComponent->m_kPlayerChanged.Remove(ZrDelegate(this, &OnPlayerChanged));
        m_pComponent = nullptr;
    }
    if (m_bEventSubscribed) {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->Unsubscribe(&g_kEventGamePresentationSlideShow, ZrEventDelegate{this, &OnSlideShow});
        m_bEventSubscribed = false;
    }
}

void ZrPlayersPresentationOverlay::Detach()
{
    Handlers(false);
    m_kMovie = nullptr;
    Unsubscribe();
    ZrGui2dInterface::Detach();
}

void ZrPlayersPresentationOverlay::OnClose()
{
    Unsubscribe();
    ZrGui2dInterface::OnClose();
}

void ZrPlayersPresentationOverlay::ResetScale()
{
    ZrGui2dInterface::ResetScale();
    ZrFlashMovie* movie = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr;
    if (!movie)
        return;
    const ZrGuiViewportRect rect = ComputeViewportAligned(f32(movie->GetNativeWidth()), f32(movie->GetNativeHeight()),
                                                          ALIGN_BOTTOM | ALIGN_CENTRE, 1.0f, 0.0f, 0.0f);
    movie->SetViewport(rect.m_iLeft, rect.m_iTop, rect.m_iWidth, rect.m_iHeight, 0.0f, 0, GetScreenWidth(),
                       GetScreenHeight(), 1.0f);
}

void ZrPlayersPresentationOverlay::OnButton(ZrGuiWidget* widget, i32)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || !widget)
        return;
    const ZrString8& name = widget->GetName();
    ZrEventId* id = name == ZrString8("prevButton")   ? &g_kEventGamePresentationPrevPlayer
                    : name == ZrString8("nextButton") ? &g_kEventGamePresentationNextPlayer
                    : name == ZrString8("quitButton") ? &g_kEventGamePresentationExit
                                                      : nullptr;
    if (!id)
        return;
    // A person's step takes over from the slide show: left running, it went on moving after the press, so a press
    // seemed to jump several players or to go the wrong way.
    if (id != &g_kEventGamePresentationExit && m_pPlayStop && m_pPlayStop->IsChecked())
        RaiseSlideShow(false);
    if (!events->PostMessage(ZrEventMessage(id, nullptr)))
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
}

void ZrPlayersPresentationOverlay::RaiseSlideShow(bool on)
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        ZrEventMessage message(&g_kEventGamePresentationSlideShow, nullptr);
        message.SetParameter(on ? 1 : 0);
        events->RaiseEvent(&message, false);
    }
}

void ZrPlayersPresentationOverlay::OnCheckBox(ZrGuiWidget*, i32)
{
    if (m_pPlayStop)
        RaiseSlideShow(m_pPlayStop->IsChecked());
}

void ZrPlayersPresentationOverlay::OnSlideShow(void* self, const ZrEventMessage& message)
{
    auto* overlay = static_cast<ZrPlayersPresentationOverlay*>(self);
    const bool on = message.GetParameter() != 0;
    if (overlay->m_pPlayStop && overlay->m_pPlayStop->IsChecked() != on)
        overlay->m_pPlayStop->SetChecked(on);
}

void ZrPlayersPresentationOverlay::OnPlayerChanged(void* self, u32 index, u32 first, u32 last)
{
    auto* overlay = static_cast<ZrPlayersPresentationOverlay*>(self);
    const ZrPlayersPresentationComponent* component = overlay->m_pComponent;
    if (!component || index >= component->GetPlayers().size())
        return;
    overlay->ShowPlayer(component->GetPlayers()[index].GetPresentation(), first != 0, last != 0);
}

void ZrPlayersPresentationOverlay::ShowPlayer(u32 presentationRecord, bool previousDisabled, bool nextDisabled)
{
    ZrString16 motto, signature;
    if (!presentationRecord) {
        ZR_LOG_WARNING("The given player does not contain any presentation data. This is required to set the motto "
                       "text.\n");
    } else if (!ZrPlayersPresentationComponent::GetMotto(presentationRecord, motto, signature)) {
        ZR_LOG_WARNING("Cannot find the motto texts from the presentation data.\n");
    } else if (m_apLabels[LABEL_MOTTO1] && m_apLabels[LABEL_MOTTO2] && m_apLabels[LABEL_SIGNATURE1] &&
               m_apLabels[LABEL_SIGNATURE2]) {
        // An empty format is an empty line: "%1" is where the motto goes.
        const ZrString16 line = ZrString16(s_strPresentationMottoFormat).Arg(motto);
        m_apLabels[LABEL_MOTTO1]->SetText(ZrString16(m_apLabels[LABEL_MOTTO2]->GetText()));
        m_apLabels[LABEL_SIGNATURE1]->SetText(ZrString16(m_apLabels[LABEL_SIGNATURE2]->GetText()));
        m_apLabels[LABEL_MOTTO2]->SetText(line);
        m_apLabels[LABEL_SIGNATURE2]->SetText(signature);
        if (ZrFlashMovie* movie = m_kMovie ? m_kMovie->GetFlashMovie() : nullptr) {
            ZrFlashValue label;
            label.SetString(ZrConstString16(u"AnimationStart"));
            movie->Invoke(ZrString8("gotoAndPlay"), &label, 1);
        }
    }
    if (m_apButtons[BUTTON_PREV])
        m_apButtons[BUTTON_PREV]->SetDisabled(previousDisabled);
    if (m_apButtons[BUTTON_NEXT])
        m_apButtons[BUTTON_NEXT]->SetDisabled(nextDisabled);
    if (m_pPlayStop)
        m_pPlayStop->SetDisabled(nextDisabled);
    // The slide show stops at the last player.
    if (nextDisabled && m_pPlayStop && m_pPlayStop->IsChecked())
        RaiseSlideShow(false);
}
