// ZrCollisionGroup: runs the engine's collision test between a set of scene objects for one step and gathers every
// intersection in game terms (scene objects, collision elements, time, point, normals), per group, object and element.
#pragma once

#include "core/ZrRefPtr.h"
#include "rtti/ZrRefObject.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrTransform.h"

#include <map>
#include <unordered_map>
#include <vector>

class EnCollisionSet;
struct EnIntersectionRecord;
class ZrSceneObject;

class ZrCollisionGroup
{
public:
    struct Intersection
    {
        ZrSceneObject* m_apSceneObject[2] = {};
        ZrCollisionObject::Element* m_apElement[2] = {};
        f32 m_fTime = 0.0f;
        ZrVec3 m_kPoint{0.0f, 0.0f, 0.0f};
        ZrVec3 m_akNormal[2] = {ZrVec3(0.0f, 0.0f, 0.0f), ZrVec3(0.0f, 0.0f, 0.0f)};
    };
    using IntersectionList = std::vector<Intersection>;

    // The engine node -> element binding of one collision object for this group.
    class ObjectData : public ZrRefObject
    {
    public:
        ZrRttiVirtualClass* GetRtti() const override;
        std::unordered_map<EnAVObject*, ZrCollisionObject::Element*> m_kElements;
    };
    // The intersections of the last test that involved one element.
    class ElementData : public ZrRefObject
    {
    public:
        ZrRttiVirtualClass* GetRtti() const override;
        IntersectionList m_kIntersections;
        ZrSceneObject* m_pSceneObject = nullptr;
    };

    class Data
    {
    public:
        static void Create(ZrCollisionGroup* group);
        static void Destroy(ZrCollisionGroup* group);
        static void AddObject(Data* data, ZrSceneObject* object);
        // Logs "object not in the set" for a stranger.
        static void RemoveObject(Data* data, ZrSceneObject* object);
        // Binds each new collision object's elements (once per collision object).
        static void UpdateObjectData(Data* data);
        static void ClearCollisions(Data* data);
        static void ClearObjects(Data* data);
        // The engine's report of one overlap, for the group under test.
        static void AddIntersect(const EnIntersectionRecord& record);

        EnCollisionSet* m_pEngineSet = nullptr;
        const void* m_pIdentity = nullptr;
        IntersectionList* m_pOutput = nullptr;
        // Ordered by address, colliders and collidees together.
        std::map<ZrSceneObject*, ZrRefPtr<ZrSceneObject>> m_kObjects;
    };

    ZrCollisionGroup() = default;
    ~ZrCollisionGroup();
    ZrCollisionGroup(const ZrCollisionGroup&) = delete;
    ZrCollisionGroup& operator=(const ZrCollisionGroup&) = delete;

    static void AddCollider(ZrSceneObject* object, ZrCollisionGroup* group);
    static void AddCollidee(ZrSceneObject* object, ZrCollisionGroup* group);
    static void RemoveCollider(ZrSceneObject* object, ZrCollisionGroup* group);
    static void RemoveCollidee(ZrSceneObject* object, ZrCollisionGroup* group);
    // Clears the last test's records, then fills out (and each element's list) with this step's intersections.
    static void TestCollisions(ZrCollisionGroup* group, f32 step, IntersectionList& out);

    Data* GetData() const { return m_pData; }
    // The key under which collision objects and elements keep this group's data.
    const void* GetIdentity() const { return this; }

private:
    Data* m_pData = nullptr;
};
