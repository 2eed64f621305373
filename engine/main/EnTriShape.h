// EnTriShape: the legacy triangle and line geometry of older scene files: triangle lists with shared-normal groups,
// dynamic triangle lists, strips and lines, with their geometry objects. The mesh library converts them through
// the triangle accessors.
#pragma once

#include "engine/main/EnGeometry.h"

#include <atomic>

class EnTriShapeData : public EnTriBasedGeomData
{
    EN_DECLARE_RTTI(EnTriShapeData)
    EN_DECLARE_STREAM

public:
    struct SharedNormalGroup
    {
        u16 m_uCount = 0;
        u16* m_puIndices = nullptr; // null for an empty group
    };

    EnTriShapeData() = default;
    ~EnTriShapeData() override;

    void GetTriangleIndices(u16 i, u16& u0, u16& u1, u16& u2) const override;

    u32 GetTriListLength() const { return m_uTriListLength; }
    const u16* GetTriList() const { return m_puTriList; }
    // Takes over the list (engine allocator); three entries per triangle.
    void SetTriList(u32 uLength, u16* puList);
    u16 GetSharedNormalGroupCount() const { return m_uGroupCount; }
    const SharedNormalGroup* GetSharedNormalGroups() const { return m_pkGroups; }
    // Capacities of the index blocks, newest first (for tests of the growth rule).
    u32 GetIndexBlockCapacities(u32* puCapacities, u32 uMax) const;

    static EnObject* CreateObject(const char* const*, u32);

protected:
    void LoadShapeFields(EnStream& kStream);
    void SaveShapeFields(EnStream& kStream);
    bool ShapeFieldsEqual(EnTriShapeData* pk);
    void FreeShapeArrays();

private:
    struct IndexBlock
    {
        u16* m_puStorage;
        u32 m_uUsed;
        u32 m_uCapacity;
        IndexBlock* m_pkNext;
    };
    u16* TakeGroupSlots(u16 n);

    u32 m_uTriListLength = 0;
    u16* m_puTriList = nullptr;
    SharedNormalGroup* m_pkGroups = nullptr;
    u16 m_uGroupCount = 0;
    IndexBlock* m_pkBlocks = nullptr;
};

class EnTriShapeDynamicData : public EnTriShapeData
{
    EN_DECLARE_RTTI(EnTriShapeDynamicData)
    EN_DECLARE_STREAM

public:
    void SetActiveVertexCount(u16 u) override { m_uActiveVertices = u; }
    void SetVertexCount(u16 u) override { m_uVertices = u; }
    void SetActiveTriangleCount(u16 u) override { m_uActiveTriangles = u; }
    void SetTriangleCount(u16 u) override { m_uTriangles = u; }

    static EnObject* CreateObject(const char* const*, u32);
};

class EnTriStripsData : public EnTriBasedGeomData
{
    EN_DECLARE_RTTI(EnTriStripsData)
    EN_DECLARE_STREAM

public:
    EnTriStripsData() = default;
    ~EnTriStripsData() override;

    u32 GetBlockAllocationSize() const override;
    void SetTriangleCount(u16 u) override
    {
        EnTriBasedGeomData::SetTriangleCount(u);
        m_uCursor.store(0, std::memory_order_relaxed); // the cursor's strip may now pass the count
    }
    // Walks the strips from where the last lookup stopped when i lies at or after it, so reading every triangle
    // in order is linear. A triangle of the cursor's strip is answered inline, without a walk or a store.
    void GetTriangleIndices(u16 i, u16& u0, u16& u1, u16& u2) const final
    {
        const u64 uCursor = m_uCursor.load(std::memory_order_relaxed);
        const u32 uLocal = u32(i) - u32((uCursor >> 16) & 0xFFFF);
        if (uLocal < u32(uCursor >> 32)) {
            // Every strip before the cursor's holds two indices more than triangles, so the triangle's first index
            // sits at i + 2 x strip. Odd triangles swap their first two indices to keep the winding.
            const u16* p = m_puStripLists + i + 2u * u32(uCursor & 0xFFFF);
            const u16 uA = p[0], uB = p[1];
            const bool bOdd = (uLocal & 1) != 0;
            u0 = bOdd ? uB : uA;
            u1 = bOdd ? uA : uB;
            u2 = p[2];
            return;
        }
        WalkToTriangle(i, u0, u1, u2);
    }

    u16 GetStripCount() const { return m_uStrips; }
    const u16* GetStripLengths() const { return m_puStripLengths; }
    const u16* GetStripLists() const { return m_puStripLists; }
    // Strip count x 2 + triangle count, in 16 bits as files store it.
    u16 GetStripListLength() const { return u16(2u * m_uStrips + m_uTriangles); }
    // Takes over both arrays (engine allocator); the triangle count becomes the sum of (length - 2).
    void SetStrips(u16 uStrips, u16* puLengths, u16* puLists);

    static EnObject* CreateObject(const char* const*, u32);

private:
    void FreeStrips();
    void WalkToTriangle(u16 i, u16& u0, u16& u1, u16& u2) const;

    u16 m_uStrips = 0;
    u16* m_puStripLengths = nullptr;
    u16* m_puStripLists = nullptr;
    // The strip walk's cursor: strip, its first triangle and its triangle count, 16 bits each in one word, so that
    // concurrent readers each see a whole cursor (at worst one that makes them walk further). A count of 0 sends
    // every lookup to the walk; only the walk sets a count, after its checks of both arrays, and never past the
    // triangle count.
    mutable std::atomic<u64> m_uCursor{0};
};

class EnLinesData : public EnGeometryData
{
    EN_DECLARE_RTTI(EnLinesData)
    EN_DECLARE_STREAM

public:
    ~EnLinesData() override;
    // One byte per vertex: non-zero joins vertex i to vertex i + 1.
    const u8* GetFlags() const { return m_puFlags; }
    void SetFlags(u8* puFlags);

    static EnObject* CreateObject(const char* const*, u32);

private:
    u8* m_puFlags = nullptr;
};

class EnTriShape : public EnTriBasedGeom
{
    EN_DECLARE_RTTI(EnTriShape)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

class EnTriStrips : public EnTriBasedGeom
{
    EN_DECLARE_RTTI(EnTriStrips)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

class EnLines : public EnGeometry
{
    EN_DECLARE_RTTI(EnLines)
    EN_DECLARE_STREAM
    EN_DECLARE_CLONING

public:
    static EnObject* CreateObject(const char* const*, u32);
};

// Defines the slots of a legacy geometry object that adds nothing to its base: create, clone, the four stream
// passes, equality and viewer strings (a title line when bTitle).
#define EN_IMPLEMENT_LEGACY_GEOMETRY(className, baseName, bTitle)                                                 \
    EN_IMPLEMENT_CREATE_AND_PASSES(className, baseName)                                                            \
    void className::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)                                     \
    {                                                                                                              \
        baseName::CopyMembers(pkClone, kProcess);                                                                  \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        baseName::StreamLoad(kStream);                                                                             \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        baseName::StreamSave(kStream);                                                                             \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return baseName::IsEqual(pkOther);                                                                         \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        baseName::GetViewerStrings(pkStrings);                                                                     \
        if (bTitle)                                                                                                \
            EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                     \
    }
