// ZrTestNamedNode: an entity's model given one named child node, for the code that looks a node up by name.
#pragma once

#include "platform/ZrTypes.h"
#include "app/ZrEntity.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnPoint3.h"
#include "engine/main/EnSharedString.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"

// A new model set on the entity, with a child node of the name at the place under its root (its world place once
// the root is updated); null where the root holds no engine node.
inline EnNode* ZrTestAddNamedNode(ZrEntity* entity, const char* name, const EnPoint3& at)
{
    ZrRefPtr<ZrModel> model(new ZrModel());
    entity->SetSceneObject(model.Get());
    auto* root = EnDynamicCast<EnNode>(entity->GetSceneGraphRoot()->GetEngineObject());
    if (!root)
        return nullptr;
    auto* child = new EnNode;
    child->SetName(EnFixedString(name));
    child->SetTranslate(at);
    root->AttachChild(child);
    root->Update(0.0f);
    return root;
}
