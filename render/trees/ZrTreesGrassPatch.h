// ZrTreesGrassPatch.h: `ZrTreesGrassPiece` (name kept as registered: levels make it by this name), a patch of
// grass a level designer places to feed the grass map: the first mesh of its model gives height, density, size, type
// and tint A ("isFromTexture" false) or tint B (true); "calculateExtents" makes its mesh's bounds the map's. Ready
// after its first update.
#pragma once

#include "app/ZrEntity.h"
#include "engine/mesh/EnMesh.h"

class ZrTreesGrassPiece : public ZrEntity
{
public:
    class Descriptor : public ZrEntity::Descriptor
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();
        // Both optional (false when missing); both written.
        bool StreamLoadAttributes(ZrGameStream& stream) override;
        bool StreamSaveAttributes(ZrGameStream& stream) override;

        bool m_bIsFromTexture = false;
        bool m_bCalculateExtents = false;
    };

    ZrTreesGrassPiece() = default;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The entity's initialisation, the flags, then the trees manager's grass generator takes the patch.
    bool StreamInit(ZrDescriptor* descriptor, ZrErrorContext* context) override;
    void CreateDescriptor(ZrRefPtr<ZrDescriptor>& out) override;
    void OnUpdate(ZrUpdateContext& context) override;

    bool IsFromTexture() const { return m_bIsFromTexture; }
    bool CalculatesExtents() const { return m_bCalculateExtents; }
    bool IsReady() const { return m_bReady; }
    void SetFlags(bool fromTexture, bool calculateExtents)
    {
        m_bIsFromTexture = fromTexture;
        m_bCalculateExtents = calculateExtents;
    }
    void SetReady(bool ready) { m_bReady = ready; }
    // The model's first mesh, after updating its scene graph at time 0; a patch made in code (tools, tests)
    // carries its mesh directly. Null when there is none.
    EnMesh* FindMesh();
    void SetMesh(EnMesh* mesh) { m_spMesh = mesh; }

private:
    bool m_bIsFromTexture = false;
    bool m_bCalculateExtents = false;
    bool m_bReady = false;
    EnPointer<EnMesh> m_spMesh;
};
