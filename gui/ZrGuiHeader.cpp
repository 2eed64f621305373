// ZrGuiHeader: the header's binding to its window.
#include "gui/ZrGuiHeader.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiHeader, "ZrGuiHeader", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiHeader, 6,
                             nullptr)

void ZrGuiHeader::BindToParent()
{
    if (!GetParent())
        return;
    ZrFlashValue name;
    name.SetString(Descriptor::Widen(GetParent()->GetName()));
    CallFlashMethod(METHOD_BIND_TO_PARENT, &name, 1);
}
