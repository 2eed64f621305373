// EnD3DShaderConstantMap: the constants one Direct3D 9 program (of a pass or a whole shader) needs, each entry
// naming where its value comes from, written to the program every time it is drawn.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderConstantMapEntry.h"

#include <vector>

class EnD3DShaderProgram;
class EnDX9Renderer;
class EnDX9RenderStateCache;
class EnDynamicEffect;
class EnObjectNET;
class EnSCMExtraData;
struct EnD3DRenderCall;
struct IDirect3DDevice9;

class EnD3DShaderConstantMap : public EnShaderConstantMap
{
public:
    enum EResult : u32
    {
        RESULT_SUCCESS = 0,
        RESULT_UNSUPPORTED = 1,
        RESULT_NOT_FOUND = 16,
        RESULT_DUPLICATE = 32,
        RESULT_NO_FREE_PLACE = 48,
        RESULT_INVALID = 64,
        RESULT_PROGRAM_REFUSED = 80,
        RESULT_NO_OBJECT = 96,
    };
    static constexpr u32 NOT_FOUND_INDEX = 0xFFFFFFFFu;
    // Pass number of shader-wide maps in the attribute cache keys.
    static constexpr u32 SHADER_WIDE_PASS = 255;
    // The value type codes the map lays out.
    enum EValueType : u32
    {
        VALUE_NONE = 0,
        VALUE_BOOL = 1,
        VALUE_UNSIGNED_INT = 3,
        VALUE_FLOAT = 4,
        VALUE_POINT2 = 5,
        VALUE_POINT3 = 6,
        VALUE_POINT4 = 7,
        VALUE_MATRIX3 = 8,
        VALUE_MATRIX4 = 9,
        VALUE_COLOR = 10,
        VALUE_MATRIX3X4 = 13,
        VALUE_ARRAY = 14,
    };
    // Operator entries' extra word.
    enum EOperator : u32
    {
        OPERATOR_MULTIPLY = 1,
        OPERATOR_DIVIDE = 2,
        OPERATOR_ADD = 3,
        OPERATOR_SUBTRACT = 4,
    };
    static constexpr u32 OPERATOR_INVERSE = 1u << 24;
    static constexpr u32 OPERATOR_TRANSPOSE = 1u << 25;
    static u32 MakeOperatorExtra(u32 uEntryA, u32 uEntryB, u32 eOperation, bool bInverse, bool bTranspose)
    {
        return (uEntryA & 0xFFF) | ((uEntryB & 0xFFF) << 12) | (bInverse ? OPERATOR_INVERSE : 0) |
               (bTranspose ? OPERATOR_TRANSPOSE : 0) | (eOperation << 28);
    }

    // Takes the current Direct3D 9 renderer, its device (one reference) and its render-state cache.
    explicit EnD3DShaderConstantMap(u32 uProgramType);
    ~EnD3DShaderConstantMap() override;

    u32 AddEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                 const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                 bool bCopyData) override;
    u32 AddPredefinedEntry(const char* pcKey, u32 uExtra, u32 uShaderRegister, const char* pcVariableName) override;
    u32 AddAttributeEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                          const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                          bool bCopyData) override;
    u32 AddConstantEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                         const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                         bool bCopyData) override;
    // Holds a registration of the key with the shader factory while the entry lives, and reads the registered data
    // at every draw, so the caller may drop its own registration.
    u32 AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                       const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                       bool bCopyData) override;
    u32 AddOperatorEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                         const char* pcVariableName) override;
    u32 AddObjectEntry(const char* pcKey, u32 uShaderRegister, const char* pcVariableName, u32 uObjectIndex,
                       u32 eObjectType, u32 uCount) override;

    virtual u32 RemoveEntry(const char* pcKey);
    // Keys compare without letter case; the first match.
    virtual EnShaderConstantMapEntry* GetEntry(const char* pcKey) const;
    virtual EnShaderConstantMapEntry* GetEntryAt(u32 uIndex) const;
    // True when some entry failed.
    virtual bool SetShaderConstants(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram, bool bShaderWide);
    // NOT_FOUND_INDEX when absent.
    virtual u32 GetEntryIndex(const char* pcKey) const;
    virtual u32 InsertEntry(EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetupPredefinedEntry(EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetPredefinedConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                      EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetConstantConstant(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetAttributeConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                     EnShaderConstantMapEntry* pkEntry, bool bShaderWide, EnSCMExtraData* pkCache);
    virtual u32 SetGlobalConstant(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry);
    virtual u32 OperatorConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                 EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetupObjectEntry(EnShaderConstantMapEntry* pkEntry);
    virtual u32 SetObjectConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                  EnShaderConstantMapEntry* pkEntry, EnDynamicEffect* pkEffect);

    u32 GetEntryCount() const { return u32(m_kEntries.size()); }
    bool GetLastIsShaderWide() const { return m_bLastIsShaderWide; }
    u32 GetLastError() const { return m_uLastError; }
    // Attribute entries: what BindGeometry sizes the mesh's cache by.
    u32 GetAttributeEntryCount() const;

    // The shared name of the per-mesh attribute cache ("__EDL_SCMData"): held from library start to stop, made
    // afresh outside them (an interned text must not outlive the engine's string table).
    static EnFixedString GetSCMDataName();
    static void StartLibrary();
    static void StopLibrary();
    // Rebuilds the mesh's attribute cache from a shader's maps (shader-wide first, then each pass's); none is
    // attached when no map has attribute entries.
    static void BuildSCMExtraData(EnObjectNET* pkMesh, EnD3DShaderConstantMap* pkShaderVertex,
                                  EnD3DShaderConstantMap* pkShaderPixel,
                                  const std::vector<EnD3DShaderConstantMap*>& kPassVertex,
                                  const std::vector<EnD3DShaderConstantMap*>& kPassPixel);

    // Four floats (or a 4x4 matrix) of one operand or predefined value, with its value type.
    struct Value
    {
        f32 m_afData[16] = {};
        u32 m_uType = VALUE_NONE;
    };
    // The predefined value of an id as an operator operand (false for ids without one).
    bool EvaluatePredefinedOperand(EnD3DRenderCall* pkCall, u32 uId, u32 uExtra, Value& kOut) const;

protected:
    // Writes through the program; 80 when it refuses.
    u32 Write(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uRegisters);
    // Lays out an array value by stride and writes it as registers.
    u32 WriteArray(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry, const void* pvData, u32 uDataSize,
                   u32 uStride);
    u32 WriteLaidOut(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry, u32 uType, const void* pvData,
                     u32 uDataSize);
    bool EvaluateOperand(EnD3DRenderCall* pkCall, EnShaderConstantMapEntry* pkEntry, Value& kOut) const;
    // The camera's world matrix (the inverse view) and the render matrices of the call.
    void GetMatrices(EnD3DRenderCall* pkCall, f32* pfWorld, f32* pfView, f32* pfProjection) const;

    u32 m_uProgramTypeCode;
    std::vector<f32> m_kScratch;
    std::vector<EnShaderConstantMapEntry*> m_kEntries; // referenced; null for an empty place
    bool m_bLastIsShaderWide = false;
    u32 m_uLastError = 0;
    IDirect3DDevice9* m_pkDevice = nullptr;
    EnDX9Renderer* m_pkRenderer = nullptr;
    EnDX9RenderStateCache* m_pkRenderState = nullptr;
};
