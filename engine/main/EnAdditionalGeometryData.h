// EnAdditionalGeometryData: per-vertex attributes of legacy geometry beyond positions, normals, colours and
// texture coordinates, as typed streams placed in byte blocks; the file records each block's component sizes so
// that a reader of the other byte order can swap them.
#pragma once

#include "engine/main/EnObject.h"

class EnAdditionalGeometryData : public EnObject
{
    EN_DECLARE_RTTI(EnAdditionalGeometryData)
    EN_DECLARE_STREAM

public:
    enum EType : u32
    {
        AGD_ENTYPE_INVALID = 0,
        AGD_ENTYPE_FLOAT1 = 1,
        AGD_ENTYPE_FLOAT2 = 2,
        AGD_ENTYPE_FLOAT3 = 3,
        AGD_ENTYPE_FLOAT4 = 4,
        AGD_ENTYPE_UBYTE4 = 28,
        AGD_ENTYPE_COUNT = 33,
    };
    static constexpr u8 FLAG_KEEP = 0x01;
    static constexpr u8 CONSISTENCY_MASK = 0x06;
    static constexpr u8 CONSISTENCY_MUTABLE = 0x02;
    static constexpr u8 CONSISTENCY_VOLATILE = 0x04;

    struct DataStream
    {
        u8 m_uFlags = CONSISTENCY_MUTABLE;
        u32 m_uType = 0;
        u32 m_uUnitSize = 0;
        u32 m_uTotalSize = 0;
        u32 m_uStride = 0;
        u32 m_uBlockIndex = 0;
        u32 m_uBlockOffset = 0;
    };
    struct DataBlock
    {
        u32 m_uSize = 0;
        u8* m_puData = nullptr;
    };

    EnAdditionalGeometryData() : m_kBlocks(0, 1) {}
    ~EnAdditionalGeometryData() override;

    // Components of a type (0 outside 1..32) and their size in bytes.
    static u32 GetComponentCount(u32 uType);
    static u32 GetComponentSize(u32 uType);
    static const char* GetTypeName(u32 uType);

    u16 GetVertexCount() const { return m_uVertices; }
    void SetVertexCount(u16 u) { m_uVertices = u; }
    // Replaces the stream records with n new ones.
    void SetDataStreamCount(u32 n);
    u32 GetDataStreamCount() const { return m_uStreams; }
    DataStream* GetDataStream(u32 i) const { return i < m_uStreams ? &m_pkStreams[i] : nullptr; }
    // A new zeroed block at the index (the array grows to hold it; an old block there is freed).
    DataBlock* SetDataBlock(u32 uIndex, u32 uSize);
    u32 GetDataBlockCount() const { return m_kBlocks.GetSize(); }
    DataBlock* GetDataBlock(u32 uIndex) const { return m_kBlocks.GetAt(uIndex); }

    u32 GetDataStreamsInUse() const;
    bool GetKeep(u32 i, bool& bKeep) const;
    // The geometry consistency value (0x0000, 0x4000 or 0x8000).
    bool GetConsistency(u32 i, u16& uConsistency) const;
    // False for a bad index, an empty stream, a missing block or a stream that reaches past its block.
    bool GetDataStream(u32 i, void*& pvData, u32& uType, u16& uCount, u32& uTotalSize, u32& uUnitSize,
                       u32& uStride) const;
    bool RemoveDataBlock(u32 uIndex, bool bClearStreams);

    static EnObject* CreateObject(const char* const*, u32);

private:
    void SaveBlock(EnStream& kStream, u32 uBlock);

    u16 m_uVertices = 0;
    u32 m_uStreams = 0;
    DataStream* m_pkStreams = nullptr;
    EnPtrArray<DataBlock> m_kBlocks;
};
