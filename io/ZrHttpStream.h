// ZrHttpStream: one HTTP/1.1 exchange over its own socket stream: a GET, or a POST of a multipart form, then the
// reply head is read and the body is offered as a sequential stream. The URL opener opens "http" URLs with it.
#pragma once

#include "core/ZrUrl.h"
#include "io/ZrSocketStream.h"
#include "io/ZrStream.h"

class ZrHttpStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum Method : u32
    {
        GET = 0,
        POST = 1,
    };

    enum EError : u32
    {
        ERR_ERROR_REPLY = 0x08000000,
        ERR_BAD_REPLY = 0x08000001,
    };

    // Bounds on what a reply head may bring; beyond them the reply is refused as bad.
    static constexpr u32 MAX_LINE_LENGTH = 16384;
    static constexpr u32 MAX_HEADERS = 256;
    static constexpr u32 MAX_PARAMETERS = 64;
    // Without a length the body runs until the server closes.
    static constexpr u64 UNKNOWN_LENGTH = 0xFFFFFFFFull;

    struct Parameter
    {
        ZrString8 m_strName;
        ZrString16 m_strValue;
    };

    struct Header
    {
        ZrString8 m_strName;
        ZrString8 m_strValue;
        Parameter* m_pParameters;
        u32 m_uParameterCount;

        // The value of the parameter, or null.
        const ZrString16* FindParameter(const char* name) const;
    };

    ZrHttpStream();
    ~ZrHttpStream() override;

    void SetUrl(const ZrUrl& url);
    void SetMethod(Method method) { m_eMethod = method; }
    Method GetMethod() const { return m_eMethod; }
    // An empty host means no proxy.
    void SetProxy(const ZrStringBase8& host, u16 port);

    void AddPostValue(const ZrStringBase8& name, const void* value, u32 size);
    void AddPostBuffer(const ZrStringBase8& name, const ZrStringBase16& fileName, const void* data, u32 size,
                       const ZrStringBase8& contentType);
    // Reads source to its end and adds it as "application/octet-stream".
    void AddPostStream(const ZrStringBase8& name, const ZrStringBase16& fileName, ZrStream& source);
    // The script forms of AddPostValue (the text's bytes) and AddPostBuffer (a source stream); a null stream adds
    // nothing and is logged.
    void ScriptAddPostValue(const ZrString8& name, const ZrString8& value);
    void ScriptAddPostBuffer(const ZrString8& name, const ZrString16& fileName, ZrStream* source);

    // Sends the request and reads the reply head; the argument does not change the exchange.
    bool Connect(i32 timeoutMs = 5000);
    void Disconnect();

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void*, u64) override { return AccessViolation(); }
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override;
    bool IsSequential() override { return true; }
    const char16_t* GetErrorMessage() override;

    // Reads the status line and headers from source byte by byte; sets the remaining length. On failure the
    // error is set. The socket is the source in an exchange; tests and the fuzzer pass any stream.
    bool ReadReplyHead(ZrStream& source);

    // A header of the reply by name, compared without regard to case; the first occurrence counts.
    const Header* FindHeader(const char* name) const;
    u32 GetHeaderCount() const { return m_uHeaderCount; }
    u64 GetRemainingLength() const { return m_uRemaining; }
    const ZrString8& GetBoundary() const { return m_strBoundary; }
    const ZrString8& GetRequestPath() const { return m_strRequestPath; }
    const ZrString8& GetFormBody() const { return m_strForm; }
    ZrSocketStream& GetSocket() { return m_kSocket; }

private:
    void AppendPart(const ZrStringBase8& name, const ZrStringBase16* fileName, const void* data, u32 size,
                    const ZrStringBase8* contentType);
    bool ParseHeader(const ZrString8& line);
    void ClearHeaders();
    void Fail(u32 code);

    ZrSocketStream m_kSocket;
    Method m_eMethod;
    u64 m_uRemaining;
    ZrString8 m_strRequestPath;
    ZrString8 m_strForm;
    ZrString8 m_strBoundary;
    ZrString8 m_strProxyHost;
    u16 m_uProxyPort;
    Header* m_pHeaders;
    u32 m_uHeaderCount;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrHttpStream::Method);
