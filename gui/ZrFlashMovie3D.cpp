// ZrFlashMovie3D: its class descriptor and the bridge movie's 3D form.
#include "gui/ZrFlashMovie3D.h"

#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashMovie3D, "ZrFlashMovie3D", ZrFlashMovie, RTTI_MODULE_GUI, CLASS_INDEX_ZrFlashMovie3D,
                             ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrFlashMovie3D::ZrFlashMovie3D(EnGFxMovie3D* bridge) : ZrFlashMovie(bridge)
{
    (void)m_pReserved;
}

EnGFxMovie3D* ZrFlashMovie3D::GetBridgeMovie3D() const
{
    return static_cast<EnGFxMovie3D*>(m_pkBridge);
}
