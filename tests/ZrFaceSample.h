// ZrFaceSample: what the drawing tests need to work out a generated face's colour: a mesh stream's floats, the
// texture the faces manager synthesises for a player's head data (from the build tree's mean texture and modes), and
// that texture sampled between its four nearest texels as the device samples it.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "data/ZrDataTables.h"
#include "engine/frame/EnImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrTypes.h"
#include "world/ZrFaceModelFiles.h"
#include "world/ZrFacesManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The floats of a mesh's stream over its submeshes in order (count per vertex); empty when it does not read.
inline std::vector<f32> ZrReadMeshStream(const EnMesh* mesh, const char* name, u32 count)
{
    std::vector<f32> out;
    EnDataStreamElementLock lock(mesh, EnFixedString(name), 0,
                                 count == 3 ? EnDataStreamElement::F_FLOAT32_3 : EnDataStreamElement::F_FLOAT32_2,
                                 EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
    if (!lock.DataIsLocked())
        return out;
    for (u32 submesh = 0; submesh < lock.GetSubmeshCount(); ++submesh) {
        u32 stride = 0;
        const u8* at = lock.ElementAt(submesh, stride);
        for (u32 v = 0; at && v < lock.GetCount(submesh); ++v, at += stride) {
            f32 values[3] = {0, 0, 0};
            std::memcpy(values, at, sizeof(f32) * count);
            out.insert(out.end(), values, values + count);
        }
    }
    return out;
}

// The FG file the faces script chooses for a player: byte 0 of his head data (its most significant byte), modulo 16.
inline ZrPath ZrFaceCoordsPathOf(u32 record)
{
    const u32 face = u32(ZrPlayersDataTable::GetHeadData(record) >> 56) % 16u;
    return ZrPath(ZrString16(u"Art\\Faces\\Face%1.fg").Arg(face, 2, 10, u'0'));
}

// A face texture the faces manager synthesised, in the synthesis's reversed channel order.
struct ZrFaceTexture
{
    std::vector<u8> m_aPixels;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;

    // Channel c (0 red) between the four texels nearest the texture coordinates, clamped at the edges.
    f32 Sample(f32 u, f32 v, u32 c) const
    {
        auto texel = [&](i32 x, i32 y) {
            x = std::clamp(x, 0, i32(m_uWidth) - 1);
            y = std::clamp(y, 0, i32(m_uHeight) - 1);
            return f32(m_aPixels[(size_t(y) * m_uWidth + u32(x)) * 3 + 2 - c]);
        };
        const f32 fx = u * f32(m_uWidth) - 0.5f, fy = v * f32(m_uHeight) - 0.5f;
        const i32 x0 = i32(std::floor(fx)), y0 = i32(std::floor(fy));
        const f32 ax = fx - f32(x0), ay = fy - f32(y0);
        return (1 - ay) * ((1 - ax) * texel(x0, y0) + ax * texel(x0 + 1, y0)) +
               ay * ((1 - ax) * texel(x0, y0 + 1) + ax * texel(x0 + 1, y0 + 1));
    }
};

// The texture the faces manager synthesises from the FG file at coordsPath over the mean texture and the texture
// modes of the build tree's data folder (dataFolder, "/" separated); false when a file does not read.
inline bool ZrSynthesiseFaceForTest(const std::string& dataFolder, const ZrPath& coordsPath, ZrFaceTexture& out)
{
    ZrFacesManager* faces = ZrFacesManager::Get();
    EnImageConverter* converter = EnImageConverter::GetImageConverter();
    if (!faces || !converter)
        return false;
    std::ifstream meanFile(dataFolder + "/Art/Faces/HeadMean.tga", std::ios::binary);
    const std::string meanBytes((std::istreambuf_iterator<char>(meanFile)), std::istreambuf_iterator<char>());
    if (meanBytes.empty())
        return false;
    EnPointer<EnPixelData> mean(converter->ReadImageMemory(
        "HeadMean.tga", reinterpret_cast<const u8*>(meanBytes.data()), u32(meanBytes.size()), nullptr));
    if (!mean || mean->GetPixelFormat() != EnPixelFormat::RGB24)
        return false;
    ZrRefPtr<ZrFaceTextureModes> modes = faces->LoadFaceTextureModes(ZrPath(u"Art\\Faces\\Head.egt"));
    ZrRefPtr<ZrFaceCoords> coords = faces->LoadFaceCoords(coordsPath);
    if (!modes || !coords)
        return false;
    out.m_uWidth = mean->GetWidth(0);
    out.m_uHeight = mean->GetHeight(0);
    return faces->SynthesiseFaceTexture(mean->GetPixels(0), out.m_uWidth, out.m_uHeight, *modes, *coords,
                                        out.m_aPixels);
}
