// ZrGuiLoadButton, ZrGuiRadioKitIconButton and ZrGuiRadioLogoButton: the values they send, length-checked.
#include "gui/ZrGuiLoadButton.h"

#include "core/ZrLogger.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiTeamLogoNew.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiLoadButton, "ZrGuiLoadButton", ZrGuiRadioButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiLoadButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiRadioKitIconButton, "ZrGuiRadioKitIconButton", ZrGuiRadioButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiRadioKitIconButton, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiRadioLogoButton, "ZrGuiRadioLogoButton", ZrGuiRadioButton, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiRadioLogoButton, 6, nullptr)

bool ZrGuiLoadButton::SetSlotInfo(const u8* logo, u32 logoSize, const ZrString16 (&texts)[SLOT_TEXT_COUNT], bool flag)
{
    if (!logo || logoSize < ZrGuiTeamLogoNew::LOGO_BYTES) {
        ZR_LOG_WARNING("ZrGuiLoadButton %s: a logo description of %u bytes, not %u\n", GetName().CStr(), logoSize,
                       ZrGuiTeamLogoNew::LOGO_BYTES);
        return false;
    }
    std::vector<ZrFlashValue> card(SLOT_TEXT_COUNT + 2);
    ZrGuiTeamLogoNew::BuildLogoValueCopy(logo, card[0]);
    for (u32 i = 0; i < SLOT_TEXT_COUNT; ++i) {
        if (texts[i].Length() > MAX_SLOT_TEXT) {
            ZR_LOG_WARNING("ZrGuiLoadButton %s: slot text %u of %u units cut to %u\n", GetName().CStr(), i,
                           texts[i].Length(), static_cast<u32>(MAX_SLOT_TEXT));
            card[i + 1].SetString(ZrConstString16(texts[i].CStr(), MAX_SLOT_TEXT));
        } else {
            card[i + 1].SetString(texts[i]);
        }
    }
    card[SLOT_TEXT_COUNT + 1].SetBool(flag);
    ZrFlashValue value;
    value.SetArray(card);
    CallFlashMethod(METHOD_SLOT_INFO, &value, 1);
    return true;
}

void ZrGuiLoadButton::Clear()
{
    CallFlashMethod(METHOD_CLEAR, nullptr, 0);
}

void ZrGuiLoadButton::ClearWithCaption(const ZrStringBase16& caption)
{
    ZrFlashValue text;
    text.SetString(caption);
    CallFlashMethod(METHOD_CLEAR, &text, 1);
}

ZrString16 ZrGuiRadioKitIconButton::KitText(const u8* kit, u32 size)
{
    ZrString8 hex;
    hex.SetHexBytes(kit, size);
    return Descriptor::Widen(hex);
}

bool ZrGuiRadioKitIconButton::SetKit(i32 index, const u8* kit, u32 size)
{
    if (!kit || (size != KIT_BYTES && size != EDITOR_KIT_BYTES)) {
        ZR_LOG_WARNING("ZrGuiRadioKitIconButton %s: kit data of %u bytes, not %u or %u\n", GetName().CStr(), size,
                       static_cast<u32>(KIT_BYTES), static_cast<u32>(EDITOR_KIT_BYTES));
        return false;
    }
    ZrFlashValue args[2];
    args[0].SetNumber(static_cast<f32>(index));
    args[1].SetString(KitText(kit, size));
    CallFlashMethod(METHOD_SET_KIT, args, 2);
    return true;
}

void ZrGuiRadioKitIconButton::Refresh()
{
    ZrFlashValue args[2];
    args[0].SetBool(false);
    args[1].SetBool(true);
    CallFlashMethod(METHOD_REFRESH, args, 2);
}

bool ZrGuiRadioLogoButton::SetLogo(const u8* logo, u32 size)
{
    if (!logo || size < ZrGuiTeamLogoNew::LOGO_BYTES) {
        ZR_LOG_WARNING("ZrGuiRadioLogoButton %s: a logo description of %u bytes, not %u\n", GetName().CStr(), size,
                       ZrGuiTeamLogoNew::LOGO_BYTES);
        return false;
    }
    ZrFlashValue crest;
    ZrGuiTeamLogoNew::BuildLogoValueCopy(logo, crest);
    CallFlashMethod(METHOD_SET_LOGO, &crest, 1);
    return true;
}
