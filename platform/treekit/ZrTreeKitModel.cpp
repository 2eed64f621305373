// ZrTreeKitModel: the ".srt" model format (little-endian, magic "ZRTK") read and written, and the kit's tree (CCore)
// that loads one, with its level-of-detail range.
#include "platform/ZrPlatformFile.h"
#include "platform/treekit/ZrTreeKit.h"

#include <cmath>
#include <cstring>

namespace ZrTreeKit
{
namespace
{
// Model files are small; a larger one is not a model.
constexpr u64 MAX_MODEL_FILE_SIZE = 1u << 20;

class CReader
{
public:
    CReader(const u8* data, size_t size) : m_pData(data), m_uLeft(size) {}
    size_t Left() const { return m_uLeft; }
    bool Bytes(void* out, size_t count)
    {
        if (count > m_uLeft)
            return false;
        if (count)
            std::memcpy(out, m_pData, count);
        m_pData += count;
        m_uLeft -= count;
        return true;
    }
    bool U32(u32& value)
    {
        u8 b[4];
        if (!Bytes(b, 4))
            return false;
        value = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
        return true;
    }
    // Finite numbers only: a NaN would slip through every later comparison.
    bool F32(float& value)
    {
        u32 bits;
        if (!U32(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return std::isfinite(value);
    }
    bool Vec(Vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }

private:
    const u8* m_pData;
    size_t m_uLeft;
};

void PutU32(CArray<u8>& bytes, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(u8(value >> (8 * i)));
}
void PutF32(CArray<u8>& bytes, float value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, bits);
}

bool IsPlainFileName(const char* name, size_t length)
{
    if (length == 1 && name[0] == '.')
        return false;
    if (length == 2 && name[0] == '.' && name[1] == '.')
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[i];
        if (c == '/' || c == '\\' || c == ':' || c == 0 || static_cast<u8>(c) < 0x20)
            return false;
    }
    return true;
}

bool Fail(SModel& model, const char* reason)
{
    model = SModel();
    ReportError("Bad tree model: %s", reason);
    return false;
}
} // namespace

bool ParseModel(const u8* data, size_t size, SModel& model)
{
    model = SModel();
    CReader r(data, size);
    char magic[4];
    u32 version = 0;
    if (!r.Bytes(magic, 4) || std::memcmp(magic, MODEL_MAGIC, 4) != 0)
        return Fail(model, "no ZRTK magic");
    if (!r.U32(version) || version != MODEL_VERSION)
        return Fail(model, "unknown version");
    for (float& e : model.m_afExtents)
        if (!r.F32(e))
            return Fail(model, "cut or non-finite extents");
    for (int i = 0; i < 3; ++i)
        if (model.m_afExtents[i] > model.m_afExtents[i + 3])
            return Fail(model, "extents whose minimum lies above their maximum");
    if (!r.U32(model.m_uTrunkSides) || model.m_uTrunkSides < MODEL_MIN_TRUNK_SIDES ||
        model.m_uTrunkSides > MODEL_MAX_TRUNK_SIDES)
        return Fail(model, "trunk sides outside 3 to 32");
    if (!r.F32(model.m_fTrunkBottomRadius) || !r.F32(model.m_fTrunkTopRadius) || !r.F32(model.m_fTrunkHeight) ||
        model.m_fTrunkBottomRadius < 0 || model.m_fTrunkTopRadius < 0 || model.m_fTrunkHeight < 0)
        return Fail(model, "cut, negative or non-finite trunk");
    for (float& c : model.m_afTrunkColour)
        if (!r.F32(c))
            return Fail(model, "cut or non-finite trunk colour");
    u32 cards = 0;
    if (!r.U32(cards) || cards > MODEL_MAX_LEAF_CARDS)
        return Fail(model, "leaf card count above 512");
    if (size_t(cards) * 24 > r.Left())
        return Fail(model, "more leaf cards than bytes");
    model.m_aLeafCards.reserve(cards);
    for (u32 i = 0; i < cards; ++i) {
        SLeafCard card;
        if (!r.Vec(card.m_vCentre) || !r.F32(card.m_fHalfWidth) || !r.F32(card.m_fHalfHeight) || !r.F32(card.m_fAngle))
            return Fail(model, "non-finite leaf card");
        if (card.m_fHalfWidth < 0 || card.m_fHalfHeight < 0)
            return Fail(model, "negative leaf card size");
        model.m_aLeafCards.push_back(card);
    }
    for (auto& texture : model.m_akTextures) {
        u32 length = 0;
        char name[MODEL_MAX_TEXTURE_NAME];
        if (!r.U32(length) || length > MODEL_MAX_TEXTURE_NAME)
            return Fail(model, "texture name longer than 128 bytes");
        if (!r.Bytes(name, length))
            return Fail(model, "texture name longer than the bytes left");
        if (length && !IsPlainFileName(name, length))
            return Fail(model, "texture name that is not a plain file name");
        texture.Set(name, length);
    }
    u32 offsets = 0;
    if (!r.U32(offsets) || offsets > MODEL_MAX_CENTRE_OFFSETS)
        return Fail(model, "centre offset count above 64");
    if (size_t(offsets) * 12 > r.Left())
        return Fail(model, "more centre offsets than bytes");
    model.m_aCentreOffsets.reserve(offsets);
    for (u32 i = 0; i < offsets; ++i) {
        Vec3 v;
        if (!r.Vec(v))
            return Fail(model, "non-finite centre offset");
        model.m_aCentreOffsets.push_back(v);
    }
    if (!r.F32(model.m_fWindAmplitude))
        return Fail(model, "cut or non-finite wind amplitude");
    if (r.Left() != 0)
        return Fail(model, "bytes after the wind amplitude");
    return true;
}

void WriteModel(const SModel& model, CArray<u8>& bytes)
{
    bytes.clear();
    for (char c : MODEL_MAGIC)
        bytes.push_back(u8(c));
    PutU32(bytes, MODEL_VERSION);
    for (float e : model.m_afExtents)
        PutF32(bytes, e);
    PutU32(bytes, model.m_uTrunkSides);
    PutF32(bytes, model.m_fTrunkBottomRadius);
    PutF32(bytes, model.m_fTrunkTopRadius);
    PutF32(bytes, model.m_fTrunkHeight);
    for (float c : model.m_afTrunkColour)
        PutF32(bytes, c);
    PutU32(bytes, u32(model.m_aLeafCards.size()));
    for (const SLeafCard& card : model.m_aLeafCards) {
        PutF32(bytes, card.m_vCentre.x);
        PutF32(bytes, card.m_vCentre.y);
        PutF32(bytes, card.m_vCentre.z);
        PutF32(bytes, card.m_fHalfWidth);
        PutF32(bytes, card.m_fHalfHeight);
        PutF32(bytes, card.m_fAngle);
    }
    for (const auto& texture : model.m_akTextures) {
        size_t length = texture.length();
        PutU32(bytes, u32(length));
        for (size_t i = 0; i < length; ++i)
            bytes.push_back(u8(texture.c_str()[i]));
    }
    PutU32(bytes, u32(model.m_aCentreOffsets.size()));
    for (const Vec3& v : model.m_aCentreOffsets) {
        PutF32(bytes, v.x);
        PutF32(bytes, v.y);
        PutF32(bytes, v.z);
    }
    PutF32(bytes, model.m_fWindAmplitude);
}

CCore::CCore() = default;
CCore::~CCore() = default;

bool CCore::LoadTree(const char* path, bool grass, float scale)
{
    (void)grass; // grass models are flat cards; this kit reads both alike
    m_bLoaded = false;
    m_kModel = SModel();
    if (!path || !*path) {
        ReportError("LoadTree: no path");
        return false;
    }
    // Paths come as 8-bit text; the platform takes the program's UTF-16 form.
    char16_t wide[1024];
    size_t n = 0;
    for (; path[n] && n + 1 < 1024; ++n)
        wide[n] = static_cast<u8>(path[n]);
    wide[n] = 0;
    if (path[n]) {
        ReportError("LoadTree: path too long");
        return false;
    }
    i64 file = ZrPlatformFileOpen(wide, ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
    if (file == ZR_PLATFORM_INVALID_FILE) {
        ReportError("LoadTree: cannot open %s", path);
        return false;
    }
    u64 size = 0;
    bool ok = ZrPlatformFileGetSize(file, &size) && size <= MAX_MODEL_FILE_SIZE;
    CArray<u8> bytes;
    if (ok) {
        bytes.resize(size_t(size));
        ok = size == 0 || ZrPlatformFileRead(file, bytes.data(), u32(size)) == size;
    }
    ZrPlatformFileClose(file);
    if (!ok) {
        ReportError("LoadTree: cannot read %s", path);
        return false;
    }
    return LoadTreeFromMemory(bytes.data(), bytes.size(), path, scale);
}

bool CCore::LoadTreeFromMemory(const u8* data, size_t size, const char* path, float scale)
{
    m_bLoaded = false;
    m_kPath.Set(path);
    size_t cut = 0;
    for (size_t i = 0; path && path[i]; ++i)
        if (path[i] == '\\' || path[i] == '/')
            cut = i + 1;
    m_kDirectory.Set(path, cut);
    if (!ParseModel(data, size, m_kModel)) {
        ReportError("LoadTree: %s is no tree model", path ? path : "");
        return false;
    }
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0f;
    SModel& m = m_kModel;
    for (float& e : m.m_afExtents)
        e *= scale;
    m.m_fTrunkBottomRadius *= scale;
    m.m_fTrunkTopRadius *= scale;
    m.m_fTrunkHeight *= scale;
    for (SLeafCard& card : m.m_aLeafCards) {
        card.m_vCentre = {card.m_vCentre.x * scale, card.m_vCentre.y * scale, card.m_vCentre.z * scale};
        card.m_fHalfWidth *= scale;
        card.m_fHalfHeight *= scale;
    }
    for (Vec3& v : m.m_aCentreOffsets)
        v = {v.x * scale, v.y * scale, v.z * scale};
    m_bLoaded = true;
    return true;
}

CBasicFixedString<1024> CCore::GetTexturePath(ETextureLayer layer) const
{
    CBasicFixedString<1024> path;
    const auto& name = m_kModel.m_akTextures[layer];
    if (name.empty())
        return path;
    char text[1024];
    size_t d = m_kDirectory.length(), n = name.length();
    if (d + n + 1 > sizeof(text))
        return path;
    std::memcpy(text, m_kDirectory.c_str(), d);
    std::memcpy(text + d, name.c_str(), n);
    text[d + n] = 0;
    path.Set(text);
    return path;
}

ELod CCore::ComputeLod(float distance) const
{
    if (!m_kLod.m_bLodIsEnabled)
        return LOD_3D;
    if (distance < m_kLod.m_fBillboardStartDistance)
        return LOD_3D;
    if (distance < m_kLod.m_fBillboardFinalDistance)
        return LOD_BILLBOARD;
    return LOD_NONE;
}

void CCore::GetBoundingSphere(float scale, Vec3& centre, float& radius) const
{
    const float* e = m_kModel.m_afExtents;
    centre = {(e[0] + e[3]) * 0.5f * scale, (e[1] + e[4]) * 0.5f * scale, (e[2] + e[5]) * 0.5f * scale};
    float dx = (e[3] - e[0]) * 0.5f, dy = (e[4] - e[1]) * 0.5f, dz = (e[5] - e[2]) * 0.5f;
    radius = std::sqrt(dx * dx + dy * dy + dz * dz) * std::fabs(scale);
}

void CCore::DeleteAllTmpHeapBlocks(size_t above) { (void)above; }
} // namespace ZrTreeKit
