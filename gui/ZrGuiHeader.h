// ZrGuiHeader: a window's header strip of items and breadcrumbs.
//
// Least form: the window's needs only (the class and BindToParent); its items, titles and breadcrumbs are still to
// come.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiHeader : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EHeaderCode : u32
    {
        METHOD_BIND_TO_PARENT = 257,
    };
    // Method 257 [the parent object's name]; nothing without a parent.
    void BindToParent();
};
