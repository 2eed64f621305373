// EnTestRuledStream: a data stream that keeps the base lock rule, as a renderer's stream does, with its storage in
// a plain array (new storage reads 0xCD where it was made from an element set, so that unwritten data shows).
#pragma once

#include "engine/mesh/EnDataStream.h"

#include <vector>

class EnTestRuledStream : public EnDataStream
{
public:
    EnTestRuledStream(u8 uAccess, u32 uSize) : EnDataStream(uAccess, USAGE_VERTEX), m_kData(uSize) { m_uSize = uSize; }
    EnTestRuledStream(const EnDataStreamElementSet& kSet, u32 uCount, u8 uAccess, u32 uUsage)
        : EnDataStream(kSet, uCount, uAccess, uUsage), m_kData(m_uSize, 0xCD)
    {
    }
    void Resize(u32 uSize) override { m_kData.resize(m_uSize = uSize); }
    void Allocate() override { m_kData.resize(m_uSize); }
    void* LockImpl(u8) override
    {
        m_uLocked = 1;
        return m_kData.data();
    }
    void UnlockImpl(u8) override { m_uLocked = 0; }

    std::vector<u8> m_kData;
};
