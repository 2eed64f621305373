// EnShaderTechniquesInfo: technique records by index and attribute descriptors.
#include "engine/main/EnShaderTechniquesInfo.h"

EnShaderTechniquesInfo::~EnShaderTechniquesInfo()
{
    for (u32 i = 0; i < m_kTechniques.GetSize(); ++i)
        if (EnShaderInfo* info = m_kTechniques.GetAt(i)) {
            m_kTechniques.SetAt(i, nullptr);
            info->DeleteThis();
        }
    m_kTechniques.RemoveAll();
    m_kAttributes.RemoveAll();
    m_kTechniques.SetSize(0);
}

void EnShaderTechniquesInfo::AddAttribute(EnShaderAttributeDesc* attribute)
{
    if (attribute)
        m_kAttributes.AddTail(attribute);
}

void EnShaderTechniquesInfo::SetTechniqueInfo(u32 index, EnShaderInfo* info)
{
    if (index >= EN_ARRAY_MAX_CAPACITY)
        return;
    if (index >= m_kTechniques.GetCapacity()) {
        const u32 capacity = index + m_kTechniques.GetGrowBy();
        m_kTechniques.SetSize(capacity < EN_ARRAY_MAX_CAPACITY ? capacity : EN_ARRAY_MAX_CAPACITY);
    }
    m_kTechniques.SetAt(index, info);
}
