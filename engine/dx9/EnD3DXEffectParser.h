// EnD3DXEffectParser: turns a D3DX effect's reflection (parameters with class, type, semantic and annotations;
// techniques with passes and annotations) into the plain descriptions an effect file builds its parameters and
// techniques from: attributes, globals, predefined engine values, scene-object values and textures.
#pragma once

#include "engine/material/EnSemanticAdapterTable.h"
#include "platform/d3d9/ZrD3DXEffect.h"

#include <string>

class EnD3DXEffectParser
{
public:
    enum EKind : u32
    {
        KIND_MATRIX = 1,
        KIND_VECTOR = 2,
        KIND_FLOAT = 3,
        KIND_BOOL = 4,
        KIND_UNSIGNED = 5,
        KIND_TEXTURE = 6,
        KIND_PREDEFINED = 7,
        KIND_OBJECT = 8,
        KIND_ARRAY = 9,
    };
    enum ETextureType : u32
    {
        TEXTURE_UNKNOWN = 0,
        TEXTURE_2D = 1,
        TEXTURE_VOLUME = 2,
        TEXTURE_CUBE = 3,
    };
    static constexpr u32 ARRAY_FLOATS = 1024;
    static constexpr u32 MAX_ARRAY_ELEMENTS = 256;

    struct ParameterDesc
    {
        explicit ParameterDesc(u32 uKind) : m_uKind(uKind) {}
        virtual ~ParameterDesc() = default;
        u32 m_uKind;
        bool m_bGlobal = false;
        std::string m_kName;
        std::string m_kDescription;
    };
    struct MatrixDesc : ParameterDesc
    {
        MatrixDesc() : ParameterDesc(KIND_MATRIX) {}
        f32 m_afValue[16] = {};
        u32 m_uRows = 0, m_uColumns = 0;
        bool m_bHidden = false;
    };
    struct VectorDesc : ParameterDesc
    {
        VectorDesc() : ParameterDesc(KIND_VECTOR) {}
        f32 m_afValue[4] = {}, m_afMaximum[4] = {}, m_afMinimum[4] = {};
        u32 m_uRows = 0, m_uColumns = 0;
        bool m_bHidden = false, m_bColor = false;
    };
    struct FloatDesc : ParameterDesc
    {
        FloatDesc() : ParameterDesc(KIND_FLOAT) {}
        f32 m_fValue = 0, m_fMaximum = 0, m_fMinimum = 0;
        bool m_bHidden = false;
    };
    struct BoolDesc : ParameterDesc
    {
        BoolDesc() : ParameterDesc(KIND_BOOL) {}
        bool m_bValue = false, m_bHidden = false;
    };
    struct UnsignedDesc : ParameterDesc
    {
        UnsignedDesc() : ParameterDesc(KIND_UNSIGNED) {}
        u32 m_uValue = 0, m_uMaximum = 0, m_uMinimum = 0;
        bool m_bHidden = false;
    };
    struct TextureDesc : ParameterDesc
    {
        TextureDesc() : ParameterDesc(KIND_TEXTURE) {}
        IDirect3DBaseTexture9* m_pkDefaultTexture = nullptr; // as the effect holds it; not referenced here
        bool m_bHidden = false;
        u32 m_uTextureType = TEXTURE_UNKNOWN;
        std::string m_kFileName, m_kFunctionName, m_kTarget;
        i32 m_iWidth = -1, m_iHeight = -1, m_iDepth = -1;
        std::string m_kMapName;
        i32 m_iMapIndex = -1;
        u32 m_uObjectType = 0;
        u32 m_uObjectIndex = 0;
    };
    struct PredefinedDesc : ParameterDesc
    {
        PredefinedDesc() : ParameterDesc(KIND_PREDEFINED) {}
        std::string m_kSemantic;
        u32 m_uMapping = 0;
        u32 m_uElementCount = 1;
        u32 m_uNTMIndex = 0;
    };
    struct ObjectDesc : ParameterDesc
    {
        ObjectDesc() : ParameterDesc(KIND_OBJECT) {}
        u32 m_uMapping = 0;
        u32 m_uObjectType = 0;
        u32 m_uObjectIndex = 0;
    };
    struct ArrayDesc : ParameterDesc
    {
        ArrayDesc() : ParameterDesc(KIND_ARRAY) {}
        f32 m_afValues[ARRAY_FLOATS] = {}, m_afMaximum[ARRAY_FLOATS] = {}, m_afMinimum[ARRAY_FLOATS] = {};
        f32 m_afScratch[ARRAY_FLOATS] = {};
        u32 m_uRows = 0, m_uColumns = 0, m_uElements = 0;
        bool m_bHidden = false, m_bColor = false;
    };

    enum ENBTMethod : u32
    {
        NBT_NONE = 0,
        NBT_EDL = 0x1000,
        NBT_ATI = 0x3000,
    };
    struct TechniqueDesc
    {
        std::string m_kShaderName, m_kTechniqueName, m_kDescription;
        u32 m_uImplementation = 0;
        u32 m_uPixelShaderVersion = 0, m_uVertexShaderVersion = 0, m_uUserVersion = 0;
        u32 m_uBonesPerPartition = 0;
        u32 m_uNBTMethod = NBT_NONE;
        u32 m_uNBTSourceUV = 0xFFFF;
        bool m_bUsesEngineRenderState = false, m_bUsesEngineLightState = false, m_bBlendIndicesAsD3DColor = false;
        bool m_bSoftwareVPRequired = false, m_bSoftwareVPFallback = false;
        EnSemanticAdapterTable m_kAdapterTable{4};

        // Every field to its default (the table is not copyable).
        void Clear();
    };

    // The description of a parameter, valid until the next parameter of its kind; null for one the engine does not
    // take (strings, samplers, 1D textures, too long arrays, "StandardsGlobal", ...).
    const ParameterDesc* ParseParameter(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter);
    void ParseTechnique(TechniqueDesc& kDesc, ID3DXBaseEffect* pkEffect, D3DXHANDLE hTechnique);
    // Automatic shader-map and object indices start again (per effect file).
    void ResetCounters();

    // "PointLight" to 2 ...; an index not explicit takes the type's next automatic one (0 for a non-object).
    u32 ObjectTypeFromName(const char* pcName, u32& uIndex, bool bExplicit);
    // A predefined description for a semantic (or its inverse/transpose spelling), null when none.
    const PredefinedDesc* LookUpPredefined(const char* pcSemantic, u32 uElements);

private:
    const ParameterDesc* ParseTexture(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, const D3DXPARAMETER_DESC& kDesc);
    const ParameterDesc* ParseObjectParameter(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter,
                                              const D3DXPARAMETER_DESC& kDesc, const char* pcSemantic);
    bool CheckObjectSemantic(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, const D3DXPARAMETER_DESC& kDesc,
                             u32 uType, u32& uMapping);
    void MapTextureSemantic(const char* pcSemantic, TextureDesc& kDesc);
    void ReadArrayValues(ID3DXBaseEffect* pkEffect, D3DXHANDLE hParameter, u32 uClass, u32 uRows, u32 uColumns,
                         u32 uElements, f32* pfOut, f32* pfScratch);

    MatrixDesc m_kMatrix;
    VectorDesc m_kVector;
    FloatDesc m_kFloat;
    BoolDesc m_kBool;
    UnsignedDesc m_kUnsigned;
    TextureDesc m_kTexture;
    PredefinedDesc m_kPredefined;
    ObjectDesc m_kObject;
    ArrayDesc m_kArray;
    u32 m_uNextShaderMap = 0;
    u32 m_auNextObjectIndex[12] = {};
};
