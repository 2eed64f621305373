// EnLegacyGeometryFixtures: hand-made scene files of older versions with legacy geometry, for the engine's tests;
// the same bytes are the committed fuzz seeds of the engine stream (tools/fuzz/EnStream/).
#pragma once

#include "tests/EnEsfBuilder.h"

namespace EnLegacyFixtures
{
// A whole file of the objects with a string table (from 20.1.0.1), no groups, the first object top-level.
inline std::vector<u8> File(u32 uVersion, const std::vector<std::pair<std::string, std::vector<u8>>>& kObjects,
                            const std::vector<std::string>& kStrings = {})
{
    std::vector<u8> k = EnEsfBuilder::File(uVersion, kObjects);
    if (kStrings.empty() || uVersion < 0x14010001)
        return k;
    // Rebuild with the strings in place of the empty table.
    std::vector<std::string> kTypes;
    std::vector<u16> kIndices;
    for (const auto& o : kObjects) {
        size_t i = 0;
        while (i < kTypes.size() && kTypes[i] != o.first)
            ++i;
        if (i == kTypes.size())
            kTypes.push_back(o.first);
        kIndices.push_back(u16(i));
    }
    EnEsfBuilder b;
    b.Header(uVersion, u32(kObjects.size())).U16(u16(kTypes.size()));
    for (const std::string& t : kTypes)
        b.Sized(t);
    for (u16 u : kIndices)
        b.U16(u);
    if (uVersion >= 0x14020005)
        for (const auto& o : kObjects)
            b.U32(u32(o.second.size()));
    size_t uLongest = 0;
    for (const std::string& s : kStrings)
        uLongest = s.size() > uLongest ? s.size() : uLongest;
    b.U32(u32(kStrings.size())).U32(u32(uLongest));
    for (const std::string& s : kStrings)
        b.Sized(s);
    b.U32(0);
    for (const auto& o : kObjects)
        b.m_kBytes.insert(b.m_kBytes.end(), o.second.begin(), o.second.end());
    return b.TopObject().m_kBytes;
}

// The scene-object part of a geometry object: no name, extra data, controllers, properties or collision object.
inline EnEsfBuilder& AVPart(EnEsfBuilder& b, u32 uVersion)
{
    return b.NamedPart(uVersion).Spatial().U32(0).U32(0xFFFFFFFF);
}

// A geometry-data part of three vertices at the corners of a unit triangle, no other arrays.
inline EnEsfBuilder& TriangleDataPart(EnEsfBuilder& b, u32 uVersion, u32 uGroup = 0, u16 uDataFlags = 0)
{
    b.U32(uGroup).U16(3).U8(0).U8(0).U8(1);
    const f32 V[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (f32 f : V)
        b.F32(f);
    b.U16(uDataFlags).U8(0);
    b.F32(0.5f).F32(0.5f).F32(0.0f).F32(1.0f);
    b.U8(0).U16(0);
    if (uVersion >= 0x0A030007)
        b.U32(0xFFFFFFFF);
    return b;
}

// A triangle shape (object 0) of one triangle and its data (object 1) in a 20.1.0.3 file, whose geometry record
// names one shader by table string: "LegacyShader" with extra data 7.
inline std::vector<u8> ShapeWithShader(bool bShader = true)
{
    const u32 V = 0x14010003;
    EnEsfBuilder kShape;
    AVPart(kShape, V).U32(1).U32(0xFFFFFFFF).U8(bShader ? 1 : 0);
    if (bShader)
        kShape.U32(0).U32(7);
    EnEsfBuilder kData;
    TriangleDataPart(kData, V).U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(0);
    return File(V, {{"EnTriShape", kShape.m_kBytes}, {"EnTriShapeData", kData.m_kBytes}}, {"LegacyShader"});
}

// Particle data of a 10.2.0.0 file: two particles with rotations (the second about no axis), no radii or sizes.
inline std::vector<u8> ParticlesWithRotations()
{
    const u32 V = 0x0A020000;
    EnEsfBuilder b;
    b.U32(0).U16(2).U8(0).U8(0).U8(1);
    for (u32 i = 0; i < 6; ++i)
        b.F32(f32(i));
    b.U16(0).U8(0).F32(0).F32(0).F32(0).F32(3).U8(0).U16(0x8000);
    // no radii, active count 2, no sizes, rotations (w, x, y, z): 90 degrees about z, then identity.
    b.U8(0).U16(2).U8(0).U8(1);
    b.F32(0.70710678f).F32(0).F32(0).F32(0.70710678f);
    b.F32(1).F32(0).F32(0).F32(0);
    return EnEsfBuilder::File(V, {{"EnParticlesData", b.m_kBytes}});
}

// Screen LOD data of a 20.4.0.12 file, whose record carries a second bound that is skipped.
inline std::vector<u8> ScreenLODBefore20_4_0_13()
{
    const u32 V = 0x1404000C;
    EnEsfBuilder b;
    b.F32(1).F32(2).F32(3).F32(4).F32(9).F32(9).F32(9).F32(9).U32(2).F32(0.5f).F32(0.1f);
    return EnEsfBuilder::File(V, {{"EnScreenLODData", b.m_kBytes}});
}

// Converted texture data of a 20.1.0.3 file (no second size): one 2 x 2 level of 4 bytes per pixel, one face.
inline std::vector<u8> TextureData20_1_0_3()
{
    const u32 V = 0x14010003;
    EnEsfBuilder b;
    // Pixel format of this version: kind, bits per pixel, renderer hint, extra data, flags, tiling, then four
    // channels of (meaning, convention, bits, signed).
    b.U32(0).U8(32).U32(0xFFFFFFFF).U32(0).U8(0).U32(0);
    for (u32 c = 0; c < 4; ++c)
        b.U32(c).U32(0).U8(8).U8(0);
    b.U32(0xFFFFFFFF).U32(1).U32(4).U32(2).U32(2).U32(0).U32(16).U32(1).U32(3);
    for (u32 i = 0; i < 16; ++i)
        b.U8(u8(i));
    return EnEsfBuilder::File(V, {{"EnPersistentSrcTextureRendererData", b.m_kBytes}});
}
} // namespace EnLegacyFixtures
