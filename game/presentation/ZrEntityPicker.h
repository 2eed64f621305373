// ZrEntityPicker: the entities of a level that a cursor may pick or a selection rectangle may take: every entity
// whose scene object joins the level while the picker listens and that may be picked at that moment, once each;
// an entity leaves the list with its scene object. Least form: the list and the two rules.
#pragma once

#include "core/ZrRefPtr.h"

#include <vector>

class ZrEntity;
class ZrLevel;

class ZrEntityPicker
{
public:
    ZrEntityPicker() = default;
    virtual ~ZrEntityPicker();
    ZrEntityPicker(const ZrEntityPicker&) = delete;
    ZrEntityPicker& operator=(const ZrEntityPicker&) = delete;

    // Listens to the level's scene objects; one level at a time.
    void Subscribe(ZrLevel* level);
    void Unsubscribe();

    // Whether an entity joins the list; all do here.
    virtual bool CanPick(const ZrEntity* entity) const;
    // Whether a hit on the entity counts for selection: its scene object is visible.
    virtual bool CanSelect(const ZrEntity* entity) const;

    // Adds an entity that may be picked, once.
    void AddEntity(ZrEntity* entity);
    void RemoveEntity(const ZrEntity* entity);
    const std::vector<ZrEntity*>& GetEntities() const { return m_aEntities; }

private:
    static void OnObjectAttached(void* self, void* object, void* level);
    static void OnObjectDetached(void* self, void* object, void* level);

    ZrLevel* m_pLevel = nullptr;
    // Not counted: an entity leaves with its scene object.
    std::vector<ZrEntity*> m_aEntities;
};
