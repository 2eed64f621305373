// ZrEffect: the scene objects an effect affects, kept in step with their own effect sets.
#include "scene/ZrEffect.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEffect, "ZrEffect", ZrSceneObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEffect, 6, nullptr)

ZrEffect::ZrEffect() = default;

ZrEffect::~ZrEffect()
{
    DetachFromAll();
}

bool ZrEffect::AttachToSceneObject(ZrSceneObject* object)
{
    if (!object || object == this || std::find(m_kObjects.begin(), m_kObjects.end(), object) != m_kObjects.end())
        return false;
    const bool attached = object->AttachEffect(this);
    m_kObjects.push_back(object);
    return attached;
}

bool ZrEffect::DetachFromSceneObject(ZrSceneObject* object)
{
    auto found = std::find(m_kObjects.begin(), m_kObjects.end(), object);
    if (found == m_kObjects.end())
        return false;
    m_kObjects.erase(found);
    return object->DetachEffect(this, false);
}

void ZrEffect::DetachFromAll()
{
    while (!m_kObjects.empty())
        DetachFromSceneObject(m_kObjects.back());
}
