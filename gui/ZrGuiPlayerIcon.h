// ZrGuiPlayerIcon: a selectable player marker that builds its drop-down of options and its state multi-icon at its
// first registration, places itself on a pitch clip and may be dragged (512 a click, 513 a drag's end). Beside it
// ZrGuiTacticItem (one multi-icon child for a tactic symbol) and ZrGuiHUDPlayerPic (a class name for the HUD).
#pragma once

#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiSelectableWidget.h"
#include "rtti/ZrDelegateSet.h"

class ZrGuiPlayerIcon : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPlayerIconCode : u32
    {
        EVENT_CLICK = 512,
        EVENT_DRAG_END = 513,
        METHOD_SHOW_ICON = 512,
        METHOD_DROPDOWN = 513,
        METHOD_MULTI_ICON = 514,
        METHOD_PITCH = 516,
        METHOD_PLACE_AT = 517,
    };
    enum EPlayerIconFlag : u32
    {
        GIVEN_FRAMES_PER_ICON = 0x1,
        GIVEN_STARTING_ICON = 0x2,
        GIVEN_MAXIMUM = 0x4,
        GIVEN_ELEMENT_TYPE = 0x8,
        GIVEN_SKIN = 0x10,
        GIVEN_SCROLL_BAR = 0x20,
        GIVEN_DROPDOWN_TYPE = 0x40,
        GIVEN_PITCH_CLIP = 0x80,
        GIVEN_DRAGGABLE = 0x100,
        GIVEN_ELEMENT_CLASS = 0x200,
    };

    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uIconFlags = 0;
        u32 m_uFramesPerIcon = ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON, m_uStartingIcon = 0, m_uMaximum = 0;
        ZrString8 m_strSkin, m_strScrollBar, m_strElementType, m_strElementClass, m_strDropdownType, m_strPitchClip;
        bool m_bDraggable = false;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // First registration: N"Dropdown" (513 [name, type]), N"MultiIcon" (514 [name]), the starting icon and
    // 516 [pitch clip, draggable].
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 512 [n × frames per icon].
    void ShowIcon(u32 icon);
    // Method 517 [x, y]: the icon's centre at those fractions of its pitch clip.
    void PlaceAt(f32 x, f32 y);
    // Where the last drag left the icon's centre, in fractions of its pitch clip ((0.5, 0.5) before any).
    f32 GetDropX() const { return m_fDropX; }
    f32 GetDropY() const { return m_fDropY; }
    // The movie sends a click or a drag's end only while a handler listens to it.
    void AddClickHandler(const ZrGuiHandler& handler, u32 mask);
    void AddDragEndHandler(const ZrGuiHandler& handler, u32 mask);
    void RemoveDragEndHandler(const ZrGuiHandler& handler);

    ZrGuiDropdownMenu* GetDropdown() const { return m_kDropdown.Get(); }
    ZrGuiMultiIcon* GetMultiIcon() const { return m_kMultiIcon.Get(); }
    bool IsDraggable() const { return m_bDraggable; }
    u32 GetIconFlags() const { return m_uIconFlags; }

private:
    ZrDelegateSet m_kClickHandlers, m_kDragEndHandlers;
    u32 m_uIconFlags = 0;
    u32 m_uFramesPerIcon = ZrGuiMultiIcon::DEFAULT_FRAMES_PER_ICON, m_uStartingIcon = 0, m_uMaximum = 0;
    ZrString8 m_strElementType;
    ZrRefPtr<ZrGuiDropdownMenu> m_kDropdown;
    ZrRefPtr<ZrGuiMultiIcon> m_kMultiIcon;
    ZrString8 m_strSkin, m_strScrollBar, m_strDropdownType, m_strPitchClip, m_strElementClass;
    bool m_bDraggable = false;
    f32 m_fDropX = 0.5f, m_fDropY = 0.5f;
};

class ZrGuiTacticItem : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETacticCode : u32
    {
        METHOD_ICON = 512,
    };
    // First registration: N"Tactic" (512 [name]).
    void OnRegisterInternal() override;
    ZrGuiMultiIcon* GetIcon() const { return m_kIcon.Get(); }

private:
    ZrRefPtr<ZrGuiMultiIcon> m_kIcon;
};

class ZrGuiHUDPlayerPic : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

private:
    void* m_pReserved = nullptr;
};
