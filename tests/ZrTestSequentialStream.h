// ZrTestSequentialStream: a stream over bytes that reads front to back and cannot seek, as a pipe or a file read in
// one go is; it notes the size of every read.
#pragma once

#include "io/ZrStream.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

class ZrTestSequentialStream : public ZrStream
{
public:
    explicit ZrTestSequentialStream(std::string bytes) : m_strBytes(std::move(bytes)) {}
    u64 Read(void* buffer, u64 count) override
    {
        const u64 n = count < m_strBytes.size() - m_uPos ? count : m_strBytes.size() - m_uPos;
        std::memcpy(buffer, m_strBytes.data() + m_uPos, n);
        m_uPos += n;
        m_vReads.push_back(count);
        return n;
    }
    u64 Write(const void*, u64) override { return NotSupported(); }
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return m_uPos; }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override { return m_uPos == m_strBytes.size(); }
    bool IsSequential() override { return true; }

    std::string m_strBytes;
    u64 m_uPos = 0;
    std::vector<u64> m_vReads;
};
