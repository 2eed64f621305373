// ZrFxKindListContainer: the table kinds: the list container (rows stacked at its rows' template height below the
// item above, the first row shown by property 516, a scroll bar at the right edge, selection and row clicks), its
// column lists (one element node per row slot; the list type 516 binds them with names the template of elements
// made without a type of their own; alignment 768 1 (centre) or 2 (right) takes the "ListLabelCentre" or
// "ListLabelRight" style for labels) and the row bars (a click reports the row, the pointer on and off it the
// row's 521 and 522).
#include "platform/flash/ZrFxKindScrollBar.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

// Named, not anonymous: files built as one unit must not see each other's helpers.
namespace ZrFxTableKindImpl
{
// The container's codes.
constexpr u32 METHOD_ADD_ROW = 512, METHOD_REMOVE_ROW = 513, METHOD_CLEAR = 515, METHOD_ADD_COLUMN = 516,
              METHOD_HIGHLIGHT = 517, METHOD_SCROLL_BAR = 518, METHOD_ITEM_ABOVE = 520,
              METHOD_RESET_SELECTION = 521, METHOD_ROW_COMPLETE = 522;
constexpr u32 PROPERTY_SELECTED = 515, PROPERTY_FIRST_ROW = 516;
constexpr u32 EVENT_SELECTION = 516, EVENT_POINTER_OVER_LIST = 517, EVENT_ITEM_ABOVE = 520, EVENT_ROW_OVER = 521,
              EVENT_ROW_OUT = 522, EVENT_ROW_CLICK = 523;
// The column's.
constexpr u32 METHOD_ADD_ELEMENT = 768, METHOD_REMOVE_ELEMENT = 769, METHOD_CLEAR_ELEMENTS = 771;
constexpr u32 PROPERTY_ALIGNMENT = 768, PROPERTY_WIDTH_PERCENT = 769, PROPERTY_OFFSET_X = 770;
// The row bar's and the button family's.
constexpr u32 ROW_CLICK = 516, ROW_STATE = 513, ROW_SELECTED = 513;
constexpr f32 DEFAULT_ROW_HEIGHT = 28.0f;
constexpr f32 DEFAULT_BAR_WIDTH = 14.0f;
constexpr u32 MAX_ROWS = 16384;

struct ColumnData : ZrFxKindData
{
    std::vector<u32> m_aElements;
    std::string m_strListType; // the binding's list type: the template of elements made without a type
};

struct ContainerData : ZrFxKindData
{
    std::vector<u32> m_aRows;
    std::vector<u32> m_aColumns;
    i32 m_iBar = -1, m_iAbove = -1;
    i32 m_iSelected = -1;
    i32 m_iFirst = 0;
    f32 m_fRowHeight = 0.0f;
    i32 m_iHovered = -1;   // the row under the pointer
    i32 m_iPendingOut = -1; // a row the pointer left, reported once it is known whether it went to another row
};

bool ToIndex(const ZrFxValue* args, u32 count, u32 k, u32& out)
{
    if (k >= count || args[k].GetType() != ZrFxValue::TYPE_NUMBER)
        return false;
    const f64 n = args[k].GetNumber();
    if (!(n >= 0 && n < 16777216.0))
        return false;
    out = static_cast<u32>(n);
    return true;
}

const std::string* ToText(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

f32 NumberProperty(const ZrFxMovieView& view, u32 node, u32 code, f32 fallback)
{
    const ZrFxValue* value = view.FindProperty(node, code);
    return value && value->GetType() == ZrFxValue::TYPE_NUMBER && std::isfinite(value->GetNumber())
               ? static_cast<f32>(value->GetNumber())
               : fallback;
}

ContainerData* Container(ZrFxMovieView& view, i32 node)
{
    return node >= 0 ? dynamic_cast<ContainerData*>(view.GetKindData(static_cast<u32>(node))) : nullptr;
}

ColumnData* Column(ZrFxMovieView& view, u32 node)
{
    return dynamic_cast<ColumnData*>(view.GetKindData(node));
}

// Rows, columns, their elements and the bar, from the first row shown; the bar's range follows the rows. A row
// just added (onlyRow), or a cell just added to a column (onlyColumn, onlyRow), moves no other row: filling a
// table row by row stays linear.
void Layout(ZrFxMovieView& view, u32 node, i32 onlyRow = -1, i32 onlyColumn = -1)
{
    ContainerData* data = Container(view, static_cast<i32>(node));
    if (!data)
        return;
    f32 x, y, w, h;
    view.GetNodeLocal(node, x, y, w, h);
    const f32 rowHeight = data->m_fRowHeight > 0 ? data->m_fRowHeight : DEFAULT_ROW_HEIGHT;
    f32 top = 0;
    if (data->m_iAbove >= 0) {
        f32 ax, ay, aw, ah;
        view.GetNodeLocal(static_cast<u32>(data->m_iAbove), ax, ay, aw, ah);
        view.SetNodeLocal(static_cast<u32>(data->m_iAbove), 0, 0, w, ah);
        top = ah;
    }
    const u32 visible = static_cast<u32>(std::max(0.0f, std::floor((h - top) / rowHeight)));
    const u32 count = static_cast<u32>(data->m_aRows.size());
    const i32 last = static_cast<i32>(count > visible ? count - visible : 0);
    data->m_iFirst = std::clamp(data->m_iFirst, 0, last);
    f32 barWidth = 0;
    if (data->m_iBar >= 0) {
        f32 bx, by, bw, bh;
        view.GetNodeLocal(static_cast<u32>(data->m_iBar), bx, by, bw, bh);
        barWidth = bw > 0 ? bw : DEFAULT_BAR_WIDTH;
        view.SetNodeLocal(static_cast<u32>(data->m_iBar), w - barWidth, top, barWidth, std::max(0.0f, h - top));
        ZrFxScrollBar::SetRange(view, static_cast<u32>(data->m_iBar), std::max(1u, visible),
                                static_cast<u32>(last));
    }
    auto slot = [&](u32 index, u32 target, f32 left, f32 width) {
        const i32 at = static_cast<i32>(index) - data->m_iFirst;
        view.SetNodeLocal(target, left, static_cast<f32>(at) * rowHeight, width, rowHeight);
        view.SetNodeVisible(target, at >= 0 && at < static_cast<i32>(visible));
    };
    for (u32 i = onlyRow >= 0 ? static_cast<u32>(onlyRow) : 0; i < count && onlyColumn < 0; ++i) {
        if (onlyRow >= 0 && i != static_cast<u32>(onlyRow))
            break;
        slot(i, data->m_aRows[i], 0, w - barWidth);
        f32 rx, ry, rw, rh;
        view.GetNodeLocal(data->m_aRows[i], rx, ry, rw, rh);
        view.SetNodeLocal(data->m_aRows[i], rx, ry + top, rw, rh);
    }
    f32 left = 0;
    for (u32 column : data->m_aColumns) {
        f32 cx, cy, cw, ch;
        view.GetNodeLocal(column, cx, cy, cw, ch);
        const f32 percent = NumberProperty(view, column, PROPERTY_WIDTH_PERCENT, -1);
        if (percent >= 0) {
            cx = left;
            cw = (w - barWidth) * percent / 100.0f;
        }
        left = cx + cw;
        view.SetNodeLocal(column, cx, top, cw, static_cast<f32>(visible) * rowHeight);
        const f32 offset = NumberProperty(view, column, PROPERTY_OFFSET_X, 0);
        ColumnData* cells = Column(view, column);
        if (!cells || (onlyRow >= 0 && static_cast<i32>(column) != onlyColumn))
            continue;
        const u32 from = onlyRow >= 0 ? static_cast<u32>(onlyRow) : 0;
        const u32 to = onlyRow >= 0 ? from + 1 : static_cast<u32>(cells->m_aElements.size());
        for (u32 i = from; i < to && i < cells->m_aElements.size(); ++i)
            slot(i, cells->m_aElements[i], offset, std::max(0.0f, cw - offset));
    }
}

void Highlight(ZrFxMovieView& view, ContainerData& data, i32 selected)
{
    for (u32 i = 0; i < data.m_aRows.size(); ++i)
        view.StoreProperty(data.m_aRows[i], ROW_SELECTED, ZrFxValue::Bool(static_cast<i32>(i) == selected));
}

class ListContainerKind : public ZrFxNodeKind
{
public:
    ListContainerKind() : ZrFxNodeKind("ListContainer") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<ContainerData>()); }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        if (!data)
            return false;
        const ZrFxMovieDef* def = view.GetMovieDef();
        u32 index = 0;
        switch (code) {
        case METHOD_ADD_ROW: {
            const std::string* name = ToText(args, count, 0);
            const std::string* skin = ToText(args, count, 1);
            if (!name || data->m_aRows.size() >= MAX_ROWS) {
                view.LogLine("a row of a list container needs a name");
                return true;
            }
            ZrFxMovieDef::Template from = def->ResolveTemplate(skin ? *skin : std::string(), "ListSelection");
            if (from.m_strKind != "ListSelection")
                from.m_strKind = "ListSelection";
            const i32 row = view.CreateNode(static_cast<i32>(node), *name, from, 0, 0, 0,
                                            from.m_fHeight > 0 ? 0 : DEFAULT_ROW_HEIGHT);
            if (row < 0)
                return true;
            if (data->m_aRows.empty()) {
                f32 rx, ry, rw, rh;
                view.GetNodeLocal(static_cast<u32>(row), rx, ry, rw, rh);
                data->m_fRowHeight = rh;
            }
            data->m_aRows.push_back(static_cast<u32>(row));
            Layout(view, node, static_cast<i32>(data->m_aRows.size() - 1));
            return true;
        }
        case METHOD_REMOVE_ROW:
            if (!ToIndex(args, count, 0, index) || index >= data->m_aRows.size())
                return true;
            view.RemoveNode(data->m_aRows[index]);
            data->m_aRows.erase(data->m_aRows.begin() + index);
            if (data->m_iSelected == static_cast<i32>(index))
                data->m_iSelected = -1;
            else if (data->m_iSelected > static_cast<i32>(index))
                --data->m_iSelected;
            break;
        case METHOD_CLEAR:
            for (u32 row : data->m_aRows)
                view.RemoveNode(row);
            data->m_aRows.clear();
            data->m_iSelected = -1;
            break;
        case METHOD_ADD_COLUMN: {
            const std::string* name = ToText(args, count, 0);
            const i32 column = name ? view.FindChild(static_cast<i32>(node), *name) : -1;
            if (column < 0 || !Column(view, static_cast<u32>(column))) {
                view.LogLine("no column list \"" + (name ? name->substr(0, 64) : std::string()) + "\" to bind");
                return true;
            }
            if (std::find(data->m_aColumns.begin(), data->m_aColumns.end(), static_cast<u32>(column)) ==
                data->m_aColumns.end())
                data->m_aColumns.push_back(static_cast<u32>(column));
            if (const std::string* listType = ToText(args, count, 1))
                Column(view, static_cast<u32>(column))->m_strListType = listType->substr(0, 256);
            break;
        }
        case METHOD_HIGHLIGHT: {
            if (count < 2 || args[0].GetType() != ZrFxValue::TYPE_BOOL || !ToIndex(args, count, 1, index) ||
                index >= data->m_aRows.size())
                return true;
            view.StoreProperty(data->m_aRows[index], ROW_SELECTED, ZrFxValue::Bool(args[0].GetBool()));
            return true;
        }
        case METHOD_SCROLL_BAR: {
            const std::string* name = ToText(args, count, 0);
            const std::string* skin = ToText(args, count, 1);
            if (!name || data->m_iBar >= 0)
                return true;
            ZrFxMovieDef::Template from = def->ResolveTemplate(skin ? *skin : std::string(), "ScrollBar");
            from.m_strKind = "ScrollBar";
            if (from.m_iStyle < 0)
                from.m_iStyle = def->FindStyle("ScrollTrack");
            data->m_iBar = view.CreateNode(static_cast<i32>(node), *name, from, 0, 0,
                                           from.m_fWidth > 0 ? 0 : DEFAULT_BAR_WIDTH, 1);
            break;
        }
        case METHOD_ITEM_ABOVE: {
            const std::string* text = ToText(args, count, 0);
            if (!text)
                return true;
            if (data->m_iAbove < 0) {
                ZrFxMovieDef::Template from = def->ResolveTemplate("ListHeader", "Text");
                from.m_strKind = "Text";
                data->m_iAbove = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "ItemAbove",
                                                 from, 0, 0, 1, DEFAULT_ROW_HEIGHT);
            }
            if (data->m_iAbove >= 0)
                view.SetNodeText(static_cast<u32>(data->m_iAbove), *text);
            break;
        }
        case METHOD_RESET_SELECTION:
            data->m_iSelected = -1;
            Highlight(view, *data, -1);
            return true;
        case METHOD_ROW_COMPLETE: break;
        default: return false;
        }
        Layout(view, node);
        return true;
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        if (!data || value.GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(value.GetNumber()))
            return;
        const i32 n = static_cast<i32>(std::clamp(value.GetNumber(), -1.0, 16777216.0));
        if (code == PROPERTY_FIRST_ROW) {
            data->m_iFirst = n;
            Layout(view, node);
        } else if (code == PROPERTY_SELECTED) {
            data->m_iSelected = n;
            Highlight(view, *data, n);
        }
    }

    void OnAdvance(ZrFxMovieView& view, u32 node, f32) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        if (!data || data->m_iPendingOut < 0)
            return;
        view.SendNodeEvent(node, EVENT_ROW_OUT, {ZrFxValue::Number(data->m_iPendingOut)});
        data->m_iPendingOut = data->m_iHovered = -1;
    }

    // The wheel over the rows moves the bar.
    bool OnWheel(ZrFxMovieView& view, u32 node, f32 delta) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        return data && data->m_iBar >= 0 && ZrFxScrollBar::Wheel(view, static_cast<u32>(data->m_iBar), delta);
    }

    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32 hit, f32, f32) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        return data && hit >= 0 && hit == data->m_iAbove;
    }

    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32 hit, f32, f32, bool inside) override
    {
        ContainerData* data = Container(view, static_cast<i32>(node));
        if (!data || data->m_iAbove < 0 || hit != data->m_iAbove)
            return false;
        if (inside)
            view.SendNodeEvent(node, EVENT_ITEM_ABOVE);
        return true;
    }

    // A row bar reports its click: the row's events, then the container's.
    static void RowClicked(ZrFxMovieView& view, u32 row, bool byKeys)
    {
        const i32 node = view.GetParent(row);
        ContainerData* data = Container(view, node);
        if (!data)
            return;
        const auto at = std::find(data->m_aRows.begin(), data->m_aRows.end(), row);
        if (at == data->m_aRows.end())
            return;
        const i32 index = static_cast<i32>(at - data->m_aRows.begin());
        view.SendNodeEvent(row, ROW_STATE, {ZrFxValue::String(byKeys ? "kb_release" : "release")});
        view.SendNodeEvent(row, ROW_CLICK, {ZrFxValue::Number(index)});
        const u32 container = static_cast<u32>(node);
        view.SendNodeEvent(container, EVENT_ROW_CLICK, {ZrFxValue::Number(index)});
        if (index != data->m_iSelected) {
            data->m_iSelected = index;
            view.StoreProperty(container, PROPERTY_SELECTED, ZrFxValue::Number(index));
            Highlight(view, *data, index);
            view.SendNodeEvent(container, EVENT_SELECTION, {ZrFxValue::Number(index)});
        }
    }

    // The pointer onto a row bar: 521 [row], with 517 [] first when it came from outside the table; off it
    // 522 [row], sent when the pointer reaches another row or, failing that, at the next advance.
    static void RowHovered(ZrFxMovieView& view, u32 row, bool over)
    {
        const i32 node = view.GetParent(row);
        ContainerData* data = Container(view, node);
        if (!data)
            return;
        const auto at = std::find(data->m_aRows.begin(), data->m_aRows.end(), row);
        if (at == data->m_aRows.end())
            return;
        const i32 index = static_cast<i32>(at - data->m_aRows.begin());
        const u32 container = static_cast<u32>(node);
        if (!over) {
            data->m_iPendingOut = index;
            return;
        }
        if (data->m_iPendingOut >= 0)
            view.SendNodeEvent(container, EVENT_ROW_OUT, {ZrFxValue::Number(data->m_iPendingOut)});
        else if (data->m_iHovered < 0)
            view.SendNodeEvent(container, EVENT_POINTER_OVER_LIST);
        data->m_iPendingOut = -1;
        data->m_iHovered = index;
        view.SendNodeEvent(container, EVENT_ROW_OVER, {ZrFxValue::Number(index)});
    }

    // The whole table, or only the column's cell at row.
    static void Relayout(ZrFxMovieView& view, i32 node, i32 column = -1, i32 row = -1)
    {
        if (Container(view, node))
            Layout(view, static_cast<u32>(node), column >= 0 ? row : -1, column >= 0 ? column : -1);
    }
};

class ListKind : public ZrFxNodeKind
{
public:
    ListKind() : ZrFxNodeKind("List") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<ColumnData>()); }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        ColumnData* data = Column(view, node);
        if (!data)
            return false;
        u32 index = 0;
        switch (code) {
        case METHOD_ADD_ELEMENT: {
            const std::string* name = ToText(args, count, 0);
            const std::string* type = ToText(args, count, 1);
            if (!name || data->m_aElements.size() >= MAX_ROWS)
                return true;
            // The element's own type, else the column's list type where the movie has a template of that name.
            const ZrFxMovieDef* def = view.GetMovieDef();
            const std::string chosen = type && !type->empty()                                       ? *type
                                       : !data->m_strListType.empty() && def->FindTemplate(data->m_strListType)
                                           ? data->m_strListType
                                           : std::string("ZrGuiLabel");
            ZrFxMovieDef::Template from = def->ResolveTemplate(chosen, "Label");
            // An aligned column takes the aligned label style where the theme has one.
            const ZrFxValue* alignment = view.FindProperty(node, PROPERTY_ALIGNMENT);
            if (alignment && from.m_strKind == "Label") {
                const char* styleName = *alignment == ZrFxValue::Number(1)   ? "ListLabelCentre"
                                        : *alignment == ZrFxValue::Number(2) ? "ListLabelRight"
                                                                             : nullptr;
                const i32 style = styleName ? def->FindStyle(styleName) : -1;
                if (style >= 0)
                    from.m_iStyle = style;
            }
            const i32 element = view.CreateNode(static_cast<i32>(node), *name, from, 0, 0, 1,
                                                from.m_fHeight > 0 ? 0 : DEFAULT_ROW_HEIGHT);
            if (element >= 0 && std::find(data->m_aElements.begin(), data->m_aElements.end(),
                                          static_cast<u32>(element)) == data->m_aElements.end()) {
                data->m_aElements.push_back(static_cast<u32>(element));
                ListContainerKind::Relayout(view, view.GetParent(node), static_cast<i32>(node),
                                            static_cast<i32>(data->m_aElements.size() - 1));
            }
            return true;
        }
        case METHOD_REMOVE_ELEMENT:
            if (!ToIndex(args, count, 0, index) || index >= data->m_aElements.size())
                return true;
            view.RemoveNode(data->m_aElements[index]);
            data->m_aElements.erase(data->m_aElements.begin() + index);
            break;
        case METHOD_CLEAR_ELEMENTS:
            for (u32 element : data->m_aElements)
                view.RemoveNode(element);
            data->m_aElements.clear();
            break;
        default: return false;
        }
        ListContainerKind::Relayout(view, view.GetParent(node));
        return true;
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue&) override
    {
        if (code == PROPERTY_WIDTH_PERCENT || code == PROPERTY_OFFSET_X)
            ListContainerKind::Relayout(view, view.GetParent(node));
    }
};

class ListSelectionKind : public ZrFxNodeKind
{
public:
    ListSelectionKind() : ZrFxNodeKind("ListSelection") {}

    bool OnClick(ZrFxMovieView& view, u32 node, bool byKeys) override
    {
        ListContainerKind::RowClicked(view, node, byKeys);
        return true;
    }
    void OnHover(ZrFxMovieView& view, u32 node, bool over) override { ListContainerKind::RowHovered(view, node, over); }
};

ListContainerKind s_kListContainerKind;
ListKind s_kListKind;
ListSelectionKind s_kListSelectionKind;
} // namespace ZrFxTableKindImpl
