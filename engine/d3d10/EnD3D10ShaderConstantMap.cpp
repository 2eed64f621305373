// EnD3D10ShaderConstantMap: adding and finding entries, the two layouts (reflected and packed), the buffer, the fill
// and the binding. The values themselves are in EnD3D10ShaderConstantMapValues.cpp.
//
// Sections: the buffer set; entries; layouts; the buffer, the fill and the binding.
#include "engine/d3d10/EnD3D10ShaderConstantMap.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/material/shader/EnGlobalConstantEntry.h"
#include "engine/material/shader/EnShaderFactory.h"

#include <cctype>
#include <cstring>

namespace
{
constexpr u32 KIND_SHIFT = 28;
constexpr f32 TAYLOR_SIN[4] = {1.0f, -0.161616161f, 0.00833330024f, -0.000198409994f};
constexpr f32 TAYLOR_COS[4] = {-0.5f, -0.0416666642f, -0.00138888892f, 0.0000248015876f};

bool KeysEqualNoCase(const char* pcA, const char* pcB)
{
    if (!pcA || !pcB)
        return false;
    for (; *pcA && *pcB; ++pcA, ++pcB)
        if (std::tolower(static_cast<unsigned char>(*pcA)) != std::tolower(static_cast<unsigned char>(*pcB)))
            return false;
    return *pcA == *pcB;
}

bool HasPlainRegister(u32 uRegister)
{
    return uRegister != EnD3D10ShaderConstantMap::NO_REGISTER && !EnD3D10ShaderConstantMap::IsPackedValue(uRegister);
}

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

// The running position of the packed layout.
struct Placement
{
    u32 m_uRegister = 0;
    u32 m_uWord = 0;
    // Whole registers never start mid-register, nor does a value that would cross the register's end.
    void Place(u32 uRegisters, u32 uWords, u32& uRegisterOut, u32& uWordOut)
    {
        if ((uRegisters && m_uWord) || m_uWord + uWords > 4) {
            ++m_uRegister;
            m_uWord = 0;
        }
        uRegisterOut = m_uRegister;
        uWordOut = m_uWord;
        m_uRegister += uRegisters;
        m_uWord += uWords;
        m_uRegister += m_uWord / 4;
        m_uWord %= 4;
    }
    u32 GetBytes() const { return m_uRegister * 16 + m_uWord * 4; }
};
} // namespace

//-----------------------------------------------------------------------------
// The buffer set
//-----------------------------------------------------------------------------

EnD3D10ShaderConstantBufferSet::~EnD3D10ShaderConstantBufferSet()
{
    for (auto& apStage : m_aapBuffers)
        for (ID3D10Buffer*& pk : apStage)
            if (pk) {
                pk->Release();
                pk = nullptr;
            }
}

void EnD3D10ShaderConstantBufferSet::Set(u32 eStage, u32 uSlot, ID3D10Buffer* pkBuffer)
{
    if (eStage >= STAGE_COUNT || uSlot >= SLOTS)
        return;
    if (pkBuffer)
        pkBuffer->AddRef();
    if (m_aapBuffers[eStage][uSlot])
        m_aapBuffers[eStage][uSlot]->Release();
    m_aapBuffers[eStage][uSlot] = pkBuffer;
}

//-----------------------------------------------------------------------------
// Entries
//-----------------------------------------------------------------------------

EnD3D10ShaderConstantMap::EnD3D10ShaderConstantMap(u32 uProgramType, const char* pcBufferName)
    : EnShaderConstantMap(uProgramType), m_kBufferName(pcBufferName ? pcBufferName : "")
{
}

EnD3D10ShaderConstantMap::~EnD3D10ShaderConstantMap()
{
    for (EnShaderConstantMapEntry*& pk : m_kEntries) {
        if (!pk)
            continue;
        if (pk->GetGlobal())
            EnShaderFactory::ReleaseGlobalConstant(pk->GetKey());
        pk->DecRefCount();
        pk = nullptr;
    }
    if (m_pkBuffer)
        m_pkBuffer->Release();
}

u32 EnD3D10ShaderConstantMap::AddEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                       u32 uRegisterCount, const char* pcVariableName, u32 uDataSize, u32 uDataStride,
                                       const void* pvDataSource, bool bCopyData)
{
    for (const EnShaderConstantMapEntry* pk : m_kEntries)
        if (pk && KeysEqualNoCase(pk->GetKey().GetString(), pcKey) && pk->GetExtra() == uExtra &&
            (pk->GetFlags() == uFlags || ((uFlags & 0xFF) == 0 && (pk->GetFlags() & ~0xFFu) == uFlags)))
            return RESULT_DUPLICATE; // an entry whose type was derived from its size matches its undefined flags
    const u32 uResult = AddEntryOfCategory(pcKey, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName,
                                           uDataSize, uDataStride, pvDataSource, bCopyData);
    if (uResult == RESULT_SUCCESS && IsPackedValue(uShaderRegister))
        if (EnShaderConstantMapEntry* pk = GetEntry(pcKey))
            pk->SetRegisterCount(uRegisterCount);
    return uResult;
}

u32 EnD3D10ShaderConstantMap::InsertEntry(EnShaderConstantMapEntry* pkEntry)
{
    pkEntry->IncRefCount();
    m_kEntries.push_back(pkEntry);
    if (HasPlainRegister(pkEntry->GetRegister()))
        m_bLayoutReady = false;
    if (IsPackedValue(pkEntry->GetRegister()))
        pkEntry->SetPacked(true);
    return RESULT_SUCCESS;
}

u32 EnD3D10ShaderConstantMap::AddPredefinedEntry(const char* pcKey, u32 uExtra, u32 uShaderRegister,
                                                 const char* pcVariableName)
{
    u32 uId = 0, uNumber = 0;
    if (!pcKey || !LookUpPredefinedMapping(pcKey, uId, uNumber) || uId == 0)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk = NewEntry(pcKey, CATEGORY_PREDEFINED, 0, uExtra, uShaderRegister, 0, pcVariableName);
    pk->SetId(uId);
    pk->SetValueType(GetPredefinedMappingTypeById(uId, 4));
    if (uId == 80)
        pk->SetData(16, 16, TAYLOR_SIN, true);
    else if (uId == 81)
        pk->SetData(16, 16, TAYLOR_COS, true);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::AddAttributeEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                                u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                                u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey || !*pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_ATTRIBUTE, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::AddConstantEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                               u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                               u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey || !*pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_CONSTANT, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    if (HasPlainRegister(uShaderRegister)) {
        u32 uType = VALUE_UNDEFINED;
        switch (uDataSize) {
        case 8: uType = VALUE_POINT2; break;
        case 12: uType = VALUE_POINT3; break;
        case 16: uType = VALUE_POINT4; break;
        case 32: uType = VALUE_TWO_REGISTERS; break;
        case 36: uType = VALUE_MATRIX3; break;
        case 48: uType = VALUE_THREE_REGISTERS; break;
        case 64: uType = VALUE_MATRIX4; break;
        default: break;
        }
        if (uType != VALUE_UNDEFINED) {
            pk->SetValueType(uType);
        } else {
            // A size no type has: its own shape, which the packed layout then keeps.
            if (uDataSize == 4)
                pk->SetValueType(VALUE_FLOAT);
            pk->SetRegister(PackRegister(0, 0));
            pk->SetRegisterCount(PackCount(uDataSize / 16, (uDataSize / 4) % 4, false));
        }
    }
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::AddGlobalEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                             u32 uRegisterCount, const char* pcVariableName, u32 uDataSize,
                                             u32 uDataStride, const void* pvDataSource, bool bCopyData)
{
    if (!pcKey || !*pcKey)
        return RESULT_INVALID;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_GLOBAL, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    pk->SetData(uDataSize, uDataStride, pvDataSource, bCopyData);
    if (!EnShaderFactory::RegisterGlobalConstant(pk->GetKey(), pk->GetValueType(), uDataSize, pvDataSource)) {
        EnD3D10Error::ReportWarning("EnD3D10ShaderConstantMap::AddGlobalEntry - global constant %s could not be "
                                    "registered",
                                    pcKey);
        pk->DecRefCount();
        return RESULT_NO_PLACE;
    }
    pk->SetGlobal(EnShaderFactory::GetGlobalConstantEntry(pk->GetKey()));
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::AddOperatorEntry(const char* pcKey, u32 uFlags, u32 uExtra, u32 uShaderRegister,
                                               u32 uRegisterCount, const char* pcVariableName)
{
    if (!pcKey || !*pcKey)
        return RESULT_INVALID;
    const u32 uOperator = uExtra >> 28;
    if (uOperator < 1 || uOperator > 4)
        return RESULT_INVALID;
    if (!IsPackedValue(uRegisterCount) && uRegisterCount > MAX_VALUE_REGISTERS)
        return RESULT_NO_PLACE;
    EnShaderConstantMapEntry* pk =
        NewEntry(pcKey, CATEGORY_OPERATOR, uFlags, uExtra, uShaderRegister, uRegisterCount, pcVariableName);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::AddObjectEntry(const char* pcKey, u32 uShaderRegister, const char* pcVariableName,
                                             u32 uObjectIndex, u32 eObjectType, u32 uCount)
{
    u32 uId = 0;
    if (!pcKey || eObjectType == OBJECT_INVALID || eObjectType > OBJECT_TYPE_MAX ||
        !LookUpObjectMapping(pcKey, uId) || uId == 0)
        return RESULT_INVALID;
    const ObjectMappingInfo* pkInfo = GetObjectMappingInfo(uId);
    if (!pkInfo)
        return RESULT_INVALID;
    const u32 uElements = uCount ? uCount : 1;
    if (pkInfo->m_uRegisterCount * uElements > MAX_VALUE_REGISTERS)
        return RESULT_NO_PLACE;
    EnShaderConstantMapEntry* pk = NewEntry(pcKey, CATEGORY_OBJECT, eObjectType << 8,
                                            (uObjectIndex & 0xFFFF) | (uElements << 16), uShaderRegister,
                                            pkInfo->m_uRegisterCount * uElements, pcVariableName);
    pk->SetId(uId);
    pk->SetValueType(pkInfo->m_uAttributeType);
    const u32 uResult = InsertEntry(pk);
    pk->DecRefCount();
    return uResult;
}

u32 EnD3D10ShaderConstantMap::RemoveEntry(const char* pcKey)
{
    for (EnShaderConstantMapEntry*& pk : m_kEntries) {
        if (!pk || !KeysEqualNoCase(pk->GetKey().GetString(), pcKey))
            continue;
        if (pk->GetGlobal())
            EnShaderFactory::ReleaseGlobalConstant(pk->GetKey());
        if (pk->GetRegister() != NO_REGISTER)
            m_bLayoutReady = false;
        pk->DecRefCount();
        pk = nullptr;
        return RESULT_SUCCESS;
    }
    return RESULT_NOT_FOUND;
}

EnShaderConstantMapEntry* EnD3D10ShaderConstantMap::GetEntry(const char* pcKey) const
{
    for (EnShaderConstantMapEntry* pk : m_kEntries)
        if (pk && KeysEqualNoCase(pk->GetKey().GetString(), pcKey))
            return pk;
    return nullptr;
}

EnShaderConstantMapEntry* EnD3D10ShaderConstantMap::GetEntryAtIndex(u32 uIndex) const
{
    return uIndex < m_kEntries.size() ? m_kEntries[uIndex] : nullptr;
}

//-----------------------------------------------------------------------------
// Layouts
//-----------------------------------------------------------------------------

void EnD3D10ShaderConstantMap::LayoutWithoutReflection()
{
    m_bReflectedLayout = false;
    Placement kAt;
    for (EnShaderConstantMapEntry* pk : m_kEntries) {
        if (!pk || (pk->GetRegister() == NO_REGISTER && pk->GetVariableName().IsNull()))
            continue;
        u32 uRegisters = 0, uWords = 0, uElements = 1;
        bool bWhole = false;
        switch (pk->GetValueType()) {
        case VALUE_UNDEFINED:
            if (pk->IsPacked() && IsPackedValue(pk->GetRegisterCount())) {
                uRegisters = RegisterOf(pk->GetRegisterCount());
                uWords = WordOf(pk->GetRegisterCount());
                bWhole = HasWholeRows(pk->GetRegisterCount());
            } else {
                uRegisters = pk->GetRegisterCount();
            }
            break;
        case VALUE_BOOL:
        case VALUE_UNSIGNED_INT:
        case VALUE_FLOAT: uWords = 1; break;
        case VALUE_POINT2: uWords = 2; break;
        case VALUE_POINT3: uWords = 3; break;
        case VALUE_POINT4:
        case VALUE_COLOR: uRegisters = 1; break;
        case VALUE_MATRIX3:
            if (pk->GetMappingKind() == CATEGORY_PREDEFINED && pk->GetId() == ID_SKIN_BONE_MATRIX3) {
                uElements = (pk->GetExtra() >> 16) ? (pk->GetExtra() >> 16) : 1;
                uRegisters = 3;
                bWhole = true;
            } else {
                uRegisters = 2, uWords = 3;
                bWhole = pk->GetMappingKind() == CATEGORY_PREDEFINED;
            }
            break;
        case VALUE_MATRIX4: uRegisters = 4; break;
        case VALUE_TWO_REGISTERS: uRegisters = 2; break;
        case VALUE_THREE_REGISTERS: uRegisters = 3; break;
        case VALUE_ARRAY: {
            const u32 uStride = pk->GetDataStride();
            if (!uStride)
                continue;
            uElements = pk->GetDataSize() / uStride;
            if (uStride == 36) {
                uRegisters = 2, uWords = 3;
            } else {
                uRegisters = uStride / 16, uWords = (uStride / 4) % 4;
                bWhole = true;
            }
            break;
        }
        default:
            continue; // strings and textures take no room
        }
        if (!uElements || (!uRegisters && !uWords))
            continue;
        u32 uFirstRegister = 0, uFirstWord = 0;
        for (u32 e = 0; e < uElements; ++e) {
            u32 uRegister = 0, uWord = 0;
            kAt.Place(uRegisters, uWords, uRegister, uWord);
            if (e == 0)
                uFirstRegister = uRegister, uFirstWord = uWord;
        }
        pk->SetRegister(PackRegister(uFirstRegister, uFirstWord));
        pk->SetRegisterCount(PackCount(uRegisters * uElements, uWords, bWhole));
        pk->SetPacked(true);
    }
    m_kImage.assign((kAt.GetBytes() + 15) / 16 * 16, 0);
}

void EnD3D10ShaderConstantMap::LayoutWithReflection(ID3D10ShaderReflectionConstantBuffer* pkReflected)
{
    D3D10_SHADER_BUFFER_DESC kBuffer{};
    if (FAILED(pkReflected->GetDesc(&kBuffer)))
        return;
    m_bReflectedLayout = true;
    u32 uEnd = 0;
    for (u32 v = 0; v < kBuffer.Variables; ++v) {
        ID3D10ShaderReflectionVariable* pkVariable = pkReflected->GetVariableByIndex(v);
        D3D10_SHADER_VARIABLE_DESC kVariable{};
        if (!pkVariable || FAILED(pkVariable->GetDesc(&kVariable)) || !kVariable.Name)
            continue;
        EnShaderConstantMapEntry* pkEntry = nullptr;
        for (EnShaderConstantMapEntry* pk : m_kEntries) {
            if (!pk)
                continue;
            const EnFixedString& kName = pk->GetVariableName().IsNull() ? pk->GetKey() : pk->GetVariableName();
            if (KeysEqualNoCase(kName.GetString(), kVariable.Name)) {
                pkEntry = pk;
                break;
            }
        }
        ID3D10ShaderReflectionType* pkType = pkVariable->GetType();
        D3D10_SHADER_TYPE_DESC kType{};
        if (!pkEntry || !pkType || FAILED(pkType->GetDesc(&kType)))
            continue;
        u32 uColumns = kType.Columns;
        bool bWhole = false;
        if (kType.Type == D3D10_SVT_BOOL || kType.Type == D3D10_SVT_INT || kType.Type == D3D10_SVT_UINT) {
            if (kType.Class != D3D10_SVC_SCALAR)
                continue;
            uColumns = 1;
        } else if (kType.Type == D3D10_SVT_FLOAT) {
            if (kType.Class == D3D10_SVC_MATRIX_ROWS) {
                bWhole = uColumns == 4;
            } else if (kType.Class == D3D10_SVC_MATRIX_COLUMNS) {
                uColumns = kType.Rows;
                pkEntry->SetTranspose(true);
                bWhole = uColumns == 4;
            } else if (kType.Class != D3D10_SVC_SCALAR && kType.Class != D3D10_SVC_VECTOR) {
                continue;
            }
        } else {
            continue;
        }
        if (uColumns == 0)
            uColumns = kVariable.Size / 4;
        const u32 uStart = kVariable.StartOffset;
        pkEntry->SetRegister(PackRegister(uStart / 16, (uStart / 4) % 4));
        pkEntry->SetRegisterCount(PackCount(kVariable.Size / 16, (kVariable.Size / 4) % 4, bWhole || uColumns == 4));
        pkEntry->SetPacked(true);
        if (uStart + kVariable.Size > uEnd)
            uEnd = uStart + kVariable.Size;
    }
    const u32 uSize = kBuffer.Size > uEnd ? kBuffer.Size : uEnd;
    m_kImage.assign((uSize + 15) / 16 * 16, 0);
}

//-----------------------------------------------------------------------------
// The buffer, the fill and the binding
//-----------------------------------------------------------------------------

void EnD3D10ShaderConstantMap::SetExternalBuffer(ID3D10Buffer* pkBuffer)
{
    if (pkBuffer)
        pkBuffer->AddRef();
    if (m_pkBuffer)
        m_pkBuffer->Release();
    m_pkBuffer = pkBuffer;
    m_bExternalBuffer = pkBuffer != nullptr;
}

bool EnD3D10ShaderConstantMap::SetupFromReflection(EnD3D10ShaderProgram* pkProgram)
{
    ID3D10ShaderReflection* pkReflection = pkProgram ? pkProgram->GetReflection() : nullptr;
    if (!pkReflection)
        return false;
    for (u32 i = 0; i < pkProgram->GetConstantBufferCount(); ++i)
        if (KeysEqualNoCase(pkProgram->GetConstantBufferName(i), GetBufferName()))
            return CreateConstantBuffer(pkReflection->GetConstantBufferByIndex(i), i);
    return false;
}

bool EnD3D10ShaderConstantMap::CreateConstantBuffer(ID3D10ShaderReflectionConstantBuffer* pkReflected, u32 uSlot)
{
    if (m_bExternalBuffer || m_bLayoutReady)
        return true;
    if (pkReflected)
        LayoutWithReflection(pkReflected);
    else
        LayoutWithoutReflection();
    const u32 uSize = GetLayoutSize();
    D3D10_BUFFER_DESC kDesc{};
    if (m_pkBuffer)
        m_pkBuffer->GetDesc(&kDesc);
    EnD3D10Renderer* pkRenderer = EnD3D10Renderer::GetRenderer();
    ID3D10Device* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (uSize && pkDevice && (!m_pkBuffer || kDesc.ByteWidth < uSize)) {
        D3D10_BUFFER_DESC kNew{};
        kNew.ByteWidth = uSize;
        kNew.Usage = D3D10_USAGE_DYNAMIC;
        kNew.BindFlags = D3D10_BIND_CONSTANT_BUFFER;
        kNew.CPUAccessFlags = D3D10_CPU_ACCESS_WRITE;
        ID3D10Buffer* pkNew = nullptr;
        const HRESULT hr = pkDevice->CreateBuffer(&kNew, nullptr, &pkNew);
        if (FAILED(hr) || !pkNew) {
            EnD3D10Error::ReportError(EnD3D10Error::CREATE_BUFFER,
                                      " (0x%08X) EnD3D10ShaderConstantMap::CreateConstantBuffer - %u bytes", u32(hr),
                                      uSize);
            return false;
        }
        if (m_pkBuffer)
            m_pkBuffer->Release();
        m_pkBuffer = pkNew;
    }
    m_bLayoutReady = true;
    if (uSize)
        m_uBufferSlot = uSlot;
    return true;
}

void EnD3D10ShaderConstantMap::CopyConstant(u8* pkDest, u32 uDestSize, const u32* puSource, u32 uSourceWords,
                                            u32 uRegister, u32 uWord, u32 uRegisters, u32 uLastWords, u32 uElements,
                                            bool bWholeRows, const u32* puIndices)
{
    if (!pkDest || !puSource || !uElements)
        return;
    const u32 uPerElement = uRegisters / uElements;
    const u32 uRows = uLastWords ? uPerElement + 1 : uPerElement;
    const u32 uFullRowWords = uLastWords && !bWholeRows ? uLastWords : 4;
    const u32 uLastRowWords = uLastWords ? uLastWords : 4;
    const u32 uSourceElementWords = (uRows ? uRows - 1 : 0) * uFullRowWords + uLastRowWords;
    Placement kAt{uRegister, uWord};
    for (u32 e = 0; e < uElements; ++e) {
        u32 uAtRegister = 0, uAtWord = 0;
        if (e == 0) {
            uAtRegister = uRegister, uAtWord = uWord;
            kAt.m_uRegister = uRegister + uPerElement, kAt.m_uWord = uWord + uLastWords;
            kAt.m_uRegister += kAt.m_uWord / 4, kAt.m_uWord %= 4;
        } else {
            kAt.Place(uPerElement, uLastWords, uAtRegister, uAtWord);
        }
        u32 uRead = (puIndices ? puIndices[e] : e) * uSourceElementWords;
        u32 uOffset = uAtRegister * 16 + uAtWord * 4;
        for (u32 r = 0; r < uRows; ++r) {
            const u32 uWords = r + 1 < uRows ? uFullRowWords : uLastRowWords;
            for (u32 w = 0; w < uWords; ++w) {
                if (uRead + w < uSourceWords && uOffset + (w + 1) * 4 <= uDestSize)
                    std::memcpy(pkDest + uOffset + w * 4, puSource + uRead + w, 4);
            }
            uRead += uWords;
            uOffset = (uOffset / 16 + 1) * 16;
        }
    }
}

u32 EnD3D10ShaderConstantMap::UpdateConstants(const EnD3D10GeometryContext& kContext)
{
    bool bAny = false;
    for (const EnShaderConstantMapEntry* pk : m_kEntries)
        bAny = bAny || pk;
    if (!bAny)
        return 0;
    if (!m_bLayoutReady && !m_bExternalBuffer && !CreateConstantBuffer(nullptr, m_uBufferSlot))
        return 1;
    if (m_bExternalBuffer)
        return 1;
    u32 uResult = 0;
    std::vector<u32> kValue;
    for (const EnShaderConstantMapEntry* pk : m_kEntries) {
        if (!pk || !pk->IsPacked() || !IsPackedValue(pk->GetRegister()) || !IsPackedValue(pk->GetRegisterCount()))
            continue;
        kValue.clear();
        if (!EvaluateEntry(*pk, kContext, kValue)) {
            uResult = 1;
            continue;
        }
        const u32 uCount = pk->GetRegisterCount();
        u32 uElements = 1;
        if (m_bReflectedLayout)
            uElements = 1;
        else if (pk->GetValueType() == VALUE_ARRAY && pk->GetDataStride())
            uElements = pk->GetDataSize() / pk->GetDataStride();
        else if (pk->GetValueType() == VALUE_MATRIX3 && pk->GetId() == ID_SKIN_BONE_MATRIX3 &&
                 pk->GetMappingKind() == CATEGORY_PREDEFINED)
            uElements = (pk->GetExtra() >> 16) ? (pk->GetExtra() >> 16) : 1;
        // A value shorter than its room (bones of a smaller partition) fills as many elements as it holds.
        u32 uRegisters = RegisterOf(uCount);
        if (uElements > 1) {
            const u32 uPer = uRegisters / uElements;
            const u32 uElementWords = uPer * 4 + WordOf(uCount);
            const u32 uHeld = uElementWords ? u32(kValue.size()) / uElementWords : 0;
            if (uHeld < uElements) {
                uElements = uHeld;
                uRegisters = uPer * uHeld;
            }
        }
        CopyConstant(m_kImage.data(), GetLayoutSize(), kValue.data(), u32(kValue.size()),
                     RegisterOf(pk->GetRegister()), WordOf(pk->GetRegister()), uRegisters, WordOf(uCount), uElements,
                     HasWholeRows(uCount));
    }
    if (m_pkBuffer && !m_kImage.empty()) {
        void* pvData = nullptr;
        const HRESULT hr = m_pkBuffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &pvData);
        if (FAILED(hr) || !pvData) {
            EnD3D10Error::ReportError(EnD3D10Error::MAP_SHADER_CONSTANTS,
                                      " (0x%08X) EnD3D10ShaderConstantMap::UpdateConstants", u32(hr));
            return 1;
        }
        D3D10_BUFFER_DESC kDesc{};
        m_pkBuffer->GetDesc(&kDesc);
        std::memcpy(pvData, m_kImage.data(), kDesc.ByteWidth < GetLayoutSize() ? kDesc.ByteWidth : GetLayoutSize());
        m_pkBuffer->Unmap();
    }
    return uResult;
}

void EnD3D10ShaderConstantMap::BindConstantBuffer(EnD3D10ShaderConstantBufferSet& kSet,
                                                  const EnD3D10ShaderProgram* pkProgram)
{
    if (!pkProgram)
        return;
    u32 uStage = EnD3D10ShaderConstantBufferSet::STAGE_VERTEX;
    if (pkProgram->GetProgramType() == EnGPUProgram::PROGRAM_PIXEL)
        uStage = EnD3D10ShaderConstantBufferSet::STAGE_PIXEL;
    else if (pkProgram->GetProgramType() == EnGPUProgram::PROGRAM_GEOMETRY)
        uStage = EnD3D10ShaderConstantBufferSet::STAGE_GEOMETRY;
    if (m_uBufferSlot == NO_SLOT) {
        for (u32 i = 0; i < pkProgram->GetConstantBufferCount(); ++i)
            if (KeysEqualNoCase(pkProgram->GetConstantBufferName(i), GetBufferName())) {
                m_uBufferSlot = i;
                break;
            }
        if (m_uBufferSlot == NO_SLOT)
            return;
    }
    kSet.Set(uStage, m_uBufferSlot, m_pkBuffer);
}

void EnD3D10ShaderConstantMap::ApplyConstantBuffers(const EnD3D10ShaderConstantBufferSet& kSet,
                                                    EnD3D10DeviceState* pkState, ID3D10Device* pkDevice)
{
    if (pkState) {
        pkState->SetConstantBuffers(EnD3D10DeviceState::STAGE_VERTEX, 0, EnD3D10ShaderConstantBufferSet::SLOTS,
                                    kSet.m_aapBuffers[EnD3D10ShaderConstantBufferSet::STAGE_VERTEX]);
        pkState->SetConstantBuffers(EnD3D10DeviceState::STAGE_PIXEL, 0, EnD3D10ShaderConstantBufferSet::SLOTS,
                                    kSet.m_aapBuffers[EnD3D10ShaderConstantBufferSet::STAGE_PIXEL]);
    }
    // The state cache keeps the vertex and pixel stages only: the geometry stage goes to the device.
    // Up to the last buffer, as the cache passes them (the interface takes 14 slots, the renderer keeps 15).
    ID3D10Buffer* const* ppkGeometry = kSet.m_aapBuffers[EnD3D10ShaderConstantBufferSet::STAGE_GEOMETRY];
    u32 uCount = EnD3D10ShaderConstantBufferSet::SLOTS;
    while (uCount && !ppkGeometry[uCount - 1])
        --uCount;
    if (pkDevice && uCount)
        pkDevice->GSSetConstantBuffers(0, uCount, ppkGeometry);
}
