// EnSemanticAdapterTable: which generic semantic of a mesh's data streams feeds which renderer semantic of a shader,
// with its component count and its position among entries that share one renderer input.
#pragma once

#include "engine/main/EnSharedString.h"
#include "engine/material/EnShaderDeclaration.h"

class EnSemanticAdapterTable
{
public:
    EN_DECLARE_ENGINE_NEW

    struct Entry
    {
        EnFixedString m_kGenericSemantic;
        EnFixedString m_kRendererSemantic;
        u8 m_uGenericIndex = 0;
        u8 m_uRendererIndex = 0;
        u8 m_uComponentCount = 0;
        u8 m_uSharedPosition = 0;

        bool IsEmpty() const
        {
            return m_kGenericSemantic.IsNull() && m_kRendererSemantic.IsNull() && m_uGenericIndex == 0 &&
                   m_uRendererIndex == 0 && m_uComponentCount == 0 && m_uSharedPosition == 0;
        }
        bool operator==(const Entry& k) const
        {
            return m_kGenericSemantic == k.m_kGenericSemantic && m_kRendererSemantic == k.m_kRendererSemantic &&
                   m_uGenericIndex == k.m_uGenericIndex && m_uRendererIndex == k.m_uRendererIndex &&
                   m_uComponentCount == k.m_uComponentCount && m_uSharedPosition == k.m_uSharedPosition;
        }
    };

    // Entries with 16-bit sizes: the allocated count, one past the highest slot set since the last clear (the mark)
    // and the number of entries that are not empty.
    class EntryArray
    {
    public:
        EN_DECLARE_ENGINE_NEW
        EntryArray() = default;
        virtual ~EntryArray() { SetSize(0); }
        EntryArray(const EntryArray&) = delete;
        EntryArray& operator=(const EntryArray&) = delete;

        void SetSize(u32 count);
        // index must be below the allocated count.
        void SetAt(u32 index, const Entry& entry);
        void Clear();

        const Entry& GetAt(u32 index) const { return m_pkData[index]; }
        u32 GetAllocatedCount() const { return m_uAllocated; }
        u32 GetHighWaterMark() const { return m_uHighWater; }
        u32 GetUsedCount() const { return m_uUsed; }
        u32 GetGrowBy() const { return m_uGrowBy; }

    private:
        Entry* m_pkData = nullptr;
        u16 m_uAllocated = 0;
        u16 m_uHighWater = 0;
        u16 m_uUsed = 0;
        u16 m_uGrowBy = 1;
    };

    explicit EnSemanticAdapterTable(u32 entries = 0);
    virtual ~EnSemanticAdapterTable() = default;
    EnSemanticAdapterTable(const EnSemanticAdapterTable&) = delete;
    EnSemanticAdapterTable& operator=(const EnSemanticAdapterTable&) = delete;

    // Clears the entries and resizes to count.
    void ResetTable(u32 count);
    void CopyFrom(const EnSemanticAdapterTable& other);

    // Each false for an index not below the allocated count; each replaces only its own fields.
    bool SetGenericSemantic(u32 index, const EnFixedString& name, u8 semanticIndex);
    bool SetRendererSemantic(u32 index, const EnFixedString& name, u8 semanticIndex);
    bool SetComponentCount(u32 index, u8 count);
    bool SetSharedRendererSemanticPosition(u32 index, u8 position);
    // The first entry after the last named one, or a new entry at the end.
    u32 GetFreeEntry();
    // One entry per record up to the first whose usage index is negative (the end of the list): generic semantic
    // from the record's input (the bone-palette names when any record is a blend weight), renderer semantic from
    // its usage, component count from its type. True.
    bool FillFromDeclarationRecords(const EnShaderDeclaration::Record* pkRecords, u32 uCount);

    u32 GetFilledCount() const { return m_uFilled; }
    u32 GetEntryCount() const { return m_kEntries.GetAllocatedCount(); }
    const Entry& GetEntry(u32 index) const { return m_kEntries.GetAt(index); }
    const EntryArray& GetEntries() const { return m_kEntries; }

private:
    // The entry at index, changed by change and written back; false out of range.
    template <class Change>
    bool ChangeEntry(u32 index, Change change);

    u32 m_uFilled = 0;
    EntryArray m_kEntries;
};
