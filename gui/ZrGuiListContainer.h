// ZrGuiListContainer: the table widget: column lists with one element per row, one selection bar per row and a
// scroll bar. It keeps the rows' bookkeeping (count, names, handlers) while its node draws, scrolls and reports
// clicks, roll-overs and scrolling (band 0x200). A row is added to every column or to none.
#pragma once

#include "gui/ZrGuiSelectableWidget.h"

#include <vector>

class ZrGuiList;
class ZrGuiListSelection;
class ZrGuiScrollBar;

class ZrGuiListContainer : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EContainerCode : u32
    {
        FIRST_EVENT = 512,
        LAST_EVENT = 523,
        EVENT_SELECTION = 516,
        EVENT_POINTER_OVER_LIST = 517,
        EVENT_ITEM_ABOVE = 520,
        EVENT_ROW_OVER = 521,
        EVENT_ROW_OUT = 522,
        EVENT_ROW_CLICK = 523,
        PROPERTY_SELECTED_INDEX = 515,
        PROPERTY_FIRST_ROW = 516,
        PROPERTY_MAXIMUM = 517,
        PROPERTY_FILL_EVERY_LINE = 518,
        PROPERTY_AUTO_SELECT = 519,
        PROPERTY_ALWAYS_SELECTED = 520,
        METHOD_ADD_ROW = 512,
        METHOD_REMOVE_ROW = 513,
        METHOD_CLEAR = 515,
        METHOD_ADD_COLUMN = 516,
        METHOD_ROW_SELECTED = 517,
        METHOD_SCROLL_BAR = 518,
        METHOD_ITEM_ABOVE = 520,
        METHOD_RESET_SELECTION = 521,
        METHOD_ROW_COMPLETE = 522,
        METHOD_REFRESH = 523,
        ROW_EVENT = 516,
    };
    // The widget's applied settings.
    enum EContainerFlag : u32
    {
        CONTAINER_ELEMENT_HINT = 0x1,
        CONTAINER_MAXIMUM = 0x2,
        CONTAINER_FILL_EVERY_LINE = 0x4,
        CONTAINER_SKIN = 0x8,
        CONTAINER_SCROLL_BAR = 0x10,
        CONTAINER_ITEM_ABOVE = 0x40,
    };

    // "elementHint", the required "skinPrefix" and "scrollBar", "itemAbove", "fillEveryLine", "autoSelect",
    // "alwaysSelected", "listtype", the required "maximum" (unsigned 32-bit), "clickSound", "overSound" and
    // "scrollSound"; the first missing required attribute stops the load.
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        enum EDescriptorFlag : u32
        {
            GIVEN_ELEMENT_HINT = 0x1,
            GIVEN_MAXIMUM = 0x2,
            GIVEN_FILL_EVERY_LINE = 0x4,
            GIVEN_SKIN = 0x8,
            GIVEN_SCROLL_BAR = 0x10,
            GIVEN_AUTO_SELECT = 0x20,
            GIVEN_ITEM_ABOVE = 0x40,
            GIVEN_ALWAYS_SELECTED = 0x80,
            GIVEN_CLICK_SOUND = 0x100,
            GIVEN_OVER_SOUND = 0x200,
            GIVEN_LIST_TYPE = 0x400,
            GIVEN_SCROLL_SOUND = 0x800,
        };

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uContainerFlags = 0;
        ZrString8 m_strElementHint, m_strSkin, m_strScrollBar, m_strItemAbove, m_strListType;
        ZrString8 m_strClickSound, m_strOverSound, m_strScrollSound;
        bool m_bFillEveryLine = true, m_bAutoSelect = false, m_bAlwaysSelected = false;
        u32 m_uMaximum = 0;
    };

    // The roll-over sound from ZR_GUI_DEFAULT_CURSOR_OVER when that setting exists.
    ZrGuiListContainer();
    ~ZrGuiListContainer() override;

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // On the first registration only: the settings as properties, the scroll bar, the item above, the columns and
    // the listeners.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    //--- the added operations, in their order
    // Property 515 (null reads 0).
    virtual i32 GetSelectedIndex();
    virtual void SetSelectedIndex(i32 index);
    // Every column clears, 515, the rows go; the name counter stays.
    virtual void Clear();
    // Method 521.
    virtual void ResetSelection();

    // Script: the number of rows.
    i32 GetSize() const { return static_cast<i32>(m_kRows.size()); }
    // One element in every column and a row bar; false when a column refuses or the bar cannot be made, with the
    // columns already grown shrunk back.
    bool AddRow(u32& index);
    // False, changing nothing, when the index is no row or a column has no such element.
    bool RemoveRow(u32 index);
    // Scrolls to the top (516 = 0), then adds or removes rows at the end; 0 clears.
    void SetRowCount(u32 count);
    u32 GetRowCount() const { return m_uRowCount; }
    // Appended (holding a reference) when append is true; then method 516 [name, list type].
    void AddColumn(ZrGuiList* list, bool append);
    u32 GetColumnCount() const { return static_cast<u32>(m_kColumns.size()); }
    ZrGuiList* GetColumn(u32 index) const;
    // Method 517 [selected, index]; ignored for an index that is no row.
    void SetRowSelected(u32 index, bool selected);
    // The element at row of the column; null when either is out of range.
    ZrGuiWidget* GetCellWidget(u32 column, u32 row) const;
    ZrGuiListSelection* GetRow(u32 index) const;
    void SetAutoSelect(bool flag);
    void SetAlwaysSelected(bool flag);
    ZrGuiScrollBar* GetScrollBar() const { return m_kScrollBar.Get(); }

    // Handlers of the events 512 to 523, called with (container, integer); the first one of a code switches its
    // listener on.
    void AddContainerHandler(u32 code, const ZrGuiHandler& handler);
    void RemoveContainerHandler(u32 code, const ZrGuiHandler& handler);
    u32 GetContainerHandlerCount(u32 code) const;
    // Called with (row bar, integer) when a row reports its event 516.
    void AddRowEventHandler(const ZrGuiHandler& handler) { ListAdd(m_kRowEvents, handler); }
    void RemoveRowEventHandler(const ZrGuiHandler& handler) { ListRemove(m_kRowEvents, handler); }

    u32 GetContainerFlags() const { return m_uContainerFlags; }
    u32 GetMaximum() const { return m_uMaximum; }
    bool IsFillEveryLine() const { return m_bFillEveryLine; }
    bool IsAutoSelect() const { return m_bAutoSelect; }
    bool IsAlwaysSelected() const { return m_bAlwaysSelected; }
    u32 GetRowNameCounter() const { return m_uRowNameCounter; }
    const ZrString8& GetListType() const { return m_strListType; }
    const ZrString8& GetSkin() const { return m_strSkin; }

private:
    void OnRowEvent(ZrGuiWidget* row, i32 value);
    void OnScroll(ZrGuiWidget* bar, i32 position);
    void CreateScrollBar();
    // Takes the container's handler off a dropped row.
    void ReleaseRow(ZrGuiListSelection* row);
    ZrDelegateList& List(u32 code) { return m_akHandlers[code - FIRST_EVENT]; }

    std::vector<ZrRefPtr<ZrGuiList>> m_kColumns;
    std::vector<ZrRefPtr<ZrGuiListSelection>> m_kRows;
    u32 m_uRowCount = 0;
    u32 m_uRowNameCounter = 0;
    u32 m_uContainerFlags = 0;
    u32 m_uMaximum = 0;
    bool m_bFillEveryLine = true;
    bool m_bAutoSelect = false;
    bool m_bAlwaysSelected = false;
    ZrString8 m_strListType = ZrString8("List");
    ZrString8 m_strElementHint, m_strSkin, m_strScrollBarSkin, m_strItemAbove;
    ZrRefPtr<ZrGuiScrollBar> m_kScrollBar;
    ZrDelegateList m_akHandlers[LAST_EVENT - FIRST_EVENT + 1];
    ZrDelegateList m_kRowEvents;
};
