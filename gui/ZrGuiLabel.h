// ZrGuiLabel: the text widget: resolves its text key through the 16-bit string settings and sends the text, forced
// case, maximum width, scrolling speed and pause and auto scroll to its node; event 256 asks for the text again, 257
// reaches the label event list. ZrGuiTextArea (its node wraps words) and ZrGuiSkillLabel (its node shows the text or
// an arrow by the text's sign) are labels; ZrGuiDateOrResultLabel is a plain widget class.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDelegateList.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiLabel : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELabelCode : u32
    {
        EVENT_TEXT_REQUEST = 256,
        EVENT_LABEL = 257,
        PROPERTY_LABEL_TEXT = 256,
        PROPERTY_FORCED_CASE = 259,
        PROPERTY_MAX_WIDTH = 260,
        PROPERTY_SCROLLING_SPEED = 261,
        PROPERTY_SCROLLING_PAUSE = 262,
        PROPERTY_AUTO_SCROLL = 263,
        METHOD_COLOR = 256,
        METHOD_PLAY = 258,
    };
    enum ELabelFlag : u32
    {
        LABEL_UNRESOLVED = 0x1,
        LABEL_FORCED_CASE = 0x2,
        LABEL_MAX_WIDTH = 0x4,
        LABEL_SCROLLING_SPEED = 0x8,
        LABEL_SCROLLING_PAUSE = 0x10,
        LABEL_AUTO_SCROLL = 0x20,
    };

    // "text", "forcedCase", "maxWidth", "scrollingSpeed", "scrollingPause" (unsigned, radix by prefix) and
    // "autoScroll" ("true" or "false" only); a refused number fails the load.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        // "autoScroll" is not written back.
        bool StreamSave(ZrGameStream& stream) override;
        // Blanks and tabs skipped, "0x"/"0X" hexadecimal, a leading 0 octal, else decimal; a minus sign, trailing
        // text or a value beyond 32 bits is refused.
        static bool ParseUnsigned(const ZrStringBase8& text, u32& out);

        u32 m_uLabelFlags = 0;
        ZrString8 m_strText, m_strForcedCase;
        u32 m_uMaxWidth = 0, m_uScrollingSpeed = 0, m_uScrollingPause = 0;
        bool m_bAutoScroll = false;
    };

    // The key ("text" or "ZR_GUI_EMPTY", still to be resolved) and the given settings.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The given settings; the first registration resolves the key, later ones send the stored text again; listener
    // 256 on.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Stores the key and sends the text of its 16-bit setting (empty when there is none).
    void SetTextId(const ZrStringBase8& key);
    // A label showing its key's text takes that text again (after the language changed).
    void RefreshText();
    // Stores the key alone; the shown text stays.
    void KeepTextKey(const ZrStringBase8& key) { m_strTextKey = ZrString8(key); }
    // Clears the unresolved flag, stores the text and sends it as property 256.
    void SetText(const ZrStringBase16& text);
    void SetForcedCase(const ZrStringBase8& forcedCase);
    // Properties only: the stored fields keep the layout's values.
    void SetMaxWidth(u32 width) { SetFlashPropertyFloat(PROPERTY_MAX_WIDTH, width); }
    void SetScrollingSpeed(u32 speed) { SetFlashPropertyFloat(PROPERTY_SCROLLING_SPEED, speed); }
    void SetScrollingPause(u32 pause) { SetFlashPropertyFloat(PROPERTY_SCROLLING_PAUSE, pause); }
    void SetAutoScroll(bool autoScroll) { SetFlashPropertyBool(PROPERTY_AUTO_SCROLL, autoScroll); }
    // Method 256 with the colour as 0xRRGGBB; kept and sent again at each registration, so a colour given before
    // the node exists (a list's new cell) is not lost.
    void SetColor(const ZrColor& colour);
    // Method 258 without arguments: the node plays its timeline.
    void CallMethod258() { CallFlashMethod(METHOD_PLAY, nullptr, 0); }

    // Handlers of event 257 (value 0).
    void AddLabelHandler(const ZrGuiHandler& handler) { ListAdd(m_kLabelEvents, handler); }
    void RemoveLabelHandler(const ZrGuiHandler& handler) { ListRemove(m_kLabelEvents, handler); }

    u32 GetLabelFlags() const { return m_uLabelFlags; }
    const ZrString8& GetTextKey() const { return m_strTextKey; }
    const ZrString16& GetText() const { return m_strText; }
    // The colour SetColor last gave as 0xRRGGBB (ColorToNumber's), or false while none was given.
    bool GetGivenColor(u32* rgb) const;

private:
    u32 m_uLabelFlags = 0;
    ZrString8 m_strTextKey, m_strForcedCase;
    ZrString16 m_strText;
    u32 m_uMaxWidth = 0, m_uScrollingSpeed = 0, m_uScrollingPause = 0;
    bool m_bAutoScroll = false;
    bool m_bColourGiven = false;
    ZrColor m_kColour;
    // The shown text is the key's (SetTextId), not one a caller set.
    bool m_bShowsKeyText = false;
    ZrDelegateList m_kLabelEvents;
};

// A label of its own class name; its node wraps words into lines.
class ZrGuiTextArea : public ZrGuiLabel
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

// A label whose node shows its text or, as the display frame "upDownArrow", an up or down arrow by the text's sign.
class ZrGuiSkillLabel : public ZrGuiLabel
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESkillCode : u32
    {
        METHOD_RESET_DISPLAY = 513,
        METHOD_DISPLAY_FRAME = 514,
    };
    // Method 513 [0]: the text again.
    void ResetDisplay();
    // Method 514 [frame label]; callers pass "label" or "upDownArrow".
    void SetDisplayFrame(const ZrStringBase8& frameLabel);
};

// A plain widget class without behaviour of its own.
class ZrGuiDateOrResultLabel : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

private:
    void* m_pReserved = nullptr;
};
