// EnDX9ShaderConstantCache: the shader constants of the next draw: six register banks (vertex and pixel float,
// integer and boolean) with the range written since the last commit, sent to the device once per draw. A write of
// the values the device already holds marks nothing.
#pragma once

#include "platform/d3d9/ZrD3D9.h"

#include <atomic>
#include <vector>

class EnDX9ShaderConstantCache
{
public:
    enum EBank : u32
    {
        BANK_VERTEX_FLOAT = 0,
        BANK_VERTEX_INT = 1,
        BANK_VERTEX_BOOL = 2,
        BANK_PIXEL_FLOAT = 3,
        BANK_PIXEL_INT = 4,
        BANK_PIXEL_BOOL = 5,
        BANK_COUNT = 6,
    };
    // Register capacities of the banks (floats and integers four components a register, booleans one).
    EnDX9ShaderConstantCache(u32 uVertexFloats, u32 uPixelFloats, u32 uIntegers = 16, u32 uBools = 16);

    // Copy uCount registers to register uFirst; false, writing nothing, beyond the bank's capacity. Registers the
    // device is known to hold with these values stay clean.
    bool SetVertexShaderConstantF(u32 uFirst, const f32* pfData, u32 uCount) { return Set(BANK_VERTEX_FLOAT, uFirst, pfData, uCount); }
    bool SetVertexShaderConstantI(u32 uFirst, const i32* piData, u32 uCount) { return Set(BANK_VERTEX_INT, uFirst, piData, uCount); }
    bool SetVertexShaderConstantB(u32 uFirst, const BOOL* pbData, u32 uCount) { return Set(BANK_VERTEX_BOOL, uFirst, pbData, uCount); }
    bool SetPixelShaderConstantF(u32 uFirst, const f32* pfData, u32 uCount) { return Set(BANK_PIXEL_FLOAT, uFirst, pfData, uCount); }
    bool SetPixelShaderConstantI(u32 uFirst, const i32* piData, u32 uCount) { return Set(BANK_PIXEL_INT, uFirst, piData, uCount); }
    bool SetPixelShaderConstantB(u32 uFirst, const BOOL* pbData, u32 uCount) { return Set(BANK_PIXEL_BOOL, uFirst, pbData, uCount); }

    // Sends each bank's written range and clears it; a commit without writes calls nothing.
    void Commit(IDirect3DDevice9* pkDevice);
    // After a device reset, or code that set constants on the device behind the cache: the next commit sends every
    // register written so far, so the device holds the cache's values again.
    // Inline: the movie renderer, which links no Direct3D engine code, calls it.
    void MarkAllDirty()
    {
        for (Bank& k : m_akBanks) {
            k.m_uLow = 0;
            k.m_uHigh = k.m_uEverHigh;
            k.m_uStamp = NextStamp();
        }
    }
    // Changes whenever a write changes a register of the bank, and on MarkAllDirty; unique across caches and banks,
    // never 0. A writer that finds the stamp as its own write left it knows the bank still holds what it wrote.
    u64 GetStamp(u32 eBank) const { return eBank < BANK_COUNT ? m_akBanks[eBank].m_uStamp : 0; }

    u32 GetCapacity(u32 eBank) const { return eBank < BANK_COUNT ? m_akBanks[eBank].m_uCapacity : 0; }
    bool IsDirty(u32 eBank) const { return eBank < BANK_COUNT && m_akBanks[eBank].m_uLow < m_akBanks[eBank].m_uHigh; }
    // The register's first word (float, int or bool bits); 0 outside the bank.
    const void* GetRegister(u32 eBank, u32 uRegister) const;

private:
    struct Bank
    {
        std::vector<u32> m_kWords;
        u32 m_uCapacity = 0;
        u32 m_uWordsPerRegister = 4;
        u32 m_uLow = 0;  // the written range [low, high)
        u32 m_uHigh = 0;
        u32 m_uEverHigh = 0;
        // Bit r: register r is on the device with the cache's value, or in the written range.
        std::vector<u64> m_kKnown;
        u64 m_uStamp = 0;
    };
    static u64 NextStamp()
    {
        static std::atomic<u64> s_uClock{0};
        return s_uClock.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    static bool IsKnown(const Bank& k, u32 uFirst, u32 uCount);
    static void MarkKnown(Bank& k, u32 uFrom, u32 uTo);
    bool Set(u32 eBank, u32 uFirst, const void* pvData, u32 uCount);

    Bank m_akBanks[BANK_COUNT];
};
