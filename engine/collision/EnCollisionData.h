// EnCollisionData: the collision library's collision object of a spatial object: how it is tested, its bounding
// volume in model space and placed in the world, its velocities, its collide callback and a pointer for the game.
// EnCollisionSet holds the objects a collision group tests; EnCollisionSDM registers the library.
#pragma once

#include "engine/collision/EnBoundingVolume.h"
#include "engine/main/EnCollisionObject.h"

#include <vector>

// The one argument of a collide callback.
class EnMesh;
class EnTriangleBoxTree;

struct EnIntersectionRecord
{
    EnAVObject* m_apkReported[2] = {};
    EnAVObject* m_apkObject[2] = {};
    f32 m_fTime = 0.0f;
    EnPoint3 m_kPoint;
    EnPoint3 m_akNormal[2];
    const EnPoint3* const* m_appkTriangle[2] = {};
};

class EnCollisionData : public EnCollisionObject
{
    EN_DECLARE_RTTI(EnCollisionData)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    enum ECollisionMode : u32
    {
        NOTEST = 0,
        USE_OBB = 1,
        USE_TRI = 2,
        USE_ABV = 4,
        USE_ENBOUND = 8,
    };
    enum EPropagationMode : u32
    {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3,
    };
    // Answers 0 to go on testing.
    using CollideCallback = i32 (*)(EnIntersectionRecord& kRecord);

    explicit EnCollisionData(EnAVObject* pkSceneObject = nullptr);
    ~EnCollisionData() override;

    // Takes ownership; the world volume becomes a placed copy (none for null).
    void SetModelABV(EnBoundingVolume* pkVolume);
    EnBoundingVolume* GetModelABV() const { return m_pkModelABV; }
    EnBoundingVolume* GetWorldABV() const { return m_pkWorldABV; }
    // Hands the model volume over without deleting it; the world volume goes.
    EnBoundingVolume* ReleaseModelABV();

    void RecreateWorldData() override {}
    // Places the world volume from the model volume and the scene object's world transform.
    void UpdateWorldData() override;

    u32 GetCollisionMode() const { return m_eCollisionMode; }
    void SetCollisionMode(u32 eMode) { m_eCollisionMode = eMode; }
    u32 GetPropagationMode() const { return m_ePropagationMode; }
    void SetPropagationMode(u32 eMode) { m_ePropagationMode = eMode; }
    const EnPoint3& GetWorldVelocity() const { return m_kWorldVelocity; }
    void SetWorldVelocity(const EnPoint3& k) { m_kWorldVelocity = k; }
    CollideCallback GetCollideCallback() const { return m_pfnCollideCallback; }
    void SetCollideCallback(CollideCallback pfn) { m_pfnCollideCallback = pfn; }
    void* GetUserData() const { return m_pvUserData; }
    void SetUserData(void* pv) { m_pvUserData = pv; }
    bool GetReportAlways() const { return m_bReportAlways; }
    void SetReportAlways(bool b) { m_bReportAlways = b; }

    // Called on the data that receives a report. The callbacks run only with report-always or when neither mode
    // propagates on success or failure: side 0's, then side 1's on the exchanged record. 0 when both answer 0, 1
    // when either answers 1, else 2.
    i32 ReportIntersection(EnIntersectionRecord& kRecord, u32 ePropagation0, u32 ePropagation1);

    // The mesh's positions in world space, for triangle tests: made once (none for a mesh of more than 65,535
    // vertices, which the 16-bit count cannot hold), brought up to date after each world update.
    void CreateWorldVertices();
    void UpdateWorldVertices();
    const EnPoint3* GetWorldVertices() const { return m_kWorldVertices.empty() ? nullptr : m_kWorldVertices.data(); }
    u16 GetWorldVertexCount() const { return m_usWorldVertexCount; }
    u16 GetTriangleCount() const { return m_usTriangleCount; }

    // The mesh's box tree over its world vertices, made once (world vertices first when missing); none for a mesh
    // without world vertices or triangles. A clone of data with a tree builds its own over its own mesh.
    void CreateTriangleTree(i32 iThreshold);
    EnTriangleBoxTree* GetTriangleTree() const { return m_pkTriangleTree; }
    // Null without vertices, for a primitive type other than lists and strips, or without triangles.
    static EnTriangleBoxTree* BuildTriangleTree(const EnMesh* pkMesh, EnPoint3* pkWorldVertices, i32 iThreshold);
    // Both trees over the span, each with its data's velocity and its scene object's transform (the other data's
    // scene object is given); the tree search's answer.
    i32 FindTriangleTreeContacts(f32 fTime, EnCollisionData* pkOther, EnAVObject* pkReported0,
                                 EnAVObject* pkReported1, EnAVObject* pkOtherScene, i32 iDepth0, i32 iDepth1,
                                 bool& bFound);
    bool GetWorldVerticesDirty() const { return m_bWorldVerticesDirty; }
    // True the first time only: the walks of every step warn of a damaged mesh once.
    bool TakeTriangleWarning()
    {
        const bool b = !m_bTriangleWarningTaken;
        m_bTriangleWarningTaken = true;
        return b;
    }

    // "<prefix> = USE_OBB" and the rest, "<prefix> = UNKNOWN!!!" for another value; the caller frees the text.
    static char* GetCollisionModeText(const char* pcPrefix, u32 eMode);
    static char* GetPropagationModeText(const char* pcPrefix, u32 eMode);

    // The collision data of an object, or null.
    static EnCollisionData* Of(EnAVObject* pkObject);
    static EnObject* CreateObject(const char* const*, u32);

private:
    EnPoint3 m_kLocalVelocity;
    EnPoint3 m_kWorldVelocity;
    u32 m_ePropagationMode = PROPAGATE_ALWAYS;
    u32 m_eCollisionMode = NOTEST;
    EnBoundingVolume* m_pkModelABV = nullptr;
    EnBoundingVolume* m_pkWorldABV = nullptr;
    CollideCallback m_pfnCollideCallback = nullptr;
    std::vector<EnPoint3> m_kWorldVertices;
    EnTriangleBoxTree* m_pkTriangleTree = nullptr;
    bool m_bWorldVerticesDirty = false;
    bool m_bVerticesRefused = false;
    bool m_bTriangleWarningTaken = false;
    i32 m_iTreeThreshold = 1;
    u16 m_usWorldVertexCount = 0;
    u16 m_usTriangleCount = 0;
    bool m_bReportAlways = false;
    void* m_pvUserData = nullptr;
};

class EnMesh;
// The primitives of every submesh: the cached count for submesh 0, else each region's count by the primitive type.
u32 EnCollisionCountMeshTriangles(const EnMesh* pkMesh);

class EnCollisionSDM
{
public:
    EnCollisionSDM();
    static void Init();
    static void Shutdown();
};

// Registers the library when the first translation unit that includes this header starts.
static EnCollisionSDM s_kEnCollisionSDM;

// One side of a pair: the set member reported to the callbacks and the object being visited below it.
struct EnCollisionSetEntry
{
    // Set while this entry's own children wait for the other entry's children.
    bool m_bRecursing = false;
    i32 m_iKind = 2;
    EnAVObject* m_pkReported = nullptr;
    EnAVObject* m_pkNode = nullptr;
    // Handed to the triangle-tree search (negative: down to the triangles) and to the tree's build.
    i32 m_iDepthLimit = -1;
    i32 m_iSplitThreshold = 1;
    // Levels below the set member; the walk goes no deeper than MAX_LEVEL.
    u32 m_uLevel = 0;

    // The entry of a child: the same member and limits, the child as the object visited.
    EnCollisionSetEntry Child(EnAVObject* pkChild) const;
};

// The objects a collision group tests: active ones against every later active one and every passive one; passive
// ones never against each other. Each pair is walked by the collision traversal.
class EnCollisionSet
{
public:
    EN_DECLARE_ENGINE_NEW

    EnCollisionSet() = default;
    ~EnCollisionSet() { RemoveAll(); }
    EnCollisionSet(const EnCollisionSet&) = delete;
    EnCollisionSet& operator=(const EnCollisionSet&) = delete;

    // With bCreateData every mesh below the object without collision data gets data that tests its triangle tree
    // (USE_OBB) and never propagates. The two values are the entry's tree depth limit and split threshold.
    void AddActive(EnAVObject* pkObject, bool bCreateData = false, i32 iDepthLimit = -1, i32 iSplitThreshold = 1)
    {
        Add(m_kActive, pkObject, bCreateData, iDepthLimit, iSplitThreshold);
    }
    void AddPassive(EnAVObject* pkObject, bool bCreateData = false, i32 iDepthLimit = -1, i32 iSplitThreshold = 1)
    {
        Add(m_kPassive, pkObject, bCreateData, iDepthLimit, iSplitThreshold);
    }
    // The last entry takes the removed one's place.
    void RemoveActive(EnAVObject* pkObject) { Remove(m_kActive, pkObject); }
    void RemovePassive(EnAVObject* pkObject) { Remove(m_kPassive, pkObject); }
    void RemoveAll()
    {
        m_kActive.clear();
        m_kPassive.clear();
    }
    u32 GetActiveCount() const { return u32(m_kActive.size()); }
    u32 GetPassiveCount() const { return u32(m_kPassive.size()); }
    const EnCollisionSetEntry& GetActive(u32 u) const { return m_kActive[u]; }
    const EnCollisionSetEntry& GetPassive(u32 u) const { return m_kPassive[u]; }

    // Reports every contact of the step to the collide callbacks; a callback's stop ends its pair's walk.
    void FindCollisions(f32 fTime);

private:
    static void Add(std::vector<EnCollisionSetEntry>& kList, EnAVObject* pkObject, bool bCreateData,
                    i32 iDepthLimit, i32 iSplitThreshold);
    static void Remove(std::vector<EnCollisionSetEntry>& kList, EnAVObject* pkObject);

    std::vector<EnCollisionSetEntry> m_kActive;
    std::vector<EnCollisionSetEntry> m_kPassive;
};
