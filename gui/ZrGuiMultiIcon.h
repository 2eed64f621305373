// ZrGuiMultiIcon: an icon strip that shows one frame range of its node's movie clip: icon n is the frames from
// n x frames per icon on (method 256).
//
// Least form for the in-world audio console: the icon and the frames per icon; the descriptor's starting icon comes
// with the widget library.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiMultiIcon : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EMultiIconCode : u32
    {
        METHOD_SHOW_FRAME = 256,
        DEFAULT_FRAMES_PER_ICON = 10,
    };

    // Method 256 with [icon x frames per icon]; the icon is remembered.
    void SetIcon(u32 icon);
    u32 GetIcon() const { return m_uIcon; }
    void SetFramesPerIcon(u32 frames) { m_uFramesPerIcon = frames; }
    u32 GetFramesPerIcon() const { return m_uFramesPerIcon; }

private:
    u32 m_uFramesPerIcon = DEFAULT_FRAMES_PER_ICON;
    u32 m_uIcon = 0;
};
