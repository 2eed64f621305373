// ZrGuiPanel: the widget that groups others: disabling and visibility cascade to its direct child widgets, it plays
// named sequences of its clip, and it passes its window's name down to the widgets inside it.
#pragma once

#include "gui/ZrGuiWidget.h"

class ZrGuiPanel : public ZrGuiWidget
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPanelCode : u32
    {
        METHOD_PLAY_LABEL = 259,
    };

    // Each does the widget's own part, then calls the direct child widgets in order (SetVisible and
    // ApplyParentVisibility both reach them through ApplyParentVisibility); deeper widgets are reached through
    // their own panels.
    void SetDisabled(bool disabled) override;
    void SetVisible(bool visible) override;
    void ApplyParentVisibility(bool parentVisible) override;

    // Method 259 [label].
    void PlayLabel(const ZrStringBase16& label);
    // Reads the node's visibility, then hands the name to the selectable widgets, panels and button groups among
    // the direct children; a panel read as hidden hides every child widget.
    void PropagateWindowName(const ZrStringBase8& name);
};
