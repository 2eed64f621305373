// ZrFxKindDropdown: the drop-down kind, a list container that opens under its button: 769 [button, skin, type,
// shadow] makes the button element, 768 [open] shows or hides the list under it (on top of everything, property 768
// telling which), a click on an entry sets 515 and 769 and sends 768, 770 [index] shows that entry on the button,
// 771 [] clears it. The container's row, column and highlight methods build the list inside a popup node; keys move
// through an open list, Enter chooses, Escape closes, the wheel scrolls it.
#include "platform/flash/ZrFxKindDropdown.h"

#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr u32 DROPDOWN_OPEN = 768, DROPDOWN_SELECTED = 769, DROPDOWN_CHOSEN = 768;
constexpr u32 DROPDOWN_BUTTON = 769, DROPDOWN_SHOW = 770, DROPDOWN_CLEAR = 771;
constexpr u32 DROPDOWN_ADD_ROW = 512, DROPDOWN_REMOVE_ROW = 513, DROPDOWN_CLEAR_ROWS = 515, DROPDOWN_ADD_COLUMN = 516,
              DROPDOWN_HIGHLIGHT = 517, DROPDOWN_SCROLL_BAR = 518, DROPDOWN_ITEM_ABOVE = 520,
              DROPDOWN_RESET_SELECTION = 521, DROPDOWN_ROW_COMPLETE = 522, DROPDOWN_REFRESH = 523;
constexpr u32 DROPDOWN_CONTAINER_SELECTED = 515;
constexpr u32 DROPDOWN_ROW_SELECTED = 513;
constexpr f32 DROPDOWN_ROW_HEIGHT = 28.0f;
constexpr i32 DROPDOWN_VISIBLE_ROWS = 8;
constexpr u32 DROPDOWN_MAX_ROWS = 4096;

struct DropdownData : ZrFxKindData
{
    i32 m_iPopup = -1, m_iButton = -1, m_iList = -1, m_iShadow = -1;
    std::vector<u32> m_aRows;
    bool m_bOpen = false;
    i32 m_iHighlight = -1;
    i32 m_iFirst = 0;
    f32 m_fRowHeight = 0;
    // The entry the button shows, -1 for none: followed every advance, so that an entry whose text comes after
    // the choice (an entry filled before its widget registered) shows it.
    i32 m_iShown = -1;
};

const std::string* DropdownText(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

bool DropdownIndex(const ZrFxValue* args, u32 count, u32 k, i32& out)
{
    if (k >= count || args[k].GetType() != ZrFxValue::TYPE_NUMBER || !(args[k].GetNumber() >= -1) ||
        args[k].GetNumber() >= 16777216.0)
        return false;
    out = static_cast<i32>(args[k].GetNumber());
    return true;
}

DropdownData* DropdownOf(const ZrFxMovieView& view, u32 node)
{
    return dynamic_cast<DropdownData*>(view.GetKindData(node));
}

// The entries: the list's live element nodes in order.
std::vector<u32> DropdownEntries(const ZrFxMovieView& view, const DropdownData& data)
{
    std::vector<u32> out;
    if (data.m_iList >= 0 && !view.IsRemoved(static_cast<u32>(data.m_iList)))
        for (u32 child : view.GetNode(static_cast<u32>(data.m_iList)).m_aChildren)
            if (!view.IsRemoved(child))
                out.push_back(child);
    return out;
}

// What an entry shows: its own text, else the first text among its children (an item that draws its name in a
// label of its own, as club information's squads do).
std::string DropdownEntryText(const ZrFxMovieView& view, u32 entry)
{
    const std::string& own = view.GetNodeShownText(entry);
    if (!own.empty())
        return own;
    for (u32 child : view.GetNode(entry).m_aChildren) {
        if (view.IsRemoved(child))
            continue;
        std::string text = DropdownEntryText(view, child);
        if (!text.empty())
            return text;
    }
    return std::string();
}

class ZrFxDropdownKind : public ZrFxNodeKind
{
public:
    ZrFxDropdownKind() : ZrFxNodeKind("DropdownMenu") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<DropdownData>();
        ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate("DropdownList", "Shape");
        from.m_strKind = "Shape";
        data->m_iPopup = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "Popup", from, 0,
                                         view.GetNode(node).m_fHeight, view.GetNode(node).m_fWidth, 1);
        view.SetKindData(node, std::move(data));
        Layout(view, node);
    }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data || data->m_iPopup < 0)
            return false;
        const ZrFxMovieDef* def = view.GetMovieDef();
        const i32 popup = data->m_iPopup;
        i32 index = 0;
        switch (code) {
        case DROPDOWN_BUTTON: {
            const std::string* name = DropdownText(args, count, 0);
            const std::string* skin = DropdownText(args, count, 1);
            if (!name || data->m_iButton >= 0)
                return true;
            // The skin is the container's prefix (its rows' skin): the button is the skin's "Button" template, else
            // the theme's drop-down button, else a button of the skin's style.
            const std::string prefix = skin ? *skin : std::string();
            const ZrFxMovieDef::Template* own = def->FindTemplate(prefix + "Button");
            if (!own)
                own = def->FindTemplate("DropdownButton");
            ZrFxMovieDef::Template from = own ? *own : def->ResolveTemplate(prefix, "Button");
            if (from.m_strKind != "Button" && from.m_strKind != "Label")
                from.m_strKind = "Button";
            data->m_iButton = view.CreateNode(static_cast<i32>(node), *name, from, 0, 0, view.GetNode(node).m_fWidth,
                                              view.GetNode(node).m_fHeight);
            if (count > 3 && args[3].GetType() == ZrFxValue::TYPE_BOOL && args[3].GetBool() && data->m_iShadow < 0) {
                ZrFxMovieDef::Template shadow = def->ResolveTemplate("DropdownShadow", "Shape");
                shadow.m_strKind = "Shape";
                // Made before the list so that it lies under it.
                data->m_iShadow = view.CreateNode(popup, view.GetNode(node).m_strName + "Shadow", shadow, 4, 4, 1, 1);
            }
            break;
        }
        case DROPDOWN_OPEN:
            if (count != 1 || args[0].GetType() != ZrFxValue::TYPE_BOOL) {
                view.LogLine("DropdownMenu method 768 takes one boolean");
                return true;
            }
            SetOpen(view, node, *data, args[0].GetBool());
            return true;
        case DROPDOWN_SHOW:
            if (!DropdownIndex(args, count, 0, index)) {
                view.LogLine("DropdownMenu method 770 takes an entry index");
                return true;
            }
            Show(view, node, *data, index);
            break;
        case DROPDOWN_CLEAR:
            data->m_iShown = -1;
            if (data->m_iButton >= 0)
                view.SetNodeText(static_cast<u32>(data->m_iButton), std::string());
            data->m_iHighlight = -1;
            data->m_iFirst = 0;
            view.StoreProperty(node, DROPDOWN_SELECTED, ZrFxValue::Number(-1));
            SetOpen(view, node, *data, false);
            break;
        case DROPDOWN_ADD_ROW: {
            const std::string* name = DropdownText(args, count, 0);
            const std::string* skin = DropdownText(args, count, 1);
            if (!name || data->m_aRows.size() >= DROPDOWN_MAX_ROWS)
                return true;
            ZrFxMovieDef::Template from = def->ResolveTemplate(skin ? *skin : std::string(), "ListSelection");
            from.m_strKind = "ListSelection";
            const i32 row = view.CreateNode(popup, *name, from, 0, 0, 1, from.m_fHeight > 0 ? 0 : DROPDOWN_ROW_HEIGHT);
            if (row >= 0 && std::find(data->m_aRows.begin(), data->m_aRows.end(), static_cast<u32>(row)) ==
                                data->m_aRows.end())
                data->m_aRows.push_back(static_cast<u32>(row));
            break;
        }
        case DROPDOWN_REMOVE_ROW:
            if (!DropdownIndex(args, count, 0, index) || index < 0 || index >= static_cast<i32>(data->m_aRows.size()))
                return true;
            view.RemoveNode(data->m_aRows[static_cast<size_t>(index)]);
            data->m_aRows.erase(data->m_aRows.begin() + index);
            break;
        case DROPDOWN_CLEAR_ROWS:
            for (u32 row : data->m_aRows)
                view.RemoveNode(row);
            data->m_aRows.clear();
            data->m_iHighlight = -1;
            break;
        case DROPDOWN_ADD_COLUMN: {
            const std::string* name = DropdownText(args, count, 0);
            if (!name)
                return true;
            i32 list = view.FindChild(popup, *name);
            if (list < 0)
                list = view.FindChild(static_cast<i32>(node), *name);
            if (list < 0) {
                ZrFxMovieDef::Template from = def->ResolveTemplate("DropdownColumn", "List");
                from.m_strKind = "List";
                list = view.CreateNode(popup, *name, from, 0, 0, 1, 1);
            }
            if (list >= 0)
                data->m_iList = list;
            break;
        }
        case DROPDOWN_HIGHLIGHT:
            if (count == 2 && args[0].GetType() == ZrFxValue::TYPE_BOOL && DropdownIndex(args, count, 1, index) &&
                index >= 0 && index < static_cast<i32>(data->m_aRows.size()))
                view.StoreProperty(data->m_aRows[static_cast<size_t>(index)], DROPDOWN_ROW_SELECTED, args[0]);
            return true;
        case DROPDOWN_RESET_SELECTION:
            data->m_iHighlight = -1;
            Highlight(view, *data);
            return true;
        case DROPDOWN_SCROLL_BAR:
        case DROPDOWN_ITEM_ABOVE:
        case DROPDOWN_ROW_COMPLETE: return true; // an open list shows at most eight entries and scrolls by the wheel
        case DROPDOWN_REFRESH: break;           // the entries changed: lay the button and the list out again
        default: return false;
        }
        Layout(view, node);
        return true;
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data)
            return;
        // The game's own writes change what shows and send nothing back.
        if (code == DROPDOWN_OPEN && value.GetType() == ZrFxValue::TYPE_BOOL)
            SetOpen(view, node, *data, value.GetBool());
        else if (code == DROPDOWN_SELECTED && value.GetType() == ZrFxValue::TYPE_NUMBER)
            Show(view, node, *data, static_cast<i32>(std::clamp(value.GetNumber(), -1.0, 16777216.0)));
    }

    bool OnDescendantClick(ZrFxMovieView& view, u32 node, u32 clicked, bool /*byKeys*/) override
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data)
            return false;
        if (static_cast<i32>(clicked) == data->m_iButton) {
            SetOpen(view, node, *data, !data->m_bOpen);
            return true;
        }
        const auto row = std::find(data->m_aRows.begin(), data->m_aRows.end(), clicked);
        if (row != data->m_aRows.end()) {
            Choose(view, node, *data, static_cast<i32>(row - data->m_aRows.begin()));
            return true;
        }
        const std::vector<u32> entries = DropdownEntries(view, *data);
        const auto entry = std::find(entries.begin(), entries.end(), clicked);
        if (entry != entries.end()) {
            Choose(view, node, *data, static_cast<i32>(entry - entries.begin()));
            return true;
        }
        return false;
    }

    bool OnClick(ZrFxMovieView& view, u32 node, bool) override
    {
        if (DropdownData* data = DropdownOf(view, node))
            SetOpen(view, node, *data, !data->m_bOpen);
        return true;
    }

    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data)
            return false;
        if (!data->m_bOpen) {
            if (key != 13 && key != 32)
                return false;
            SetOpen(view, node, *data, true);
            return true;
        }
        const i32 count = static_cast<i32>(DropdownEntries(view, *data).size());
        if (key == 38 || key == 40) {
            if (count > 0)
                data->m_iHighlight = std::clamp(data->m_iHighlight + (key == 40 ? 1 : -1), 0, count - 1);
            if (data->m_iHighlight < data->m_iFirst)
                data->m_iFirst = data->m_iHighlight;
            else if (data->m_iHighlight >= data->m_iFirst + DROPDOWN_VISIBLE_ROWS)
                data->m_iFirst = data->m_iHighlight - DROPDOWN_VISIBLE_ROWS + 1;
            Highlight(view, *data);
            Layout(view, node);
            return true;
        }
        if (key == 13 || key == 32) {
            if (data->m_iHighlight >= 0 && data->m_iHighlight < count)
                Choose(view, node, *data, data->m_iHighlight);
            else
                SetOpen(view, node, *data, false);
            return true;
        }
        if (key == 27) {
            SetOpen(view, node, *data, false);
            return true;
        }
        return true; // other keys stay with the open list
    }

    bool OnWheel(ZrFxMovieView& view, u32 node, f32 delta) override
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data || !data->m_bOpen)
            return false;
        data->m_iFirst -= delta > 0 ? 1 : delta < 0 ? -1 : 0;
        Layout(view, node);
        return true;
    }

    // Entries arrive through the list's own methods: the places follow at each advance.
    void OnAdvance(ZrFxMovieView& view, u32 node, f32) override
    {
        Layout(view, node);
        DropdownData* data = DropdownOf(view, node);
        if (!data || data->m_iShown < 0 || data->m_iButton < 0)
            return;
        const std::vector<u32> entries = DropdownEntries(view, *data);
        if (data->m_iShown >= static_cast<i32>(entries.size()))
            return;
        const std::string text = DropdownEntryText(view, entries[static_cast<size_t>(data->m_iShown)]);
        if (text != view.GetNodeShownText(static_cast<u32>(data->m_iButton)))
            view.SetNodeText(static_cast<u32>(data->m_iButton), text);
    }

    static void SetOpen(ZrFxMovieView& view, u32 node, DropdownData& data, bool open)
    {
        data.m_bOpen = open;
        view.StoreProperty(node, DROPDOWN_OPEN, ZrFxValue::Bool(open));
        if (!open)
            data.m_iHighlight = -1;
        Highlight(view, data);
        Layout(view, node);
    }

private:
    static void Choose(ZrFxMovieView& view, u32 node, DropdownData& data, i32 index)
    {
        view.StoreProperty(node, DROPDOWN_CONTAINER_SELECTED, ZrFxValue::Number(index));
        view.StoreProperty(node, DROPDOWN_SELECTED, ZrFxValue::Number(index));
        Show(view, node, data, index);
        SetOpen(view, node, data, false);
        view.SendNodeEvent(node, DROPDOWN_CHOSEN);
    }
    static void Show(ZrFxMovieView& view, u32 node, DropdownData& data, i32 index)
    {
        const std::vector<u32> entries = DropdownEntries(view, data);
        // An entry not made yet shows once it is (the next advances).
        data.m_iShown = index;
        if (index < 0 || index >= static_cast<i32>(entries.size())) {
            if (index >= 0)
                view.LogLine("DropdownMenu has no entry " + std::to_string(index) + " to show yet");
            return;
        }
        view.StoreProperty(node, DROPDOWN_SELECTED, ZrFxValue::Number(index));
        if (data.m_iButton >= 0)
            view.SetNodeText(static_cast<u32>(data.m_iButton), DropdownEntryText(view, entries[static_cast<size_t>(index)]));
    }
    static void Highlight(ZrFxMovieView& view, DropdownData& data)
    {
        for (size_t i = 0; i < data.m_aRows.size(); ++i)
            view.StoreProperty(data.m_aRows[i], DROPDOWN_ROW_SELECTED,
                               ZrFxValue::Bool(static_cast<i32>(i) == data.m_iHighlight));
    }
    static void Layout(ZrFxMovieView& view, u32 node)
    {
        DropdownData* data = DropdownOf(view, node);
        if (!data || data->m_iPopup < 0)
            return;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const std::vector<u32> entries = DropdownEntries(view, *data);
        const i32 count = static_cast<i32>(std::max(entries.size(), data->m_aRows.size()));
        // The first row bar's or entry's height, as made from its template, sets the rows' height for good.
        if (data->m_fRowHeight <= 0 && (!data->m_aRows.empty() || !entries.empty())) {
            f32 rx, ry, rw, rh;
            view.GetNodeLocal(data->m_aRows.empty() ? entries.front() : data->m_aRows.front(), rx, ry, rw, rh);
            data->m_fRowHeight = rh > 0 ? rh : DROPDOWN_ROW_HEIGHT;
        }
        const f32 rowHeight = data->m_fRowHeight > 0 ? data->m_fRowHeight : DROPDOWN_ROW_HEIGHT;
        data->m_iFirst = std::clamp(data->m_iFirst, 0, std::max(0, count - DROPDOWN_VISIBLE_ROWS));
        const i32 shown = std::min(count - data->m_iFirst, DROPDOWN_VISIBLE_ROWS);
        const f32 height = static_cast<f32>(std::max(0, shown)) * rowHeight;
        const u32 popup = static_cast<u32>(data->m_iPopup);
        view.SetNodeLocal(popup, 0, h, w, height);
        view.SetNodeVisible(popup, data->m_bOpen && count > 0);
        view.SetNodeOnTop(popup, data->m_bOpen);
        if (data->m_iButton >= 0)
            view.SetNodeLocal(static_cast<u32>(data->m_iButton), 0, 0, w, h);
        if (data->m_iShadow >= 0)
            view.SetNodeLocal(static_cast<u32>(data->m_iShadow), 4, 4, w, height);
        if (data->m_iList >= 0 && view.GetParent(static_cast<u32>(data->m_iList)) == data->m_iPopup)
            view.SetNodeLocal(static_cast<u32>(data->m_iList), 0, 0, w, height);
        if (data->m_iButton >= 0)
            view.SetNodeFocusable(static_cast<u32>(data->m_iButton), false);
        auto place = [&](u32 target, i32 i) {
            const i32 at = i - data->m_iFirst;
            view.SetNodeFocusable(target, false);
            view.SetNodeLocal(target, 0, static_cast<f32>(at) * rowHeight, w, rowHeight);
            view.SetNodeVisible(target, at >= 0 && at < DROPDOWN_VISIBLE_ROWS);
        };
        for (size_t i = 0; i < entries.size(); ++i)
            place(entries[i], static_cast<i32>(i));
        for (size_t i = 0; i < data->m_aRows.size(); ++i)
            place(data->m_aRows[i], static_cast<i32>(i));
    }
};

ZrFxDropdownKind s_kDropdownKind;
} // namespace

u32 ZrFxDropdown::CloseWithin(ZrFxMovieView& view, u32 scope)
{
    u32 closed = 0;
    std::vector<u32> stack{scope};
    while (!stack.empty()) {
        const u32 n = stack.back();
        stack.pop_back();
        DropdownData* data = view.GetNode(n).m_strKind == "DropdownMenu" ? DropdownOf(view, n) : nullptr;
        if (data && data->m_bOpen) {
            ZrFxDropdownKind::SetOpen(view, n, *data, false);
            ++closed;
        }
        const auto& children = view.GetNode(n).m_aChildren;
        stack.insert(stack.end(), children.begin(), children.end());
    }
    return closed;
}

bool ZrFxDropdown::IsOpen(const ZrFxMovieView& view, u32 node)
{
    const DropdownData* data = DropdownOf(view, node);
    return data && data->m_bOpen;
}
