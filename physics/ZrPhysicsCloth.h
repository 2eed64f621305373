// ZrPhysicsCloth: a physics object standing for one cloth of a physics file, whose simulated vertices go into a
// mesh of a game entity. It keeps its own copy of the file's cloth description, which the flag and group setters
// edit, finds its target entity and mesh in the level, and records the attachments asked of it (the file's, matched
// when its scene links its objects, and the scripts') until its SDK cloth exists: the first update after a fetch
// builds that from the target mesh's streams and applies the record, later ones write the simulation back.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsObject.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXBullet.h"
#include "platform/physics/ZrPhysXSdk.h"
#include "rtti/ZrRttiGenericType.h"

#include <map>
#include <memory>
#include <vector>

class EnMesh;
class ZrEntity;
class ZrErrorContext;
class ZrGameStream;
class ZrMesh;
class ZrPhysicsActor;
class ZrPhysicsShape;
class ZrRttiVirtualClass;
class ZrVec3;

class ZrPhysicsCloth : public ZrPhysicsObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The SDK's cloth flag bits, as the files' NxClothFlag names give them.
    enum ClothFlag : u32
    {
        CF_PRESSURE = 0x1,
        CF_STATIC = 0x2,
        CF_DISABLE_COLLISION = 0x4,
        CF_SELFCOLLISION = 0x8,
        CF_VISUALIZATION = 0x10,
        CF_GRAVITY = 0x20,
        CF_BENDING = 0x40,
        CF_BENDING_ORTHO = 0x80,
        CF_DAMPING = 0x100,
        CF_COLLISION_TWOWAY = 0x200,
        CF_TRIANGLE_COLLISION = 0x800,
        CF_TEARABLE = 0x1000,
        CF_HARDWARE = 0x2000,
        CF_COMDAMPING = 0x4000,
        CF_VALIDBOUNDS = 0x8000,
        CF_FLUID_COLLISION = 0x10000,
        CF_DISABLE_DYNAMIC_CCD = 0x20000,
        CF_ADHERE = 0x40000,
    };

    // The physics file's cloth, and the optional "target" child: the entity ("entity", at most one name) and the
    // mesh of its model ("mesh").
    class Descriptor : public ZrPhysicsObject::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        bool StreamLoad(ZrGameStream& stream) override;
        bool StreamSave(ZrGameStream& stream) override;

        // An empty name clears the list.
        ZrString8 GetTargetEntity() const { return m_kTargetEntity.empty() ? ZrString8() : m_kTargetEntity[0]; }
        void SetTargetEntity(const ZrString8& name)
        {
            m_kTargetEntity.clear();
            if (!name.IsEmpty())
                m_kTargetEntity.push_back(name);
        }
        const ZrString8& GetTargetMesh() const { return m_strTargetMesh; }
        void SetTargetMesh(const ZrString8& name) { m_strTargetMesh = name; }

        std::vector<ZrString8> m_kTargetEntity;
        ZrString8 m_strTargetMesh;
    };

    // A shape attachment asked for before the SDK cloth exists.
    struct PendingShape
    {
        ZrRefPtr<ZrPhysicsShape> m_spShape;
        u32 m_uFlags = 0;
    };
    // Marks a recorded colliding-shapes request.
    static constexpr u32 PENDING_REQUEST = 0x80000000u;
    // The file's attachment flags.
    static constexpr u32 ATTACH_TWOWAY = 1, ATTACH_TEARABLE = 2;

    ZrPhysicsCloth();
    // The scene releases the SDK cloth first; the cloth mesh goes here when nothing did.
    ~ZrPhysicsCloth() override;

    // An instance of the class (null unless it is a cloth) bound to the stream cloth, with that target mesh and no
    // target entity.
    static ZrRefPtr<ZrPhysicsCloth> CreateFromStream(ZrRttiVirtualClass* type, ZrPhysXStreamCloth* cloth,
                                                     ZrMesh* targetMesh);
    // Loads the descriptor's file, binds its cloth and asks the level for the target entity.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Takes the file's cloth (counted) and a copy of its description, and drops the pending requests; null clears.
    void BindStreamCloth(ZrPhysXStreamCloth* cloth);
    ZrPhysXStreamCloth* GetStreamCloth() const { return m_spStreamCloth.Get(); }
    // The cloth's own description, or null before it is bound.
    NxClothDesc* GetDesc() const { return m_pDesc.get(); }

    // The SDK cloth's, or the description's before it exists.
    u16 GetCollisionGroup() const;
    void SetCollisionGroup(u16 group);
    // True when every bit of the flag is set.
    bool IsClothFlagSet(ClothFlag flag) const;
    void SetClothFlag(ClothFlag flag, bool set);

    // Recorded until the SDK cloth exists: a shape keeps the flags it was first asked with; one core actor.
    void AttachToShape(ZrPhysicsShape* shape, u32 flags);
    void AttachToCollidingShapes(u32 flags);
    void DetachFromShape(ZrPhysicsShape* shape);
    void AttachToCore(ZrPhysicsActor* actor, f32 impulseThreshold, f32 penetrationDepth, f32 maxDeformationDistance);
    // Each needs the SDK cloth; without it one warning.
    void AddForceAtVertex(const ZrVec3& force, u32 vertex, ForceMode mode);
    void AddForceAtPos(const ZrVec3& position, f32 magnitude, f32 radius, ForceMode mode);
    void AddDirectedForceAtPos(const ZrVec3& position, const ZrVec3& force, f32 radius, ForceMode mode);
    bool IsSleeping() const { return m_pNxCloth && m_pNxCloth->IsSleeping(); }
    void WakeUp(f32 wakeCounter);
    void PutToSleep();

    ZrEntity* GetTargetEntity() const { return m_pTargetEntity; }
    ZrMesh* GetTargetMesh() const { return m_pTargetMesh; }
    // True while the target mesh is to be found by name at the next update (its model had not loaded it).
    bool IsTargetMeshDeferred() const { return !m_strDeferredMesh.IsEmpty(); }
    // Moves the cloth into the new entity's physics objects component (made when missing); refused once the SDK
    // cloth exists.
    bool SetTargetEntity(ZrEntity* entity, ZrMesh* mesh);
    // The level's answer to the descriptor's target: the entity's model's mesh of that name.
    bool LinkTargetEntity(ZrObject* object, const ZrString8& meshName);

    // The pending requests: a shape's flags (0 when not recorded), the core actor and its values, the
    // colliding-shapes request (its flags with PENDING_REQUEST, or 0).
    u32 GetPendingShapeCount() const { return u32(m_kPendingShapes.size()); }
    u32 GetPendingShapeFlags(const ZrPhysicsShape* shape) const;
    ZrPhysicsActor* GetPendingCoreActor() const;
    const f32* GetPendingCoreParameters() const { return m_afPendingCore; }
    u32 GetPendingCollidingShapes() const { return m_uPendingColliding; }

    bool InitializePhysicsData() override { return true; }
    // Matches the file's attachments with the scene's actors and shapes by id and asks for each.
    bool LinkPhysicsData() override;
    // Releases the SDK cloth and its mesh; the buffers, the target and the pending requests stay.
    bool ReleasePhysicsData() override;

    // After every fetch of its scene: the first call creates the SDK cloth, every call writes the simulation into
    // the target mesh (when there is a target entity). A failed creation is tried again only for another mesh.
    void UpdateTargetMesh();
    // Builds the cloth mesh from the target mesh's streams, cooks it and creates the SDK cloth.
    bool CreateFromTargetMesh();
    NxCloth* GetNxCloth() const { return m_pNxCloth; }
    u32 GetVertexCount() const { return m_uVertexCount; }
    u32 GetIndexCount() const { return m_uIndexCount; }
    u32 GetDirtyFlags() const { return m_uDirtyFlags; }

private:
    void ClearPending();
    // Asks the new SDK cloth for what was recorded before it, then forgets the record.
    void ApplyPending();
    void WriteBack(EnMesh& mesh);
    // Writes the mesh's vertices as they were read at creation back into it.
    void RestoreMesh(EnMesh& mesh);

    ZrRefPtr<ZrPhysXStreamCloth> m_spStreamCloth;
    std::unique_ptr<NxClothDesc> m_pDesc;
    ZrEntity* m_pTargetEntity = nullptr; // not counted: its objects component holds the cloth
    ZrMesh* m_pTargetMesh = nullptr;     // not counted
    // Keyed by the shape's object id, so the order never depends on addresses.
    std::map<u32, PendingShape> m_kPendingShapes;
    ZrRefPtr<ZrPhysicsActor> m_spPendingCore;
    f32 m_afPendingCore[3] = {0.0f, 0.0f, 0.0f};
    u32 m_uPendingColliding = 0;
    NxCloth* m_pNxCloth = nullptr;
    NxClothMesh* m_pNxClothMesh = nullptr;
    // The receive buffers, sized once at creation.
    std::vector<NxVec3> m_kPositions, m_kNormals;
    std::vector<u32> m_kIndices;
    std::vector<NxVec3> m_kRestPositions, m_kRestNormals;
    u32 m_uVertexCount = 0, m_uIndexCount = 0, m_uDirtyFlags = 0;
    // The target mesh a creation failed for: not tried again, nor logged, until the target changes.
    // The target mesh's name while the linked entity's model had not loaded its meshes.
    ZrString8 m_strDeferredMesh;
    const ZrMesh* m_pFailedMesh = nullptr;
    bool m_bCreationFailed = false;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsCloth::ClothFlag);
