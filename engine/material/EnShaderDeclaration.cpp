// EnShaderDeclaration: fixed-shape streams of vertex inputs, the input table and the usage-name table.
#include "engine/material/EnShaderDeclaration.h"

#include "core/ZrLogger.h"
#include "engine/main/EnMemAllocator.h"
#include "engine/material/EnShader.h"

#include <new>

namespace
{
const char* const USAGE_TEXTS[EnShaderDeclaration::USAGE_COUNT] = {
    "POSITION",  "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE", "TEXCOORD", "TANGENT",
    "BINORMAL",  "TESSFACTOR",  "POSITIONT",    "COLOR",  "FOG",   "DEPTH",    "SAMPLE"};
EnFixedString s_akUsageNames[EnShaderDeclaration::USAGE_COUNT];
const EnFixedString s_kNoName;

// A declaration holds far fewer entries; a larger shape is a caller's fault, refused rather than allocated.
constexpr u32 MAX_DECLARATION_ENTRIES = 1u << 16;

// The usage code and index of an input; false for inputs without a row.
bool InputUsage(u32 eInput, u32& eUsage, u32& uIndex)
{
    using D = EnShaderDeclaration;
    if (eInput <= 7) {
        eUsage = D::USAGE_POSITION;
        uIndex = eInput;
    } else if (eInput == D::INPUT_BLENDWEIGHT) {
        eUsage = D::USAGE_BLENDWEIGHT;
        uIndex = 0;
    } else if (eInput == D::INPUT_BLENDINDICES) {
        eUsage = D::USAGE_BLENDINDICES;
        uIndex = 0;
    } else if (eInput == D::INPUT_NORMAL) {
        eUsage = D::USAGE_NORMAL;
        uIndex = 0;
    } else if (eInput == D::INPUT_COLOR) {
        eUsage = D::USAGE_COLOR;
        uIndex = 0;
    } else if (eInput >= D::INPUT_TEXCOORD0 && eInput <= 19) {
        eUsage = D::USAGE_TEXCOORD;
        uIndex = eInput - D::INPUT_TEXCOORD0;
    } else if (eInput == D::INPUT_TANGENT) {
        eUsage = D::USAGE_TANGENT;
        uIndex = 0;
    } else if (eInput == D::INPUT_BINORMAL) {
        eUsage = D::USAGE_BINORMAL;
        uIndex = 0;
    } else if (eInput >= D::INPUT_INSTANCE_TRANSFORM0 && eInput <= D::INPUT_INSTANCE_TRANSFORM2) {
        eUsage = D::USAGE_TEXCOORD;
        uIndex = eInput - D::INPUT_INSTANCE_TRANSFORM0;
    } else {
        return false;
    }
    return true;
}
} // namespace

EnShaderDeclaration* EnShaderDeclaration::Create(u32 uMaxEntriesPerStream, u32 uStreamCount)
{
    if (u64(uMaxEntriesPerStream) * uStreamCount > MAX_DECLARATION_ENTRIES) {
        ZR_LOG_WARNING("EnShaderDeclaration::Create: %u streams of %u entries are refused\n", uStreamCount,
                       uMaxEntriesPerStream);
        return nullptr;
    }
    EnShaderDeclaration* pk = new EnShaderDeclaration;
    if (!pk->AllocateStreams(uMaxEntriesPerStream, uStreamCount)) {
        delete pk;
        return nullptr;
    }
    return pk;
}

bool EnShaderDeclaration::AllocateStreams(u32 uMaxEntries, u32 uStreamCount)
{
    m_uMaxEntries = uMaxEntries;
    m_uStreamCount = uStreamCount;
    if (uStreamCount == 0)
        return true;
    m_pkStreams = static_cast<Stream*>(EnMemAlignedMalloc(sizeof(Stream) * uStreamCount, alignof(Stream)));
    if (!m_pkStreams)
        return false;
    for (u32 s = 0; s < uStreamCount; ++s) {
        Stream* pkStream = new (m_pkStreams + s) Stream;
        if (!uMaxEntries)
            continue;
        pkStream->m_pkEntries = static_cast<Entry*>(EnMemAlignedMalloc(sizeof(Entry) * uMaxEntries, alignof(Entry)));
        if (!pkStream->m_pkEntries)
            return false;
        for (u32 e = 0; e < uMaxEntries; ++e) {
            Entry* pkEntry = new (pkStream->m_pkEntries + e) Entry;
            pkEntry->m_kUsageName = s_akUsageNames[USAGE_POSITION];
        }
    }
    return true;
}

EnShaderDeclaration::~EnShaderDeclaration()
{
    for (u32 s = 0; s < m_uStreamCount && m_pkStreams; ++s) {
        Stream& kStream = m_pkStreams[s];
        if (kStream.m_pkEntries) {
            for (u32 e = 0; e < m_uMaxEntries; ++e)
                kStream.m_pkEntries[e].~Entry();
            EnMemAlignedFree(kStream.m_pkEntries);
        }
        kStream.~Stream();
    }
    EnMemAlignedFree(m_pkStreams);
}

bool EnShaderDeclaration::SetStandardInput(u32 uEntry, u32 eInput, u32 eType, u32 uStream)
{
    u32 eUsage = 0, uIndex = 0;
    if (!InputUsage(eInput, eUsage, uIndex))
        return false;
    return SetInput(uStream, uEntry, eInput, eType, s_akUsageNames[eUsage], uIndex, 0);
}

bool EnShaderDeclaration::SetInput(u32 uStream, u32 uEntry, u32 eInput, u32 eType, const EnFixedString& kUsageName,
                                   u32 uUsageIndex, u32 uExtraData)
{
    if (uEntry >= m_uMaxEntries || uStream >= m_uStreamCount)
        return false;
    Stream& kStream = m_pkStreams[uStream];
    Entry& kEntry = kStream.m_pkEntries[uEntry];
    if (kEntry.m_eInput == eInput && kEntry.m_eType == eType && kEntry.m_kUsageName == kUsageName &&
        kEntry.m_uUsageIndex == uUsageIndex && kEntry.m_uExtraData == uExtraData)
        return true;
    kEntry.m_eInput = eInput;
    kEntry.m_eType = eInput == INPUT_BLENDWEIGHT ? TYPE_FLOAT3 : eType;
    kEntry.m_kUsageName = kUsageName;
    kEntry.m_uUsageIndex = uUsageIndex;
    kEntry.m_uExtraData = uExtraData;
    if (kStream.m_uEntryCount < uEntry + 1)
        kStream.m_uEntryCount = uEntry + 1;
    SetModified();
    return true;
}

bool EnShaderDeclaration::ClearInput(u32 uEntry, u32 uStream)
{
    if (uEntry >= m_uMaxEntries || uStream >= m_uStreamCount)
        return false;
    Entry& kEntry = m_pkStreams[uStream].m_pkEntries[uEntry];
    kEntry.m_eInput = INPUT_NONE;
    kEntry.m_eType = TYPE_NONE;
    SetModified();
    return true;
}

u32 EnShaderDeclaration::GetTypeComponentCount(u32 eType)
{
    static const u8 COUNTS[TYPE_MAX + 1] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4, 0, 0};
    return eType <= TYPE_MAX ? COUNTS[eType] : 0;
}

bool EnShaderDeclaration::GetInputSemantic(u32 eInput, EnFixedString& kName, u32& uIndex, bool bBonePalette)
{
    kName.Release();
    uIndex = 0;
    if (eInput != INPUT_NONE && (eInput & INPUT_DATASTREAM_FLAG)) {
        kName = "DATASTREAM";
        uIndex = eInput & ~INPUT_DATASTREAM_FLAG;
        return true;
    }
    if (eInput >= INPUT_INSTANCE_TRANSFORM0 && eInput <= INPUT_INSTANCE_TRANSFORM2) {
        kName = "INSTANCETRANSFORMS";
        uIndex = eInput - INPUT_INSTANCE_TRANSFORM0;
        return true;
    }
    u32 eUsage = 0, uUsageIndex = 0;
    if (!InputUsage(eInput, eUsage, uUsageIndex))
        return false;
    const bool bPalette = bBonePalette && (eInput <= 7 || eInput == INPUT_NORMAL || eInput == INPUT_TANGENT ||
                                           eInput == INPUT_BINORMAL);
    if (bPalette) {
        const char* pcName = eInput <= 7                ? "POSITION_BP"
                             : eInput == INPUT_NORMAL   ? "NORMAL_BP"
                             : eInput == INPUT_TANGENT  ? "TANGENT_BP"
                                                        : "BINORMAL_BP";
        kName = pcName;
    } else {
        kName = USAGE_TEXTS[eUsage];
    }
    uIndex = uUsageIndex;
    return true;
}

const EnFixedString& EnShaderDeclaration::GetUsageName(u32 eUsage)
{
    return eUsage < USAGE_COUNT ? s_akUsageNames[eUsage] : s_kNoName;
}

void EnShaderDeclaration::CreateUsageNames()
{
    for (u32 i = 0; i < USAGE_COUNT; ++i)
        s_akUsageNames[i] = USAGE_TEXTS[i];
}

void EnShaderDeclaration::ReleaseUsageNames()
{
    for (EnFixedString& k : s_akUsageNames)
        k.Release();
}

bool EnShaderDeclaration::SetupErrorShaderDeclaration(EnShader* pkShader)
{
    if (!pkShader)
        return false;
    EnPointer<EnShaderDeclaration> spDeclaration = Create(1, 1);
    if (!spDeclaration || !spDeclaration->SetStandardInput(0, INPUT_POSITION0, TYPE_FLOAT3, 0))
        return false;
    return pkShader->SetSemanticAdapterTableFromDeclaration(spDeclaration);
}
