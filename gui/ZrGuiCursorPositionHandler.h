// ZrGuiCursorPositionHandler: the widget that marks a cursor movie's hotspot, the point of the movie that stands on
// the pointer's pixel; its properties 256 and 257 give where it stands inside the movie.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiCursorPositionHandler : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPositionCode : u32
    {
        PROPERTY_X = 256,
        PROPERTY_Y = 257,
    };
};
