// The face model's file readers: headers through one swapping read each, arrays checked against the stream's
// remaining bytes before they are allocated.
#include "world/ZrFaceModelFiles.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "io/ZrStream.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>
#include <limits>

namespace
{
void BuildFaceRecord(ZrRttiGenericClass*)
{
}

u64 Remaining(ZrStream& stream)
{
    const u64 size = stream.GetSize();
    const u64 position = stream.GetPosition();
    return size > position ? size - position : 0;
}

u32 Field32(const u8* header, u32 offset)
{
    u32 value = 0;
    std::memcpy(&value, header + offset, 4);
    return value;
}

// Reads count elements of the layout into buffer; false when fewer bytes came or the stream reports an error.
bool ReadElements(ZrStream& stream, u32 elementSize, const ZrStream::Field* layout, u32 layoutLength, void* buffer,
                  u64 count)
{
    const u64 read = stream.ReadSwapped(elementSize, layout, layoutLength, buffer, count);
    return read == elementSize * count && stream.IsSuccess();
}

// The header's magic; a mismatch is logged with the stream's path.
bool CheckMagic(ZrStream& stream, const u8* header, const char* magic, const char* kind)
{
    if (std::memcmp(header, magic, 8) == 0)
        return true;
    ZR_LOG_ERROR("Wrong magic number found in an %s header: %s\n", kind, ZrNarrow(stream.GetPath().ToString16()).CStr());
    return false;
}

// The modes of one kind: each is a scale and modeBytes - 4 bytes of deltas read by readDeltas. The whole kind must
// fit in the stream before its array is made; the first failing mode releases the array.
template <class Mode, class ReadDeltas>
bool ReadModes(ZrStream& stream, u32 count, u64 modeBytes, std::vector<Mode>& modes, ReadDeltas&& readDeltas)
{
    modes.clear();
    if (count == 0)
        return true;
    if (modeBytes == 0 || count > Remaining(stream) / modeBytes)
        return false;
    modes.resize(count);
    for (Mode& mode : modes) {
        if (!ReadElements(stream, 4, nullptr, 0, &mode.m_fScale, 1) || !readDeltas(mode)) {
            modes.clear();
            modes.shrink_to_fit();
            return false;
        }
    }
    return true;
}

void Put32(std::vector<u8>& out, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        out.push_back(static_cast<u8>(value >> (8 * i)));
}

void PutF32(std::vector<u8>& out, f32 value)
{
    u32 bits = 0;
    std::memcpy(&bits, &value, 4);
    Put32(out, bits);
}

void PutMagic(std::vector<u8>& out, const char* magic)
{
    for (u32 i = 0; i < 8; ++i)
        out.push_back(static_cast<u8>(magic[i]));
}

void PutShapeModes(std::vector<u8>& out, const std::vector<ZrFaceShapeModes::Mode>& modes, u32 vertices)
{
    for (const ZrFaceShapeModes::Mode& mode : modes) {
        PutF32(out, mode.m_fScale);
        for (u64 i = 0; i < 3 * u64(vertices); ++i) {
            const u16 delta = i < mode.m_kDeltas.size() ? static_cast<u16>(mode.m_kDeltas[i]) : 0u;
            out.push_back(static_cast<u8>(delta));
            out.push_back(static_cast<u8>(delta >> 8));
        }
    }
}

void PutTextureModes(std::vector<u8>& out, const std::vector<ZrFaceTextureModes::Mode>& modes, u32 width, u32 height)
{
    for (const ZrFaceTextureModes::Mode& mode : modes) {
        PutF32(out, mode.m_fScale);
        // Plane by plane, the file's rows top first: stored row k is file row H - 1 - k.
        for (u32 channel = 0; channel < 3; ++channel)
            for (u64 fileRow = 0; fileRow < height; ++fileRow)
                for (u64 x = 0; x < width; ++x) {
                    const u64 at = 3 * ((height - 1 - fileRow) * width + x) + channel;
                    out.push_back(at < mode.m_kDeltas.size() ? static_cast<u8>(mode.m_kDeltas[at]) : 0u);
                }
    }
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceCoords, "ZrFaceCoords", ZrRefObject, RTTI_MODULE_GAME, CLASS_INDEX_ZrFaceCoords, 6,
                             BuildFaceRecord)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceShapeModes, "ZrFaceShapeModes", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceShapeModes, 6, BuildFaceRecord)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFaceTextureModes, "ZrFaceTextureModes", ZrRefObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFaceTextureModes, 6, BuildFaceRecord)

bool ZrFaceCoords::Read(ZrStream& stream)
{
    for (std::vector<i16>& array : m_akCoefficients) {
        array.clear();
        array.shrink_to_fit();
    }
    u8 header[HEADER_BYTES];
    const ZrStream::Field layout[] = {{1, 8}, {4, 8}};
    if (stream.ReadSwapped(HEADER_BYTES, layout, 2, header, 1) != HEADER_BYTES)
        return false;
    if (!CheckMagic(stream, header, "FRFG0001", "FG"))
        return false;
    m_uGeometryVersion = Field32(header, 8);
    m_uTextureVersion = Field32(header, 12);
    for (u32 kind = 0; kind < KIND_COUNT; ++kind)
        m_auCounts[kind] = Field32(header, 16 + 4 * kind);
    for (u32 kind = 0; kind < KIND_COUNT; ++kind) {
        const u32 count = m_auCounts[kind];
        if (count == 0)
            continue;
        if (u64(count) * 2 > Remaining(stream))
            return false;
        m_akCoefficients[kind].resize(count);
        if (!ReadElements(stream, 2, nullptr, 0, m_akCoefficients[kind].data(), count))
            return false;
    }
    if (Field32(header, 36) != 0)
        ZR_LOG_WARNING("Detail textures are not supported. Skipped\n");
    return true;
}

bool ZrFaceShapeModes::Read(ZrStream& stream)
{
    u8 header[HEADER_BYTES];
    const ZrStream::Field layout[] = {{1, 8}, {4, 4}, {1, 40}};
    if (stream.ReadSwapped(HEADER_BYTES, layout, 3, header, 1) != HEADER_BYTES)
        return false;
    if (!CheckMagic(stream, header, "FREGM002", "EGM"))
        return false;
    m_kSymmetric.clear();
    m_kAsymmetric.clear();
    m_uVertexCount = Field32(header, 8);
    m_uSymmetricCount = Field32(header, 12);
    m_uAsymmetricCount = Field32(header, 16);
    m_uGeometryVersion = Field32(header, 20);
    const u32 vertices = m_uVertexCount;
    const u64 modeBytes = 4 + 6 * u64(vertices);
    const ZrStream::Field delta[] = {{2, 3}};
    auto readDeltas = [&](Mode& mode) {
        mode.m_kDeltas.resize(3 * u64(vertices));
        return vertices == 0 || ReadElements(stream, 6, delta, 1, mode.m_kDeltas.data(), vertices);
    };
    return ReadModes(stream, m_uSymmetricCount, modeBytes, m_kSymmetric, readDeltas) &&
           ReadModes(stream, m_uAsymmetricCount, modeBytes, m_kAsymmetric, readDeltas);
}

bool ZrFaceTextureModes::Read(ZrStream& stream)
{
    u8 header[HEADER_BYTES];
    const ZrStream::Field layout[] = {{1, 8}, {4, 5}, {1, 36}};
    if (stream.ReadSwapped(HEADER_BYTES, layout, 3, header, 1) != HEADER_BYTES)
        return false;
    if (!CheckMagic(stream, header, "FREGT003", "EGT"))
        return false;
    m_kSymmetric.clear();
    m_kAsymmetric.clear();
    m_uWidth = Field32(header, 8);
    m_uHeight = Field32(header, 12);
    m_uSymmetricCount = Field32(header, 16);
    m_uAsymmetricCount = Field32(header, 20);
    m_uTextureVersion = Field32(header, 24);
    const u64 width = m_uWidth;
    const u64 height = m_uHeight;
    // 3·W·H in 64 bits: a product that does not fit is larger than any stream.
    if (width != 0 && height > std::numeric_limits<u64>::max() / 4 / width)
        return m_uSymmetricCount == 0 && m_uAsymmetricCount == 0;
    const u64 planeBytes = 3 * width * height;
    const u64 pixels = width * height;
    std::vector<u8> planes;
    auto readDeltas = [&](Mode& mode) {
        planes.resize(planeBytes);
        if (planeBytes != 0 && (stream.Read(planes.data(), planeBytes) != planeBytes || !stream.IsSuccess()))
            return false;
        mode.m_kDeltas.resize(planeBytes);
        // No pixels: nothing to walk, however many rows of width 0 the header declares.
        if (pixels == 0)
            return true;
        for (u64 row = 0; row < height; ++row) {
            const u64 fileRow = height - 1 - row;
            for (u64 x = 0; x < width; ++x) {
                const u64 at = fileRow * width + x;
                i8* out = &mode.m_kDeltas[3 * (row * width + x)];
                out[0] = static_cast<i8>(planes[at]);
                out[1] = static_cast<i8>(planes[pixels + at]);
                out[2] = static_cast<i8>(planes[2 * pixels + at]);
            }
        }
        return true;
    };
    return ReadModes(stream, m_uSymmetricCount, 4 + planeBytes, m_kSymmetric, readDeltas) &&
           ReadModes(stream, m_uAsymmetricCount, 4 + planeBytes, m_kAsymmetric, readDeltas);
}

std::vector<u8> ZrFaceCoords::Write() const
{
    std::vector<u8> out;
    PutMagic(out, "FRFG0001");
    Put32(out, m_uGeometryVersion);
    Put32(out, m_uTextureVersion);
    for (const std::vector<i16>& array : m_akCoefficients)
        Put32(out, u32(array.size()));
    Put32(out, 0);
    Put32(out, 0);
    for (const std::vector<i16>& array : m_akCoefficients)
        for (i16 coefficient : array) {
            out.push_back(static_cast<u8>(static_cast<u16>(coefficient)));
            out.push_back(static_cast<u8>(static_cast<u16>(coefficient) >> 8));
        }
    return out;
}

std::vector<u8> ZrFaceShapeModes::Write() const
{
    std::vector<u8> out;
    PutMagic(out, "FREGM002");
    Put32(out, m_uVertexCount);
    Put32(out, u32(m_kSymmetric.size()));
    Put32(out, u32(m_kAsymmetric.size()));
    Put32(out, m_uGeometryVersion);
    out.resize(HEADER_BYTES, 0);
    PutShapeModes(out, m_kSymmetric, m_uVertexCount);
    PutShapeModes(out, m_kAsymmetric, m_uVertexCount);
    return out;
}

std::vector<u8> ZrFaceTextureModes::Write() const
{
    std::vector<u8> out;
    PutMagic(out, "FREGT003");
    Put32(out, m_uWidth);
    Put32(out, m_uHeight);
    Put32(out, u32(m_kSymmetric.size()));
    Put32(out, u32(m_kAsymmetric.size()));
    Put32(out, m_uTextureVersion);
    out.resize(HEADER_BYTES, 0);
    PutTextureModes(out, m_kSymmetric, m_uWidth, m_uHeight);
    PutTextureModes(out, m_kAsymmetric, m_uWidth, m_uHeight);
    return out;
}
