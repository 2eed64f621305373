// ZrBaseInterfaceEntity: its class record; only the icon entities derived from it are created.
#include "scene/ZrBaseInterfaceEntity.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

// Not creatable by name: the icon classes are.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBaseInterfaceEntity, "ZrBaseInterfaceEntity", ZrEntity, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrBaseInterfaceEntity, 7, nullptr)

ZrBaseInterfaceEntity::ZrBaseInterfaceEntity() = default;

ZrBaseInterfaceEntity::~ZrBaseInterfaceEntity() = default;
