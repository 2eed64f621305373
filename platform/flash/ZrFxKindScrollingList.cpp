// ZrFxKindScrollingList: the scrolling list kind: property 520 holds the rows (each an array of element values),
// 521 the kind of each element position (1 text, 2 label, 3 crest, 4 frame, 5 gauge; a crest is a swatch in the
// crest's first colour, a frame a swatch in its frame's colour),
// laid out in equal columns of rows 28 high (unless a text would be cut: then each column takes what its widest
// entry needs and shares the rest); 512 and 513 [[i, true]] highlight and mark, 514 [i] selects, 515 []
// resets; a click sends 516 [row], the pointer coming onto the list 517 [], onto a row 514 [row] and off it 515 [row],
// and the wheel scrolls. A list the layout makes focusable takes the keys: while it holds the focus one row shows
// marked (the first when the focus comes), Up and Down move the mark (past the ends the focus moves on) and Enter
// (a click by keys) sends 516 [row] as the pointer's click. Row and cell nodes are kept and reused between contents.
// The list's own text, when it has one, is its header row: the columns' titles split at "|", each over its column and
// the empty ones after it; the rows start below it.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

// Named, not anonymous: files built as one unit must not see each other's helpers.
namespace ZrFxScrollingListKindImpl
{
constexpr u32 PROPERTY_ROWS = 520, PROPERTY_KINDS = 521;
constexpr u32 METHOD_HIGHLIGHT = 512, METHOD_MARK = 513, METHOD_SELECT = 514, METHOD_RESET = 515;
constexpr u32 EVENT_ITEM_CLICK = 516, EVENT_POINTER_OVER_LIST = 517, EVENT_ROW_OVER = 514, EVENT_ROW_OUT = 515;
constexpr u32 PROPERTY_SELECTED = 513;
constexpr f32 ROW_HEIGHT = 28.0f;
constexpr u32 KEY_UP = 38, KEY_DOWN = 40;
constexpr u32 MAX_ROWS = 1024, MAX_ELEMENTS = 32;
// The room a text cell keeps beside its widest text, and how far its text stands off its column's left edge (so that
// the first column's words do not touch the list's edge).
constexpr f32 TEXT_PAD = 12.0f, TEXT_INSET = 6.0f;
enum : u32 { KIND_TEXT = 1, KIND_LABEL = 2, KIND_CREST = 3, KIND_FRAME = 4, KIND_GAUGE = 5 };
// A frame cell (a table's zone, a last result) shows its frame as a flat colour of its own (0xRRGGBBAA), so that
// every frame a list uses reads apart from the others and from the lists' grey texts; other values keep the cell's
// style.
constexpr u32 FRAME_COLOURS[] = {0x7B2CBFFF, 0x2A9D8FFF, 0xE9C46AFF, 0xF4A261FF, 0x457B9DFF, 0xC8102EFF,
                                 0x6A994EFF, 0xB5179EFF, 0x0077B6FF, 0xFFB703FF, 0x8338ECFF, 0x06D6A0FF,
                                 0xEF476FFF, 0x3A86FFFF, 0xFB5607FF, 0x9E2A2BFF};

struct ScrollingData : ZrFxKindData
{
    std::vector<u32> m_aKinds;
    std::vector<u32> m_aRowBars;             // one per row made so far
    std::vector<std::vector<i32>> m_aCells;  // per row, per element position (-1: none)
    std::vector<f32> m_aColumnX, m_aColumnW; // per element position, fitted to the content; empty: equal columns
    u32 m_uRows = 0;                         // rows of the current content
    i32 m_iFirst = 0;
    i32 m_iMarked = -1;
    i32 m_iOver = -1; // the row under the pointer
    i32 m_iKeyRow = -1; // the row the keys mark while the list holds the focus
    std::vector<i32> m_aHeaders; // per element position, its title's node (-1: none)
};

// A crest value is [colours, measures, nibbles], its colours red, green, blue from 0 to 1 for each of its colours: the
// swatch shows the first. Anything else keeps the cell's style.
bool CrestColour(const ZrFxValue& value, u32& rgba)
{
    if (value.GetType() != ZrFxValue::TYPE_ARRAY || value.GetArray().empty())
        return false;
    const ZrFxValue& colours = value.GetArray()[0];
    if (colours.GetType() != ZrFxValue::TYPE_ARRAY || colours.GetArray().size() < 3)
        return false;
    rgba = 0xFF;
    for (u32 c = 0; c < 3; ++c) {
        const ZrFxValue& part = colours.GetArray()[c];
        if (part.GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(part.GetNumber()))
            return false;
        const u32 byte = static_cast<u32>(std::lround(std::clamp(part.GetNumber(), 0.0, 1.0) * 255.0));
        rgba |= byte << (24 - 8 * c);
    }
    return true;
}

// The list's header titles: its own text split at "|" (none without a text).
std::vector<std::string> HeaderTitles(const ZrFxMovieView& view, u32 node)
{
    std::vector<std::string> titles;
    const std::string& text = view.GetNodeShownText(node);
    if (text.empty())
        return titles;
    size_t from = 0;
    for (size_t at = text.find('|'); ; at = text.find('|', from)) {
        titles.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return titles;
}

ScrollingData* Data(ZrFxMovieView& view, u32 node)
{
    return dynamic_cast<ScrollingData*>(view.GetKindData(node));
}

// The index of [[index, true]] or [index].
bool ItemIndex(const ZrFxValue* args, u32 count, u32& out)
{
    if (count < 1)
        return false;
    const ZrFxValue* first = &args[0];
    if (first->GetType() == ZrFxValue::TYPE_ARRAY) {
        if (first->GetArray().empty())
            return false;
        first = &first->GetArray()[0];
    }
    if (first->GetType() != ZrFxValue::TYPE_NUMBER || !(first->GetNumber() >= 0 && first->GetNumber() < MAX_ROWS))
        return false;
    out = static_cast<u32>(first->GetNumber());
    return true;
}

std::string CellText(const ZrFxValue& value)
{
    if (value.GetType() == ZrFxValue::TYPE_STRING)
        return value.GetString();
    if (value.GetType() == ZrFxValue::TYPE_NUMBER || value.GetType() == ZrFxValue::TYPE_BOOL)
        return value.ToText();
    return std::string();
}

class ScrollingListKind : public ZrFxNodeKind
{
public:
    ScrollingListKind() : ZrFxNodeKind("ScrollingList") {}

    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<ScrollingData>()); }

    // The list's text is its header row, drawn by its titles' nodes.
    bool GetDrawnText(const ZrFxMovieView&, u32, const std::string&, std::string& out) const override
    {
        out.clear();
        return true;
    }

    static f32 HeaderHeight(ZrFxMovieView& view, u32 node)
    {
        const ScrollingData* data = Data(view, node);
        return data && !data->m_aHeaders.empty() ? ROW_HEIGHT : 0.0f;
    }

    static u32 Visible(ZrFxMovieView& view, u32 node)
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        return static_cast<u32>(std::max(0.0f, std::floor((h - HeaderHeight(view, node)) / ROW_HEIGHT)));
    }

    // The header's titles made (once) and written; widest takes their widths.
    static void WriteHeaders(ZrFxMovieView& view, u32 node, ScrollingData& data, std::vector<f32>& widest)
    {
        const std::vector<std::string> titles = HeaderTitles(view, node);
        if (titles.empty() || data.m_aKinds.empty())
            return;
        const ZrFxMovieDef* def = view.GetMovieDef();
        data.m_aHeaders.resize(data.m_aKinds.size(), -1);
        for (u32 k = 0; k < data.m_aKinds.size(); ++k) {
            const std::string title = k < titles.size() ? titles[k] : std::string();
            if (data.m_aHeaders[k] < 0 && !title.empty()) {
                ZrFxMovieDef::Template from = def->ResolveTemplate("ListHeader", "Text");
                from.m_strKind = "Text";
                from.m_iStyle = def->FindStyle("ListHeader");
                data.m_aHeaders[k] = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "H" +
                                                                                 std::to_string(k),
                                                     from, 0, 0, 1, ROW_HEIGHT);
            }
            if (data.m_aHeaders[k] < 0)
                continue;
            view.SetNodeText(static_cast<u32>(data.m_aHeaders[k]), title);
            // A text column's need takes its title; a swatch's title spans the columns after it.
            if (data.m_aKinds[k] <= KIND_LABEL)
                widest[k] = std::max(widest[k], view.MeasureNodeText(static_cast<u32>(data.m_aHeaders[k]), title));
        }
    }

    // Each title over its column and the untitled columns after it.
    static void LayoutHeaders(ScrollingData& data, ZrFxMovieView& view, f32 w, f32 cellWidth, bool fitted)
    {
        for (u32 k = 0; k < data.m_aHeaders.size(); ++k) {
            if (data.m_aHeaders[k] < 0)
                continue;
            u32 end = k + 1;
            while (end < data.m_aHeaders.size() && data.m_aHeaders[end] < 0)
                ++end;
            const f32 left = fitted ? data.m_aColumnX[k] : cellWidth * static_cast<f32>(k);
            const f32 right = end >= data.m_aKinds.size() ? w
                              : fitted                   ? data.m_aColumnX[end]
                                                         : cellWidth * static_cast<f32>(end);
            view.SetNodeLocal(static_cast<u32>(data.m_aHeaders[k]), left + TEXT_INSET, 0,
                              std::max(0.0f, right - left - TEXT_INSET), ROW_HEIGHT);
        }
    }

    static void Layout(ZrFxMovieView& view, u32 node, ScrollingData& data)
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const u32 visible = Visible(view, node);
        const i32 last = static_cast<i32>(data.m_uRows > visible ? data.m_uRows - visible : 0);
        data.m_iFirst = std::clamp(data.m_iFirst, 0, last);
        const f32 cellWidth = data.m_aKinds.empty() ? w : w / static_cast<f32>(data.m_aKinds.size());
        const bool fitted = data.m_aColumnW.size() == data.m_aKinds.size();
        const f32 head = HeaderHeight(view, node);
        LayoutHeaders(data, view, w, cellWidth, fitted);
        for (u32 r = 0; r < data.m_aRowBars.size(); ++r) {
            const i32 at = static_cast<i32>(r) - data.m_iFirst;
            const bool shown = r < data.m_uRows && at >= 0 && at < static_cast<i32>(visible);
            const f32 top = head + static_cast<f32>(at) * ROW_HEIGHT;
            view.SetNodeLocal(data.m_aRowBars[r], 0, top, w, ROW_HEIGHT);
            view.SetNodeVisible(data.m_aRowBars[r], shown);
            for (u32 k = 0; k < data.m_aCells[r].size(); ++k) {
                const i32 cell = data.m_aCells[r][k];
                if (cell < 0)
                    continue;
                f32 cx, cy, cw, ch;
                view.GetNodeLocal(static_cast<u32>(cell), cx, cy, cw, ch);
                const bool swatch = data.m_aKinds[k] == KIND_CREST || data.m_aKinds[k] == KIND_FRAME;
                const f32 column = fitted ? data.m_aColumnW[k] : cellWidth;
                const f32 left = fitted ? data.m_aColumnX[k] : cellWidth * static_cast<f32>(k);
                const bool text = data.m_aKinds[k] <= KIND_LABEL;
                const f32 width = data.m_aKinds[k] == KIND_GAUGE ? cw
                                  : swatch                      ? ROW_HEIGHT - 8
                                  : text                        ? std::max(0.0f, column - TEXT_INSET)
                                                                : column;
                view.SetNodeLocal(static_cast<u32>(cell), left + (swatch ? 4 : text ? TEXT_INSET : 0),
                                  top + (swatch || data.m_aKinds[k] == KIND_GAUGE ? 4 : 0), width,
                                  swatch || data.m_aKinds[k] == KIND_GAUGE ? ROW_HEIGHT - 8 : ROW_HEIGHT);
                view.SetNodeVisible(static_cast<u32>(cell), shown);
            }
        }
    }

    static i32 MakeCell(ZrFxMovieView& view, u32 node, u32 row, u32 k, u32 kind)
    {
        const ZrFxMovieDef* def = view.GetMovieDef();
        const char* style = kind == KIND_CREST ? "Selection" : kind == KIND_FRAME ? "ScrollArrow"
                            : kind == KIND_GAUGE ? "SliderFill"
                                                 : "ListLabel";
        ZrFxMovieDef::Template from = def->ResolveTemplate(style, kind <= KIND_LABEL ? "Text" : "Shape");
        from.m_strKind = kind <= KIND_LABEL ? "Text" : "Shape";
        from.m_iStyle = def->FindStyle(style);
        const std::string name = view.GetNode(node).m_strName + "R" + std::to_string(row) + "E" + std::to_string(k);
        return view.CreateNode(static_cast<i32>(node), name, from, 0, 0, 1, ROW_HEIGHT);
    }

    // Equal columns while every text fits its share; else each column gets its need (its widest text and the pad, a
    // swatch's square, an equal share for a gauge or an empty position) and an equal part of what is left, or, when
    // the needs pass the list's width, the text columns share what the others leave in the ratio of their needs.
    static void FitColumns(ScrollingData& data, const std::vector<f32>& widest, f32 w)
    {
        data.m_aColumnX.clear();
        data.m_aColumnW.clear();
        const u32 n = static_cast<u32>(data.m_aKinds.size());
        if (n == 0 || w <= 0)
            return;
        const f32 equal = w / static_cast<f32>(n);
        std::vector<f32> need(n, equal);
        std::vector<bool> text(n, false);
        bool cut = false;
        f32 fixed = 0, texts = 0;
        for (u32 k = 0; k < n; ++k) {
            const u32 kind = data.m_aKinds[k];
            text[k] = kind == KIND_TEXT || kind == KIND_LABEL;
            if (text[k]) {
                need[k] = widest[k] + TEXT_PAD;
                cut = cut || need[k] > equal;
                texts += need[k];
            } else {
                if (kind == KIND_CREST || kind == KIND_FRAME)
                    need[k] = std::min(equal, ROW_HEIGHT);
                fixed += need[k];
            }
        }
        if (!cut || fixed >= w)
            return;
        const f32 extra = fixed + texts < w ? (w - fixed - texts) / static_cast<f32>(n) : 0.0f;
        const f32 scale = fixed + texts > w ? (w - fixed) / texts : 1.0f;
        f32 x = 0;
        for (u32 k = 0; k < n; ++k) {
            const f32 width = (text[k] ? need[k] * scale : need[k]) + extra;
            data.m_aColumnX.push_back(x);
            data.m_aColumnW.push_back(width);
            x += width;
        }
    }

    static void Fill(ZrFxMovieView& view, u32 node, ScrollingData& data, const ZrFxValue& rows)
    {
        const u32 count = static_cast<u32>(std::min<size_t>(rows.GetArray().size(), MAX_ROWS));
        const ZrFxMovieDef* def = view.GetMovieDef();
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const f32 cellWidth = data.m_aKinds.empty() ? w : w / static_cast<f32>(data.m_aKinds.size());
        while (data.m_aRowBars.size() < count) {
            const u32 r = static_cast<u32>(data.m_aRowBars.size());
            ZrFxMovieDef::Template bar = def->ResolveTemplate("RowBar", "Shape");
            bar.m_strKind = "Shape";
            const i32 made = view.CreateNode(static_cast<i32>(node), view.GetNode(node).m_strName + "R" +
                                                                         std::to_string(r),
                                             bar, 0, 0, 1, ROW_HEIGHT);
            if (made < 0)
                break;
            data.m_aRowBars.push_back(static_cast<u32>(made));
            data.m_aCells.emplace_back();
            for (u32 k = 0; k < data.m_aKinds.size(); ++k)
                data.m_aCells.back().push_back(data.m_aKinds[k] ? MakeCell(view, node, r, k, data.m_aKinds[k]) : -1);
        }
        data.m_uRows = std::min(count, static_cast<u32>(data.m_aRowBars.size()));
        std::vector<f32> widest(data.m_aKinds.size(), 0.0f);
        struct Gauge
        {
            u32 m_uCell, m_uColumn;
            f32 m_fShare;
        };
        std::vector<Gauge> gauges;
        for (u32 r = 0; r < data.m_uRows; ++r) {
            const ZrFxValue& row = rows.GetArray()[r];
            for (u32 k = 0; k < data.m_aCells[r].size(); ++k) {
                const i32 cell = data.m_aCells[r][k];
                if (cell < 0)
                    continue;
                const ZrFxValue none;
                const ZrFxValue& value = row.GetType() == ZrFxValue::TYPE_ARRAY
                                             ? (k < row.GetArray().size() ? row.GetArray()[k] : none)
                                             : (k == 0 ? row : none);
                if (data.m_aKinds[k] <= KIND_LABEL) {
                    const std::string text = CellText(value);
                    view.SetNodeText(static_cast<u32>(cell), text);
                    widest[k] = std::max(widest[k], view.MeasureNodeText(static_cast<u32>(cell), text));
                } else if (data.m_aKinds[k] == KIND_CREST) {
                    u32 rgba = 0;
                    const bool known = CrestColour(value, rgba);
                    view.SetNodeFill(static_cast<u32>(cell), known, rgba);
                } else if (data.m_aKinds[k] == KIND_FRAME) {
                    const f64 frame = value.GetType() == ZrFxValue::TYPE_NUMBER ? value.GetNumber() : -1.0;
                    const bool known = frame >= 0.0 && frame < static_cast<f64>(std::size(FRAME_COLOURS));
                    view.SetNodeFill(static_cast<u32>(cell), known, known ? FRAME_COLOURS[static_cast<u32>(frame)] : 0);
                } else if (data.m_aKinds[k] == KIND_GAUGE) {
                    // A gauge's value is a share: 0..1, or a percentage above 1.
                    f64 share = value.GetType() == ZrFxValue::TYPE_NUMBER ? value.GetNumber() : 0.0;
                    share = std::isfinite(share) ? std::clamp(share > 1.0 ? share / 100.0 : share, 0.0, 1.0) : 0.0;
                    gauges.push_back({static_cast<u32>(cell), k, static_cast<f32>(share)});
                }
            }
            view.StoreProperty(data.m_aRowBars[r], PROPERTY_SELECTED, ZrFxValue::Bool(false));
        }
        WriteHeaders(view, node, data, widest);
        FitColumns(data, widest, w);
        // The keys' mark stays on its row, or the last, through a new content.
        if (data.m_iKeyRow >= 0) {
            data.m_iKeyRow = data.m_uRows ? std::min(data.m_iKeyRow, static_cast<i32>(data.m_uRows) - 1) : -1;
            Highlight(view, data, data.m_iKeyRow);
        }
        // A gauge fills its share of its column, known once the texts have set the columns.
        for (const Gauge& gauge : gauges) {
            const f32 column = data.m_aColumnW.size() == data.m_aKinds.size() ? data.m_aColumnW[gauge.m_uColumn]
                                                                                : cellWidth;
            f32 cx, cy, cw, ch;
            view.GetNodeLocal(gauge.m_uCell, cx, cy, cw, ch);
            view.SetNodeLocal(gauge.m_uCell, cx, cy, column * gauge.m_fShare, ch);
        }
        Layout(view, node, data);
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        ScrollingData* data = Data(view, node);
        if (!data || value.GetType() != ZrFxValue::TYPE_ARRAY)
            return;
        if (code == PROPERTY_KINDS) {
            // New element kinds: the rows made for the old ones go.
            for (u32 bar : data->m_aRowBars)
                view.RemoveNode(bar);
            for (const auto& cells : data->m_aCells)
                for (i32 cell : cells)
                    if (cell >= 0)
                        view.RemoveNode(static_cast<u32>(cell));
            for (i32 header : data->m_aHeaders)
                if (header >= 0)
                    view.RemoveNode(static_cast<u32>(header));
            data->m_aHeaders.clear();
            data->m_aRowBars.clear();
            data->m_aCells.clear();
            data->m_aColumnX.clear();
            data->m_aColumnW.clear();
            data->m_uRows = 0;
            data->m_aKinds.clear();
            for (const ZrFxValue& kind : value.GetArray()) {
                if (data->m_aKinds.size() >= MAX_ELEMENTS)
                    break;
                const f64 n = kind.GetType() == ZrFxValue::TYPE_NUMBER ? kind.GetNumber() : 0.0;
                data->m_aKinds.push_back(n >= f64(KIND_TEXT) && n <= f64(KIND_GAUGE) ? static_cast<u32>(n) : 0);
            }
        } else if (code == PROPERTY_ROWS) {
            Fill(view, node, *data, value);
        }
    }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        ScrollingData* data = Data(view, node);
        if (!data || code < METHOD_HIGHLIGHT || code > METHOD_RESET)
            return false;
        u32 index = 0;
        if (code == METHOD_RESET) {
            data->m_iMarked = -1;
            for (u32 r = 0; r < data->m_aRowBars.size(); ++r) {
                view.StoreProperty(data->m_aRowBars[r], PROPERTY_SELECTED, ZrFxValue::Bool(false));
                view.SetNodeStyle(data->m_aRowBars[r], view.GetMovieDef()->FindStyle("RowBar"));
            }
            return true;
        }
        if (!ItemIndex(args, count, index) || index >= data->m_uRows)
            return true;
        if (code == METHOD_MARK) {
            data->m_iMarked = static_cast<i32>(index);
            view.SetNodeStyle(data->m_aRowBars[index], view.GetMovieDef()->FindStyle("ListHeader"));
            return true;
        }
        Highlight(view, *data, static_cast<i32>(index));
        if (code == METHOD_SELECT)
            Reveal(view, node, *data, index);
        return true;
    }

    static void Highlight(ZrFxMovieView& view, ScrollingData& data, i32 index)
    {
        for (u32 r = 0; r < data.m_uRows; ++r)
            view.StoreProperty(data.m_aRowBars[r], PROPERTY_SELECTED, ZrFxValue::Bool(static_cast<i32>(r) == index));
        view.MarkDirty();
    }

    // Selected rows come into view.
    static void Reveal(ZrFxMovieView& view, u32 node, ScrollingData& data, u32 index)
    {
        const u32 visible = Visible(view, node);
        if (static_cast<i32>(index) < data.m_iFirst)
            data.m_iFirst = static_cast<i32>(index);
        else if (visible && static_cast<i32>(index) >= data.m_iFirst + static_cast<i32>(visible))
            data.m_iFirst = static_cast<i32>(index - visible + 1);
        Layout(view, node, data);
    }

    static bool HoldsKeys(const ZrFxMovieView& view, u32 node)
    {
        return view.GetNode(node).m_bFocusable && view.GetFocusNode() == static_cast<i32>(node) &&
               !view.IsNodeDisabled(node) && view.IsNodeVisible(node);
    }

    bool OnKey(ZrFxMovieView& view, u32 node, u32 key, u8) override
    {
        ScrollingData* data = Data(view, node);
        if (!data || (key != KEY_UP && key != KEY_DOWN) || !HoldsKeys(view, node) || data->m_uRows == 0)
            return false;
        const i32 last = static_cast<i32>(data->m_uRows) - 1;
        const i32 row = std::clamp(data->m_iKeyRow, 0, last) + (key == KEY_DOWN ? 1 : -1);
        // Past either end the key is not taken, so that the focus moves on that way.
        if (row < 0 || row >= static_cast<i32>(data->m_uRows))
            return false;
        data->m_iKeyRow = row;
        Highlight(view, *data, row);
        Reveal(view, node, *data, static_cast<u32>(row));
        return true;
    }

    bool OnClick(ZrFxMovieView& view, u32 node, bool byKeys) override
    {
        ScrollingData* data = Data(view, node);
        if (!byKeys || !data || !view.GetNode(node).m_bFocusable || data->m_uRows == 0)
            return false;
        const i32 row = std::clamp(data->m_iKeyRow, 0, static_cast<i32>(data->m_uRows) - 1);
        view.SendNodeEvent(node, EVENT_ITEM_CLICK, {ZrFxValue::Number(row)});
        return true;
    }

    // The keys' mark follows the focus: it shows on the first row when the focus comes and goes with it.
    void OnAdvance(ZrFxMovieView& view, u32 node, f32) override
    {
        ScrollingData* data = Data(view, node);
        if (!data || !view.GetNode(node).m_bFocusable)
            return;
        const bool holds = HoldsKeys(view, node) && data->m_uRows > 0;
        if (holds && data->m_iKeyRow < 0) {
            data->m_iKeyRow = 0;
            Highlight(view, *data, 0);
            Reveal(view, node, *data, 0);
        } else if (!holds && data->m_iKeyRow >= 0) {
            data->m_iKeyRow = -1;
            Highlight(view, *data, -1);
        }
    }

    // The row whose bar or cell lies under the pointer; -1 for none.
    static i32 RowOf(const ScrollingData& data, i32 hit)
    {
        for (u32 r = 0; r < data.m_uRows; ++r) {
            if (static_cast<i32>(data.m_aRowBars[r]) == hit)
                return static_cast<i32>(r);
            for (i32 cell : data.m_aCells[r])
                if (cell >= 0 && cell == hit)
                    return static_cast<i32>(r);
        }
        return -1;
    }

    bool OnPointerDown(ZrFxMovieView& view, u32 node, i32 hit, f32, f32) override
    {
        ScrollingData* data = Data(view, node);
        return data && RowOf(*data, hit) >= 0;
    }

    bool OnPointerUp(ZrFxMovieView& view, u32 node, i32 hit, f32, f32, bool inside) override
    {
        ScrollingData* data = Data(view, node);
        const i32 row = data ? RowOf(*data, hit) : -1;
        if (row < 0)
            return false;
        if (inside)
            view.SendNodeEvent(node, EVENT_ITEM_CLICK, {ZrFxValue::Number(row)});
        return true;
    }

    void OnHover(ZrFxMovieView& view, u32 node, bool over) override
    {
        if (over) {
            view.SendNodeEvent(node, EVENT_POINTER_OVER_LIST);
            return;
        }
        ScrollingData* data = Data(view, node);
        if (data && data->m_iOver >= 0)
            view.SendNodeEvent(node, EVENT_ROW_OUT, {ZrFxValue::Number(data->m_iOver)});
        if (data)
            data->m_iOver = -1;
    }

    void OnPointerMove(ZrFxMovieView& view, u32 node, i32 hit, f32, f32) override
    {
        ScrollingData* data = Data(view, node);
        const i32 row = data ? RowOf(*data, hit) : -1;
        if (!data || row == data->m_iOver)
            return;
        if (data->m_iOver >= 0)
            view.SendNodeEvent(node, EVENT_ROW_OUT, {ZrFxValue::Number(data->m_iOver)});
        if (row >= 0)
            view.SendNodeEvent(node, EVENT_ROW_OVER, {ZrFxValue::Number(row)});
        data->m_iOver = row;
    }

    bool OnWheel(ZrFxMovieView& view, u32 node, f32 delta) override
    {
        ScrollingData* data = Data(view, node);
        // A list without content of its own leaves the wheel to the runtime's plain scrolling.
        if (!data || data->m_uRows == 0 || !std::isfinite(delta) || delta == 0.0f)
            return false;
        data->m_iFirst += delta < 0 ? 1 : -1;
        Layout(view, node, *data);
        return true;
    }
};

ScrollingListKind s_kScrollingListKind;
} // namespace ZrFxScrollingListKindImpl
