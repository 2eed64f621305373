// ZrGuiIcon and its kin, the plain display widgets: the icon with a caption (a button it builds once both are
// given), the label icon with a forced letter case, and the classes without behaviour that layouts name so that
// screens find them by class (colour static, kit icon). The multi-icon has its own file.
#pragma once

#include "core/ZrColor.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiButton;

class ZrGuiIcon : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EIconCode : u32
    {
        METHOD_BUILD = 256,
        PROPERTY_TEXT = 257,
    };
    enum EIconFlag : u32
    {
        ICON_TEXT = 0x1,
        ICON_ICON = 0x2,
    };

    // "text" and "icon", each with its flag.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uIconFlags = 0;
        ZrString8 m_strText, m_strIcon;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // Makes the child button name + "Icon", calls 256 [icon, text, name + "Icon", name + "Label"] and sends the
    // text; false when the button cannot be made. A built icon is not built again.
    bool Build(const ZrStringBase8& icon, const ZrStringBase8& text);
    // Build with the layout's icon and text, only when both were given.
    bool BuildIfComplete();
    // Stores the text and sends it as property 257.
    void SetText(const ZrStringBase8& text);

    ZrGuiButton* GetIconButton() const { return m_kIconButton.Get(); }
    u32 GetIconFlags() const { return m_uIconFlags; }
    const ZrString8& GetText() const { return m_strText; }

private:
    ZrRefPtr<ZrGuiButton> m_kIconButton;
    ZrString8 m_strText;
    u32 m_uIconFlags = 0;
    ZrString8 m_strIcon;
};

class ZrGuiLabelIcon : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELabelIconCode : u32
    {
        EVENT_CONTENT_REQUEST = 256,
        PROPERTY_TEXT = 256,
        PROPERTY_FORCED_CASE = 259,
    };
    enum ELabelIconFlag : u32
    {
        LABEL_ICON_TEXT_KEY = 0x1,
        LABEL_ICON_FORCED_CASE = 0x2,
    };

    // "text" (a text key) and "forcedCase".
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uLabelFlags = 0;
        ZrString8 m_strText, m_strForcedCase;
    };

    // The key is "text", else "ZR_GUI_EMPTY".
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The forced case (259); the first registration resolves the key, later ones send the shown text again;
    // listener 256 on.
    void OnRegisterInternal() override;
    // 256 sends the forced case and the shown text again.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Stores the key, resolves it through its 16-bit setting (missing: empty) and sends the text as 256.
    void SetTextKey(const ZrStringBase8& key);
    const ZrString16& GetShownText() const { return m_strShownText; }
    const ZrString8& GetTextKey() const { return m_strTextKey; }

private:
    u32 m_uLabelFlags = 0;
    ZrString8 m_strTextKey, m_strForcedCase;
    ZrString16 m_strShownText;
};

// A kit swatch: a radio button of its own class.
class ZrGuiKitIcon : public ZrGuiRadioButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};

class ZrGuiColorStatic : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Streams nothing of its own; holds a colour, white until code sets it.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        ZrColor m_kColor = ZrColor(1.0f, 1.0f, 1.0f);
    };

    enum : u32
    {
        METHOD_SET_COLOR = 256,
    };

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Sends method 256 with red × 65536 + green × 256 + blue, each channel times 255 cut to an integer.
    void SetColor(const ZrColor& colour);
};
