// ZrGuiWindow: the frame of a screen's content: its title label (made from the layout's title key), its tooltip bar
// and header, the window name it hands to the widgets inside it, and menu input (focus moves, select, cancel) sent
// to its node.
#pragma once

#include "gui/ZrGuiHeader.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiTooltipBar.h"
#include "gui/ZrGuiWidget.h"

class ZrGuiWindow : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EWindowCode : u32
    {
        PROPERTY_TITLE = 257,
        PROPERTY_FOCUSED_CHILD = 260,
        // True when the focused child takes a cancel itself.
        PROPERTY_CHILD_CANCELS = 261,
        METHOD_TOOLTIP_BAR = 256,
        METHOD_HEADER = 257,
        METHOD_TITLE_LABEL = 259,
        METHOD_MOVE_FOCUS = 260,
        METHOD_SELECT = 261,
        METHOD_CANCEL = 262,
        METHOD_FOCUS_FIRST = 263,
    };
    enum EWindowFlag : u32
    {
        WINDOW_TITLE = 0x1,
    };
    // The directions of MoveFocus.
    enum EDirection : i32
    {
        DIRECTION_UP = 1,
        DIRECTION_DOWN = 2,
        DIRECTION_LEFT = 3,
        DIRECTION_RIGHT = 4,
    };

    // "text" (flag 0x1), the title key. The confirm and cancel flags are written back as "true" when set; nothing
    // reads or sets them yet.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uWindowFlags = 0;
        ZrString8 m_strTitle;
        bool m_bConfirm = false, m_bCancel = false;
    };

    // With a title: a label child named window name + "Title"; then the last tooltip bar and header among the direct
    // children.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Property 257 = the title key; on the first registration method 256 [bar, bar type] and 257 [header].
    void OnRegisterInternal() override;

    // Binds the bar and header, names the children to the window, binds and fills the title label, then 263.
    void InitChildren();
    // Method 260 [direction]: 1 up, 2 down, 3 left, 4 right.
    void MoveFocus(i32 direction);
    void Select() { CallFlashMethod(METHOD_SELECT, nullptr, 0); }
    void Cancel() { CallFlashMethod(METHOD_CANCEL, nullptr, 0); }
    // The object named by property 260, searched through the whole subtree; null when none.
    ZrGuiObject* GetFocusedChild();

    u32 GetWindowFlags() const { return m_uWindowFlags; }
    const ZrString8& GetTitleKey() const { return m_strTitleKey; }
    ZrGuiLabel* GetTitleLabel() const { return m_kTitleLabel.Get(); }
    ZrGuiTooltipBar* GetTooltipBar() const { return m_kTooltipBar.Get(); }
    ZrGuiHeader* GetHeader() const { return m_kHeader.Get(); }

private:
    u32 m_uWindowFlags = 0;
    ZrString8 m_strTitleKey;
    ZrRefPtr<ZrGuiLabel> m_kTitleLabel;
    ZrRefPtr<ZrGuiTooltipBar> m_kTooltipBar;
    ZrRefPtr<ZrGuiHeader> m_kHeader;
};
