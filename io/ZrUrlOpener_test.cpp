// ZrUrlOpener tests: the scheme picks the stream (any case, whole text), file URLs open through the file system
// and HTTP URLs connect to a server thread on 127.0.0.1.
#include "io/ZrUrlOpener.h"

#include "core/ZrNetwork.h"
#include "io/ZrFileStream.h"
#include "io/ZrHttpStream.h"
#include "io/ZrLoopbackServer.h"
#include "io/ZrTempFolderFixture.h"

#include <string>

namespace
{
class UrlOpenerTest : public ZrTempFolderFixture
{
};
} // namespace

TEST_F(UrlOpenerTest, FileUrlsWriteAndReadBack)
{
    {
        ZrRefPtr<ZrStream> out = ZrUrlOpener::OpenWrite(ZrUrl("FILE:///note.txt"));
        ASSERT_TRUE(out.Get() != nullptr);
        EXPECT_TRUE(out->IsSuccess());
        EXPECT_EQ(out->Write("abc", 3), 3u);
    }
    ZrRefPtr<ZrStream> in = ZrUrlOpener::OpenRead(ZrUrl("file:///note.txt"));
    ASSERT_TRUE(in.Get() != nullptr);
    char buffer[4] = {};
    EXPECT_EQ(in->Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer), "abc");
    EXPECT_EQ(in->Write("x", 1), 0u);
    EXPECT_EQ(in->GetError(), ZrStream::ERR_ACCESS_ERROR);
}

TEST_F(UrlOpenerTest, OtherSchemesOpenNothing)
{
    const char* urls[] = {"https://host/a", "ftp://host/a", "httpx://host/a", "htt://host/a", "nothing"};
    for (const char* url : urls)
        EXPECT_TRUE(ZrUrlOpener::OpenRead(ZrUrl(url)).Get() == nullptr) << url;
    EXPECT_TRUE(ZrUrlOpener::OpenWrite(ZrUrl("http://host/a")).Get() == nullptr);
}

TEST_F(UrlOpenerTest, AFileUrlWithInvalidPartsIsABadPathFormat)
{
    const char* urls[] = {"file:///C:/x.txt", "file://bad_host/x", "file:///a%zz"};
    for (const char* url : urls) {
        ZrRefPtr<ZrStream> stream = ZrUrlOpener::OpenRead(ZrUrl(url));
        ASSERT_TRUE(stream.Get() != nullptr) << url;
        EXPECT_EQ(stream->GetError(), ZrFileStream::ERR_BAD_PATH_FORMAT) << url;
    }
    ZrFileStream wrongScheme(ZrUrl("http://host/x"), ZrFileStream::READ_ONLY);
    EXPECT_EQ(wrongScheme.GetError(), ZrFileStream::ERR_BAD_PATH_FORMAT);
}

TEST_F(UrlOpenerTest, HttpInCapitalsOpensAnHttpStream)
{
    ZrNetworkStartup();
    ZrLoopbackServer server([](ZrSocketHandle peer) {
        ZrLoopbackServer::ReceiveUntil(peer, "\r\n\r\n");
        ZrLoopbackServer::SendAll(peer, "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndata");
    });
    std::string url = "HTTP://127.0.0.1:" + std::to_string(server.GetPort()) + "/f";
    ZrRefPtr<ZrStream> stream = ZrUrlOpener::OpenRead(ZrUrl(url.c_str()));
    ASSERT_TRUE(stream.Get() != nullptr);
    EXPECT_TRUE(stream->IsSuccess());
    char buffer[8] = {};
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer)), 4u);
    EXPECT_EQ(std::string(buffer), "data");
    EXPECT_TRUE(stream->IsSequential());
}

TEST_F(UrlOpenerTest, AFailedHttpConnectionStillGivesTheStream)
{
    ZrNetworkStartup();
    u16 port = 0;
    ZrPlatformSocketClose(ZrPlatformSocketListenLoopback(&port));
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    ZrRefPtr<ZrStream> stream = ZrUrlOpener::OpenRead(ZrUrl(url.c_str()));
    ASSERT_TRUE(stream.Get() != nullptr);
    EXPECT_EQ(stream->GetError(), ZrSocketStream::ERR_HOST_NOT_REACHABLE);
}
