// ZrGameplayInterpreter: the registry of a level's named objects, which scripts and game code query by name label,
// by tag and by tag parameter without comparing a string.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrLabel.h"
#include "core/ZrMutex.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrScriptSymbolTable.h"

#include <vector>

class ZrEntity;
class ZrObject;
class ZrSceneObject;

class ZrGameplayInterpreter : public ZrRefObject
{
public:
    ZrGameplayInterpreter() = default;
    ZrGameplayInterpreter(const ZrGameplayInterpreter&) = delete;
    ZrGameplayInterpreter& operator=(const ZrGameplayInterpreter&) = delete;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Under the name label, the group's label (when given) and each tag; objects with an empty name are never
    // registered. The interpreter holds no reference: objects unregister before they die.
    void RegisterObject(ZrObject* object, ZrObject* group);
    void UnregisterObject(ZrObject* object, ZrObject* group);

    // Delegates called with (object, interpreter) after a registration and at the start of an unregistration.
    ZrDelegateList m_kObjectRegistered;
    ZrDelegateList m_kObjectUnregistered;

    //-----------------------------------------------------------------------------
    // queries (script methods); none logs
    //-----------------------------------------------------------------------------
    bool DoesObjectExists(ZrLabel8 name) const;
    bool IsObjectTaggedAs(ZrLabel8 name, ZrLabel8 tag, ZrLabel8 parameter) const;
    ZrObject* TryGetLevelObject(ZrLabel8 name) const;
    ZrObject* GetLevelObject(ZrLabel8 name) const { return TryGetLevelObject(name); }
    bool HasTagType(ZrLabel8 name, ZrLabel8 tag) const;
    // The empty label when the object or its tag is not registered.
    ZrLabel8 GetTagParam(ZrLabel8 name, ZrLabel8 tag) const;
    ZrObject* TryGetObjectTaggedAs(ZrLabel8 tag, ZrLabel8 parameter) const;
    ZrObject* GetObjectTaggedAs(ZrLabel8 tag, ZrLabel8 parameter) const { return TryGetObjectTaggedAs(tag, parameter); }
    ZrObject* GetLabeledObjectTaggedAs(ZrLabel8 tag, ZrLabel8 parameter, ZrLabel8 name) const;
    // Appends every object filed under (tag, parameter) that objects does not hold yet.
    void CollectObjectsTaggedAs(ZrLabel8 tag, ZrLabel8 parameter, std::vector<ZrObject*>* objects) const;
    // This very object (not just one of its name) is filed under (tag, parameter).
    bool IsObjectFiledUnder(const ZrObject* object, ZrLabel8 tag, ZrLabel8 parameter) const;
    // The object under the name when it is of the class named (activities, entities); null for the empty label.
    ZrObject* GetActivity(ZrLabel8 name) const;
    ZrObject* GetEntity(ZrLabel8 name) const;
    // The one of two volumes whose root is nearer to the entity, b on a tie; a null one gives the other.
    ZrObject* GetClosestObject(ZrEntity* entity, ZrSceneObject* a, ZrSceneObject* b) const;
    // The nearest target volume of the (tag, parameter) collection to the entity; null when none.
    ZrObject* GetClosestTargetVolumeToEntityTaggedAs(ZrObject* entity, ZrLabel8 tag, ZrLabel8 parameter) const;

    // The position of an entity (its translation), a scene object (its root's) or a scene-graph node (its world
    // translation); anything else logs "Invalid object" and leaves position as it was.
    static bool GetObjectPosition(ZrRttiVirtualObject* object, ZrVec3* position);

private:
    template <class T>
    using Vector = std::vector<T, ZrScriptStlAllocator<T>>;
    struct LabelHash
    {
        size_t operator()(u32 label) const { return label; }
    };
    template <class V>
    using LabelMap = std::unordered_map<u32, V, LabelHash, std::equal_to<u32>, ZrScriptStlAllocator<std::pair<const u32, V>>>;
    // Objects under each label; a second object of a label goes right after the first, which stays the one found.
    using MultiMap = LabelMap<Vector<ZrObject*>>;

    static void Insert(MultiMap& map, u32 label, ZrObject* object);
    static void Erase(MultiMap& map, u32 label, ZrObject* object);
    static bool Contains(const MultiMap& map, u32 label);
    const MultiMap* FindTagged(ZrLabel8 tag, ZrLabel8 parameter) const;
    ZrObject* FindOfClass(ZrLabel8 name, const char* className) const;

    MultiMap m_kNames;
    LabelMap<LabelMap<MultiMap>> m_kTags;
    LabelMap<MultiMap> m_kGroups;
    LabelMap<LabelMap<u32>> m_kParameters;
    ZrMutex m_kMutex;
};
