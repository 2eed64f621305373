// EnD3D10ShaderConstantMap: the constants of one Direct3D 10 program stage laid out in one constant buffer (by the
// program's reflection, else by the packing rules), filled before every draw from the geometry being drawn and
// handed to the buffer slot the program reads; the renderer's set of bound constant buffers per stage; and the
// geometry context a draw evaluates its values from.
#pragma once

#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/material/shader/EnShaderConstantMapEntry.h"
#include "platform/ZrTypes.h"
#include "platform/d3d10/ZrD3D10.h"

#include <string>
#include <vector>

class EnBound;
class EnD3D10DeviceState;
class EnD3D10Renderer;
class EnD3D10ShaderProgram;
class EnDynamicEffectState;
class EnMesh;
class EnPropertyState;
class EnTransform;

// What one draw's constants are computed from: the geometry and its states, and the renderer's camera (matrices in
// rows, a point multiplied on the left).
struct EnD3D10GeometryContext
{
    EnMesh* m_pkMesh = nullptr;
    EnPropertyState* m_pkProperties = nullptr;
    EnDynamicEffectState* m_pkEffects = nullptr;
    const EnTransform* m_pkWorld = nullptr;
    const EnBound* m_pkWorldBound = nullptr;
    // The bone partition being drawn.
    u32 m_uSubmesh = 0;
    f32 m_aafView[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    f32 m_aafProjection[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    f32 m_aafCameraToWorld[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    f32 m_fNear = 1.0f;
    f32 m_fFar = 1000.0f;
    f32 m_fMaxFog = 1.0f;
    // The camera's matrices, frustum and fog of the renderer.
    void TakeCamera(const EnD3D10Renderer& kRenderer);
};

// One constant-buffer reference per slot and stage, the renderer's; ApplyConstantBuffers hands them to the device.
struct EnD3D10ShaderConstantBufferSet
{
    static constexpr u32 SLOTS = 15;
    enum EStage : u32
    {
        STAGE_VERTEX = 0,
        STAGE_GEOMETRY = 1,
        STAGE_PIXEL = 2,
        STAGE_COUNT = 3,
    };
    EnD3D10ShaderConstantBufferSet() = default;
    ~EnD3D10ShaderConstantBufferSet();
    EnD3D10ShaderConstantBufferSet(const EnD3D10ShaderConstantBufferSet&) = delete;
    EnD3D10ShaderConstantBufferSet& operator=(const EnD3D10ShaderConstantBufferSet&) = delete;
    // Takes a reference to the buffer and drops the slot's previous one.
    void Set(u32 eStage, u32 uSlot, ID3D10Buffer* pkBuffer);
    ID3D10Buffer* Get(u32 eStage, u32 uSlot) const
    {
        return eStage < STAGE_COUNT && uSlot < SLOTS ? m_aapBuffers[eStage][uSlot] : nullptr;
    }
    ID3D10Buffer* m_aapBuffers[STAGE_COUNT][SLOTS] = {};
};

class EnD3D10ShaderConstantMap : public EnShaderConstantMap
{
public:
    enum EResult : u32
    {
        RESULT_SUCCESS = 0,
        RESULT_NOT_FOUND = 16,
        RESULT_DUPLICATE = 32,
        RESULT_NO_PLACE = 48,
        RESULT_INVALID = 64,
    };
    // Attribute type codes the layout knows (bits 0-7 of an entry's flags).
    enum EValueType : u32
    {
        VALUE_UNDEFINED = 0,
        VALUE_BOOL = 1,
        VALUE_STRING = 2,
        VALUE_UNSIGNED_INT = 3,
        VALUE_FLOAT = 4,
        VALUE_POINT2 = 5,
        VALUE_POINT3 = 6,
        VALUE_POINT4 = 7,
        VALUE_MATRIX3 = 8,
        VALUE_MATRIX4 = 9,
        VALUE_COLOR = 10,
        VALUE_TEXTURE = 11,
        VALUE_TWO_REGISTERS = 12,
        VALUE_THREE_REGISTERS = 13,
        VALUE_ARRAY = 14,
    };
    static constexpr u32 NO_REGISTER = EnShaderConstantMapEntry::NO_REGISTER;
    static constexpr u32 NO_SLOT = 0xFFFFFFFFu;
    // An array value of more registers is refused.
    static constexpr u32 MAX_VALUE_REGISTERS = 64;
    static constexpr u32 PACKED_TAG = 0x10000000u;
    static constexpr u32 WHOLE_ROWS_BIT = 1u << 23;
    static constexpr u32 ID_SKIN_BONE_MATRIX3 = 35;

    // A packed register: the 16-byte register and the 32-bit word in it.
    static u32 PackRegister(u32 uRegister, u32 uWord) { return PACKED_TAG | (uWord & 3) << 24 | (uRegister & 0xFFFF); }
    // A packed count: whole registers covered, words of the final partial one, rows padded to whole registers.
    static u32 PackCount(u32 uRegisters, u32 uLastWords, bool bWholeRows)
    {
        return PACKED_TAG | (uLastWords & 0xF) << 24 | (bWholeRows ? WHOLE_ROWS_BIT : 0) | (uRegisters & 0xFFFF);
    }
    static bool IsPackedValue(u32 u) { return (u & 0xF0000000u) == PACKED_TAG; }
    static u32 RegisterOf(u32 uPacked) { return uPacked & 0xFFFF; }
    static u32 WordOf(u32 uPacked) { return (uPacked >> 24) & 0xF; }
    static bool HasWholeRows(u32 uPackedCount) { return (uPackedCount & WHOLE_ROWS_BIT) != 0; }

    // The name of the HLSL constant buffer; null or empty means "$Globals".
    EnD3D10ShaderConstantMap(u32 uProgramType, const char* pcBufferName);
    ~EnD3D10ShaderConstantMap() override;
    EnD3D10ShaderConstantMap(const EnD3D10ShaderConstantMap&) = delete;
    EnD3D10ShaderConstantMap& operator=(const EnD3D10ShaderConstantMap&) = delete;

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
    // The default data is also registered under the key with the shader factory while the entry lives.
    u32 AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                       const char* pcVariableName, u32 uDataSize, u32 uDataStride, const void* pvDataSource,
                       bool bCopyData) override;
    // uExtra: operand 1 index | operand 2 index << 12 | inverse << 24 | transpose << 25 | operator << 28.
    u32 AddOperatorEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister, u32 uRegisterCount,
                         const char* pcVariableName) override;
    u32 AddObjectEntry(const char* pcKey, u32 uShaderRegister, const char* pcVariableName, u32 uObjectIndex,
                       u32 eObjectType, u32 uCount) override;
    static u32 MakeOperatorExtra(u32 uOperand1, u32 uOperand2, u32 uOperator, bool bInverse, bool bTranspose)
    {
        return (uOperand1 & 0xFFF) | (uOperand2 & 0xFFF) << 12 | (bInverse ? 1u << 24 : 0) |
               (bTranspose ? 1u << 25 : 0) | (uOperator & 0xF) << 28;
    }

    // Leaves a hole in the array.
    virtual u32 RemoveEntry(const char* pcKey);
    // Letter case does not matter.
    virtual EnShaderConstantMapEntry* GetEntry(const char* pcKey) const;
    virtual EnShaderConstantMapEntry* GetEntryAtIndex(u32 uIndex) const;
    virtual u32 GetEntryCount() const { return u32(m_kEntries.size()); }

    // The reflection's buffer of the map's name is laid out and made; false when the program lacks it.
    bool SetupFromReflection(EnD3D10ShaderProgram* pkProgram);
    // Lays the entries out (by the reflected buffer when given) and makes or grows the buffer. Nothing for an
    // external buffer or a layout that is ready.
    bool CreateConstantBuffer(ID3D10ShaderReflectionConstantBuffer* pkReflected, u32 uSlot);
    // 0 when every entry with a register was written, 1 otherwise.
    u32 UpdateConstants(const EnD3D10GeometryContext& kContext);
    // Puts the buffer into the set at the map's slot for the program's stage; a program without the map's buffer
    // name is left alone.
    void BindConstantBuffer(EnD3D10ShaderConstantBufferSet& kSet, const EnD3D10ShaderProgram* pkProgram);
    // Slots 0 to 14 of the vertex and pixel stages through the device-state cache, of the geometry stage directly.
    static void ApplyConstantBuffers(const EnD3D10ShaderConstantBufferSet& kSet, EnD3D10DeviceState* pkState,
                                     ID3D10Device* pkDevice);

    const char* GetBufferName() const { return m_kBufferName.empty() ? "$Globals" : m_kBufferName.c_str(); }
    u32 GetBufferSlot() const { return m_uBufferSlot; }
    bool IsLayoutReady() const { return m_bLayoutReady; }
    // The bytes the layout takes (a multiple of 16) and what the last fill wrote.
    u32 GetLayoutSize() const { return u32(m_kImage.size()); }
    const u8* GetImage() const { return m_kImage.data(); }
    ID3D10Buffer* GetConstantBuffer() const { return m_pkBuffer; }
    // A buffer supplied from outside: the map lays nothing out. Takes a reference.
    void SetExternalBuffer(ID3D10Buffer* pkBuffer);

    // The value of an entry as 32-bit words, rows one after another; false when it yields none.
    bool EvaluateEntry(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& kContext,
                       std::vector<u32>& kOut) const;
    // Copies elements of the packed shape into the image at the register and word; the source is read row after
    // row, element i from source element aiIndices[i] when given. Nothing past the image's end is written.
    static void CopyConstant(u8* pkDest, u32 uDestSize, const u32* puSource, u32 uSourceWords, u32 uRegister,
                             u32 uWord, u32 uRegisters, u32 uLastWords, u32 uElements, bool bWholeRows,
                             const u32* puIndices = nullptr);

private:
    u32 InsertEntry(EnShaderConstantMapEntry* pkEntry);
    void LayoutWithoutReflection();
    void LayoutWithReflection(ID3D10ShaderReflectionConstantBuffer* pkReflected);
    bool EvaluatePredefined(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& kContext,
                            std::vector<u32>& kOut) const;
    bool EvaluateAttribute(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& kContext,
                           std::vector<u32>& kOut) const;
    bool EvaluateObject(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& kContext,
                        std::vector<u32>& kOut) const;
    bool EvaluateOperator(const EnShaderConstantMapEntry& kEntry, const EnD3D10GeometryContext& kContext,
                          std::vector<u32>& kOut) const;

    std::vector<EnShaderConstantMapEntry*> m_kEntries; // referenced; null for a removed entry
    ID3D10Buffer* m_pkBuffer = nullptr;
    std::vector<u8> m_kImage; // what the buffer holds
    u32 m_uBufferSlot = NO_SLOT;
    std::string m_kBufferName;
    bool m_bLayoutReady = false;
    bool m_bExternalBuffer = false;
    // Laid out by reflection: an array is one value of rows, each element in registers of its own.
    bool m_bReflectedLayout = false;
};
