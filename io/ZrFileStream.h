// ZrFileStream: the stream over one file, on disk or inside a mounted archive; most loaders and savers create one
// directly with a path and an open mode.
#pragma once

#include "core/ZrUrl.h"
#include "io/ZrStream.h"

class ZrFileObject;

class ZrFileStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Bit 0 readable, bit 1 writable; any other value fails to open.
    enum OpenMode : u32
    {
        NOT_OPENED = 0,
        READ_ONLY = 1,        // open existing
        WRITE_ONLY = 2,       // create always (truncates)
        READ_WRITE = 3,       // open always (keeps the contents)
        READ_WRITE_TRUNK = 7, // create always
        APPEND = 10,          // open always, positioned at the end
    };

    enum EError : u32
    {
        ERR_OPEN_ERROR = 0x03000000,
        ERR_CLOSE_ERROR = 0x03000001,
        ERR_FLUSH_ERROR = 0x03000002,
        ERR_BAD_PATH_FORMAT = 0x03000003,
    };

    // Closed.
    ZrFileStream();
    // Opens at once; check IsSuccess or IsOpened.
    ZrFileStream(const ZrPath& path, u32 mode);
    // Opens the path of a "file" URL (any case) that flags no invalid part; anything else is a bad path format.
    ZrFileStream(const ZrUrl& url, u32 mode);
    ~ZrFileStream() override;

    // Fails with ERR_BAD_PATH_FORMAT for an invalid path, ERR_OPEN_ERROR when no file object comes back.
    bool Open(const ZrPath& path, u32 mode);
    // Closing a closed stream succeeds; a failed OS close sets ERR_CLOSE_ERROR.
    bool Close();
    // Forwards to the file object; a failed flush sets ERR_FLUSH_ERROR.
    bool Flush();

    bool IsOpened() const { return m_eMode != NOT_OPENED; }
    bool IsReadable() const { return (m_eMode & 1u) != 0; }
    bool IsWritable() const { return (m_eMode & 2u) != 0; }
    OpenMode GetMode() const { return m_eMode; }

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override;
    u64 GetPosition() override;
    bool Seek(i64 offset, u32 origin) override;
    bool IsAtEnd() override;
    bool IsSequential() override { return false; }
    const char16_t* GetErrorMessage() override;

    // True for the six modes of the table above.
    static bool IsValidMode(u32 mode);
    // Script-visible members: the constructor from a path and a mode, the mode tests, Close and the mode names.
    static void RegisterMembers(ZrRttiGenericClass* type);

private:
    ZrFileObject* m_pFile;
    OpenMode m_eMode;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrFileStream::OpenMode);
