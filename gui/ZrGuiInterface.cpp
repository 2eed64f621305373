// ZrGuiInterface: the interface classes' descriptors and the GUI file load of a program without a Flash player.
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGui3dInterface.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterface, "ZrGuiInterface", ZrBaseGuiInterfaceClass, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiInterface, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui2dInterface, "ZrGui2dInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGui2dInterface, 6, nullptr)

ZrRefPtr<ZrGuiObject> ZrGuiInterface::LoadGuiFile(const ZrPath& path)
{
    m_kLastGuiFile = path;
    return ZrRefPtr<ZrGuiObject>();
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGui3dInterface, "ZrGui3dInterface", ZrGuiInterface, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGui3dInterface, 6, nullptr)

ZrRefPtr<ZrGuiWidget> ZrGui3dInterface::LoadLayout(const ZrPath& path, const ZrStringBase8& rootPanel,
                                                   const ZrStringBase8& mesh)
{
    ZrRefPtr<ZrGuiWidget> layout = ZrGuiLayout::Load(path, rootPanel);
    if (layout) {
        m_kMeshes.push_back(ZrString8(mesh));
        m_kLayouts.push_back(layout);
    }
    return layout;
}

ZrGuiWidget* ZrGui3dInterface::FindLayoutWidget(const ZrStringBase8& name) const
{
    const ZrString8 wanted(name);
    for (const ZrRefPtr<ZrGuiWidget>& layout : m_kLayouts) {
        if (layout->GetName() == wanted)
            return layout.Get();
        if (ZrGuiWidget* found = layout->FindChild(name))
            return found;
    }
    return nullptr;
}
