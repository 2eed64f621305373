// EnD3DShaderConstantMap: entries and their kinds, the per-draw walk, the layouts of constant, attribute and global
// values, the array path, operator entries and the per-mesh attribute cache.
//
// Sections: adding and finding; the draw walk; layouts; constant, attribute and global entries; operators;
// the attribute cache.
#include "engine/dx9/EnD3DShaderConstantMap.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnExtraData.h"
#include "engine/main/EnObjectNET.h"
#include "engine/main/EnSCMExtraData.h"
#include "engine/mesh/EnMesh.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d9/ZrD3DX.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr u32 KIND_SHIFT = 28;

bool KeysEqualNoCase(const char* pcA, const char* pcB)
{
    if (!pcA || !pcB)
        return false;
    for (; *pcA && *pcB; ++pcA, ++pcB)
        if (std::tolower(static_cast<unsigned char>(*pcA)) != std::tolower(static_cast<unsigned char>(*pcB)))
            return false;
    return *pcA == *pcB;
}

u32 ListOf(u32 uProgramType)
{
    return uProgramType + 1; // lists 1, 2, 3: vertex, pixel, geometry
}

// Registers and floats per register of one array element, by its stride in bytes; false for other strides.
bool ArrayLayout(u32 uStride, u32& uRegisters, u32& uFloats)
{
    switch (uStride) {
    case 4: uRegisters = 1, uFloats = 1; return true;
    case 8: uRegisters = 1, uFloats = 2; return true;
    case 12: uRegisters = 1, uFloats = 3; return true;
    case 16: uRegisters = 1, uFloats = 4; return true;
    case 32: uRegisters = 2, uFloats = 4; return true;
    case 36: uRegisters = 3, uFloats = 3; return true;
    case 48: uRegisters = 3, uFloats = 4; return true;
    case 64: uRegisters = 4, uFloats = 4; return true;
    default: return false;
    }
}

template <class T>
const T* As(const EnExtraData* pk)
{
    return EnDynamicCast<T>(const_cast<EnExtraData*>(pk));
}

bool IsScalar(u32 uType)
{
    return uType == EnD3DShaderConstantMap::VALUE_UNSIGNED_INT || uType == EnD3DShaderConstantMap::VALUE_FLOAT;
}
bool IsVector(u32 uType)
{
    return uType == EnD3DShaderConstantMap::VALUE_POINT4 || uType == EnD3DShaderConstantMap::VALUE_COLOR;
}
bool IsMatrix(u32 uType)
{
    return uType == EnD3DShaderConstantMap::VALUE_MATRIX4;
}

// The floats an extra data object holds, for the value layouts; null for other kinds.
const f32* FloatsOf(const EnExtraData* pk, u32& uCount, f32 (&afOne)[4])
{
    if (!pk)
        return nullptr;
    if (const auto* pkFloats = As<EnFloatsExtraData>(pk)) {
        uCount = pkFloats->GetSize();
        return pkFloats->GetArray();
    }
    if (const auto* pkFloat = As<EnFloatExtraData>(pk)) {
        afOne[0] = pkFloat->GetValue();
        uCount = 1;
        return afOne;
    }
    if (const auto* pkVector = As<EnVectorExtraData>(pk)) {
        uCount = 4;
        return pkVector->GetValue();
    }
    if (const auto* pkColor = As<EnColorExtraData>(pk)) {
        const EnColorA& k = pkColor->GetValue();
        afOne[0] = k.m_fR, afOne[1] = k.m_fG, afOne[2] = k.m_fB, afOne[3] = k.m_fA;
        uCount = 4;
        return afOne;
    }
    return nullptr;
}

EnFixedString g_kSCMDataName;
} // namespace

//-----------------------------------------------------------------------------
// Adding and finding
//-----------------------------------------------------------------------------

EnD3DShaderConstantMap::EnD3DShaderConstantMap(u32 uProgramType)
    : EnShaderConstantMap(uProgramType), m_uProgramTypeCode(uProgramType)
{
    m_pkRenderer = EnDX9Renderer::GetDX9Renderer();
    if (m_pkRenderer) {
        m_pkDevice = m_pkRenderer->GetD3DDevice();
        if (m_pkDevice)
            m_pkDevice->AddRef();
        m_pkRenderState = m_pkRenderer->GetRenderStateCache();
    }
}

EnD3DShaderConstantMap::~EnD3DShaderConstantMap()
{
    for (EnShaderConstantMapEntry*& pkEntry : m_kEntries) {
        if (!pkEntry)
            continue;
        if (pkEntry->GetGlobal())
            EnShaderFactory::ReleaseGlobalConstant(pkEntry->GetKey());
        pkEntry->DecRefCount();
        pkEntry = nullptr;
    }
    m_kEntries.clear();
    if (m_pkDevice) {
        if (m_pkRenderer)
            EnDX9Renderer::ReleaseThrough(m_pkRenderer, m_pkDevice, EnDX9Renderer::RELEASE_DEVICE);
        else
            m_pkDevice->Release();
    }
}

u32 EnD3DShaderConstantMap::AddEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                     u32 uRegisterCount, const char* pcVariableName, u32 uDataSize, u32 uDataStride,
                                     const void* pvDataSource, bool bCopyData)
{
    if (const EnShaderConstantMapEntry* pk = GetEntry(pcKey))
        if (pk->GetExtra() == uExtra && pk->GetFlags() == uFlags)
            return m_uLastError = RESULT_DUPLICATE;
    const u32 uResult = AddEntryOfCategory(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName,
                                           uDataSize, uDataStride, pvDataSource, bCopyData);
    return m_uLastError = uResult;
}

namespace
{
EnShaderConstantMapEntry* NewEntry(const char* pcKey, u32 uKind, u32 uFlags, u32 uExtra, u32 uRegister, u32 uCount,
                             const char* pcVariableName)
{
    auto* pk = new EnShaderConstantMapEntry();
    pk->IncRefCount();
    pk->SetKey(EnFixedString(pcKey));
    pk->SetFlags((uFlags & 0x0FFFFFFFu) | (uKind << KIND_SHIFT));
    pk->SetExtra(uExtra);
    pk->SetRegister(uRegister);
    pk->SetRegisterCount(uCount);
    if (pcVariableName && *pcVariableName)
        pk->SetVariableName(EnFixedString(pcVariableName));
    return pk;
}
} // namespace

u32 EnD3DShaderConstantMap::AddConstantEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                             u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                             u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_CONSTANT, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    if (pk->GetValueType() != VALUE_ARRAY) {
        switch (uDataSize) {
        case 8: pk->SetValueType(VALUE_POINT2); break;
        case 12: pk->SetValueType(VALUE_POINT3); break;
        case 16: pk->SetValueType(VALUE_POINT4); break;
        case 36: pk->SetValueType(VALUE_MATRIX3); break;
        case 32: case 48: case 64: pk->SetValueType(VALUE_MATRIX4); break;
        default: break;
        }
    }
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::AddPredefinedEntry(const char* pcKey, u32 uExtra, u32 uShaderRegister,
                                               const char* pcVariableName)
{
    if (!pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk = NewEntry(pcKey, CATEGORY_PREDEFINED, 0, uExtra, uShaderRegister, 0, pcVariableName);
    u32 uResult = SetupPredefinedEntry(pk);
    if (uResult == RESULT_SUCCESS)
        uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::AddAttributeEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                              u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                              u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_ATTRIBUTE, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                           u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                           u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_GLOBAL, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    u32 uResult = InsertEntry(pk);
    if (uResult == RESULT_SUCCESS) {
        // The entry's own registration keeps the factory's record, and so its data, alive after the caller lets go.
        if (EnShaderFactory::RegisterGlobalConstant(pk->GetKey(), pk->GetValueType(), uDataSize, pvDataSource)) {
            pk->SetGlobal(EnShaderFactory::GetGlobalConstantEntry(pk->GetKey()));
        } else {
            EnDX9Debug("EnD3DShaderConstantMap::AddGlobalEntry - global constant %s could not be registered\n",
                       pcKey);
            m_kEntries[GetEntryIndex(pcKey)] = nullptr;
            pk->DecRefCount();
            uResult = RESULT_UNSUPPORTED;
        }
    }
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::AddOperatorEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                             u32 uRegisterCount, const char* pcVariableName)
{
    if (!pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_OPERATOR, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::AddObjectEntry(const char* pcKey, u32 uShaderRegister, const char* pcVariableName,
                                           u32 uObjectIndex, u32 eObjectType, u32 uCount)
{
    if (!pcKey || eObjectType == OBJECT_INVALID || eObjectType > OBJECT_TYPE_MAX)
        return RESULT_INVALID;
    // The object type keeps its own code in bits 8-15.
    const u32 uExtra = (uObjectIndex & 0xFFFF) | ((uCount ? uCount : 1) << 16);
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_OBJECT, eObjectType << 8, uExtra, uShaderRegister, 0, pcVariableName);
    u32 uResult = SetupObjectEntry(pk);
    if (uResult == RESULT_SUCCESS)
        uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3DShaderConstantMap::InsertEntry(EnShaderConstantMapEntry* pkEntry)
{
    if (!pkEntry)
        return RESULT_NO_FREE_PLACE;
    pkEntry->IncRefCount();
    for (EnShaderConstantMapEntry*& pk : m_kEntries)
        if (!pk) {
            pk = pkEntry;
            return RESULT_SUCCESS;
        }
    m_kEntries.push_back(pkEntry);
    return RESULT_SUCCESS;
}

u32 EnD3DShaderConstantMap::RemoveEntry(const char* pcKey)
{
    const u32 uIndex = GetEntryIndex(pcKey);
    if (uIndex == NOT_FOUND_INDEX)
        return m_uLastError = RESULT_NOT_FOUND;
    EnShaderConstantMapEntry* pk = m_kEntries[uIndex];
    if (pk->GetGlobal())
        EnShaderFactory::ReleaseGlobalConstant(pk->GetKey());
    pk->DecRefCount();
    m_kEntries[uIndex] = nullptr;
    return RESULT_SUCCESS;
}

EnShaderConstantMapEntry* EnD3DShaderConstantMap::GetEntry(const char* pcKey) const
{
    const u32 uIndex = GetEntryIndex(pcKey);
    return uIndex == NOT_FOUND_INDEX ? nullptr : m_kEntries[uIndex];
}

EnShaderConstantMapEntry* EnD3DShaderConstantMap::GetEntryAt(u32 uIndex) const
{
    return uIndex < m_kEntries.size() ? m_kEntries[uIndex] : nullptr;
}

u32 EnD3DShaderConstantMap::GetEntryIndex(const char* pcKey) const
{
    if (!pcKey)
        return NOT_FOUND_INDEX;
    for (u32 i = 0; i < m_kEntries.size(); ++i)
        if (m_kEntries[i] && KeysEqualNoCase(m_kEntries[i]->GetKey().GetString(), pcKey))
            return i;
    return NOT_FOUND_INDEX;
}

u32 EnD3DShaderConstantMap::GetAttributeEntryCount() const
{
    u32 uCount = 0;
    for (const EnShaderConstantMapEntry* pk : m_kEntries)
        if (pk && pk->GetMappingKind() == CATEGORY_ATTRIBUTE)
            ++uCount;
    return uCount;
}

//-----------------------------------------------------------------------------
// The draw walk
//-----------------------------------------------------------------------------

bool EnD3DShaderConstantMap::SetShaderConstants(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                                bool bShaderWide)
{
    m_bLastIsShaderWide = bShaderWide;
    EnSCMExtraData* pkCache = nullptr;
    if (pkCall && pkCall->m_pkMesh)
        pkCache = EnDynamicCast<EnSCMExtraData>(pkCall->m_pkMesh->GetExtraData(GetSCMDataName()));
    bool bFailed = false;
    u32 uLastObjectType = 0, uLastObjectIndex = 0;
    EnDynamicEffect* pkLastEffect = nullptr;
    bool bHaveLast = false;
    for (EnShaderConstantMapEntry* pkEntry : m_kEntries) {
        if (!pkEntry)
            continue;
        if (pkEntry->GetRegister() == EnShaderConstantMapEntry::NO_REGISTER && pkEntry->GetVariableName().IsNull())
            continue;
        // Later sub-meshes share every value but their bone palette.
        if (pkCall && pkCall->m_uSubmesh > 0 && pkEntry->GetId() != 35)
            continue;
        u32 uResult = RESULT_INVALID;
        switch (pkEntry->GetMappingKind()) {
        case CATEGORY_CONSTANT:
            uResult = SetConstantConstant(pkProgram, pkEntry);
            break;
        case CATEGORY_PREDEFINED:
            uResult = SetPredefinedConstant(pkCall, pkProgram, pkEntry);
            break;
        case CATEGORY_ATTRIBUTE:
            uResult = SetAttributeConstant(pkCall, pkProgram, pkEntry, bShaderWide, pkCache);
            break;
        case CATEGORY_GLOBAL:
            uResult = SetGlobalConstant(pkProgram, pkEntry);
            break;
        case CATEGORY_OPERATOR:
            uResult = OperatorConstant(pkCall, pkProgram, pkEntry);
            break;
        case CATEGORY_OBJECT: {
            const u32 uType = pkEntry->GetObjectType(), uIndex = pkEntry->GetExtra() & 0xFFFF;
            if (!bHaveLast || uType != uLastObjectType || uIndex != uLastObjectIndex) {
                pkLastEffect = GetDynamicEffectForObject(pkCall ? pkCall->m_pkEffects : nullptr, uType, uIndex);
                uLastObjectType = uType, uLastObjectIndex = uIndex, bHaveLast = true;
            }
            uResult = SetObjectConstant(pkCall, pkProgram, pkEntry, pkLastEffect);
            break;
        }
        default:
            break;
        }
        m_uLastError = uResult;
        if (uResult == RESULT_SUCCESS)
            continue;
        bFailed = true;
        const char* pcKey = pkEntry->GetKey().GetString();
        switch (uResult) {
        case RESULT_NOT_FOUND:
            EnDX9Debug("EnD3DShaderConstantMap::SetShaderConstants - Constant %s has unknown entry 0x%8x\n", pcKey,
                       pkEntry->GetId());
            break;
        case RESULT_INVALID:
            EnDX9Debug("EnD3DShaderConstantMap::SetShaderConstants - Constant %s has invalid mapping 0x%8x\n", pcKey,
                       pkEntry->GetFlags() & 0xF0000000u);
            break;
        case RESULT_PROGRAM_REFUSED:
            EnDX9Debug("EnD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set\n", pcKey);
            break;
        case RESULT_NO_OBJECT:
            break;
        default:
            EnDX9Debug("EnD3DShaderConstantMap::SetShaderConstants - Constant %s failed to be set with unknown "
                       "error\n",
                       pcKey);
            break;
        }
    }
    return bFailed;
}

//-----------------------------------------------------------------------------
// Layouts
//-----------------------------------------------------------------------------

u32 EnD3DShaderConstantMap::Write(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry, const void* pvData,
                                  u32 uRegisters)
{
    if (!pkProgram || !pkProgram->SetShaderConstant(pkEntry, pvData, uRegisters))
        return RESULT_PROGRAM_REFUSED;
    return RESULT_SUCCESS;
}

u32 EnD3DShaderConstantMap::WriteArray(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry,
                                       const void* pvData, u32 uDataSize, u32 uStride)
{
    u32 uRegisters = 0, uFloats = 0;
    if (!pvData || !ArrayLayout(uStride, uRegisters, uFloats))
        return RESULT_UNSUPPORTED;
    const u32 uElements = uDataSize / uStride;
    if (!uElements)
        return RESULT_UNSUPPORTED;
    const void* pvSource = pvData;
    if (uStride % 16 != 0) {
        // Spread each element over whole registers; the components it does not fill keep what they held.
        const size_t uNeeded = size_t(uElements) * uRegisters * 4;
        if (m_kScratch.size() < uNeeded)
            m_kScratch.resize(uNeeded, 0.0f);
        const u8* pu = static_cast<const u8*>(pvData);
        for (u32 e = 0; e < uElements; ++e)
            for (u32 r = 0; r < uRegisters; ++r)
                std::memcpy(&m_kScratch[(size_t(e) * uRegisters + r) * 4], pu + size_t(e) * uStride + r * uFloats * 4,
                            uFloats * 4);
        pvSource = m_kScratch.data();
    }
    if (!pkProgram || !pkProgram->SetShaderConstantArray(pkEntry, pvSource, uElements, uRegisters, nullptr))
        return RESULT_PROGRAM_REFUSED;
    return RESULT_SUCCESS;
}

// Attribute and global values by value type: four floats, or three or four matrix rows.
u32 EnD3DShaderConstantMap::WriteLaidOut(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry, u32 uType,
                                         const void* pvData, u32 uDataSize)
{
    if (!pvData)
        return RESULT_NOT_FOUND;
    f32 af[16] = {};
    const f32* pf = static_cast<const f32*>(pvData);
    const u32 uFloats = uDataSize / 4;
    auto need = [&](u32 n) { return uFloats >= n; };
    switch (uType) {
    case VALUE_BOOL: {
        if (uDataSize < 1)
            return RESULT_INVALID;
        u32 au[4] = {*static_cast<const u8*>(pvData) ? 1u : 0u, 0, 0, 0};
        return Write(pkProgram, pkEntry, au, 1);
    }
    case VALUE_UNSIGNED_INT: {
        if (!need(1))
            return RESULT_INVALID;
        u32 u;
        std::memcpy(&u, pvData, 4);
        const u32 au[4] = {u, u, u, u};
        return Write(pkProgram, pkEntry, au, 1);
    }
    case VALUE_FLOAT:
        if (!need(1))
            return RESULT_INVALID;
        af[0] = af[1] = af[2] = af[3] = pf[0];
        return Write(pkProgram, pkEntry, af, 1);
    case VALUE_POINT2:
        if (!need(2))
            return RESULT_INVALID;
        af[0] = af[2] = pf[0], af[1] = af[3] = pf[1];
        return Write(pkProgram, pkEntry, af, 1);
    case VALUE_POINT3:
        if (!need(3))
            return RESULT_INVALID;
        af[0] = pf[0], af[1] = pf[1], af[2] = pf[2], af[3] = 1.0f;
        return Write(pkProgram, pkEntry, af, 1);
    case VALUE_POINT4:
    case VALUE_COLOR:
        if (!need(4))
            return RESULT_INVALID;
        std::memcpy(af, pf, 16);
        return Write(pkProgram, pkEntry, af, 1);
    case VALUE_MATRIX3:
        if (!need(9))
            return RESULT_INVALID;
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                af[r * 4 + c] = pf[r * 3 + c];
        return Write(pkProgram, pkEntry, af, 3);
    case VALUE_MATRIX4:
        if (!need(16))
            return RESULT_INVALID;
        return Write(pkProgram, pkEntry, pf, 4);
    case VALUE_ARRAY:
        return WriteArray(pkProgram, pkEntry, pvData, uDataSize, pkEntry->GetDataStride());
    default:
        return RESULT_INVALID;
    }
}

//-----------------------------------------------------------------------------
// Constant, attribute and global entries
//-----------------------------------------------------------------------------

u32 EnD3DShaderConstantMap::SetConstantConstant(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry)
{
    if (!pkEntry->GetData())
        return RESULT_NOT_FOUND;
    if (pkEntry->GetValueType() == VALUE_ARRAY)
        return WriteArray(pkProgram, pkEntry, pkEntry->GetData(), pkEntry->GetDataSize(), pkEntry->GetDataStride());
    // Element count in components: the stride names the size of one (4 bytes when it says nothing smaller).
    const u32 uStride = pkEntry->GetDataStride();
    const u32 uComponent = uStride >= 1 && uStride <= 4 ? uStride : 4;
    const u32 uCount = pkEntry->GetDataSize() / uComponent;
    const u8* pu = static_cast<const u8*>(pkEntry->GetData());
    const f32* pf = static_cast<const f32*>(pkEntry->GetData());
    const u32 uType = pkEntry->GetValueType();
    u32 au[16] = {};
    f32 af[16] = {};
    switch (uCount) {
    case 1:
        if (uType == VALUE_BOOL) {
            au[0] = pu[0] ? 1u : 0u;
            return Write(pkProgram, pkEntry, au, 1);
        }
        if (uType == VALUE_UNSIGNED_INT) {
            std::memcpy(&au[0], pu, 4);
            au[1] = au[2] = au[3] = au[0];
            return Write(pkProgram, pkEntry, au, 1);
        }
        af[0] = af[1] = af[2] = af[3] = pf[0];
        return Write(pkProgram, pkEntry, af, 1);
    case 2:
        af[0] = af[2] = pf[0], af[1] = af[3] = pf[1];
        return Write(pkProgram, pkEntry, af, 1);
    case 3:
        if (uType == VALUE_UNSIGNED_INT) {
            std::memcpy(au, pu, 12);
            au[3] = 1;
            return Write(pkProgram, pkEntry, au, 1);
        }
        af[0] = pf[0], af[1] = pf[1], af[2] = pf[2], af[3] = 1.0f;
        return Write(pkProgram, pkEntry, af, 1);
    case 4:
        std::memcpy(af, pf, 16);
        return Write(pkProgram, pkEntry, af, 1);
    case 8:
        std::memcpy(af, pf, 32);
        return Write(pkProgram, pkEntry, af, 4);
    case 9:
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                af[r * 4 + c] = pf[r * 3 + c];
        return Write(pkProgram, pkEntry, af, 4);
    case 12:
        std::memcpy(af, pf, 48);
        return Write(pkProgram, pkEntry, af, 4);
    case 16:
        return Write(pkProgram, pkEntry, pf, 4);
    default:
        return RESULT_UNSUPPORTED;
    }
}

u32 EnD3DShaderConstantMap::SetAttributeConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                                 EnShaderConstantMapEntry* pkEntry, bool bShaderWide,
                                                 EnSCMExtraData* pkCache)
{
    EnObjectNET* pkMesh = pkCall ? static_cast<EnObjectNET*>(pkCall->m_pkMesh) : nullptr;
    EnExtraData* pkData = nullptr;
    const u32 uPass = bShaderWide ? SHADER_WIDE_PASS : (pkCall ? pkCall->m_uPassesRendered : 0) & 0xFF;
    const u32 uKey = (pkEntry->GetRegister() & 0xFFFF) | (uPass << 16);
    const u32 uList = ListOf(m_uProgramTypeCode);
    if (pkCache) {
        const u32 uCursor = pkCache->GetCount(uList);
        EnSCMExtraData::Entry* pkEntries = pkCache->GetEntries(uList);
        if (uCursor < pkCache->GetCapacity(uList) && pkEntries) {
            EnSCMExtraData::Entry& kSlot = pkEntries[uCursor];
            if (kSlot.m_uKey == uKey && kSlot.m_pkData && kSlot.m_pkData->GetName() == pkEntry->GetKey()) {
                pkData = kSlot.m_pkData;
            } else if (pkMesh) {
                pkData = pkMesh->GetExtraData(pkEntry->GetKey());
                if (pkData) {
                    kSlot.m_uKey = uKey;
                    kSlot.m_pkData = pkData;
                }
            }
            if (pkData)
                pkCache->SetCount(uList, uCursor + 1);
        } else if (pkMesh) {
            pkData = pkMesh->GetExtraData(pkEntry->GetKey());
        }
    } else if (pkMesh) {
        pkData = pkMesh->GetExtraData(pkEntry->GetKey());
    }

    const u32 uType = pkEntry->GetValueType();
    if (!pkData) // the entry's own value stands in
        return pkEntry->GetData() ? WriteLaidOut(pkProgram, pkEntry, uType, pkEntry->GetData(), pkEntry->GetDataSize())
                                  : RESULT_NOT_FOUND;
    switch (uType) {
    case VALUE_BOOL: {
        const auto* pk = As<EnBooleanExtraData>(pkData);
        if (!pk)
            return RESULT_INVALID;
        const u8 u = pk->GetValue() ? 1 : 0;
        return WriteLaidOut(pkProgram, pkEntry, uType, &u, 1);
    }
    case VALUE_UNSIGNED_INT: {
        const auto* pk = As<EnIntegerExtraData>(pkData);
        if (!pk)
            return RESULT_INVALID;
        const i32 i = pk->GetValue();
        return WriteLaidOut(pkProgram, pkEntry, uType, &i, 4);
    }
    case VALUE_ARRAY: {
        if (const auto* pk = As<EnIntegersExtraData>(pkData)) {
            // Integer lists become floats, as float registers read them.
            std::vector<f32> kFloats(pk->GetSize());
            for (u32 i = 0; i < pk->GetSize(); ++i)
                kFloats[i] = f32(pk->GetValue(i));
            return WriteArray(pkProgram, pkEntry, kFloats.data(), u32(kFloats.size() * 4), pkEntry->GetDataStride());
        }
        if (const auto* pk = As<EnFloatsExtraData>(pkData))
            return WriteArray(pkProgram, pkEntry, pk->GetArray(), pk->GetSize() * 4, pkEntry->GetDataStride());
        return RESULT_INVALID;
    }
    default: {
        f32 afOne[4] = {};
        u32 uCount = 0;
        const f32* pf = FloatsOf(pkData, uCount, afOne);
        if (!pf)
            return RESULT_INVALID;
        return WriteLaidOut(pkProgram, pkEntry, uType, pf, uCount * 4);
    }
    }
}

u32 EnD3DShaderConstantMap::SetGlobalConstant(EnD3DShaderProgram* pkProgram, EnShaderConstantMapEntry* pkEntry)
{
    // Read through the registration at every draw: the record's buffer may have been replaced since.
    const EnGlobalConstantEntry* pkGlobal = pkEntry->GetGlobal();
    if (!pkGlobal || !pkGlobal->GetData())
        return RESULT_NOT_FOUND;
    return WriteLaidOut(pkProgram, pkEntry, pkEntry->GetValueType(), pkGlobal->GetData(), pkGlobal->GetDataSize());
}

//-----------------------------------------------------------------------------
// Operators
//-----------------------------------------------------------------------------

bool EnD3DShaderConstantMap::EvaluateOperand(EnD3DRenderCall* pkCall, EnShaderConstantMapEntry* pkEntry, Value& kOut) const
{
    kOut = Value();
    const u32 uType = pkEntry->GetValueType();
    const void* pvData = nullptr;
    u32 uSize = 0;
    switch (pkEntry->GetMappingKind()) {
    case CATEGORY_PREDEFINED:
        return EvaluatePredefinedOperand(pkCall, pkEntry->GetId(), pkEntry->GetExtra(), kOut);
    case CATEGORY_CONSTANT:
        pvData = pkEntry->GetData(), uSize = pkEntry->GetDataSize();
        break;
    case CATEGORY_GLOBAL:
        if (const EnGlobalConstantEntry* pk = pkEntry->GetGlobal())
            pvData = pk->GetData(), uSize = pk->GetDataSize();
        break;
    case CATEGORY_ATTRIBUTE: {
        EnObjectNET* pkMesh = pkCall ? static_cast<EnObjectNET*>(pkCall->m_pkMesh) : nullptr;
        EnExtraData* pkData = pkMesh ? pkMesh->GetExtraData(pkEntry->GetKey()) : nullptr;
        if (!pkData)
            break;
        if (const auto* pkInt = As<EnIntegerExtraData>(pkData)) {
            kOut.m_afData[0] = f32(pkInt->GetValue());
            kOut.m_uType = VALUE_FLOAT;
            return true;
        }
        f32 afOne[4] = {};
        u32 uCount = 0;
        const f32* pf = FloatsOf(pkData, uCount, afOne);
        if (!pf)
            break;
        std::memcpy(kOut.m_afData, pf, (uCount < 16 ? uCount : 16) * 4);
        uSize = 0;
        kOut.m_uType = uType;
        if (uType == VALUE_MATRIX3) { // nine floats to padded rows
            f32 af[9];
            std::memcpy(af, kOut.m_afData, sizeof(af));
            std::memset(kOut.m_afData, 0, sizeof(kOut.m_afData));
            for (u32 r = 0; r < 3; ++r)
                for (u32 c = 0; c < 3; ++c)
                    kOut.m_afData[r * 4 + c] = af[r * 3 + c];
            kOut.m_afData[15] = 1.0f;
            kOut.m_uType = VALUE_MATRIX4;
        }
        return true;
    }
    default:
        return false;
    }
    if (!pvData)
        return false;
    const f32* pf = static_cast<const f32*>(pvData);
    const u32 uFloats = uSize / 4;
    switch (uType) {
    case VALUE_UNSIGNED_INT: {
        // Converted, so that a count multiplies as a number.
        u32 u = 0;
        if (uSize >= 4)
            std::memcpy(&u, pvData, 4);
        kOut.m_afData[0] = f32(u);
        kOut.m_uType = VALUE_FLOAT;
        return uSize >= 4;
    }
    case VALUE_FLOAT:
    case VALUE_POINT2:
    case VALUE_POINT3:
    case VALUE_POINT4:
    case VALUE_COLOR: {
        const u32 uWant = uType == VALUE_FLOAT ? 1 : uType == VALUE_POINT2 ? 2 : uType == VALUE_POINT3 ? 3 : 4;
        if (uFloats < uWant)
            return false;
        std::memcpy(kOut.m_afData, pf, uWant * 4);
        kOut.m_uType = uType;
        return true;
    }
    case VALUE_MATRIX3:
        if (uFloats < 9)
            return false;
        for (u32 r = 0; r < 3; ++r)
            for (u32 c = 0; c < 3; ++c)
                kOut.m_afData[r * 4 + c] = pf[r * 3 + c];
        kOut.m_afData[15] = 1.0f;
        kOut.m_uType = VALUE_MATRIX4;
        return true;
    case VALUE_MATRIX4:
        if (uFloats < 16)
            return false;
        std::memcpy(kOut.m_afData, pf, 64);
        kOut.m_uType = VALUE_MATRIX4;
        return true;
    default:
        return false;
    }
}

u32 EnD3DShaderConstantMap::OperatorConstant(EnD3DRenderCall* pkCall, EnD3DShaderProgram* pkProgram,
                                             EnShaderConstantMapEntry* pkEntry)
{
    const u32 uExtra = pkEntry->GetExtra();
    EnShaderConstantMapEntry* pkA = GetEntryAt(uExtra & 0xFFF);
    EnShaderConstantMapEntry* pkB = GetEntryAt((uExtra >> 12) & 0xFFF);
    if (!pkA || !pkB || pkA == pkEntry || pkB == pkEntry) {
        EnShaderFactory::ReportError(1, false, "Invalid entries in OperatorConstant\n");
        return RESULT_UNSUPPORTED;
    }
    Value kA, kB;
    if (!EvaluateOperand(pkCall, pkA, kA) || !EvaluateOperand(pkCall, pkB, kB) || kA.m_uType == VALUE_NONE ||
        kB.m_uType == VALUE_NONE) {
        EnShaderFactory::ReportError(1, false, "Invalid operands in OperatorConstant\n");
        return RESULT_UNSUPPORTED;
    }
    const u32 uOperation = uExtra >> 28;
    const u32 tA = IsScalar(kA.m_uType) ? 1 : IsVector(kA.m_uType) ? 2 : IsMatrix(kA.m_uType) ? 3 : 0;
    const u32 tB = IsScalar(kB.m_uType) ? 1 : IsVector(kB.m_uType) ? 2 : IsMatrix(kB.m_uType) ? 3 : 0;
    D3DXMATRIX kResult{};
    f32* pf = &kResult._11;
    bool bMatrix = false;
    const f32* a = kA.m_afData;
    const f32* b = kB.m_afData;
    auto matrixOf = [](const f32* pfData) {
        D3DXMATRIX k;
        std::memcpy(&k._11, pfData, 64);
        return k;
    };
    switch (uOperation) {
    case OPERATOR_MULTIPLY:
        if (tA == 2 && tB == 1) {
            for (u32 i = 0; i < 4; ++i)
                pf[i] = a[i] * b[0];
        } else if (tA == 2 && tB == 2) {
            for (u32 i = 0; i < 4; ++i)
                pf[i] = a[i] * b[i];
        } else if ((tA == 2 && tB == 3) || (tA == 3 && tB == 2)) {
            const D3DXVECTOR4 kV{tA == 2 ? a[0] : b[0], tA == 2 ? a[1] : b[1], tA == 2 ? a[2] : b[2],
                                 tA == 2 ? a[3] : b[3]};
            const D3DXMATRIX kM = matrixOf(tA == 3 ? a : b);
            D3DXVECTOR4 kOut;
            D3DXVec4Transform(&kOut, &kV, &kM);
            pf[0] = kOut.x, pf[1] = kOut.y, pf[2] = kOut.z, pf[3] = kOut.w;
        } else if (tA == 3 && tB == 1) {
            for (u32 i = 0; i < 16; ++i)
                pf[i] = a[i] * b[0];
            bMatrix = true;
        } else if (tA == 3 && tB == 3) {
            const D3DXMATRIX kMA = matrixOf(a), kMB = matrixOf(b);
            D3DXMatrixMultiply(&kResult, &kMA, &kMB);
            bMatrix = true;
        } else {
            return RESULT_UNSUPPORTED;
        }
        break;
    case OPERATOR_DIVIDE:
        if (tA == 2 && tB == 1) {
            for (u32 i = 0; i < 4; ++i)
                pf[i] = a[i] / b[0];
        } else if (tA == 2 && tB == 2) {
            for (u32 i = 0; i < 4; ++i)
                pf[i] = a[i] / b[i];
        } else if (tA == 3 && tB == 1) {
            const f32 fReciprocal = 1.0f / b[0];
            for (u32 i = 0; i < 16; ++i)
                pf[i] = a[i] * fReciprocal;
            bMatrix = true;
        } else {
            return RESULT_UNSUPPORTED;
        }
        break;
    case OPERATOR_ADD:
    case OPERATOR_SUBTRACT: {
        if (tA == 0 || tB == 0 || tA == 3 || tB == 3)
            return RESULT_UNSUPPORTED;
        const f32 fSign = uOperation == OPERATOR_ADD ? 1.0f : -1.0f;
        for (u32 i = 0; i < 4; ++i)
            pf[i] = (tA == 1 ? a[0] : a[i]) + fSign * (tB == 1 ? b[0] : b[i]);
        break;
    }
    default:
        return RESULT_UNSUPPORTED;
    }
    if (bMatrix) {
        if (uExtra & OPERATOR_INVERSE) {
            const D3DXMATRIX kIn = kResult;
            D3DXMatrixInverse(&kResult, nullptr, &kIn);
        }
        if (uExtra & OPERATOR_TRANSPOSE) {
            const D3DXMATRIX kIn = kResult;
            D3DXMatrixTranspose(&kResult, &kIn);
        }
    }
    return Write(pkProgram, pkEntry, pf, bMatrix ? 4 : 1);
}

//-----------------------------------------------------------------------------
// The attribute cache
//-----------------------------------------------------------------------------

EnFixedString EnD3DShaderConstantMap::GetSCMDataName()
{
    return g_kSCMDataName.IsNull() ? EnFixedString("__EDL_SCMData") : g_kSCMDataName;
}

void EnD3DShaderConstantMap::StartLibrary()
{
    g_kSCMDataName = "__EDL_SCMData";
}

void EnD3DShaderConstantMap::StopLibrary()
{
    g_kSCMDataName = EnFixedString();
}

void EnD3DShaderConstantMap::BuildSCMExtraData(EnObjectNET* pkMesh, EnD3DShaderConstantMap* pkShaderVertex,
                                               EnD3DShaderConstantMap* pkShaderPixel,
                                               const std::vector<EnD3DShaderConstantMap*>& kPassVertex,
                                               const std::vector<EnD3DShaderConstantMap*>& kPassPixel)
{
    if (!pkMesh)
        return;
    const EnFixedString kName = GetSCMDataName();
    pkMesh->RemoveExtraData(kName);
    const u32 uPasses = u32(kPassVertex.size() > kPassPixel.size() ? kPassVertex.size() : kPassPixel.size());
    auto capacity = [uPasses](EnD3DShaderConstantMap* pkWide, const std::vector<EnD3DShaderConstantMap*>& kPasses) {
        u32 u = pkWide ? pkWide->GetAttributeEntryCount() * uPasses : 0;
        for (EnD3DShaderConstantMap* pk : kPasses)
            u += pk ? pk->GetAttributeEntryCount() : 0;
        return u;
    };
    const u32 uVertex = capacity(pkShaderVertex, kPassVertex), uPixel = capacity(pkShaderPixel, kPassPixel);
    if (!uVertex && !uPixel)
        return;
    auto* pkCache = new EnSCMExtraData(kName, uVertex, uPixel, 0);
    auto fill = [&](u32 uList, EnD3DShaderConstantMap* pkWide, const std::vector<EnD3DShaderConstantMap*>& kPasses) {
        EnSCMExtraData::Entry* pkEntries = pkCache->GetEntries(uList);
        const u32 uCapacity = pkCache->GetCapacity(uList);
        u32 uAt = 0;
        auto add = [&](EnD3DShaderConstantMap* pkMap, u32 uPass) {
            if (!pkMap)
                return;
            for (u32 i = 0; i < pkMap->GetEntryCount() && uAt < uCapacity; ++i) {
                EnShaderConstantMapEntry* pk = pkMap->GetEntryAt(i);
                if (!pk || pk->GetMappingKind() != CATEGORY_ATTRIBUTE)
                    continue;
                pkEntries[uAt].m_uKey = (pk->GetRegister() & 0xFFFF) | (uPass << 16);
                pkEntries[uAt].m_pkData = pkMesh->GetExtraData(pk->GetKey());
                ++uAt;
            }
        };
        for (u32 p = 0; p < uPasses; ++p)
            add(pkWide, SHADER_WIDE_PASS);
        for (EnD3DShaderConstantMap* pk : kPasses)
            add(pk, 0);
    };
    fill(1, pkShaderVertex, kPassVertex);
    fill(2, pkShaderPixel, kPassPixel);
    if (!pkMesh->AddExtraData(kName, pkCache))
        delete pkCache;
}
