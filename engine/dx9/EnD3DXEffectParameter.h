// EnD3DXEffectParameter: one effect parameter a technique uses: built from the parser's description, it publishes
// itself (an attribute description of its file, or a global constant) and at every draw computes its value from the
// scene (engine values, light and texture-effect values, textures, globals, the mesh's extra data) for the effect.
// EnD3DXEffectAttributeTable holds a file's attribute descriptions; EnD3DXEffectValues evaluates engine values the
// way the Direct3D 9 constant maps do.
#pragma once

#include "engine/dx9/EnD3DXEffectParser.h"
#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"

#include <vector>

class EnShaderConstantMapEntry;
class EnD3DShaderConstantMap;
class EnD3DShaderProgram;
class EnDX9Renderer;
class EnShaderAttributeDesc;
class EnTexture;
struct EnD3DRenderCall;

//-----------------------------------------------------------------------------
// attribute table
//-----------------------------------------------------------------------------

class EnD3DXEffectAttributeTable
{
public:
    EnD3DXEffectAttributeTable() = default;
    // Drops every attribute it holds.
    ~EnD3DXEffectAttributeTable();
    EnD3DXEffectAttributeTable(const EnD3DXEffectAttributeTable&) = delete;
    EnD3DXEffectAttributeTable& operator=(const EnD3DXEffectAttributeTable&) = delete;

    // The first of that name, letter case ignored.
    EnShaderAttributeDesc* FindAttribute(const char* pcName) const;
    EnShaderAttributeDesc* CreateAttribute(const char* pcName, u32 uType, bool bHidden) const;
    bool AddAttribute(EnShaderAttributeDesc* pkAttribute);

    // Each false, adding nothing, when an attribute of the name exists. Null bounds mean no range.
    bool AddBool(const char* pcName, bool bHidden, bool bValue);
    bool AddUnsigned(const char* pcName, bool bHidden, u32 uValue, u32 uMin, u32 uMax);
    bool AddFloat(const char* pcName, bool bHidden, f32 fValue, f32 fMin, f32 fMax);
    bool AddPoint(const char* pcName, u32 uComponents, bool bHidden, const f32* pfValue, const f32* pfMin,
                  const f32* pfMax);
    // The upper-left 3x3 of a 4x4 value.
    bool AddMatrix3(const char* pcName, bool bHidden, const f32* pfValue16);
    bool AddMatrix4(const char* pcName, bool bHidden, const f32* pfValue16);
    bool AddColor(const char* pcName, bool bHidden, const f32* pfRgb, const f32* pfMin, const f32* pfMax);
    bool AddColorA(const char* pcName, bool bHidden, const f32* pfRgba, const f32* pfMin, const f32* pfMax);
    bool AddTexture(const char* pcName, bool bHidden, u32 uMapIndex, const char* pcFileName, const char* pcMapName);
    bool AddArray(const char* pcName, bool bHidden, const f32* pfValues, u32 uCount, u32 uStride, u32 uElementType,
                  const f32* pfMin, const f32* pfMax);

    EnShaderAttributeDesc* GetFirstAttribute();
    EnShaderAttributeDesc* GetNextAttribute();
    u32 GetCount() const { return u32(m_kAttributes.size()); }
    EnShaderAttributeDesc* GetAt(u32 uIndex) const
    {
        return uIndex < m_kAttributes.size() ? m_kAttributes[uIndex] : nullptr;
    }

private:
    std::vector<EnShaderAttributeDesc*> m_kAttributes; // referenced
    size_t m_uCursor = 0;
};

//-----------------------------------------------------------------------------
// engine values
//-----------------------------------------------------------------------------

// The Direct3D 9 constant maps' predefined and object values, read back through a program that keeps what it is
// given, so an effect gets the very values a generated program would.
class EnD3DXEffectValues
{
public:
    // On the renderer's device and render-state cache.
    explicit EnD3DXEffectValues(EnDX9Renderer* pkRenderer);
    ~EnD3DXEffectValues();
    EnD3DXEffectValues(const EnD3DXEffectValues&) = delete;
    EnD3DXEffectValues& operator=(const EnD3DXEffectValues&) = delete;

    EnDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // The predefined value of a mapping id (map index for decal/shader maps); false when nothing was written.
    bool Predefined(EnD3DRenderCall* pkCall, u32 uId, u32 uMapIndex, f32* pfOut16);
    // An object mapping's value for one effect; the constant map's result (0 set, 96 no effect, else failed).
    u32 Object(EnD3DRenderCall* pkCall, u32 uId, class EnDynamicEffect* pkEffect, f32* pfOut16);

private:
    EnDX9Renderer* m_pkRenderer;
    EnD3DShaderConstantMap* m_pkMap;      // referenced
    EnD3DShaderProgram* m_pkCapture;      // referenced
    std::vector<EnShaderConstantMapEntry*> m_kPredefined; // by id, made on first use; referenced
    std::vector<EnShaderConstantMapEntry*> m_kObject;
};

//-----------------------------------------------------------------------------
// parameter
//-----------------------------------------------------------------------------

class EnD3DXEffectParameter
{
public:
    // SetValue's results.
    enum EResult : u32
    {
        RESULT_SET = 0,
        RESULT_NOTHING = 16,
        RESULT_UNSUPPORTED = 80,
        RESULT_NO_OBJECT = 96,
    };
    // Which map of the texturing property feeds a texture (bits 20-23 the slot, 24 decal n, 25 shader map n).
    enum EMapCode : u32
    {
        MAP_NONE = 0,
        MAP_BASE = 0x200000,
        MAP_DARK = 0x300000,
        MAP_DETAIL = 0x400000,
        MAP_GLOSS = 0x500000,
        MAP_GLOW = 0x600000,
        MAP_BUMP = 0x700000,
        MAP_NORMAL = 0x800000,
        MAP_PARALLAX = 0x900000,
        MAP_DECAL = 0x1000000,
        MAP_SHADER = 0x2000000,
    };
    static constexpr u32 TIME_FIRST = 82, TIME_LAST = 86;
    static constexpr u32 BONE_FIRST = 33, BONE_LAST = 36;

    EnD3DXEffectParameter() = default;
    ~EnD3DXEffectParameter();
    EnD3DXEffectParameter(const EnD3DXEffectParameter&) = delete;
    EnD3DXEffectParameter& operator=(const EnD3DXEffectParameter&) = delete;

    // False for a texture with neither map, file nor function, and for kinds it does not know.
    bool Initialize(const EnD3DXEffectParser::ParameterDesc& kDesc, EnD3DXEffectAttributeTable& kTable);
    void SetHandle(ID3DXBaseEffect* pkEffect);
    // The value for one draw into the effect; values may be null (engine values are then not set: 80).
    u32 SetValue(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect, bool bPassHasVertexShader,
                 EnD3DXEffectValues* pkValues);
    void ReleaseTexture();
    // The texture, the global's registration, the texts.
    void Release();

    D3DXHANDLE GetHandle() const { return m_hHandle; }
    const EnFixedString& GetName() const { return m_kName; }
    bool IsGlobal() const { return m_bGlobal; }
    u32 GetKind() const { return m_uKind; }
    u32 GetPredefinedMapping() const { return m_uPredefined; }
    u32 GetObjectMapping() const { return m_uObjectMapping; }
    u32 GetObjectType() const { return m_uObjectType; }
    u32 GetIndex() const { return m_uIndex; }
    u32 GetMapCode() const { return m_uMapCode; }
    u32 GetElementCount() const { return m_uElements; }
    u32 GetTextureType() const { return m_uTextureType; }
    const char* GetTextureName() const { return m_kTextureName.empty() ? nullptr : m_kTextureName.c_str(); }
    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }
    bool UsesTime() const { return m_uPredefined >= TIME_FIRST && m_uPredefined <= TIME_LAST; }
    bool IsUsed() const { return m_bUsed; }
    void SetUsed(bool b) { m_bUsed = b; }

    // The shared bone-matrix buffer goes (the library's shut-down).
    static void FreeScratch();

private:
    u32 SetPredefined(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect, bool bPassHasVertexShader,
                      EnD3DXEffectValues* pkValues);
    u32 SetObjectValue(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect, EnD3DXEffectValues* pkValues);
    u32 SetBonePalette(EnD3DRenderCall* pkCall, ID3DXEffect* pkEffect);
    u32 SetFromData(ID3DXEffect* pkEffect, const f32* pfData, u32 uFloats, bool bColor3);
    EnTexture* FindTexture(EnD3DRenderCall* pkCall) const;
    bool CreateFileTexture();

    D3DXHANDLE m_hHandle = nullptr;
    EnFixedString m_kName;
    bool m_bGlobal = false;
    bool m_bUsed = false;
    u32 m_uPredefined = 0;
    u32 m_uObjectMapping = 0;
    u32 m_uKind = 0;
    u32 m_uTextureType = 0;
    u32 m_uElements = 1;
    u32 m_uIndex = 0;
    std::string m_kTextureName;
    std::string m_kTarget;
    u32 m_uMapCode = MAP_NONE;
    IDirect3DBaseTexture9* m_pkTexture = nullptr;
    u32 m_uColumns = 0, m_uRows = 0, m_uDepth = 0;
    u32 m_uObjectType = 0;
    // Attribute and global shapes: the vector's colour flag, the array's layout.
    bool m_bColor = false;
};
