// ZrGuiColorPicker: the palette text, the selection and the chosen swatch.
#include "gui/ZrGuiColorPicker.h"

#include "core/ZrLogger.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstdio>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiColorPicker, "ZrGuiColorPicker", ZrGuiSelectableWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiColorPicker, 6, nullptr)

namespace
{
// channel × 255, truncated, within 0..255.
u32 PickerByte(f32 channel)
{
    const f32 scaled = channel * 255.0f;
    return scaled >= 255.0f ? 255u : scaled > 0.0f ? static_cast<u32>(scaled) : 0u;
}
} // namespace

ZrString16 ZrGuiColorPicker::PaletteText(const std::vector<ZrColorAlpha>& colours)
{
    std::string text;
    for (size_t i = 0; i < colours.size(); ++i) {
        const ZrColorAlpha& c = colours[i];
        if (i > 0)
            text += ',';
        if (PickerByte(c.GetA()) == 0) {
            text += "-1";
            continue;
        }
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%X", PickerByte(c.GetR()) * 65536u + PickerByte(c.GetG()) * 256u +
                                                    PickerByte(c.GetB()));
        text += hex;
    }
    return Descriptor::Widen(ZrString8(text.c_str()));
}

void ZrGuiColorPicker::SetPalette(const std::vector<ZrColorAlpha>& colours)
{
    if (colours.empty())
        return;
    ZrFlashValue text;
    text.SetString(PaletteText(colours));
    CallFlashMethod(METHOD_PALETTE, &text, 1);
}

void ZrGuiColorPicker::SetSelectedIndex(u32 index)
{
    ZrFlashValue n;
    n.SetNumber(static_cast<f32>(index));
    CallFlashMethod(METHOD_SELECT, &n, 1);
}

void ZrGuiColorPicker::OnEvent(u32 code, const ZrFlashValue* args, u32 count)
{
    ZrGuiSelectableWidget::OnEvent(code, args, count);
    if (code < 512 || code > 767)
        return;
    ZrRefPtr<ZrGuiColorPicker> hold(this);
    if (code == EVENT_CHOSEN)
        ListCall(m_kColorHandlers, this, ArgInt(args, count, 0));
    else
        ZR_LOG_WARNING("ZrGuiColorPicker::OnEventInternal: Unhandled event id 0x%08x\n", code);
}
