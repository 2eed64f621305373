// ZrEngineControllerManager: the owner of one animated entity's engine controller manager. Least form until the
// engine animation lands: it keeps the node it animates, the cumulative flag (honoured only where an accumulation
// root stands under the node), the animation time and the accumulated root-motion transform; it plays no sequence.
#pragma once

#include "core/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrTransform.h"

class EnAVObject;
class EnNode;
class ZrEntity;
class ZrSceneGraphNode;
class ZrUpdateContext;

class ZrEngineControllerManager : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Over the node's engine object, for the entity, starting at the time. Asked for cumulative animation, the
    // manager is cumulative only when an accumulation root is found under the node.
    ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative, f32 time);
    ~ZrEngineControllerManager() override;

    bool IsCumulative() const { return m_bCumulative; }
    f32 GetTime() const { return m_fTime; }
    ZrEntity* GetEntity() const { return m_pEntity; }
    // The node animated; null once detached or released.
    ZrSceneGraphNode* GetNode() const { return m_pNode; }
    bool IsReleased() const { return m_bReleased; }
    u32 GetUpdateCount() const { return m_uUpdates; }

    // The time becomes the context's update time.
    void Update(ZrUpdateContext& context);
    // Leaves the node's controllers; the manager animates nothing after it.
    void DetachFromNode();
    // Final: forgets node and entity. The counted release keeps its name beside it.
    void Release();
    using ZrRefObject::Release;

    // The accumulated root motion. Setting it moves the accumulation root (scale taken as its absolute value).
    const ZrTransform& GetAccumTransform() const { return m_kAccum; }
    void SetAccumTransform(const ZrTransform& transform);
    EnNode* GetAccumRoot() const { return m_pAccumRoot; }

    // Depth first, parent before children: the first node with a child named after it plus " NonAccum".
    static EnNode* FindAccumRoot(EnAVObject* object);

private:
    ZrEntity* m_pEntity;
    ZrSceneGraphNode* m_pNode;
    EnNode* m_pAccumRoot = nullptr; // held by the node's engine tree
    ZrTransform m_kAccum;
    f32 m_fTime;
    u32 m_uUpdates = 0;
    bool m_bCumulative = false;
    bool m_bReleased = false;
};
