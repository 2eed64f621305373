// ZrGuiScrollingList: a list that its node draws and scrolls alone: the program sends the whole content as one
// array (property 520) and the kind of widget at each element position of a row (521), and the node reports item
// clicks, roll-overs and the pointer.
#pragma once

#include "gui/ZrGuiSelectableWidget.h"

#include <vector>

class ZrGuiScrollingList : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EScrollingCode : u32
    {
        EVENT_SELECTED = 512,
        EVENT_ITEM_OVER = 514,
        EVENT_ITEM_OUT = 515,
        EVENT_ITEM_CLICK = 516,
        EVENT_POINTER_OVER_LIST = 517,
        PROPERTY_LIST_DATA = 520,
        PROPERTY_ELEMENT_KINDS = 521,
        METHOD_HIGHLIGHT = 512,
        METHOD_MARK = 513,
        METHOD_SELECT = 514,
        METHOD_RESET = 515,
    };
    // The element kinds an "element" node's "class" gives ("default", "ZrGuiLabel", "ZrGuiTeamLogoNew",
    // "ZrGuiMultiIcon", "ZrGuiStatusIndicator"); 0 for a position no element names.
    enum EElementKind : u32
    {
        KIND_NONE = 0,
        KIND_DEFAULT = 1,
        KIND_LABEL = 2,
        KIND_CREST = 3,
        KIND_FRAME = 4,
        KIND_GAUGE = 5,
    };

    // "elementsPerRow" (unsigned; absent or unreadable: 1) and one "element" child per position, with the required
    // "number" (below elementsPerRow) and "class". A bad element fails the load with a stream error.
    class Descriptor : public ZrGuiSelectableWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        // Rows longer than this are refused as unreadable: layouts are outside input.
        static constexpr u32 MAX_ELEMENTS_PER_ROW = 256;

        bool StreamLoad(ZrGameStream& stream) override;

        std::vector<u32> m_aKinds;
    };

    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // The selectable registration, then 521 = the kinds in position order.
    void OnRegisterInternal() override;
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Property 520 = one array holding the values in order.
    void SetListData(const std::vector<ZrFlashValue>& values);
    // Methods 512 and 513 with the one argument [index, true]; 514 [index]; 515 [].
    void HighlightItem(u32 index);
    void MarkItem(u32 index);
    void SelectItem(u32 index);
    void ResetItems();

    // Handlers of 512, 514, 515, 516 and 517, called with (list, integer); the first of a code switches its
    // listener on.
    void AddListHandler(u32 code, const ZrGuiHandler& handler);
    void RemoveListHandler(u32 code, const ZrGuiHandler& handler);

    const std::vector<u32>& GetElementKinds() const { return m_aKinds; }
    // The kind of a "class" text; false for an unknown one.
    static bool ClassToKind(const ZrStringBase16& className, u32& out);

private:
    ZrDelegateList* List(u32 code);
    void CallItemMethod(u32 code, u32 index);

    ZrDelegateList m_akHandlers[6];
    std::vector<u32> m_aKinds;
};
