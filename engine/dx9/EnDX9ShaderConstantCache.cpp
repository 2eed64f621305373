// EnDX9ShaderConstantCache: register banks with written ranges; the commit sends only what changed since the last.
#include "engine/dx9/EnDX9ShaderConstantCache.h"

#include <algorithm>
#include <cstring>

EnDX9ShaderConstantCache::EnDX9ShaderConstantCache(u32 uVertexFloats, u32 uPixelFloats, u32 uIntegers, u32 uBools)
{
    const u32 auCapacity[BANK_COUNT] = {uVertexFloats, uIntegers, uBools, uPixelFloats, uIntegers, uBools};
    for (u32 b = 0; b < BANK_COUNT; ++b) {
        Bank& k = m_akBanks[b];
        k.m_uCapacity = auCapacity[b];
        k.m_uWordsPerRegister = (b == BANK_VERTEX_BOOL || b == BANK_PIXEL_BOOL) ? 1 : 4;
        k.m_kWords.assign(size_t(k.m_uCapacity) * k.m_uWordsPerRegister, 0);
        k.m_kKnown.assign((size_t(k.m_uCapacity) + 63) / 64, 0);
        k.m_uStamp = NextStamp();
    }
}

bool EnDX9ShaderConstantCache::IsKnown(const Bank& k, u32 uFirst, u32 uCount)
{
    for (u32 r = uFirst; r < uFirst + uCount; ++r)
        if (!(k.m_kKnown[r >> 6] >> (r & 63) & 1))
            return false;
    return true;
}

void EnDX9ShaderConstantCache::MarkKnown(Bank& k, u32 uFrom, u32 uTo)
{
    // A word of the bitmap at a time.
    while (uFrom < uTo) {
        const u32 uBit = uFrom & 63, uSpan = std::min(64 - uBit, uTo - uFrom);
        const u64 uMask = uSpan == 64 ? ~u64(0) : ((u64(1) << uSpan) - 1) << uBit;
        k.m_kKnown[uFrom >> 6] |= uMask;
        uFrom += uSpan;
    }
}

bool EnDX9ShaderConstantCache::Set(u32 eBank, u32 uFirst, const void* pvData, u32 uCount)
{
    if (eBank >= BANK_COUNT || !pvData)
        return false;
    Bank& k = m_akBanks[eBank];
    if (u64(uFirst) + uCount > k.m_uCapacity)
        return false;
    if (uCount == 0)
        return true;
    u32* puWords = &k.m_kWords[size_t(uFirst) * k.m_uWordsPerRegister];
    const size_t uWords = size_t(uCount) * k.m_uWordsPerRegister;
    // A few registers a call: a plain loop beats the library's compare.
    const u32* puData = static_cast<const u32*>(pvData);
    size_t w = 0;
    while (w < uWords && puWords[w] == puData[w])
        ++w;
    if (w == uWords && IsKnown(k, uFirst, uCount))
        return true;
    std::memcpy(puWords, pvData, uWords * 4);
    MarkKnown(k, uFirst, uFirst + uCount);
    k.m_uStamp = NextStamp();
    if (k.m_uLow >= k.m_uHigh) {
        k.m_uLow = uFirst;
        k.m_uHigh = uFirst + uCount;
    } else {
        k.m_uLow = std::min(k.m_uLow, uFirst);
        k.m_uHigh = std::max(k.m_uHigh, uFirst + uCount);
    }
    k.m_uEverHigh = std::max(k.m_uEverHigh, uFirst + uCount);
    return true;
}

void EnDX9ShaderConstantCache::Commit(IDirect3DDevice9* pkDevice)
{
    if (!pkDevice)
        return;
    for (u32 b = 0; b < BANK_COUNT; ++b) {
        Bank& k = m_akBanks[b];
        if (k.m_uLow >= k.m_uHigh)
            continue;
        const u32* pu = &k.m_kWords[size_t(k.m_uLow) * k.m_uWordsPerRegister];
        const u32 n = k.m_uHigh - k.m_uLow;
        switch (b) {
        case BANK_VERTEX_FLOAT: pkDevice->SetVertexShaderConstantF(k.m_uLow, reinterpret_cast<const f32*>(pu), n); break;
        case BANK_VERTEX_INT: pkDevice->SetVertexShaderConstantI(k.m_uLow, reinterpret_cast<const int*>(pu), n); break;
        case BANK_VERTEX_BOOL: pkDevice->SetVertexShaderConstantB(k.m_uLow, reinterpret_cast<const BOOL*>(pu), n); break;
        case BANK_PIXEL_FLOAT: pkDevice->SetPixelShaderConstantF(k.m_uLow, reinterpret_cast<const f32*>(pu), n); break;
        case BANK_PIXEL_INT: pkDevice->SetPixelShaderConstantI(k.m_uLow, reinterpret_cast<const int*>(pu), n); break;
        default: pkDevice->SetPixelShaderConstantB(k.m_uLow, reinterpret_cast<const BOOL*>(pu), n); break;
        }
        // The range's unwritten registers went too: the device holds their values now.
        MarkKnown(k, k.m_uLow, k.m_uHigh);
        k.m_uLow = k.m_uHigh = 0;
    }
}

const void* EnDX9ShaderConstantCache::GetRegister(u32 eBank, u32 uRegister) const
{
    if (eBank >= BANK_COUNT || uRegister >= m_akBanks[eBank].m_uCapacity)
        return nullptr;
    return &m_akBanks[eBank].m_kWords[size_t(uRegister) * m_akBanks[eBank].m_uWordsPerRegister];
}
