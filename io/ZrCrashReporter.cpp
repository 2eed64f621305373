// ZrCrashReporter: the report dialog's model, its console front end, proxy discovery and the two upload posts written
// by hand over the platform's sockets.
//
// Sections: texts and boxes; details view; endpoint and proxy; upload; front ends.
#include "io/ZrCrashReporter.h"

#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrSha1.h"
#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformReportWindow.h"
#include "platform/ZrPlatformReporter.h"
#include "platform/ZrPlatformSocket.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace
{
const char REPORT_PATH[] = "/report.php";
const char ENDPOINT_VARIABLE[] = "BTV_CRASH_ENDPOINT";
const char ANSWER_VARIABLE[] = "BTV_CRASH_REPORT_ANSWER";
const char DESCRIPTION_VARIABLE[] = "BTV_CRASH_REPORT_DESCRIPTION";
const char EMAIL_VARIABLE[] = "BTV_CRASH_REPORT_EMAIL";

// The pieces of the multipart body; their sizes make up the length count.
const char FIELD_HEAD[] = "\r\nContent-Disposition: form-data; name=\"";
const char FIELD_NAME_END[] = "\"\r\n\r\n";
const char PART_FILENAME[] = "\"; filename=\"";
const char PART_NAME_END[] = "\"\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n";
const char LINE_END[] = "\r\n";

constexpr u64 Size(u64 literalSize)
{
    return literalSize - 1;
}

constexpr u64 BOUNDARY_LINE = 2 + ZrCrashReporter::NONCE_LENGTH;
constexpr u64 FIELD_OVERHEAD = BOUNDARY_LINE + Size(sizeof(FIELD_HEAD)) + Size(sizeof(FIELD_NAME_END)) + 2;
constexpr u64 PART_OVERHEAD = BOUNDARY_LINE + Size(sizeof(FIELD_HEAD)) + Size(sizeof(PART_FILENAME)) +
                              Size(sizeof(PART_NAME_END)) + 2;
constexpr u64 CLOSING_LINE = BOUNDARY_LINE + 2 + 2;
static_assert(FIELD_OVERHEAD == 65 && PART_OVERHEAD == 153 && CLOSING_LINE == 22, "multipart sizes");

// A console that draws the details view 16 bytes wide and 16 lines high.
constexpr i32 CONSOLE_CLIENT_WIDTH = 99;
constexpr i32 CONSOLE_CLIENT_HEIGHT = 132;
constexpr u32 CONSOLE_LINE_SIZE = 16384; // room for 4,094 characters of three bytes each

alignas(ZrCrashReporter) unsigned char s_auReporterStorage[sizeof(ZrCrashReporter)];
ZrCrashReporter* s_pReporter = nullptr;

u32 Length16(const char16_t* text)
{
    u32 n = 0;
    while (text && text[n])
        ++n;
    return n;
}

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

char UpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualNoCase(const char* a, size_t lengthA, const char* b)
{
    size_t lengthB = strlen(b);
    if (lengthA != lengthB)
        return false;
    for (size_t i = 0; i < lengthA; ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

// A decimal number and nothing else, saturating above 0xFFFFFFFF.
bool ParseDecimal(const char* text, size_t length, u32* out)
{
    if (length == 0)
        return false;
    u64 value = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<u64>(text[i] - '0');
        if (value > 0xFFFFFFFFull)
            value = 0x100000000ull;
    }
    *out = value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(value);
    return true;
}

// Wipes a buffer that held key material; volatile so that the stores stay.
void Scrub(void* bytes, size_t count)
{
    volatile u8* p = static_cast<volatile u8*>(bytes);
    for (size_t i = 0; i < count; ++i)
        p[i] = 0;
}

void WriteConsole(const char* text)
{
    ZrPlatformWriteStderr(text, strlen(text));
}

// Reads one console line as UTF-16 text cut to size units; false at the end of the input.
bool ReadConsoleText(char16_t* out, u32 size)
{
    static char s_acLine[CONSOLE_LINE_SIZE];
    if (ZrPlatformConsoleReadLine(s_acLine, sizeof(s_acLine)) < 0)
        return false;
    ZrCrashHandler::DecodeUtf8(s_acLine, out, size, nullptr);
    return true;
}

// Sends a counted body: a piece that would pass the announced length fails the post.
struct BodySender
{
    ZrSocketHandle m_iSocket;
    u64 m_uAnnounced;
    u64 m_uSent;

    bool Send(const void* bytes, u64 count)
    {
        if (m_uSent + count > m_uAnnounced)
            return false;
        const u8* p = static_cast<const u8*>(bytes);
        u64 done = 0;
        while (done < count) {
            u64 piece = count - done;
            if (piece > 0x40000000u)
                piece = 0x40000000u;
            i64 sent = ZrPlatformSocketSend(m_iSocket, p + done, static_cast<u32>(piece));
            if (sent <= 0)
                return false;
            done += static_cast<u64>(sent);
        }
        m_uSent += count;
        return true;
    }
    bool Send(const char* text) { return Send(text, strlen(text)); }
};

// Everything one post holds open, closed on every way out.
struct PostResources
{
    struct File
    {
        i32 m_iHandle;
        u64 m_uSize;
        char m_acName[ZrCrashReporter::PART_NAME_MAX + 1];
        u32 m_uNameLength;
    };

    File m_aFiles[ZrCrashReporter::MAX_FILES];
    u32 m_uFileCount = 0;
    ZrSocketHandle m_iSocket = ZR_INVALID_SOCKET;

    ~PostResources()
    {
        for (u32 i = 0; i < m_uFileCount; ++i)
            ZrPlatformReportFileClose(m_aFiles[i].m_iHandle);
        ZrPlatformSocketClose(m_iSocket);
    }
};
} // namespace

ZrCrashReporter::~ZrCrashReporter()
{
    CloseShownFile();
}

//-----------------------------------------------------------------------------
// Texts and boxes
//-----------------------------------------------------------------------------

bool ZrCrashReporter::IsValidReportTexts(const char16_t* texts)
{
    return ZrCrashHandler::IsValidReportTexts(texts) && Length16(texts) < REPORT_TEXTS_SIZE;
}

void ZrCrashReporter::Begin(const char* const* files, u32 fileCount, u32 signature, const char16_t* texts,
                            i32 largeIconId, i32 windowIconId)
{
    CloseShownFile();
    m_uSignature = signature;
    m_iLargeIconId = largeIconId;
    m_iWindowIconId = windowIconId;

    const char16_t* source = texts;
    if (!IsValidReportTexts(texts)) {
        if (texts)
            ZR_LOG_WARNING("The crash report texts are not valid; the built-in texts are shown\n");
        source = ZrCrashHandler::GetBuiltInReportTexts();
    }
    u32 length = Length16(source);
    memcpy(m_auTexts, source, length * sizeof(char16_t));
    m_auTexts[length] = 0;
    // Valid texts hold fourteen separators, so every part is found; the part after the last one is not used.
    u32 part = 0;
    m_apTexts[0] = m_auTexts;
    for (u32 i = 0; i < length && part < TEXT_COUNT; ++i) {
        if (m_auTexts[i] == u'\\') {
            m_auTexts[i] = 0;
            if (++part < TEXT_COUNT)
                m_apTexts[part] = m_auTexts + i + 1;
        }
    }

    m_uState = STATE_DESCRIPTION_PLACEHOLDER | STATE_EMAIL_PLACEHOLDER;
    m_auDescription[0] = 0;
    m_uDescriptionLength = 0;
    m_auEmail[0] = 0;
    m_uEmailLength = 0;
    m_bClosed = false;
    m_bThanked = false;
    m_bDetailsHidden = true;

    m_uFileCount = 0;
    for (u32 i = 0; files && i < fileCount; ++i) {
        const char* file = files[i];
        if (!file || !file[0])
            continue;
        size_t n = strlen(file);
        if (m_uFileCount >= MAX_FILES || n >= FILE_PATH_SIZE) {
            ZR_LOG_ERROR("Crash report file left out: too many files or a name over %u bytes\n", FILE_PATH_SIZE - 1);
            continue;
        }
        memcpy(m_aacFiles[m_uFileCount++], file, n + 1);
    }
    m_uOffset = 0;
    m_uFileSize = 0;
}

const char16_t* ZrCrashReporter::GetText(u32 index) const
{
    return index < TEXT_COUNT && m_apTexts[index] ? m_apTexts[index] : u"";
}

void ZrCrashReporter::FocusBox(u32 box)
{
    if (box > BOX_EMAIL)
        return;
    // The placeholder is cleared; nothing has been typed yet.
    m_uState &= ~(box == BOX_DESCRIPTION ? STATE_DESCRIPTION_PLACEHOLDER : STATE_EMAIL_PLACEHOLDER);
}

void ZrCrashReporter::LeaveBox(u32 box, const char16_t* typed)
{
    if (box > BOX_EMAIL)
        return;
    bool description = box == BOX_DESCRIPTION;
    char16_t* text = description ? m_auDescription : m_auEmail;
    u32 room = description ? DESCRIPTION_MAX : EMAIL_MAX;
    u32 bit = description ? STATE_DESCRIPTION_PLACEHOLDER : STATE_EMAIL_PLACEHOLDER;
    u32 n = Length16(typed);
    if (n > room) {
        n = room;
        // A surrogate pair is never cut in half.
        if (typed[n - 1] >= 0xD800 && typed[n - 1] < 0xDC00)
            --n;
    }
    memcpy(text, typed, n * sizeof(char16_t));
    text[n] = 0;
    (description ? m_uDescriptionLength : m_uEmailLength) = n;
    if (n > 0)
        m_uState &= ~bit;
    else
        m_uState |= bit;
}

bool ZrCrashReporter::ShowsPlaceholder(u32 box) const
{
    if (box > BOX_EMAIL)
        return false;
    return (m_uState & (box == BOX_DESCRIPTION ? STATE_DESCRIPTION_PLACEHOLDER : STATE_EMAIL_PLACEHOLDER)) != 0;
}

const char16_t* ZrCrashReporter::GetBoxText(u32 box, u32* length) const
{
    if (box > BOX_EMAIL || ShowsPlaceholder(box)) {
        if (length)
            *length = 0;
        return u"";
    }
    if (length)
        *length = box == BOX_DESCRIPTION ? m_uDescriptionLength : m_uEmailLength;
    return box == BOX_DESCRIPTION ? m_auDescription : m_auEmail;
}

const char16_t* ZrCrashReporter::GetBoxDisplay(u32 box) const
{
    if (box > BOX_EMAIL)
        return u"";
    if (ShowsPlaceholder(box))
        return GetText(box == BOX_DESCRIPTION ? TEXT_DESCRIPTION_PLACEHOLDER : TEXT_EMAIL_PLACEHOLDER);
    return box == BOX_DESCRIPTION ? m_auDescription : m_auEmail;
}

void ZrCrashReporter::Press(u32 button)
{
    switch (button) {
    case BUTTON_SEND:
        m_uState |= STATE_SEND;
        m_bClosed = true;
        break;
    case BUTTON_CANCEL:
        m_uState &= ~STATE_SEND;
        m_bClosed = true;
        break;
    case BUTTON_DETAILS:
        m_bDetailsHidden = false;
        break;
    default:
        break;
    }
}

u32 ZrCrashReporter::Finish()
{
    m_bThanked = false;
    if (!(m_uState & STATE_SEND))
        return RESULT_CANCELLED;
    m_uState &= ~STATE_SEND;
    if (!DiscoverProxy() || !UploadReport()) {
        ZR_LOG_WARNING("The crash report was not sent\n");
        return RESULT_NOT_SENT;
    }
    // Thanks only for a report that arrived.
    m_bThanked = true;
    return RESULT_SENT;
}

//-----------------------------------------------------------------------------
// Details view
//-----------------------------------------------------------------------------

void ZrCrashReporter::LayoutDetails(i32 clientWidth, i32 clientHeight, i32 charWidth, i32 charHeight)
{
    // A font that could not be measured must not divide by zero.
    m_iCharWidth = charWidth > 0 ? charWidth : 1;
    m_iCharHeight = charHeight > 0 ? charHeight : 1;
    i32 w = clientWidth;
    i32 h = clientHeight;
    m_kLayout.m_kHexPane = {10, 100, w - 35, h - 110};
    m_kLayout.m_kScrollBar = {w - 25, 100, 15, h - 110};
    m_kLayout.m_kList = {10, 10, w - 20, 80};
    m_kLayout.m_iListColumnWidth = w - 26;

    i64 perLine = (static_cast<i64>(w - 29) / m_iCharWidth * 4 - 56) / 14;
    u32 bytesPerLine = MIN_BYTES_PER_LINE;
    while (bytesPerLine < MAX_BYTES_PER_LINE && static_cast<i64>(bytesPerLine) * 2 <= perLine)
        bytesPerLine *= 2;
    i64 lines = static_cast<i64>(h - 116) / m_iCharHeight;
    if (lines < 1)
        lines = 1;
    i64 visible = lines * bytesPerLine;
    if (visible > VIEW_BUFFER_SIZE)
        visible = VIEW_BUFFER_SIZE;
    m_uBytesPerLine = bytesPerLine;
    m_uVisibleBytes = static_cast<u32>(visible);
    m_uOffset -= m_uOffset % m_uBytesPerLine;
    ClampOffset();
}

void ZrCrashReporter::LimitDetailsRect(i32* left, i32* top, i32* right, i32* bottom, u32 edges)
{
    if (*right - *left < MIN_DETAILS_WIDTH) {
        if (edges & EDGE_LEFT)
            *left = *right - MIN_DETAILS_WIDTH;
        else
            *right = *left + MIN_DETAILS_WIDTH;
    }
    if (*bottom - *top < MIN_DETAILS_HEIGHT) {
        if (edges & EDGE_TOP)
            *top = *bottom - MIN_DETAILS_HEIGHT;
        else
            *bottom = *top + MIN_DETAILS_HEIGHT;
    }
}

void ZrCrashReporter::ClampOffset()
{
    u64 perLine = m_uBytesPerLine;
    if (static_cast<u64>(m_uOffset) + m_uVisibleBytes <= static_cast<u64>(m_uFileSize) + perLine)
        return;
    i64 last = static_cast<i64>(m_uFileSize) + static_cast<i64>(perLine) - m_uVisibleBytes - 1;
    m_uOffset = last < 0 ? 0 : static_cast<u32>(static_cast<u64>(last) / perLine * perLine);
}

void ZrCrashReporter::CloseShownFile()
{
    if (m_iShownFile >= 0)
        ZrPlatformReportFileClose(m_iShownFile);
    m_iShownFile = -1;
    m_acShownPath[0] = 0;
    m_uFileSize = 0;
    m_uOffset = 0;
}

bool ZrCrashReporter::SelectFile(u32 index)
{
    if (index >= m_uFileCount) {
        ZR_LOG_ERROR("No report file %u to show\n", index);
        return false;
    }
    CloseShownFile();
    memcpy(m_acShownPath, m_aacFiles[index], sizeof(m_acShownPath));
    u64 size = 0;
    m_iShownFile = ZrPlatformReportFileOpen(m_acShownPath, &size);
    m_uFileSize = m_iShownFile < 0 ? 0 : size >= 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(size);
    m_uOffset = 0;
    return true;
}

u32 ZrCrashReporter::GetScrollPage() const
{
    return m_uVisibleBytes / m_uBytesPerLine;
}

u32 ZrCrashReporter::GetScrollMax() const
{
    u64 lines = (static_cast<u64>(m_uFileSize) + m_uBytesPerLine - 1) / m_uBytesPerLine;
    return lines == 0 ? 0 : static_cast<u32>(lines - 1);
}

bool ZrCrashReporter::IsScrollEnabled() const
{
    // Disabled rather than hidden when the page covers the range.
    return m_uFileSize > 0 && static_cast<u64>(GetScrollPage()) < static_cast<u64>(GetScrollMax()) + 1;
}

void ZrCrashReporter::ScrollTo(u32 position)
{
    if (!IsScrollEnabled())
        return;
    // The thumb goes no further than the last full page.
    u32 last = GetScrollMax() + 1 - GetScrollPage();
    if (position > last)
        position = last;
    m_uOffset = position * m_uBytesPerLine;
    ClampOffset();
}

u32 ZrCrashReporter::ReadView()
{
    memset(m_auViewBuffer, 0, m_uVisibleBytes);
    if (m_iShownFile >= 0 && ZrPlatformReportFileReadAt(m_iShownFile, m_auViewBuffer, m_uVisibleBytes, m_uOffset) < 0)
        memset(m_auViewBuffer, 0, m_uVisibleBytes);
    u32 lines = 0;
    while (lines < GetScrollPage() && static_cast<u64>(m_uOffset) + lines * m_uBytesPerLine < m_uFileSize)
        ++lines;
    return lines;
}

const char16_t* ZrCrashReporter::FormatLine(u32 line)
{
    u64 first = static_cast<u64>(m_uOffset) + static_cast<u64>(line) * m_uBytesPerLine;
    if (line >= GetScrollPage() || first >= m_uFileSize)
        return nullptr;
    static const char HEX[] = "0123456789abcdef";
    for (u32 i = 0; i < LINE_LENGTH; ++i)
        m_auLine[i] = u' ';
    m_auLine[LINE_LENGTH] = 0;
    char offset[16];
    snprintf(offset, sizeof(offset), "0x%08x", static_cast<u32>(first));
    for (u32 i = 0; offset[i]; ++i)
        m_auLine[i] = static_cast<char16_t>(offset[i]);
    u32 perLine = m_uBytesPerLine;
    u32 characters = 12 + perLine * 2 + perLine / 4 + 1;
    for (u32 j = 0; j < perLine && first + j < m_uFileSize; ++j) {
        u8 byte = m_auViewBuffer[line * perLine + j];
        u32 at = 12 + j * 2 + j / 4;
        m_auLine[at] = static_cast<char16_t>(HEX[byte >> 4]);
        m_auLine[at + 1] = static_cast<char16_t>(HEX[byte & 15]);
        m_auLine[characters + j + j / 4] = byte >= 32 && byte <= 126 ? static_cast<char16_t>(byte) : u'.';
    }
    return m_auLine;
}

//-----------------------------------------------------------------------------
// Endpoint and proxy
//-----------------------------------------------------------------------------

bool ZrCrashReporter::ReadEndpoint()
{
    m_acEndpointHost[0] = 0;
    m_uEndpointPort = 0;
    const char* value = ZrPlatformGetEnvironment(ENDPOINT_VARIABLE);
    if (!value || !value[0]) {
        ZR_LOG_WARNING("No crash-report endpoint is configured (%s); nothing is sent\n", ENDPOINT_VARIABLE);
        return false;
    }
    return ParseEndpoint(value);
}

bool ZrCrashReporter::ParseEndpoint(const char* value)
{
    m_acEndpointHost[0] = 0;
    m_uEndpointPort = 0;
    if (!value)
        return false;
    const char* colon = strchr(value, ':');
    size_t hostLength = colon ? static_cast<size_t>(colon - value) : strlen(value);
    u32 port = DEFAULT_PORT;
    bool valid = hostLength > 0 && hostLength < ENDPOINT_HOST_SIZE;
    for (size_t i = 0; valid && i < hostLength; ++i)
        valid = IsHostCharacter(value[i]);
    if (valid && colon)
        valid = ParseDecimal(colon + 1, strlen(colon + 1), &port) && port >= 1 && port <= 65535;
    if (!valid) {
        ZR_LOG_ERROR("%s is not a host name with an optional port; nothing is sent\n", ENDPOINT_VARIABLE);
        return false;
    }
    memcpy(m_acEndpointHost, value, hostLength);
    m_acEndpointHost[hostLength] = 0;
    m_uEndpointPort = static_cast<u16>(port);
    return true;
}

bool ZrCrashReporter::ParseProxy(const char* text, const char* bypass)
{
    const char* start = text;
    const char* scheme = strstr(text, "://");
    if (scheme)
        start = scheme + 3;
    size_t length = strlen(start);
    while (length > 0 && start[length - 1] == '/')
        --length;
    const char* colon = static_cast<const char*>(memchr(start, ':', length));
    size_t hostLength = colon ? static_cast<size_t>(colon - start) : length;
    if (hostLength >= PROXY_HOST_SIZE)
        return false;
    u32 port = DEFAULT_PORT;
    if (colon && !ParseDecimal(colon + 1, length - hostLength - 1, &port))
        return false;
    memcpy(m_acProxyHost, start, hostLength);
    m_acProxyHost[hostLength] = 0;
    m_uProxyPort = port;

    // The bypass list: entries separated by "," (or ";"), each compared with the endpoint's host in any case.
    for (const char* p = bypass; p && *p;) {
        while (*p == ' ' || *p == '\t' || *p == ',' || *p == ';')
            ++p;
        const char* end = p;
        while (*end && *end != ',' && *end != ';')
            ++end;
        const char* last = end;
        while (last > p && (last[-1] == ' ' || last[-1] == '\t'))
            --last;
        if (last > p && EqualNoCase(p, static_cast<size_t>(last - p), m_acEndpointHost))
            m_acProxyHost[0] = 0;
        p = end;
    }
    m_uProxyMode = m_acProxyHost[0] ? PROXY_THROUGH : PROXY_DIRECT;
    return true;
}

bool ZrCrashReporter::DiscoverProxy()
{
    m_uProxyMode = PROXY_UNKNOWN;
    m_acProxyHost[0] = 0;
    m_uProxyPort = 0;
    if (!ReadEndpoint())
        return false;
    const char* bypass = ZrPlatformGetEnvironment("no_proxy");
    if (!bypass)
        bypass = ZrPlatformGetEnvironment("NO_PROXY");
    return ChooseProxy(ZrPlatformGetEnvironment("http_proxy"), bypass);
}

bool ZrCrashReporter::ChooseProxy(const char* proxy, const char* bypass)
{
    m_uProxyMode = PROXY_UNKNOWN;
    m_acProxyHost[0] = 0;
    m_uProxyPort = 0;
    if (!proxy || !proxy[0])
        m_uProxyMode = PROXY_DIRECT;
    else if (!ParseProxy(proxy, bypass))
        ZR_LOG_ERROR("http_proxy is not one host with an optional port; the crash report is not sent\n");

    if (m_uProxyMode == PROXY_DIRECT) {
        m_acProxyHost[0] = 0;
        m_uProxyPort = 0;
    } else if (m_uProxyMode == PROXY_THROUGH) {
        bool valid = m_uProxyPort >= 1 && m_uProxyPort <= 65535;
        for (const char* p = m_acProxyHost; valid && *p; ++p)
            valid = IsHostCharacter(*p);
        if (!valid) {
            ZR_LOG_ERROR("The proxy of http_proxy is not a plain host name and port; the crash report is not sent\n");
            m_uProxyMode = PROXY_UNKNOWN;
            m_acProxyHost[0] = 0;
            m_uProxyPort = 0;
        }
    }
    return m_uProxyMode != PROXY_UNKNOWN;
}

//-----------------------------------------------------------------------------
// Upload
//-----------------------------------------------------------------------------

bool ZrCrashReporter::MakeNonce(char* out)
{
    // Bytes of 244 and above are dropped so that each of the 61 characters is equally likely.
    u8 bytes[64];
    u32 made = 0;
    while (made < NONCE_LENGTH) {
        if (!ZrPlatformRandomBytes(bytes, sizeof(bytes))) {
            ZR_LOG_ERROR("The system's random source gave nothing; the crash report is not sent\n");
            return false;
        }
        for (u32 i = 0; i < sizeof(bytes) && made < NONCE_LENGTH; ++i) {
            if (bytes[i] >= 244)
                continue;
            u32 v = bytes[i] % 61;
            out[made++] = static_cast<char>(v < 26 ? 'a' + v : v < 52 ? 'A' + (v - 26) : '0' + (v - 52));
        }
    }
    return true;
}

void ZrCrashReporter::DigestText(const void* a, u32 countA, const void* b, u32 countB, char* out)
{
    ZrSha1 sha;
    sha.Update(a, countA);
    sha.Update(b, countB);
    u32 digest[ZrSha1::DIGEST_WORDS];
    sha.Finish(digest);
    static const char HEX[] = "0123456789ABCDEF";
    for (u32 w = 0; w < ZrSha1::DIGEST_WORDS; ++w) {
        for (u32 d = 0; d < 8; ++d)
            out[w * 8 + d] = HEX[(digest[w] >> (28 - 4 * d)) & 15];
    }
    // The hashed block held the key.
    Scrub(&sha, sizeof(sha));
    Scrub(digest, sizeof(digest));
}

u32 ZrCrashReporter::MakePartName(const char* path, char* out, u32 size)
{
    if (size == 0)
        return 0;
    const char* name = path ? path : "";
    for (const char* p = name; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    char16_t wide[FILE_PATH_SIZE];
    u32 length = ZrCrashHandler::DecodeUtf8(name, wide, FILE_PATH_SIZE, nullptr);
    u32 first = length > PART_NAME_MAX ? length - PART_NAME_MAX : 0;
    u32 n = 0;
    for (u32 i = first; i < length && n + 1 < size; ++i) {
        char16_t c = wide[i];
        bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.';
        out[n++] = keep ? static_cast<char>(c) : '_';
    }
    out[n] = 0;
    return n;
}

bool ZrCrashReporter::Post(const Field* fields, const Field* parts, const char* const* files)
{
    if (!m_acEndpointHost[0] || m_uProxyMode == PROXY_UNKNOWN) {
        ZR_LOG_ERROR("Crash report post without an endpoint or a proxy decision\n");
        return false;
    }
    char authority[ENDPOINT_HOST_SIZE + 8];
    if (m_uEndpointPort == DEFAULT_PORT)
        snprintf(authority, sizeof(authority), "%s", m_acEndpointHost);
    else
        snprintf(authority, sizeof(authority), "%s:%u", m_acEndpointHost, m_uEndpointPort);
    char target[sizeof(authority) + 32];
    const char* host = m_acEndpointHost;
    u16 port = m_uEndpointPort;
    if (m_uProxyMode == PROXY_THROUGH) {
        snprintf(target, sizeof(target), "http://%s%s", authority, REPORT_PATH);
        host = m_acProxyHost;
        port = static_cast<u16>(m_uProxyPort);
    } else {
        snprintf(target, sizeof(target), "%s", REPORT_PATH);
    }
    char boundary[NONCE_LENGTH + 1];
    if (!MakeNonce(boundary))
        return false;
    boundary[NONCE_LENGTH] = 0;

    // The length is known before connecting; files that cannot take part are left out of it and of the body.
    PostResources resources;
    u64 total = CLOSING_LINE;
    for (const Field* f = fields; f && f->m_pName; ++f) {
        if (f->m_uLength)
            total += FIELD_OVERHEAD + strlen(f->m_pName) + f->m_uLength;
    }
    for (const Field* f = parts; f && f->m_pName; ++f) {
        if (f->m_uLength)
            total += PART_OVERHEAD + 2 * strlen(f->m_pName) + f->m_uLength;
    }
    if (total > MAX_REQUEST_SIZE) {
        ZR_LOG_ERROR("The crash report is over %u bytes; nothing is sent\n", static_cast<u32>(MAX_REQUEST_SIZE));
        return false;
    }
    for (const char* const* f = files; f && *f; ++f) {
        if (!(*f)[0])
            continue;
        if (resources.m_uFileCount >= MAX_FILES) {
            ZR_LOG_ERROR("Crash report file left out: more than %u files\n", MAX_FILES);
            continue;
        }
        PostResources::File& file = resources.m_aFiles[resources.m_uFileCount];
        file.m_iHandle = ZrPlatformReportFileOpen(*f, &file.m_uSize);
        if (file.m_iHandle < 0) {
            ZR_LOG_WARNING("Crash report file left out: it cannot be opened\n");
            continue;
        }
        if (file.m_uSize == 0 || file.m_uSize > MAX_FILE_SIZE) {
            ZR_LOG_WARNING("Crash report file left out: %llu bytes\n", static_cast<unsigned long long>(file.m_uSize));
            ZrPlatformReportFileClose(file.m_iHandle);
            continue;
        }
        file.m_uNameLength = MakePartName(*f, file.m_acName, sizeof(file.m_acName));
        ++resources.m_uFileCount;
        total += PART_OVERHEAD + 2 * file.m_uNameLength + file.m_uSize;
        if (total > MAX_REQUEST_SIZE) {
            ZR_LOG_ERROR("The crash report is over %u bytes; nothing is sent\n", static_cast<u32>(MAX_REQUEST_SIZE));
            return false;
        }
    }

    u32 address = 0;
    if (!ZrPlatformResolveHostIPv4(host, &address)) {
        ZR_LOG_ERROR("The crash-report host \"%s\" cannot be resolved\n", host);
        return false;
    }
    resources.m_iSocket = ZrPlatformSocketCreateTcp();
    if (resources.m_iSocket == ZR_INVALID_SOCKET || !ZrPlatformSocketConnect(resources.m_iSocket, address, port) ||
        !ZrPlatformSocketSetSendTimeout(resources.m_iSocket, TIMEOUT_MS) ||
        !ZrPlatformSocketSetReceiveTimeout(resources.m_iSocket, TIMEOUT_MS) ||
        !ZrPlatformSocketSetBlocking(resources.m_iSocket)) {
        ZR_LOG_ERROR("Cannot connect to the crash-report host \"%s\" port %u\n", host, port);
        return false;
    }

    char head[1024];
    int headLength = snprintf(head, sizeof(head),
                              "POST %s HTTP/1.1\r\nHost: %s\r\nAccept-Encoding: q=1.0, identity; q=0\r\n"
                              "Connection: Close\r\nUser-Agent: Mozilla/5.0 (Windows; U; Windows NT 6.1; en-GB; "
                              "rv:1.9) Gecko/2008052906 Firefox/3.0\r\nContent-Type: multipart/form-data, "
                              "boundary=%s\r\nContent-Length: %llu\r\n\r\n",
                              target, authority, boundary, static_cast<unsigned long long>(total));
    BodySender headSender = {resources.m_iSocket, static_cast<u64>(headLength), 0};
    if (headLength <= 0 || static_cast<size_t>(headLength) >= sizeof(head) || !headSender.Send(head)) {
        ZR_LOG_ERROR("Cannot send the crash report's request head\n");
        return false;
    }

    BodySender body = {resources.m_iSocket, total, 0};
    bool ok = true;
    for (const Field* f = fields; ok && f && f->m_pName; ++f) {
        if (!f->m_uLength)
            continue;
        ok = body.Send("--") && body.Send(boundary) && body.Send(FIELD_HEAD) && body.Send(f->m_pName) &&
             body.Send(FIELD_NAME_END) && body.Send(f->m_pValue, f->m_uLength) && body.Send(LINE_END);
    }
    for (const Field* f = parts; ok && f && f->m_pName; ++f) {
        if (!f->m_uLength)
            continue;
        ok = body.Send("--") && body.Send(boundary) && body.Send(FIELD_HEAD) && body.Send(f->m_pName) &&
             body.Send(PART_FILENAME) && body.Send(f->m_pName) && body.Send(PART_NAME_END) &&
             body.Send(f->m_pValue, f->m_uLength) && body.Send(LINE_END);
    }
    for (u32 i = 0; ok && i < resources.m_uFileCount; ++i) {
        PostResources::File& file = resources.m_aFiles[i];
        ok = body.Send("--") && body.Send(boundary) && body.Send(FIELD_HEAD) && body.Send(file.m_acName) &&
             body.Send(PART_FILENAME) && body.Send(file.m_acName) && body.Send(PART_NAME_END);
        // The counted size is sent: a file that shrank since is a read error, one that grew is cut.
        for (u64 done = 0; ok && done < file.m_uSize;) {
            u64 piece = file.m_uSize - done;
            if (piece > TRANSFER_BUFFER_SIZE)
                piece = TRANSFER_BUFFER_SIZE;
            i64 got = ZrPlatformReportFileReadAt(file.m_iHandle, m_auTransferBuffer, static_cast<u32>(piece), done);
            ok = got == static_cast<i64>(piece) && body.Send(m_auTransferBuffer, piece);
            done += piece;
        }
        ok = ok && body.Send(LINE_END);
        ZrPlatformReportFileClose(file.m_iHandle);
        file.m_iHandle = -1;
    }
    ok = ok && body.Send("--") && body.Send(boundary) && body.Send("--") && body.Send(LINE_END);
    if (!ok || body.m_uSent != total) {
        ZR_LOG_ERROR("Cannot send the crash report's body\n");
        return false;
    }

    u32 received = 0;
    while (received < TRANSFER_BUFFER_SIZE - 1) {
        i64 got = ZrPlatformSocketReceive(resources.m_iSocket, m_auTransferBuffer + received,
                                          TRANSFER_BUFFER_SIZE - 1 - received);
        if (got < 0) {
            ZR_LOG_ERROR("No answer from the crash-report host\n");
            return false;
        }
        if (got == 0)
            break;
        received += static_cast<u32>(got);
    }
    ZrPlatformSocketShutdownBoth(resources.m_iSocket);
    ZrPlatformSocketClose(resources.m_iSocket);
    resources.m_iSocket = ZR_INVALID_SOCKET;

    return ReadReply(m_auTransferBuffer, received);
}

bool ZrCrashReporter::ReadReply(const u8* answer, u32 size)
{
    for (u32 i = 0; answer && i + 4 <= size; ++i) {
        if (memcmp(answer + i, "\r\n\r\n", 4) != 0)
            continue;
        u32 bodyLength = size - i - 4;
        if (bodyLength < REPLY_SIZE)
            break;
        memcpy(m_auReply, answer + i + 4, REPLY_SIZE);
        return true;
    }
    ZR_LOG_ERROR("The crash-report host's answer is shorter than %u bytes\n", REPLY_SIZE);
    return false;
}

bool ZrCrashReporter::UploadReport()
{
    const ZrProductIdentity& identity = ZrGetProductIdentity();
    const char* key = identity.m_pCrashReportKey;
    if (!key || strlen(key) != KEY_LENGTH) {
        ZR_LOG_ERROR("The crash-report key is not set up; nothing is sent\n");
        return false;
    }
    const char* executable = identity.m_pExecutableName;
    const char* branch = identity.m_pBranchTag;
    if (!executable || !executable[0] || !branch || !branch[0]) {
        ZR_LOG_ERROR("The product identity is incomplete; the crash report is not sent\n");
        return false;
    }
    char build[12], revision[12], signature[12];
    snprintf(build, sizeof(build), "%u", identity.m_uBuildNumber);
    snprintf(revision, sizeof(revision), "%u", identity.m_uRevision);
    snprintf(signature, sizeof(signature), "%u", m_uSignature);
    char nonce[NONCE_LENGTH];
    if (!MakeNonce(nonce))
        return false;

    const Field handshake[] = {
        {"p0", "0", 1},
        {"p1", nonce, NONCE_LENGTH},
        {"p2", executable, static_cast<u32>(strlen(executable))},
        {"p3", branch, static_cast<u32>(strlen(branch))},
        {"p4", build, static_cast<u32>(strlen(build))},
        {"p5", "SteamFinalLib", 13},
        {"p6", signature, static_cast<u32>(strlen(signature))},
        {"p7", revision, static_cast<u32>(strlen(revision))},
        {"p8", "Btv-Updates", 11},
        {nullptr, nullptr, 0},
    };
    const Field noParts[] = {{nullptr, nullptr, 0}};
    const char* const noFiles[] = {nullptr};
    if (!Post(handshake, noParts, noFiles))
        return false;

    char expected[DIGEST_TEXT_LENGTH];
    DigestText(nonce, NONCE_LENGTH, key, KEY_LENGTH, expected);
    for (u32 i = 0; i < DIGEST_TEXT_LENGTH; ++i) {
        if (UpperAscii(static_cast<char>(m_auReply[i])) != expected[i]) {
            ZR_LOG_ERROR("The crash-report host did not prove that it knows the key; nothing is sent\n");
            return false;
        }
    }
    char answer[DIGEST_TEXT_LENGTH];
    DigestText(m_auReply + 40, 16, key, KEY_LENGTH, answer);
    char ticket[DIGEST_TEXT_LENGTH];
    memcpy(ticket, m_auReply + 56, DIGEST_TEXT_LENGTH);

    // The boxes travel as their UTF-16 units, little-endian, without a terminator.
    static u8 s_auDescription[DESCRIPTION_MAX * 2];
    static u8 s_auEmail[EMAIL_MAX * 2];
    u32 descriptionLength = 0, emailLength = 0;
    const char16_t* description = GetBoxText(BOX_DESCRIPTION, &descriptionLength);
    const char16_t* email = GetBoxText(BOX_EMAIL, &emailLength);
    for (u32 i = 0; i < descriptionLength; ++i) {
        s_auDescription[2 * i] = static_cast<u8>(description[i] & 0xFF);
        s_auDescription[2 * i + 1] = static_cast<u8>(description[i] >> 8);
    }
    for (u32 i = 0; i < emailLength; ++i) {
        s_auEmail[2 * i] = static_cast<u8>(email[i] & 0xFF);
        s_auEmail[2 * i + 1] = static_cast<u8>(email[i] >> 8);
    }
    const Field upload[] = {
        {"p0", "1", 1},
        {"p1", ticket, DIGEST_TEXT_LENGTH},
        {"p2", answer, DIGEST_TEXT_LENGTH},
        {nullptr, nullptr, 0},
    };
    const Field parts[] = {
        {"f0", s_auDescription, descriptionLength * 2},
        {"f1", s_auEmail, emailLength * 2},
        {nullptr, nullptr, 0},
    };
    const char* files[MAX_FILES + 1] = {};
    for (u32 i = 0; i < m_uFileCount; ++i)
        files[i] = m_aacFiles[i];
    return Post(upload, parts, files);
}

//-----------------------------------------------------------------------------
// Front ends
//-----------------------------------------------------------------------------

void ZrCrashReporter::PrintText(const char16_t* text)
{
    static char s_acOut[CONSOLE_LINE_SIZE];
    ZrCrashHandler::EncodeUtf8(text, Length16(text), s_acOut, sizeof(s_acOut), nullptr);
    WriteConsole(s_acOut);
}

bool ZrCrashReporter::RunFromEnvironment()
{
    const char* answer = ZrPlatformGetEnvironment(ANSWER_VARIABLE);
    if (!answer)
        return false;
    static char16_t s_auTyped[DESCRIPTION_MAX + 1];
    const char* description = ZrPlatformGetEnvironment(DESCRIPTION_VARIABLE);
    FocusBox(BOX_DESCRIPTION);
    ZrCrashHandler::DecodeUtf8(description ? description : "", s_auTyped, DESCRIPTION_MAX + 1, nullptr);
    LeaveBox(BOX_DESCRIPTION, s_auTyped);
    const char* email = ZrPlatformGetEnvironment(EMAIL_VARIABLE);
    FocusBox(BOX_EMAIL);
    ZrCrashHandler::DecodeUtf8(email ? email : "", s_auTyped, EMAIL_MAX + 1, nullptr);
    LeaveBox(BOX_EMAIL, s_auTyped);
    if (strcmp(answer, "send") == 0) {
        Press(BUTTON_SEND);
    } else {
        if (strcmp(answer, "cancel") != 0)
            ZR_LOG_ERROR("%s is neither \"send\" nor \"cancel\"; the report is cancelled\n", ANSWER_VARIABLE);
        Press(BUTTON_CANCEL);
    }
    return true;
}

void ZrCrashReporter::ShowDetailsOnConsole()
{
    LayoutDetails(CONSOLE_CLIENT_WIDTH, CONSOLE_CLIENT_HEIGHT, 1, 1);
    static char s_acChoice[64];
    static char s_acLine[LINE_LENGTH * 3 + 1];
    WriteConsole("\n");
    PrintText(GetText(TEXT_DETAILS_TITLE));
    WriteConsole("\n");
    for (;;) {
        for (u32 i = 0; i < m_uFileCount; ++i) {
            char number[16];
            snprintf(number, sizeof(number), "  %u. ", i + 1);
            WriteConsole(number);
            WriteConsole(m_aacFiles[i]);
            WriteConsole("\n");
        }
        WriteConsole("File number, n (next page), p (previous page) or q (back): ");
        if (ZrPlatformConsoleReadLine(s_acChoice, sizeof(s_acChoice)) < 0 || strcmp(s_acChoice, "q") == 0) {
            CloseDetails();
            return;
        }
        u32 page = GetScrollPage();
        u32 position = GetScrollPosition();
        u32 number = 0;
        if (strcmp(s_acChoice, "n") == 0)
            ScrollTo(position + page);
        else if (strcmp(s_acChoice, "p") == 0)
            ScrollTo(position > page ? position - page : 0);
        else if (!ParseDecimal(s_acChoice, strlen(s_acChoice), &number) || number == 0 || !SelectFile(number - 1))
            continue;
        u32 lines = ReadView();
        for (u32 i = 0; i < lines; ++i) {
            const char16_t* line = FormatLine(i);
            u32 length = LINE_LENGTH;
            while (length > 0 && line[length - 1] == u' ')
                --length;
            ZrCrashHandler::EncodeUtf8(line, length, s_acLine, sizeof(s_acLine), nullptr);
            WriteConsole(s_acLine);
            WriteConsole("\n");
        }
        if (lines == 0)
            WriteConsole("(empty)\n");
    }
}

void ZrCrashReporter::RunConsole()
{
    static char16_t s_auTyped[DESCRIPTION_MAX + 1];
    static char s_acChoice[64];
    WriteConsole("\n== ");
    PrintText(GetText(TEXT_TITLE));
    WriteConsole(" ==\n");
    PrintText(GetText(TEXT_APOLOGY));
    WriteConsole("\n");
    PrintText(GetText(TEXT_REQUEST));
    WriteConsole("\n\n");
    PrintText(GetText(TEXT_DESCRIPTION_PLACEHOLDER));
    WriteConsole("\n> ");
    FocusBox(BOX_DESCRIPTION);
    if (!ReadConsoleText(s_auTyped, DESCRIPTION_MAX + 1)) {
        Press(BUTTON_CANCEL); // the end of the input closes the window
        return;
    }
    LeaveBox(BOX_DESCRIPTION, s_auTyped);
    PrintText(GetText(TEXT_EMAIL_LABEL));
    WriteConsole("\n");
    PrintText(GetText(TEXT_EMAIL_PLACEHOLDER));
    WriteConsole("\n> ");
    FocusBox(BOX_EMAIL);
    if (!ReadConsoleText(s_auTyped, EMAIL_MAX + 1)) {
        Press(BUTTON_CANCEL);
        return;
    }
    LeaveBox(BOX_EMAIL, s_auTyped);
    while (!m_bClosed) {
        // An empty answer is Enter, which presses the default button: send.
        WriteConsole("\n[Enter] ");
        PrintText(GetText(TEXT_SEND_BUTTON));
        WriteConsole("   [c] ");
        PrintText(GetText(TEXT_CANCEL_BUTTON));
        WriteConsole("   [d] ");
        PrintText(GetText(TEXT_DETAILS_BUTTON));
        WriteConsole("      ");
        PrintText(GetText(TEXT_APPLICATION));
        WriteConsole("\n> ");
        if (ZrPlatformConsoleReadLine(s_acChoice, sizeof(s_acChoice)) < 0)
            Press(BUTTON_CANCEL);
        else if (s_acChoice[0] == 0 || strcmp(s_acChoice, "s") == 0)
            Press(BUTTON_SEND);
        else if (strcmp(s_acChoice, "c") == 0)
            Press(BUTTON_CANCEL);
        else if (strcmp(s_acChoice, "d") == 0) {
            Press(BUTTON_DETAILS);
            ShowDetailsOnConsole();
        }
    }
}

namespace
{
// The window's view of the model, in UTF-8: the converted texts live in static buffers until the next call of the
// same kind, which is as long as the window needs them.
char s_aacWindowTexts[ZrCrashReporter::TEXT_COUNT][ZrCrashReporter::REPORT_TEXTS_SIZE * 3];
char s_acWindowBox[(ZrCrashReporter::DESCRIPTION_MAX + 1) * 3];
char s_acWindowLine[(ZrCrashReporter::LINE_LENGTH + 1) * 3];
char16_t s_auWindowTyped[ZrCrashReporter::DESCRIPTION_MAX + 1];

ZrCrashReporter* Of(void* context)
{
    return static_cast<ZrCrashReporter*>(context);
}

const char* WindowText(void* context, u32 index)
{
    if (index >= ZrCrashReporter::TEXT_COUNT)
        return "";
    const char16_t* text = Of(context)->GetText(index);
    ZrCrashHandler::EncodeUtf8(text, Length16(text), s_aacWindowTexts[index], sizeof(s_aacWindowTexts[index]), nullptr);
    return s_aacWindowTexts[index];
}

const char* WindowBox(void* context, u32 box, bool* placeholder)
{
    *placeholder = Of(context)->ShowsPlaceholder(box);
    const char16_t* text = Of(context)->GetBoxDisplay(box);
    ZrCrashHandler::EncodeUtf8(text, Length16(text), s_acWindowBox, sizeof(s_acWindowBox), nullptr);
    return s_acWindowBox;
}

void WindowFocus(void* context, u32 box)
{
    Of(context)->FocusBox(box);
}

void WindowLeave(void* context, u32 box, const char* typed)
{
    ZrCrashHandler::DecodeUtf8(typed ? typed : "", s_auWindowTyped, ZrCrashReporter::DESCRIPTION_MAX + 1, nullptr);
    Of(context)->LeaveBox(box, s_auWindowTyped);
}

void WindowPress(void* context, u32 button)
{
    Of(context)->Press(button);
}

bool WindowClosed(void* context)
{
    return Of(context)->IsClosed();
}

u32 WindowFileCount(void* context)
{
    return Of(context)->GetFileCount();
}

const char* WindowFile(void* context, u32 index)
{
    return Of(context)->GetFile(index);
}

void WindowSelect(void* context, u32 index)
{
    Of(context)->SelectFile(index);
}

u32 WindowLayout(void* context, i32 width, i32 height, i32 charWidth, i32 charHeight)
{
    ZrCrashReporter* reporter = Of(context);
    // The pane's size gives the client size the model's layout would have placed it in.
    reporter->LayoutDetails(width + 35, height + 110, charWidth, charHeight);
    return reporter->ReadView();
}

const char* WindowLine(void* context, u32 line)
{
    const char16_t* text = Of(context)->FormatLine(line);
    if (!text)
        return nullptr;
    ZrCrashHandler::EncodeUtf8(text, Length16(text), s_acWindowLine, sizeof(s_acWindowLine), nullptr);
    return s_acWindowLine;
}

void WindowScroll(void* context, i32 lines)
{
    ZrCrashReporter* reporter = Of(context);
    const i64 position = i64(reporter->GetScrollPosition()) + lines;
    reporter->ScrollTo(position < 0 ? 0u : u32(position));
}

ZrPlatformReportWindow* OpenWindow(ZrCrashReporter* reporter)
{
    ZrPlatformReportView view;
    view.m_pContext = reporter;
    view.m_pText = WindowText;
    view.m_pBox = WindowBox;
    view.m_pFocus = WindowFocus;
    view.m_pLeave = WindowLeave;
    view.m_pPress = WindowPress;
    view.m_pClosed = WindowClosed;
    view.m_pFileCount = WindowFileCount;
    view.m_pFile = WindowFile;
    view.m_pSelect = WindowSelect;
    view.m_pLayout = WindowLayout;
    view.m_pLine = WindowLine;
    view.m_pScroll = WindowScroll;
    return ZrPlatformOpenReportWindow(view);
}
} // namespace

u32 ZrCrashReporter::ShowReport(const char* const* files, u32 fileCount, u32 signature, const char16_t* texts,
                                i32 largeIconId, i32 windowIconId)
{
    if (!s_pReporter)
        s_pReporter = new (s_auReporterStorage) ZrCrashReporter();
    ZrCrashReporter* reporter = s_pReporter;
    reporter->Begin(files, fileCount, signature, texts, largeIconId, windowIconId);
    if (reporter->m_uFileCount == 0)
        return RESULT_CANCELLED;
    ZrPlatformReportWindow* window = nullptr;
    if (!reporter->RunFromEnvironment()) {
        window = OpenWindow(reporter);
        if (window)
            ZrPlatformRunReportWindow(window);
        else if (ZrPlatformConsoleIsInteractive())
            reporter->RunConsole();
        else
            reporter->Press(BUTTON_CANCEL); // nobody to ask: nothing is sent unasked
    }
    u32 result = reporter->Finish();
    if (window) {
        if (reporter->m_bThanked)
            ZrPlatformShowReportThanks(window, WindowText(reporter, TEXT_THANK_YOU_TITLE),
                                       WindowText(reporter, TEXT_THANK_YOU_BODY));
        ZrPlatformCloseReportWindow(window);
    } else if (reporter->m_bThanked) {
        WriteConsole("\n");
        PrintText(reporter->GetText(TEXT_THANK_YOU_TITLE));
        WriteConsole(": ");
        PrintText(reporter->GetText(TEXT_THANK_YOU_BODY));
        WriteConsole("\n");
    }
    reporter->CloseShownFile();
    return result;
}

void ZrCrashReporter::ShowReportFromHandler(ZrCrashHandler* handler, const char* const* files, u32 fileCount,
                                            u32 signature, i32 largeIconId, i32 windowIconId)
{
    ShowReport(files, fileCount, signature, handler ? handler->m_auReportTexts : nullptr, largeIconId,
               windowIconId);
}
