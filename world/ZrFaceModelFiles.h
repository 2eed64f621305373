// The face model's three files, read into immutable records: ZrFaceCoords (an FG file: one face's coefficients),
// ZrFaceShapeModes (an EGM file: each shape mode's displacement of every vertex of the mean head) and
// ZrFaceTextureModes (an EGT file: each texture mode's colour offset of every pixel of the mean face texture).
// Little-endian; a stream in byte-swapping mode converts every field. Every size a file declares is checked against
// the bytes left in its stream before anything is allocated. The writers give a record's file, little-endian, as the
// readers read it back (the face tool writes its model through them).
#pragma once

#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrStream;

class ZrFaceCoords : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 HEADER_BYTES = 40;
    enum EKind : u32
    {
        GEOMETRY_SYMMETRIC = 0,
        GEOMETRY_ASYMMETRIC = 1,
        TEXTURE_SYMMETRIC = 2,
        TEXTURE_ASYMMETRIC = 3,
        KIND_COUNT = 4,
    };

    // Releases the previous arrays, then reads a file from the stream's position; false when the header is short,
    // the magic differs (logged) or an array is cut. A detail texture after the arrays is skipped with a warning.
    bool Read(ZrStream& stream);
    // The file of the versions and the four arrays (the counts are the arrays' sizes), with no detail texture.
    std::vector<u8> Write() const;

    // Null for an absent array (count 0). Coefficients are the mode weights times 1000.
    const i16* GetCoefficients(EKind kind) const
    {
        return m_akCoefficients[kind].empty() ? nullptr : m_akCoefficients[kind].data();
    }
    u32 GetCount(EKind kind) const { return u32(m_akCoefficients[kind].size()); }
    u32 GetDeclaredCount(EKind kind) const { return m_auCounts[kind]; }

    u32 m_uGeometryVersion = 0;
    u32 m_uTextureVersion = 0;
    u32 m_auCounts[KIND_COUNT] = {};
    std::vector<i16> m_akCoefficients[KIND_COUNT];
};

class ZrFaceShapeModes : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 HEADER_BYTES = 64;

    struct Mode
    {
        f32 m_fScale = 0.0f;
        // x, y, z per vertex of the mean mesh.
        std::vector<i16> m_kDeltas;
    };

    bool Read(ZrStream& stream);
    // The file of the vertex count, the version and the modes (each mode's deltas cut or padded to the count).
    std::vector<u8> Write() const;

    // Empty for an absent kind.
    const std::vector<Mode>& GetSymmetric() const { return m_kSymmetric; }
    const std::vector<Mode>& GetAsymmetric() const { return m_kAsymmetric; }

    u32 m_uVertexCount = 0;
    u32 m_uSymmetricCount = 0;
    u32 m_uAsymmetricCount = 0;
    u32 m_uGeometryVersion = 0;
    std::vector<Mode> m_kSymmetric;
    std::vector<Mode> m_kAsymmetric;
};

class ZrFaceTextureModes : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 HEADER_BYTES = 64;

    struct Mode
    {
        f32 m_fScale = 0.0f;
        // Red, green, blue per pixel, the rows in reverse order: stored row k is file row H - 1 - k.
        std::vector<i8> m_kDeltas;
    };

    bool Read(ZrStream& stream);
    // The file of the size, the version and the modes: each mode as three planes in the file's row order.
    std::vector<u8> Write() const;

    const std::vector<Mode>& GetSymmetric() const { return m_kSymmetric; }
    const std::vector<Mode>& GetAsymmetric() const { return m_kAsymmetric; }

    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uSymmetricCount = 0;
    u32 m_uAsymmetricCount = 0;
    u32 m_uTextureVersion = 0;
    std::vector<Mode> m_kSymmetric;
    std::vector<Mode> m_kAsymmetric;
};
