// ZrFractionedFileStream: one logical file stored as numbered part files ("%1" in the path becomes 0000, 0001...);
// the read stream joins the parts into one seekable stream, the write stream cuts its bytes into parts.
#pragma once

#include "io/ZrStream.h"

class ZrFileStream;

class ZrFractionedFileStream
{
public:
    enum EError : u32
    {
        ERR_OPEN_ERROR = 0x09000000,
        ERR_BAD_PATH_FORMAT = 0x09000001,
    };

    // True when the path holds the "%1" placeholder.
    static bool IsFractionedPath(const ZrPath& path);
    // Part k's path: "%1" replaced with k in decimal, at least 4 digits.
    static ZrPath GetPartPath(const ZrPath& path, u32 part);
    // Parts exist from 0 up to the first missing number (in the archives or on disk).
    static u32 CountParts(const ZrPath& path);
};

class ZrReadFractionedFileStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrReadFractionedFileStream();
    ~ZrReadFractionedFileStream() override;

    // Counts and sizes the parts and opens part 0; a path without "%1" or with no part fails.
    bool Open(const ZrPath& path);
    u32 GetPartCount() const { return m_uPartCount; }

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override;
    u64 GetPosition() override;
    bool Seek(i64 offset, u32 origin) override;
    bool IsAtEnd() override;
    bool IsSequential() override { return false; }
    const char16_t* GetErrorMessage() override;

private:
    bool OpenPart(u32 part);
    void DropPart();

    u32 m_uPartCount = 0;
    u64* m_pPartStarts = nullptr; // part count + 1 entries; the last is the total size
    u64 m_uPosition = 0;
    u32 m_uCurrentPart = 0;
    u64 m_uPartPosition = 0;
    ZrFileStream* m_pPart = nullptr;
};

class ZrWriteFractionedFileStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrWriteFractionedFileStream();
    // Opens part 0 for writing at once; check IsSuccess.
    ZrWriteFractionedFileStream(const ZrPath& path, u64 partSize);
    ~ZrWriteFractionedFileStream() override;

    bool Open(const ZrPath& path, u64 partSize);
    u32 GetPartCount() const { return m_uPartCount; }

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override;
    u64 GetPosition() override;
    bool Seek(i64 offset, u32 origin) override;
    bool IsAtEnd() override { return false; }
    bool IsSequential() override { return false; }
    const char16_t* GetErrorMessage() override;

private:
    bool OpenPart(u32 part);
    void DropPart();

    u64 m_uPartSize = 0;
    u32 m_uPartCount = 0;
    u64 m_uTotalSize = 0;
    u64 m_uPosition = 0;
    u32 m_uCurrentPart = 0;
    u64 m_uPartPosition = 0;
    ZrFileStream* m_pPart = nullptr;
};
