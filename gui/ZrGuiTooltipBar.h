// ZrGuiTooltipBar: a strip of icons and widgets that belongs to a window, which announces it at registration.
//
// Least form: the window's needs only (the class, its "type" through the widget base, BindToParent); the bar's own
// attributes and the building of its internal elements are still to come.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiTooltipBar : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETooltipBarCode : u32
    {
        METHOD_BIND_TO_PARENT = 259,
    };
    // Method 259 [the parent object's name]; nothing without a parent.
    void BindToParent();
};
