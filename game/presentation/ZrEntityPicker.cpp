// ZrEntityPicker: the level's entities kept from its scene-object notifications.
#include "game/presentation/ZrEntityPicker.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrSceneObject.h"

#include <algorithm>

ZrEntityPicker::~ZrEntityPicker()
{
    Unsubscribe();
}

void ZrEntityPicker::Subscribe(ZrLevel* level)
{
    Unsubscribe();
    m_pLevel = level;
    if (!level)
        return;
    level->GetObjectAttachedDelegates().Add(ZrDelegate(this, &OnObjectAttached));
    level->GetObjectDetachedDelegates().Add(ZrDelegate(this, &OnObjectDetached));
}

void ZrEntityPicker::Unsubscribe()
{
    if (m_pLevel) {
        m_pLevel->GetObjectAttachedDelegates().Remove(ZrDelegate(this, &OnObjectAttached));
        m_pLevel->GetObjectDetachedDelegates().Remove(ZrDelegate(this, &OnObjectDetached));
    }
    m_pLevel = nullptr;
    m_aEntities.clear();
}

bool ZrEntityPicker::CanPick(const ZrEntity*) const
{
    return true;
}

bool ZrEntityPicker::CanSelect(const ZrEntity* entity) const
{
    ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
    return object && object->Prop_GetVisible();
}

void ZrEntityPicker::AddEntity(ZrEntity* entity)
{
    if (entity && CanPick(entity) && std::find(m_aEntities.begin(), m_aEntities.end(), entity) == m_aEntities.end())
        m_aEntities.push_back(entity);
}

void ZrEntityPicker::RemoveEntity(const ZrEntity* entity)
{
    m_aEntities.erase(std::remove(m_aEntities.begin(), m_aEntities.end(), entity), m_aEntities.end());
}

void ZrEntityPicker::OnObjectAttached(void* self, void* object, void*)
{
    if (ZrEntity* entity = static_cast<ZrSceneObject*>(object)->GetEntity())
        static_cast<ZrEntityPicker*>(self)->AddEntity(entity);
}

void ZrEntityPicker::OnObjectDetached(void* self, void* object, void*)
{
    if (ZrEntity* entity = static_cast<ZrSceneObject*>(object)->GetEntity())
        static_cast<ZrEntityPicker*>(self)->RemoveEntity(entity);
}
