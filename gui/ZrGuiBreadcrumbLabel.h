// ZrGuiBreadcrumbLabel: the path line of the open main-menu sub-windows; the menu pushes and pops crumbs.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiBreadcrumbLabel : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EBreadcrumbCode : u32
    {
        METHOD_PUSH = 256,
        METHOD_POP = 257,
    };
    // Method 256 [text].
    void PushCrumb(const ZrStringBase16& text);
    // Method 257 without arguments, also on an empty path.
    void PopCrumb();
};
