// ZrGuiMultiIcon: the icon shown.
#include "gui/ZrGuiMultiIcon.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMultiIcon, "ZrGuiMultiIcon", ZrGuiWidget, RTTI_MODULE_GUI, CLASS_INDEX_ZrGuiMultiIcon,
                             6, nullptr)

void ZrGuiMultiIcon::SetIcon(u32 icon)
{
    m_uIcon = icon;
    ZrFlashValue frame;
    frame.SetNumber(static_cast<f32>(icon * m_uFramesPerIcon));
    CallFlashMethod(METHOD_SHOW_FRAME, &frame, 1);
}
