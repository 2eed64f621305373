// ZrGuiHeader: the title bar of a window: at its first registration it builds a title (ZrGuiHeaderTitle) from a text
// or a text icon plus an icon and announces its items left to right, each a ZrGuiHeaderItem (a caption or an icon
// button) or another widget that names its type.
#pragma once

#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrGuiHeaderTitle : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETitleCode : u32
    {
        METHOD_ICON_AND_TEXT = 256,
        METHOD_ICON_AND_TEXT_ICON = 257,
        PROPERTY_TEXT = 257,
    };
    // Stores the text, 257 = text, then 256 [icon, text, title name + "Icon"].
    bool SetIconAndText(const ZrStringBase8& icon, const ZrStringBase8& text);
    // 257 [text icon, icon, title name + "TitleIcon", title name + "Icon"].
    bool SetIconAndTextIcon(const ZrStringBase8& icon, const ZrStringBase8& textIcon);
    const ZrString8& GetText() const { return m_strText; }

private:
    ZrString8 m_strText;
};

class ZrGuiHeaderItem : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EItemCode : u32
    {
        METHOD_TEXT = 512,
        METHOD_ICON = 513,
        PROPERTY_TEXT = 513,
    };
    enum EItemFlag : u32
    {
        ITEM_TEXT = 0x1,
        ITEM_ICON = 0x2,
    };

    // "text" and "icon".
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uItemFlags = 0;
        ZrString8 m_strText, m_strIcon;
    };

    // A text alone wins; else an icon; neither fails.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;

    // A build asked for before the item's own node registered runs at that registration (its header's node
    // registers first, and calls to an unregistered node would be lost).
    void OnRegisterInternal() override;

    // A text: 513 = text and 512 [text]; an icon: the button N"Icon" (with the item's hint) and 513 [icon, name].
    bool Build();
    ZrGuiButton* GetIconButton() const { return m_kIconButton.Get(); }

private:
    ZrRefPtr<ZrGuiButton> m_kIconButton;
    ZrString8 m_strText;
    u32 m_uItemFlags = 0;
    ZrString8 m_strIcon;
    bool m_bBuildPending = false;
};

class ZrGuiHeader : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EHeaderCode : u32
    {
        METHOD_ADD_ITEM = 256,
        METHOD_BIND_TO_PARENT = 257,
        METHOD_TITLE = 258,
        METHOD_ADD_TYPED = 259,
    };
    enum EHeaderFlag : u32
    {
        HEADER_TEXT = 0x1,
        HEADER_ICON = 0x2,
        HEADER_TEXT_ICON = 0x4,
    };

    // "text", "icon" and "textIcon".
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uHeaderFlags = 0;
        ZrString8 m_strText, m_strIcon, m_strTextIcon;
    };

    // A text or else a text icon is required; the direct child widgets become the items.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // First registration with an icon: the title N"Title" (258 [name, parent]), then the items with a running index:
    // 256 [item, i] and its build, or 259 [widget, type, i].
    void OnRegisterInternal() override;

    // Method 257 [the parent object's name]; nothing without a parent.
    void BindToParent();
    ZrGuiHeaderTitle* GetTitle() const { return m_kTitle.Get(); }
    u32 GetItemCount() const { return static_cast<u32>(m_kItems.size()); }

private:
    std::vector<ZrRefPtr<ZrGuiWidget>> m_kItems;
    ZrRefPtr<ZrGuiHeaderTitle> m_kTitle;
    ZrString8 m_strText, m_strIcon, m_strTextIcon;
    u32 m_uHeaderFlags = 0;
    bool m_bFirstRegistration = true;
};
