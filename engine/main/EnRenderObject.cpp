// EnRenderObject: pushed-down states, cloning, comparison and the stream part of renderable objects.
#include "engine/main/EnRenderObject.h"

#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
const char* const SEMANTICS[EnRenderObject::SEMANTIC_COUNT] = {
    nullptr,        "POSITION",    "NORMAL",        "BINORMAL",         "TANGENT",          "TEXCOORD",
    "BLENDWEIGHT",  "BLENDINDICES", "COLOR",        "PSIZE",            "TESSFACTOR",       "DEPTH",
    "FOG",          "POSITIONT",   "SAMPLE",        "DATASTREAM",       "INDEX",            "BONEMATRICES",
    "BONE_PALETTE", nullptr,       "POSITION_BP",   "NORMAL_BP",        "BINORMAL_BP",      "TANGENT_BP",
    "MORPHWEIGHTS", "NORMALSHAREINDEX", "NORMALSHAREGROUP", "TRANSFORMS", "INSTANCETRANSFORMS", "DISPLAYLIST"};
// Emptied at shutdown, so that the handles are gone before the table is.
EnFixedString s_akSemantics[EnRenderObject::SEMANTIC_COUNT];
bool s_bSemantics = false;
bool s_bApplyDefaultMaterial = true;
EnRenderer* s_pkCurrentRenderer = nullptr;
EnRenderObject::EnImmediateDraw s_pfnImmediateDraw = nullptr;
} // namespace

//-----------------------------------------------------------------------------
// Material names
//-----------------------------------------------------------------------------

void EnMaterialNameList::Add(const EnFixedString& kName, u32 uExtraData)
{
    auto* pkNew = static_cast<Entry*>(EnMemAlignedMalloc(sizeof(Entry) * (m_uCount + 1), alignof(Entry)));
    for (u32 i = 0; i < m_uCount; ++i) {
        new (&pkNew[i]) Entry(m_pkEntries[i]);
        m_pkEntries[i].~Entry();
    }
    new (&pkNew[m_uCount]) Entry{kName, uExtraData};
    EnMemAlignedFree(m_pkEntries);
    m_pkEntries = pkNew;
    ++m_uCount;
}

void EnMaterialNameList::Clear()
{
    for (u32 i = 0; i < m_uCount; ++i)
        m_pkEntries[i].~Entry();
    EnMemAlignedFree(m_pkEntries);
    m_pkEntries = nullptr;
    m_uCount = 0;
    m_iActive = -1;
}

void EnMaterialNameList::CopyFrom(const EnMaterialNameList& k)
{
    if (&k == this)
        return;
    Clear();
    for (u32 i = 0; i < k.m_uCount; ++i)
        Add(k.m_pkEntries[i].m_kName, k.m_pkEntries[i].m_uExtraData);
    m_iActive = k.m_iActive;
}

bool EnMaterialNameList::IsEqual(const EnMaterialNameList& k) const
{
    if (m_uCount != k.m_uCount || m_iActive != k.m_iActive)
        return false;
    for (u32 i = 0; i < m_uCount; ++i)
        if (m_pkEntries[i].m_kName != k.m_pkEntries[i].m_kName ||
            m_pkEntries[i].m_uExtraData != k.m_pkEntries[i].m_uExtraData)
            return false;
    return true;
}

void EnMaterialNameList::Load(EnStream& kStream)
{
    Clear();
    u32 uCount = 0;
    kStream.Read(uCount);
    // Eight bytes per entry: a count the data cannot hold fails before anything is allocated.
    if (!kStream.CheckRoom(u64(uCount) * 8, "material count"))
        return;
    for (u32 i = 0; i < uCount && !kStream.HasFailed(); ++i) {
        EnFixedString kName;
        kStream.LoadFixedString(kName);
        u32 uExtra = 0;
        kStream.Read(uExtra);
        Add(kName, uExtra);
    }
    u32 uActive = 0;
    kStream.Read(uActive);
    m_iActive = uCount == 0 ? -1 : i32(uActive);
}

void EnMaterialNameList::Save(EnStream& kStream) const
{
    kStream.Write(m_uCount);
    for (u32 i = 0; i < m_uCount; ++i) {
        kStream.SaveSharedString(m_pkEntries[i].m_kName);
        kStream.Write(m_pkEntries[i].m_uExtraData);
    }
    kStream.Write(u32(m_iActive));
}

void EnMaterialNameList::Register(EnStream& kStream) const
{
    for (u32 i = 0; i < m_uCount; ++i)
        kStream.RegisterFixedString(m_pkEntries[i].m_kName);
}

//-----------------------------------------------------------------------------
// Render object
//-----------------------------------------------------------------------------

void EnRenderObject::SetCurrentRenderer(EnRenderer* pkRenderer, EnImmediateDraw pfnDraw)
{
    s_pkCurrentRenderer = pkRenderer;
    s_pfnImmediateDraw = pkRenderer ? pfnDraw : nullptr;
}

EnRenderer* EnRenderObject::GetCurrentRenderer()
{
    return s_pkCurrentRenderer;
}

void EnRenderObject::RenderImmediate(EnRenderer* pkRenderer)
{
    if (pkRenderer && pkRenderer == s_pkCurrentRenderer && s_pfnImmediateDraw)
        s_pfnImmediateDraw(pkRenderer, this);
}

const char* EnRenderObject::GetCommonSemantic(u32 uIndex)
{
    if (uIndex >= SEMANTIC_COUNT || !s_bSemantics)
        return nullptr;
    return s_akSemantics[uIndex].GetString();
}

const EnFixedString& EnRenderObject::GetCommonSemanticName(u32 uIndex)
{
    static const EnFixedString s_kNone;
    return uIndex < SEMANTIC_COUNT && s_bSemantics ? s_akSemantics[uIndex] : s_kNone;
}

void EnRenderObject::InitSemanticNames()
{
    if (s_bSemantics)
        return;
    s_bSemantics = true;
    for (u32 i = 0; i < SEMANTIC_COUNT; ++i)
        s_akSemantics[i] = SEMANTICS[i];
}

void EnRenderObject::ShutdownSemanticNames()
{
    for (EnFixedString& k : s_akSemantics)
        k.Release();
    s_bSemantics = false;
}

void EnRenderObject::SetApplyDefaultMaterial(bool b)
{
    s_bApplyDefaultMaterial = b;
}

bool EnRenderObject::GetApplyDefaultMaterial()
{
    return s_bApplyDefaultMaterial;
}

EnRenderObject::EnRenderObject() = default;

EnRenderObject::~EnRenderObject()
{
    m_spMaterialInstances = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void EnRenderObject::UpdatePropertiesDownward(EnPropertyState* pkState)
{
    m_spPropertyState = MergeLocalProperties(pkState, true);
    m_uMaterialNeedsUpdate = 1;
}

void EnRenderObject::UpdateEffectsDownward(EnDynamicEffectState* pkState)
{
    m_spEffectState = pkState;
    m_uMaterialNeedsUpdate = 1;
}

void EnRenderObject::SetEffectState(EnDynamicEffectState* pk)
{
    m_spEffectState = pk;
}

void EnRenderObject::CopyMembers(EnObject* pkClone, EnCloningProcess& kProcess)
{
    EnAVObject::CopyMembers(pkClone, kProcess);
    auto* pk = static_cast<EnRenderObject*>(pkClone);
    pk->m_spPropertyState = m_spPropertyState;
    pk->m_spEffectState = m_spEffectState;
    pk->m_uFlagByte = m_uFlagByte;
    pk->m_kMaterials.CopyFrom(m_kMaterials);
}

void EnRenderObject::ProcessClone(EnCloningProcess& kProcess)
{
    EnAVObject::ProcessClone(kProcess);
}

void EnRenderObject::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    m_kMaterials.Load(kStream);
    kStream.Read(m_uFlagByte);
}

void EnRenderObject::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
}

bool EnRenderObject::RegisterStreamables(EnStream& kStream)
{
    if (!EnAVObject::RegisterStreamables(kStream))
        return false;
    m_kMaterials.Register(kStream);
    return true;
}

void EnRenderObject::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    m_kMaterials.Save(kStream);
    kStream.Write(m_uFlagByte);
}

bool EnRenderObject::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnRenderObject*>(pkOther);
    return m_kMaterials.IsEqual(pk->m_kMaterials) && m_uFlagByte == pk->m_uFlagByte;
}

void EnRenderObject::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRenderObject"));
}

bool EnRenderObject::RequiresMaterialOption(const EnFixedString&) const
{
    return false;
}

bool EnRenderObject::ContainsData(const EnFixedString&, u32) const
{
    return false;
}

bool EnRenderObject::ContainsAnyData(const EnFixedString&) const
{
    return false;
}
