// EnPoseBuffer: the item block laid out like the binding's groups, the valid flags and the valid count, and the
// growth that keeps flags and values at their shifted places.
#include "engine/animation/EnPoseBuffer.h"

#include "engine/animation/EnPoseBinding.h"

#include <algorithm>
#include <cstring>

namespace
{
// Words per item of the first five types: colour, bool, float, point3, rotation.
constexpr u32 ITEM_WORDS[5] = {4, 1, 1, 3, 4};
} // namespace

u32 EnPoseBuffer::ItemBytes(u32 uType)
{
    return uType < 5 ? ITEM_WORDS[uType] * 4 : uType == 5 ? u32(sizeof(ReferencedItem)) : 0;
}

u32 EnPoseBuffer::BlockBytes(const u16 ausCounts[TYPE_COUNT])
{
    u32 uBytes = 0;
    for (u32 g = 0; g < 5; ++g)
        uBytes += ausCounts[g] * ItemBytes(g);
    // The referenced items start pointer-aligned.
    uBytes = (uBytes + alignof(ReferencedItem) - 1) / alignof(ReferencedItem) * alignof(ReferencedItem);
    return uBytes + ausCounts[5] * ItemBytes(5);
}

EnPoseBuffer::EnPoseBuffer() = default;

EnPoseBuffer::EnPoseBuffer(EnPoseBinding* pkBinding) : m_spBinding(pkBinding)
{
    if (!pkBinding)
        return;
    m_uiNumAccumItems = pkBinding->GetNumAccumItems();
    m_usNumTotalItems = pkBinding->GetNumTotalItems();
    for (u32 g = 0; g < TYPE_COUNT; ++g)
        m_ausCounts[g] = pkBinding->GetCount(g);
    if (m_usNumTotalItems == 0)
        return;
    m_kFlags.assign(m_usNumTotalItems, 0);
    m_kData.assign((BlockBytes(m_ausCounts) + 7) / 8, 0);
    Layout();
}

EnPoseBuffer::~EnPoseBuffer() = default;

EnPoseBinding* EnPoseBuffer::GetPoseBinding() const
{
    return m_spBinding;
}

void EnPoseBuffer::Layout()
{
    u16 uStart = 0;
    u32 uOffset = 0;
    for (u32 g = 0; g < TYPE_COUNT; ++g) {
        m_ausStarts[g] = uStart;
        uStart = u16(uStart + m_ausCounts[g]);
        if (g == 5)
            uOffset = (uOffset + alignof(ReferencedItem) - 1) / alignof(ReferencedItem) * alignof(ReferencedItem);
        m_auOffsets[g] = uOffset;
        uOffset += m_ausCounts[g] * ItemBytes(g);
    }
}

EnObject* EnPoseBuffer::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnPoseBuffer;
    EnObject::CopyMembers(pk, kProcess);
    pk->m_spBinding = m_spBinding;
    pk->m_usNumTotalItems = m_usNumTotalItems;
    pk->m_usNumValidItems = m_usNumValidItems;
    pk->m_uiNumAccumItems = m_uiNumAccumItems;
    std::memcpy(pk->m_ausCounts, m_ausCounts, sizeof m_ausCounts);
    pk->m_kFlags = m_kFlags;
    pk->m_kData = m_kData;
    pk->Layout();
    return pk;
}

void* EnPoseBuffer::GetItems(u32 uType) const
{
    if (uType >= TYPE_COUNT || m_kData.empty())
        return nullptr;
    return const_cast<u8*>(reinterpret_cast<const u8*>(m_kData.data())) + m_auOffsets[uType];
}

bool EnPoseBuffer::IsItem(EnPoseBufferHandle kHandle, u32& uType) const
{
    uType = EnPoseBinding::TypeGroup(kHandle.GetChannelType());
    return uType < TYPE_COUNT && kHandle.GetChannelIndex() < m_ausCounts[uType];
}

void* EnPoseBuffer::GetValidItem(EnPoseBufferHandle kHandle) const
{
    u32 uType = 0;
    if (!IsItem(kHandle, uType) || !(m_kFlags[m_ausStarts[uType] + kHandle.GetChannelIndex()] & VALID_FLAG))
        return nullptr;
    return static_cast<u8*>(GetItems(uType)) + size_t(kHandle.GetChannelIndex()) * ItemBytes(uType);
}

void EnPoseBuffer::SetValid(EnPoseBufferHandle kHandle, bool bValid)
{
    const u32 uType = EnPoseBinding::TypeGroup(kHandle.GetChannelType());
    if (uType >= TYPE_COUNT)
        return;
    u32& uFlag = m_kFlags[m_ausStarts[uType] + kHandle.GetChannelIndex()];
    if (uFlag & VALID_FLAG)
        --m_usNumValidItems;
    uFlag = bValid ? VALID_FLAG : 0;
    if (bValid)
        ++m_usNumValidItems;
}

void EnPoseBuffer::InvalidateAllItems()
{
    if (m_kFlags.empty())
        return;
    std::fill(m_kFlags.begin(), m_kFlags.end(), 0u);
    m_usNumValidItems = 0;
}

bool EnPoseBuffer::GrowToBinding(bool bKeepFlags, bool bKeepValues)
{
    const EnPoseBinding* pkBinding = m_spBinding;
    if (!pkBinding || m_usNumTotalItems >= pkBinding->GetNumTotalItems())
        return false;
    u16 ausCounts[TYPE_COUNT];
    for (u32 g = 0; g < TYPE_COUNT; ++g)
        ausCounts[g] = pkBinding->GetCount(g);
    // Each group keeps its items in order; the items it gained follow them.
    std::vector<u32> kFlags(pkBinding->GetNumTotalItems(), 0);
    u16 uValid = 0;
    if (bKeepFlags) {
        u32 w = 0;
        for (u32 g = 0; g < TYPE_COUNT; ++g) {
            for (u32 k = 0; k < m_ausCounts[g] && k < ausCounts[g]; ++k) {
                kFlags[w + k] = m_kFlags[m_ausStarts[g] + k];
                uValid = u16(uValid + ((kFlags[w + k] & VALID_FLAG) ? 1 : 0));
            }
            w += ausCounts[g];
        }
    }
    std::vector<u64> kData((BlockBytes(ausCounts) + 7) / 8, 0);
    const u32 auOldOffsets[TYPE_COUNT] = {m_auOffsets[0], m_auOffsets[1], m_auOffsets[2],
                                          m_auOffsets[3], m_auOffsets[4], m_auOffsets[5]};
    const u16 ausOldCounts[TYPE_COUNT] = {m_ausCounts[0], m_ausCounts[1], m_ausCounts[2],
                                          m_ausCounts[3], m_ausCounts[4], m_ausCounts[5]};
    std::vector<u64> kOld;
    kOld.swap(m_kData);
    m_kFlags.swap(kFlags);
    m_usNumValidItems = uValid;
    m_usNumTotalItems = pkBinding->GetNumTotalItems();
    std::memcpy(m_ausCounts, ausCounts, sizeof m_ausCounts);
    m_kData.swap(kData);
    Layout();
    if (bKeepValues && !kOld.empty())
        for (u32 g = 0; g < TYPE_COUNT; ++g) {
            const u32 uItems = ausOldCounts[g] < m_ausCounts[g] ? ausOldCounts[g] : m_ausCounts[g];
            std::memcpy(reinterpret_cast<u8*>(m_kData.data()) + m_auOffsets[g],
                        reinterpret_cast<const u8*>(kOld.data()) + auOldOffsets[g], size_t(uItems) * ItemBytes(g));
        }
    return true;
}

void EnPoseBuffer::ValidateAccumDeltaItems()
{
    for (u32 g : {EnPoseBinding::GROUP_FLOAT, EnPoseBinding::GROUP_POINT3, EnPoseBinding::GROUP_ROTATION}) {
        if (m_ausCounts[g] <= 1 || !(m_kFlags[m_ausStarts[g]] & VALID_FLAG))
            continue;
        u32& uDelta = m_kFlags[m_ausStarts[g] + 1];
        if (!(uDelta & VALID_FLAG))
            ++m_usNumValidItems;
        uDelta = VALID_FLAG;
    }
}
