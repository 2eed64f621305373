// EnEsfBuilder: writes engine scene files byte by byte for tests and fuzz seeds, in either byte order, so that files
// of older versions and damaged files can be made without the saver.
#pragma once

#include "platform/ZrTypes.h"

#include <cstring>
#include <string>
#include <vector>

class EnEsfBuilder
{
public:
    explicit EnEsfBuilder(bool bBigEndian = false) : m_bBig(bBigEndian) {}

    std::vector<u8> m_kBytes;
    bool m_bBig;

    EnEsfBuilder& Text(const std::string& k)
    {
        m_kBytes.insert(m_kBytes.end(), k.begin(), k.end());
        return *this;
    }
    // Fields 2 to 5 of the header are little-endian in every file.
    EnEsfBuilder& U32Le(u32 u)
    {
        for (u32 i = 0; i < 4; ++i)
            m_kBytes.push_back(u8(u >> (8 * i)));
        return *this;
    }
    EnEsfBuilder& U8(u8 u)
    {
        m_kBytes.push_back(u);
        return *this;
    }
    EnEsfBuilder& U16(u16 u) { return Put(u, 2); }
    EnEsfBuilder& U32(u32 u) { return Put(u, 4); }
    EnEsfBuilder& F32(f32 f)
    {
        u32 u;
        std::memcpy(&u, &f, 4);
        return Put(u, 4);
    }
    // A length-prefixed text (type names, table strings, inline strings).
    EnEsfBuilder& Sized(const std::string& k)
    {
        U32(u32(k.size()));
        return Text(k);
    }
    // The header up to and including the object count.
    EnEsfBuilder& Header(u32 uVersion, u32 uObjects, u8 uEndian = 1, u32 uUser = 0x01000000)
    {
        Text("Graphics File Format, Version x\n").U32Le(uVersion);
        if (uVersion >= 0x14000003)
            U8(uEndian);
        if (uVersion >= 0x0A000108)
            U32Le(uUser);
        return U32Le(uObjects);
    }
    // An identity transform of a spatial object: flags, translation, rotation, scale.
    EnEsfBuilder& Spatial(u16 uFlags = 0x0010)
    {
        U16(uFlags);
        for (u32 i = 0; i < 3; ++i)
            F32(0.0f);
        for (u32 i = 0; i < 9; ++i)
            F32(i % 4 == 0 ? 1.0f : 0.0f);
        return F32(1.0f);
    }

    // A file of one object up to the object's first byte: the object size from 20.2.0.5 (the body size given), the
    // string table from 20.1.0.1, no groups.
    EnEsfBuilder& OneObject(u32 uVersion, const std::string& kClass, u32 uBodySize = 0,
                            const std::vector<std::string>& kStrings = {})
    {
        Header(uVersion, 1).U16(1).Sized(kClass).U16(0);
        if (uVersion >= 0x14020005)
            U32(uBodySize);
        if (uVersion >= 0x14010001) {
            size_t uLongest = 0;
            for (const std::string& k : kStrings)
                uLongest = k.size() > uLongest ? k.size() : uLongest;
            U32(u32(kStrings.size())).U32(u32(uLongest));
            for (const std::string& k : kStrings)
                Sized(k);
        }
        return U32(0);
    }
    // A whole file of the objects (class name and body each), no strings or groups, the first object top-level.
    static std::vector<u8> File(u32 uVersion, const std::vector<std::pair<std::string, std::vector<u8>>>& kObjects)
    {
        std::vector<std::string> kTypes;
        std::vector<u16> kIndices;
        for (const auto& k : kObjects) {
            size_t i = 0;
            while (i < kTypes.size() && kTypes[i] != k.first)
                ++i;
            if (i == kTypes.size())
                kTypes.push_back(k.first);
            kIndices.push_back(u16(i));
        }
        EnEsfBuilder b;
        b.Header(uVersion, u32(kObjects.size())).U16(u16(kTypes.size()));
        for (const std::string& k : kTypes)
            b.Sized(k);
        for (u16 u : kIndices)
            b.U16(u);
        if (uVersion >= 0x14020005)
            for (const auto& k : kObjects)
                b.U32(u32(k.second.size()));
        if (uVersion >= 0x14010001)
            b.U32(0).U32(0);
        b.U32(0);
        for (const auto& k : kObjects)
            b.m_kBytes.insert(b.m_kBytes.end(), k.second.begin(), k.second.end());
        return b.TopObject().m_kBytes;
    }
    // The named-object part without extra data or controllers: the name as a table index, or inline before 20.1.0.1.
    EnEsfBuilder& NamedPart(u32 uVersion, u32 uNameIndex = 0xFFFFFFFF)
    {
        if (uVersion > 0x14010000)
            U32(uNameIndex);
        else
            U32(0);
        return U32(0).U32(0xFFFFFFFF);
    }
    // The top-level list naming the first object.
    EnEsfBuilder& TopObject() { return U32(1).U32(0); }

private:
    EnEsfBuilder& Put(u32 u, u32 uBytes)
    {
        for (u32 i = 0; i < uBytes; ++i)
            m_kBytes.push_back(u8(u >> (8 * (m_bBig ? uBytes - 1 - i : i))));
        return *this;
    }
};
