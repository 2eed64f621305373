// ZrFlashKindMenu: the game's menu kinds (registered from gui/). A load button shows its slot card (768 [[crest, seven
// texts, flag]]: the crest in its shape's outline and the texts) and 769 clears it. A kit button shows its kit's first
// colour (520 [index, "0x" hex bytes]); 521 refreshes it. A crest button shows its crest (520 [crest]) as the crest
// kind draws its shape: the field colour inside the border's, in the shape's outline (ZrCrestOutline). The three and
// the kit icon are radio buttons of their own classes. A map places a marker text (256 [x, y, text]). A time-control
// button shows its text (522, a key or a text). The game's other widget classes are known kinds with the base widget's
// behaviour.
#include "gui/ZrCrestOutline.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/flash/ZrFxNodeKind.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ZrFlashMenuKindsImpl
{
constexpr u32 SLOT_CARD = 768, SLOT_CLEAR = 769, SLOT_TEXTS = 7;
constexpr u32 KIT_SET = 520, KIT_REFRESH = 521, LOGO_SET = 520;
constexpr u32 MAP_MARKER = 256;
constexpr u32 TIME_TEXT = 522;
constexpr u32 MAX_TEXT = 256;
constexpr f32 MARKER_W = 160, MARKER_H = 20;

// The slot, kit and crest buttons: radio buttons that take the keys' focus; a kit icon: a radio button only.
ZrFxKindTraits RadioTraits(bool focusable)
{
    ZrFxKindTraits traits;
    traits.m_eFamily = FAMILY_RADIO;
    traits.m_bFocusable = focusable;
    return traits;
}

i32 MakeText(ZrFxMovieView& view, u32 parent, const std::string& name, f32 x, f32 y, f32 w, f32 h)
{
    ZrFxMovieDef::Template text = view.GetMovieDef()->ResolveTemplate("MenuText", "Text");
    text.m_strKind = "Text";
    return view.CreateNode(static_cast<i32>(parent), name, text, x, y, std::max(w, 0.001f), std::max(h, 0.001f));
}

// The field colour (the first of the crest's colours) as 0xRRGGBBFF; false for no crest value.
bool CrestField(const ZrFxValue& crest, u32& rgba)
{
    if (crest.GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray().empty() ||
        crest.GetArray()[0].GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray()[0].GetArray().size() < 3)
        return false;
    rgba = 0xFF;
    for (u32 c = 0; c < 3; ++c) {
        const ZrFxValue& v = crest.GetArray()[0].GetArray()[c];
        if (v.GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(v.GetNumber()))
            return false;
        rgba |= static_cast<u32>(std::lround(std::clamp(v.GetNumber(), 0.0, 1.0) * 255.0)) << (24 - 8 * c);
    }
    return true;
}

// A crest's border colour (its third) as 0xRRGGBBFF and its shape (the first nibble, 0 to 15); false for no crest
// value.
bool CrestBorderAndShape(const ZrFxValue& crest, u32& rgba, u32& shape)
{
    if (crest.GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray().size() < 3 ||
        crest.GetArray()[0].GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray()[0].GetArray().size() < 9 ||
        crest.GetArray()[2].GetType() != ZrFxValue::TYPE_ARRAY || crest.GetArray()[2].GetArray().empty())
        return false;
    rgba = 0xFF;
    for (u32 c = 0; c < 3; ++c) {
        const ZrFxValue& v = crest.GetArray()[0].GetArray()[6 + c];
        if (v.GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(v.GetNumber()))
            return false;
        rgba |= static_cast<u32>(std::lround(std::clamp(v.GetNumber(), 0.0, 1.0) * 255.0)) << (24 - 8 * c);
    }
    const ZrFxValue& nibble = crest.GetArray()[2].GetArray()[0];
    if (nibble.GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(nibble.GetNumber()))
        return false;
    shape = static_cast<u32>(std::clamp(nibble.GetNumber(), 0.0, 15.0));
    return true;
}

struct CardData : ZrFxKindData
{
    // The crest's field and border, the first of the outline's bands of each.
    i32 m_iCrest = -1;
    i32 m_aiBorderBands[ZrCrestOutline::BANDS] = {};
    i32 m_aiFieldBands[ZrCrestOutline::BANDS] = {};
    i32 m_aiTexts[SLOT_TEXTS] = {-1, -1, -1, -1, -1, -1, -1};
};

class LoadButtonKind : public ZrFxNodeKind
{
public:
    LoadButtonKind() : ZrFxNodeKind("LoadButton", RadioTraits(true)) {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        auto data = std::make_unique<CardData>();
        const std::string& name = view.GetNode(node).m_strName;
        // The border's bands made first: drawn behind the field's.
        ZrCrestOutline::MakeBands(view, node, name + "CrestBorder", data->m_aiBorderBands);
        ZrCrestOutline::MakeBands(view, node, name + "Crest", data->m_aiFieldBands);
        data->m_iCrest = data->m_aiFieldBands[0];
        for (u32 i = 0; i < SLOT_TEXTS; ++i)
            data->m_aiTexts[i] = MakeText(view, node, name + "Text" + std::to_string(i), h + (w - h) * (i % 2) / 2,
                                          h * static_cast<f32>(i / 2) / 4, (w - h) / 2, h / 4);
        view.SetKindData(node, std::move(data));
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        CardData* data = dynamic_cast<CardData*>(view.GetKindData(node));
        if (!data || (code != SLOT_CARD && code != SLOT_CLEAR))
            return false;
        if (code == SLOT_CLEAR) {
            Show(view, node, *data, nullptr);
            // A blank card may carry a caption of its own ("New save") where its first text stands.
            if (count >= 1 && args[0].GetType() == ZrFxValue::TYPE_STRING && data->m_aiTexts[0] >= 0)
                view.SetNodeText(static_cast<u32>(data->m_aiTexts[0]), args[0].GetString().substr(0, MAX_TEXT));
            return true;
        }
        // One array of nine: crest, seven texts, flag.
        if (count < 1 || args[0].GetType() != ZrFxValue::TYPE_ARRAY || args[0].GetArray().size() != SLOT_TEXTS + 2) {
            view.LogLine("load button \"" + view.GetNode(node).m_strName + "\": a slot card of the wrong shape");
            return true;
        }
        Show(view, node, *data, &args[0].GetArray());
        return true;
    }

private:
    static void Show(ZrFxMovieView& view, u32 node, const CardData& data, const std::vector<ZrFxValue>* card)
    {
        // The crest in a square at the card's left end: its shape's outline in the border's colour, the field inside.
        u32 field = 0, border = 0, shape = 0;
        const bool crest = card && CrestField((*card)[0], field) && CrestBorderAndShape((*card)[0], border, shape);
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        ZrCrestOutline::Area outline;
        outline.m_fX = outline.m_fY = 4;
        outline.m_fW = outline.m_fH = std::max(h - 8, 0.001f);
        ZrCrestOutline::Fill(view, data.m_aiBorderBands, shape, outline, border, crest);
        outline.m_fInset = std::max(1.0f, outline.m_fW * 0.06f);
        ZrCrestOutline::Fill(view, data.m_aiFieldBands, shape, outline, field, crest);
        for (u32 i = 0; i < SLOT_TEXTS; ++i) {
            if (data.m_aiTexts[i] < 0)
                continue;
            const ZrFxValue* text = card ? &(*card)[i + 1] : nullptr;
            view.SetNodeText(static_cast<u32>(data.m_aiTexts[i]),
                             text && text->GetType() == ZrFxValue::TYPE_STRING ? text->GetString().substr(0, MAX_TEXT)
                                                                               : std::string());
        }
    }
};

struct SwatchData : ZrFxKindData
{
    i32 m_iSwatch = -1;
    // A kit editor code's first layer, over the lower half of the swatch.
    i32 m_iLayer = -1;
    // A crest's border, behind its field: the first of the outline's bands of each.
    i32 m_iBorder = -1;
    i32 m_aiBorderBands[ZrCrestOutline::BANDS] = {};
    i32 m_aiFieldBands[ZrCrestOutline::BANDS] = {};
};

// The kit editor's 100-byte code: colour slot n is the RGB 5-6-5 word at byte 8 + 2n, the first layer's pattern of
// portion 0, 1, 2 the byte at 48, 55, 58 (255 none); base slots 0, 10, 16.
bool EditorKitColours(const std::string& hex, u32 portion, u32& base, u32& layer, bool& patterned)
{
    if (hex.size() != 202 || hex.rfind("0x", 0) != 0 || portion > 2)
        return false;
    auto byte = [&hex](u32 i, bool& ok) {
        const std::string digits = hex.substr(2 + 2 * i, 2);
        char* end = nullptr;
        const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        ok = ok && end && *end == '\0';
        return static_cast<u32>(v);
    };
    auto rgba = [&](u32 slot, bool& ok) {
        const u32 v = byte(8 + 2 * slot, ok) << 8 | byte(9 + 2 * slot, ok);
        const u32 r5 = v >> 11 & 31, g6 = v >> 5 & 63, b5 = v & 31;
        return ((r5 << 3 | r5 >> 2) << 24) | ((g6 << 2 | g6 >> 4) << 16) | ((b5 << 3 | b5 >> 2) << 8) | 0xFFu;
    };
    const u32 offsets[3] = {0, 10, 16}, patterns[3] = {48, 55, 58};
    bool ok = true;
    base = rgba(offsets[portion], ok);
    layer = rgba(offsets[portion] + 1, ok);
    patterned = byte(patterns[portion], ok) != 255;
    return ok;
}

// A radio button that shows one colour: its kit's first three bytes (with a kit editor code, the portion's base and
// its first layer's colour over the lower half); or its crest, the field inside the border in the shape's outline.
class SwatchButtonKind : public ZrFxNodeKind
{
public:
    SwatchButtonKind(const char* kind, bool kit) : ZrFxNodeKind(kind, RadioTraits(true)), m_bKit(kit) {}
    void OnCreate(ZrFxMovieView& view, u32 node) override
    {
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        auto data = std::make_unique<SwatchData>();
        if (!m_bKit) {
            // The border's bands made first: drawn behind the field's.
            ZrCrestOutline::MakeBands(view, node, view.GetNode(node).m_strName + "Border", data->m_aiBorderBands);
            ZrCrestOutline::MakeBands(view, node, view.GetNode(node).m_strName + "Swatch", data->m_aiFieldBands);
            data->m_iBorder = data->m_aiBorderBands[0];
            data->m_iSwatch = data->m_aiFieldBands[0];
        } else {
            data->m_iSwatch =
                MakeShape(view, node, view.GetNode(node).m_strName + "Swatch", w / 4, h / 4, w / 2, h / 2);
            if (data->m_iSwatch >= 0)
                view.SetNodeVisible(static_cast<u32>(data->m_iSwatch), false);
        }
        if (m_bKit) {
            data->m_iLayer = MakeShape(view, node, view.GetNode(node).m_strName + "Layer", w / 4, h / 2, w / 2, h / 4);
            if (data->m_iLayer >= 0)
                view.SetNodeVisible(static_cast<u32>(data->m_iLayer), false);
        }
        view.SetKindData(node, std::move(data));
    }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        SwatchData* data = dynamic_cast<SwatchData*>(view.GetKindData(node));
        if (!data)
            return false;
        if (m_bKit && code == KIT_REFRESH)
            return true;
        if (code != (m_bKit ? KIT_SET : LOGO_SET))
            return false;
        u32 rgba = 0, layer = 0;
        bool shown = false, patterned = false;
        if (m_bKit) {
            // "0x" and two hexadecimal digits per byte: a squad's 64 bytes, or the kit editor's 100 for a portion.
            const std::string* kit = TextArgument(args, count, 1);
            const u32 portion = count >= 1 && args[0].GetType() == ZrFxValue::TYPE_NUMBER && args[0].GetNumber() >= 0
                                    ? static_cast<u32>(args[0].GetNumber())
                                    : 0;
            if (kit && kit->size() == 202)
                shown = EditorKitColours(*kit, portion, rgba, layer, patterned);
            else if (kit && kit->size() == 130 && kit->rfind("0x", 0) == 0) {
                // The digits live in a local: the end pointer must not outlive the text it points into.
                const std::string digits = kit->substr(2, 6);
                char* end = nullptr;
                const unsigned long rgb = std::strtoul(digits.c_str(), &end, 16);
                shown = end && *end == '\0';
                rgba = static_cast<u32>(rgb) << 8 | 0xFF;
            }
        } else {
            shown = count >= 1 && CrestField(args[0], rgba);
        }
        if (!shown)
            view.LogLine(std::string(m_bKit ? "kit" : "crest") + " button \"" + view.GetNode(node).m_strName +
                         "\": a value of the wrong shape");
        if (data->m_iSwatch >= 0) {
            view.SetNodeFill(static_cast<u32>(data->m_iSwatch), shown, rgba);
            view.SetNodeVisible(static_cast<u32>(data->m_iSwatch), shown);
        }
        if (data->m_iLayer >= 0) {
            view.SetNodeFill(static_cast<u32>(data->m_iLayer), shown && patterned, layer);
            view.SetNodeVisible(static_cast<u32>(data->m_iLayer), shown && patterned);
        }
        if (!m_bKit)
            DrawCrestShape(view, node, *data, shown ? &args[0] : nullptr);
        return true;
    }

private:
    // The crest as the crest kind draws it, upright in the middle of the button (0.7 of its width, 0.8 of its
    // height): the border's colour in the shape's outline, the field inside it, so that the shape buttons show the
    // shapes they make (they were eight like squares).
    static void DrawCrestShape(ZrFxMovieView& view, u32 node, const SwatchData& data, const ZrFxValue* crest)
    {
        u32 border = 0, shape = 0;
        const bool drawn = crest && CrestBorderAndShape(*crest, border, shape);
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        ZrCrestOutline::Area outline;
        outline.m_fX = w * 0.15f;
        outline.m_fY = h * 0.1f;
        outline.m_fW = w * 0.7f;
        outline.m_fH = h * 0.8f;
        ZrCrestOutline::Fill(view, data.m_aiBorderBands, shape, outline, border, drawn);
        u32 field = 0;
        const bool filled = drawn && CrestField(*crest, field);
        outline.m_fInset = std::max(1.0f, std::min(outline.m_fW, outline.m_fH) * 0.06f);
        ZrCrestOutline::Fill(view, data.m_aiFieldBands, shape, outline, field, filled);
    }

    bool m_bKit;
};

struct MapData : ZrFxKindData
{
    i32 m_iMarker = -1;
};

class MapKind : public ZrFxNodeKind
{
public:
    MapKind() : ZrFxNodeKind("Map") {}
    void OnCreate(ZrFxMovieView& view, u32 node) override { view.SetKindData(node, std::make_unique<MapData>()); }
    bool OnMethod(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue* args, u32 count) override
    {
        MapData* data = dynamic_cast<MapData*>(view.GetKindData(node));
        if (!data || code != MAP_MARKER)
            return false;
        const std::string* text = TextArgument(args, count, 2);
        if (!text || count < 2 || args[0].GetType() != ZrFxValue::TYPE_NUMBER ||
            args[1].GetType() != ZrFxValue::TYPE_NUMBER || !std::isfinite(args[0].GetNumber()) ||
            !std::isfinite(args[1].GetNumber()))
            return true;
        // One marker, moved by each call (each call made another before, one over the other), and kept inside the
        // map: a point past its edges stood the text outside the map's panel.
        f32 x, y, w, h;
        view.GetNodeLocal(node, x, y, w, h);
        const f32 markerW = std::min(MARKER_W, w / 2), markerH = std::min(MARKER_H, h);
        const f32 left = static_cast<f32>(std::clamp(args[0].GetNumber(), 0.0, std::max(0.0, f64(w - markerW))));
        const f32 top = static_cast<f32>(std::clamp(args[1].GetNumber(), 0.0, std::max(0.0, f64(h - markerH))));
        if (data->m_iMarker < 0)
            data->m_iMarker = MakeText(view, node, view.GetNode(node).m_strName + "Marker0", left, top, markerW, markerH);
        else
            view.SetNodeLocal(static_cast<u32>(data->m_iMarker), left, top, markerW, markerH);
        if (data->m_iMarker >= 0)
            view.SetNodeText(static_cast<u32>(data->m_iMarker), text->substr(0, MAX_TEXT));
        return true;
    }
};

class TimeControlButtonKind : public ZrFxNodeKind
{
public:
    TimeControlButtonKind() : ZrFxNodeKind("TimeControlButton", Traits()) {}
    void OnProperty(ZrFxMovieView& view, u32 node, u32 code, const ZrFxValue& value) override
    {
        if (code == TIME_TEXT && value.GetType() == ZrFxValue::TYPE_STRING)
            view.SetNodeText(node, value.GetString());
    }

private:
    static ZrFxKindTraits Traits()
    {
        ZrFxKindTraits traits;
        traits.m_eFamily = FAMILY_BUTTON;
        traits.m_bFocusable = true;
        return traits;
    }
};

LoadButtonKind s_kLoadButtonKind;
SwatchButtonKind s_kRadioKitIconButtonKind("RadioKitIconButton", true);
SwatchButtonKind s_kRadioLogoButtonKind("RadioLogoButton", false);
ZrFxNodeKind s_kKitIconKind("KitIcon", RadioTraits(false));
MapKind s_kMapKind;
TimeControlButtonKind s_kTimeControlButtonKind;
// Widget classes of the game whose nodes act as the base widget.
ZrFxNodeKind s_kHudPictureKind("HUDPlayerPic");
ZrFxNodeKind s_kDateOrResultKind("DateOrResultLabel");
ZrFxNodeKind s_kMainMenuKind("MainMenu");
ZrFxNodeKind s_kTrainingTipsKind("TrainingTips");
} // namespace ZrFlashMenuKindsImpl
