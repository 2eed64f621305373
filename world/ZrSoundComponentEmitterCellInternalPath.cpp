// ZrSoundComponentEmitterCellInternalPath: the least form's point, the scene object's root position.
#include "world/ZrSoundComponentEmitterCellInternalPath.h"

#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"

ZrVec3 ZrSoundComponentEmitterCellInternalPath::GetPosition(const ZrVec3&) const
{
    ZrSceneGraphNode* node = m_pSceneObject ? m_pSceneObject->GetSceneGraphRoot() : nullptr;
    return node ? node->GetWorldTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}
