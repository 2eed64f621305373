// ZrGuiLoadButton: a save slot's radio button that shows a slot card (crest, seven texts, a flag); beside it the
// other radio buttons of the customisation menus: a kit swatch (ZrGuiRadioKitIconButton) and a crest
// (ZrGuiRadioLogoButton).
#pragma once

#include "gui/ZrGuiRadioButton.h"

class ZrGuiLoadButton : public ZrGuiRadioButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELoadButtonCode : u32
    {
        METHOD_SLOT_INFO = 768,
        METHOD_CLEAR = 769,
        SLOT_TEXT_COUNT = 7,
        // Longest slot text sent; longer ones are cut with one line.
        MAX_SLOT_TEXT = 256,
    };

    // Method 768 with [crest, the seven texts in order, flag]; false (logged, nothing sent) for a logo description
    // shorter than 48 bytes.
    bool SetSlotInfo(const u8* logo, u32 logoSize, const ZrString16 (&texts)[SLOT_TEXT_COUNT], bool flag);
    // Method 769 without arguments.
    void Clear();
    // Method 769 with one text: the blank card reads it where the first text stands (the save page's free slot).
    void ClearWithCaption(const ZrStringBase16& caption);
};

class ZrGuiRadioKitIconButton : public ZrGuiRadioButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EKitCode : u32
    {
        METHOD_SET_KIT = 520,
        METHOD_REFRESH = 521,
        KIT_BYTES = 64,
        // The kit editor's whole generation code.
        EDITOR_KIT_BYTES = 100,
    };

    // Method 520 [index, "0x" and two upper-case hex digits per byte]; false (logged, nothing sent) unless the kit
    // data is exactly 64 bytes (a squad's kit) or 100 (the kit editor's code).
    bool SetKit(i32 index, const u8* kit, u32 size);
    // The kit text SetKit sends.
    static ZrString16 KitText(const u8* kit, u32 size = KIT_BYTES);
    // Method 521 [false, true].
    void Refresh();
};

class ZrGuiRadioLogoButton : public ZrGuiRadioButton
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ELogoButtonCode : u32
    {
        METHOD_SET_LOGO = 520,
    };
    // Method 520 [crest]; false (logged, nothing sent) for a description shorter than 48 bytes.
    bool SetLogo(const u8* logo, u32 size);
};
