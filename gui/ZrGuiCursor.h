// ZrGuiCursor: the club screens' pointer interface the mouse moves, and ZrGuiCursorJoypad, the one a stick moves; both
// are cursor interfaces of the game module. Least form: a cursor counts its resets and has no element to draw in 3D.
#pragma once

#include "gui/ZrGuiCursorInterface.h"

class ZrGuiCursor : public ZrGuiCursorInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Back to its resting place and look (after the display changed).
    void Reset() { ++m_uResetCount; }
    u32 GetResetCount() const { return m_uResetCount; }
    // The element the cursor view draws over the 3D overlay; none until the movie exists.
    virtual ZrGuiObject* Get3dScreenElement() const { return nullptr; }
    virtual bool IsJoypad() const { return false; }

    // The joypad cursor when the input device setting is "JOYPAD", else the mouse cursor.
    static ZrRefPtr<ZrGuiCursor> CreateForInputDevice();

private:
    u32 m_uResetCount = 0;
};

class ZrGuiCursorJoypad : public ZrGuiCursor
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsJoypad() const override { return true; }
};
