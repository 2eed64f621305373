// ZrFlashKindTeamLogo: the game's club crest kind (registered from gui/), drawn from its description (method 256: [[r,
// g, b] × 15 as 0..1], [14 measures], [shape, pattern]): a background, the shape's outline (ZrCrestOutline) in
// colour 2 as the border, the field in colour 0 inside it, and the pattern in colour 1 by the pattern nibble (1
// vertical stripe, 2 horizontal stripe, 3 two stripes, 4 cross, 5 left half, 6 top half, others none) at the
// measures' places (n / 255 of the field), cut to the field's outline. 257 [false] hides the background. The movie's functions "ZrGuiTeamLogoSetLogoWithParams" (crest, x, y,
// w, h, rotation in degrees, clockwise about the crest's centre; or one array of those six, its centre and size as
// shares of the node's layout rectangle), "ZrGuiTeamLogoHideBackground", "ZrGuiTeamLogoSetShadeAlpha" (the alpha 0..1
// of a black shade over the crest: its colours darken by it, the crest stays opaque) and "ZrGuiTeamLogoSetBackground"
// (0xRRGGBB) act on the movie's first crest.
#include "gui/ZrCrestOutline.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ZrFxTeamLogoKindImpl
{
constexpr u32 LOGO_SET = 256, LOGO_BACKGROUND = 257;
constexpr u32 COLOR_NUMBERS = 45, MEASURES = 14;
constexpr u32 DEFAULT_BACKGROUND = 0x00000040u;

enum EPart : u32 { PART_BACKGROUND, PART_BORDER, PART_FIELD, PART_PATTERN_A, PART_PATTERN_B, PART_COUNT };
const char* const PART_NAMES[PART_COUNT] = {"Background", "Border", "Field", "PatternA", "PatternB"};

struct LogoData : ZrFxKindData
{
    i32 m_aiParts[PART_COUNT] = {-1, -1, -1, -1, -1};
    // The outline's bands of the border, the field and the two pattern parts (m_aiParts holds each one's first).
    i32 m_aiBands[PART_COUNT][ZrCrestOutline::BANDS] = {};
    u32 m_uBackground = DEFAULT_BACKGROUND;
    f32 m_fShade = 0.0f; // the shade's alpha: none
    bool m_bHasCrest = false;
    bool m_bBackgroundShown = true;
    u32 m_auColors[3] = {0, 0, 0}; // field, pattern, border, 0xRRGGBB
    u32 m_auMeasures[MEASURES] = {};
    u32 m_uShape = 0, m_uPattern = 0;
    f32 m_afLayout[4] = {}; // the node's rectangle in the layout: the single-array form's frame
};

bool Finite(const ZrFxValue& v)
{
    return v.GetType() == ZrFxValue::TYPE_NUMBER && std::isfinite(v.GetNumber());
}

u32 Channel(f64 unit)
{
    return static_cast<u32>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

class TeamLogoKind : public ZrFxNodeKind
{
public:
    TeamLogoKind() : ZrFxNodeKind("TeamLogoNew") {}
    const char* GetFunctionPrefix() const override { return "ZrGuiTeamLogo"; }

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        auto data = std::make_unique<LogoData>();
        view.GetNodeLocal(node, data->m_afLayout[0], data->m_afLayout[1], data->m_afLayout[2], data->m_afLayout[3]);
        ZrFxMovieDef::Template shape;
        shape.m_strKind = "Shape";
        data->m_aiParts[PART_BACKGROUND] = view.CreateNode(
            static_cast<i32>(node), view.GetNode(node).m_strName + PART_NAMES[PART_BACKGROUND], shape, 0, 0, 0.001f,
            0.001f);
        if (data->m_aiParts[PART_BACKGROUND] >= 0)
            view.SetNodeVisible(static_cast<u32>(data->m_aiParts[PART_BACKGROUND]), false);
        for (u32 p = PART_BORDER; p < PART_COUNT; ++p) {
            ZrCrestOutline::MakeBands(view, node, view.GetNode(node).m_strName + PART_NAMES[p], data->m_aiBands[p]);
            data->m_aiParts[p] = data->m_aiBands[p][0];
        }
        view.SetKindData(node, std::move(data));
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        LogoData* data = dynamic_cast<LogoData*>(view.GetKindData(node));
        if (!data)
            return false;
        if (code == LOGO_SET) {
            if (count < 1 || !Read(args[0], *data))
                view.LogLine("crest \"" + view.GetNode(node).m_strName + "\": a crest value of the wrong shape");
            Draw(view, node, *data);
            return true;
        }
        if (code == LOGO_BACKGROUND) {
            const bool shown = count < 1 || args[0].GetType() != ZrFxValue::TYPE_BOOL || args[0].GetBool();
            ShowBackground(view, *data, shown);
            return true;
        }
        return false;
    }
    bool OnInvoke(ZrFxMovieView& view, u32 node, const std::string& function, const ZrFxValue* args, u32 count,
                  ZrFxValue* result) override
    {
        LogoData* data = dynamic_cast<LogoData*>(view.GetKindData(node));
        if (!data)
            return false;
        bool taken = false;
        if (function == "ZrGuiTeamLogoSetLogoWithParams") {
            // The kit editor's form: one array of the six values, the centre and size as shares of the node's
            // rectangle in the layout (0.5, 0.5, 1, 1 fills it).
            if (count == 1 && args[0].GetType() == ZrFxValue::TYPE_ARRAY && args[0].GetArray().size() >= 5) {
                const auto& values = args[0].GetArray();
                for (u32 i = 1; i < 5; ++i)
                    if (!Finite(values[i]))
                        return false;
                if (!Read(values[0], *data))
                    return false;
                const f32* own = data->m_afLayout;
                const f64 w = std::clamp(values[3].GetNumber(), 0.0, 64.0) * own[2];
                const f64 h = std::clamp(values[4].GetNumber(), 0.0, 64.0) * own[3];
                const f64 x = own[0] + std::clamp(values[1].GetNumber(), -64.0, 64.0) * own[2] - w / 2;
                const f64 y = own[1] + std::clamp(values[2].GetNumber(), -64.0, 64.0) * own[3] - h / 2;
                view.SetNodeLocal(node, static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(w),
                                  static_cast<f32>(h));
                view.SetNodeRotation(node, values.size() > 5 && Finite(values[5])
                                               ? static_cast<f32>(std::fmod(values[5].GetNumber(), 360.0))
                                               : 0.0f);
                Draw(view, node, *data);
                if (result)
                    *result = ZrFxValue::Bool(true);
                return true;
            }
            if (count < 5 || !Finite(args[1]) || !Finite(args[2]) || !Finite(args[3]) || !Finite(args[4]) ||
                !Read(args[0], *data))
                return false;
            const f32 w = static_cast<f32>(std::clamp(args[3].GetNumber(), 0.0, 16384.0));
            const f32 h = static_cast<f32>(std::clamp(args[4].GetNumber(), 0.0, 16384.0));
            view.SetNodeLocal(node, static_cast<f32>(std::clamp(args[1].GetNumber(), -65536.0, 65536.0)),
                              static_cast<f32>(std::clamp(args[2].GetNumber(), -65536.0, 65536.0)), w, h);
            // Degrees, clockwise about the crest's centre; none when missing.
            view.SetNodeRotation(node, count > 5 && Finite(args[5])
                                           ? static_cast<f32>(std::fmod(args[5].GetNumber(), 360.0))
                                           : 0.0f);
            Draw(view, node, *data);
            taken = true;
        } else if (function == "ZrGuiTeamLogoHideBackground") {
            ShowBackground(view, *data, false);
            taken = true;
        } else if (function == "ZrGuiTeamLogoSetShadeAlpha") {
            if (count < 1 || !Finite(args[0]))
                return false;
            data->m_fShade = static_cast<f32>(std::clamp(args[0].GetNumber(), 0.0, 1.0));
            Draw(view, node, *data);
            taken = true;
        } else if (function == "ZrGuiTeamLogoSetBackground") {
            if (count < 1 || !Finite(args[0]))
                return false;
            data->m_uBackground = (static_cast<u32>(std::clamp(args[0].GetNumber(), 0.0, 16777215.0)) << 8) | 0xFF;
            Draw(view, node, *data);
            ShowBackground(view, *data, true);
            taken = true;
        }
        if (taken && result)
            *result = ZrFxValue::Bool(true);
        return taken;
    }

private:
    // The three arrays; false (nothing changed) for any other shape.
    static bool Read(const ZrFxValue& crest, LogoData& data)
    {
        if (crest.GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray().size() != 3)
            return false;
        const auto& parts = crest.GetArray();
        for (const ZrFxValue& part : parts)
            if (part.GetType() != ZrFxValue::TYPE_ARRAY)
                return false;
        const auto& colors = parts[0].GetArray();
        const auto& measures = parts[1].GetArray();
        const auto& nibbles = parts[2].GetArray();
        if (colors.size() != COLOR_NUMBERS || measures.size() != MEASURES || nibbles.size() != 2)
            return false;
        for (const auto* list : {&colors, &measures, &nibbles})
            for (const ZrFxValue& v : *list)
                if (!Finite(v))
                    return false;
        // Field, pattern and border are the first three colours.
        for (u32 c = 0; c < 3; ++c)
            data.m_auColors[c] = Channel(colors[3 * c].GetNumber()) << 16 | Channel(colors[3 * c + 1].GetNumber()) << 8 |
                                 Channel(colors[3 * c + 2].GetNumber());
        for (u32 m = 0; m < MEASURES; ++m)
            data.m_auMeasures[m] = static_cast<u32>(std::clamp(measures[m].GetNumber(), 0.0, 255.0));
        data.m_uShape = static_cast<u32>(std::clamp(nibbles[0].GetNumber(), 0.0, 15.0));
        data.m_uPattern = static_cast<u32>(std::clamp(nibbles[1].GetNumber(), 0.0, 15.0));
        data.m_bHasCrest = true;
        return true;
    }
    static void ShowBackground(ZrFxMovieView& view, LogoData& data, bool shown)
    {
        data.m_bBackgroundShown = shown;
        if (data.m_aiParts[PART_BACKGROUND] >= 0)
            view.SetNodeVisible(static_cast<u32>(data.m_aiParts[PART_BACKGROUND]), shown && data.m_bHasCrest);
    }
    // The colour under a black shade of that alpha; shade 0 (the kit editor's) keeps it as it is.
    static u32 Shaded(u32 rgb, f32 shade)
    {
        u32 shaded = 0;
        for (u32 shift : {16u, 8u, 0u})
            shaded |= Channel(f64((rgb >> shift) & 0xFFu) / 255.0 * (1.0 - f64(shade))) << shift;
        return shaded << 8 | 0xFFu;
    }
    static void Draw(ZrFxMovieView& view, u32 node, LogoData& data)
    {
        if (!data.m_bHasCrest)
            return;
        f32 x0, y0, w, h;
        view.GetNodeLocal(node, x0, y0, w, h);
        const f32 border = std::max(1.0f, std::min(w, h) * 0.06f);
        const f32 fx = border, fy = border, fw = w - 2 * border, fh = h - 2 * border;
        const auto share = [&](u32 m, f32 size) { return size * static_cast<f32>(data.m_auMeasures[m]) / 255.0f; };
        if (data.m_aiParts[PART_BACKGROUND] >= 0) {
            view.SetNodeFill(static_cast<u32>(data.m_aiParts[PART_BACKGROUND]), true, data.m_uBackground);
            view.SetNodeLocal(static_cast<u32>(data.m_aiParts[PART_BACKGROUND]), 0, 0, w, h);
        }
        const u32 shape = data.m_uShape;
        ZrCrestOutline::Area outline;
        outline.m_fW = w;
        outline.m_fH = h;
        ZrCrestOutline::Fill(view, data.m_aiBands[PART_BORDER], shape, outline, Shaded(data.m_auColors[2], data.m_fShade),
                             true);
        outline.m_fInset = border;
        ZrCrestOutline::Fill(view, data.m_aiBands[PART_FIELD], shape, outline, Shaded(data.m_auColors[0], data.m_fShade),
                             true);
        const u32 pattern = data.m_uPattern;
        const f32 px = fx + share(0, fw), pw = std::max(1.0f, share(1, fw));
        const f32 py = fy + share(2, fh), ph = std::max(1.0f, share(3, fh));
        const u32 color = Shaded(data.m_auColors[1], data.m_fShade);
        const bool vertical = pattern == 1 || pattern == 3 || pattern == 4;
        const bool horizontal = pattern == 2 || pattern == 4;
        // A pattern part is the field's outline cut to its stripe or half.
        const auto stripe = [&](EPart part, f32 cx, f32 cy, f32 cw, f32 ch, bool shown) {
            ZrCrestOutline::Area cut = outline;
            cut.m_fClipX0 = cx;
            cut.m_fClipY0 = cy;
            cut.m_fClipX1 = cx + cw;
            cut.m_fClipY1 = cy + ch;
            ZrCrestOutline::Fill(view, data.m_aiBands[part], shape, cut, color, shown);
        };
        if (vertical)
            stripe(PART_PATTERN_A, px, fy, pw, fh, true);
        else if (horizontal)
            stripe(PART_PATTERN_A, fx, py, fw, ph, true);
        else if (pattern == 5)
            stripe(PART_PATTERN_A, fx, fy, fw / 2, fh, true);
        else if (pattern == 6)
            stripe(PART_PATTERN_A, fx, fy, fw, fh / 2, true);
        else
            stripe(PART_PATTERN_A, 0, 0, 0, 0, false);
        if (pattern == 3)
            stripe(PART_PATTERN_B, fx + share(4, fw), fy, pw, fh, true);
        else if (pattern == 4)
            stripe(PART_PATTERN_B, fx, py, fw, ph, true);
        else
            stripe(PART_PATTERN_B, 0, 0, 0, 0, false);
        ShowBackground(view, data, data.m_bBackgroundShown);
    }
};

TeamLogoKind s_kTeamLogoKind;
} // namespace ZrFxTeamLogoKindImpl
