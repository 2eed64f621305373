// ZrStream: the byte stream of the whole program; every file, memory, pipe, socket and filter stream shares its
// eleven virtual operations and its sticky error code, so callers test IsSuccess once after a series of calls.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiGenericType.h"

// ZrPath lives in core/, below the reflection; its descriptor is defined with the stream's.
ZR_RTTI_DECLARE_EXTERNAL(ZrPath);

class ZrRttiGenericClass;

// Streams are counted objects: whoever keeps one holds a reference (ZrRefObject::AddRef / Release).
class ZrStream : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Family in the top byte, index in the low bytes; other families belong to the derived streams.
    enum EError : u32
    {
        ERR_SUCCESS = 0,
        ERR_NOT_SUPPORTED = 0x01000000,
        ERR_INTERNAL_ERROR = 0x01000001,
        ERR_READ_ERROR = 0x01000002,
        ERR_WRITE_ERROR = 0x01000003,
        ERR_EOF_ERROR = 0x01000004,
        ERR_SIZE_ERROR = 0x01000005,
        ERR_POS_ERROR = 0x01000006,
        ERR_SEEK_ERROR = 0x01000007,
        ERR_STRING_FMT_ERROR = 0x01000008,
        // The operation does not match the open mode; only streams with modes give it a text.
        ERR_ACCESS_ERROR = 0x01000009,
    };

    enum ESeekOrigin : u32
    {
        SEEK_ORIGIN_BEGIN = 0,
        SEEK_ORIGIN_CURRENT = 1,
        SEEK_ORIGIN_END = 2,
    };

    // One field of an element layout for the swapped transfers: m_uCount fields of m_uSize bytes.
    struct Field
    {
        u32 m_uSize;
        u32 m_uCount;
    };

    static constexpr u32 COPY_BUFFER_SIZE = 0x4000;
    static constexpr u64 COPY_LIMIT = 0xFFFFFFFFull;

    ZrStream();
    ~ZrStream() override;

    ZrStream(const ZrStream&) = delete;
    ZrStream& operator=(const ZrStream&) = delete;

    virtual u64 Read(void* buffer, u64 count) = 0;
    virtual u64 Write(const void* buffer, u64 count) = 0;
    virtual u64 GetSize() = 0;
    virtual u64 GetPosition() = 0;
    // Origin 0 from the start, 1 from the current position, 2 from the end; any other origin fails.
    virtual bool Seek(i64 offset, u32 origin) = 0;
    virtual bool IsAtEnd() = 0;
    // True for streams that cannot seek: pipes, sockets, HTTP, filters.
    virtual bool IsSequential() = 0;
    // The text of the current error in the current language; null when the code has no text.
    virtual const char16_t* GetErrorMessage();

    bool IsSuccess() const { return m_uError == ERR_SUCCESS; }
    u32 GetError() const { return m_uError; }
    // Only the first error sticks; later ones are dropped.
    void SetError(u32 code)
    {
        if (m_uError == ERR_SUCCESS)
            m_uError = code;
    }

    // Where the stream was opened; empty for memory streams.
    const ZrPath& GetPath() const { return m_kPath; }
    bool GetSwap() const { return m_bSwap; }
    void SetSwap(bool swap) { m_bSwap = swap; }

    // Writes the bytes of the text, no terminator or length; answers IsSuccess.
    bool WriteString(const ZrStringBase8& text);
    bool WriteString(const char* text) { return WriteString(ZrConstString8(text)); }
    // Copies from source until it ends, either side fails or 4 GB - 1 bytes were read; answers the bytes written.
    u64 WriteStream(ZrStream& source);

    // Reads one byte at a time: delimiters before the token are skipped, the first one after it ends the token
    // (consumed, not stored). False when the stream yields no more bytes; what was gathered stays in out.
    bool ReadToken(ZrString8& out, const char* delimiters);
    // The next non-empty line without its CR or LF; empty at the end or on an error. A last line that no line
    // break follows is returned too.
    ZrString8 ReadLine();

    // Reads elementSize * count bytes with one Read; with swap set, reverses the 2, 4 and 8-byte fields of every
    // element read completely. A null layout is one field of the element size. Answers the bytes read.
    u64 ReadSwapped(u32 elementSize, const Field* layout, u32 layoutLength, void* buffer, u64 count);
    // Without swap one Write; with swap each field goes out with its bytes reversed. Answers the bytes written.
    u64 WriteSwapped(u32 elementSize, const void* buffer, const Field* layout, u32 layoutLength, u64 count);

    // Registers the script methods and fields with the class descriptor (its builder).
    static void RegisterMembers(ZrRttiGenericClass* type);

    // The generic texts of code 0 and 0x01000000-0x01000008; null for anything else.
    static const char16_t* GetGenericErrorMessage(u32 code);

protected:
    // Shared answers of streams that lack an operation.
    u64 NotSupported()
    {
        SetError(ERR_NOT_SUPPORTED);
        return 0;
    }
    bool SeekNotSupported()
    {
        SetError(ERR_NOT_SUPPORTED);
        return false;
    }
    u64 AccessViolation()
    {
        SetError(ERR_ACCESS_ERROR);
        return 0;
    }

    // An error text: the localised setting of that key once the settings table holds it, else the default.
    static const char16_t* LookupErrorText(const char* key, const char16_t* defaultText);

    void SetPath(const ZrPath& path) { m_kPath = path; }

    ZrPath m_kPath;
    bool m_bSwap;
    u32 m_uError;
};
