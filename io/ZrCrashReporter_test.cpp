// ZrCrashReporter tests: texts, boxes, the details view's layout and hex lines, proxy discovery, the two upload
// posts against an endpoint thread on 127.0.0.1 (never any other address), in-process and from reporter mode, and
// the report window on a virtual display, driven by synthetic clicks and typing.
#include "io/ZrCrashReporter.h"

#include "core/ZrLogger.h"
#include "core/ZrProductIdentity.h"
#include "io/ZrCrashHandler.h"
#include "io/ZrSha1.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrPlatformProcess.h"
#include "platform/ZrPlatformReportWindow.h"
#include "platform/ZrPlatformSocket.h"
#include "tests/ZrXvfbDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char TEST_KEY[] = "Qk7vR2xLp9TzW4nB";
const char* const SAVED_VARIABLES[] = {"TMPDIR",
                                       "BTV_CRASH_ENDPOINT",
                                       "BTV_CRASH_REPORT_KEY",
                                       "BTV_CRASH_REPORT_ANSWER",
                                       "BTV_CRASH_REPORT_DESCRIPTION",
                                       "BTV_CRASH_REPORT_EMAIL",
                                       "http_proxy",
                                       "no_proxy",
                                       "NO_PROXY",
                                       // A display would open the report window where a test expects the console.
                                       "DISPLAY",
                                       "WAYLAND_DISPLAY"};

std::string Sha1Hex(const std::string& bytes)
{
    u32 digest[5];
    ZrSha1::Compute(bytes.data(), bytes.size(), digest);
    char text[41];
    snprintf(text, sizeof(text), "%08X%08X%08X%08X%08X", digest[0], digest[1], digest[2], digest[3], digest[4]);
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::u16string Pad(std::u16string text)
{
    text.resize(ZrCrashReporter::LINE_LENGTH, u' ');
    return text;
}

//-----------------------------------------------------------------------------
// The endpoint: accepts a bounded number of connections on 127.0.0.1, records each request, answers it.
//-----------------------------------------------------------------------------

struct Part
{
    std::string name;
    std::string filename;
    bool hasFilename = false;
    std::string data;
};

struct Request
{
    std::string requestLine;
    std::string head;
    std::string body;
    std::string boundary;
    u64 contentLength = 0;
    std::vector<Part> parts;

    std::string Header(const std::string& name) const
    {
        std::string key = "\r\n" + name + ": ";
        size_t at = head.find(key);
        if (at == std::string::npos)
            return "";
        at += key.size();
        return head.substr(at, head.find("\r\n", at) - at);
    }
    const Part* Find(const std::string& name) const
    {
        for (const Part& part : parts)
            if (part.name == name)
                return &part;
        return nullptr;
    }
    std::string Field(const std::string& name) const
    {
        const Part* part = Find(name);
        return part ? part->data : "<missing>";
    }
};

void ParseParts(Request& request)
{
    std::string type = request.Header("Content-Type");
    size_t at = type.find("boundary=");
    if (at == std::string::npos)
        return;
    request.boundary = type.substr(at + 9);
    std::string delimiter = "--" + request.boundary;
    size_t pos = 0;
    while (request.body.compare(pos, delimiter.size(), delimiter) == 0) {
        pos += delimiter.size();
        if (request.body.compare(pos, 2, "--") == 0)
            break;
        size_t headersEnd = request.body.find("\r\n\r\n", pos);
        size_t next = request.body.find("\r\n" + delimiter, headersEnd);
        if (headersEnd == std::string::npos || next == std::string::npos)
            break;
        std::string headers = request.body.substr(pos, headersEnd - pos);
        Part part;
        size_t name = headers.find("name=\"");
        if (name != std::string::npos)
            part.name = headers.substr(name + 6, headers.find('"', name + 6) - name - 6);
        size_t file = headers.find("filename=\"");
        if (file != std::string::npos) {
            part.hasFilename = true;
            part.filename = headers.substr(file + 10, headers.find('"', file + 10) - file - 10);
        }
        part.data = request.body.substr(headersEnd + 4, next - headersEnd - 4);
        request.parts.push_back(part);
        pos = next + 2;
    }
}

class LoopbackEndpoint
{
public:
    using Responder = std::function<std::string(size_t index, const Request& request)>;

    LoopbackEndpoint(size_t expected, Responder responder, u32 acceptMilliseconds = 5000)
    {
        m_iListener = ZrPlatformSocketListenLoopback(&m_uPort);
        m_kThread = std::thread([this, expected, responder, acceptMilliseconds] {
            for (size_t i = 0; i < expected; ++i) {
                ZrSocketHandle peer = ZrPlatformSocketAccept(m_iListener, acceptMilliseconds);
                if (peer == ZR_INVALID_SOCKET)
                    return;
                ZrPlatformSocketSetReceiveTimeout(peer, 5000);
                ZrPlatformSocketSetSendTimeout(peer, 5000);
                Request request = Receive(peer);
                std::string answer = responder(i, request);
                Send(peer, answer);
                ZrPlatformSocketShutdownBoth(peer);
                ZrPlatformSocketClose(peer);
                std::lock_guard<std::mutex> lock(m_kMutex);
                m_vRequests.push_back(std::move(request));
            }
        });
    }
    ~LoopbackEndpoint()
    {
        Wait();
        ZrPlatformSocketClose(m_iListener);
    }

    u16 GetPort() const { return m_uPort; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_uPort); }
    // Waits until the expected connections came or an accept timed out.
    const std::vector<Request>& Wait()
    {
        if (m_kThread.joinable())
            m_kThread.join();
        return m_vRequests;
    }

private:
    static Request Receive(ZrSocketHandle peer)
    {
        Request request;
        std::string got;
        char buffer[65536];
        size_t headEnd = std::string::npos;
        for (;;) {
            if (headEnd == std::string::npos) {
                headEnd = got.find("\r\n\r\n");
                if (headEnd != std::string::npos) {
                    request.head = got.substr(0, headEnd + 2);
                    request.requestLine = got.substr(0, got.find("\r\n"));
                    request.contentLength = std::stoull("0" + request.Header("Content-Length"));
                }
            }
            if (headEnd != std::string::npos && got.size() >= headEnd + 4 + request.contentLength)
                break;
            i64 n = ZrPlatformSocketReceive(peer, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        if (headEnd != std::string::npos)
            request.body = got.substr(headEnd + 4);
        ParseParts(request);
        return request;
    }
    static void Send(ZrSocketHandle peer, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            i64 sent = ZrPlatformSocketSend(peer, bytes.data() + done, static_cast<u32>(bytes.size() - done));
            if (sent <= 0)
                return;
            done += static_cast<size_t>(sent);
        }
    }

    ZrSocketHandle m_iListener = ZR_INVALID_SOCKET;
    u16 m_uPort = 0;
    std::thread m_kThread;
    std::mutex m_kMutex;
    std::vector<Request> m_vRequests;
};

const char CHALLENGE[] = "Ch4llengeBytes16";
const std::string TICKET = "T1CKET0123456789abcdefghijklmnopqrstuvwx";

std::string Answer(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body;
}

// What the endpoint answers: a proof of the key (lower-case when asked), its challenge and a ticket; then an
// acknowledgement of the upload. A shorter answer body is given when asked for.
struct EndpointScript
{
    bool lowerCaseProof = false;
    bool wrongProof = false;
    size_t handshakeBody = 96;
    size_t uploadBody = 96;

    std::string operator()(size_t index, const Request& request) const
    {
        if (index == 0) {
            std::string proof = Sha1Hex(request.Field("p1") + TEST_KEY);
            if (lowerCaseProof)
                proof = Lower(proof);
            if (wrongProof)
                proof[0] = proof[0] == '0' ? '1' : '0';
            std::string body = proof + CHALLENGE + TICKET;
            body.resize(handshakeBody, '!');
            return Answer(body);
        }
        std::string body(uploadBody, 'k');
        return Answer(body);
    }
};

// The exact multipart body the reporter must send for these parts, in order.
std::string ExpectedBody(const Request& request)
{
    std::string body;
    for (const Part& part : request.parts) {
        body += "--" + request.boundary + "\r\nContent-Disposition: form-data; name=\"" + part.name + "\"";
        if (part.hasFilename)
            body += "; filename=\"" + part.filename +
                    "\"\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary";
        body += "\r\n\r\n" + part.data + "\r\n";
    }
    return body + "--" + request.boundary + "--\r\n";
}

bool IsNonceText(const std::string& text)
{
    if (text.size() != 16)
        return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '8')))
            return false;
    return true;
}

//-----------------------------------------------------------------------------
// Fixture: a temporary folder as TMPDIR and every variable the reporter reads saved and cleared.
//-----------------------------------------------------------------------------

class CrashReporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The crashing child writes into the folders made here: it must be a fork of this process.
        GTEST_FLAG_SET(death_test_style, "fast");
        ZrLogger::Create();
        m_kTmp = ZrTempFolderFixture::CreateUniqueFolder("btv_reporter_");
        ASSERT_FALSE(m_kTmp.empty());
        for (const char* name : SAVED_VARIABLES) {
            const char* value = ZrPlatformGetEnvironment(name);
            m_vSaved.emplace_back(value != nullptr, value ? value : "");
            unsetenv(name);
        }
        ZrPlatformSetEnvironment("TMPDIR", m_kTmp.c_str());
        ZrPlatformSetEnvironment("BTV_CRASH_REPORT_KEY", TEST_KEY);
        ZrSetProductIdentity();
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_vSaved.size(); ++i) {
            if (m_vSaved[i].first)
                ZrPlatformSetEnvironment(SAVED_VARIABLES[i], m_vSaved[i].second.c_str());
            else
                unsetenv(SAVED_VARIABLES[i]);
        }
        std::filesystem::remove_all(m_kTmp);
    }

    std::string MakeFile(const std::string& name, const std::string& content) const
    {
        std::string path = (m_kTmp / name).string();
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_kTmp;
    std::vector<std::pair<bool, std::string>> m_vSaved;
};

//-----------------------------------------------------------------------------
// Texts and boxes
//-----------------------------------------------------------------------------

// Fourteen parts, each followed by a backslash; part 0 is padded so that the whole text is length units long.
std::u16string MakeTexts(const std::u16string& thanks, size_t length, int separators = 14)
{
    std::u16string rest;
    for (int i = 1; i < 13; ++i)
        rest += u"P" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\\";
    rest += thanks + u"\\";
    std::u16string text = u"T\\" + rest;
    if (text.size() < length)
        text.insert(0, length - text.size(), u'x');
    if (separators == 13)
        text.back() = u'.';
    if (separators == 15)
        text.back() = u'\\', text[0] = u'\\';
    return text;
}

TEST_F(CrashReporterTest, ReportTextsAreSplitOrRefused)
{
    const char16_t* builtIn = ZrCrashHandler::GetBuiltInReportTexts();
    struct Row
    {
        std::u16string texts;
        bool accepted;
    };
    const Row rows[] = {
        {MakeTexts(u"Merci", 112), true},
        {MakeTexts(u"Merci", 1023), true},
        {MakeTexts(u"Merci", 111), false},
        {MakeTexts(u"Merci", 112, 13), false},
        {MakeTexts(u"Merci", 112, 15), false},
        {MakeTexts(u"Merci", 1024), false},
        {std::u16string(14, u'\\'), false}, // the game's settings left empty
    };
    for (const Row& row : rows) {
        ASSERT_EQ(std::count(row.texts.begin(), row.texts.end(), u'\\') == 14 && row.texts.size() >= 112 &&
                      row.texts.size() <= 1023,
                  row.accepted);
        ZrCrashReporter reporter;
        const char* files[] = {"/tmp/dmpAAAAAA"};
        reporter.Begin(files, 1, 0, row.texts.c_str(), -1, -1);
        EXPECT_EQ(ZrCrashReporter::IsValidReportTexts(row.texts.c_str()), row.accepted) << row.texts.size();
        if (row.accepted) {
            EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_THANK_YOU_BODY)), u"Merci");
            EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_APOLOGY)), u"Pb");
            EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_THANK_YOU_TITLE)), u"Pm");
        } else {
            EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_TITLE)), u"Brontavia crash report");
            EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_THANK_YOU_BODY)),
                      u"Thank you for having reported the crash to Zorvane");
        }
    }
    // The built-in texts split into all fourteen parts.
    ZrCrashReporter reporter;
    reporter.Begin(nullptr, 0, 0, builtIn, -1, -1);
    EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_DETAILS_LABEL)),
              u"This is the list of files that will be sent to Zorvane");
    EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_EMAIL_PLACEHOLDER)), u"(your email address)");
    EXPECT_EQ(std::u16string(reporter.GetText(ZrCrashReporter::TEXT_COUNT)), u"");
}

TEST_F(CrashReporterTest, BoxesShowPlaceholdersUntilSomethingIsTyped)
{
    ZrCrashReporter reporter;
    const char* files[] = {"/tmp/dmpAAAAAA", "", "/tmp/txtBBBBBB"};
    reporter.Begin(files, 3, 7, nullptr, -1, -1);
    EXPECT_EQ(reporter.GetFileCount(), 2u); // empty names are not report files
    EXPECT_EQ(reporter.GetState(), 6u);
    u32 length = 99;
    EXPECT_EQ(std::u16string(reporter.GetBoxText(ZrCrashReporter::BOX_DESCRIPTION, &length)), u"");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(std::u16string(reporter.GetBoxDisplay(ZrCrashReporter::BOX_DESCRIPTION)),
              u"(add an optional description here)");

    const std::u16string longDescription(5000, u'\u00e9');
    std::u16string emailWithPair = std::u16string(253, u'm') + u"\U0001F600"; // the pair would be cut in half
    struct Row
    {
        u32 box;
        std::u16string typed;
        std::u16string kept;
        bool placeholder;
    };
    const Row rows[] = {
        {ZrCrashReporter::BOX_DESCRIPTION, u"It crashed", u"It crashed", false},
        {ZrCrashReporter::BOX_DESCRIPTION, u"", u"", true},
        {ZrCrashReporter::BOX_DESCRIPTION, longDescription, longDescription.substr(0, 4094), false},
        {ZrCrashReporter::BOX_EMAIL, u"me@example.org", u"me@example.org", false},
        {ZrCrashReporter::BOX_EMAIL, std::u16string(300, u'e'), std::u16string(254, u'e'), false},
        {ZrCrashReporter::BOX_EMAIL, emailWithPair, std::u16string(253, u'm'), false},
        {ZrCrashReporter::BOX_EMAIL, u"", u"", true},
    };
    for (const Row& row : rows) {
        reporter.FocusBox(row.box);
        EXPECT_FALSE(reporter.ShowsPlaceholder(row.box));
        reporter.LeaveBox(row.box, row.typed.c_str());
        EXPECT_EQ(reporter.ShowsPlaceholder(row.box), row.placeholder);
        EXPECT_EQ(std::u16string(reporter.GetBoxText(row.box, &length)), row.kept);
        EXPECT_EQ(length, row.kept.size());
    }
    // The description holds the long text, the e-mail box its placeholder again.
    EXPECT_EQ(reporter.GetState(), static_cast<u32>(ZrCrashReporter::STATE_EMAIL_PLACEHOLDER));

    reporter.Press(ZrCrashReporter::BUTTON_DETAILS);
    EXPECT_FALSE(reporter.IsDetailsHidden());
    EXPECT_FALSE(reporter.IsClosed());
    reporter.Press(ZrCrashReporter::BUTTON_SEND);
    EXPECT_TRUE(reporter.IsClosed());
    EXPECT_EQ(reporter.GetState() & ZrCrashReporter::STATE_SEND, 1u);
    reporter.Press(ZrCrashReporter::BUTTON_CANCEL);
    EXPECT_EQ(reporter.GetState() & ZrCrashReporter::STATE_SEND, 0u);
    // Cancelled: nothing is sent and nobody is thanked.
    EXPECT_EQ(reporter.Finish(), ZrCrashReporter::RESULT_CANCELLED);
    EXPECT_FALSE(reporter.WasThanked());
}

TEST_F(CrashReporterTest, ThankYouOnlyForAReportThatArrived)
{
    std::string dump = MakeFile("dmpAAAAAA", "dump bytes");
    const char* files[] = {dump.c_str()};
    ZrCrashReporter reporter;
    // No endpoint configured: nothing is sent, no thanks.
    reporter.Begin(files, 1, 0, nullptr, -1, -1);
    reporter.Press(ZrCrashReporter::BUTTON_SEND);
    EXPECT_EQ(reporter.Finish(), ZrCrashReporter::RESULT_NOT_SENT);
    EXPECT_FALSE(reporter.WasThanked());
    EXPECT_EQ(reporter.GetState() & ZrCrashReporter::STATE_SEND, 0u);

    // An endpoint that fails the proof: still no thanks.
    {
        EndpointScript script;
        script.wrongProof = true;
        LoopbackEndpoint endpoint(1, script);
        ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
        reporter.Begin(files, 1, 0, nullptr, -1, -1);
        reporter.Press(ZrCrashReporter::BUTTON_SEND);
        EXPECT_EQ(reporter.Finish(), ZrCrashReporter::RESULT_NOT_SENT);
        EXPECT_FALSE(reporter.WasThanked());
    }
    {
        LoopbackEndpoint endpoint(2, EndpointScript());
        ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
        reporter.Begin(files, 1, 0, nullptr, -1, -1);
        reporter.Press(ZrCrashReporter::BUTTON_SEND);
        EXPECT_EQ(reporter.Finish(), ZrCrashReporter::RESULT_SENT);
        EXPECT_TRUE(reporter.WasThanked());
        EXPECT_EQ(endpoint.Wait().size(), 2u);
    }
}

//-----------------------------------------------------------------------------
// Details view
//-----------------------------------------------------------------------------

TEST(CrashReporterDetailsTest, LayoutFromClientAndCharacterSize)
{
    struct Row
    {
        i32 width, height, charWidth, charHeight;
        u32 bytesPerLine, visibleBytes;
    };
    const Row rows[] = {
        {344, 242, 7, 11, 8, 88},        // a small window: 45 columns give 8 bytes, 11 lines
        {29, 0, 8, 13, 8, 8},            // nothing left: one line of 8 bytes
        {99, 132, 1, 1, 16, 256},        // 70 columns: exactly 16 bytes
        {98, 132, 1, 1, 8, 128},         // 69 columns: 15 bytes round down to 8
        {1000, 700, 7, 12, 32, 1536},    // 35 bytes round down to 32
        {2000, 2000, 7, 12, 64, 6400},   // 76 bytes clamp to 64; 157 lines clamp to the view buffer
        {100, 130, 0, 0, 16, 224},       // an unmeasured font counts as 1 x 1
        {-50, -50, 7, 11, 8, 8},         // nonsense sizes still give one line of 8 bytes
    };
    for (const Row& row : rows) {
        ZrCrashReporter reporter;
        reporter.LayoutDetails(row.width, row.height, row.charWidth, row.charHeight);
        EXPECT_EQ(reporter.GetBytesPerLine(), row.bytesPerLine) << row.width << "x" << row.height;
        EXPECT_EQ(reporter.GetVisibleBytes(), row.visibleBytes) << row.width << "x" << row.height;
    }
    ZrCrashReporter reporter;
    reporter.LayoutDetails(400, 300, 7, 11);
    const ZrCrashReporter::DetailsLayout& layout = reporter.GetDetailsLayout();
    EXPECT_EQ(layout.m_kHexPane.m_iX, 10);
    EXPECT_EQ(layout.m_kHexPane.m_iY, 100);
    EXPECT_EQ(layout.m_kHexPane.m_iWidth, 365);
    EXPECT_EQ(layout.m_kHexPane.m_iHeight, 190);
    EXPECT_EQ(layout.m_kScrollBar.m_iX, 375);
    EXPECT_EQ(layout.m_kScrollBar.m_iWidth, 15);
    EXPECT_EQ(layout.m_kScrollBar.m_iHeight, 190);
    EXPECT_EQ(layout.m_kList.m_iWidth, 380);
    EXPECT_EQ(layout.m_kList.m_iHeight, 80);
    EXPECT_EQ(layout.m_iListColumnWidth, 374);
}

TEST(CrashReporterDetailsTest, WindowKeepsItsMinimumSize)
{
    using R = ZrCrashReporter;
    struct Row
    {
        i32 left, top, right, bottom;
        u32 edges;
        i32 expectLeft, expectTop, expectRight, expectBottom;
    };
    const Row rows[] = {
        {100, 100, 300, 200, R::EDGE_RIGHT | R::EDGE_BOTTOM, 100, 100, 460, 380},
        {100, 100, 300, 200, R::EDGE_LEFT | R::EDGE_TOP, -60, -80, 300, 200},
        {0, 0, 500, 100, R::EDGE_TOP, 0, -180, 500, 100},
        {0, 0, 500, 400, R::EDGE_LEFT, 0, 0, 500, 400},
        {0, 0, 360, 280, R::EDGE_LEFT, 0, 0, 360, 280},
    };
    for (const Row& row : rows) {
        i32 l = row.left, t = row.top, r = row.right, b = row.bottom;
        ZrCrashReporter::LimitDetailsRect(&l, &t, &r, &b, row.edges);
        EXPECT_EQ(l, row.expectLeft);
        EXPECT_EQ(t, row.expectTop);
        EXPECT_EQ(r, row.expectRight);
        EXPECT_EQ(b, row.expectBottom);
    }
}

TEST_F(CrashReporterTest, HexLinesShowOffsetBytesAndCharacters)
{
    std::string content = "ABCDEFGH";
    content += std::string("\x00\x01\x7f\x80\xff \x7e", 7);
    std::string path = MakeFile("dmpHEXHEX", content);
    const char* files[] = {path.c_str()};
    ZrCrashReporter reporter;
    reporter.Begin(files, 1, 0, nullptr, -1, -1);
    reporter.LayoutDetails(344, 242, 7, 11); // 8 bytes per line
    EXPECT_EQ(reporter.ReadView(), 0u);      // nothing selected: an empty pane
    ASSERT_TRUE(reporter.SelectFile(0));
    EXPECT_FALSE(reporter.SelectFile(1));
    ASSERT_EQ(reporter.ReadView(), 2u);
    EXPECT_EQ(std::u16string(reporter.FormatLine(0)), Pad(u"0x00000000  41424344 45464748  ABCD EFGH "));
    // The last line shows only the bytes before the end; the columns stay where they are.
    EXPECT_EQ(std::u16string(reporter.FormatLine(1)), Pad(u"0x00000008  00017f80 ff207e    .... . ~"));
    EXPECT_EQ(reporter.FormatLine(2), nullptr);

    // 64 bytes per line fill the whole 237 characters.
    std::string wide;
    for (int i = 0; i < 64; ++i)
        wide.push_back(static_cast<char>('0' + i % 10));
    path = MakeFile("dmpWIDEWI", wide);
    const char* wideFiles[] = {path.c_str()};
    reporter.Begin(wideFiles, 1, 0, nullptr, -1, -1);
    reporter.LayoutDetails(2000, 300, 7, 12);
    ASSERT_EQ(reporter.GetBytesPerLine(), 64u);
    ASSERT_TRUE(reporter.SelectFile(0));
    ASSERT_EQ(reporter.ReadView(), 1u);
    std::u16string expected = u"0x00000000  ";
    for (int i = 0; i < 64; ++i) {
        expected += u"3";
        expected += static_cast<char16_t>(u'0' + i % 10);
        if (i % 4 == 3)
            expected += u" ";
    }
    expected += u" ";
    for (int i = 0; i < 64; ++i) {
        expected += static_cast<char16_t>(u'0' + i % 10);
        if (i % 4 == 3)
            expected += u" ";
    }
    ASSERT_EQ(expected.size(), ZrCrashReporter::LINE_LENGTH);
    EXPECT_EQ(std::u16string(reporter.FormatLine(0)), expected);
}

TEST_F(CrashReporterTest, ScrollingIsClamped)
{
    // 16 bytes per line and two lines (32 visible bytes) unless a row asks for another layout.
    struct Row
    {
        u32 fileSize;
        u32 scrollTo;
        i32 relayoutWidth, relayoutHeight; // 0: none
        bool enabled;
        u32 scrollMax;
        u32 offset;
        u32 lines;
    };
    const Row rows[] = {
        {100, 5, 0, 0, true, 6, 80, 2},     // the last page: 80..95 and 96..99
        {100, 100, 0, 0, true, 6, 80, 2},   // the thumb stops at the last page
        {100, 0, 0, 0, true, 6, 0, 2},
        {32, 1, 0, 0, false, 1, 0, 2},      // exactly visibleBytes: cannot be scrolled
        {33, 1, 0, 0, true, 2, 16, 2},
        {10, 3, 0, 0, false, 0, 0, 1},      // smaller than the view
        {0, 3, 0, 0, false, 0, 0, 0},       // empty
        {100, 5, 99, 120, true, 6, 48, 4},  // a taller view pulls the offset back: 48 + 64 covers the end
        {100, 5, 155, 118, true, 3, 64, 2}, // 32 bytes per line: 80 rounds down to 64
    };
    for (const Row& row : rows) {
        std::string path = MakeFile("dmpSCROLL", std::string(row.fileSize, 'z'));
        const char* files[] = {path.c_str()};
        ZrCrashReporter reporter;
        reporter.Begin(files, 1, 0, nullptr, -1, -1);
        reporter.LayoutDetails(99, 118, 1, 1);
        ASSERT_EQ(reporter.GetVisibleBytes(), 32u);
        ASSERT_TRUE(reporter.SelectFile(0));
        reporter.ScrollTo(row.scrollTo);
        if (row.relayoutWidth)
            reporter.LayoutDetails(row.relayoutWidth, row.relayoutHeight, 1, 1);
        EXPECT_EQ(reporter.IsScrollEnabled(), row.enabled) << row.fileSize;
        EXPECT_EQ(reporter.GetScrollMax(), row.scrollMax) << row.fileSize;
        EXPECT_EQ(reporter.GetOffset(), row.offset) << row.fileSize;
        EXPECT_EQ(reporter.GetScrollPosition(), row.offset / reporter.GetBytesPerLine());
        EXPECT_EQ(reporter.ReadView(), row.lines) << row.fileSize;
    }
}

TEST_F(CrashReporterTest, FileThatCannotBeOpenedShowsAnEmptyPane)
{
    std::string path = (m_kTmp / "dmpGONE00").string();
    std::string target = MakeFile("secret.txt", "secret");
    std::filesystem::create_symlink(target, m_kTmp / "dmpLINK00");
    std::string link = (m_kTmp / "dmpLINK00").string();
    for (const std::string& file : {path, link}) {
        const char* files[] = {file.c_str()};
        ZrCrashReporter reporter;
        reporter.Begin(files, 1, 0, nullptr, -1, -1);
        reporter.LayoutDetails(99, 118, 1, 1);
        ASSERT_TRUE(reporter.SelectFile(0));
        EXPECT_EQ(reporter.GetFileSize(), 0u) << file;
        EXPECT_EQ(reporter.ReadView(), 0u) << file;
        EXPECT_EQ(reporter.FormatLine(0), nullptr) << file;
    }
}

//-----------------------------------------------------------------------------
// Nonce, digests, part names
//-----------------------------------------------------------------------------

TEST(CrashReporterUploadTest, NonceDigestAndPartNames)
{
    char a[16], b[16];
    ASSERT_TRUE(ZrCrashReporter::MakeNonce(a));
    ASSERT_TRUE(ZrCrashReporter::MakeNonce(b));
    EXPECT_TRUE(IsNonceText(std::string(a, 16)));
    EXPECT_TRUE(IsNonceText(std::string(b, 16)));
    EXPECT_NE(std::string(a, 16), std::string(b, 16));

    char digest[40];
    ZrCrashReporter::DigestText("a", 1, "bc", 2, digest);
    EXPECT_EQ(std::string(digest, 40), "A9993E364706816ABA3E25717850C26C9CD0D89D");

    struct Row
    {
        std::string path;
        std::string name;
    };
    const Row rows[] = {
        {"/tmp/dmpAb12Cd", "dmpAb12Cd"},
        {"C:\\Users\\Jo Ann\\my log.txt", "my_log.txt"},
        {"/tmp/\xc3\xa9t\xc3\xa9.dmp", "_t_.dmp"},
        {"/tmp/" + std::string(300, 'n') + "x", std::string(253, 'n') + "x"},
        {"/tmp/", ""},
        {"plain-name_1", "plain_name_1"},
    };
    for (const Row& row : rows) {
        char name[ZrCrashReporter::PART_NAME_MAX + 1];
        u32 length = ZrCrashReporter::MakePartName(row.path.c_str(), name, sizeof(name));
        EXPECT_EQ(std::string(name, length), row.name);
    }
}

TEST(CrashReporterUploadTest, TextConversionsCutWholeCodePoints)
{
    struct Row
    {
        std::string utf8;
        u32 size;
        std::u16string expected;
        bool complete;
    };
    const Row rows[] = {
        {"a\xc3\xa9\xf0\x9f\x98\x80", 5, u"a\u00e9\U0001F600", true},
        {"a\xc3\xa9\xf0\x9f\x98\x80", 4, u"a\u00e9", false}, // the pair does not fit: neither half is kept
        {"a\xc3\xa9\xf0\x9f\x98\x80", 1, u"", false},
        {"\xf7\xbf\xbf\xbf", 4, u"\ufffd", true},               // beyond Unicode
        {"", 1, u"", true},
    };
    for (const Row& row : rows) {
        char16_t out[8];
        bool complete = !row.complete;
        u32 n = ZrCrashHandler::DecodeUtf8(row.utf8.c_str(), out, row.size, &complete);
        EXPECT_EQ(std::u16string(out, n), row.expected) << row.size;
        EXPECT_EQ(out[n], 0);
        EXPECT_EQ(complete, row.complete) << row.size;
    }
    const std::u16string text = u"a\u00e9\U0001F600";
    struct EncodeRow
    {
        u32 size;
        std::string expected;
        bool complete;
    };
    const EncodeRow encodeRows[] = {
        {8, "a\xc3\xa9\xf0\x9f\x98\x80", true},
        {7, "a\xc3\xa9", false},
        {2, "a", false},
    };
    for (const EncodeRow& row : encodeRows) {
        char out[16];
        bool complete = !row.complete;
        u32 n = ZrCrashHandler::EncodeUtf8(text.c_str(), static_cast<u32>(text.size()), out, row.size, &complete);
        EXPECT_EQ(std::string(out, n), row.expected) << row.size;
        EXPECT_EQ(complete, row.complete) << row.size;
    }
}

//-----------------------------------------------------------------------------
// Proxy discovery
//-----------------------------------------------------------------------------

TEST_F(CrashReporterTest, ProxyFromTheEnvironment)
{
    const char* unset = nullptr;
    struct Row
    {
        const char* endpoint;
        const char* proxy;
        const char* noProxy;
        const char* upperNoProxy;
        u32 mode;
        std::string host;
        u32 port;
    };
    const std::string longHost(511, 'h');
    const std::string tooLongHost(512, 'h');
    const Row rows[] = {
        {unset, unset, unset, unset, 0, "", 0}, // no endpoint: nothing to send to
        {"rep orts", unset, unset, unset, 0, "", 0},
        {"reports.example:0", unset, unset, unset, 0, "", 0},
        {"reports.example:65536", unset, unset, unset, 0, "", 0},
        {"reports.example", unset, unset, unset, 2, "", 0},
        {"reports.example", "", unset, unset, 2, "", 0},
        {"reports.example", "http://proxy.local:3128/", unset, unset, 1, "proxy.local", 3128},
        {"reports.example", "proxy.local", unset, unset, 1, "proxy.local", 80},
        {"reports.example", "https://proxy.local:8080", unset, unset, 1, "proxy.local", 8080},
        {"reports.example", "proxy.local:65535//", unset, unset, 1, "proxy.local", 65535},
        {"reports.example", "proxy.local:0", unset, unset, 0, "", 0},
        {"reports.example", "proxy.local:65536", unset, unset, 0, "", 0},
        {"reports.example", "proxy.local:99999999999", unset, unset, 0, "", 0},
        {"reports.example", "proxy.local:80a", unset, unset, 0, "", 0},
        {"reports.example", "proxy.local:", unset, unset, 0, "", 0},
        {"reports.example", "http://user:pw@proxy.local:3128", unset, unset, 0, "", 0},
        {"reports.example", "proxy_host:3128", unset, unset, 0, "", 0},
        {"reports.example", "a:1,b:2", unset, unset, 0, "", 0},
        {"reports.example", "http://[::1]:3128", unset, unset, 0, "", 0},
        {"reports.example", longHost.c_str(), unset, unset, 1, longHost, 80},
        {"reports.example", tooLongHost.c_str(), unset, unset, 0, "", 0},
        {"reports.example", "proxy.local:3128", "other.example, REPORTS.example", unset, 2, "", 0},
        {"reports.example", "proxy.local:3128", "a;reports.example ;b", unset, 2, "", 0},
        {"reports.example", "proxy.local:3128", "reports.example.org,example", unset, 1, "proxy.local", 3128},
        {"reports.example", "proxy.local:3128", unset, "Reports.Example", 2, "", 0},
        {"reports.example", "proxy.local:3128", "", "reports.example", 1, "proxy.local", 3128},
        {"Reports.Example:8080", "proxy.local:3128", "reports.example", unset, 2, "", 0},
        {"reports.example", "bad host:3128", "reports.example", unset, 2, "", 0}, // bypassed before the check
    };
    for (const Row& row : rows) {
        auto set = [](const char* name, const char* value) {
            if (value)
                ZrPlatformSetEnvironment(name, value);
            else
                unsetenv(name);
        };
        set("BTV_CRASH_ENDPOINT", row.endpoint);
        set("http_proxy", row.proxy);
        set("no_proxy", row.noProxy);
        set("NO_PROXY", row.upperNoProxy);
        ZrCrashReporter reporter;
        std::string label = std::string(row.endpoint ? row.endpoint : "-") + " / " + (row.proxy ? row.proxy : "-");
        EXPECT_EQ(reporter.DiscoverProxy(), row.mode != 0) << label;
        EXPECT_EQ(reporter.GetProxyMode(), row.mode) << label;
        EXPECT_EQ(reporter.GetProxyHost(), row.host) << label;
        EXPECT_EQ(reporter.GetProxyPort(), row.port) << label;
    }
}

//-----------------------------------------------------------------------------
// Upload against the loopback endpoint
//-----------------------------------------------------------------------------

struct UploadSetup
{
    std::u16string description;
    std::u16string email;
    std::vector<std::string> files;
};

bool RunUpload(ZrCrashReporter& reporter, const UploadSetup& setup, u32 signature = 4711)
{
    std::vector<const char*> files;
    for (const std::string& file : setup.files)
        files.push_back(file.c_str());
    reporter.Begin(files.data(), static_cast<u32>(files.size()), signature, nullptr, -1, -1);
    if (!setup.description.empty()) {
        reporter.FocusBox(ZrCrashReporter::BOX_DESCRIPTION);
        reporter.LeaveBox(ZrCrashReporter::BOX_DESCRIPTION, setup.description.c_str());
    }
    if (!setup.email.empty()) {
        reporter.FocusBox(ZrCrashReporter::BOX_EMAIL);
        reporter.LeaveBox(ZrCrashReporter::BOX_EMAIL, setup.email.c_str());
    }
    return reporter.DiscoverProxy() && reporter.UploadReport();
}

TEST_F(CrashReporterTest, HandshakeAndUploadCarryEveryField)
{
    // A description of the most the box yields, an empty e-mail box, a dump of exactly 1 MiB and a log one byte
    // over it; the endpoint proves the key in lower case.
    std::string dump(1048576, '\0');
    for (size_t i = 0; i < dump.size(); ++i)
        dump[i] = static_cast<char>(i * 7 + i / 256);
    UploadSetup setup;
    setup.description = std::u16string(4093, u'\u00e9') + u"Z";
    setup.files = {MakeFile("dmpFULL01", dump), MakeFile("txtOVER01", std::string(1048577, 'l'))};
    EndpointScript script;
    script.lowerCaseProof = true;
    LoopbackEndpoint endpoint(2, script);
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrCrashReporter reporter;
    ASSERT_TRUE(RunUpload(reporter, setup));
    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);

    const std::string host = endpoint.Address();
    for (const Request& request : requests) {
        EXPECT_EQ(request.requestLine, "POST /report.php HTTP/1.1");
        EXPECT_EQ(request.head,
                  "POST /report.php HTTP/1.1\r\nHost: " + host +
                      "\r\nAccept-Encoding: q=1.0, identity; q=0\r\nConnection: Close\r\nUser-Agent: Mozilla/5.0 "
                      "(Windows; U; Windows NT 6.1; en-GB; rv:1.9) Gecko/2008052906 Firefox/3.0\r\nContent-Type: "
                      "multipart/form-data, boundary=" +
                      request.boundary + "\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n");
        EXPECT_TRUE(IsNonceText(request.boundary)) << request.boundary;
        EXPECT_EQ(request.contentLength, request.body.size());
        EXPECT_EQ(request.body, ExpectedBody(request));
    }

    const Request& handshake = requests[0];
    const ZrProductIdentity& identity = ZrGetProductIdentity();
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"p0", "0"},
        {"p1", handshake.Field("p1")},
        {"p2", identity.m_pExecutableName},
        {"p3", identity.m_pBranchTag},
        {"p4", std::to_string(identity.m_uBuildNumber)},
        {"p5", "SteamFinalLib"},
        {"p6", "4711"},
        {"p7", std::to_string(identity.m_uRevision)},
        {"p8", "Btv-Updates"},
    };
    ASSERT_EQ(handshake.parts.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(handshake.parts[i].name, fields[i].first);
        EXPECT_EQ(handshake.parts[i].data, fields[i].second);
        EXPECT_FALSE(handshake.parts[i].hasFilename);
    }
    EXPECT_TRUE(IsNonceText(handshake.Field("p1")));
    EXPECT_NE(handshake.Field("p1"), handshake.boundary);
    // The key itself never travels.
    for (const Request& request : requests)
        EXPECT_EQ(request.body.find(TEST_KEY), std::string::npos);

    const Request& upload = requests[1];
    ASSERT_EQ(upload.parts.size(), 5u); // p0, p1, p2, f0, the dump: no f1, no oversized log
    EXPECT_EQ(upload.Field("p0"), "1");
    EXPECT_EQ(upload.Field("p1"), TICKET);
    EXPECT_EQ(upload.Field("p2"), Sha1Hex(std::string(CHALLENGE) + TEST_KEY));
    const Part* f0 = upload.Find("f0");
    ASSERT_NE(f0, nullptr);
    EXPECT_EQ(f0->filename, "f0");
    EXPECT_EQ(f0->data.size(), 8188u);
    EXPECT_EQ(f0->data, Utf16Le(setup.description));
    EXPECT_EQ(upload.Find("f1"), nullptr);
    const Part* file = upload.Find("dmpFULL01");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->filename, "dmpFULL01");
    EXPECT_TRUE(file->data == dump);
    EXPECT_EQ(upload.Find("txtOVER01"), nullptr);
}

TEST_F(CrashReporterTest, EmailTravelsAsF1)
{
    UploadSetup setup;
    setup.email = u"fan@example.org";
    setup.files = {MakeFile("dmpMAIL01", "d")};
    LoopbackEndpoint endpoint(2, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrCrashReporter reporter;
    ASSERT_TRUE(RunUpload(reporter, setup));
    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Find("f0"), nullptr); // the description box kept its placeholder
    EXPECT_EQ(requests[1].Field("f1"), Utf16Le(setup.email));
    EXPECT_EQ(requests[1].Field("dmpMAIL01"), "d");
    EXPECT_EQ(requests[1].contentLength, requests[1].body.size());
}

TEST_F(CrashReporterTest, LinkNamedLikeADumpIsNotSent)
{
    std::string secret = MakeFile("secret.txt", "private key material");
    std::filesystem::create_symlink(secret, m_kTmp / "dmpLINK01");
    UploadSetup setup;
    setup.files = {(m_kTmp / "dmpLINK01").string(), MakeFile("txtREAL01", "log")};
    LoopbackEndpoint endpoint(2, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrCrashReporter reporter;
    ASSERT_TRUE(RunUpload(reporter, setup));
    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Find("dmpLINK01"), nullptr);
    EXPECT_EQ(requests[1].body.find("private key material"), std::string::npos);
    EXPECT_EQ(requests[1].Field("txtREAL01"), "log");
}

TEST_F(CrashReporterTest, ShortOrWrongAnswersFailTheUpload)
{
    struct Row
    {
        const char* label;
        EndpointScript script;
        size_t connections;
        bool ok;
    };
    EndpointScript shortHandshake;
    shortHandshake.handshakeBody = 95;
    EndpointScript exactHandshake;
    exactHandshake.handshakeBody = 96;
    EndpointScript longHandshake;
    longHandshake.handshakeBody = 5000;
    EndpointScript shortUpload;
    shortUpload.uploadBody = 95;
    EndpointScript wrongProof;
    wrongProof.wrongProof = true;
    const Row rows[] = {
        {"95-byte handshake answer", shortHandshake, 1, false},
        {"96-byte handshake answer", exactHandshake, 2, true},
        {"long handshake answer", longHandshake, 2, true},
        {"95-byte upload answer", shortUpload, 2, false},
        {"wrong proof", wrongProof, 1, false},
    };
    for (const Row& row : rows) {
        UploadSetup setup;
        setup.files = {MakeFile("dmpSHORT1", "dump")};
        LoopbackEndpoint endpoint(2, row.script, 1000);
        ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
        ZrCrashReporter reporter;
        EXPECT_EQ(RunUpload(reporter, setup), row.ok) << row.label;
        EXPECT_EQ(endpoint.Wait().size(), row.connections) << row.label;
    }
}

TEST_F(CrashReporterTest, MissingKeyOrEndpointSendsNothing)
{
    LoopbackEndpoint endpoint(1, EndpointScript(), 500);
    UploadSetup setup;
    setup.files = {MakeFile("dmpNOKEY1", "dump")};
    // A key of the wrong length keeps the placeholder key, which is refused.
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_KEY", "short");
    ZrSetProductIdentity();
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrCrashReporter reporter;
    EXPECT_FALSE(RunUpload(reporter, setup));
    EXPECT_TRUE(endpoint.Wait().empty());
}

TEST_F(CrashReporterTest, RequestOverThreeMegabytesFailsBeforeConnecting)
{
    LoopbackEndpoint endpoint(1, EndpointScript(), 500);
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i)
        paths.push_back(MakeFile("dmpBIG00" + std::to_string(i), std::string(1048576, 'b')));
    ZrCrashReporter reporter;
    const char* noFiles[] = {nullptr};
    reporter.Begin(noFiles, 0, 0, nullptr, -1, -1);
    ASSERT_TRUE(reporter.DiscoverProxy());
    const ZrCrashReporter::Field fields[] = {{"p0", "1", 1}, {nullptr, nullptr, 0}};
    const ZrCrashReporter::Field none[] = {{nullptr, nullptr, 0}};
    // Three files of 1 MiB and their part headers pass 3 MiB.
    const char* files[] = {paths[0].c_str(), paths[1].c_str(), paths[2].c_str(), nullptr};
    EXPECT_FALSE(reporter.Post(fields, none, files));
    EXPECT_TRUE(endpoint.Wait().empty());
}

TEST_F(CrashReporterTest, ThroughAProxyTheRequestLineCarriesTheAbsoluteUrl)
{
    LoopbackEndpoint proxy(2, EndpointScript());
    // The endpoint itself is never reached or resolved: everything goes to the proxy.
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", "127.0.0.2");
    ZrPlatformSetEnvironment("http_proxy", ("http://" + proxy.Address() + "/").c_str());
    ZrPlatformSetEnvironment("no_proxy", "localhost,127.0.0.1");
    UploadSetup setup;
    setup.files = {MakeFile("dmpPROXY1", "dump")};
    ZrCrashReporter reporter;
    ASSERT_TRUE(RunUpload(reporter, setup));
    EXPECT_EQ(reporter.GetProxyMode(), ZrCrashReporter::PROXY_THROUGH);
    const std::vector<Request>& requests = proxy.Wait();
    ASSERT_EQ(requests.size(), 2u);
    for (const Request& request : requests) {
        EXPECT_EQ(request.requestLine, "POST http://127.0.0.2/report.php HTTP/1.1");
        EXPECT_EQ(request.Header("Host"), "127.0.0.2");
    }
}

TEST_F(CrashReporterTest, BypassEntryForcesADirectConnection)
{
    LoopbackEndpoint endpoint(2, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    // Nothing listens at the proxy's port: only the bypass lets the upload through.
    ZrPlatformSetEnvironment("http_proxy", "http://127.0.0.1:1/");
    ZrPlatformSetEnvironment("no_proxy", "example.org, 127.0.0.1");
    UploadSetup setup;
    setup.files = {MakeFile("dmpDIRECT", "dump")};
    ZrCrashReporter reporter;
    ASSERT_TRUE(RunUpload(reporter, setup));
    EXPECT_EQ(reporter.GetProxyMode(), ZrCrashReporter::PROXY_DIRECT);
    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "POST /report.php HTTP/1.1");
}

//-----------------------------------------------------------------------------
// Reporter mode: the process started with "/CRASHREPORT" (a death-test child here) sends, then deletes.
//-----------------------------------------------------------------------------

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

[[noreturn]] void RunReporterProcess(const std::vector<std::string>& arguments)
{
    std::vector<const char*> argv = {"btv", "/CRASHREPORT"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    ZrSetProductIdentity();
    ZrCrashHandler::s_pShowReport = ZrCrashReporter::ShowReportFromHandler;
    ZrCrashHandler::Install(static_cast<int>(argv.size() - 1), argv.data());
    _exit(9); // Install returned: reporter mode did not run
}

TEST_F(CrashReporterTest, ReporterModeSendsThenDeletesOnlyItsOwnFiles)
{
    std::string dump = MakeFile("dmpRPT001", "the dump");
    std::string foreign = MakeFile("notes.txt", "private notes");
    LoopbackEndpoint endpoint(2, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_ANSWER", "send");
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_DESCRIPTION", "It crashed \xc3\xa9");
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_EMAIL", "fan@example.org");
    const std::vector<std::string> arguments = {dump, foreign, Narrow(MakeTexts(u"Merci bien", 120)),
                                                "305419896", "4294967295", "101"};
    EXPECT_EXIT(RunReporterProcess(arguments), ::testing::ExitedWithCode(1), "Pm: Merci bien");
    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Field("p6"), "305419896");
    const Request& upload = requests[1];
    EXPECT_EQ(upload.Field("f0"), Utf16Le(u"It crashed \u00e9"));
    EXPECT_EQ(upload.Field("f1"), Utf16Le(u"fan@example.org"));
    EXPECT_EQ(upload.Field("dmpRPT001"), "the dump");
    EXPECT_EQ(upload.Find("notes.txt"), nullptr);
    EXPECT_EQ(upload.body.find("private notes"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dump));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(CrashReporterTest, ReporterModeRefusesBadTextsAndKeepsTheBuiltInOnes)
{
    struct Row
    {
        std::u16string texts;
        const char* thanks; // what the thank-you shows
    };
    const Row rows[] = {
        {MakeTexts(u"Merci", 112), "Pm: Merci"},
        {MakeTexts(u"Merci", 111), "Thank you: Thank you for having reported the crash to Zorvane"},
        {MakeTexts(u"Merci", 112, 13), "Thank you: Thank you for having reported the crash to Zorvane"},
        {MakeTexts(u"Merci", 112, 15), "Thank you: Thank you for having reported the crash to Zorvane"},
    };
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_ANSWER", "send");
    for (const Row& row : rows) {
        std::string dump = MakeFile("dmpTXT001", "dump");
        LoopbackEndpoint endpoint(2, EndpointScript());
        ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
        const std::vector<std::string> arguments = {dump, "", Narrow(row.texts), "1", "103", "101"};
        EXPECT_EXIT(RunReporterProcess(arguments), ::testing::ExitedWithCode(1), row.thanks) << row.texts.size();
        EXPECT_EQ(endpoint.Wait().size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(dump));
    }
}

TEST_F(CrashReporterTest, ReporterModeWithFewerThanSixArgumentsDeletesAndSendsNothing)
{
    std::string dump = MakeFile("dmpFEW001", "dump");
    LoopbackEndpoint endpoint(1, EndpointScript(), 1000);
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    ZrPlatformSetEnvironment("BTV_CRASH_REPORT_ANSWER", "send");
    const std::vector<std::string> arguments = {dump, "", Narrow(MakeTexts(u"Merci", 112)), "1", "2"};
    EXPECT_EXIT(RunReporterProcess(arguments), ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(endpoint.Wait().empty());
    EXPECT_TRUE(std::filesystem::exists(dump));
}

TEST_F(CrashReporterTest, ReporterModeCancelledOrUnattendedSendsNothingButDeletes)
{
    // Cancelled by the answer; then no answer and no terminal on the standard input.
    for (const char* answer : {"cancel", static_cast<const char*>(nullptr)}) {
        std::string dump = MakeFile("dmpCAN001", "dump");
        LoopbackEndpoint endpoint(1, EndpointScript(), 1000);
        ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
        if (answer)
            ZrPlatformSetEnvironment("BTV_CRASH_REPORT_ANSWER", answer);
        else
            unsetenv("BTV_CRASH_REPORT_ANSWER");
        const std::vector<std::string> arguments = {dump, "", "", "1", "2", "3"};
        auto child = [&] {
            // Whatever the test runner's standard input is, this child has none.
            if (!freopen("/dev/null", "r", stdin))
                _exit(8);
            RunReporterProcess(arguments);
        };
        EXPECT_EXIT(child(), ::testing::ExitedWithCode(1), "");
        EXPECT_TRUE(endpoint.Wait().empty());
        EXPECT_FALSE(std::filesystem::exists(dump));
    }
}
} // namespace

TEST(CrashReporterUploadTest, ReplyIsTheFirst96BytesAfterTheHeadEnd)
{
    struct Row
    {
        const char* label;
        std::string answer;
        bool ok;
    };
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 96\r\n\r\n";
    const std::string body(96, 'R');
    const Row rows[] = {
        {"nothing", "", false},
        {"head end alone", "\r\n\r\n", false},
        {"no head end", body + body, false},
        {"95 body bytes", head + body.substr(1), false},
        {"96 body bytes", head + body, true},
        {"longer body", head + body + "tail", true},
        {"head end inside a short body decides", head + "\r\n\r\n" + body.substr(5), false},
        {"head end at the very start", "\r\n\r\n" + body, true},
    };
    for (const Row& row : rows) {
        ZrCrashReporter reporter;
        std::vector<u8> bytes(row.answer.begin(), row.answer.end());
        EXPECT_EQ(reporter.ReadReply(bytes.data(), static_cast<u32>(bytes.size())), row.ok) << row.label;
        if (row.ok) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(reporter.GetReply()), 96), body) << row.label;
        }
    }
    ZrCrashReporter reporter;
    EXPECT_FALSE(reporter.ReadReply(nullptr, 200));
}

//-----------------------------------------------------------------------------
// The report window on a virtual display
//-----------------------------------------------------------------------------

namespace
{
// A binary PPM (P6) screenshot: width, height and RGB bytes; empty when the file is not one.
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::string rgb;

    bool Load(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maximum = 0;
        in >> magic >> width >> height >> maximum;
        in.get();
        if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0)
            return false;
        rgb.resize(size_t(width) * size_t(height) * 3);
        in.read(rgb.data(), std::streamsize(rgb.size()));
        return in.gcount() == std::streamsize(rgb.size());
    }
    u32 At(int x, int y) const
    {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return (u32(u8(rgb[i])) << 16) | (u32(u8(rgb[i + 1])) << 8) | u32(u8(rgb[i + 2]));
    }
    // Pixels of the rectangle darker than mid-grey.
    int CountDark(int x, int y, int w, int h) const
    {
        int dark = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                dark += (At(i, j) >> 16) < 0x60 && ((At(i, j) >> 8) & 0xFF) < 0x60;
        return dark;
    }
};

bool WaitForPage(u32 page)
{
    for (int wait = 0; wait < 400; ++wait) {
        if (ZrPlatformGetReportPage() == page)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TakeScreenshot(const std::string& display, const std::string& path)
{
    i32 code = -1;
    return ZrPlatformRunProcess({"import", "-window", "root", "-depth", "8", path}, nullptr, {"DISPLAY=" + display}, nullptr, &code,
                                nullptr) &&
           code == 0;
}
} // namespace

TEST_F(CrashReporterTest, TheWindowSendsWhatWasTypedWhenSendIsClicked)
{
    if (!ZrXvfbDisplay::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed: the report window cannot be opened on a virtual display";
    ZrXvfbDisplay display;
    ASSERT_TRUE(display.IsReady()) << "Xvfb did not start on any free display number";
    const std::string dump = MakeFile("dmpWIN001", "window dump");
    LoopbackEndpoint endpoint(2, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    const std::string dialogShot = (m_kTmp / "report_window.ppm").string();
    const std::string thanksShot = (m_kTmp / "report_thanks.ppm").string();
    const std::string typedShot = (m_kTmp / "report_typed.ppm").string();
    std::atomic<bool> typedShotTaken{false};
    const char* const keep = ZrPlatformGetEnvironment("BTV_TEST_SCREENSHOT_DIR");

    // The window runs on this thread; a driver clicks and types into it as a user would.
    std::atomic<bool> dialogShown{false}, dialogShotTaken{false}, thanksShown{false};
    std::thread driver([&] {
        if (!WaitForPage(ZR_REPORT_PAGE_DIALOG))
            return;
        dialogShown = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400)); // drawn at least once
        dialogShotTaken = TakeScreenshot(display.GetName(), dialogShot);
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_DESCRIPTION);
        ZrPlatformPushReportText("The match froze at half t");
        ZrPlatformPushReportKey(2); // Backspace
        ZrPlatformPushReportText("time, \u00e9t\u00e9 2013");
        ZrPlatformPushReportKey(1); // Escape does nothing
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_EMAIL);
        ZrPlatformPushReportText("fan@example.org");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        typedShotTaken = TakeScreenshot(display.GetName(), typedShot);
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_SEND);
        if (!WaitForPage(ZR_REPORT_PAGE_THANKS))
            return;
        thanksShown = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TakeScreenshot(display.GetName(), thanksShot);
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_THANKS_OK);
    });
    const char* files[] = {dump.c_str()};
    const u32 result = ZrCrashReporter::ShowReport(files, 1, 7, nullptr, -1, -1);
    driver.join();
    ASSERT_TRUE(dialogShown) << "the report window never opened";
    EXPECT_EQ(result, ZrCrashReporter::RESULT_SENT);
    EXPECT_TRUE(thanksShown);

    const std::vector<Request>& requests = endpoint.Wait();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Field("f0"), Utf16Le(u"The match froze at half time, \u00e9t\u00e9 2013"));
    EXPECT_EQ(requests[1].Field("f1"), Utf16Le(u"fan@example.org"));
    EXPECT_EQ(requests[1].Field("dmpWIN001"), "window dump");

    // The screenshot shows the dialog centred on the 1024 x 768 screen: the white banner with the bold apology in
    // dark text, the grey face below it, the boxes and the buttons with their labels.
    ASSERT_TRUE(dialogShotTaken);
    if (keep && *keep)
        std::filesystem::copy_file(dialogShot, std::string(keep) + "/report_window.ppm",
                                   std::filesystem::copy_options::overwrite_existing);
    Screenshot shot;
    ASSERT_TRUE(shot.Load(dialogShot));
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 768);
    const int left = (1024 - 540) / 2, top = (768 - 404) / 2;
    EXPECT_EQ(shot.At(left + 530, top + 5), 0xFFFFFFu);   // banner
    EXPECT_EQ(shot.At(left + 530, top + 90), 0xF0F0F0u);  // face
    EXPECT_EQ(shot.At(left + 5, top + 5 - 10), 0x000000u); // the screen outside the window
    EXPECT_GT(shot.CountDark(left + 20, top + 14, 500, 56), 300);   // the apology
    EXPECT_GT(shot.CountDark(left + 20, top + 94, 500, 30), 150);   // the request
    EXPECT_EQ(shot.CountDark(left + 250, top + 140, 260, 80), 0);   // the description box is blank but for its hint
    EXPECT_GT(shot.CountDark(left + 242, top + 352, 130, 34), 40);  // "Send report"
    EXPECT_EQ(shot.At(left + 242, top + 352), 0x3478C6u);           // the default button's frame
    EXPECT_GT(shot.CountDark(left + 390, top + 352, 130, 34), 30);  // "Cancel"
    // Typed: the description in dark text where the grey hint was, the focus moved to the e-mail box.
    ASSERT_TRUE(typedShotTaken);
    Screenshot typed;
    ASSERT_TRUE(typed.Load(typedShot));
    EXPECT_GT(typed.CountDark(left + 25, top + 130, 300, 20), 100);
    EXPECT_GT(typed.CountDark(left + 25, top + 276, 200, 20), 60);
    EXPECT_EQ(typed.At(left + 20, top + 272), 0x3478C6u); // the focused box's frame
    if (keep && *keep)
        std::filesystem::copy_file(typedShot, std::string(keep) + "/report_typed.ppm",
                                   std::filesystem::copy_options::overwrite_existing);
    if (keep && *keep && std::filesystem::exists(thanksShot))
        std::filesystem::copy_file(thanksShot, std::string(keep) + "/report_thanks.ppm",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(CrashReporterTest, ClosingTheWindowSendsNothingWithTheDetailsOpen)
{
    if (!ZrXvfbDisplay::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed: the report window cannot be opened on a virtual display";
    ZrXvfbDisplay display;
    ASSERT_TRUE(display.IsReady()) << "Xvfb did not start on any free display number";
    const std::string dump = MakeFile("dmpWIN002", "d");
    LoopbackEndpoint endpoint(0, EndpointScript());
    ZrPlatformSetEnvironment("BTV_CRASH_ENDPOINT", endpoint.Address().c_str());
    std::atomic<bool> shown{false};
    std::thread driver([&] {
        if (!WaitForPage(ZR_REPORT_PAGE_DIALOG))
            return;
        shown = true;
        // The details window opens beside it; closing the report window still only cancels.
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_DETAILS);
        ZrPlatformPushReportClick(ZR_REPORT_CONTROL_EMAIL);
        ZrPlatformPushReportText("typed@example.org");
        ZrPlatformPushReportClose();
    });
    const char* files[] = {dump.c_str()};
    EXPECT_EQ(ZrCrashReporter::ShowReport(files, 1, 7, nullptr, -1, -1), ZrCrashReporter::RESULT_CANCELLED);
    driver.join();
    EXPECT_TRUE(shown);
    EXPECT_EQ(endpoint.Wait().size(), 0u);
}
