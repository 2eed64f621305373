// ZrFacesManager: the one faces manager.
#include "world/ZrFacesManager.h"

#include <cmath>

ZrFacesManager* ZrFacesManager::s_pInstance = nullptr;

bool ZrFacesManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrFacesManager();
    return s_pInstance != nullptr;
}

void ZrFacesManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrFacesManager::BuildGammaTable(u8* table)
{
    // Single precision throughout, so that every build gives the same bytes.
    const f32 exponent = 1.1818181f;
    for (u32 i = 0; i < 256; ++i) {
        const f32 x = static_cast<f32>(i) / 255.0f;
        const f32 power = powf(x, exponent);
        const f32 scaled = 255.0f * power;
        table[i] = static_cast<u8>(scaled);
    }
}

u8 ZrFacesManager::ApplyGamma(f32 value) const
{
    // NaN clamps to 0 as well.
    const f32 clamped = value >= 0.0f ? (value <= 255.0f ? value : 255.0f) : 0.0f;
    return m_auGamma[static_cast<u32>(clamped)];
}
