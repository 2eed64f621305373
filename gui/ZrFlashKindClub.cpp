// ZrFlashKindClub: the club information kinds of the game's movies (registered from gui/, beside their widgets), which
// make the nodes their widgets register: a team honours cabinet's 514 [title, background, icon, label, count prefixes]
// makes its 24 nodes (title, count, ten lines, background, main icon, ten trophies); a player card's 512 [name] its
// fatigue gauge and 513 [name] its role icon; a club information item's 512, 513, 514 its icon, gauge and label; a
// tactic item's 512 its icon. A match result shows texts 256-260, a progress bar of 263 within 261..262, and its
// strip's frame by 256 [frame]. A competitions item's 512 [name] makes its multi-icon, a square at its right end, and
// its text is property 512, set 6 px in.
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ZrFxClubKindsImpl
{
constexpr u32 HONOURS_CHILDREN = 514;
constexpr u32 RESULT_FRAME = 256, RESULT_FIRST_TEXT = 256, RESULT_TEXTS = 5, RESULT_MINIMUM = 261,
              RESULT_MAXIMUM = 262, RESULT_PROGRESS = 263;

// A widget node of the kind under the parent, named and placed; the template of the class name gives its style.
i32 MakeWidget(ZrFxMovieView& view, u32 parent, const std::string& name, const char* kind, f32 x, f32 y, f32 w, f32 h)
{
    ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate(std::string("ZrGui") + kind, kind);
    from.m_strKind = kind;
    return view.CreateNode(static_cast<i32>(parent), name, from, x, y, w, h);
}

class TeamHonoursKind : public ZrFxNodeKind
{
public:
    TeamHonoursKind() : ZrFxNodeKind("TeamHonours") {}
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != HONOURS_CHILDREN)
            return false;
        const std::string *title = TextArgument(args, count, 0), *background = TextArgument(args, count, 1),
                          *icon = TextArgument(args, count, 2), *label = TextArgument(args, count, 3), *number = TextArgument(args, count, 4);
        if (!title || !background || !icon || !label || !number) {
            view.LogLine("team honours \"" + view.GetNode(node).m_strName + "\": 514 wants five names");
            return true;
        }
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const f32 line = h / 12.0f;
        MakeWidget(view, node, *title, "Label", 0, 0, w * 0.8f, line);
        MakeWidget(view, node, *number, "Label", w * 0.8f, 0, w * 0.2f, line);
        MakeWidget(view, node, *background, "MultiIcon", 0, line, w, h - line);
        MakeWidget(view, node, *icon, "MultiIcon", 0, line, w * 0.2f, line);
        // The movie appends the digits itself.
        for (u32 i = 0; i < 10; ++i) {
            MakeWidget(view, node, *label + std::to_string(i), "Label", w * 0.2f, line * static_cast<f32>(i + 2),
                       w * 0.8f, line);
            MakeWidget(view, node, *icon + std::to_string(i), "MultiIcon", 0, line * static_cast<f32>(i + 2),
                       w * 0.2f, line);
        }
        return true;
    }
};

// One named child per method code: the codes' kinds.
class NamedChildrenKind : public ZrFxNodeKind
{
public:
    NamedChildrenKind(const char* kind, u32 firstCode, const char* first, const char* second, const char* third)
        : ZrFxNodeKind(kind), m_uFirstCode(firstCode), m_apKinds{first, second, third}
    {
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code < m_uFirstCode || code >= m_uFirstCode + 3 || !m_apKinds[code - m_uFirstCode])
            return false;
        const std::string* name = TextArgument(args, count, 0);
        if (!name)
            return true;
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        // Side by side in thirds of the widget.
        const u32 slot = code - m_uFirstCode;
        MakeWidget(view, node, *name, m_apKinds[slot], w * static_cast<f32>(slot) / 3.0f, 0, w / 3.0f, h);
        return true;
    }

private:
    u32 m_uFirstCode;
    const char* m_apKinds[3];
};

struct ResultData : ZrFxKindData
{
    i32 m_aiTexts[RESULT_TEXTS] = {-1, -1, -1, -1, -1};
    i32 m_iBar = -1;
};

class MatchResultKind : public ZrFxNodeKind
{
public:
    MatchResultKind() : ZrFxNodeKind("MatchResult") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        auto data = std::make_unique<ResultData>();
        const std::string& name = view.GetNode(node).m_strName;
        ZrFxMovieDef::Template text = view.GetMovieDef()->ResolveTemplate("MatchResultText", "Text");
        text.m_strKind = "Text";
        for (u32 i = 0; i < RESULT_TEXTS; ++i)
            data->m_aiTexts[i] = view.CreateNode(static_cast<i32>(node), name + "Text" + std::to_string(i), text,
                                                 w * static_cast<f32>(i) / RESULT_TEXTS, 0, w / RESULT_TEXTS, h * 0.8f);
        ZrFxMovieDef::Template bar = view.GetMovieDef()->ResolveTemplate("StatusFill", "Shape");
        bar.m_strKind = "Shape";
        data->m_iBar = view.CreateNode(static_cast<i32>(node), name + "Progress", bar, 0, h * 0.8f, 0.001f, h * 0.2f);
        if (data->m_iBar >= 0)
            view.SetNodeVisible(static_cast<u32>(data->m_iBar), false);
        view.SetKindData(node, std::move(data));
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != RESULT_FRAME)
            return false;
        if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && args[0].GetNumber() >= 0 &&
            args[0].GetNumber() <= 16777215.0)
            view.PlayNode(node, ZrFxValue::Number(std::trunc(args[0].GetNumber()) + 1));
        return true;
    }
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        ResultData* data = dynamic_cast<ResultData*>(view.GetKindData(node));
        if (!data)
            return;
        if (code >= RESULT_FIRST_TEXT && code < RESULT_FIRST_TEXT + RESULT_TEXTS) {
            const i32 text = data->m_aiTexts[code - RESULT_FIRST_TEXT];
            if (text >= 0 && value.GetType() == ZrFxValue::TYPE_STRING)
                view.SetNodeText(static_cast<u32>(text), value.GetString());
            return;
        }
        if (code < RESULT_MINIMUM || code > RESULT_PROGRESS || data->m_iBar < 0)
            return;
        const ZrFxValue *minimum = view.FindProperty(node, RESULT_MINIMUM),
                        *maximum = view.FindProperty(node, RESULT_MAXIMUM),
                        *progress = view.FindProperty(node, RESULT_PROGRESS);
        f64 share = 0;
        if (minimum && maximum && progress && minimum->GetType() == ZrFxValue::TYPE_NUMBER &&
            maximum->GetType() == ZrFxValue::TYPE_NUMBER && progress->GetType() == ZrFxValue::TYPE_NUMBER &&
            maximum->GetNumber() != minimum->GetNumber())
            share = (progress->GetNumber() - minimum->GetNumber()) / (maximum->GetNumber() - minimum->GetNumber());
        share = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
        f32 x, y, w, h, bx, by, bw, bh;
        view.GetNodeLocal(node, x, y, w, h);
        view.GetNodeLocal(static_cast<u32>(data->m_iBar), bx, by, bw, bh);
        view.SetNodeLocal(static_cast<u32>(data->m_iBar), 0, by, static_cast<f32>(w * share), bh);
        view.SetNodeVisible(static_cast<u32>(data->m_iBar), share > 0);
    }
};

constexpr u32 ITEM_ICON = 512, ITEM_TEXT = 512;
constexpr f32 ITEM_TEXT_INSET = 6.0f;

class CompetitionsItemKind : public ZrFxNodeKind
{
public:
    CompetitionsItemKind() : ZrFxNodeKind("CompetitionsItem", Traits()) {}
    // The text starts clear of an enclosing list's border.
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetNodeTextLayout(node, -ITEM_TEXT_INSET, 0, false); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        if (code != ITEM_ICON)
            return false;
        if (const std::string* name = TextArgument(args, count, 0)) {
            f32 x, y, w, h;
            view.GetNodeLocal(node, x, y, w, h);
            ZrFxMovieDef::Template from = view.GetMovieDef()->ResolveTemplate("ZrGuiMultiIcon", "MultiIcon");
            from.m_strKind = "MultiIcon";
            // A square at the item's right end, clear of its text (property 512) on the left.
            const f32 side = std::min(w, h);
            view.CreateNode(static_cast<i32>(node), *name, from, w - side, 0, side, side);
        }
        return true;
    }

private:
    static ZrFxKindTraits Traits()
    {
        ZrFxKindTraits traits;
        traits.m_uTextProperty = ITEM_TEXT;
        return traits;
    }
};

TeamHonoursKind s_kTeamHonoursKind;
NamedChildrenKind s_kPlayerShortInfoKind("PlayerShortInfo", 512, "StatusIndicator", "MultiIcon", nullptr);
NamedChildrenKind s_kClubInfoItemKind("ClubInfoItem", 512, "MultiIcon", "StatusIndicator", "Label");
NamedChildrenKind s_kTacticItemKind("TacticItem", 512, "MultiIcon", nullptr, nullptr);
MatchResultKind s_kMatchResultKind;
CompetitionsItemKind s_kCompetitionsItemKind;
} // namespace ZrFxClubKindsImpl
