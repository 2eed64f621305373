// ZrGuiPanel: the panel's cascades, label play and window-name propagation.
#include "gui/ZrGuiPanel.h"

#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiClassIndex.h"
#include "gui/ZrGuiSelectableWidget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiPanel, "ZrGuiPanel", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiPanel, 6,
                             nullptr)

void ZrGuiPanel::SetDisabled(bool disabled)
{
    ZrGuiWidget::SetDisabled(disabled);
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            child->SetDisabled(disabled);
}

void ZrGuiPanel::SetVisible(bool visible)
{
    ZrGuiWidget::SetVisible(visible);
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            child->ApplyParentVisibility(visible);
}

void ZrGuiPanel::ApplyParentVisibility(bool parentVisible)
{
    ZrGuiWidget::ApplyParentVisibility(parentVisible);
    for (u32 i = 0; i < GetChildCount(); ++i)
        if (ZrGuiWidget* child = ZrRttiKindCast<ZrGuiWidget>(GetChild(i)))
            child->ApplyParentVisibility(parentVisible);
}

void ZrGuiPanel::PlayLabel(const ZrStringBase16& label)
{
    ZrFlashValue value;
    value.SetString(label);
    CallFlashMethod(METHOD_PLAY_LABEL, &value, 1);
}

void ZrGuiPanel::PropagateWindowName(const ZrStringBase8& name)
{
    const bool visible = ReadVisible();
    for (u32 i = 0; i < GetChildCount(); ++i) {
        ZrGuiObject* child = GetChild(i);
        if (ZrGuiSelectableWidget* selectable = ZrRttiKindCast<ZrGuiSelectableWidget>(child))
            selectable->SetWindowName(name);
        else if (ZrGuiPanel* panel = ZrRttiKindCast<ZrGuiPanel>(child))
            panel->PropagateWindowName(name);
        else if (ZrGuiButtonGroup* group = ZrRttiKindCast<ZrGuiButtonGroup>(child))
            group->SetWindowName(name);
        if (!visible)
            if (ZrGuiWidget* widget = ZrRttiKindCast<ZrGuiWidget>(child))
                widget->ApplyParentVisibility(false);
    }
}
