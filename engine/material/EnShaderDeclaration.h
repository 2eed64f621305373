// EnShaderDeclaration: the vertex input layout a shader expects: streams of entries, each naming a vertex input, its
// data type and the usage name and index the shader reads it under; with the usage-name table and the mapping from
// inputs to the engine's data-stream semantics.
#pragma once

#include "engine/material/EnMaterialSDM.h"
#include "engine/main/EnObject.h"
#include "engine/main/EnSharedString.h"

class EnShader;

class EnShaderDeclaration : public EnObject
{
    EN_DECLARE_RTTI(EnShaderDeclaration)

public:
    // Input codes: 0-7 positions, 8 blend weights, 9 blend indices, 10 normal, 11 colour, 12-19 texture
    // coordinates, 20 tangent, 21 binormal, 24-26 instance transforms; bit 31 marks a data stream by number.
    enum InputParameter : u32
    {
        INPUT_POSITION0 = 0,
        INPUT_BLENDWEIGHT = 8,
        INPUT_BLENDINDICES = 9,
        INPUT_NORMAL = 10,
        INPUT_COLOR = 11,
        INPUT_TEXCOORD0 = 12,
        INPUT_TANGENT = 20,
        INPUT_BINORMAL = 21,
        INPUT_INSTANCE_TRANSFORM0 = 24,
        INPUT_INSTANCE_TRANSFORM2 = 26,
        INPUT_DATASTREAM_FLAG = 0x80000000u,
        INPUT_NONE = 0xFFFFFFFFu,
    };
    // Usage codes of the usage-name table.
    enum UsageName : u32
    {
        USAGE_POSITION = 0,
        USAGE_BLENDWEIGHT = 1,
        USAGE_BLENDINDICES = 2,
        USAGE_NORMAL = 3,
        USAGE_PSIZE = 4,
        USAGE_TEXCOORD = 5,
        USAGE_TANGENT = 6,
        USAGE_BINORMAL = 7,
        USAGE_TESSFACTOR = 8,
        USAGE_POSITIONT = 9,
        USAGE_COLOR = 10,
        USAGE_FOG = 11,
        USAGE_DEPTH = 12,
        USAGE_SAMPLE = 13,
        USAGE_COUNT = 14,
    };
    static constexpr u32 TYPE_FLOAT3 = 2; // blend weights are always declared with three components
    static constexpr u32 TYPE_NONE = 17;
    static constexpr u32 TYPE_MAX = 18;

    struct Entry
    {
        u32 m_uPackingOffset = 0;
        u32 m_eInput = INPUT_NONE;
        u32 m_eType = TYPE_NONE;
        EnFixedString m_kUsageName;
        u32 m_uUsageIndex = 0;
        u32 m_uExtraData = 0;
    };
    struct Stream
    {
        u32 m_uEntryCount = 0; // one past the highest entry ever set
        Entry* m_pkEntries = nullptr;
        // The consuming renderer's; created zero and never touched here.
        u32 m_uRendererValue = 0;
        bool m_bRendererFlag0 = false;
        bool m_bRendererFlag1 = false;
    };
    // One entry of a declaration flattened over its streams, as the shader hands them to its semantic adapter
    // table: a usage index of -1 ends the list, -2 marks a record array that was too short.
    struct Record
    {
        u32 m_uStream = 0;
        u32 m_eInput = INPUT_NONE;
        u32 m_eType = TYPE_NONE;
        EnFixedString m_kUsageName;
        i32 m_iUsageIndex = -1;
        u32 m_uExtraData = 0;
    };

    // A declaration of the fixed shape, every entry at its defaults; null (with a log line) for a shape too large.
    static EnShaderDeclaration* Create(u32 uMaxEntriesPerStream, u32 uStreamCount);
    ~EnShaderDeclaration() override;

    // The usage name and index of the input table, extra data 0; false for inputs 22, 23 and above 26.
    virtual bool SetStandardInput(u32 uEntry, u32 eInput, u32 eType, u32 uStream);
    // False for an index out of range. Equal values change nothing (not even the modified flag); otherwise the
    // entry is stored (blend weights with type 2), the stream's count raised, and the declaration marked modified.
    virtual bool SetInput(u32 uStream, u32 uEntry, u32 eInput, u32 eType, const EnFixedString& kUsageName,
                          u32 uUsageIndex, u32 uExtraData);
    // The entry's input and type reset (its names, index and the stream's count stay); false out of range.
    virtual bool ClearInput(u32 uEntry, u32 uStream);
    virtual void SetModified() { m_bModified = true; }

    u32 GetMaxEntriesPerStream() const { return m_uMaxEntries; }
    u32 GetStreamCount() const { return m_uStreamCount; }
    const Stream& GetStream(u32 uStream) const { return m_pkStreams[uStream]; }
    const Entry& GetEntry(u32 uStream, u32 uEntry) const { return m_pkStreams[uStream].m_pkEntries[uEntry]; }
    bool IsModified() const { return m_bModified; }
    // The consumers read and reset the flag.
    void ClearModified() { m_bModified = false; }

    // Components per type code; 0 for "no type" and codes above 18.
    static u32 GetTypeComponentCount(u32 eType);
    // The data-stream semantic of an input ("_BP" forms for positions, normal, tangent and binormal with the bone
    // palette); both outputs cleared first; false for an input without one.
    static bool GetInputSemantic(u32 eInput, EnFixedString& kName, u32& uIndex, bool bBonePalette);
    // The usage name of a usage code; the null handle outside the table's life or range.
    static const EnFixedString& GetUsageName(u32 eUsage);
    static void CreateUsageNames();
    static void ReleaseUsageNames();
    // The error shaders' input: one stream with one entry, the position as data type 2, set as the shader's
    // adapter table. False when the declaration cannot be made.
    static bool SetupErrorShaderDeclaration(EnShader* pkShader);

private:
    EnShaderDeclaration() = default;
    bool AllocateStreams(u32 uMaxEntries, u32 uStreamCount);

    u32 m_uMaxEntries = 0;
    u32 m_uStreamCount = 0;
    Stream* m_pkStreams = nullptr;
    bool m_bModified = false;
};
