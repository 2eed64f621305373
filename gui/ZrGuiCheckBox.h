// ZrGuiCheckBox: a selectable widget with a checked state: its node toggles on a click and reports it (512), its
// visual states (513) and the button family's other events; the text and forced case go to the node. The idle frame
// label "up" is offered for screens that reset a selectable widget's look.
#pragma once

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiSelectableWidget.h"

class ZrGuiCheckBox : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ECheckCode : u32
    {
        EVENT_CHECKED = 512,
        EVENT_STATE = 513,
        EVENT_CLICK = 516,
        EVENT_OVER = 517,
        PROPERTY_CHECKED = 513,
        PROPERTY_FRAME = 516,
        PROPERTY_TEXT = 518,
        PROPERTY_FORCED_CASE = 519,
    };
    enum ECheckFlag : u32
    {
        CHECK_TEXT = 0x1,
        CHECK_FORCED_CASE = 0x2,
        CHECK_CLICK_SOUND = 0x4,
        CHECK_OVER_SOUND = 0x8,
    };
    static const ZrConstString8 IDLE_FRAME; // "up"

    // "text", "forcedCase", "clickSound" and "overSound" (names of string settings).
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uCheckFlags = 0;
        ZrString8 m_strText, m_strForcedCase, m_strClickSound, m_strOverSound;
    };

    // The default click and roll-over sounds, from their settings when they exist.
    ZrGuiCheckBox();

    // Text ("text" or "ZR_GUI_EMPTY"), the layout's sounds replacing the defaults, the forced case.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The forced case (519), the text (518, not looked up), then the listeners: 516 always, the others with
    // handlers.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Stores the case and sends it as property 519.
    void SetForcedCase(const ZrStringBase8& forcedCase);
    // Property 513.
    void SetChecked(bool checked) { SetFlashPropertyBool(PROPERTY_CHECKED, checked); }
    bool IsChecked();

    // Lists for 512 (checked, 0 or 1) and 513 (state number), masked sets for 514 to 519.
    void AddCheckHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu)
    {
        m_kHandlers.Add(this, code, handler, mask);
    }
    void RemoveCheckHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu)
    {
        m_kHandlers.Remove(this, code, handler, mask);
    }

    const ZrGuiButtonHandlers& GetHandlers() const { return m_kHandlers; }
    u32 GetCheckFlags() const { return m_uCheckFlags; }
    const ZrString8& GetText() const { return m_strText; }

private:
    ZrGuiButtonHandlers m_kHandlers;
    u32 m_uCheckFlags = 0;
    ZrString8 m_strText, m_strForcedCase;
};
