// ZrGuiTooltipBar: a strip of icons and widgets that belongs to a window (the window announces it and binds it at
// registration); at its first registration it announces its icons and places its other widgets right to left.
#pragma once

#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrGuiTooltipBar : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETooltipBarCode : u32
    {
        METHOD_ADD_ICON = 256,
        METHOD_ADD_RIGHT = 258,
        METHOD_BIND_TO_PARENT = 259,
    };
    enum ETooltipBarFlag : u32
    {
        BAR_TYPE = 0x1,
        BAR_ICON_BUTTON = 0x2,
        BAR_MULTI_ICON = 0x4,
    };

    // "skinType", "iconButton" and "icon", each with its flag.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uBarFlags = 0;
        ZrString8 m_strSkinType, m_strIconButton, m_strIcon;
    };

    // "skinType" is required; "iconButton" and "icon" go together; then the direct children are taken in order.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // First registration: 256 [name] for each icon (built when complete), 258 [name, type, undefined] for each other
    // widget, the child at position 0 (the rightmost) by its "rightmostType" when it has one.
    void OnRegisterInternal() override;

    // Method 259 [the parent object's name]; nothing without a parent.
    void BindToParent();

    u32 GetBarFlags() const { return m_uBarFlags; }
    const ZrString8& GetSkinType() const { return m_strSkinType; }
    u32 GetElementCount() const { return static_cast<u32>(m_kElements.size()); }

private:
    u32 m_uBarFlags = 0;
    ZrString8 m_strSkinType, m_strIconButton, m_strIcon;
    std::vector<ZrRefPtr<ZrGuiObject>> m_kElements;
};
