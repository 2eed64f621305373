// ZrPlayersPresentationOverlay: the interface over the players presentation: previous, next and leave buttons, the
// slide show's play/stop box, and two pairs of motto and signature labels between which the outgoing and the
// incoming player's texts are animated. It talks to the presentation component only through events and the
// component's list of shown players.
#pragma once

#include "core/ZrString.h"
#include "gui/ZrGui2dInterface.h"

class ZrEventMessage;
class ZrGuiButton;
class ZrGuiCheckBox;
class ZrGuiLabel;
class ZrGuiWidget;
class ZrLevel;
class ZrPlayersPresentationComponent;

class ZrPlayersPresentationOverlay : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrPlayersPresentationOverlay(ZrLevel* level = nullptr) : m_pLevel(level) {}
    ~ZrPlayersPresentationOverlay() override;
    ZrLevel* GetLevel() const { return m_pLevel; }

    // The interface manager's load: the layout, the nine widgets (each missing one logged, false), the handlers,
    // the slide-show event and the presentation component's list of shown players (false without the component).
    bool Initialise() override;
    // The interface manager's unload: handlers off, the movie released, the subscriptions gone.
    void Detach() override;
    void OnClose() override;
    // The base placement, then the movie at the bottom centre.
    void ResetScale() override;

    // The shown player's texts move into the incoming labels (the outgoing ones take what those showed) and the
    // buttons follow the ends of the list; the slide show stops at the last player.
    void ShowPlayer(u32 presentationRecord, bool previousDisabled, bool nextDisabled);
    // The component's list of shown players: (index in its players, first, last).
    static void OnPlayerChanged(void* self, u32 index, u32 first, u32 last);

    ZrGuiLabel* GetLabel(u32 index) const { return index < LABEL_COUNT ? m_apLabels[index] : nullptr; }
    ZrGuiCheckBox* GetPlayStop() const { return m_pPlayStop; }
    ZrGuiButton* GetButton(u32 index) const { return index < BUTTON_COUNT ? m_apButtons[index] : nullptr; }
    bool IsSubscribedToEvent() const { return m_bEventSubscribed; }
    bool IsSubscribedToComponent() const { return m_pComponent != nullptr; }

    enum ELabel : u32
    {
        LABEL_DEBUG = 0,
        LABEL_MOTTO1 = 1,
        LABEL_SIGNATURE1 = 2,
        LABEL_MOTTO2 = 3,
        LABEL_SIGNATURE2 = 4,
        LABEL_COUNT = 5,
    };
    enum EButton : u32
    {
        BUTTON_PREV = 0,
        BUTTON_NEXT = 1,
        BUTTON_QUIT = 2,
        BUTTON_COUNT = 3,
    };

private:
    void Unsubscribe();
    void Handlers(bool on);
    void OnButton(ZrGuiWidget* widget, i32 value);
    void OnCheckBox(ZrGuiWidget* widget, i32 value);
    static void OnSlideShow(void* self, const ZrEventMessage& message);
    static void RaiseSlideShow(bool on);

    ZrLevel* m_pLevel;
    ZrGuiButton* m_apButtons[BUTTON_COUNT] = {};
    ZrGuiCheckBox* m_pPlayStop = nullptr;
    ZrGuiLabel* m_apLabels[LABEL_COUNT] = {};
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    bool m_bEventSubscribed = false;
    bool m_bHandlers = false;
    ZrPlayersPresentationComponent* m_pComponent = nullptr;
};
