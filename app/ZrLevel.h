// ZrLevel: a level of the game; so far the components target that owns the level's gameplay interpreter, through
// which its objects are found by name and tag, its activities with the level's update order, and its scene objects,
// whose engine roots hang under the level's scene root.
#pragma once

#include "app/ZrComponentsTarget.h"
#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnNode.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrPriorityCollection.h"
#include "scene/ZrSceneObject.h"

#include <vector>

class ZrActivity;
class ZrSceneGraphNode;
class ZrSceneObject;
class ZrUpdateContext;

class ZrLevel : public ZrComponentsTarget
{
public:
    ZrLevel();
    ~ZrLevel() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Created with the level, lives as long as it.
    ZrGameplayInterpreter* GetGameplayInterpreter() const { return m_kGameplayInterpreter.Get(); }

    // Adds the activity, gives it the level and calls its level-attach hook; false when it is already here.
    bool AttachActivity(ZrActivity* activity, u32 priority = 0);
    // Removes the activity, calls its level-detach hook (not bulk) and clears its level.
    bool DetachActivity(ZrActivity* activity);
    // Every activity, each told that everything goes at once.
    void DetachAllActivities();
    ZrPriorityCollection& GetActivities() { return m_kActivities; }

    // One update step: the components' pre-update, the scene objects no entity owns, every running activity, the
    // components' update.
    void Update(ZrUpdateContext& context);

    // Tells the scene object it belongs to the level, keeps it and calls the object-attached delegates with it
    // (object, level); false (logged) when it is attached already.
    bool AttachEntity(ZrSceneObject* object);
    // The reverse; false (logged) when it is not attached.
    bool DetachEntity(ZrSceneObject* object);
    bool IsAttached(const ZrSceneObject* object) const;
    u32 GetSceneObjectCount() const { return u32(m_kSceneObjects.size()); }
    // Delegates of FunctionPointers2 form, called with the scene object and the level.
    ZrDelegateList& GetObjectAttachedDelegates() { return m_kObjectAttached; }
    ZrDelegateList& GetObjectDetachedDelegates() { return m_kObjectDetached; }

    // The engine root of a scene object goes under the level's scene root, is updated once at time 0 and has its
    // effects and properties refreshed.
    void AttachSceneRoot(ZrSceneGraphNode* root);
    // Takes it out again; effects and properties are refreshed when asked.
    void DetachSceneRoot(ZrSceneGraphNode* root, bool refreshEffects, bool refreshProperties);
    // Null until the first scene root comes.
    EnNode* GetSceneRoot() const { return m_spSceneRoot; }

private:
    ZrRefPtr<ZrGameplayInterpreter> m_kGameplayInterpreter;
    ZrPriorityCollection m_kActivities;
    std::vector<ZrRefPtr<ZrSceneObject>, ZrScriptStlAllocator<ZrRefPtr<ZrSceneObject>>> m_kSceneObjects;
    EnPointer<EnNode> m_spSceneRoot;
    ZrDelegateList m_kObjectAttached;
    ZrDelegateList m_kObjectDetached;
};
