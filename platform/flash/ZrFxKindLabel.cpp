// ZrFxKindLabel: the behaviour of the text kinds Label, TextArea (words wrapped into lines) and SkillLabel (its text
// or an up or down arrow by the text's sign, methods 513 and 514): case 259, maximum width 260 (0: the node's), auto
// scroll 263 of a wider text to its end and back at 261 px/s with a pause of 262 ms at each end, method 256 colours
// the text (0xRRGGBB), 258 plays the node's timeline, whose end sends 257.
#include "platform/flash/ZrFxKindLabel.h"

#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"
#include "platform/flash/ZrFxUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr u32 METHOD_COLOR = 256;
constexpr u32 METHOD_PLAY = 258;
constexpr u32 METHOD_SHOW_TEXT = 513;
constexpr u32 METHOD_DISPLAY_FRAME = 514;
constexpr u32 EVENT_TIMELINE_END = 257;
constexpr u32 PROPERTY_CASE = 259;
constexpr u32 PROPERTY_MAX_WIDTH = 260;
constexpr u32 PROPERTY_SPEED = 261;
constexpr u32 PROPERTY_PAUSE = 262;
constexpr u32 PROPERTY_AUTO_SCROLL = 263;
// Without 261 and 262 a text scrolls at 40 px/s and rests a second at each end.
constexpr f32 DEFAULT_SPEED = 40.0f;
constexpr f32 DEFAULT_PAUSE_MS = 1000.0f;

char32_t Upper(char32_t c)
{
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    return c;
}

char32_t Lower(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c;
}

struct LabelData : ZrFxKindData
{
    enum EPhase { PHASE_REST_START, PHASE_FORWARD, PHASE_REST_END, PHASE_BACK };
    std::string m_strMeasured;
    f32 m_fTextWidth = 0;
    EPhase m_ePhase = PHASE_REST_START;
    f32 m_fShift = 0;
    f32 m_fRested = 0; // ms
    bool m_bPlaying = false;
    bool m_bArrows = false;
};

f32 LabelNumber(const ZrFxMovieView& view, u32 node, u32 code, f32 fallback)
{
    const ZrFxValue* value = view.FindProperty(node, code);
    if (!value || value->GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(value->GetNumber()) ||
        value->GetNumber() < 0)
        return fallback;
    return static_cast<f32>(std::min(value->GetNumber(), 1e6));
}

class ZrFxLabelKind : public ZrFxNodeKind
{
public:
    ZrFxLabelKind(const char* kind, bool wraps, bool arrows) : ZrFxNodeKind(kind), m_bWraps(wraps), m_bArrowKind(arrows)
    {
    }

    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        view.SetKindData(node, std::make_unique<LabelData>());
        Layout(view, node);
    }

    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        LabelData& data = Data(view, node);
        if (code == METHOD_COLOR) {
            if (count != 1 || args[0].GetType() != ZrFxValue::TYPE_NUMBER || !(args[0].GetNumber() >= 0) ||
                args[0].GetNumber() > 16777215.0) {
                view.LogLine(std::string(GetKind()) + " method 256 takes one colour 0..16777215");
                return true;
            }
            view.SetNodeTextColor(node, true, static_cast<u32>(args[0].GetNumber()));
            return true;
        }
        if (code == METHOD_PLAY) {
            data.m_bPlaying = true;
            if (view.GetNode(node).m_uFrames > 1)
                view.PlayNode(node, ZrFxValue::Number(1));
            return true;
        }
        if (m_bArrowKind && code == METHOD_SHOW_TEXT) {
            data.m_bArrows = false;
            view.MarkDirty();
            return true;
        }
        if (m_bArrowKind && code == METHOD_DISPLAY_FRAME) {
            if (count == 1 && args[0].GetType() == ZrFxValue::TYPE_STRING &&
                (args[0].GetString() == "label" || args[0].GetString() == "upDownArrow")) {
                data.m_bArrows = args[0].GetString() == "upDownArrow";
                view.MarkDirty();
            } else {
                view.LogLine("SkillLabel method 514 takes \"label\" or \"upDownArrow\"");
            }
            return true;
        }
        return false;
    }

    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue&) override
    {
        if (code >= PROPERTY_CASE && code <= PROPERTY_AUTO_SCROLL) {
            // A changed setting starts the scroll again from the text's start.
            LabelData& data = Data(view, node);
            data.m_ePhase = LabelData::PHASE_REST_START;
            data.m_fShift = 0;
            data.m_fRested = 0;
        }
        Layout(view, node);
    }

    void OnAdvance(ZrFxMovieView& view, u32 node, f32 seconds) override
    {
        LabelData& data = Data(view, node);
        if (data.m_bPlaying && (view.GetNode(node).m_uFrames <= 1 ||
                                view.GetNodeFrame(node) >= view.GetNode(node).m_uFrames)) {
            view.StopNode(node);
            data.m_bPlaying = false;
            view.SendNodeEvent(node, EVENT_TIMELINE_END);
        }
        Scroll(view, node, data, seconds);
        Layout(view, node);
    }

    void OnTimelineEnd(ZrFxMovieView& view, u32 node) override
    {
        LabelData& data = Data(view, node);
        if (!data.m_bPlaying)
            return;
        data.m_bPlaying = false;
        view.SendNodeEvent(node, EVENT_TIMELINE_END);
    }

    bool GetDrawnText(const ZrFxMovieView& view, u32 node, const std::string& shown, std::string& out) const override
    {
        const auto* data = static_cast<const LabelData*>(view.GetKindData(node));
        if (m_bArrowKind && data && data->m_bArrows) {
            // The sign of the text's number: an up arrow above 0, a down arrow below, nothing for 0 or no number.
            char* end = nullptr;
            const f64 value = std::strtod(shown.c_str(), &end);
            out = end == shown.c_str() || !std::isfinite(value) ? "" : value > 0 ? "\xE2\x96\xB2"
                                                                   : value < 0 ? "\xE2\x96\xBC"
                                                                               : "";
            return true;
        }
        const ZrFxValue* mode = view.FindProperty(node, PROPERTY_CASE);
        if (!mode || mode->GetType() != ZrFxValue::TYPE_STRING)
            return false;
        out = ZrFxForcedCase(shown, mode->GetString());
        return true;
    }

private:
    static LabelData& Data(ZrFxMovieView& view, u32 node)
    {
        if (!view.GetKindData(node))
            view.SetKindData(node, std::make_unique<LabelData>());
        return *static_cast<LabelData*>(view.GetKindData(node));
    }
    static f32 Box(const ZrFxMovieView& view, u32 node)
    {
        const f32 max = LabelNumber(view, node, PROPERTY_MAX_WIDTH, 0);
        return max > 0 ? max : view.GetNode(node).m_fWidth;
    }
    void Layout(ZrFxMovieView& view, u32 node) const
    {
        const LabelData* data = static_cast<const LabelData*>(view.GetKindData(node));
        view.SetNodeTextLayout(node, data && !m_bWraps ? data->m_fShift : 0,
                               LabelNumber(view, node, PROPERTY_MAX_WIDTH, 0), m_bWraps);
    }
    void Scroll(ZrFxMovieView& view, u32 node, LabelData& data, f32 seconds) const
    {
        bool autoScroll = false;
        const ZrFxValue* flag = view.FindProperty(node, PROPERTY_AUTO_SCROLL);
        if (flag && flag->GetType() == ZrFxValue::TYPE_BOOL)
            autoScroll = flag->GetBool();
        std::string text;
        if (!GetDrawnText(view, node, view.GetNodeShownText(node), text))
            text = view.GetNodeShownText(node);
        if (text != data.m_strMeasured) {
            data.m_strMeasured = text;
            data.m_fTextWidth = view.MeasureNodeText(node, text);
            data.m_ePhase = LabelData::PHASE_REST_START;
            data.m_fShift = 0;
            data.m_fRested = 0;
        }
        const f32 excess = data.m_fTextWidth - Box(view, node);
        const f32 speed = LabelNumber(view, node, PROPERTY_SPEED, DEFAULT_SPEED);
        if (m_bWraps || !autoScroll || excess <= 0 || speed <= 0) {
            data.m_ePhase = LabelData::PHASE_REST_START;
            data.m_fShift = 0;
            data.m_fRested = 0;
            return;
        }
        const f32 pause = LabelNumber(view, node, PROPERTY_PAUSE, DEFAULT_PAUSE_MS);
        f32 left = seconds;
        // Each pass ends a phase or spends the time; a bounded count keeps a huge step finite.
        for (int pass = 0; pass < 8 && left > 0; ++pass) {
            switch (data.m_ePhase) {
            case LabelData::PHASE_REST_START:
            case LabelData::PHASE_REST_END: {
                const f32 need = (pause - data.m_fRested) / 1000.0f;
                if (left < need) {
                    data.m_fRested += left * 1000.0f;
                    left = 0;
                } else {
                    left -= std::max(0.0f, need);
                    data.m_fRested = 0;
                    data.m_ePhase = data.m_ePhase == LabelData::PHASE_REST_START ? LabelData::PHASE_FORWARD
                                                                                 : LabelData::PHASE_BACK;
                }
                break;
            }
            case LabelData::PHASE_FORWARD: {
                const f32 need = (excess - data.m_fShift) / speed;
                if (left < need) {
                    data.m_fShift += left * speed;
                    left = 0;
                } else {
                    left -= std::max(0.0f, need);
                    data.m_fShift = excess;
                    data.m_ePhase = LabelData::PHASE_REST_END;
                }
                break;
            }
            case LabelData::PHASE_BACK: {
                const f32 need = data.m_fShift / speed;
                if (left < need) {
                    data.m_fShift -= left * speed;
                    left = 0;
                } else {
                    left -= std::max(0.0f, need);
                    data.m_fShift = 0;
                    data.m_ePhase = LabelData::PHASE_REST_START;
                }
                break;
            }
            }
        }
        data.m_fShift = std::clamp(data.m_fShift, 0.0f, excess);
    }

    bool m_bWraps;
    bool m_bArrowKind;
};

ZrFxLabelKind s_kLabel("Label", false, false);
ZrFxLabelKind s_kTextArea("TextArea", true, false);
ZrFxLabelKind s_kSkillLabel("SkillLabel", false, true);
} // namespace

std::string ZrFxForcedCase(const std::string& text, const std::string& mode)
{
    const bool upper = mode == "upper", lower = mode == "lower", title = mode == "title";
    std::u32string codePoints;
    if ((!upper && !lower && !title) || !ZrFxUtf8::ToCodePoints(text, codePoints))
        return text;
    bool wordStart = true;
    for (char32_t& c : codePoints) {
        if (upper)
            c = Upper(c);
        else if (lower)
            c = Lower(c);
        else
            c = wordStart ? Upper(c) : Lower(c);
        wordStart = c == U' ' || c == U'\t' || c == U'\n' || c == U'-';
    }
    return ZrFxUtf8::FromCodePoints(codePoints);
}
