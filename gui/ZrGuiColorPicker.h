// ZrGuiColorPicker: a selectable palette of swatches: the program sends the palette and the selected swatch, the
// node reports the swatch the user chose (518).
#pragma once

#include "core/ZrColor.h"
#include "core/ZrDelegateList.h"
#include "gui/ZrGuiSelectableWidget.h"

#include <vector>

class ZrGuiColorPicker : public ZrGuiSelectableWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EColorPickerCode : u32
    {
        EVENT_CHOSEN = 518,
        METHOD_SELECT = 515,
        METHOD_PALETTE = 516,
    };

    // 518 [index] reaches the colour handlers.
    void OnEvent(u32 code, const ZrFlashValue* args, u32 count) override;

    // Method 516 with one text: "0xRRGGBB" without leading zeros per colour, "-1" for a colour of alpha byte 0,
    // joined by ","; nothing for an empty palette.
    void SetPalette(const std::vector<ZrColorAlpha>& colours);
    // The text SetPalette sends.
    static ZrString16 PaletteText(const std::vector<ZrColorAlpha>& colours);
    // Method 515 [n].
    void SetSelectedIndex(u32 index);
    void AddColorHandler(const ZrGuiHandler& handler) { ListAdd(m_kColorHandlers, handler); }
    void RemoveColorHandler(const ZrGuiHandler& handler) { ListRemove(m_kColorHandlers, handler); }

private:
    ZrDelegateList m_kColorHandlers;
};
