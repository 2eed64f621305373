// ZrHttpStream: the request (GET or multipart POST, optionally through a proxy), the bounded parsing of the reply
// head (status line, headers with parameters, content length), and the body as a sequential read.
#include "io/ZrHttpStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrSettings.h"
#include "core/ZrText.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <atomic>
#include <new>

namespace
{
constexpr u32 HTTP_LOCALISED = ZrSettings::CATEGORY_LOCALISED;
ZR_SETTING_UCS2(s_kTextErrorReply, "ZR_HTTPSTREAM_ERR_ERROR_REPLY", HTTP_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextBadReply, "ZR_HTTPSTREAM_ERR_BAD_REPLY", HTTP_LOCALISED, u"");

std::atomic<u32> s_uStreamsMade{0};

const char HEX_DIGITS[] = "0123456789ABCDEF";

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNoCase(const ZrStringBase8& a, const char* b)
{
    u32 i = 0;
    for (; i < a.Length(); ++i)
        if (b[i] == 0 || Lower(a[i]) != Lower(b[i]))
            return false;
    return b[i] == 0;
}

// Searches the whole length: a line from the wire may hold zero bytes.
bool Contains(const ZrString8& text, const char* needle)
{
    u32 n = static_cast<u32>(__builtin_strlen(needle));
    for (u32 i = 0; i + n <= text.Length(); ++i) {
        u32 k = 0;
        while (k < n && text[i + k] == needle[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text of [from, to) without blanks at either end.
ZrString8 Trimmed(const ZrString8& text, u32 from, u32 to)
{
    while (from < to && IsBlank(text[from]))
        ++from;
    while (to > from && IsBlank(text[to - 1]))
        --to;
    return ZrString8(ZrConstString8(text.CStr() + from, to - from));
}

// Lenient: a "%" without two hexadecimal digits stays as it is.
ZrString8 PercentDecode(const ZrString8& text)
{
    ZrString8 out(text.Length() + 1);
    for (u32 i = 0; i < text.Length(); ++i) {
        if (text[i] == '%' && i + 2 < text.Length() && ZrHexDigitValue(text[i + 1]) >= 0 && ZrHexDigitValue(text[i + 2]) >= 0) {
            out.AppendChar(static_cast<char>(ZrHexDigitValue(text[i + 1]) * 16 + ZrHexDigitValue(text[i + 2])));
            i += 2;
        } else
            out.AppendChar(text[i]);
    }
    return out;
}

ZrString8 Hex8(u64 value)
{
    ZrString8 digits;
    digits.SetNumber(value, 16);
    return ZrString8("%1").Arg(digits, 8, '0');
}

ZrString8 Decimal(u64 value)
{
    ZrString8 digits;
    digits.SetNumber(value);
    return digits;
}

// name="value" when the value needs no escaping, else name*=UTF-8''percent-encoded.
void AppendFormParameter(ZrString8& out, const char* name, const ZrString8& utf8)
{
    ZrString8 encoded(utf8.Length() * 3 + 1);
    bool changed = false;
    for (u32 i = 0; i < utf8.Length(); ++i) {
        u8 byte = static_cast<u8>(utf8[i]);
        if (byte < 33 || byte > 126) {
            encoded.AppendChar('%');
            encoded.AppendChar(HEX_DIGITS[byte >> 4]);
            encoded.AppendChar(HEX_DIGITS[byte & 15]);
            changed = true;
        } else
            encoded.AppendChar(static_cast<char>(byte));
    }
    out.Append("; ");
    out.Append(name);
    if (changed) {
        out.Append("*=UTF-8''");
        out.Append(encoded);
    } else {
        out.Append("=\"");
        out.Append(encoded);
        out.AppendChar('"');
    }
}

// Digits only, no overflow.
bool ParseLength(const ZrString8& text, u64* value)
{
    if (text.IsEmpty())
        return false;
    u64 result = 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9' || result > (~0ull - 9) / 10)
            return false;
        result = result * 10 + static_cast<u64>(c - '0');
    }
    *value = result;
    return true;
}
} // namespace

const ZrString16* ZrHttpStream::Header::FindParameter(const char* name) const
{
    for (u32 i = 0; i < m_uParameterCount; ++i)
        if (m_pParameters[i].m_strName == name)
            return &m_pParameters[i].m_strValue;
    return nullptr;
}

ZrHttpStream::ZrHttpStream()
    : m_eMethod(GET), m_uRemaining(0), m_uProxyPort(80), m_pHeaders(nullptr), m_uHeaderCount(0)
{
    m_kSocket.SetPort(80);
    u32 made = s_uStreamsMade.fetch_add(1);
    m_strBoundary = ZrString8("---BOUNDARY---%1---%2---%3---")
                        .Arg(Hex8(ZrPerfTimer::GetCounter()))
                        .Arg(Hex8(reinterpret_cast<uintptr_t>(this)))
                        .Arg(Hex8(made));
}

ZrHttpStream::~ZrHttpStream()
{
    ClearHeaders();
}

void ZrHttpStream::ClearHeaders()
{
    for (u32 i = 0; i < m_uHeaderCount; ++i) {
        Header& header = m_pHeaders[i];
        for (u32 p = 0; p < header.m_uParameterCount; ++p)
            header.m_pParameters[p].~Parameter();
        if (header.m_pParameters)
            ZrAllocator::Free(header.m_pParameters);
        header.~Header();
    }
    if (m_pHeaders)
        ZrAllocator::Free(m_pHeaders);
    m_pHeaders = nullptr;
    m_uHeaderCount = 0;
}

void ZrHttpStream::SetUrl(const ZrUrl& url)
{
    m_kSocket.SetHost(url.GetHost());
    m_kSocket.SetPort((url.GetFlags() & ZrUrl::FLAG_NO_PORT) ? 80 : url.GetPort());
    m_strRequestPath = "/";
    m_strRequestPath.Append(url.ToString(ZrUrl::MODE_PATH_QUERY));
}

void ZrHttpStream::SetProxy(const ZrStringBase8& host, u16 port)
{
    m_strProxyHost = host;
    m_uProxyPort = port;
}

void ZrHttpStream::AppendPart(const ZrStringBase8& name, const ZrStringBase16* fileName, const void* data, u32 size,
                              const ZrStringBase8* contentType)
{
    m_eMethod = POST;
    ZrString8& out = m_strForm;
    out.Append("--");
    out.Append(m_strBoundary);
    out.Append("\r\nContent-Disposition: form-data");
    AppendFormParameter(out, "name", ZrString8(name));
    if (fileName) {
        ZrString8 utf8;
        utf8.FromUtf16(*fileName);
        AppendFormParameter(out, "filename", utf8);
    }
    out.Append("\r\nContent-Length: ");
    out.Append(Decimal(size));
    if (contentType) {
        out.Append("\r\nContent-Type: ");
        out.Append(*contentType);
    }
    out.Append("\r\n\r\n");
    if (size > 0 && data)
        out.Append(static_cast<const char*>(data), size);
    out.Append("\r\n");
}

void ZrHttpStream::AddPostValue(const ZrStringBase8& name, const void* value, u32 size)
{
    AppendPart(name, nullptr, value, size, nullptr);
}

void ZrHttpStream::AddPostBuffer(const ZrStringBase8& name, const ZrStringBase16& fileName, const void* data, u32 size,
                                 const ZrStringBase8& contentType)
{
    AppendPart(name, &fileName, data, size, &contentType);
}

void ZrHttpStream::AddPostStream(const ZrStringBase8& name, const ZrStringBase16& fileName, ZrStream& source)
{
    ZrString8 whole;
    char chunk[1024];
    for (;;) {
        u64 got = source.Read(chunk, sizeof(chunk));
        if (got == 0)
            break;
        whole.Append(chunk, static_cast<u32>(got));
        if (got < sizeof(chunk) || source.IsAtEnd())
            break;
    }
    AddPostBuffer(name, fileName, whole.CStr(), whole.Length(), ZrConstString8("application/octet-stream"));
}

void ZrHttpStream::ScriptAddPostValue(const ZrString8& name, const ZrString8& value)
{
    AddPostValue(name, value.CStr(), value.Length());
}

void ZrHttpStream::ScriptAddPostBuffer(const ZrString8& name, const ZrString16& fileName, ZrStream* source)
{
    if (!source) {
        ZR_LOG_ERROR("ZrHttpStream::AddPostBuffer: no source stream for \"%s\"\n", name.CStr());
        return;
    }
    AddPostStream(name, fileName, *source);
}

void ZrHttpStream::Fail(u32 code)
{
    SetError(code);
    m_kSocket.Close();
}

bool ZrHttpStream::Connect(i32)
{
    // The Host line names the server the URL gives, also when a proxy carries the request.
    ZrString8 host = m_kSocket.GetHost();
    u16 port = m_kSocket.GetPort();
    ZrString8 target = m_strRequestPath;
    if (!m_strProxyHost.IsEmpty()) {
        target = "http://";
        target.Append(host);
        target.AppendChar(':');
        target.Append(Decimal(port));
        target.Append(m_strRequestPath);
        m_kSocket.SetHost(m_strProxyHost);
        m_kSocket.SetPort(m_uProxyPort);
    }
    if (!m_kSocket.Connect()) {
        SetError(m_kSocket.IsSuccess() ? ERR_INTERNAL_ERROR : m_kSocket.GetError());
        ZR_LOG_ERROR("ZrHttpStream: no connection to \"%s\"", m_kSocket.GetHost().CStr());
        return false;
    }
    m_kSocket.SetReceiveTimeout(45000);
    m_kSocket.SetSendTimeout(15000);
    SetPath(m_kSocket.GetPath());

    ZrString8 request(256 + m_strForm.Length());
    request.Append(m_eMethod == POST ? "POST " : "GET ");
    request.Append(target);
    request.Append(" HTTP/1.1\r\nHost: ");
    request.Append(host);
    if (port != 80) {
        request.AppendChar(':');
        request.Append(Decimal(port));
    }
    request.Append("\r\nAccept-Encoding: q=1.0, identity; q=0\r\nConnection: Close\r\nUser-Agent: ");
    request.Append(ZrGetHttpUserAgent());
    request.Append("\r\n");
    if (m_eMethod == POST) {
        m_strForm.Append("--");
        m_strForm.Append(m_strBoundary);
        m_strForm.Append("--\r\n");
        request.Append("Content-Type: multipart/form-data; boundary=");
        request.Append(m_strBoundary);
        request.Append("\r\nContent-Length: ");
        request.Append(Decimal(m_strForm.Length()));
        request.Append("\r\n\r\n");
        request.Append(m_strForm);
    } else
        request.Append("\r\n");

    if (m_kSocket.Write(request.CStr(), request.Length()) != request.Length()) {
        ZR_LOG_ERROR("ZrHttpStream: request to \"%s\" not sent", host.CStr());
        Fail(m_kSocket.IsSuccess() ? ERR_WRITE_ERROR : m_kSocket.GetError());
        return false;
    }
    if (!ReadReplyHead(m_kSocket)) {
        m_kSocket.Close();
        return false;
    }
    return true;
}

void ZrHttpStream::Disconnect()
{
    m_kSocket.Close();
}

bool ZrHttpStream::ReadReplyHead(ZrStream& source)
{
    ClearHeaders();
    m_uRemaining = 0;
    bool statusSeen = false;
    ZrString8 line;
    for (;;) {
        // One line, byte by byte, up to LF; a CR before it is dropped.
        line.Clear();
        bool complete = false;
        char c;
        while (source.Read(&c, 1) == 1) {
            if (c == '\n') {
                complete = true;
                break;
            }
            if (line.Length() >= MAX_LINE_LENGTH) {
                ZR_LOG_ERROR("ZrHttpStream: reply line longer than %u bytes", MAX_LINE_LENGTH);
                SetError(ERR_BAD_REPLY);
                return false;
            }
            line.AppendChar(c);
        }
        if (!complete) {
            ZR_LOG_ERROR("ZrHttpStream: reply head cut short");
            SetError(source.IsSuccess() ? ERR_BAD_REPLY : source.GetError());
            return false;
        }
        if (!line.IsEmpty() && line[line.Length() - 1] == '\r')
            line.Truncate(line.Length() - 1);

        if (line.IsEmpty()) {
            if (!statusSeen) {
                ZR_LOG_ERROR("ZrHttpStream: reply without a status line");
                SetError(ERR_BAD_REPLY);
                return false;
            }
            break;
        }
        if (!statusSeen) {
            statusSeen = true;
            if (!Contains(line, " 200")) {
                ZR_LOG_ERROR("ZrHttpStream: error reply \"%s\"", line.CStr());
                SetError(ERR_ERROR_REPLY);
                return false;
            }
            continue;
        }
        if (!ParseHeader(line)) {
            SetError(ERR_BAD_REPLY);
            return false;
        }
    }
    m_uRemaining = UNKNOWN_LENGTH;
    const Header* length = FindHeader("content-length");
    u64 value = 0;
    if (length && ParseLength(length->m_strValue, &value))
        m_uRemaining = value;
    return true;
}

bool ZrHttpStream::ParseHeader(const ZrString8& line)
{
    u32 colon = 0;
    while (colon < line.Length() && line[colon] != ':')
        ++colon;
    if (colon == line.Length()) {
        ZR_LOG_ERROR("ZrHttpStream: reply header without \":\"");
        return false;
    }
    ZrString8 name = Trimmed(line, 0, colon);
    if (FindHeader(name.CStr()) || name.IsEmpty())
        return true; // the first occurrence wins
    if (m_uHeaderCount >= MAX_HEADERS) {
        ZR_LOG_ERROR("ZrHttpStream: more than %u reply headers", MAX_HEADERS);
        return false;
    }
    if (!m_pHeaders) {
        m_pHeaders = static_cast<Header*>(ZrAllocator::Alloc(MAX_HEADERS * sizeof(Header), alignof(Header)));
        if (!m_pHeaders) {
            ZR_LOG_ERROR("ZrHttpStream: no memory for reply headers");
            return false;
        }
    }

    // Split the rest at ";" outside double quotes: the value, then the parameters.
    u32 cuts[MAX_PARAMETERS + 2];
    u32 cutCount = 0;
    cuts[cutCount++] = colon + 1;
    bool quoted = false;
    for (u32 i = colon + 1; i < line.Length(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ';' && !quoted) {
            if (cutCount > MAX_PARAMETERS) {
                ZR_LOG_ERROR("ZrHttpStream: more than %u parameters in a reply header", MAX_PARAMETERS);
                return false;
            }
            cuts[cutCount++] = i + 1;
        }
    }
    cuts[cutCount] = line.Length() + 1;

    Header* header = new (&m_pHeaders[m_uHeaderCount++]) Header{name, Trimmed(line, cuts[0], cuts[1] - 1), nullptr, 0};
    u32 pieces = cutCount - 1;
    if (pieces == 0)
        return true;
    header->m_pParameters = static_cast<Parameter*>(ZrAllocator::Alloc(pieces * sizeof(Parameter), alignof(Parameter)));
    if (!header->m_pParameters) {
        ZR_LOG_ERROR("ZrHttpStream: no memory for header parameters");
        return false;
    }
    for (u32 p = 1; p <= pieces; ++p) {
        ZrString8 piece = Trimmed(line, cuts[p], cuts[p + 1] - 1);
        u32 equals = 0;
        while (equals < piece.Length() && piece[equals] != '=')
            ++equals;
        ZrString8 key = Trimmed(piece, 0, equals);
        ZrString8 raw = equals < piece.Length() ? Trimmed(piece, equals + 1, piece.Length()) : ZrString8();
        ZrString16 value;
        if (!key.IsEmpty() && key[key.Length() - 1] == '*') {
            // Extended value: charset'language'percent-encoded bytes.
            key.Truncate(key.Length() - 1);
            u32 quotes = 0, start = 0;
            for (u32 i = 0; i < raw.Length() && quotes < 2; ++i)
                if (raw[i] == '\'') {
                    ++quotes;
                    start = i + 1;
                }
            value.FromUtf8(PercentDecode(quotes == 2 ? raw.Mid(start) : raw));
        } else {
            if (raw.Length() >= 2 && raw[0] == '"' && raw[raw.Length() - 1] == '"')
                raw = Trimmed(raw, 1, raw.Length() - 1);
            value.FromUtf8(raw);
        }
        if (key.IsEmpty())
            continue;
        // A parameter named twice keeps its last value.
        Parameter* found = nullptr;
        for (u32 i = 0; i < header->m_uParameterCount && !found; ++i)
            if (header->m_pParameters[i].m_strName == key)
                found = &header->m_pParameters[i];
        if (found)
            found->m_strValue = value;
        else
            new (&header->m_pParameters[header->m_uParameterCount++]) Parameter{key, value};
    }
    return true;
}

const ZrHttpStream::Header* ZrHttpStream::FindHeader(const char* name) const
{
    for (u32 i = 0; i < m_uHeaderCount; ++i)
        if (SameNoCase(m_pHeaders[i].m_strName, name))
            return &m_pHeaders[i];
    return nullptr;
}

u64 ZrHttpStream::Read(void* buffer, u64 count)
{
    if (!IsSuccess())
        return 0;
    u64 want = count < m_uRemaining ? count : m_uRemaining;
    if (want == 0)
        return 0;
    u64 got = m_kSocket.Read(buffer, want);
    if (!m_kSocket.IsSuccess())
        SetError(m_kSocket.GetError());
    m_uRemaining -= got;
    return got;
}

bool ZrHttpStream::IsAtEnd()
{
    return m_uRemaining == 0 || m_kSocket.IsAtEnd();
}

const char16_t* ZrHttpStream::GetErrorMessage()
{
    if (!m_kSocket.IsSuccess())
        return m_kSocket.GetErrorMessage();
    if (GetError() == ERR_ERROR_REPLY)
        return s_kTextErrorReply.CStr();
    if (GetError() == ERR_BAD_REPLY)
        return s_kTextBadReply.CStr();
    return GetGenericErrorMessage(GetError());
}

//-----------------------------------------------------------------------------
// Descriptors: the stream and its methods
//-----------------------------------------------------------------------------

namespace
{
ZrRttiEnumeratorType s_kMethodType("ZrHttpStream::Method", 4, RTTI_MODULE_CORE, 136);
const ZrHttpStream::Method METHOD_GET = ZrHttpStream::GET;
const ZrHttpStream::Method METHOD_POST = ZrHttpStream::POST;

void RegisterHttpMembers(ZrRttiGenericClass* type)
{
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::Connect>(type, "Connect");
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::Disconnect>(type, "Disconnect");
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::SetUrl>(type, "SetUrl");
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::SetMethod>(type, "SetMethod");
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::ScriptAddPostValue>(type, "AddPostValue");
    ZrRttiClass::RegisterMethod<ZrHttpStream, &ZrHttpStream::ScriptAddPostBuffer>(type, "AddPostBuffer");
    ZrRttiRegisterConstant(type, "GET", &METHOD_GET, &s_kMethodType);
    ZrRttiRegisterConstant(type, "POST", &METHOD_POST, &s_kMethodType);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrHttpStream::Method>::Get()
{
    return &s_kMethodType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrHttpStream, "ZrHttpStream", ZrStream, RTTI_MODULE_CORE, 24, 6, &RegisterHttpMembers)
