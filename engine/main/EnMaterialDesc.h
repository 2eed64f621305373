// EnMaterialDesc: what a material library tells of one of its materials: name, a flag, the normal-frame (NBT) method
// and its source coordinate set, a help text, bones per skinning partition and the attributes it exposes (owned).
#pragma once

#include "engine/main/EnMemAllocator.h"
#include "engine/main/EnShaderAttributeDesc.h"
#include "engine/main/EnSharedString.h"

#include <string>
#include <vector>

class EnMaterialDesc
{
public:
    EN_DECLARE_ENGINE_NEW
    // No NBT method; the source set is the parser's default, 0xFFFF.
    static constexpr u16 DEFAULT_NBT_SOURCE_UV = 0xFFFF;

    EnMaterialDesc() = default;
    virtual ~EnMaterialDesc() = default;
    EnMaterialDesc(const EnMaterialDesc&) = delete;
    EnMaterialDesc& operator=(const EnMaterialDesc&) = delete;

    void SetName(const EnFixedString& kName) { m_kName = kName; }
    const EnFixedString& GetName() const { return m_kName; }
    void SetFlag(bool b) { m_bFlag = b; }
    bool GetFlag() const { return m_bFlag; }
    void SetNBTMethod(u32 u) { m_uNBTMethod = u; }
    u32 GetNBTMethod() const { return m_uNBTMethod; }
    void SetNBTSourceUV(u16 u) { m_uNBTSourceUV = u; }
    u16 GetNBTSourceUV() const { return m_uNBTSourceUV; }
    // A null text clears it.
    void SetHelpText(const char* pcText) { m_kHelp = pcText ? pcText : ""; }
    const char* GetHelpText() const { return m_kHelp.c_str(); }
    void SetBonesPerPartition(u32 u) { m_uBonesPerPartition = u; }
    u32 GetBonesPerPartition() const { return m_uBonesPerPartition; }
    // The description holds the attribute from now on; null is ignored.
    void AddAttribute(EnShaderAttributeDesc* pkAttribute)
    {
        if (pkAttribute)
            m_kAttributes.push_back(EnPointer<EnShaderAttributeDesc>(pkAttribute));
    }
    u32 GetAttributeCount() const { return static_cast<u32>(m_kAttributes.size()); }
    // Null past the count.
    const EnShaderAttributeDesc* GetAttribute(u32 uIndex) const
    {
        return uIndex < m_kAttributes.size() ? m_kAttributes[uIndex].Get() : nullptr;
    }

private:
    EnFixedString m_kName;
    std::string m_kHelp;
    std::vector<EnPointer<EnShaderAttributeDesc>> m_kAttributes;
    u32 m_uNBTMethod = 0;
    u32 m_uBonesPerPartition = 0;
    u16 m_uNBTSourceUV = DEFAULT_NBT_SOURCE_UV;
    bool m_bFlag = false;
};
