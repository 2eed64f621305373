// ZrGuiInterface: the interface classes' descriptors and the GUI file load of a program without a Flash player.
#include "gui/ZrGui2dInterface.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterface, "ZrGuiInterface", ZrRefObjectShutdown, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiInterface, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui2dInterface, "ZrGui2dInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGui2dInterface, 6, nullptr)

ZrRefPtr<ZrGuiObject> ZrGuiInterface::LoadGuiFile(const ZrPath& path)
{
    m_kLastGuiFile = path;
    return ZrRefPtr<ZrGuiObject>();
}
