// EnMaterialDescriptor: owned or borrowed words, copy, equality and the cache hash.
#include "engine/material/EnMaterialDescriptor.h"

#include "engine/main/EnMemAllocator.h"

#include <cstring>

namespace
{
constexpr u32 DESCRIPTOR_HASH_BUCKETS = 37;
}

EnMaterialDescriptor::EnMaterialDescriptor(u32 uWordCount)
    : m_uWordCount(uWordCount),
      m_puWords(uWordCount ? static_cast<u32*>(EnMemMalloc(sizeof(u32) * uWordCount)) : nullptr), m_uBorrowed(0)
{
    if (m_puWords)
        std::memset(m_puWords, 0, sizeof(u32) * uWordCount);
}

EnMaterialDescriptor::EnMaterialDescriptor(u32 uWordCount, u32* puWords)
    : m_uWordCount(uWordCount), m_puWords(puWords), m_uBorrowed(1)
{
    if (m_puWords)
        std::memset(m_puWords, 0, sizeof(u32) * uWordCount);
}

EnMaterialDescriptor::~EnMaterialDescriptor()
{
    if (!m_uBorrowed)
        EnMemFree(m_puWords);
    m_kIdentifier.Release();
}

void EnMaterialDescriptor::CopyFrom(const EnMaterialDescriptor& kOther)
{
    m_kIdentifier = kOther.m_kIdentifier;
    const u32 uCount = m_uWordCount < kOther.m_uWordCount ? m_uWordCount : kOther.m_uWordCount;
    if (uCount)
        std::memcpy(m_puWords, kOther.m_puWords, sizeof(u32) * uCount);
}

bool EnMaterialDescriptor::IsEqual(const EnMaterialDescriptor& kOther) const
{
    if (m_kIdentifier != kOther.m_kIdentifier)
        return false;
    const u32 uCount = m_uWordCount < kOther.m_uWordCount ? m_uWordCount : kOther.m_uWordCount;
    return uCount == 0 || std::memcmp(m_puWords, kOther.m_puWords, sizeof(u32) * uCount) == 0;
}

u32 EnMaterialDescriptor::GetHashCode() const
{
    u32 h = 0;
    for (u32 i = 0; i < m_uWordCount; ++i)
        h = h * 33 + m_puWords[i];
    return h % DESCRIPTOR_HASH_BUCKETS;
}
