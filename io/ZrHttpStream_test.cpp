// ZrHttpStream tests: requests and replies exchanged with a server thread on 127.0.0.1, the multipart form, and
// the reply-head parser fed from memory (status line, headers, parameters, bounds).
#include "io/ZrHttpStream.h"

#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "io/ZrLoopbackServer.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
struct HttpStreamTest : testing::Test
{
    void SetUp() override
    {
        ZrLogger::Create();
        ZrNetworkStartup();
    }
};

std::string Text(const ZrString8& text)
{
    return std::string(text.CStr(), text.Length());
}

std::string UrlFor(u16 port, const char* rest)
{
    return "http://127.0.0.1:" + std::to_string(port) + rest;
}

// Reads the whole body in small pieces; bounded by the byte count.
std::string ReadBody(ZrHttpStream& stream)
{
    std::string body;
    char buffer[3];
    for (int i = 0; i < 100000 && !stream.IsAtEnd(); ++i) {
        u64 got = stream.Read(buffer, sizeof(buffer));
        body.append(buffer, static_cast<size_t>(got));
        if (got == 0)
            break;
    }
    return body;
}

bool ParseHead(ZrHttpStream& stream, const std::string& head)
{
    ZrMemStream source(head.data(), head.size());
    return stream.ReadReplyHead(source);
}
} // namespace

TEST_F(HttpStreamTest, GetWithLengthReadsTheBody)
{
    std::string request, expected;
    {
        ZrLoopbackServer server([&request](ZrSocketHandle peer) {
            request = ZrLoopbackServer::ReceiveUntil(peer, "\r\n\r\n");
            ZrLoopbackServer::SendAll(peer, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello-and-more");
        });
        ZrHttpStream stream;
        stream.SetUrl(ZrUrl(UrlFor(server.GetPort(), "/dir/a%20b?q=x+y").c_str()));
        ASSERT_TRUE(stream.Connect(5000)) << stream.GetError();
        EXPECT_EQ(stream.GetRemainingLength(), 5u);
        EXPECT_EQ(ReadBody(stream), "hello");
        EXPECT_TRUE(stream.IsAtEnd());
        EXPECT_TRUE(stream.IsSuccess());
        stream.Disconnect();
        expected = "GET /dir/a%20b?q=x+y HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.GetPort()) +
                   "\r\nAccept-Encoding: q=1.0, identity; q=0\r\nConnection: Close\r\nUser-Agent: " +
                   ZrGetHttpUserAgent() + "\r\n\r\n";
    } // the server thread has finished here
    EXPECT_EQ(request, expected);
}

TEST_F(HttpStreamTest, WithoutALengthTheBodyRunsUntilTheServerCloses)
{
    ZrLoopbackServer server([](ZrSocketHandle peer) {
        ZrLoopbackServer::ReceiveUntil(peer, "\r\n\r\n");
        ZrLoopbackServer::SendAll(peer, "HTTP/1.0 200 OK\r\nServer: test\r\n\r\nabcdefgh");
    });
    ZrHttpStream stream;
    stream.SetUrl(ZrUrl(UrlFor(server.GetPort(), "/").c_str()));
    ASSERT_TRUE(stream.Connect(5000));
    EXPECT_EQ(stream.GetRemainingLength(), ZrHttpStream::UNKNOWN_LENGTH);
    EXPECT_EQ(ReadBody(stream), "abcdefgh");
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_TRUE(stream.IsSuccess());
}

TEST_F(HttpStreamTest, ErrorAndBadRepliesFailTheConnect)
{
    struct Row
    {
        const char* reply;
        u32 error;
    };
    const Row rows[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", ZrHttpStream::ERR_ERROR_REPLY},
        {"\r\nHTTP/1.1 200 OK\r\n\r\n", ZrHttpStream::ERR_BAD_REPLY},
        {"HTTP/1.1 200 OK\r\nContent-Len", ZrHttpStream::ERR_BAD_REPLY},
    };
    for (const Row& row : rows) {
        std::string reply = row.reply;
        ZrLoopbackServer server([&reply](ZrSocketHandle peer) {
            ZrLoopbackServer::ReceiveUntil(peer, "\r\n\r\n");
            ZrLoopbackServer::SendAll(peer, reply);
        });
        ZrHttpStream stream;
        stream.SetUrl(ZrUrl(UrlFor(server.GetPort(), "/").c_str()));
        EXPECT_FALSE(stream.Connect(5000)) << row.reply;
        EXPECT_EQ(stream.GetError(), row.error) << row.reply;
        EXPECT_FALSE(stream.GetSocket().IsConnected());
        char c;
        EXPECT_EQ(stream.Read(&c, 1), 0u);
        EXPECT_NE(stream.GetErrorMessage(), nullptr);
    }
}

TEST_F(HttpStreamTest, NobodyListeningTakesTheSocketError)
{
    u16 port = 0;
    ZrPlatformSocketClose(ZrPlatformSocketListenLoopback(&port));
    ZrHttpStream stream;
    stream.SetUrl(ZrUrl(UrlFor(port, "/").c_str()));
    EXPECT_FALSE(stream.Connect(5000));
    EXPECT_EQ(stream.GetError(), ZrSocketStream::ERR_HOST_NOT_REACHABLE);
}

TEST_F(HttpStreamTest, ThroughAProxyTheTargetIsAbsoluteAndPort80IsNotSent)
{
    std::string request;
    {
        ZrLoopbackServer proxy([&request](ZrSocketHandle peer) {
            request = ZrLoopbackServer::ReceiveUntil(peer, "\r\n\r\n");
            ZrLoopbackServer::SendAll(peer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        });
        // The origin's name is never resolved: only the proxy on this machine is reached.
        ZrHttpStream stream;
        stream.SetUrl(ZrUrl("http://example.com/x"));
        stream.SetProxy(ZrConstString8("127.0.0.1"), proxy.GetPort());
        ASSERT_TRUE(stream.Connect(5000));
        EXPECT_TRUE(stream.IsAtEnd());
    }
    EXPECT_EQ(request.rfind("GET http://example.com:80/x HTTP/1.1\r\nHost: example.com\r\n", 0), 0u) << request;
}

TEST_F(HttpStreamTest, PostWithoutPartsSendsOnlyTheClosingLine)
{
    std::string request;
    ZrHttpStream stream;
    std::string closing = Text(stream.GetBoundary());
    ZrLoopbackServer server([&request, closing](ZrSocketHandle peer) {
        request = ZrLoopbackServer::ReceiveUntil(peer, "--" + closing + "--\r\n");
        ZrLoopbackServer::SendAll(peer, "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    stream.SetUrl(ZrUrl(UrlFor(server.GetPort(), "/up").c_str()));
    stream.SetMethod(ZrHttpStream::POST);
    ASSERT_TRUE(stream.Connect(5000));
    EXPECT_EQ(ReadBody(stream), "ok");
    std::string body = "--" + closing + "--\r\n";
    std::string tail = "Content-Type: multipart/form-data; boundary=" + closing +
                       "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    EXPECT_EQ(request.rfind("POST /up HTTP/1.1\r\n", 0), 0u);
    ASSERT_GE(request.size(), tail.size());
    EXPECT_EQ(request.substr(request.size() - tail.size()), tail);
}

TEST_F(HttpStreamTest, FormPartsEncodeTheirNamesAndKeepEveryByte)
{
    ZrHttpStream stream;
    std::string b = Text(stream.GetBoundary());
    stream.AddPostValue(ZrConstString8("title"), "v1", 2);
    EXPECT_EQ(stream.GetMethod(), ZrHttpStream::POST);
    const char data[] = {'a', 0, 'b', 0};
    stream.AddPostBuffer(ZrConstString8("file"), ZrConstString16(u"r\u00e9sum\u00e9 1.txt"), data, 4,
                         ZrConstString8("text/plain"));
    stream.AddPostBuffer(ZrConstString8("plain"), ZrConstString16(u"log.txt"), "", 0, ZrConstString8("x/y"));
    std::string expected = "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"title\"\r\nContent-Length: 2\r\n\r\nv1\r\n"
                           "--" + b +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename*=UTF-8''r%C3%A9sum%C3%A9%201.txt"
                           "\r\nContent-Length: 4\r\nContent-Type: text/plain\r\n\r\n" +
                           std::string(data, 4) + "\r\n--" + b +
                           "\r\nContent-Disposition: form-data; name=\"plain\"; filename=\"log.txt\""
                           "\r\nContent-Length: 0\r\nContent-Type: x/y\r\n\r\n\r\n";
    EXPECT_EQ(Text(stream.GetFormBody()), expected);
}

TEST_F(HttpStreamTest, PostStreamReadsTheSourceInChunks)
{
    std::string big(2500, 'z');
    big[1024] = 0;
    ZrMemStream source(big.data(), big.size());
    ZrHttpStream stream;
    stream.AddPostStream(ZrConstString8("f"), ZrConstString16(u"b.bin"), source);
    std::string form = Text(stream.GetFormBody());
    EXPECT_NE(form.find("Content-Length: 2500\r\nContent-Type: application/octet-stream\r\n\r\n" + big + "\r\n"),
              std::string::npos);
}

TEST_F(HttpStreamTest, BoundaryHasTheFixedShape)
{
    ZrHttpStream a, b;
    std::string first = Text(a.GetBoundary());
    EXPECT_EQ(first.rfind("---BOUNDARY---", 0), 0u);
    EXPECT_EQ(first.substr(first.size() - 3), "---");
    EXPECT_NE(first, Text(b.GetBoundary()));
    EXPECT_GE(first.size(), 14u + 3 * (8 + 3));
}

TEST_F(HttpStreamTest, ReplyHeadersAndParameters)
{
    ZrHttpStream stream;
    ASSERT_TRUE(ParseHead(stream, "HTTP/1.1 200 OK\r\n"
                                  "Content-Type: text/html; charset=\"utf-8\"\r\n"
                                  "Content-Disposition: attachment; filename=a.txt; filename*=UTF-8''%C3%A9.txt\r\n"
                                  "content-length: 5\r\n"
                                  "Content-Length: 9\r\n"
                                  "X-Odd: v; ; =; k\r\n"
                                  "\r\nbody"));
    EXPECT_EQ(stream.GetRemainingLength(), 5u);
    EXPECT_EQ(stream.GetHeaderCount(), 4u);
    const ZrHttpStream::Header* type = stream.FindHeader("CONTENT-TYPE");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->m_strValue == "text/html");
    ASSERT_NE(type->FindParameter("charset"), nullptr);
    EXPECT_TRUE(*type->FindParameter("charset") == u"utf-8");
    const ZrHttpStream::Header* disposition = stream.FindHeader("content-disposition");
    ASSERT_NE(disposition, nullptr);
    ASSERT_NE(disposition->FindParameter("filename"), nullptr);
    EXPECT_TRUE(*disposition->FindParameter("filename") == u"\u00e9.txt");
    const ZrHttpStream::Header* odd = stream.FindHeader("x-odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_NE(odd->FindParameter("k"), nullptr);
}

TEST_F(HttpStreamTest, MalformedHeadsAreRefused)
{
    struct Row
    {
        std::string head;
        bool ok;
        u64 remaining;
    };
    const Row rows[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n", true, ZrHttpStream::UNKNOWN_LENGTH},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n", true, ZrHttpStream::UNKNOWN_LENGTH},
        {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", false, 0},
        {"HTTP/1.1 200 OK\r\nA: " + std::string(ZrHttpStream::MAX_LINE_LENGTH, 'x') + "\r\n\r\n", false, 0},
        {"HTTP/1.1 200 OK\r\nA: b" + std::string(ZrHttpStream::MAX_PARAMETERS + 1, ';') + "\r\n\r\n", false, 0},
        {std::string("HTTP/1.1\0 200 OK\r\n\r\n", 21), true, ZrHttpStream::UNKNOWN_LENGTH},
        {"HTTP/1.1 200 OK\n\n", true, ZrHttpStream::UNKNOWN_LENGTH},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        ZrHttpStream stream;
        EXPECT_EQ(ParseHead(stream, row.head), row.ok) << row.head.substr(0, 60);
        if (row.ok) {
            EXPECT_EQ(stream.GetRemainingLength(), row.remaining) << row.head.substr(0, 60);
        } else {
            EXPECT_EQ(stream.GetError(), ZrHttpStream::ERR_BAD_REPLY) << row.head.substr(0, 60);
        }
    }
    std::string many = "HTTP/1.1 200 OK\r\n";
    for (u32 i = 0; i <= ZrHttpStream::MAX_HEADERS; ++i)
        many += "H" + std::to_string(i) + ": v\r\n";
    ZrHttpStream stream;
    EXPECT_FALSE(ParseHead(stream, many + "\r\n"));
}

TEST_F(HttpStreamTest, WritingIsAnAccessViolation)
{
    ZrHttpStream stream;
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.GetError(), ZrStream::ERR_ACCESS_ERROR);
    EXPECT_TRUE(stream.IsSequential());
}
