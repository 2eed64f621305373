// ZrGuiTimeControlButton: the selectable button of the game HUD's time-flow controls: a text, its own click and
// roll-over sounds and one handler list per event 512 to 519.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiSelectableWidget.h"

class ZrGuiTimeControlButton : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETimeControlCode : u32
    {
        FIRST_EVENT = 512,
        LAST_EVENT = 519,
        EVENT_SELECTED = 512,
        EVENT_STATE = 513,
        EVENT_PRESS = 514,
        EVENT_515 = 515,
        EVENT_CLICK = 516,
        EVENT_OVER = 517,
        EVENT_518 = 518,
        EVENT_519 = 519,
        PROPERTY_TEXT = 522,
    };
    enum ETimeControlFlag : u32
    {
        GIVEN_TEXT = 0x1,
        GIVEN_CLICK_SOUND = 0x4,
        GIVEN_OVER_SOUND = 0x8,
    };

    // "text", "clickSound" and "overSound" (the last two name string settings holding sound-event names).
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uTimeFlags = 0;
        ZrString8 m_strText, m_strClickSound, m_strOverSound;
    };

    // The default click and roll-over sounds from their settings when those exist.
    ZrGuiTimeControlButton();

    // The text or "ZR_GUI_EMPTY", and the layout's sounds.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // 522 = the text; listeners 516 always, the others for filled lists.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Handlers of a code 512..519 (others are ignored).
    void AddTimeHandler(u32 code, const ZrGuiHandler& handler);
    void RemoveTimeHandler(u32 code, const ZrGuiHandler& handler);
    const ZrString8& GetText() const { return m_strText; }

private:
    ZrDelegateList m_akHandlers[LAST_EVENT - FIRST_EVENT + 1];
    ZrString8 m_strText;
    bool m_bTextGiven = false;
};
