// ZrPhysicsCloth: a physics object standing for one cloth of a physics file, whose simulated vertices go into a
// mesh of a game entity. Its least form keeps its own copy of the file's cloth description, which the flag and
// group setters edit; the SDK cloth, the target mesh and the attachments come with levels that carry physics, so
// until then a cloth has no SDK cloth (never sleeping, no target).
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "physics/ZrPhysXStream.h"
#include "physics/ZrPhysicsObject.h"
#include "platform/ZrTypes.h"
#include "platform/physics/ZrPhysXSdk.h"
#include "rtti/ZrRttiGenericType.h"

#include <memory>
#include <vector>

class ZrEntity;
class ZrGameStream;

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

    ZrPhysicsCloth() = default;
    ~ZrPhysicsCloth() override = default;

    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    // Takes the file's cloth (counted) and a copy of its description; null clears both.
    void BindStreamCloth(ZrPhysXStreamCloth* cloth);
    ZrPhysXStreamCloth* GetStreamCloth() const { return m_spStreamCloth.Get(); }
    // The cloth's own description, or null before it is bound.
    NxClothDesc* GetDesc() const { return m_pDesc.get(); }

    u16 GetCollisionGroup() const { return m_pDesc ? m_pDesc->collisionGroup : 0; }
    void SetCollisionGroup(u16 group)
    {
        if (m_pDesc)
            m_pDesc->collisionGroup = group;
    }
    // True when every bit of the flag is set.
    bool IsClothFlagSet(ClothFlag flag) const { return m_pDesc && (m_pDesc->flags & flag) == flag; }
    void SetClothFlag(ClothFlag flag, bool set);
    bool IsSleeping() const { return false; }
    ZrEntity* GetTargetEntity() const { return nullptr; }

    bool InitializePhysicsData() override { return true; }
    bool LinkPhysicsData() override { return true; }
    bool ReleasePhysicsData() override { return true; }

private:
    ZrRefPtr<ZrPhysXStreamCloth> m_spStreamCloth;
    std::unique_ptr<NxClothDesc> m_pDesc;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPhysicsCloth::ClothFlag);
