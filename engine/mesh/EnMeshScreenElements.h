// EnMeshScreenElements: a mesh of flat screen-space polygons (overlays, full-screen quads): each polygon a fan of
// vertices with its own triangles, added at run time and addressed by a handle; its streams are its own and grow in
// steps, and a caller writing many polygons can keep them all locked meanwhile.
#pragma once

#include "engine/mesh/EnMesh.h"

#include <vector>

class EnMeshScreenElements : public EnMesh
{
    EN_DECLARE_RTTI(EnMeshScreenElements)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static constexpr u16 FREE = 0xFFFF;
    // Counts are stored as u16: no polygon may take the vertices or indices past this.
    static constexpr u32 MAX_COUNT = 0xFFFF;

    struct Polygon
    {
        u16 m_uVertices = 0;
        u16 m_uFirstVertex = 0;
        u16 m_uTriangles = 0;
        u16 m_uFirstIndex = 0;
    };

    // Capacities and steps not positive become 1 (triangles: 3 indices); the colour format is BGRA bytes when
    // forced or on the Direct3D 9 renderer, else four floats.
    EnMeshScreenElements(bool bNormals, bool bColors, u16 uTextureSets, i32 iMaxPolygons = 1, i32 iPolygonStep = 1,
                         i32 iMaxVertices = 4, i32 iVertexStep = 4, i32 iMaxTriangles = 2, i32 iTriangleStep = 2,
                         u8 uAccess = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE |
                                      EnDataStream::ACCESS_GPU_READ,
                         bool bForceBGRA = false);
    ~EnMeshScreenElements() override;
    static EnObject* CreateObject(const char* const*, u32);

    // The new polygon's handle, or -1: fewer than three vertices, triangles without a list, or vertices or indices
    // past 65,535 (nothing changes then). Without a list the polygon is a fan of n - 2 triangles; a list's entries
    // are relative to the polygon's first vertex.
    i32 Insert(u16 uVertices, u16 uTriangles = 0, const u32* puTriangles = nullptr);
    bool IsValid(i32 iHandle) const;
    const Polygon* GetPolygon(i32 iHandle) const;
    // Corners (x, y), (x, y + h), (x + w, y + h), (x + w, y) of a four-vertex polygon.
    bool SetRectangle(i32 iHandle, f32 fX, f32 fY, f32 fWidth, f32 fHeight);
    bool SetTextures(i32 iHandle, u32 uSet, f32 fLeft, f32 fTop, f32 fRight, f32 fBottom);
    // Vertex count × 2 floats.
    bool SetTextureArray(i32 iHandle, u32 uSet, const f32* pfCoordinates);
    void LockAllStreams(u8 uLock);
    void UnlockAllStreams();
    void* LockTexCoords(u32 uSet, u8 uLock);
    void UnlockTexCoords(u32 uSet, u8 uLock);
    void UpdateBound();
    virtual u32 GetNumTextureSets() const { return m_uTextureSets; }

    EnDataStream* GetPositionStream() const;
    EnDataStream* GetNormalStream() const;
    EnDataStream* GetColorStream() const;
    EnDataStream* GetTexCoordStream(u32 uSet) const;
    EnDataStream* GetIndexStream() const;
    void RefreshStreamFlags();

    u16 GetPolygonCount() const { return m_usPQuantity; }
    u16 GetMaxPolygonCount() const { return m_usMaxPQuantity; }
    u16 GetMaxVertexCount() const { return m_usMaxVQuantity; }
    u16 GetMaxIndexCount() const { return m_usMaxIQuantity; }
    u32 GetVertexCountInUse() const;
    u32 GetIndexCountInUse() const;
    u32 GetColorFormat() const { return m_eColorFormat; }
    bool IsBoundOutOfDate() const { return m_bBoundNeedsUpdate; }
    void SetMaxPolygonCount(u16 u) { m_usMaxPQuantity = u; }
    void SetPolygonCount(u16 u) { m_usPQuantity = u; }
    void SetMaxVertexCount(u16 u) { m_usMaxVQuantity = u; }
    void SetMaxIndexCount(u16 u) { m_usMaxIQuantity = u; }
    // The growth steps of polygons, vertices and indices (0 becomes 1, 1 and 3).
    void SetGrowBy(u16 uPolygons, u16 uVertices, u16 uIndices)
    {
        m_usPGrowBy = uPolygons ? uPolygons : 1;
        m_usVGrowBy = uVertices ? uVertices : 1;
        m_usIGrowBy = uIndices ? uIndices : 3;
    }
    void SetPolygonArray(const Polygon* pk, u32 uCount);
    void SetIndexerArray(const u16* pu, u32 uCount);

private:
    EnMeshScreenElements();
    EnDataStream* FindOwnStream(const char* pcName, u32 uIndex, u32 uFormat) const;
    // False when the count would pass 65,535.
    bool GrowVertices(u32 uRequired);
    bool GrowIndices(u32 uRequired);
    static u32 GrownCapacity(u32 uCapacity, u32 uStep, u32 uRequired);
    void ResizeStream(EnDataStream* pkStream, u32 uElementSize, u32 uCount);
    void SetVertexCount(u32 uCount);
    void SetIndexCount(u32 uCount);

    std::vector<Polygon> m_akPolygon;
    std::vector<u16> m_ausPIndexer;
    u16 m_usMaxPQuantity = 0;
    u16 m_usPGrowBy = 1;
    u16 m_usPQuantity = 0;
    u16 m_usMaxVQuantity = 0;
    u16 m_usVGrowBy = 1;
    u16 m_usMaxIQuantity = 0;
    u16 m_usIGrowBy = 3;
    u32 m_eColorFormat = EnDataStreamElement::F_FLOAT32_4;
    bool m_bBoundNeedsUpdate = false;
    bool m_bHasNormals = false;
    bool m_bHasColors = false;
    u32 m_uTextureSets = 0;
    // While all streams are locked.
    f32* m_pfLockedPositions = nullptr;
    void* m_pvLockedColors = nullptr;
    f32* m_pfLockedNormals = nullptr;
    u16* m_puLockedIndices = nullptr;
    std::vector<f32*> m_kLockedTexCoords;
    u8 m_uLockMask = 0;
    bool m_bLockedAll = false;
};
