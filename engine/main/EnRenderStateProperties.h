// EnRenderStateProperties: ten of the twelve render-state property classes; texturing and z-buffer have files of
// their own. Each has its defaults, its stream layout, equality on the bits that carry settings, and viewer lines.
//
// Sections: fog; alpha; material; specular; the one-bit switches (wireframe, shade, dither); vertex colour;
// stencil; renderer-specific.
#pragma once

#include "engine/main/EnColor.h"
#include "engine/main/EnProperty.h"

// Declares what every property class here has: record, stream and clone slots, type number, create function.
#define EN_DECLARE_PROPERTY(className, typeNumber)                                                                 \
    EN_DECLARE_RTTI(className)                                                                                     \
    EN_DECLARE_STREAM                                                                                              \
    EN_DECLARE_CLONING                                                                                             \
public:                                                                                                            \
    u32 Type() const override { return typeNumber; }                                                               \
    static EnObject* CreateObject(const char* const*, u32);

//-----------------------------------------------------------------------------
// Fog
//-----------------------------------------------------------------------------

class EnFogProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnFogProperty, FOG)

public:
    enum EFunction : u16
    {
        FOG_Z_LINEAR = 0,
        FOG_RANGE_SQ = 1,
        FOG_VERTEX_ALPHA = 2,
    };

    bool GetFog() const { return (m_uFlags & 1) != 0; }
    void SetFog(bool b) { m_uFlags = u16(b ? (m_uFlags | 1) : (m_uFlags & ~1)); }
    u16 GetFogFunction() const { return u16((m_uFlags >> 1) & 3); }
    void SetFogFunction(u16 u) { m_uFlags = u16((m_uFlags & ~6) | ((u & 3) << 1)); }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }
    f32 GetDepth() const { return m_fDepth; }
    void SetDepth(f32 f) { m_fDepth = f; }
    const EnColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const EnColor& k) { m_kColor = k; }

private:
    u16 m_uFlags = 0;
    f32 m_fDepth = 1.0f;
    EnColor m_kColor;
};

//-----------------------------------------------------------------------------
// Alpha
//-----------------------------------------------------------------------------

class EnAlphaProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnAlphaProperty, ALPHA)

public:
    enum EBlend : u16
    {
        ALPHA_ONE,
        ALPHA_ZERO,
        ALPHA_SRCCOLOR,
        ALPHA_INVSRCCOLOR,
        ALPHA_DESTCOLOR,
        ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA,
        ALPHA_INVSRCALPHA,
        ALPHA_DESTALPHA,
        ALPHA_INVDESTALPHA,
        ALPHA_SRCALPHASAT,
    };
    // Blending off, source ALPHA_SRCALPHA, destination ALPHA_INVSRCALPHA, test off, TEST_ALWAYS, sorter on.
    static constexpr u16 DEFAULT_FLAGS = 0x00EC;
    static constexpr u16 NO_SORTER = 0x2000;

    bool GetAlphaBlending() const { return (m_uFlags & 1) != 0; }
    void SetAlphaBlending(bool b) { m_uFlags = u16(b ? (m_uFlags | 1) : (m_uFlags & ~1)); }
    u16 GetSrcBlendMode() const { return u16((m_uFlags >> 1) & 0xF); }
    u16 GetDestBlendMode() const { return u16((m_uFlags >> 5) & 0xF); }
    bool GetAlphaTesting() const { return (m_uFlags & 0x200) != 0; }
    u16 GetTestMode() const { return u16((m_uFlags >> 10) & 7); }
    bool GetNoSorter() const { return (m_uFlags & NO_SORTER) != 0; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }
    u8 GetTestRef() const { return m_uTestRef; }
    void SetTestRef(u8 u) { m_uTestRef = u; }

private:
    u16 m_uFlags = DEFAULT_FLAGS;
    u8 m_uTestRef = 0;
};

//-----------------------------------------------------------------------------
// Material
//-----------------------------------------------------------------------------

class EnMaterialProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnMaterialProperty, MATERIAL)

public:
    // Takes the next index of the process-wide counter (the first property gets 2).
    EnMaterialProperty();
    ~EnMaterialProperty() override;

    i32 GetIndex() const { return m_iIndex; }
    // Every write moves the revision on, so that a renderer's copy of the colours knows it is stale.
    u32 GetRevision() const { return m_uRevision; }
    const EnColor& GetAmbientColor() const { return m_kAmb; }
    void SetAmbientColor(const EnColor& k) { m_kAmb = k; ++m_uRevision; }
    const EnColor& GetDiffuseColor() const { return m_kDiff; }
    void SetDiffuseColor(const EnColor& k) { m_kDiff = k; ++m_uRevision; }
    const EnColor& GetSpecularColor() const { return m_kSpec; }
    void SetSpecularColor(const EnColor& k) { m_kSpec = k; ++m_uRevision; }
    const EnColor& GetEmittance() const { return m_kEmit; }
    void SetEmittance(const EnColor& k) { m_kEmit = k; ++m_uRevision; }
    f32 GetShineness() const { return m_fShine; }
    void SetShineness(f32 f) { m_fShine = f; ++m_uRevision; }
    f32 GetAlpha() const { return m_fAlpha; }
    void SetAlpha(f32 f) { m_fAlpha = f; ++m_uRevision; }

    // The renderer's record of the property (a cache slot: set through const properties); never cloned.
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pv) const { m_pvRendererData = pv; }
    // What a dying property calls so that the renderer drops its record; the renderer base installs it.
    using PurgeHook = void (*)(EnMaterialProperty* pkProperty);
    static void SetPurgeHook(PurgeHook pfnHook) { ms_pfnPurgeHook = pfnHook; }

private:
    i32 m_iIndex;
    u32 m_uRevision = 1;
    // Beside the revision: a fade writes both every frame, and one cache line then holds them.
    f32 m_fAlpha = 1.0f;
    EnColor m_kAmb{0.5f, 0.5f, 0.5f};
    EnColor m_kDiff{0.5f, 0.5f, 0.5f};
    EnColor m_kSpec;
    EnColor m_kEmit;
    f32 m_fShine = 4.0f;
    mutable void* m_pvRendererData = nullptr;
    static PurgeHook ms_pfnPurgeHook;
};

//-----------------------------------------------------------------------------
// Specular
//-----------------------------------------------------------------------------

class EnSpecularProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnSpecularProperty, SPECULAR)

public:
    bool GetSpecular() const { return (m_uFlags & 1) != 0; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }

private:
    u16 m_uFlags = 0;
};

//-----------------------------------------------------------------------------
// One-bit switches
//-----------------------------------------------------------------------------

class EnWireframeProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnWireframeProperty, WIREFRAME)

public:
    bool GetWireframe() const { return (m_uFlags & 1) != 0; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }

private:
    u16 m_uFlags = 0;
};

class EnShadeProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnShadeProperty, SHADE)

public:
    bool GetSmooth() const { return (m_uFlags & 1) != 0; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }

private:
    u16 m_uFlags = 1;
};

class EnDitherProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnDitherProperty, DITHER)

public:
    bool GetDither() const { return (m_uFlags & 1) != 0; }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }

private:
    u16 m_uFlags = 0;
};

//-----------------------------------------------------------------------------
// Vertex colour
//-----------------------------------------------------------------------------

class EnVertexColorProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnVertexColorProperty, VERTEX_COLOR)

public:
    enum ESourceVertexMode : u16
    {
        SOURCE_IGNORE,
        SOURCE_EMISSIVE,
        SOURCE_AMB_DIFF,
    };
    enum ELightingMode : u16
    {
        LIGHTING_E,
        LIGHTING_E_A_D,
    };
    static constexpr u16 DEFAULT_FLAGS = 8; // LIGHTING_E_A_D, SOURCE_IGNORE

    u16 GetSourceMode() const { return u16((m_uFlags >> 4) & 3); }
    void SetSourceMode(u16 u) { m_uFlags = u16((m_uFlags & ~0x30) | ((u & 3) << 4)); }
    u16 GetLightingMode() const { return u16((m_uFlags >> 3) & 1); }
    void SetLightingMode(u16 u) { m_uFlags = u16((m_uFlags & ~8) | ((u & 1) << 3)); }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }

private:
    u16 m_uFlags = DEFAULT_FLAGS;
};

//-----------------------------------------------------------------------------
// Stencil
//-----------------------------------------------------------------------------

class EnStencilProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnStencilProperty, STENCIL)

public:
    enum ETestFunction : u16
    {
        TEST_NEVER,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_ALWAYS,
    };
    enum EAction : u16
    {
        ACTION_KEEP,
        ACTION_ZERO,
        ACTION_REPLACE,
        ACTION_INCREMENT,
        ACTION_DECREMENT,
        ACTION_INVERT,
    };
    enum EDrawMode : u16
    {
        DRAW_CCW_OR_BOTH,
        DRAW_CCW,
        DRAW_CW,
        DRAW_BOTH,
    };
    // Disabled, fail and depth-fail ACTION_KEEP, pass ACTION_INCREMENT, DRAW_CCW_OR_BOTH, TEST_GREATER.
    static constexpr u16 DEFAULT_FLAGS = 0x4180;

    bool GetStencilOn() const { return (m_uFlags & 1) != 0; }
    u16 GetFailAction() const { return u16((m_uFlags >> 1) & 7); }
    u16 GetZFailAction() const { return u16((m_uFlags >> 4) & 7); }
    u16 GetPassAction() const { return u16((m_uFlags >> 7) & 7); }
    u16 GetDrawMode() const { return u16((m_uFlags >> 10) & 3); }
    u16 GetTestFunction() const { return u16((m_uFlags >> 12) & 0xF); }
    u16 GetFlags() const { return m_uFlags; }
    void SetFlags(u16 u) { m_uFlags = u; }
    u32 GetReference() const { return m_uRef; }
    void SetReference(u32 u) { m_uRef = u; }
    u32 GetMask() const { return m_uMask; }
    void SetMask(u32 u) { m_uMask = u; }

private:
    u16 m_uFlags = DEFAULT_FLAGS;
    u32 m_uRef = 0;
    u32 m_uMask = 0xFFFFFFFF;
};

//-----------------------------------------------------------------------------
// Renderer-specific
//-----------------------------------------------------------------------------

// Carries nothing of its own: a renderer reads it by its name and extra data.
class EnRendererSpecificProperty : public EnProperty
{
    EN_DECLARE_PROPERTY(EnRendererSpecificProperty, RENDERER_SPECIFIC)
};
