// EnShaderInfo: named records with owned text copies, version ranges, the library record's array and the shared
// shader tables.
#include "engine/main/EnShaderInfo.h"

#include <cstring>

//-----------------------------------------------------------------------------
// named records
//-----------------------------------------------------------------------------

EnShaderInfoBase::~EnShaderInfoBase()
{
    CopyText(&m_pcName, nullptr);
    CopyText(&m_pcDescription, nullptr);
}

void EnShaderInfoBase::CopyText(char** field, const char* text)
{
    EnMemFree(*field);
    *field = nullptr;
    if (!text || !*text)
        return;
    const size_t length = std::strlen(text);
    *field = static_cast<char*>(EnMemMalloc(length + 1));
    std::memcpy(*field, text, length + 1);
}

void EnShaderInfoBase::SetName(const char* name)
{
    CopyText(&m_pcName, name);
}

void EnShaderInfoBase::SetDescription(const char* description)
{
    CopyText(&m_pcDescription, description);
}

//-----------------------------------------------------------------------------
// shader information
//-----------------------------------------------------------------------------

EnShaderInfo::EnShaderInfo()
{
    for (u32 i = 0; i < RANGE_COUNT; ++i) {
        m_auMinimum[i] = EMPTY_MINIMUM;
        m_auMaximum[i] = 0;
    }
}

void EnShaderInfo::AddToRange(u32 range, u32 value)
{
    if (range >= RANGE_COUNT)
        return;
    if (value < m_auMinimum[range])
        m_auMinimum[range] = value;
    if (value > m_auMaximum[range])
        m_auMaximum[range] = value;
}

//-----------------------------------------------------------------------------
// library information
//-----------------------------------------------------------------------------

bool EnShaderLibraryInfo::AddShaderInfo(EnShaderInfo* info)
{
    if (!info)
        return false;
    return m_kInfos.AddFirstEmpty(info) != EN_ARRAY_NO_INDEX;
}

//-----------------------------------------------------------------------------
// material options and type tables
//-----------------------------------------------------------------------------

u8 EnShaderTables::ms_auAttributeTypeBytes[ATTRIBUTE_TYPE_COUNT] = {};
u32 EnShaderTables::ms_auAttributeTypes[ATTRIBUTE_TYPE_COUNT] = {};
bool EnShaderTables::ms_bAttributeTypesFilled = false;
u16 EnShaderTables::ms_auConstantTypeFlags[CONSTANT_TYPE_COUNT] = {};
u32 EnShaderTables::ms_auConstantTypes[CONSTANT_TYPE_COUNT] = {};
bool EnShaderTables::ms_bConstantTypesFilled = false;
EnFixedString EnShaderTables::ms_akOptionNames[MATERIAL_OPTION_COUNT];

void EnShaderTables::Init()
{
    ms_akOptionNames[MATERIAL_OPTION_TRANSFORM_SKINNED] = "TRANSFORM_SKINNED";
    ms_akOptionNames[MATERIAL_OPTION_TRANSFORM_INSTANCED] = "TRANSFORM_INSTANCED";
    ms_akOptionNames[MATERIAL_OPTION_MORPHING] = "MORPHING";
    for (u32 i = 0; i < ATTRIBUTE_TYPE_COUNT; ++i) {
        ms_auAttributeTypeBytes[i] = static_cast<u8>(i);
        ms_auAttributeTypes[i] = i;
    }
    ms_bAttributeTypesFilled = true;
    for (u32 i = 0; i < CONSTANT_TYPE_COUNT; ++i) {
        ms_auConstantTypeFlags[i] = static_cast<u16>(i << 8);
        ms_auConstantTypes[i] = i;
    }
    ms_bConstantTypesFilled = true;
}

void EnShaderTables::Shutdown()
{
    for (EnFixedString& name : ms_akOptionNames)
        name.Release();
}

const EnFixedString& EnShaderTables::GetMaterialOptionName(u32 option)
{
    return ms_akOptionNames[option < MATERIAL_OPTION_COUNT ? option : MATERIAL_OPTION_NONE];
}
