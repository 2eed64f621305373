// EnRenderStateProperties: stream layouts, old layouts, equality, cloning and viewer lines of ten property classes.
//
// Sections: helpers; fog; alpha; material; specular and the one-bit switches; vertex colour; stencil;
// renderer-specific.
#include "engine/main/EnRenderStateProperties.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <atomic>

//-----------------------------------------------------------------------------
// Helpers
//-----------------------------------------------------------------------------

namespace
{
// The name of an enumeration value, or null (printed as UNKNOWN!!!) outside the table.
template <u32 N>
const char* NameOf(const char* const (&apcNames)[N], u32 uValue)
{
    return uValue < N ? apcNames[uValue] : nullptr;
}

// Replaces the bits of the flags word under the mask with a value shifted into place.
u16 PutBits(u16 uFlags, u32 uValue, u32 uShift, u32 uMask)
{
    return u16((uFlags & ~(uMask << uShift)) | ((uValue & uMask) << uShift));
}

// The layout of the flags word that the version gates below take apart.
constexpr u32 LAST_SPLIT_LAYOUT = EnStreamVersion(20, 1, 0, 1);

const char* const STENCIL_TESTS[] = {"TEST_NEVER",   "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                     "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_ALWAYS"};
const char* const STENCIL_ACTIONS[] = {"ACTION_KEEP",      "ACTION_ZERO",      "ACTION_REPLACE",
                                       "ACTION_INCREMENT", "ACTION_DECREMENT", "ACTION_INVERT"};
const char* const STENCIL_DRAW_MODES[] = {"DRAW_CCW_OR_BOTH", "DRAW_CCW", "DRAW_CW", "DRAW_BOTH"};

std::atomic<i32> s_iMaterialIndex{1};
} // namespace

//-----------------------------------------------------------------------------
// Fog
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnFogProperty, EnObjectNET)

void EnFogProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnFogProperty*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_fDepth = m_fDepth;
    pk->m_kColor = m_kColor;
}

void EnFogProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.Read(m_fDepth);
    kStream.ReadColor(m_kColor);
}

void EnFogProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_fDepth);
    kStream.WriteColor(m_kColor);
}

bool EnFogProperty::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnFogProperty*>(pkOther);
    return (pk->m_uFlags & 7) == (m_uFlags & 7) && pk->m_fDepth == m_fDepth && pk->m_kColor == m_kColor;
}

void EnFogProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const FUNCTIONS[] = {"FOG_Z_LINEAR", "FOG_RANGE_SQ", "FOG_VERTEX_ALPHA"};
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnFogProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Enable", GetFog()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("Depth", m_fDepth));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Function", NameOf(FUNCTIONS, GetFogFunction())));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("Color", m_kColor));
}

//-----------------------------------------------------------------------------
// Alpha
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnAlphaProperty, EnObjectNET)

void EnAlphaProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnAlphaProperty*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_uTestRef = m_uTestRef;
}

void EnAlphaProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    kStream.Read(m_uTestRef);
}

void EnAlphaProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_uTestRef);
}

bool EnAlphaProperty::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnAlphaProperty*>(pkOther);
    return (pk->m_uFlags & 0x3FFF) == (m_uFlags & 0x3FFF) && pk->m_uTestRef == m_uTestRef;
}

void EnAlphaProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const BLENDS[] = {"ALPHA_ONE",      "ALPHA_ZERO",        "ALPHA_SRCCOLOR", "ALPHA_INVSRCCOLOR",
                                         "ALPHA_DESTCOLOR", "ALPHA_INVDESTCOLOR", "ALPHA_SRCALPHA", "ALPHA_INVSRCALPHA",
                                         "ALPHA_DESTALPHA", "ALPHA_INVDESTALPHA", "ALPHA_SRCALPHASAT"};
    static const char* const TESTS[] = {"TEST_ALWAYS",  "TEST_LESS",     "TEST_EQUAL",        "TEST_LESSEQUAL",
                                        "TEST_GREATER", "TEST_NOTEQUAL", "TEST_GREATEREQUAL", "TEST_NEVER"};
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnAlphaProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bAlpha", GetAlphaBlending()));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eSrcBlend", NameOf(BLENDS, GetSrcBlendMode())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eDestBlend", NameOf(BLENDS, GetDestBlendMode())));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bAlphaTest", GetAlphaTesting()));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("m_eTestMode", NameOf(TESTS, GetTestMode())));
    EnAppendViewerString(*pkStrings, EnViewerStringUChar("m_ucTestRef", m_uTestRef));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("m_bNoSorter", GetNoSorter()));
}

//-----------------------------------------------------------------------------
// Material
//-----------------------------------------------------------------------------

EnMaterialProperty::PurgeHook EnMaterialProperty::ms_pfnPurgeHook = nullptr;

EnMaterialProperty::EnMaterialProperty() : m_iIndex(++s_iMaterialIndex)
{
}

EnMaterialProperty::~EnMaterialProperty()
{
    if (ms_pfnPurgeHook)
        ms_pfnPurgeHook(this);
}

EN_IMPLEMENT_CREATE_AND_PASSES(EnMaterialProperty, EnObjectNET)

// The clone keeps the index its construction gave it.
void EnMaterialProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnMaterialProperty*>(pkClone);
    pk->m_kAmb = m_kAmb;
    pk->m_kDiff = m_kDiff;
    pk->m_kSpec = m_kSpec;
    pk->m_kEmit = m_kEmit;
    pk->m_fShine = m_fShine;
    pk->m_fAlpha = m_fAlpha;
    ++pk->m_uRevision;
}

void EnMaterialProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    kStream.ReadColor(m_kAmb);
    kStream.ReadColor(m_kDiff);
    kStream.ReadColor(m_kSpec);
    kStream.ReadColor(m_kEmit);
    kStream.Read(m_fShine);
    kStream.Read(m_fAlpha);
    ++m_uRevision;
}

void EnMaterialProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.WriteColor(m_kAmb);
    kStream.WriteColor(m_kDiff);
    kStream.WriteColor(m_kSpec);
    kStream.WriteColor(m_kEmit);
    kStream.Write(m_fShine);
    kStream.Write(m_fAlpha);
}

bool EnMaterialProperty::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnMaterialProperty*>(pkOther);
    return pk->m_kAmb == m_kAmb && pk->m_kDiff == m_kDiff && pk->m_kSpec == m_kSpec && pk->m_kEmit == m_kEmit &&
           pk->m_fShine == m_fShine && pk->m_fAlpha == m_fAlpha;
}

void EnMaterialProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnMaterialProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_amb", m_kAmb));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_diff", m_kDiff));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_spec", m_kSpec));
    EnAppendViewerString(*pkStrings, EnViewerStringColor("m_emit", m_kEmit));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fShine", m_fShine));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fAlpha", m_fAlpha));
}

//-----------------------------------------------------------------------------
// Specular and the one-bit switches
//-----------------------------------------------------------------------------

// A property whose one setting is bit 0 of its flags word; the other bits are kept but not compared.
#define EN_IMPLEMENT_ONE_BIT_PROPERTY(className, label)                                                            \
    EN_IMPLEMENT_CREATE_AND_PASSES(className, EnObjectNET)                                                         \
    void className::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)                                     \
    {                                                                                                              \
        EnObjectNET::CopyMembers(pkClone, kProcess);                                                               \
        static_cast<className*>(pkClone)->m_uFlags = m_uFlags;                                                     \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObjectNET::StreamLoad(kStream);                                                                          \
        kStream.Read(m_uFlags);                                                                                    \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnObjectNET::StreamSave(kStream);                                                                          \
        kStream.Write(m_uFlags);                                                                                   \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnObjectNET::IsEqual(pkOther) && ((static_cast<className*>(pkOther)->m_uFlags ^ m_uFlags) & 1) == 0; \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnProperty::GetViewerStrings(pkStrings);                                                                   \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringBool(label, (m_uFlags & 1) != 0));                          \
    }

EN_IMPLEMENT_ONE_BIT_PROPERTY(EnSpecularProperty, "m_bSpec")
EN_IMPLEMENT_ONE_BIT_PROPERTY(EnWireframeProperty, "m_bWireframe")
EN_IMPLEMENT_ONE_BIT_PROPERTY(EnShadeProperty, "m_bSmooth")
EN_IMPLEMENT_ONE_BIT_PROPERTY(EnDitherProperty, "m_bDither")

//-----------------------------------------------------------------------------
// Vertex colour
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnVertexColorProperty, EnObjectNET)

void EnVertexColorProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    static_cast<EnVertexColorProperty*>(pkClone)->m_uFlags = m_uFlags;
}

void EnVertexColorProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    kStream.Read(m_uFlags);
    if (kStream.GetFileVersion() <= LAST_SPLIT_LAYOUT) {
        u32 uSource = 0, uLighting = 0;
        kStream.Read(uSource);
        kStream.Read(uLighting);
        m_uFlags = PutBits(m_uFlags, uSource, 4, 3);
        m_uFlags = PutBits(m_uFlags, uLighting, 3, 1);
    }
}

void EnVertexColorProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
}

bool EnVertexColorProperty::IsEqual(EnObject* pkOther)
{
    return EnObjectNET::IsEqual(pkOther) && ((static_cast<EnVertexColorProperty*>(pkOther)->m_uFlags ^ m_uFlags) & 0x38) == 0;
}

void EnVertexColorProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    static const char* const SOURCES[] = {"SOURCE_IGNORE", "SOURCE_EMISSIVE", "SOURCE_AMB_DIFF"};
    static const char* const LIGHTING[] = {"LIGHTING_E", "LIGHTING_E_A_D"};
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnVertexColorProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Source Mode", NameOf(SOURCES, GetSourceMode())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Lighting Mode", NameOf(LIGHTING, GetLightingMode())));
}

//-----------------------------------------------------------------------------
// Stencil
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnStencilProperty, EnObjectNET)

void EnStencilProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnStencilProperty*>(pkClone);
    pk->m_uFlags = m_uFlags;
    pk->m_uRef = m_uRef;
    pk->m_uMask = m_uMask;
}

void EnStencilProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
    if (kStream.GetFileVersion() > LAST_SPLIT_LAYOUT) {
        kStream.Read(m_uFlags);
        kStream.Read(m_uRef);
        kStream.Read(m_uMask);
        return;
    }
    // Each old field replaces its bits; together they cover the whole word.
    u8 uEnabled = 0;
    u32 uTest = 0, uFail = 0, uZFail = 0, uPass = 0, uDraw = 0;
    kStream.Read(uEnabled);
    kStream.Read(uTest);
    kStream.Read(m_uRef);
    kStream.Read(m_uMask);
    kStream.Read(uFail);
    kStream.Read(uZFail);
    kStream.Read(uPass);
    kStream.Read(uDraw);
    m_uFlags = PutBits(m_uFlags, uEnabled ? 1 : 0, 0, 1);
    m_uFlags = PutBits(m_uFlags, uTest, 12, 0xF);
    m_uFlags = PutBits(m_uFlags, uFail, 1, 7);
    m_uFlags = PutBits(m_uFlags, uZFail, 4, 7);
    m_uFlags = PutBits(m_uFlags, uPass, 7, 7);
    m_uFlags = PutBits(m_uFlags, uDraw, 10, 3);
}

void EnStencilProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
    kStream.Write(m_uFlags);
    kStream.Write(m_uRef);
    kStream.Write(m_uMask);
}

bool EnStencilProperty::IsEqual(EnObject* pkOther)
{
    if (!EnObjectNET::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnStencilProperty*>(pkOther);
    return pk->m_uFlags == m_uFlags && pk->m_uRef == m_uRef && pk->m_uMask == m_uMask;
}

void EnStencilProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnStencilProperty"));
    EnAppendViewerString(*pkStrings, EnViewerStringBool("Enabled", GetStencilOn()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiRef", m_uRef));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_uiMask", m_uMask));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Test Funtion", NameOf(STENCIL_TESTS, GetTestFunction())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Test Fail Action", NameOf(STENCIL_ACTIONS, GetFailAction())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Depth Fail Action", NameOf(STENCIL_ACTIONS, GetZFailAction())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Test Pass Action", NameOf(STENCIL_ACTIONS, GetPassAction())));
    EnAppendViewerString(*pkStrings, EnViewerStringEnum("Draw Mode", NameOf(STENCIL_DRAW_MODES, GetDrawMode())));
}

//-----------------------------------------------------------------------------
// Renderer-specific
//-----------------------------------------------------------------------------

EN_IMPLEMENT_CREATE_AND_PASSES(EnRendererSpecificProperty, EnObjectNET)

void EnRendererSpecificProperty::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnObjectNET::CopyMembers(pkClone, kProcess);
}

void EnRendererSpecificProperty::StreamLoad(EnStream& kStream)
{
    EnObjectNET::StreamLoad(kStream);
}

void EnRendererSpecificProperty::StreamSave(EnStream& kStream)
{
    EnObjectNET::StreamSave(kStream);
}

bool EnRendererSpecificProperty::IsEqual(EnObject* pkOther)
{
    return EnObjectNET::IsEqual(pkOther);
}

void EnRendererSpecificProperty::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnProperty::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRendererSpecificProperty"));
}
