// EnShaderTechniquesInfo: the information record of a shader made of several techniques: their count, each
// technique's own record (owned) and the attribute descriptors of the shader's parameters.
#pragma once

#include "engine/main/EnRefList.h"
#include "engine/main/EnShaderAttributeDesc.h"

class EnShaderTechniquesInfo : public EnShaderInfo
{
public:
    EnShaderTechniquesInfo() : m_kTechniques(0, 1) {}
    // Destroys the technique records outright: this record owns them.
    ~EnShaderTechniquesInfo() override;

    void SetTechniqueCount(u32 count) { m_uTechniqueCount = count; }
    u32 GetTechniqueCount() const { return m_uTechniqueCount; }
    // Null is ignored; the list holds its own reference.
    void AddAttribute(EnShaderAttributeDesc* attribute);
    // Grows the array to index + 1 slots when needed.
    void SetTechniqueInfo(u32 index, EnShaderInfo* info);
    EnShaderInfo* GetTechniqueInfo(u32 index) const { return m_kTechniques.GetAt(index); }
    const EnPtrArray<EnShaderInfo>& GetTechniques() const { return m_kTechniques; }
    const EnRefList<EnShaderAttributeDesc>& GetAttributes() const { return m_kAttributes; }

private:
    u32 m_uTechniqueCount = 0;
    EnPtrArray<EnShaderInfo> m_kTechniques;
    EnRefList<EnShaderAttributeDesc> m_kAttributes;
};
