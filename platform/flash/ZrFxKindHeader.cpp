// ZrFxKindHeader: the header kinds. A header makes its title (258 [title, parent]) at its left and places its items
// left to right by index after it (256 [item, i]; 259 [widget, type, i], a type naming a style giving it that
// style); 257 [parent] binds it. A title shows its text (property 257, or 256 [icon, text, icon name]) and makes its
// icon nodes; a header item shows its text (512 [text]) or makes its icon button (513 [icon, button]). A breadcrumb
// keeps its path (256 [text] pushes, 257 pops) and draws it "A › B".
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ZrFxHeaderKindsImpl
{
constexpr u32 MAX_CRUMBS = 32;
constexpr u32 MAX_INDEX = 256;

const std::string* Text(const ZrFxValue* args, u32 count, u32 k)
{
    return k < count && args[k].GetType() == ZrFxValue::TYPE_STRING ? &args[k].GetString() : nullptr;
}

i32 Make(ZrFxMovieView& view, u32 parent, const std::string& name, const std::string& templateName, const char* kind,
         f32 x, f32 y, f32 w, f32 h)
{
    ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(templateName, kind);
    from.m_strKind = kind;
    return view.CreateNode(static_cast<i32>(parent), name, from, x, y, w, h);
}

class HeaderKind : public ZrFxNodeKind
{
public:
    HeaderKind() : ZrFxNodeKind("Header") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const std::string* name = Text(args, count, 0);
        if (code == 257)
            return true;
        if (code == 258) {
            if (name)
                Make(view, node, *name, "ZrGuiHeaderTitle", "HeaderTitle", 0, 0, w / 3, h);
            return true;
        }
        if (code != 256 && code != 259)
            return false;
        const u32 indexArg = code == 256 ? 1 : 2;
        const i32 item = name ? view.FindChild(static_cast<i32>(node), *name) : -1;
        if (item < 0 || indexArg >= count || args[indexArg].GetType() != ZrFxValue::TYPE_NUMBER ||
            !(args[indexArg].GetNumber() >= 0 && args[indexArg].GetNumber() < MAX_INDEX)) {
            view.LogLine("header \"" + view.GetNode(node).m_strName + "\": no item or index for " +
                         std::to_string(code));
            return true;
        }
        // Items after the title's third, each an eighth of the header wide, by index.
        f32 ix, iy, iw, ih;
        view.GetNodeLocal(static_cast<u32>(item), ix, iy, iw, ih);
        const f32 slot = w / 8;
        view.SetNodeLocal(static_cast<u32>(item), w / 3 + slot * std::trunc(static_cast<f32>(args[indexArg].GetNumber())),
                          0, iw > 0 ? iw : slot, ih > 0 ? ih : h);
        if (const std::string* type = code == 259 ? Text(args, count, 1) : nullptr) {
            const i32 style = view.GetMovieDef()->FindStyle(*type);
            if (style >= 0)
                view.SetNodeStyle(static_cast<u32>(item), style);
        }
        return true;
    }
};

class HeaderTitleKind : public ZrFxNodeKind
{
public:
    HeaderTitleKind() : ZrFxNodeKind("HeaderTitle") {}
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == 257 && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        if (code == 256) {
            const std::string *icon = Text(args, count, 0), *text = Text(args, count, 1), *iconName = Text(args, count, 2);
            if (text)
                view.SetNodeText(node, *text);
            if (icon && iconName)
                Make(view, node, *iconName, *icon, "Shape", 0, 0, h, h);
            return true;
        }
        if (code == 257) {
            const std::string *textIcon = Text(args, count, 0), *icon = Text(args, count, 1),
                              *textIconName = Text(args, count, 2), *iconName = Text(args, count, 3);
            if (icon && iconName)
                Make(view, node, *iconName, *icon, "Shape", 0, 0, h, h);
            if (textIcon && textIconName)
                Make(view, node, *textIconName, *textIcon, "Shape", h, 0, w - h, h);
            return true;
        }
        return false;
    }
};

class HeaderItemKind : public ZrFxNodeKind
{
public:
    HeaderItemKind() : ZrFxNodeKind("HeaderItem") {}
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == 513 && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code == 512) {
            if (const std::string* text = Text(args, count, 0))
                view.SetNodeText(node, *text);
            return true;
        }
        if (code == 513) {
            const std::string *icon = Text(args, count, 0), *button = Text(args, count, 1);
            f32 x, y, w, h;
            view.GetNodeLocal(node, x, y, w, h);
            if (icon && button)
                Make(view, node, *button, *icon, "Button", 0, 0, w, h);
            return true;
        }
        return false;
    }
};

struct CrumbData : ZrFxKindData
{
    std::vector<std::string> m_aPath;
};

class BreadcrumbKind : public ZrFxNodeKind
{
public:
    BreadcrumbKind() : ZrFxNodeKind("BreadcrumbLabel") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<CrumbData>()); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        CrumbData* data = dynamic_cast<CrumbData*>(view.GetKindData(node));
        if (!data || (code != 256 && code != 257))
            return false;
        if (code == 256) {
            const std::string* text = Text(args, count, 0);
            if (text && data->m_aPath.size() < MAX_CRUMBS)
                data->m_aPath.push_back(text->substr(0, 256));
        } else if (!data->m_aPath.empty()) {
            // Popping past the first crumb leaves the path empty.
            data->m_aPath.pop_back();
        }
        view.MarkDirty();
        return true;
    }
    bool GetDrawnText(const ZrFxMovieView& view, u32 node, const std::string&, std::string& out) const override
    {
        const CrumbData* data = dynamic_cast<const CrumbData*>(view.GetKindData(node));
        if (!data)
            return false;
        out.clear();
        for (size_t i = 0; i < data->m_aPath.size(); ++i)
            out += (i ? " \xE2\x80\xBA " : "") + data->m_aPath[i];
        return true;
    }
};

HeaderKind s_kHeaderKind;
HeaderTitleKind s_kHeaderTitleKind;
HeaderItemKind s_kHeaderItemKind;
BreadcrumbKind s_kBreadcrumbKind;
} // namespace ZrFxHeaderKindsImpl
