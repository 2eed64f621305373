// The property controllers: single-interpolator controllers that animate an object's visibility, a material's
// alpha and colours, a light's dimmer and colours, the texture a map shows from a flip-book list and one part of a
// map's texture transform. Values from the controller's own interpolator and values a sequence pushes take the same
// UpdateValue path.
#pragma once

#include "engine/animation/EnInterpController.h"
#include "engine/main/EnTexturingProperty.h"

#include <vector>

namespace EnClassRecords
{
inline constexpr EnRTTI EnVisController{"EnVisController", &EnBoolInterpController};
inline constexpr EnRTTI EnAlphaController{"EnAlphaController", &EnFloatInterpController};
inline constexpr EnRTTI EnMaterialColorController{"EnMaterialColorController", &EnPoint3InterpController};
inline constexpr EnRTTI EnLightDimmerController{"EnLightDimmerController", &EnFloatInterpController};
inline constexpr EnRTTI EnLightColorController{"EnLightColorController", &EnPoint3InterpController};
inline constexpr EnRTTI EnFlipController{"EnFlipController", &EnFloatInterpController};
inline constexpr EnRTTI EnTextureTransformController{"EnTextureTransformController", &EnFloatInterpController};
} // namespace EnClassRecords

#define EN_DECLARE_PROPERTY_CONTROLLER(className)                                                                  \
    EN_DECLARE_RTTI(className)                                                                                     \
public:                                                                                                            \
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uCount);                                    \
    EnObject* CreateClone(EnCloningProcess& kProcess) override;                                                    \
    bool IsRequiredTargetType(EnObjectNET* pkTarget) const override;                                               \
    void Update(f32 fTime) override;

// True clears the target's app-culled flag, false sets it.
class EnVisController : public EnBoolInterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnVisController)

public:
    using EnInterpController::UpdateValue;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    bool GetTargetValue() const override;
    bool UpdateValue(f32 fTime, bool bValue, u16 uIndex) override;
};

class EnAlphaController : public EnFloatInterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnAlphaController)

public:
    using EnInterpController::UpdateValue;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    f32 GetTargetValue() const override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
};

// One of the material's colours by the low three bits of the selector: ambient, diffuse, specular, emissive;
// 4 to 7 select nothing.
class EnMaterialColorController : public EnPoint3InterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnMaterialColorController)
    EN_DECLARE_STREAM

public:
    enum : u16
    {
        AMBIENT = 0,
        DIFFUSE = 1,
        SPECULAR = 2,
        SELF_ILLUM = 3,
    };
    using EnInterpController::UpdateValue;
    const char* GetCtlrID() override;
    EnPoint3 GetTargetValue() const override;
    // Components clamped to [0, 1].
    bool UpdateValue(f32 fTime, const EnPoint3& kValue, u16 uIndex) override;
    u16 GetTargetColor() const { return m_uTargetColor; }
    void SetTargetColor(u16 u) { m_uTargetColor = u; }

private:
    u16 m_uTargetColor = 0;
};

class EnLightDimmerController : public EnFloatInterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnLightDimmerController)

public:
    using EnInterpController::UpdateValue;
    void GetViewerStrings(EnViewerStringArray* pkStrings) override;
    f32 GetTargetValue() const override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
};

// Bit 0 of the selector: the ambient colour ("Ambient"), else diffuse and specular together ("Diffuse"); the other
// colours go black.
class EnLightColorController : public EnPoint3InterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnLightColorController)
    EN_DECLARE_STREAM

public:
    using EnInterpController::UpdateValue;
    const char* GetCtlrID() override;
    EnPoint3 GetTargetValue() const override;
    bool UpdateValue(f32 fTime, const EnPoint3& kValue, u16 uIndex) override;
    u16 GetTargetColor() const { return m_uTargetColor; }
    void SetTargetColor(u16 u) { m_uTargetColor = u; }

private:
    u16 m_uTargetColor = 0;
};

// Binds one texture of its list to one map of the texturing property: base maps below the base map count, shader
// maps from 1024 upward.
class EnFlipController : public EnFloatInterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnFlipController)
    EN_DECLARE_STREAM

public:
    static constexpr u32 SHADER_MAP_BASE = 1024;
    using EnInterpController::UpdateValue;
    const char* GetCtlrID() override;
    f32 GetTargetValue() const override { return f32(m_uCurrentIndex); }
    // The index is the value plus 0.01 truncated, limited to the last texture.
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;
    bool UpdateValueFromEvaluator(f32 fTime, EnControllerSequence* pkSequence, EnEvaluator* pkEvaluator,
                                  EnEvaluatorSPData** ppkRecords, u16 uIndex) override;
    // Only the input of the highest weight counts.
    EnBlendInterpolator* CreateBlendInterpolator(u16 uIndex, bool bManagerControlled, f32 fWeightThreshold,
                                                 u8 uArraySize) const override;

    u32 GetTextureCount() const { return u32(m_kTextures.size()); }
    EnObject* GetTextureAt(u32 i) const { return i < m_kTextures.size() ? m_kTextures[i].Get() : nullptr; }
    void AddTexture(EnObject* pkTexture) { m_kTextures.emplace_back(pkTexture); }
    u32 GetCurrentIndex() const { return m_uCurrentIndex; }
    u32 GetAffectedMap() const { return m_uAffectedMap; }
    void SetAffectedMap(u32 u) { m_uAffectedMap = u; }

private:
    std::vector<EnPointer<EnObject>> m_kTextures;
    u32 m_uCurrentIndex = 0;
    u32 m_uAffectedMap = 0;
    u32 m_uLoadedTextures = 0; // link ids read by the load, resolved by the link
    char m_acCtlrID[12] = {};
};

// One part of a map's texture transform: translate U or V, rotate, scale U or V.
class EnTextureTransformController : public EnFloatInterpController
{
    EN_DECLARE_PROPERTY_CONTROLLER(EnTextureTransformController)
    EN_DECLARE_STREAM

public:
    enum EOperation : u32
    {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4,
    };
    using EnInterpController::UpdateValue;
    const char* GetCtlrID() override;
    f32 GetTargetValue() const override;
    bool UpdateValue(f32 fTime, f32 fValue, u16 uIndex) override;

    void SetMap(bool bShaderMap, u32 uMapIndex) { m_bShaderMap = bShaderMap, m_uMapIndex = uMapIndex; }
    void SetOperation(u32 u) { m_uOperation = u; }
    bool IsShaderMap() const { return m_bShaderMap; }
    u32 GetMapIndex() const { return m_uMapIndex; }
    u32 GetOperation() const { return m_uOperation; }

private:
    // Looked up at each use rather than cached: the property deletes a map record it replaces.
    EnTexturingProperty::Map* FindMap() const;

    bool m_bShaderMap = false;
    u32 m_uMapIndex = 0;
    u32 m_uOperation = TT_TRANSLATE_U;
    char m_acCtlrID[32] = {};
};

#undef EN_DECLARE_PROPERTY_CONTROLLER
