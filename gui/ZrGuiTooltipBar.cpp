// ZrGuiTooltipBar: the bar's binding to its window.
#include "gui/ZrGuiTooltipBar.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTooltipBar, "ZrGuiTooltipBar", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiTooltipBar, 6, nullptr)

void ZrGuiTooltipBar::BindToParent()
{
    if (!GetParent())
        return;
    ZrFlashValue name;
    name.SetString(Descriptor::Widen(GetParent()->GetName()));
    CallFlashMethod(METHOD_BIND_TO_PARENT, &name, 1);
}
