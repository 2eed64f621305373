// EnGPUProgramDescriptor: owned words, assignment, the key text and the cache hash.
#include "engine/material/EnGPUProgramDescriptor.h"

#include "engine/main/EnMemAllocator.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr u32 PROGRAM_HASH_BUCKETS = 37;
constexpr u32 KEY_CHARACTERS_PER_WORD = 9; // eight digits and a separator (or the zero)

u32* NewProgramWords(u32 uCount)
{
    if (!uCount)
        return nullptr;
    u32* pu = static_cast<u32*>(EnMemMalloc(sizeof(u32) * uCount));
    std::memset(pu, 0, sizeof(u32) * uCount);
    return pu;
}
} // namespace

EnGPUProgramDescriptor::EnGPUProgramDescriptor(u32 uWordCount) : m_uWordCount(uWordCount), m_puWords(NewProgramWords(uWordCount))
{
}

EnGPUProgramDescriptor::~EnGPUProgramDescriptor()
{
    EnMemFree(m_puWords);
    m_kIdentifier.Release();
}

void EnGPUProgramDescriptor::Assign(const EnGPUProgramDescriptor& kOther)
{
    if (&kOther == this)
        return;
    m_kIdentifier = kOther.m_kIdentifier;
    if (m_uWordCount != kOther.m_uWordCount) {
        EnMemFree(m_puWords);
        m_uWordCount = kOther.m_uWordCount;
        m_puWords = NewProgramWords(m_uWordCount);
    }
    if (m_uWordCount)
        std::memcpy(m_puWords, kOther.m_puWords, sizeof(u32) * m_uWordCount);
}

// A buffer too small for the words is refused rather than overrun.
bool EnGPUProgramDescriptor::GenerateKey(char* pcBuffer, u32 uBufferSize) const
{
    if (!pcBuffer || uBufferSize == 0)
        return false;
    pcBuffer[0] = '\0';
    if (uBufferSize < (m_uWordCount ? KEY_CHARACTERS_PER_WORD * m_uWordCount : 1))
        return false;
    char* pc = pcBuffer;
    for (u32 i = 0; i < m_uWordCount; ++i)
        pc += std::snprintf(pc, KEY_CHARACTERS_PER_WORD + 1, i + 1 < m_uWordCount ? "%.8X-" : "%.8X", m_puWords[i]);
    return true;
}

u32 EnGPUProgramDescriptor::GetHashCode() const
{
    u32 h = 0;
    for (u32 i = 0; i < m_uWordCount; ++i)
        h = h * 33 + m_puWords[i];
    return h % PROGRAM_HASH_BUCKETS;
}
