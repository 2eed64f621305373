// EnShaderConstantMapEntry: one entry of a renderer's constant map (both renderers' maps hold these): the value's
// key and mapping kind, where it goes (a register, or a packed register and word of a constant buffer), and its
// default or literal data, copied or referred to.
#pragma once

#include "engine/main/EnRefObject.h"
#include "engine/main/EnSharedString.h"
#include "platform/ZrTypes.h"

class EnGlobalConstantEntry;

class EnShaderConstantMapEntry : public EnRefObject
{
public:
    static constexpr u32 NO_REGISTER = 0xFFFFFFFFu;
    static constexpr u8 NO_REGISTER_SET = 255;

    EnShaderConstantMapEntry() = default;
    ~EnShaderConstantMapEntry() override;
    EnShaderConstantMapEntry(const EnShaderConstantMapEntry&) = delete;
    EnShaderConstantMapEntry& operator=(const EnShaderConstantMapEntry&) = delete;

    const EnFixedString& GetKey() const { return m_kKey; }
    u32 GetId() const { return m_uId; }
    u32 GetFlags() const { return m_uFlags; }
    u32 GetMappingKind() const { return m_uFlags >> 28; }
    u32 GetValueType() const { return m_uFlags & 0xFF; }
    u32 GetObjectType() const { return (m_uFlags >> 8) & 0xFF; }
    void SetValueType(u32 uType) { m_uFlags = (m_uFlags & ~0xFFu) | (uType & 0xFF); }
    u32 GetExtra() const { return m_uExtra; }
    u32 GetRegister() const { return m_uRegister; }
    u32 GetRegisterCount() const { return m_uRegisterCount; }
    const EnFixedString& GetVariableName() const { return m_kVariableName; }
    u32 GetDataSize() const { return m_uDataSize; }
    u32 GetDataStride() const { return m_uDataStride; }
    const void* GetData() const { return m_pvData; }
    // Elements of the entry's data (1 without a stride).
    u32 GetElementCount() const { return m_uDataStride ? m_uDataSize / m_uDataStride : 1; }
    // The object entries' element count sits in the high half of extra.
    u32 GetObjectElementCount() const { return (m_uExtra >> 16) ? (m_uExtra >> 16) : 1; }
    bool IsResolved() const { return m_uResolved != 0; }
    u8 GetRegisterSet() const { return m_uRegisterSet; }
    EnGlobalConstantEntry* GetGlobal() const { return m_pkGlobal; }
    // Direct3D 10: the register fields were laid out by the map (packed register and count).
    bool IsPacked() const { return m_uPacked != 0; }
    void SetPacked(bool b) { m_uPacked = b ? 1 : 0; }
    // Direct3D 10: matrices go to the buffer transposed (the reflected variable is column-major).
    bool GetTranspose() const { return m_uTranspose != 0; }
    void SetTranspose(bool b) { m_uTranspose = b ? 1 : 0; }

    void SetKey(const EnFixedString& k) { m_kKey = k; }
    void SetId(u32 u) { m_uId = u; }
    void SetFlags(u32 u) { m_uFlags = u; }
    void SetExtra(u32 u) { m_uExtra = u; }
    void SetRegister(u32 u) { m_uRegister = u; }
    void SetRegisterCount(u32 u) { m_uRegisterCount = u; }
    void SetVariableName(const EnFixedString& k) { m_kVariableName = k; }
    // Copies into a private buffer when asked, else refers to the caller's data.
    void SetData(u32 uSize, u32 uStride, const void* pvData, bool bCopy);
    // The HLSL program's resolution of the variable (register set, register, count).
    void SetResolved(u8 uRegisterSet, u32 uRegister, u32 uCount)
    {
        m_uRegisterSet = uRegisterSet;
        m_uRegister = uRegister;
        m_uRegisterCount = uCount;
        m_uResolved = 1;
    }
    // Global entries hold one registration of their key for as long as they live.
    void SetGlobal(EnGlobalConstantEntry* pk) { m_pkGlobal = pk; }

private:
    EnFixedString m_kKey;
    u32 m_uId = 0;
    u32 m_uFlags = 0;
    u32 m_uExtra = 0;
    u32 m_uRegister = NO_REGISTER;
    u32 m_uRegisterCount = 0;
    EnFixedString m_kVariableName;
    u32 m_uDataSize = 0;
    u32 m_uDataStride = 0;
    void* m_pvData = nullptr;
    u8 m_uOwnsData = 0;
    u8 m_uResolved = 0;
    u8 m_uRegisterSet = NO_REGISTER_SET;
    u8 m_uPacked = 0;
    u8 m_uTranspose = 0;
    EnGlobalConstantEntry* m_pkGlobal = nullptr;
};
