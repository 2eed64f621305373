// EnIndexStreamLock: scoped read access to a mesh's index data; a mesh without an index stream offers its first
// vertex stream instead, so that its users take the vertices in order.
#pragma once

#include "engine/mesh/EnMesh.h"

class EnIndexStreamLock
{
public:
    // Locks the index stream with the mask (every user passes LOCK_READ); nothing is locked without one.
    EnIndexStreamLock(const EnMesh* pkMesh, u8 uLock);
    virtual ~EnIndexStreamLock();
    EnIndexStreamLock(const EnIndexStreamLock&) = delete;
    EnIndexStreamLock& operator=(const EnIndexStreamLock&) = delete;

    // The index stream's reference, else the first vertex stream's; null when the mesh has neither.
    EnDataStreamRef* GetDataStreamRef() const { return m_pkRef; }
    // The index field; format 0xFFFFFFFF and offset 0 without an index stream.
    const EnDataStreamElement& GetElement() const { return m_kElement; }
    u32 GetSubmeshCount() const { return m_uSubmeshes; }
    u32 GetPrimitiveType() const { return m_uPrimitive; }
    bool HasIndexStream() const { return m_bHasIndexStream; }
    // The locked index data; null when nothing is locked (no index stream, or the lock was refused).
    const u8* GetLockedData() const { return m_puData; }
    u8 GetLockMask() const { return m_uLock; }

private:
    EnDataStreamRef* m_pkRef = nullptr;
    EnDataStreamElement m_kElement;
    u32 m_uSubmeshes = 0;
    u32 m_uPrimitive = 0;
    bool m_bHasIndexStream = false;
    u8* m_puData = nullptr;
    u8 m_uLock = 0;
};
