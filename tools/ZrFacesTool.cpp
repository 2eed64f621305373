// ZrFacesTool: the zrfaces command; writes the small morph model the faces manager synthesises footballers' faces
// from: shape modes over the generated footballer's head mesh, texture modes over a mean face texture, and face
// coordinates of seeded random coefficients. The same inputs and seed give the same bytes.
//
// zrfaces KITMODELS.esf OUT_FOLDER [SEED]
//   reads the head mesh "L0_PlayerHead" of the kit models' scene file (the mean mesh: the faces manager morphs that
//   very mesh) and writes into OUT_FOLDER: "Head.egm", "Head.egt", "HeadMean.tga" and "Face00.fg" to "Face15.fg"
//   ("Face00.fg" of basis version 0, which fits any modes; the others of the modes' version).
#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnSystem.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnMesh.h"
#include "tools/ZrToolFiles.h"
#include "world/ZrFaceModelFiles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* HEAD_MESH = "L0_PlayerHead";
constexpr u32 BASIS_VERSION = 1;
constexpr u32 FACE_COUNT = 16;
constexpr u32 TEXTURE_SIZE = 64;
// Deltas in tenths of a millimetre: a coefficient of 1000 (weight 1) moves a vertex by delta x 0.0001 m.
constexpr f32 SHAPE_SCALE = 0.0001f;

struct Vec3
{
    f32 x, y, z;
};

// The positions of the mesh's vertices over its submeshes in order, as the modes number them.
bool ReadHead(const char* path, std::vector<Vec3>& positions)
{
    EnStream stream;
    if (!stream.LoadFile(path)) {
        std::fprintf(stderr, "zrfaces: cannot read %s\n", path);
        return false;
    }
    EnMesh* mesh = nullptr;
    for (u32 i = 0; i < stream.GetObjectCount() && !mesh; ++i)
        if (EnAVObject* object = EnDynamicCast<EnAVObject>(stream.GetObjectAt(i)))
            mesh = EnDynamicCast<EnMesh>(object->GetObjectByName(EnFixedString(HEAD_MESH)));
    if (!mesh) {
        std::fprintf(stderr, "zrfaces: %s holds no mesh %s\n", path, HEAD_MESH);
        return false;
    }
    // The bind pose: a skinned mesh's positions before skinning.
    const bool skinned = mesh->FindStreamBySemantic(EnFixedString("POSITION_BP"), 0) != nullptr;
    EnDataStreamElementLock lock(mesh, EnFixedString(skinned ? "POSITION_BP" : "POSITION"), 0,
                                 EnDataStreamElement::F_FLOAT32_3,
                                 EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ);
    if (!lock.DataIsLocked()) {
        std::fprintf(stderr, "zrfaces: the positions of %s do not read\n", HEAD_MESH);
        return false;
    }
    for (u32 submesh = 0; submesh < mesh->GetSubmeshCount(); ++submesh) {
        u32 stride = 0;
        const u8* at = lock.ElementAt(submesh, stride);
        for (u32 v = 0; at && v < lock.GetCount(submesh); ++v, at += stride) {
            Vec3 p;
            std::memcpy(&p, at, sizeof(p));
            positions.push_back(p);
        }
    }
    return !positions.empty();
}

f32 Clamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A bump of 1 at centre falling to 0 at width away.
f32 Bump(f32 value, f32 centre, f32 width)
{
    const f32 d = std::fabs(value - centre) / width;
    return d >= 1.0f ? 0.0f : 1.0f - d * d;
}

i16 Delta(f32 v)
{
    const f32 r = std::round(v);
    return i16(r < -32767.0f ? -32767.0f : (r > 32767.0f ? 32767.0f : r));
}

// The shape modes in engine axes (x across, y to the back, z up), stored in the model's axes (model y = engine z,
// model z = -engine y). Symmetric modes move mirrored vertices mirrored: x deltas odd in x, y and z deltas even.
ZrFaceShapeModes BuildShapeModes(const std::vector<Vec3>& positions)
{
    Vec3 low = positions[0], high = positions[0];
    for (const Vec3& p : positions) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    const Vec3 centre = {0.0f, 0.5f * (low.y + high.y), 0.5f * (low.z + high.z)};
    const Vec3 half = {std::fmax(std::fmax(-low.x, high.x), 1e-4f), std::fmax(0.5f * (high.y - low.y), 1e-4f),
                       std::fmax(0.5f * (high.z - low.z), 1e-4f)};
    using Field = Vec3 (*)(f32 side, f32 across, f32 front, f32 up);
    // side: -1 or 1; across 0..1 from the middle; front -1 (face) .. 1 (back of the head); up -1 .. 1.
    const Field symmetric[] = {
        // jaw: the lower head widens
        [](f32 side, f32 across, f32, f32 up) { return Vec3{side * 120.0f * across * Clamp01(-up), 0.0f, 0.0f}; },
        // chin: the front of the bottom comes forward and down
        [](f32, f32 across, f32 front, f32 up) {
            const f32 w = Clamp01(-front) * Clamp01(-up - 0.4f) * (1.0f - across);
            return Vec3{0.0f, -150.0f * w, -80.0f * w};
        },
        // nose: the middle of the face comes forward
        [](f32, f32 across, f32 front, f32 up) {
            return Vec3{0.0f, -140.0f * Clamp01(-front) * Bump(across, 0.0f, 0.35f) * Bump(up, 0.0f, 0.3f), 0.0f};
        },
        // brows: a ridge above the eyes, up and forward
        [](f32, f32, f32 front, f32 up) {
            const f32 w = Clamp01(-front) * Bump(up, 0.3f, 0.15f);
            return Vec3{0.0f, -60.0f * w, 50.0f * w};
        },
        // cheeks: out at the sides of the face
        [](f32 side, f32 across, f32 front, f32 up) {
            return Vec3{side * 90.0f * Clamp01(-front + 0.3f) * Bump(up, -0.15f, 0.3f) * across, 0.0f, 0.0f};
        },
        // head width: the whole head wider at its middle
        [](f32 side, f32 across, f32, f32 up) {
            return Vec3{side * 100.0f * across * (1.0f - std::fabs(up)), 0.0f, 0.0f};
        },
    };
    ZrFaceShapeModes modes;
    modes.m_uVertexCount = u32(positions.size());
    modes.m_uGeometryVersion = BASIS_VERSION;
    auto addMode = [&](std::vector<ZrFaceShapeModes::Mode>& to, auto field) {
        ZrFaceShapeModes::Mode mode;
        mode.m_fScale = SHAPE_SCALE;
        for (const Vec3& p : positions) {
            const f32 side = p.x < 0.0f ? -1.0f : 1.0f;
            const Vec3 d = field(side, std::fabs(p.x) / half.x, (p.y - centre.y) / half.y, (p.z - centre.z) / half.z,
                                 p.x / half.x);
            mode.m_kDeltas.insert(mode.m_kDeltas.end(), {Delta(d.x), Delta(d.z), Delta(-d.y)});
        }
        to.push_back(mode);
    };
    for (Field field : symmetric)
        addMode(modes.m_kSymmetric, [field](f32 side, f32 across, f32 front, f32 up, f32) {
            return field(side, across, front, up);
        });
    // The one asymmetric mode: one side of the face forward, the other back.
    addMode(modes.m_kAsymmetric, [](f32, f32, f32 front, f32, f32 x) {
        return Vec3{0.0f, 60.0f * x * Clamp01(-front + 0.5f), 0.0f};
    });
    return modes;
}

// The mean face, top row first: a skin tone a little darker towards the chin.
std::vector<u8> MeanTexture()
{
    std::vector<u8> rgb;
    for (u32 row = 0; row < TEXTURE_SIZE; ++row) {
        const f32 shade = 1.0f - 0.15f * f32(row) / f32(TEXTURE_SIZE - 1);
        for (u32 column = 0; column < TEXTURE_SIZE; ++column)
            rgb.insert(rgb.end(), {u8(std::lround(205.0f * shade)), u8(std::lround(160.0f * shade)),
                                   u8(std::lround(130.0f * shade))});
    }
    return rgb;
}

// A bottom-up 24-bit TGA of RGB bytes given top row first.
std::vector<u8> Tga(const std::vector<u8>& rgb, u32 size)
{
    std::vector<u8> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8(size), u8(size >> 8), u8(size), u8(size >> 8),
                            24, 0};
    for (u32 row = size; row-- > 0;)
        for (u32 column = 0; column < size; ++column) {
            const u8* p = rgb.data() + (size_t(row) * size + column) * 3;
            file.insert(file.end(), {p[2], p[1], p[0]});
        }
    return file;
}

// The texture modes: skin tone, ruddiness and beard shadow (each the same on both halves), and one asymmetric
// light from the left. Deltas are per image pixel (row 0 the top), stored with the rows reversed.
ZrFaceTextureModes BuildTextureModes()
{
    using Pixel = void (*)(f32 across, f32 up, f32 x, i8* rgb);
    // across 0..1 from the middle column; up 1 at the top row, -1 at the bottom; x -1 (left) .. 1 (right).
    const Pixel symmetric[] = {
        [](f32, f32, f32, i8* rgb) { rgb[0] = -60, rgb[1] = -55, rgb[2] = -45; },
        [](f32 across, f32 up, f32, i8* rgb) {
            rgb[0] = i8(std::lround(50.0f * Bump(up, -0.1f, 0.4f) * Bump(across, 0.55f, 0.45f)));
            rgb[1] = i8(std::lround(-10.0f * Bump(up, -0.1f, 0.4f) * Bump(across, 0.55f, 0.45f)));
        },
        [](f32, f32 up, f32, i8* rgb) {
            const f32 w = Clamp01(-up - 0.3f) / 0.7f;
            rgb[0] = rgb[1] = rgb[2] = i8(std::lround(-70.0f * w));
        },
    };
    ZrFaceTextureModes modes;
    modes.m_uWidth = modes.m_uHeight = TEXTURE_SIZE;
    modes.m_uTextureVersion = BASIS_VERSION;
    auto addMode = [&](std::vector<ZrFaceTextureModes::Mode>& to, auto pixel) {
        ZrFaceTextureModes::Mode mode;
        mode.m_fScale = 1.0f;
        mode.m_kDeltas.assign(size_t(TEXTURE_SIZE) * TEXTURE_SIZE * 3, 0);
        for (u32 row = 0; row < TEXTURE_SIZE; ++row)
            for (u32 column = 0; column < TEXTURE_SIZE; ++column) {
                const f32 x = (f32(column) + 0.5f) / f32(TEXTURE_SIZE) * 2.0f - 1.0f;
                const f32 up = 1.0f - (f32(row) + 0.5f) / f32(TEXTURE_SIZE) * 2.0f;
                const size_t stored = size_t(TEXTURE_SIZE - 1 - row) * TEXTURE_SIZE + column;
                pixel(std::fabs(x), up, x, &mode.m_kDeltas[stored * 3]);
            }
        to.push_back(mode);
    };
    for (Pixel pixel : symmetric)
        addMode(modes.m_kSymmetric, pixel);
    addMode(modes.m_kAsymmetric, [](f32, f32, f32 x, i8* rgb) { rgb[0] = rgb[1] = rgb[2] = i8(std::lround(-25.0f * x)); });
    return modes;
}

// A small linear congruential generator: the same seed, the same faces on every machine.
struct Random
{
    u32 m_uState;
    i16 Coefficient()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return i16(i32((m_uState >> 8) % 2001u) - 1000);
    }
};

ZrFaceCoords BuildFace(Random& random, u32 version, const ZrFaceShapeModes& shapes, const ZrFaceTextureModes& textures)
{
    ZrFaceCoords coords;
    coords.m_uGeometryVersion = version;
    coords.m_uTextureVersion = version;
    const size_t counts[ZrFaceCoords::KIND_COUNT] = {shapes.m_kSymmetric.size(), shapes.m_kAsymmetric.size(),
                                                     textures.m_kSymmetric.size(), textures.m_kAsymmetric.size()};
    for (u32 kind = 0; kind < ZrFaceCoords::KIND_COUNT; ++kind)
        for (size_t i = 0; i < counts[kind]; ++i)
            coords.m_akCoefficients[kind].push_back(random.Coefficient());
    return coords;
}

int Run(const char* kitModels, const std::string& folder, u32 seed)
{
    std::vector<Vec3> positions;
    if (!ReadHead(kitModels, positions))
        return 1;
    const ZrFaceShapeModes shapes = BuildShapeModes(positions);
    const ZrFaceTextureModes textures = BuildTextureModes();
    struct Output
    {
        std::string m_strName;
        std::vector<u8> m_kBytes;
    };
    std::vector<Output> outputs = {{"Head.egm", shapes.Write()},
                                   {"Head.egt", textures.Write()},
                                   {"HeadMean.tga", Tga(MeanTexture(), TEXTURE_SIZE)}};
    Random random{seed};
    for (u32 face = 0; face < FACE_COUNT; ++face) {
        char name[16];
        std::snprintf(name, sizeof(name), "Face%02u.fg", face);
        outputs.push_back({name, BuildFace(random, face == 0 ? 0 : BASIS_VERSION, shapes, textures).Write()});
    }
    for (const Output& output : outputs)
        if (!ZrToolWriteFile(folder + "/" + output.m_strName, output.m_kBytes)) {
            std::fprintf(stderr, "zrfaces: cannot write %s/%s\n", folder.c_str(), output.m_strName.c_str());
            return 1;
        }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: zrfaces KITMODELS.esf OUT_FOLDER [SEED]\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = argc == 4 ? std::strtoul(argv[3], &end, 10) : 1ul;
    if (argc == 4 && (end == argv[3] || *end != '\0')) {
        std::fprintf(stderr, "zrfaces: the seed %s is not a number\n", argv[3]);
        return 2;
    }
    ZrLogger::Create();
    EnEngineStartup();
    const int result = Run(argv[1], argv[2], u32(seed));
    EnEngineShutdown();
    return result;
}
