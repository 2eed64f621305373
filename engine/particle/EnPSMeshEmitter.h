// EnPSMeshEmitter: the emitter that starts particles on the surface of meshes (a vertex, a triangle's centre or
// area, an edge's middle or length), skinned meshes through their skinning modifier's deformed vertices.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/particle/EnPSEmitter.h"

#include <vector>

class EnMesh;

namespace EnClassRecords
{
inline constexpr EnRTTI EnPSMeshEmitter{"EnPSMeshEmitter", &EnPSEmitter};
} // namespace EnClassRecords

class EnPSMeshEmitter : public EnPSEmitter
{
    EN_DECLARE_RTTI(EnPSMeshEmitter)

public:
    enum EEmitPoint : u32
    {
        EMIT_AT_VERTEX = 0,
        EMIT_AT_TRIANGLE_CENTRE = 1,
        EMIT_AT_EDGE_MIDPOINT = 2,
        EMIT_ON_TRIANGLE = 3,
        EMIT_ON_EDGE = 4,
    };
    enum EEmitVelocity : u32
    {
        VELOCITY_ALONG_NORMAL = 0,
        VELOCITY_RANDOM = 1,
        VELOCITY_ALONG_AXIS = 2,
    };

    EnPSMeshEmitter() = default;
    // The converted older emitter's settings; the first mesh is added when usable.
    EnPSMeshEmitter(const EnPSEmitter& kSettings, EnMesh* pkMesh, u32 uEmitPoint, u32 uEmitVelocity,
                    const EnPoint3& kEmitAxis);
    static EnObject* CreateObject(const char* const*, u32);

    // False (nothing added) for a mesh whose primitives or streams the emitter cannot read.
    bool AddMesh(EnMesh* pkMesh);
    static bool IsMeshUsable(const EnMesh* pkMesh);
    u32 GetMeshCount() const { return u32(m_kMeshes.size()); }
    EnMesh* GetMeshAt(u32 i) const { return i < m_kMeshes.size() ? m_kMeshes[i] : nullptr; }

    EnPoint3 m_kEmitAxis = EnPoint3(1.0f, 0.0f, 0.0f);
    u32 m_uEmitPoint = EMIT_AT_VERTEX;
    u32 m_uEmitVelocity = VELOCITY_ALONG_NORMAL;

    bool ComputeParticleStart(EnPSParticleSystem* pkSystem, EnPoint3& kPosition, EnPoint3& kVelocity) override;

    void StreamLoad(EnStream& kStream) override;
    void StreamSave(EnStream& kStream) override;
    bool IsEqual(EnObject* pkOther) override;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    void ProcessClone(EnCloningProcess& kProcess) override;
    // Meshes that the load does not keep are let go (left null) before they are freed.
    void PostLinkObject(EnStream& kStream) override;

private:
    // Not owned: scene objects of the same graph that outlive the emitter.
    std::vector<EnMesh*> m_kMeshes;
    // Held from the load until PostLinkObject: the stream may free them first otherwise.
    std::vector<EnPointer<EnObject>> m_kLoadHolds;
};
