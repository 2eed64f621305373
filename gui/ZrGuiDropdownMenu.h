// ZrGuiDropdownMenu: a list container that builds its own inner list and button element at its first registration
// and reports a chosen entry (event 768) to its selection handlers, committing it to the button first.
// ZrGuiDropdownModule is a plain widget class.
#pragma once

#include "core/ZrDelegateList.h"
#include "gui/ZrGuiList.h"
#include "gui/ZrGuiListContainer.h"

class ZrGuiDropdownMenu : public ZrGuiListContainer
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EDropdownCode : u32
    {
        EVENT_CHOSEN = 768,
        PROPERTY_OPEN = 768,
        PROPERTY_SELECTED = 769,
        METHOD_OPEN = 768,
        METHOD_BUTTON_ELEMENT = 769,
        METHOD_SHOW_ENTRY = 770,
        METHOD_CLEAR_BUTTON = 771,
    };
    enum EDropdownFlag : u32
    {
        DROPDOWN_ELEMENT_TYPE = 0x1,
        DROPDOWN_ELEMENT_CLASS = 0x4,
        DROPDOWN_CAST_SHADOW = 0x8,
    };

    // The list container's attributes, then "elementType", "elementClass" and "castShadow" (true only for "true").
    class Descriptor : public ZrGuiListContainer::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        bool StreamLoad(ZrGameStream& stream) override;
        // The container's attributes, "elementType" and "elementClass" when given, "castShadow" always.
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uDropdownFlags = 0;
        ZrString8 m_strElementType, m_strElementClass;
        bool m_bCastShadow = false;
    };

    // The element class is required.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The container's registration; on the first one the inner list and button element, then 768 = false; listener
    // 768 on.
    void OnRegisterInternal() override;
    // 768 (while notify is set): commit the selection, then the selection handlers.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Property 769 (0 when it cannot be read).
    i32 GetSelectedIndex() override;
    // Property 769, without the handlers.
    void SetSelectedIndex(i32 index) override;
    // Close, 771, then the container's clearing.
    void Clear() override;
    // Method 768 [false].
    void Close();
    // Method 770 [the container's selected index], then Close.
    void CommitSelection();

    // Called with (dropdown, 0) when an entry was chosen.
    void AddSelectionHandler(const ZrGuiHandler& handler) { ListAdd(m_kSelectionList, handler); }
    void RemoveSelectionHandler(const ZrGuiHandler& handler) { ListRemove(m_kSelectionList, handler); }

    ZrGuiList* GetInnerList() const { return m_kInnerList.Get(); }
    ZrGuiWidget* GetButtonElement() const { return m_kButtonElement.Get(); }
    u32 GetDropdownFlags() const { return m_uDropdownFlags; }
    bool IsNotifying() const { return m_bNotify; }

private:
    void CreateInternalElements();

    ZrDelegateList m_kSelectionList;
    u32 m_uDropdownFlags = 0;
    ZrString8 m_strElementType, m_strElementClass;
    bool m_bCastShadow = false;
    ZrRefPtr<ZrGuiList> m_kInnerList;
    ZrRefPtr<ZrGuiWidget> m_kButtonElement;
    bool m_bNotify = true;
    bool m_bRegisteringFirst = false;
};

// A plain widget class without behaviour of its own.
class ZrGuiDropdownModule : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
