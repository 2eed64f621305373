// ZrGuiBreadcrumbLabel: pushing and popping crumbs.
#include "gui/ZrGuiBreadcrumbLabel.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiBreadcrumbLabel, "ZrGuiBreadcrumbLabel", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiBreadcrumbLabel, 6, nullptr)

void ZrGuiBreadcrumbLabel::PushCrumb(const ZrStringBase16& text)
{
    ZrFlashValue value;
    value.SetString(text);
    CallFlashMethod(METHOD_PUSH, &value, 1);
}

void ZrGuiBreadcrumbLabel::PopCrumb()
{
    CallFlashMethod(METHOD_POP, nullptr, 0);
}
