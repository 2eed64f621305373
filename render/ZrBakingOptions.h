// ZrBakingOptions: how a scene is baked into a picture: its size, pixel format and quality, and whether the picture
// keeps its mipmaps.
#pragma once

#include "core/ZrTypes.h"

class ZrBakingOptions
{
public:
    enum EFormat : u32
    {
        FORMAT_RGBA = 0,
        FORMAT_RGB = 1,
        FORMAT_DXT1C = 2,
        FORMAT_DXT1A = 3,
        FORMAT_DXT5 = 5,
    };
    enum EQuality : u32
    {
        QUALITY_DEFAULT = 0,
        QUALITY_HIGH = 1,
        QUALITY_HIGHEST = 2,
    };

    ZrBakingOptions() = default;
    ZrBakingOptions(u32 width, u32 height, EFormat format, EQuality quality, u32 flag)
        : m_uWidth(width), m_uHeight(height), m_eFormat(format), m_eQuality(quality), m_uFlag(flag)
    {
    }

    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    EFormat m_eFormat = FORMAT_RGBA;
    EQuality m_eQuality = QUALITY_DEFAULT;
    u32 m_uFlag = 0;
};
