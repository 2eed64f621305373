// ZrFxMovieDef: the movie file reader. Sections: numbers and colours; styles and templates; nodes; the movie;
// loading by path; kinds and templates.
#include "platform/flash/ZrFxMovieDef.h"

#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "platform/flash/ZrFxText.h"
#include "platform/flash/ZrFxUtf8.h"
#include "platform/flash/ZrFxXml.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{
// The runtime's own widget classes, named without "ZrGui"; the game's kinds are known by registering (ZrFxNodeKind).
const char* const s_apWidgetKinds[] = {
    "Widget", "Label", "SelectableWidget", "Button", "RadioButton", "ButtonGroup", "Window", "DropdownMenu",
    "Slider", "ListContainer", "ScrollingList", "ListSelection", "ListElement", "StatusIndicator", "TooltipBar",
    "TextBalloon", "TextArea", "SkillLabel", "IconButton", "StatusIconButton", "Panel", "Icon", "MultiIcon",
    "LabelIcon", "ColorStatic", "TextInput", "List", "CheckBox", "ScrollBar", "Header", "HeaderTitle", "HeaderItem",
    "BreadcrumbLabel", "CursorPositionHandler", "Movie3D", "MovieToTexture", "ColorPicker"};
// The runtime's kinds that take focus by default, and kinds that scroll (take the wheel).
const char* const s_apFocusKinds[] = {"Button", "RadioButton", "CheckBox", "TextInput", "Slider", "DropdownMenu",
                                      "IconButton", "StatusIconButton", "ListElement", "SelectableWidget",
                                      "ColorPicker"};
const char* const s_apScrollKinds[] = {"ScrollingList", "ListContainer", "List", "ScrollBar", "TextArea"};

template <size_t N>
bool InList(const char* const (&list)[N], const std::string& name)
{
    for (const char* entry : list)
        if (name == entry)
            return true;
    return false;
}
} // namespace

//-----------------------------------------------------------------------------
// numbers and colours
//-----------------------------------------------------------------------------

struct ZrFxMovieReader
{
    ZrFxMovieDef& m_kDef;
    std::string m_strError;
    u32 m_uLine = 0;

    bool Fail(const ZrFxXmlElement& element, const std::string& reason)
    {
        if (m_strError.empty()) {
            m_strError = reason;
            m_uLine = element.m_uLine;
        }
        return false;
    }

    bool Number(const ZrFxXmlElement& e, const char* name, f64 low, f64 high, f64& out, bool required = false)
    {
        const std::string* text = e.Find(name);
        if (!text)
            return required ? Fail(e, std::string("<") + e.m_strName + "> needs " + name) : true;
        char* end = nullptr;
        f64 value = std::strtod(text->c_str(), &end);
        if (text->empty() || *end != 0 || !std::isfinite(value) || value < low || value > high)
            return Fail(e, std::string(name) + "=\"" + text->substr(0, 64) + "\" is not a number in " +
                               std::to_string(static_cast<i64>(low)) + ".." + std::to_string(static_cast<i64>(high)));
        out = value;
        return true;
    }
    bool Float(const ZrFxXmlElement& e, const char* name, f64 low, f64 high, f32& out, bool required = false)
    {
        f64 value = out;
        if (!Number(e, name, low, high, value, required))
            return false;
        out = static_cast<f32>(value);
        return true;
    }
    bool Unsigned(const ZrFxXmlElement& e, const char* name, u32 low, u32 high, u32& out, bool required = false)
    {
        f64 value = out;
        if (!Number(e, name, low, high, value, required))
            return false;
        if (value != std::floor(value))
            return Fail(e, std::string(name) + " is not a whole number");
        out = static_cast<u32>(value);
        return true;
    }
    bool Bool(const ZrFxXmlElement& e, const char* name, bool& out)
    {
        const std::string* text = e.Find(name);
        if (!text)
            return true;
        if (*text == "true" || *text == "1")
            out = true;
        else if (*text == "false" || *text == "0")
            out = false;
        else
            return Fail(e, std::string(name) + " is neither true nor false");
        return true;
    }
    bool Text(const ZrFxXmlElement& e, const char* name, u32 limit, std::string& out, bool required = false)
    {
        const std::string* text = e.Find(name);
        if (!text)
            return required ? Fail(e, std::string("<") + e.m_strName + "> needs " + name) : true;
        if (text->size() > limit)
            return Fail(e, std::string(name) + " longer than " + std::to_string(limit) + " bytes");
        std::u32string codePoints;
        if (!ZrFxUtf8::ToCodePoints(*text, codePoints))
            return Fail(e, std::string(name) + " is not UTF-8");
        out = *text;
        return true;
    }
    bool Name(const ZrFxXmlElement& e, const char* attribute, std::string& out, bool required = true)
    {
        if (!Text(e, attribute, ZrFxMovieDef::MAX_NAME, out, required))
            return false;
        if (required && out.empty())
            return Fail(e, std::string(attribute) + " is empty");
        return true;
    }
    // "#RRGGBB" or "#RRGGBBAA" into 0xRRGGBBAA.
    bool Color(const ZrFxXmlElement& e, const char* name, u32& out, bool& given)
    {
        const std::string* text = e.Find(name);
        if (!text)
            return true;
        if ((text->size() != 7 && text->size() != 9) || (*text)[0] != '#')
            return Fail(e, std::string(name) + "=\"" + text->substr(0, 16) + "\" is not #RRGGBB[AA]");
        u32 value = 0;
        for (size_t i = 1; i < text->size(); ++i) {
            char c = (*text)[i];
            u32 d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 16;
            if (d == 16)
                return Fail(e, std::string(name) + "=\"" + text->substr(0, 16) + "\" is not #RRGGBB[AA]");
            value = value * 16 + d;
        }
        out = text->size() == 7 ? (value << 8) | 0xFF : value;
        given = true;
        return true;
    }
    bool OnlyAttributes(const ZrFxXmlElement& e, std::initializer_list<const char*> names)
    {
        for (const auto& attribute : e.m_aAttributes) {
            bool known = false;
            for (const char* name : names)
                known = known || attribute.first == name;
            if (!known)
                return Fail(e, "<" + e.m_strName + "> has an unknown attribute " + attribute.first.substr(0, 64));
        }
        return true;
    }

    //-----------------------------------------------------------------------------
    // styles and templates
    //-----------------------------------------------------------------------------

    bool ReadStyle(const ZrFxXmlElement& e, ZrFxMovieDef::Style& style)
    {
        bool unused = false;
        std::string align;
        if (!OnlyAttributes(e, {"name", "fill", "border", "borderWidth", "text", "font", "size", "fit", "align",
                                "over", "down", "disabled", "selected", "indent"}) ||
            !Name(e, "name", style.m_strName) || !Color(e, "fill", style.m_uFill, style.m_bFill) ||
            !Color(e, "border", style.m_uBorder, style.m_bBorder) ||
            !Float(e, "borderWidth", 0, 256, style.m_fBorderWidth) || !Color(e, "text", style.m_uText, unused) ||
            !Name(e, "font", style.m_strFont, false) || !Float(e, "size", 1, 512, style.m_fSize) ||
            !Float(e, "fit", 1, 512, style.m_fFitSize) || !Float(e, "indent", 0, 256, style.m_fIndent) ||
            !Text(e, "align", 16, align) || !Color(e, "over", style.m_uOver, style.m_bOver) ||
            !Color(e, "down", style.m_uDown, style.m_bDown) ||
            !Color(e, "disabled", style.m_uDisabled, style.m_bDisabled) ||
            !Color(e, "selected", style.m_uSelected, style.m_bSelected))
            return false;
        if (align.empty() || align == "left")
            style.m_uAlign = 0;
        else if (align == "center")
            style.m_uAlign = 1;
        else if (align == "right")
            style.m_uAlign = 2;
        else
            return Fail(e, "align \"" + align + "\" is not left, center or right");
        return true;
    }
    i32 FindStyle(const std::string& name) const { return m_kDef.FindStyle(name); }
    bool ReadTemplate(const ZrFxXmlElement& e)
    {
        ZrFxMovieDef::Template t;
        std::string style;
        if (!OnlyAttributes(e, {"name", "kind", "style", "w", "h", "image", "focusable"}) ||
            !Name(e, "name", t.m_strName) || !Name(e, "kind", t.m_strKind) || !Name(e, "style", style, false) ||
            !Float(e, "w", 0, 65536, t.m_fWidth) || !Float(e, "h", 0, 65536, t.m_fHeight) ||
            !Name(e, "image", t.m_strImage, false) || !Bool(e, "focusable", t.m_bFocusable))
            return false;
        if (!t.m_strImage.empty() && !m_kDef.FindImage(t.m_strImage))
            return Fail(e, "unknown image \"" + t.m_strImage.substr(0, 64) + "\"");
        if (!ZrFxMovieDef::IsKnownKind(t.m_strKind))
            return Fail(e, "unknown template kind \"" + t.m_strKind.substr(0, 64) + "\"");
        if (!style.empty() && (t.m_iStyle = FindStyle(style)) < 0)
            return Fail(e, "unknown style \"" + style.substr(0, 64) + "\"");
        if (m_kDef.m_aTemplates.size() >= ZrFxMovieDef::MAX_TEMPLATES)
            return Fail(e, "more than " + std::to_string(ZrFxMovieDef::MAX_TEMPLATES) + " templates");
        m_kDef.m_aTemplates.push_back(t);
        return true;
    }

    //-----------------------------------------------------------------------------
    // nodes
    //-----------------------------------------------------------------------------

    bool ReadLabel(const ZrFxXmlElement& e, u32 frames, std::vector<ZrFxMovieDef::Label>& labels)
    {
        ZrFxMovieDef::Label label{1, {}};
        if (!OnlyAttributes(e, {"frame", "name"}) || !Unsigned(e, "frame", 1, frames, label.m_uFrame, true) ||
            !Name(e, "name", label.m_strName))
            return false;
        if (labels.size() >= 10000)
            return Fail(e, "too many labels");
        labels.push_back(label);
        return true;
    }
    bool ReadKey(const ZrFxXmlElement& e, ZrFxMovieDef::Node& node)
    {
        ZrFxMovieDef::Key key{1, node.m_fX, node.m_fY, 100.0f, true, e.Find("x") != nullptr, e.Find("y") != nullptr};
        if (!OnlyAttributes(e, {"frame", "x", "y", "alpha", "visible"}) ||
            !Unsigned(e, "frame", 1, node.m_bKeysOnMovie ? m_kDef.m_kInfo.m_uFrameCount : node.m_uFrames, key.m_uFrame,
                      true) || !Float(e, "x", -65536, 65536, key.m_fX) ||
            !Float(e, "y", -65536, 65536, key.m_fY) || !Float(e, "alpha", 0, 100, key.m_fAlpha) ||
            !Bool(e, "visible", key.m_bVisible))
            return false;
        if (!node.m_aKeys.empty() && node.m_aKeys.back().m_uFrame >= key.m_uFrame)
            return Fail(e, "keys must come in rising frames");
        if (node.m_aKeys.size() >= 10000)
            return Fail(e, "too many keys");
        node.m_aKeys.push_back(key);
        return true;
    }
    bool ReadSend(const ZrFxXmlElement& e, ZrFxMovieDef::Node& node)
    {
        ZrFxMovieDef::Send send{1, {}, {}, {}};
        if (!OnlyAttributes(e, {"frame", "call"}) || !Unsigned(e, "frame", 1, 10000, send.m_uFrame, true) ||
            !Name(e, "call", send.m_strCall))
            return false;
        if (e.m_aChildren.size() > 16 || node.m_aSends.size() >= 256)
            return Fail(e, "too many sends or arguments");
        for (const ZrFxXmlElement& arg : e.m_aChildren) {
            if (arg.m_strName != "arg")
                return Fail(arg, "<send> holds only <arg>");
            if (!OnlyAttributes(arg, {"number", "string", "bool", "self"}) || arg.m_aAttributes.size() != 1)
                return Fail(arg, "<arg> takes one of number, string, bool, self");
            ZrFxValue value;
            bool self = false;
            const auto& [kind, text] = arg.m_aAttributes[0];
            if (kind == "number") {
                f64 n = 0;
                if (!Number(arg, "number", -4294967296.0 * 2, 4294967296.0 * 2, n))
                    return false;
                value = ZrFxValue::Number(n);
            } else if (kind == "string") {
                std::string s;
                if (!Text(arg, "string", ZrFxMovieDef::MAX_TEXT, s))
                    return false;
                value = ZrFxValue::String(s);
            } else if (kind == "bool") {
                bool b = false;
                if (!Bool(arg, "bool", b))
                    return false;
                value = ZrFxValue::Bool(b);
            } else {
                self = true;
            }
            send.m_aArgs.push_back(value);
            send.m_aIsSelf.push_back(self);
        }
        node.m_aSends.push_back(std::move(send));
        return true;
    }
    // <set code value [type]>: the value is a bool for "true"/"false", a number for a whole number text, else a
    // string, unless type (number, string, bool) says which.
    bool ReadSet(const ZrFxXmlElement& e, ZrFxMovieDef::Node& node)
    {
        ZrFxMovieDef::Set set{0, {}};
        std::string text, type;
        if (!OnlyAttributes(e, {"code", "value", "type"}) ||
            !Unsigned(e, "code", 0, ZrFxMovieDef::MAX_CODE, set.m_uCode, true) ||
            !Text(e, "value", ZrFxMovieDef::MAX_TEXT, text) || !Text(e, "type", 16, type))
            return false;
        if (!e.Find("value"))
            return Fail(e, "<set> needs value");
        if (!e.m_aChildren.empty())
            return Fail(e, "<set> holds nothing");
        if (node.m_aSets.size() >= ZrFxMovieDef::MAX_SETS)
            return Fail(e, "more than " + std::to_string(ZrFxMovieDef::MAX_SETS) + " sets in a node");
        char* end = nullptr;
        f64 number = text.empty() ? 0 : std::strtod(text.c_str(), &end);
        const bool isNumber = !text.empty() && *end == 0 && std::isfinite(number) && std::fabs(number) <= 16777216.0;
        const bool isBool = text == "true" || text == "false";
        if (type == "number" || (type.empty() && isNumber && !isBool)) {
            if (!isNumber)
                return Fail(e, "value=\"" + text.substr(0, 64) + "\" is not a number in -16777216..16777216");
            set.m_kValue = ZrFxValue::Number(number);
        } else if (type == "bool" || (type.empty() && isBool)) {
            if (!isBool)
                return Fail(e, "value=\"" + text.substr(0, 64) + "\" is neither true nor false");
            set.m_kValue = ZrFxValue::Bool(text == "true");
        } else if (type.empty() || type == "string") {
            set.m_kValue = ZrFxValue::String(text);
        } else {
            return Fail(e, "type \"" + type + "\" is not number, string or bool");
        }
        // A later set of a code replaces the earlier.
        for (ZrFxMovieDef::Set& earlier : node.m_aSets)
            if (earlier.m_uCode == set.m_uCode) {
                earlier.m_kValue = set.m_kValue;
                return true;
            }
        node.m_aSets.push_back(set);
        return true;
    }
    bool ReadNode(const ZrFxXmlElement& e, i32 parent, u32 depth)
    {
        if (depth > ZrFxMovieDef::MAX_DEPTH)
            return Fail(e, "nodes nested deeper than " + std::to_string(ZrFxMovieDef::MAX_DEPTH));
        if (m_kDef.m_aNodes.size() >= ZrFxMovieDef::MAX_NODES)
            return Fail(e, "more than " + std::to_string(ZrFxMovieDef::MAX_NODES) + " nodes");
        ZrFxMovieDef::Node node;
        std::string style;
        bool focusGiven = e.Find("focusable") != nullptr;
        if (!OnlyAttributes(e, {"name", "kind", "x", "y", "w", "h", "style", "visible", "text", "image", "frames",
                                "loop", "duration", "focusable", "stack", "keysOnMovie"}) ||
            !Name(e, "name", node.m_strName) || !Name(e, "kind", node.m_strKind) ||
            !Float(e, "x", -65536, 65536, node.m_fX) || !Float(e, "y", -65536, 65536, node.m_fY) ||
            !Float(e, "w", 0, 65536, node.m_fWidth) || !Float(e, "h", 0, 65536, node.m_fHeight) ||
            !Name(e, "style", style, false) || !Bool(e, "visible", node.m_bVisible) ||
            !Text(e, "text", ZrFxMovieDef::MAX_TEXT, node.m_strText) || !Name(e, "image", node.m_strImage, false) ||
            !Unsigned(e, "frames", 1, 10000, node.m_uFrames) || !Bool(e, "loop", node.m_bLoop) ||
            !Float(e, "duration", 0, 3600, node.m_fDuration) || !Bool(e, "focusable", node.m_bFocusable) ||
            !Float(e, "stack", 0, 65536, node.m_fStackGap) || !Bool(e, "keysOnMovie", node.m_bKeysOnMovie))
            return false;
        if (node.m_strName.find('.') != std::string::npos)
            return Fail(e, "node name \"" + node.m_strName + "\" holds a '.'");
        if (node.m_strKind != "Scripted" && !ZrFxMovieDef::IsKnownKind(node.m_strKind))
            return Fail(e, "unknown node kind \"" + node.m_strKind + "\"");
        ZrFxMovieDef::ApplyKind(node, focusGiven);
        if (!style.empty() && (node.m_iStyle = FindStyle(style)) < 0)
            return Fail(e, "unknown style \"" + style + "\"");
        if (!node.m_strImage.empty() && !m_kDef.FindImage(node.m_strImage))
            return Fail(e, "unknown image \"" + node.m_strImage + "\"");
        node.m_iParent = parent;
        u32 index = static_cast<u32>(m_kDef.m_aNodes.size());
        m_kDef.m_aNodes.push_back(node);
        (parent < 0 ? m_kDef.m_aRootChildren : m_kDef.m_aNodes[parent].m_aChildren).push_back(index);
        for (const ZrFxXmlElement& child : e.m_aChildren) {
            ZrFxMovieDef::Node& self = m_kDef.m_aNodes[index];
            bool ok;
            if (child.m_strName == "node")
                ok = ReadNode(child, static_cast<i32>(index), depth + 1);
            else if (child.m_strName == "label")
                ok = ReadLabel(child, self.m_uFrames, self.m_aLabels);
            else if (child.m_strName == "key")
                ok = ReadKey(child, self);
            else if (child.m_strName == "send" && self.m_eCategory == ZrFxMovieDef::CATEGORY_SCRIPTED)
                ok = ReadSend(child, self);
            else if (child.m_strName == "set")
                ok = ReadSet(child, self);
            else
                ok = Fail(child, "<node> cannot hold <" + child.m_strName.substr(0, 64) + ">");
            if (!ok)
                return false;
        }
        return true;
    }

    //-----------------------------------------------------------------------------
    // the movie
    //-----------------------------------------------------------------------------

    bool ReadMovie(const ZrFxXmlElement& root, u32 themeDepth)
    {
        if (root.m_strName != "movie")
            return Fail(root, "the root element is <" + root.m_strName.substr(0, 64) + ">, not <movie>");
        ZrFxMovieInfo& info = m_kDef.m_kInfo;
        info.m_uFrameCount = 1;
        std::string theme;
        if (!OnlyAttributes(root, {"width", "height", "fps", "frames", "theme"}) ||
            !Unsigned(root, "width", 1, 8192, info.m_uWidth, true) ||
            !Unsigned(root, "height", 1, 8192, info.m_uHeight, true) ||
            !Float(root, "fps", 1, 240, info.m_fFrameRate, true) ||
            !Unsigned(root, "frames", 1, 10000, info.m_uFrameCount) || !Name(root, "theme", theme, false))
            return false;
        if (!theme.empty()) {
            if (themeDepth > 0)
                return Fail(root, "a theme cannot name a theme");
            if (theme.find('/') != std::string::npos || theme.find('\\') != std::string::npos || theme == "..")
                return Fail(root, "theme \"" + theme + "\" is not a movie name");
            std::string why;
            ZrFxMovieDef* shared =
                ZrFxMovieDef::Load(m_kDef.m_spContext, m_kDef.GetFolder() + theme + ".gfx", 1, &why);
            if (!shared)
                return Fail(root, "theme \"" + theme + "\": " + why);
            m_kDef.m_aStyles = shared->m_aStyles;
            m_kDef.m_aTemplates = shared->m_aTemplates;
            shared->Release();
        }
        // Styles and images first, so that nodes may name them wherever they stand.
        for (const ZrFxXmlElement& child : root.m_aChildren) {
            if (child.m_strName == "style") {
                ZrFxMovieDef::Style style;
                if (!ReadStyle(child, style))
                    return false;
                if (m_kDef.m_aStyles.size() >= ZrFxMovieDef::MAX_STYLES)
                    return Fail(child, "too many styles");
                m_kDef.m_aStyles.push_back(style);
            } else if (child.m_strName == "image") {
                ZrFxMovieDef::Image image{{}, 0, 0, {}, 1};
                if (!OnlyAttributes(child, {"name", "w", "h", "src", "frames"}) || !Name(child, "name", image.m_strName) ||
                    !Unsigned(child, "w", 1, 8192, image.m_uWidth, true) ||
                    !Unsigned(child, "h", 1, 8192, image.m_uHeight, true) ||
                    !Name(child, "src", image.m_strSource, false) ||
                    !Unsigned(child, "frames", 1, 1024, image.m_uFrames, false))
                    return false;
                if (m_kDef.m_aImages.size() >= ZrFxMovieDef::MAX_IMAGES)
                    return Fail(child, "more than " + std::to_string(ZrFxMovieDef::MAX_IMAGES) + " images");
                if (m_kDef.FindImage(image.m_strName))
                    return Fail(child, "image \"" + image.m_strName + "\" given twice");
                m_kDef.m_aImages.push_back(image);
            }
        }
        // Templates name styles and nodes may name templates' styles: after every style, before every node.
        for (const ZrFxXmlElement& child : root.m_aChildren)
            if (child.m_strName == "template" && !ReadTemplate(child))
                return false;
        for (const ZrFxXmlElement& child : root.m_aChildren) {
            bool ok = true;
            if (child.m_strName == "style" || child.m_strName == "image" || child.m_strName == "template") {
                continue;
            } else if (child.m_strName == "node") {
                ok = ReadNode(child, -1, 1);
            } else if (child.m_strName == "label") {
                ok = ReadLabel(child, info.m_uFrameCount, m_kDef.m_aLabels);
            } else if (child.m_strName == "font") {
                ok = ReadFont(child);
            } else if (child.m_strName == "function") {
                ZrFxMovieDef::Function function{{}, ZrFxMovieDef::Function::BEHAVIOUR_RECORD, {}};
                std::string behaviour;
                ok = OnlyAttributes(child, {"name", "behaviour", "node"}) && Name(child, "name", function.m_strName) &&
                     Name(child, "behaviour", behaviour) && Text(child, "node", 1024, function.m_strNode);
                if (ok && behaviour == "goto")
                    function.m_eBehaviour = ZrFxMovieDef::Function::BEHAVIOUR_GOTO;
                else if (ok && behaviour == "fscommand")
                    function.m_eBehaviour = ZrFxMovieDef::Function::BEHAVIOUR_FSCOMMAND;
                else if (ok && behaviour == "text")
                    function.m_eBehaviour = ZrFxMovieDef::Function::BEHAVIOUR_TEXT;
                else if (ok && behaviour == "text_color")
                    function.m_eBehaviour = ZrFxMovieDef::Function::BEHAVIOUR_TEXT_COLOR;
                else if (ok && behaviour != "record")
                    ok = Fail(child, "behaviour \"" + behaviour +
                                         "\" is not record, goto, fscommand, text or text_color");
                // A text or text colour goes to a node: the root has no text.
                if (ok && function.m_strNode.empty() &&
                    (function.m_eBehaviour == ZrFxMovieDef::Function::BEHAVIOUR_TEXT ||
                     function.m_eBehaviour == ZrFxMovieDef::Function::BEHAVIOUR_TEXT_COLOR))
                    ok = Fail(child, "behaviour \"" + behaviour + "\" needs a node");
                if (ok && m_kDef.m_aFunctions.size() >= 256)
                    ok = Fail(child, "too many functions");
                if (ok)
                    m_kDef.m_aFunctions.push_back(function);
            } else if (child.m_strName == "fscommand") {
                ZrFxMovieDef::FsCommand command{{}, 0, {}};
                std::string on;
                ok = OnlyAttributes(child, {"node", "on", "command"}) && Text(child, "node", 1024, command.m_strNode) &&
                     Name(child, "on", on) && Name(child, "command", command.m_strCommand);
                if (ok && on.rfind("frame:", 0) == 0) {
                    char* end = nullptr;
                    unsigned long frame = std::strtoul(on.c_str() + 6, &end, 10);
                    if (on.size() == 6 || *end != 0 || frame < 1 || frame > 10000)
                        ok = Fail(child, "on=\"" + on + "\" is not end or frame:N");
                    command.m_uFrame = static_cast<u32>(frame);
                } else if (ok && on != "end") {
                    ok = Fail(child, "on=\"" + on + "\" is not end or frame:N");
                }
                if (ok && m_kDef.m_aFsCommands.size() >= 256)
                    ok = Fail(child, "too many fscommands");
                if (ok)
                    m_kDef.m_aFsCommands.push_back(command);
            } else {
                ok = Fail(child, "unknown element <" + child.m_strName.substr(0, 64) + ">");
            }
            if (!ok)
                return false;
        }
        return true;
    }
    bool ReadFont(const ZrFxXmlElement& e)
    {
        ZrFxMovieDef::Font font{{}, 0, {}, {}};
        std::string style;
        if (!OnlyAttributes(e, {"name", "file", "style"}) || !Name(e, "name", font.m_strName) ||
            !Name(e, "file", font.m_strFile) || !Text(e, "style", 64, style))
            return false;
        if (style == "bold")
            font.m_uStyle = ZrFxFontMap::STYLE_BOLD;
        else if (style == "italic")
            font.m_uStyle = ZrFxFontMap::STYLE_ITALIC;
        else if (style == "bolditalic")
            font.m_uStyle = ZrFxFontMap::STYLE_BOLD | ZrFxFontMap::STYLE_ITALIC;
        else if (!style.empty() && style != "normal")
            return Fail(e, "style \"" + style + "\" is not normal, bold, italic or bolditalic");
        if (m_kDef.m_aFonts.size() >= ZrFxMovieDef::MAX_FONTS)
            return Fail(e, "more than " + std::to_string(ZrFxMovieDef::MAX_FONTS) + " fonts");
        if (font.m_strFile.find("..") != std::string::npos || font.m_strFile[0] == '/')
            return Fail(e, "font file \"" + font.m_strFile + "\" leaves the movie's folder");
        std::string path = m_kDef.GetFolder() + font.m_strFile;
        auto* opener = static_cast<ZrFxFileOpener*>(m_kDef.m_spContext->GetState(FX_STATE_FILE_OPENER));
        std::string bytes;
        if (!ZrFxReadWholeFile(opener, path.c_str(), ZrFxMovieDef::MAX_FONT_BYTES, bytes))
            return Fail(e, "font file \"" + path + "\" cannot be read");
        if (!ZrFxTextEngine::IsScalableFont(bytes))
            return Fail(e, "font file \"" + path + "\" is not a scalable font");
        font.m_spBytes = std::make_shared<const std::string>(std::move(bytes));
        m_kDef.m_aFonts.push_back(font);
        return true;
    }
};

//-----------------------------------------------------------------------------
// loading by path
//-----------------------------------------------------------------------------

namespace
{
void Report(ZrFxContext& context, std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    else
        context.Log("ZrFxLoader: %s", text.c_str());
}
} // namespace

ZrFxMovieDef* ZrFxMovieDef::Read(const std::shared_ptr<ZrFxContext>& context, const std::string& path,
                                 const std::string& bytes, u32 themeDepth, std::string* error)
{
    ZrFxXmlElement root;
    std::string why;
    if (!ZrFxParseXml(bytes.data(), bytes.size(), root, why)) {
        Report(*context, error, path + " is not a movie: " + why);
        return nullptr;
    }
    ZrFxMovieDef* def = new ZrFxMovieDef;
    def->m_spContext = context;
    def->m_strPath = path;
    ZrFxMovieReader reader{*def, {}};
    if (!reader.ReadMovie(root, themeDepth)) {
        Report(*context, error, path + " refused at line " + std::to_string(reader.m_uLine) + ": " + reader.m_strError);
        def->Release();
        return nullptr;
    }
    return def;
}

ZrFxMovieDef* ZrFxMovieDef::Load(const std::shared_ptr<ZrFxContext>& context, const std::string& path,
                                 u32 themeDepth, std::string* error)
{
    std::lock_guard<std::recursive_mutex> lock(context->m_kMutex);
    auto cached = context->m_kMovies.find(path);
    if (cached != context->m_kMovies.end()) {
        cached->second->AddRef();
        return cached->second.Get();
    }
    auto* opener = static_cast<ZrFxFileOpener*>(context->GetState(FX_STATE_FILE_OPENER));
    std::string bytes;
    if (!opener) {
        Report(*context, error, "no file opener to read " + path);
        return nullptr;
    }
    if (!ZrFxReadWholeFile(opener, path.c_str(), MAX_FILE_BYTES, bytes)) {
        Report(*context, error, "cannot read " + path);
        return nullptr;
    }
    ZrFxMovieDef* def = Read(context, path, bytes, themeDepth, error);
    if (def)
        context->m_kMovies[path] = def;
    return def;
}

std::string ZrFxMovieDef::GetFolder() const
{
    size_t slash = m_strPath.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : m_strPath.substr(0, slash + 1);
}

const ZrFxMovieDef::Image* ZrFxMovieDef::FindImage(const std::string& name) const
{
    for (const Image& image : m_aImages)
        if (image.m_strName == name)
            return &image;
    return nullptr;
}

bool ZrFxMovieDef::GetResourceInfo(const char* name, ZrFxResourceInfo& info) const
{
    const Image* image = name ? FindImage(name) : nullptr;
    if (!image)
        return false;
    info.m_uType = ZrFxResourceInfo::TYPE_IMAGE;
    info.m_uWidth = image->m_uWidth;
    info.m_uHeight = image->m_uHeight;
    return true;
}

ZrFxMovieView* ZrFxMovieDef::CreateInstance(bool initFirstFrame)
{
    return new ZrFxMovieView(this, initFirstFrame);
}

//-----------------------------------------------------------------------------
// kinds and templates
//-----------------------------------------------------------------------------

bool ZrFxMovieDef::IsKnownKind(const std::string& kind)
{
    return kind == "Shape" || kind == "Image" || kind == "Text" || InList(s_apWidgetKinds, kind) ||
           ZrFxNodeKind::Find(kind);
}

void ZrFxMovieDef::ApplyKind(Node& node, bool focusGiven)
{
    if (node.m_strKind == "Shape")
        node.m_eCategory = CATEGORY_SHAPE;
    else if (node.m_strKind == "Image")
        node.m_eCategory = CATEGORY_IMAGE;
    else if (node.m_strKind == "Text")
        node.m_eCategory = CATEGORY_TEXT;
    else if (node.m_strKind == "Scripted")
        node.m_eCategory = CATEGORY_SCRIPTED;
    else
        node.m_eCategory = CATEGORY_WIDGET;
    if (!focusGiven) {
        const ZrFxNodeKind* registered = ZrFxNodeKind::Find(node.m_strKind);
        node.m_bFocusable =
            InList(s_apFocusKinds, node.m_strKind) || (registered && registered->GetTraits().m_bFocusable);
    }
    node.m_bScrolls = InList(s_apScrollKinds, node.m_strKind);
    node.m_bWindow = node.m_strKind == "Window";
}

i32 ZrFxMovieDef::FindStyle(const std::string& name) const
{
    for (size_t i = m_aStyles.size(); i-- > 0;)
        if (m_aStyles[i].m_strName == name)
            return static_cast<i32>(i);
    return -1;
}

const ZrFxMovieDef::Template* ZrFxMovieDef::FindTemplate(const std::string& name) const
{
    for (size_t i = m_aTemplates.size(); i-- > 0;)
        if (m_aTemplates[i].m_strName == name)
            return &m_aTemplates[i];
    return nullptr;
}

ZrFxMovieDef::Template ZrFxMovieDef::ResolveTemplate(const std::string& name, const std::string& defaultKind) const
{
    if (const Template* found = FindTemplate(name))
        return *found;
    Template t;
    t.m_strName = name;
    t.m_strKind = defaultKind;
    if (name.size() > 5 && name.compare(0, 5, "ZrGui") == 0 && IsKnownKind(name.substr(5)))
        t.m_strKind = name.substr(5);
    t.m_iStyle = FindStyle(name);
    return t;
}
