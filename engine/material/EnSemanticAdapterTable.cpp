// EnSemanticAdapterTable: the entry array and the table operations that need only the engine core.
#include "engine/material/EnSemanticAdapterTable.h"

#include "core/ZrAssert.h"

#include <new>

void EnSemanticAdapterTable::EntryArray::SetSize(u32 count)
{
    ZR_ASSERT(count <= 0xFFFF);
    if (count == m_uAllocated)
        return;
    if (count < m_uHighWater) {
        const Entry empty;
        for (u32 i = count; i < m_uHighWater; ++i)
            if (!m_pkData[i].IsEmpty()) {
                m_pkData[i] = empty;
                --m_uUsed;
            }
        m_uHighWater = static_cast<u16>(count);
    }
    Entry* data = nullptr;
    if (count) {
        data = static_cast<Entry*>(EnMemAlignedMalloc(sizeof(Entry) * count, alignof(Entry)));
        for (u32 i = 0; i < count; ++i)
            new (data + i) Entry(i < m_uHighWater ? m_pkData[i] : Entry());
    }
    for (u32 i = 0; i < m_uAllocated; ++i)
        m_pkData[i].~Entry();
    EnMemAlignedFree(m_pkData);
    m_pkData = data;
    m_uAllocated = static_cast<u16>(count);
}

void EnSemanticAdapterTable::EntryArray::SetAt(u32 index, const Entry& entry)
{
    ZR_ASSERT(index < m_uAllocated);
    if (index < m_uHighWater) {
        const bool wasEmpty = m_pkData[index].IsEmpty();
        if (wasEmpty && !entry.IsEmpty())
            ++m_uUsed;
        else if (!wasEmpty && entry.IsEmpty())
            --m_uUsed;
    } else {
        m_uHighWater = static_cast<u16>(index + 1);
        if (!entry.IsEmpty())
            ++m_uUsed;
    }
    m_pkData[index] = entry;
}

void EnSemanticAdapterTable::EntryArray::Clear()
{
    const Entry empty;
    for (u32 i = 0; i < m_uHighWater; ++i)
        m_pkData[i] = empty;
    m_uHighWater = 0;
    m_uUsed = 0;
}

EnSemanticAdapterTable::EnSemanticAdapterTable(u32 entries)
{
    m_kEntries.SetSize(entries);
}

void EnSemanticAdapterTable::ResetTable(u32 count)
{
    m_kEntries.Clear();
    m_kEntries.SetSize(count);
    m_uFilled = 0;
}

void EnSemanticAdapterTable::CopyFrom(const EnSemanticAdapterTable& other)
{
    if (&other == this)
        return;
    m_kEntries.Clear();
    m_kEntries.SetSize(other.GetEntryCount());
    m_uFilled = 0;
    for (u32 i = 0; i < other.GetEntryCount(); ++i)
        m_kEntries.SetAt(i, other.GetEntry(i));
    m_uFilled = other.m_uFilled;
}

template <class Change>
bool EnSemanticAdapterTable::ChangeEntry(u32 index, Change change)
{
    if (index >= GetEntryCount())
        return false;
    Entry entry = GetEntry(index);
    change(entry);
    m_kEntries.SetAt(index, entry);
    return true;
}

bool EnSemanticAdapterTable::SetGenericSemantic(u32 index, const EnFixedString& name, u8 semanticIndex)
{
    return ChangeEntry(index, [&](Entry& entry) {
        if (entry.m_kGenericSemantic.IsNull() && !name.IsNull())
            ++m_uFilled;
        entry.m_kGenericSemantic = name;
        entry.m_uGenericIndex = semanticIndex;
    });
}

bool EnSemanticAdapterTable::SetRendererSemantic(u32 index, const EnFixedString& name, u8 semanticIndex)
{
    return ChangeEntry(index, [&](Entry& entry) {
        entry.m_kRendererSemantic = name;
        entry.m_uRendererIndex = semanticIndex;
    });
}

bool EnSemanticAdapterTable::SetComponentCount(u32 index, u8 count)
{
    return ChangeEntry(index, [&](Entry& entry) { entry.m_uComponentCount = count; });
}

bool EnSemanticAdapterTable::SetSharedRendererSemanticPosition(u32 index, u8 position)
{
    return ChangeEntry(index, [&](Entry& entry) { entry.m_uSharedPosition = position; });
}

u32 EnSemanticAdapterTable::GetFreeEntry()
{
    const u32 mark = m_kEntries.GetHighWaterMark();
    if (m_uFilled == 0 && mark > 0)
        return 0;
    if (m_uFilled > 0 && m_uFilled < mark) {
        u32 last = 0;
        for (u32 i = mark; i-- > 0;)
            if (!GetEntry(i).m_kGenericSemantic.IsNull()) {
                last = i;
                break;
            }
        if (last + 1 < mark)
            return last + 1;
    }
    const u32 index = mark;
    if (index >= GetEntryCount())
        m_kEntries.SetSize(mark + m_kEntries.GetGrowBy());
    m_kEntries.SetAt(index, Entry());
    return index;
}

// A record marked too short (-2) ends the list as the end mark does, rather than naming an entry with index 254.
bool EnSemanticAdapterTable::FillFromDeclarationRecords(const EnShaderDeclaration::Record* pkRecords, u32 uCount)
{
    u32 k = 0;
    bool bBlendWeights = false;
    while (pkRecords && k < uCount && pkRecords[k].m_iUsageIndex >= 0) {
        bBlendWeights |= pkRecords[k].m_eInput == EnShaderDeclaration::INPUT_BLENDWEIGHT;
        ++k;
    }
    ResetTable(k);
    for (u32 j = 0; j < k; ++j) {
        const EnShaderDeclaration::Record& kRecord = pkRecords[j];
        EnFixedString kGeneric;
        u32 uGenericIndex = 0;
        EnShaderDeclaration::GetInputSemantic(kRecord.m_eInput, kGeneric, uGenericIndex, bBlendWeights);
        SetGenericSemantic(j, kGeneric, u8(uGenericIndex));
        SetRendererSemantic(j, kRecord.m_kUsageName, u8(kRecord.m_iUsageIndex));
        SetComponentCount(j, u8(EnShaderDeclaration::GetTypeComponentCount(kRecord.m_eType)));
        SetSharedRendererSemanticPosition(j, 0);
    }
    return true;
}
