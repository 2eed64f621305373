// EnPrimitiveIndexLock: a read lock on a mesh's 16-bit index stream with cursors that walk its primitives
// (triangles, strips, lines, quads, points) submesh by submesh; the lock is given back when it is destroyed.
#pragma once

#include "engine/mesh/EnMesh.h"

// A position in a walk: read IndicesPerPrimitive() indices at the address (swapping the first two when alternating
// and odd), then Advance(); the walk ends when the address equals the end cursor's.
struct EnPrimitiveIndexCursor
{
    const u8* m_puAddress = nullptr;
    u32 m_uIndexBytes = 2;
    u32 m_uIndicesPerPrimitive = 0;
    u8 m_uAlternating = 0;
    u8 m_uParity = 0;
    u32 m_uIndicesPerPrimitive2 = 0;
    u32 m_uStep = 0;

    u16 GetIndex(u32 i) const
    {
        if (m_uAlternating && m_uParity && i < 2)
            i = 1 - i;
        u16 u;
        __builtin_memcpy(&u, m_puAddress + i * m_uIndexBytes, sizeof(u));
        return u;
    }
    void Advance()
    {
        m_puAddress += m_uStep * m_uIndexBytes;
        m_uParity ^= 1;
    }
    bool operator==(const EnPrimitiveIndexCursor& k) const { return m_puAddress == k.m_puAddress; }
    bool operator!=(const EnPrimitiveIndexCursor& k) const { return m_puAddress != k.m_puAddress; }
};

class EnPrimitiveIndexLock
{
public:
    // Locks the mesh's "INDEX" stream with the mask; nothing is locked when the mesh has none or refuses.
    EnPrimitiveIndexLock(const EnMesh* pkMesh, u8 uLock);
    virtual ~EnPrimitiveIndexLock();
    EnPrimitiveIndexLock(const EnPrimitiveIndexLock&) = delete;
    EnPrimitiveIndexLock& operator=(const EnPrimitiveIndexLock&) = delete;

    bool IndexBufferLocked() const { return m_puData != nullptr; }
    u32 GetPrimitiveType() const { return m_uPrimitive; }
    // Both cursors have a null address when nothing is locked or the submesh maps to no region.
    EnPrimitiveIndexCursor Begin(u32 uSubmesh) const;
    EnPrimitiveIndexCursor End(u32 uSubmesh) const;
    // Indices per primitive and step of a primitive type (0 and 0 for an unknown one).
    static void GetPrimitiveShape(u32 uType, u32& uPerPrimitive, u32& uStep, bool& bAlternating);

private:
    EnPrimitiveIndexCursor Cursor(u32 uElement) const;
    const EnDataStream::Region* Region(u32 uSubmesh) const;

    EnDataStreamRef* m_pkRef = nullptr;
    u32 m_uElementOffset = 0;
    u32 m_uPrimitive = 0;
    u8* m_puData = nullptr;
    u8 m_uLock = 0;
};
