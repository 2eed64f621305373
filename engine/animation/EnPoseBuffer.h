// EnPoseBuffer: one value per item of a pose binding, the evaluated pose of one sequence or the blended result of
// several: the six item arrays (colour, bool, float, point3, rotation, referenced) back to back in one block with a
// valid flag per item, following the binding's growth without losing its contents. Never saved. Also the handle
// that names one item: its channel type in the low 16 bits and its index in the high 16.
#pragma once

#include "engine/main/EnObject.h"
#include "platform/ZrTypes.h"

#include <vector>

class EnPoseBinding;

class EnPoseBufferHandle
{
public:
    EnPoseBufferHandle() = default;
    EnPoseBufferHandle(u16 uChannelType, u16 uIndex) : m_uValue(u32(uIndex) << 16 | uChannelType) {}
    u16 GetChannelType() const { return u16(m_uValue & 0xFFFF); }
    u16 GetChannelIndex() const { return u16(m_uValue >> 16); }
    u32 GetValue() const { return m_uValue; }
    bool IsValid() const { return m_uValue != 0; }

private:
    u32 m_uValue = 0;
};

namespace EnClassRecords
{
inline constexpr EnRTTI EnPoseBuffer{"EnPoseBuffer", &EnObject};
} // namespace EnClassRecords

class EnPoseBuffer : public EnObject
{
    EN_DECLARE_RTTI(EnPoseBuffer)

public:
    static constexpr u32 VALID_FLAG = 0x80000000u;
    static constexpr u32 TYPE_COUNT = 6; // colour, bool, float, point3, rotation, referenced

    // A referenced item: the sequence, the evaluator and the scratch-pad records of its three channels.
    struct ReferencedItem
    {
        void* m_apvPointers[5];
    };

    EnPoseBuffer();
    explicit EnPoseBuffer(EnPoseBinding* pkBinding);
    ~EnPoseBuffer() override;
    EnObject* CreateClone(EnCloningProcess& kProcess) override;

    // The item's first word (a referenced item's first pointer), or null for another type, an index past the
    // type's count or an item not valid.
    void* GetValidItem(EnPoseBufferHandle kHandle) const;
    // Sets the whole flag word to valid or 0, keeping the valid count; no range check.
    void SetValid(EnPoseBufferHandle kHandle, bool bValid);
    void InvalidateAllItems();
    // Up to the binding's counts, keeping flags and values when asked; false when already as large.
    bool GrowToBinding(bool bKeepFlags, bool bKeepValues);
    // Each transform type's accumulation delta (item 1) becomes valid with its value (item 0).
    void ValidateAccumDeltaItems();

    EnPoseBinding* GetPoseBinding() const;
    u16 GetNumTotalItems() const { return m_usNumTotalItems; }
    u16 GetNumValidItems() const { return m_usNumValidItems; }
    u32 GetNumAccumItems() const { return m_uiNumAccumItems; }
    u32* GetFlags() { return m_kFlags.data(); }
    const u32* GetFlags() const { return m_kFlags.data(); }
    u16 GetCount(u32 uType) const { return uType < TYPE_COUNT ? m_ausCounts[uType] : 0; }
    u16 GetStart(u32 uType) const { return uType < TYPE_COUNT ? m_ausStarts[uType] : 0; }
    // The type's first item: 32-bit words for the first five types, ReferencedItem records for the last.
    void* GetItems(u32 uType) const;
    // Bytes of one item of the type (the referenced item holds pointers).
    static u32 ItemBytes(u32 uType);
    // Bytes of the data block for the counts.
    static u32 BlockBytes(const u16 ausCounts[TYPE_COUNT]);

private:
    void Layout();
    bool IsItem(EnPoseBufferHandle kHandle, u32& uType) const;

    EnPointer<EnPoseBinding> m_spBinding;
    u16 m_usNumTotalItems = 0;
    u16 m_usNumValidItems = 0;
    u32 m_uiNumAccumItems = 0;
    std::vector<u32> m_kFlags;
    // The item arrays back to back, pointer-aligned so that referenced items hold whole pointers.
    std::vector<u64> m_kData;
    u16 m_ausCounts[TYPE_COUNT] = {};
    u16 m_ausStarts[TYPE_COUNT] = {};
    u32 m_auOffsets[TYPE_COUNT] = {}; // byte offset of each type's first item in the block
};
