// ZrGuiCursor: the cursors' descriptors and the choice between them by the input device.
#include "gui/ZrGuiCursor.h"

#include "core/ZrSettings.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursor, "ZrGuiCursor", ZrGuiCursorInterface, RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiCursor, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursorJoypad, "ZrGuiCursorJoypad", ZrGuiCursor, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiCursorJoypad, 6, nullptr)

ZrRefPtr<ZrGuiCursor> ZrGuiCursor::CreateForInputDevice()
{
    ZrConstString8 mode;
    const bool joypad = ZrSettings::GetValue64("ZR_ENGINE_INPUT_DEVICE", 1, &mode) && mode.Length() == 6 &&
                        std::memcmp(mode.CStr(), "JOYPAD", 6) == 0;
    return joypad ? ZrRefPtr<ZrGuiCursor>(new ZrGuiCursorJoypad()) : ZrRefPtr<ZrGuiCursor>(new ZrGuiCursor());
}
