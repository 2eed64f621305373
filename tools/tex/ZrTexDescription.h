// ZrTexDescription: the small XML description from which the zrtex tool paints the game's own textures and writes
// them as mipmapped DDS files. Every texture is painted from its layers in order, from a seed, so the same
// description always gives the same bytes.
//
//   <textures>
//     <texture name="Environment\Grass\PitchGrass.dds" width="256" height="256" format="DXT1" mipmaps="true">
//       <fill colour="60 130 46"/>                        colours are "r g b" or "r g b a", each 0-255
//       <gradient axis="y" from="..." to="..."/>          a linear blend across the texture
//       <stripes axis="x" period="32" width="0.5" colour="..." offset="0"/>   bands of colour
//       <bands axis="y" count="8" variation="0.2" seed="4"/>           each band's brightness varies
//       <noise cells="8" octaves="3" amount="0.1" seed="3"/>           value noise, brightness up and down
//       <bricks rows="16" columns="4" mortar="2" colour="..." mortar_colour="..." variation="0.1" seed="2"/>
//       <dots count="400" radius="3" seed="9" palette="r g b r g b ..."/>   discs of colours from a palette
//       <rect x="0" y="0" width="8" height="8" colour="..."/>           in texels
//       <ring x="128" y="128" radius="40" width="3" colour="..."/>      a circle's outline; width 0 fills it
//       <strip frames="16" digits="true" blank="0"/>   a multi-icon strip: frame n of the width's equal slices (left
//                                            to right) is flat StripColour(n) with n in black in its top-left corner;
//                                            the frame "blank" names (optional) is left clear
//     </texture>
//   </textures>
// Sizes are powers of two from 1 to 2048; formats BGRA, DXT1, DXT3, DXT5. Names are relative paths of letters,
// digits, "_", "-", ".", "/" and "\" that end in ".dds", without "..", and appear once. Anything else, an unknown
// element or attribute, or a number that does not read whole refuses the description with one reason.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnRefObject.h"
#include "render/baking/ZrTextureUtils.h"

#include <string>
#include <vector>

class EnPixelData;

class ZrTexDescription
{
public:
    static constexpr u32 MAX_SIDE = 2048;
    static constexpr u32 MAX_TEXTURES = 1024;
    static constexpr u32 MAX_LAYERS = 256;
    static constexpr u32 MAX_DOTS = 65536;

    struct Texture
    {
        std::string m_strName; // as written in the description, backslashes kept
        u32 m_uWidth = 0;
        u32 m_uHeight = 0;
        // "BGRA" keeps the texels uncompressed (stored in the writer's RGBA layout).
        ZrTextureUtils::ECompressFormat m_eFormat = ZrTextureUtils::COMPRESS_DXT1;
        bool m_bMipmaps = true;
        std::vector<u8> m_kPixels; // level 0, RGBA, rows from the top
    };

    // Reads and paints every texture; false with the reason in error.
    static bool Read(const u8* bytes, u32 count, std::vector<Texture>& textures, std::string& error);
    // The pixel data of a painted texture in its format (mipmaps box-filtered from level 0); null when it cannot be
    // stored. ZrTextureUtils::SaveTexture writes it.
    static EnPointer<EnPixelData> BuildPixels(const Texture& texture);
    // The DDS bytes SaveTexture writes for the texture; empty when it cannot be stored.
    static std::vector<u8> BuildFile(const Texture& texture);
    // The flat colour of a strip's frame, r g b: distinct for every frame of a strip.
    static void StripColour(u32 frame, u8 rgb[3]);
    // The name as a path below the output folder: backslashes become slashes.
    static std::string OutputPath(const std::string& name);
};
