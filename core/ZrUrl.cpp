// ZrUrl: parsing with flag bits instead of failures, percent-encoding and decoding per URL part, and printing.
#include "core/ZrUrl.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "core/ZrText.h"

#include <new>

namespace
{
ZrUrl::OpenHook s_pOpenHook = nullptr;

bool IsAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// First position of c in [from, end), or end.
u32 Find(const ZrString8& text, char c, u32 from, u32 end)
{
    for (u32 i = from; i < end; ++i)
        if (text[i] == c)
            return i;
    return end;
}

ZrString8 Slice(const ZrString8& text, u32 from, u32 to)
{
    return ZrString8(ZrConstString8(text.CStr() + from, to - from));
}

bool DecodeTo16(const ZrString8& text, u32 from, u32 to, u32 part, ZrString16* out)
{
    ZrString8 bytes;
    if (!ZrUrl::Decode(Slice(text, from, to), part, &bytes))
        return false;
    out->FromUtf8(bytes);
    return true;
}

ZrString8 EncodeFrom16(const ZrStringBase16& text, u32 part)
{
    ZrString8 utf8;
    utf8.FromUtf16(text);
    return ZrUrl::Encode(utf8, part);
}
} // namespace

ZrUrl::ZrUrl()
    : m_uFlags(0x8E01), m_uPort(0), m_kPath(ZrPath::Invalid()), m_pQuery(nullptr), m_uQueryCount(0),
      m_uQueryCapacity(0)
{
}

ZrUrl::ZrUrl(const char* text)
    : ZrUrl()
{
    Parse(text);
}

ZrUrl::ZrUrl(const ZrUrl& other)
    : ZrUrl()
{
    *this = other;
}

ZrUrl& ZrUrl::operator=(const ZrUrl& other)
{
    if (this == &other)
        return *this;
    m_strScheme = other.m_strScheme;
    m_strHost = other.m_strHost;
    m_strUser = other.m_strUser;
    m_strPassword = other.m_strPassword;
    m_uFlags = other.m_uFlags;
    m_uPort = other.m_uPort;
    m_kPath = other.m_kPath;
    ClearQuery();
    for (u32 i = 0; i < other.m_uQueryCount; ++i)
        AddParameter(other.m_pQuery[i].m_strKey, other.m_pQuery[i].m_strValue);
    m_strFragment = other.m_strFragment;
    return *this;
}

ZrUrl::~ZrUrl()
{
    ClearQuery();
    if (m_pQuery)
        ZrAllocator::Free(m_pQuery);
}

void ZrUrl::ClearQuery()
{
    for (u32 i = 0; i < m_uQueryCount; ++i)
        m_pQuery[i].~Parameter();
    m_uQueryCount = 0;
}

void ZrUrl::AddParameter(const ZrString16& key, const ZrString16& value)
{
    if (m_uQueryCount == m_uQueryCapacity)
    {
        u32 capacity = m_uQueryCapacity ? m_uQueryCapacity * 2 : 4;
        Parameter* grown = static_cast<Parameter*>(ZrAllocator::Alloc(capacity * sizeof(Parameter), alignof(Parameter)));
        if (!grown)
        {
            ZR_LOG_ERROR("ZrUrl: no memory for %u query parameters", capacity);
            return;
        }
        for (u32 i = 0; i < m_uQueryCount; ++i)
        {
            new (&grown[i]) Parameter(static_cast<Parameter&&>(m_pQuery[i]));
            m_pQuery[i].~Parameter();
        }
        if (m_pQuery)
            ZrAllocator::Free(m_pQuery);
        m_pQuery = grown;
        m_uQueryCapacity = capacity;
    }
    new (&m_pQuery[m_uQueryCount++]) Parameter{key, value};
}

void ZrUrl::Reset()
{
    m_strScheme = "";
    m_strHost = "";
    m_strUser = u"";
    m_strPassword = u"";
    m_uPort = 0;
    m_kPath = ZrPath::Invalid();
    ClearQuery();
    m_strFragment = u"";
}

void ZrUrl::Parse(const char* source)
{
    Reset();
    m_uFlags = FLAG_NO_PORT;
    ZrString8 text(source ? source : "");
    text.ReplaceAll("\\", "/");
    const char* start = text.CStr();
    const char* separator = __builtin_strstr(start, "://");
    if (text.IsEmpty() || !separator)
    {
        m_uFlags |= FLAG_PARSE_ERROR;
        return;
    }
    u32 end = text.Length();
    u32 schemeEnd = static_cast<u32>(separator - start);

    m_strScheme = Slice(text, 0, schemeEnd);
    m_uFlags |= FLAG_BAD_SCHEME;
    bool schemeOk = schemeEnd > 0;
    for (u32 i = 0; i < schemeEnd && schemeOk; ++i)
    {
        char c = text[i];
        schemeOk = IsAlnum(c) || c == '+' || c == '-' || c == '.';
    }
    if (schemeOk)
        m_uFlags &= ~FLAG_BAD_SCHEME;

    u32 h = schemeEnd + 3;
    u32 m = Find(text, '/', h, end);
    u32 a = Find(text, '@', h, end);

    if (a < m)
    {
        u32 c = Find(text, ':', h, a);
        bool ok;
        if (c < a)
            ok = DecodeTo16(text, h, c, PART_USER_INFO, &m_strUser) &&
                 DecodeTo16(text, c + 1, a, PART_USER_INFO, &m_strPassword);
        else
            ok = DecodeTo16(text, h, a, PART_USER_INFO, &m_strUser);
        if (!ok)
        {
            m_uFlags |= FLAG_PARSE_ERROR;
            return;
        }
        h = a + 1;
    }

    u32 e = Find(text, ':', h, m);
    if (e < m)
    {
        SetHost(Slice(text, h, e));
        // The whole text up to the path must be the number.
        ZrString8 digits = Slice(text, e + 1, m);
        const char* cursor = digits.CStr();
        u16 port = 0;
        if (!digits.IsEmpty() && digits[0] >= '0' && digits[0] <= '9' && ZrParseUint16(&cursor, &port) &&
            *cursor == 0)
        {
            m_uPort = port;
            m_uFlags &= ~FLAG_NO_PORT;
        }
        else
        {
            m_uFlags |= FLAG_PARSE_ERROR;
            m_uPort = 0;
        }
    }
    else
        SetHost(Slice(text, h, m));

    if (m >= end)
    {
        SetPath(ZrPath::Empty());
        return;
    }

    u32 g = m + 1;
    u32 u = Find(text, '#', g, end);
    if (u < end && !DecodeTo16(text, u + 1, end, PART_FRAGMENT, &m_strFragment))
    {
        m_uFlags |= FLAG_PARSE_ERROR;
        return;
    }
    u32 q = Find(text, '?', g, u);
    if (q < u)
    {
        u32 piece = q + 1;
        while (piece <= u)
        {
            u32 pieceEnd = Find(text, '&', piece, u);
            u32 equals = Find(text, '=', piece, pieceEnd);
            ZrString16 key, value;
            bool ok = DecodeTo16(text, piece, equals, PART_QUERY, &key);
            if (ok && equals < pieceEnd)
                ok = DecodeTo16(text, equals + 1, pieceEnd, PART_QUERY, &value);
            if (!ok)
            {
                m_uFlags |= FLAG_PARSE_ERROR;
                return;
            }
            if (!key.IsEmpty() || !value.IsEmpty())
                AddParameter(key, value);
            piece = pieceEnd + 1;
        }
    }
    ZrString16 path;
    if (!DecodeTo16(text, g, q, PART_PATH, &path))
    {
        m_uFlags |= FLAG_BAD_PATH;
        return;
    }
    SetPath(path.IsEmpty() ? ZrPath::Empty() : ZrPath(path));
}

void ZrUrl::SetHost(const ZrStringBase8& host)
{
    m_strHost = host;
    m_uFlags &= ~(FLAG_NO_HOST | FLAG_NO_HOST_NOR_PATH | FLAG_BAD_HOST);
    if (host.IsEmpty())
    {
        m_uFlags |= FLAG_NO_HOST;
        if (m_uFlags & FLAG_EMPTY_PATH)
            m_uFlags |= FLAG_NO_HOST_NOR_PATH;
    }
    else if (!ZrIsValidHostName(m_strHost.CStr()))
        m_uFlags |= FLAG_BAD_HOST;
}

void ZrUrl::SetPath(const ZrPath& path)
{
    m_kPath = path;
    m_uFlags &= ~(FLAG_EMPTY_PATH | FLAG_NO_HOST_NOR_PATH | FLAG_BAD_PATH);
    if (!path.IsValid())
        m_uFlags |= FLAG_BAD_PATH;
    else if (path.IsEmpty())
    {
        m_uFlags |= FLAG_EMPTY_PATH;
        if (m_uFlags & FLAG_NO_HOST)
            m_uFlags |= FLAG_NO_HOST_NOR_PATH;
    }
}

ZrString8 ZrUrl::Encode(const ZrStringBase8& text, u32 part)
{
    static const char HEX[] = "0123456789ABCDEF";
    ZrString8 out(text.Length() + 1);
    for (u32 i = 0; i < text.Length(); ++i)
    {
        char c = text[i];
        if (part == PART_QUERY && c == ' ')
            out.AppendChar('+');
        else if (part == PART_PATH && (c == '/' || c == '\\'))
            out.AppendChar('/');
        else if ((part != PART_QUERY && c == '+') || IsAlnum(c) || c == '$' || c == '-' || c == '_' || c == '.')
            out.AppendChar(c);
        else
        {
            u8 byte = static_cast<u8>(c);
            out.AppendChar('%');
            out.AppendChar(HEX[byte >> 4]);
            out.AppendChar(HEX[byte & 15]);
        }
    }
    return out;
}

bool ZrUrl::Decode(const ZrStringBase8& text, u32 part, ZrString8* out)
{
    ZrString8 result(text.Length() + 1);
    for (u32 i = 0; i < text.Length(); ++i)
    {
        char c = text[i];
        if (c == '%')
        {
            if (i + 2 >= text.Length())
                return false;
            int high = ZrHexDigitValue(text[i + 1]);
            int low = ZrHexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return false;
            result.AppendChar(static_cast<char>(high * 16 + low));
            i += 2;
        }
        else if (part == PART_QUERY && c == '+')
            result.AppendChar(' ');
        else if (IsAlnum(c) || c == '$' || c == '+' || c == '-' || c == '.' || c == '_' || (part == PART_PATH && c == '/'))
            result.AppendChar(c);
        else
            return false;
    }
    *out = result;
    return true;
}

ZrString8 ZrUrl::ToString(u32 mode) const
{
    ZrString8 out;
    if (!IsValid())
        return out;
    if (mode == MODE_FULL)
    {
        ZrString8 scheme = m_strScheme;
        scheme.MakeLower();
        out.Append(scheme);
        out.Append("://");
        if (!m_strUser.IsEmpty())
            out.Append(EncodeFrom16(m_strUser, PART_USER_INFO));
        if (!m_strPassword.IsEmpty())
        {
            out.AppendChar(':');
            out.Append(EncodeFrom16(m_strPassword, PART_USER_INFO));
            out.AppendChar('@');
        }
        else if (!m_strUser.IsEmpty())
            out.AppendChar('@');
        ZrString8 host = m_strHost;
        host.MakeLower();
        out.Append(host);
        if (!(m_uFlags & FLAG_NO_PORT))
        {
            ZrString8 port;
            port.SetNumber(static_cast<u32>(m_uPort));
            out.AppendChar(':');
            out.Append(port);
        }
        out.AppendChar('/');
    }
    out.Append(EncodeFrom16(m_kPath.ToString16(), PART_PATH));
    for (u32 i = 0; i < m_uQueryCount; ++i)
    {
        out.AppendChar(i == 0 ? '?' : '&');
        out.Append(EncodeFrom16(m_pQuery[i].m_strKey, PART_QUERY));
        out.AppendChar('=');
        out.Append(EncodeFrom16(m_pQuery[i].m_strValue, PART_QUERY));
    }
    if (mode != MODE_PATH_QUERY && !m_strFragment.IsEmpty())
    {
        out.AppendChar('#');
        out.Append(EncodeFrom16(m_strFragment, PART_FRAGMENT));
    }
    return out;
}

bool ZrUrl::OpenExternally() const
{
    return s_pOpenHook ? s_pOpenHook(*this) : false;
}

void ZrUrl::InstallOpenHook(OpenHook hook)
{
    s_pOpenHook = hook;
}
