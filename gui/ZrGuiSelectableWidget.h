// ZrGuiSelectableWidget: the base of the widgets that take part in menu navigation: whether the node may be selected
// (property 257), its auxiliary enable (258) and the name of the window it belongs to, told to the node once.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiSelectableWidget : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESelectableFlag : u32
    {
        SELECTABLE_GIVEN = 0x1,
        AUX_ENABLE_GIVEN = 0x2,
    };
    enum ECode : u32
    {
        PROPERTY_SELECTABLE = 257,
        PROPERTY_AUX_ENABLE = 258,
        METHOD_WINDOW_NAME = 256,
    };

    // "selectable" and "auxEnable", each "true" or "false" (any other text sets no flag); only "selectable" is
    // written back.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uSelectableFlags = 0;
        bool m_bSelectable = false;
        bool m_bAuxEnable = false;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The widget's registration, then 257 and 258 for the flags given.
    void OnRegisterInternal() override;

    // Once per object: the first name is kept and sent as method 256; later calls do nothing.
    void SetWindowName(const ZrStringBase8& name);
    const ZrString8& GetWindowName() const { return m_strWindowName; }
    u32 GetSelectableFlags() const { return m_uSelectableFlags; }
    bool IsSelectable() const { return m_bSelectable; }
    bool IsAuxEnabled() const { return m_bAuxEnable; }

private:
    u32 m_uSelectableFlags = 0;
    bool m_bSelectable = false;
    bool m_bAuxEnable = false;
    ZrString8 m_strWindowName;
};
