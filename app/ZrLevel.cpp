// ZrLevel: construction of the level's interpreter and the class's reflection.
#include "app/ZrLevel.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevel, "ZrLevel", ZrComponentsTarget, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrLevel, 6,
                             nullptr)

ZrLevel::ZrLevel() : m_kGameplayInterpreter(new ZrGameplayInterpreter()) {}

ZrLevel::~ZrLevel() = default;
