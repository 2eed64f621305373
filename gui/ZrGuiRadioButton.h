// ZrGuiRadioButton: a button of a named group of which the movie keeps one selected: its text, forced case, group
// and selected state go to the node at every registration, and its band 0x200 events reach the same eight handler
// containers as a button's.
#pragma once

#include "gui/ZrGuiButton.h"

class ZrGuiRadioButton : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ERadioCode : u32
    {
        PROPERTY_SELECTED = 513,
        PROPERTY_GROUP = 514,
        PROPERTY_CAPTION = 518,
        PROPERTY_FORCED_CASE = 519,
    };
    enum ERadioFlag : u32
    {
        RADIO_TEXT = 0x1,
        RADIO_FORCED_CASE = 0x2,
        RADIO_GROUP = 0x4,
        RADIO_SELECTED = 0x8,
        RADIO_CLICK_SOUND = 0x10,
        RADIO_OVER_SOUND = 0x20,
    };

    // "text", "forcedCase", "group", "selected" (true only for "true"; its flag is always set, so every radio
    // button sends its state), "clickSound" and "overSound".
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uRadioFlags = 0;
        ZrString8 m_strText, m_strForcedCase, m_strGroup, m_strClickSound, m_strOverSound;
        bool m_bSelected = false;
    };

    ZrGuiRadioButton();

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Forced case (519), caption (518), group (514), selected (513); listener 516 always, the others for filled
    // containers.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    void AddButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    void RemoveButtonHandler(u32 code, const ZrGuiHandler& handler, u32 mask = 0xFFFFFFFFu);
    const ZrGuiButtonHandlers& GetHandlers() const { return m_kHandlers; }

    // The radio button's frame labels: 0 also "unselected", 7 is "selected_up".
    static ZrConstString16 StateToFrameLabel(u32 state);
    static u32 FrameLabelToState(const ZrStringBase16& label);

    // The caption's key sent as 518 (kept for the next registration).
    void SetTextKey(const ZrStringBase8& key);
    // Property 513 sent and kept.
    void SetSelected(bool selected);
    // Property 513 read back from the node (kept).
    bool ReadSelected();

    u32 GetRadioFlags() const { return m_uRadioFlags; }
    const ZrString8& GetText() const { return m_strText; }
    const ZrString8& GetGroup() const { return m_strGroup; }
    bool IsSelected() const { return m_bSelected; }

private:
    ZrGuiButtonHandlers m_kHandlers;
    u32 m_uRadioFlags = 0;
    ZrString8 m_strText, m_strForcedCase, m_strGroup;
    bool m_bSelected = false;
};
