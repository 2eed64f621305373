// SetTaggedObjectsVisibility: the objects filed under the tag's default parameter.
#include "world/ZrTaggedVisibility.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneObject.h"

#include <vector>

void SetTaggedObjectsVisibility(ZrLevel* level, ZrLabel8 tag, bool visible, u8 bits)
{
    const ZrGameplayInterpreter* interpreter = level ? level->GetGameplayInterpreter() : nullptr;
    if (!interpreter)
        return;
    std::vector<ZrObject*> objects;
    interpreter->CollectObjectsTaggedAs(tag, ZrLabel8(""), &objects);
    for (ZrObject* object : objects) {
        // An object that is both is an entity.
        if (const ZrEntity* entity = ZrEntity::DynamicCast(object)) {
            if (ZrSceneObject* sceneObject = entity->GetSceneObject())
                sceneObject->SetVisibility(visible, bits);
        } else if (ZrSceneObject* sceneObject = ZrSceneObject::DynamicCast(object)) {
            sceneObject->SetVisibility(visible, bits);
        }
    }
}
