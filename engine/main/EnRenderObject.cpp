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
} // namespace

const char* EnRenderObject::GetCommonSemantic(u32 uIndex)
{
    if (uIndex >= SEMANTIC_COUNT || !s_bSemantics)
        return nullptr;
    return s_akSemantics[uIndex].GetString();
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
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void EnRenderObject::UpdatePropertiesDownward(EnPropertyState* pkState)
{
    m_spPropertyState = MergeLocalProperties(pkState, true);
}

void EnRenderObject::UpdateEffectsDownward(EnDynamicEffectState* pkState)
{
    m_spEffectState = pkState;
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
}

void EnRenderObject::ProcessClone(EnCloningProcess& kProcess)
{
    EnAVObject::ProcessClone(kProcess);
}

void EnRenderObject::StreamLoad(EnStream& kStream)
{
    EnAVObject::StreamLoad(kStream);
    u32 uMaterials = 0;
    kStream.Read(uMaterials);
    // Each material is a name and its extra data; without a material library they are read and dropped.
    for (u32 i = 0; i < uMaterials && !kStream.HasFailed(); ++i) {
        EnFixedString kName;
        kStream.LoadFixedString(kName);
        u32 uExtra = 0;
        kStream.Read(uExtra);
    }
    u32 uActive = 0;
    kStream.Read(uActive);
    m_iActiveMaterial = -1;
    kStream.Read(m_uFlagByte);
}

void EnRenderObject::StreamLink(EnStream& kStream)
{
    EnAVObject::StreamLink(kStream);
}

bool EnRenderObject::RegisterStreamables(EnStream& kStream)
{
    return EnAVObject::RegisterStreamables(kStream);
}

void EnRenderObject::StreamSave(EnStream& kStream)
{
    EnAVObject::StreamSave(kStream);
    kStream.Write(u32(0));
    kStream.Write(u32(0xFFFFFFFF));
    kStream.Write(m_uFlagByte);
}

bool EnRenderObject::IsEqual(EnObject* pkOther)
{
    if (!EnAVObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnRenderObject*>(pkOther);
    return m_iActiveMaterial == pk->m_iActiveMaterial && m_uFlagByte == pk->m_uFlagByte;
}

void EnRenderObject::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnAVObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnRenderObject"));
}
