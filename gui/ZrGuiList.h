// ZrGuiList: a column of a list container or drop-down: one element widget per row, made from the layout's element
// class and announced to the node (768 add, 769 remove, 771 clear), with the column's alignment, width, offset and
// scaling as properties.
#pragma once

#include "gui/ZrGuiWidget.h"

#include <vector>

class ZrGuiList : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EListCode : u32
    {
        PROPERTY_ALIGNMENT = 768,
        PROPERTY_WIDTH_PERCENT = 769,
        PROPERTY_OFFSET_X = 770,
        PROPERTY_ABOVE_SELECTION = 771,
        PROPERTY_SCALE_ITEMS = 772,
        METHOD_ADD_ELEMENT = 768,
        METHOD_REMOVE_ELEMENT = 769,
        METHOD_CLEAR = 771,
    };
    // The widget's applied flags.
    enum EListFlag : u32
    {
        LIST_ALIGNMENT = 0x1,
        LIST_OFFSET_X = 0x2,
        LIST_WIDTH_PERCENT = 0x4,
        LIST_ELEMENT_TYPE = 0x8,
        LIST_ELEMENT_CLASS = 0x10,
        LIST_SCALE_ITEMS = 0x20,
    };
    enum EAlignment : i32
    {
        ALIGN_LEFT = 0,
        ALIGN_CENTRE = 1,
        ALIGN_RIGHT = 2,
    };

    // "alignement" (spelled so in the layouts: "left", "centre"/"center", "right"; other words set nothing),
    // "offsetX" (signed 32-bit), "widthPercent", the required "elementClass", "elementType", "aboveSelection" and
    // "scaleItems" ("true"/"false" only). A refused number or a missing class fails the load.
    class Descriptor : public ZrGuiWidget::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        enum EDescriptorFlag : u32
        {
            GIVEN_ALIGNMENT = 0x1,
            GIVEN_OFFSET_X = 0x2,
            GIVEN_WIDTH_PERCENT = 0x4,
            GIVEN_ELEMENT_TYPE = 0x8,
            GIVEN_ELEMENT_CLASS = 0x10,
            GIVEN_ABOVE_SELECTION = 0x20,
            GIVEN_SCALE_ITEMS = 0x40,
        };

        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        u32 m_uListFlags = 0;
        i32 m_iAlignment = ALIGN_LEFT;
        i32 m_iOffsetX = 0;
        f32 m_fWidthPercent = 0.0f;
        ZrString8 m_strElementClass, m_strElementType;
        bool m_bAboveSelection = false;
        bool m_bScaleItems = false;
    };

    // The given values; the element class must name a widget class of the registry.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // 768, 770, 769 and 772 for the given values, always 771; no listener.
    void OnRegisterInternal() override;

    // A new element named list name + "E" + counter, added as a child and announced as 768 [name, type]; null when
    // none could be made (the counter then stays).
    ZrGuiWidget* AddElement();
    // False, sending nothing, at or past the end; otherwise the entry goes (the widget stays a child) and 769 [i].
    bool RemoveElement(u32 index);
    // 771, then the entries go.
    void Clear();
    ZrGuiWidget* GetElement(u32 index) const;
    u32 GetElementCount() const { return static_cast<u32>(m_kElements.size()); }
    // A new element of the element class under the name, added as a child but not stored; type is the element type
    // when set, else the class name. Null without a class or when the class makes no widget.
    ZrRefPtr<ZrGuiWidget> CreateElement(ZrString8& type, const ZrStringBase8& name);
    void SetElementType(const ZrStringBase8& type);
    // The class the elements are made of (used by code that builds lists without a layout).
    void SetElementClass(const ZrStringBase8& className);

    u32 GetListFlags() const { return m_uListFlags; }
    i32 GetAlignment() const { return m_iAlignment; }
    const ZrString8& GetElementClass() const { return m_strElementClass; }

    // "left", "centre"/"center", "right"; false for any other text.
    static bool ParseAlignment(const ZrStringBase16& text, i32& out);

private:
    std::vector<ZrRefPtr<ZrGuiWidget>> m_kElements;
    u32 m_uElementCounter = 0;
    i32 m_iAlignment = ALIGN_LEFT;
    i32 m_iOffsetX = 0;
    f32 m_fWidthPercent = 0.0f;
    ZrString8 m_strElementType, m_strElementClass;
    bool m_bAboveSelection = false;
    bool m_bScaleItems = false;
    u32 m_uListFlags = 0;
};
