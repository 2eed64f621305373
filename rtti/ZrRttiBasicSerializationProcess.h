// ZrRttiBasicSerializationProcess: collects an object graph as regions of raw chunks and pointer chunks; the
// default process below writes a finished graph as records through overridable writer operations.
#pragma once

#include "rtti/ZrRttiProcess.h"

class ZrRttiGenericType;

class ZrRttiBasicSerializationProcess : public ZrRttiSerializationProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EChunk : u32
    {
        CHUNK_RAW = 0,
        CHUNK_POINTER = 1,
    };
    // Raw chunk: header then m_uBytes bytes, padded to 8. Pointer chunk: header with the address, no bytes.
    struct Chunk
    {
        u32 m_uKind;
        const ZrRttiGenericType* m_pType;
        u32 m_uCount;
        u32 m_uBytes;
        const void* m_pAddress;
    };
    // One object or array whose memory was collected.
    struct Region
    {
        u8* m_pStart;
        u64 m_uSize;
        u32 m_uIndex;
        bool m_bArray;
        bool m_bFinished;
        u32 m_uCount;
        const ZrRttiGenericType* m_pType;
        u8* m_pChunks;
        u32 m_uUsed;
        u32 m_uCapacity;
    };

    ZrRttiBasicSerializationProcess() = default;
    ~ZrRttiBasicSerializationProcess() override;

    // Collects one object: begin region with its most-derived class, its walker, end region.
    void Serialize(const ZrRttiGenericType* type, const void* object);
    void SerializeArray(const ZrRttiGenericType* type, const void* array, u32 count);

    void WritePrimitive(const ZrRttiGenericType* type, const void* data, u32 count) override;
    void WriteObject(const ZrRttiGenericType* type, const void* data, u32 count) override;
    void WritePointer(const ZrRttiGenericType* type, const void* pointer) override;
    void WritePointerArray(const ZrRttiGenericType* type, const void* pointer, u32 count) override;
    bool BeginRegion(const ZrRttiGenericType* type, const void* address) override;
    bool BeginArrayRegion(const ZrRttiGenericType* type, const void* address, u32 count) override;
    bool EndRegion() override;
    u32 GetPointerMode(const ZrRttiGenericType* type, const void* pointer, u32 count, bool isArray) override;
    void NoteType(const ZrRttiGenericType* type) override;

    u32 GetFinishedCount() const { return m_kFinished.m_uCount; }
    Region* GetFinished(u32 index) const { return m_kFinished.m_pItems[index]; }
    // The finished region whose range holds address, or null.
    Region* FindRegion(const void* address) const;
    const void* GetOutermostAddress() const { return m_pOutermost; }
    const ZrRttiGenericType* GetOutermostType() const { return m_pOutermostType; }
    // -1 for a single object.
    i32 GetOutermostCount() const { return m_iOutermostCount; }

    // Walks the chunks of a region: the chunk at offset, and the offset of the next one.
    static const Chunk* ChunkAt(const Region* region, u32 offset);
    static u32 NextChunk(const Region* region, u32 offset);
    static const u8* ChunkBytes(const Chunk* chunk) { return reinterpret_cast<const u8*>(chunk + 1); }

protected:
    // Called when the outermost region has finished; the regions stay until FreeRegions.
    virtual void OnOutermostFinished() {}
    void FreeRegions();

private:
    bool Begin(const ZrRttiGenericType* type, const void* address, u32 count, bool isArray);
    void* AppendChunk(u32 kind, const ZrRttiGenericType* type, u32 count, u32 bytes, const void* address);
    void Follow(const ZrRttiGenericType* type, const void* pointer, u32 count, bool isArray);

    Region* m_pCurrent = nullptr;
    ZrRttiProcessList<Region*> m_kStack;
    ZrRttiProcessList<Region*> m_kSorted; // by start address
    ZrRttiProcessList<Region*> m_kFinished;
    const void* m_pOutermost = nullptr;
    const ZrRttiGenericType* m_pOutermostType = nullptr;
    i32 m_iOutermostCount = -1;
    bool m_bLoggedNoRegion = false;
};

class ZrRttiDefaultSerializationProcess : public ZrRttiBasicSerializationProcess
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 VERSION = 2;

    ZrRttiDefaultSerializationProcess() = default;
    ~ZrRttiDefaultSerializationProcess() override;

    void NoteType(const ZrRttiGenericType* type) override;

    // Record writers, in stream order; the default ones write nothing.
    virtual void WriteHeader(u32 version, const ZrRttiGenericType* rootType, u32 rootIndex, u32 rootOffset,
                             u32 rootCount);
    virtual void WriteEnd();
    virtual void WriteTypeEntry(const ZrRttiGenericType* type);
    virtual void WriteObjectEntry(u32 index, const ZrRttiGenericType* type, u32 count, bool isArray);
    virtual void WriteObjectDataBegin(u32 index);
    virtual void WriteObjectDataEnd();
    virtual void WriteRawData(const ZrRttiGenericType* type, const void* data, u32 count);
    // A null target (index -1) is a null pointer.
    virtual void WriteReference(const ZrRttiGenericType* type, i32 targetIndex, u32 offset);

    u32 GetTypeCount() const { return m_kTypes.m_uCount; }
    const ZrRttiGenericType* GetType(u32 index) const { return m_kTypes.m_pItems[index]; }

protected:
    void OnOutermostFinished() override;

private:
    void WriteGraph();

    ZrRttiProcessList<const ZrRttiGenericType*> m_kTypes;
};
