// EnScreenGeometry: the legacy screen-space classes of older scene files. Sections:
//   1. Screen elements: EnScreenElementsData / EnScreenElements, screen-aligned polygon lists (converted to meshes
//      elsewhere)
//   2. Element geometry: EnScreenElementPool, EnScreenGeometryData / EnScreenGeometry, the older element geometry
//   3. Polygons and textures: EnScreenPolygon, EnScreenTexture, free-standing polygons and rectangles cut from a
//      texture
//   4. Screen-space camera: EnScreenSpaceCamera, a camera owning lists of the two
#pragma once

#include "engine/main/EnCamera.h"
#include "engine/main/EnTriShape.h"

//-----------------------------------------------------------------------------
// 1. Screen elements
//-----------------------------------------------------------------------------

class EnScreenElementsData : public EnTriShapeData
{
    EN_DECLARE_RTTI(EnScreenElementsData)
    EN_DECLARE_STREAM

public:
    struct Polygon
    {
        u16 m_uVertices;
        u16 m_uFirstVertex;
        u16 m_uTriangles;
        u16 m_uFirstIndex;
    };
    static constexpr u16 FREE_HANDLE = 0xFFFF;

    ~EnScreenElementsData() override;

    u16 GetPolygonCapacity() const { return m_uPolygonCapacity; }
    u16 GetPolygonCount() const { return m_uPolygons; }
    const Polygon* GetPolygons() const { return m_pkPolygons; }
    const u16* GetIndexTable() const { return m_puIndexTable; }
    // Empty arrays of the capacity; every handle free.
    void SetPolygonCapacity(u16 uCapacity, u16 uGrowBy);
    u16 GetVertexCapacity() const { return m_uVertexCapacity; }
    u16 GetIndexCapacity() const { return m_uIndexCapacity; }
    u16 GetPolygonGrowBy() const { return m_uPolygonGrowBy; }
    u16 GetVertexGrowBy() const { return m_uVertexGrowBy; }
    u16 GetIndexGrowBy() const { return m_uIndexGrowBy; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreePolygons();

    Polygon* m_pkPolygons = nullptr;
    u16* m_puIndexTable = nullptr;
    u16 m_uPolygonCapacity = 0;
    u16 m_uPolygonGrowBy = 0;
    u16 m_uPolygons = 0;
    u16 m_uVertexCapacity = 0;
    u16 m_uVertexGrowBy = 0;
    u16 m_uIndexCapacity = 0;
    u16 m_uIndexGrowBy = 0;
};

class EnScreenElements : public EnTriShape
{
    EN_DECLARE_RTTI(EnScreenElements)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

//-----------------------------------------------------------------------------
// 2. Element geometry
//-----------------------------------------------------------------------------

struct EnScreenElement
{
    u16 m_uVertices = 0;
    u16 m_uTextureSets = 0;
    f32* m_pfVertices = nullptr;  // two floats per vertex
    EnColorA* m_pkColors = nullptr;
    f32* m_pfTextures = nullptr;  // two floats per vertex and set

    void FreeArrays();
};

// The process-wide pool of screen elements, alive while the main library runs: blocks of 8, 16, 32, ...
class EnScreenElementPool
{
public:
    static void Create();
    static void Destroy();
    // Null when the library is not running.
    static EnScreenElement* Take();
    static void Give(EnScreenElement* pk);
    // Sizes of the blocks allocated so far, oldest first; the answer is their number.
    static u32 GetBlockSizes(u32* puSizes, u32 uMax);
};

class EnScreenGeometryData : public EnTriShapeData
{
    EN_DECLARE_RTTI(EnScreenGeometryData)
    EN_DECLARE_STREAM

public:
    EnScreenGeometryData() : m_kElements(4, 4) {}
    ~EnScreenGeometryData() override;

    bool GetPixelAccurate() const { return m_bPixelAccurate; }
    void SetPixelAccurate(bool b) { m_bPixelAccurate = b; }
    u32 GetElementSlots() const { return m_kElements.GetSize(); }
    EnScreenElement* GetElement(u32 i) const { return m_kElements.GetAt(i); }
    // A pooled element in the slot (null slot for null); the arrays are taken over.
    void SetElement(u32 i, u16 uVertices, u16 uTextureSets, f32* pfVertices, EnColorA* pkColors, f32* pfTextures);

    static EnObject* CreateObject(const char* const*, u32);

private:
    void ReturnElements();

    bool m_bPixelAccurate = false;
    EnPtrArray<EnScreenElement> m_kElements;
};

class EnScreenGeometry : public EnTriShape
{
    EN_DECLARE_RTTI(EnScreenGeometry)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

//-----------------------------------------------------------------------------
// 3. Polygons and textures
//-----------------------------------------------------------------------------

class EnScreenPolygon : public EnObject
{
    EN_DECLARE_RTTI(EnScreenPolygon)
    EN_DECLARE_STREAM

public:
    EnScreenPolygon();
    ~EnScreenPolygon() override;
    // The clone holds the same properties and no vertices.
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    EnPropertyState* GetPropertyState() const { return m_spState; }
    u16 GetVertexCount() const { return m_uVertices; }
    // Takes over the arrays (engine allocator); textures and colours may be null.
    void SetVertices(u16 uVertices, EnPoint3* pkVertex, f32* pfTexture, EnColorA* pkColor);

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreeArrays();

    EnPointer<EnPropertyState> m_spState;
    u16 m_uVertices = 0;
    EnPoint3* m_pkVertex = nullptr;
    f32* m_pfTexture = nullptr;
    EnColorA* m_pkColor = nullptr;
};

class EnScreenTexture : public EnObject
{
    EN_DECLARE_RTTI(EnScreenTexture)
    EN_DECLARE_STREAM

public:
    // Six values kept in stream order (position, size and texel position), then a colour.
    struct ScreenRect
    {
        u16 m_auValues[6] = {};
        EnColorA m_kColor;
    };

    ~EnScreenTexture() override;
    void AddRect(const ScreenRect& k);
    u32 GetRectCount() const { return m_uRects; }
    const ScreenRect& GetRect(u32 i) const { return m_pkRects[i]; }
    EnObject* GetTexture() const { return m_spTexture; }
    // Only objects of the texture kind are kept.
    void SetTexture(EnObject* pk);

    static EnObject* CreateObject(const char* const*, u32);

private:
    ScreenRect* m_pkRects = nullptr;
    u32 m_uRects = 0;
    u32 m_uRectCapacity = 0;
    EnPointer<EnObject> m_spTexture;
};

//-----------------------------------------------------------------------------
// 4. Screen-space camera
//-----------------------------------------------------------------------------

class EnScreenSpaceCamera : public EnCamera
{
    EN_DECLARE_RTTI(EnScreenSpaceCamera)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    EnScreenSpaceCamera();

    EnObjectArray<EnScreenPolygon>& GetPolygons() { return m_kPolygons; }
    EnObjectArray<EnScreenTexture>& GetTextures() { return m_kTextures; }

    static EnObject* CreateObject(const char* const*, u32);

private:
    EnObjectArray<EnScreenPolygon> m_kPolygons;
    EnObjectArray<EnScreenTexture> m_kTextures;
};
