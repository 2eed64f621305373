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
    std::memcpy(&k.m_kWords[size_t(uFirst) * k.m_uWordsPerRegister], pvData, size_t(uCount) * k.m_uWordsPerRegister * 4);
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
        k.m_uLow = k.m_uHigh = 0;
    }
}

void EnDX9ShaderConstantCache::MarkAllDirty()
{
    for (Bank& k : m_akBanks) {
        k.m_uLow = 0;
        k.m_uHigh = k.m_uEverHigh;
    }
}

const void* EnDX9ShaderConstantCache::GetRegister(u32 eBank, u32 uRegister) const
{
    if (eBank >= BANK_COUNT || uRegister >= m_akBanks[eBank].m_uCapacity)
        return nullptr;
    return &m_akBanks[eBank].m_kWords[size_t(uRegister) * m_akBanks[eBank].m_uWordsPerRegister];
}
