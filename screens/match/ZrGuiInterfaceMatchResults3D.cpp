// ZrGuiInterfaceMatchResults3D: the least form's registration and load.
#include "screens/match/ZrGuiInterfaceMatchResults3D.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchResults3D, "ZrGuiInterfaceMatchResults3D", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMatchResults3D,
                             6 | ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR, nullptr)

ZrGuiInterfaceMatchResults3D::ZrGuiInterfaceMatchResults3D(ZrLevel* level, const ZrDbRowRef& match) : m_kMatch(match)
{
    SetName(ZrString8("MatchResults3D"));
    SetLevel(level);
}

bool ZrGuiInterfaceMatchResults3D::Initialise()
{
    SetStatus(LOADED);
    return true;
}
