// ZrRttiEnumeratorType: descriptor of a reflected enumeration; its constants are constant entries of the classes and
// scopes that declare them, found by walking the registry.
#pragma once

#include "rtti/ZrRttiGenericType.h"

class ZrRttiEnumeratorType : public ZrRttiGenericType
{
public:
    static constexpr u32 NOT_FOUND = 0xFFFFFFFFu;

    // size: 1, 2, 4 or 8 bytes; any other size makes every operation refuse.
    ZrRttiEnumeratorType(const char* name, u32 size, u32 module, u32 classIndex);
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Build(u32 classIndex) override;
    bool Create(void** out) const override;
    bool CreateArray(void** out, u32 count) const override;
    bool Construct(void* address) const override;
    bool CreateCopy(void** out, const void* source) const override;
    bool CopyConstruct(void* address, const void* source) const override;
    bool Assign(void* address, const void* source) const override;
    bool Delete(void* address) const override;
    bool DeleteArray(void* address) const override;
    bool Destruct(void* address) const override;

    // Constants are indexed from the last registered (index 0) to the first.
    u32 GetTotEnumeratorConstants() const;
    const char* GetEnumeratorConstantName(u32 index) const;
    ZrRttiGlobals* GetEnumeratorConstantScope(u32 index) const;
    // Out of range: out is cleared and typed void.
    void GetEnumeratorConstantValue(u32 index, ZrRttiArg* out) const;
    // The first constant whose value equals the held value as a 64-bit integer, or NOT_FOUND.
    u32 FindEnumeratorConstantIndexByValue(ZrRttiArg* value) const;
    // The first constant named name (byte for byte), or -1.
    i32 FindEnumeratorConstantIndexByName(const char* name) const;

    bool HasValidSize() const;
    // The constant entry at index, or null.
    const ZrRttiConstant* GetConstantEntry(u32 index, ZrRttiGlobals** scope = nullptr) const;

private:
    const char* m_pInitName;
    u16 m_uInitSize;
    ZrRttiRegistrar m_kRegistrar;
};
