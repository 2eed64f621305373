// ZrSocketStream tests, all against a server thread on 127.0.0.1: connecting, whole-count transfers, the peer
// closing in the middle of a read, time-outs and the error codes of a closed or unset stream.
#include "io/ZrSocketStream.h"

#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "io/ZrLoopbackServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace
{
struct SocketStreamTest : testing::Test
{
    void SetUp() override
    {
        ZrLogger::Create();
        ZrNetworkStartup();
    }
};

ZrSocketStream* MakeClient(u16 port)
{
    ZrSocketStream* stream = new ZrSocketStream();
    ZrRefObject::AddRef(stream);
    stream->SetHost(ZrConstString8("127.0.0.1"));
    stream->SetPort(port);
    return stream;
}
} // namespace

TEST_F(SocketStreamTest, WithoutAHostNothingConnectsAndNothingFails)
{
    ZrSocketStream stream;
    EXPECT_FALSE(stream.Connect());
    EXPECT_EQ(stream.GetError(), 0u);
    EXPECT_EQ(stream.GetReceiveTimeout(), 5000u);
    EXPECT_EQ(stream.GetSendTimeout(), 5000u);
    EXPECT_FALSE(stream.Close());
    char c;
    EXPECT_EQ(stream.Read(&c, 0), 0u);
    EXPECT_EQ(stream.GetError(), ZrSocketStream::ERR_NOT_INITIALIZED);
}

TEST_F(SocketStreamTest, SetHostMarksANameToResolve)
{
    ZrSocketStream stream;
    stream.SetHost(ZrConstString8("localhost"));
    EXPECT_EQ(stream.GetState(), 3u);
}

TEST_F(SocketStreamTest, NobodyListeningIsNotReachable)
{
    u16 port = 0;
    ZrSocketHandle listener = ZrPlatformSocketListenLoopback(&port);
    ASSERT_NE(listener, ZR_INVALID_SOCKET);
    ZrPlatformSocketClose(listener); // the port is free again and refuses connections
    ZrSocketStream stream;
    stream.SetHost(ZrConstString8("127.0.0.1"));
    stream.SetPort(port);
    EXPECT_FALSE(stream.Connect());
    EXPECT_EQ(stream.GetError(), ZrSocketStream::ERR_HOST_NOT_REACHABLE);
    EXPECT_TRUE(stream.IsAtEnd());
}

TEST_F(SocketStreamTest, RoundTripThroughLocalhost)
{
    ZrLoopbackServer server([](ZrSocketHandle peer) {
        std::string got = ZrLoopbackServer::ReceiveUntil(peer, "ping");
        ZrLoopbackServer::SendAll(peer, std::string("pong\0!", 6));
    });
    ASSERT_TRUE(server.IsListening());
    ZrSocketStream stream;
    stream.SetHost(ZrConstString8("localhost"));
    stream.SetPort(server.GetPort());
    ASSERT_TRUE(stream.Connect());
    EXPECT_EQ(stream.GetAddress(), 0x7F000001u);
    EXPECT_TRUE(stream.GetPath().ToString16() == u"localhost");
    EXPECT_TRUE(stream.IsSequential());
    EXPECT_EQ(stream.Write("ping", 4), 4u);
    char reply[6] = {};
    EXPECT_EQ(stream.Read(reply, 6), 6u);
    EXPECT_EQ(std::string(reply, 6), std::string("pong\0!", 6));
    EXPECT_TRUE(stream.IsSuccess());
    EXPECT_TRUE(stream.Close());
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_FALSE(stream.Close());
}

TEST_F(SocketStreamTest, PeerClosingMidReadReturnsWhatArrived)
{
    ZrLoopbackServer server([](ZrSocketHandle peer) { ZrLoopbackServer::SendAll(peer, "hello"); });
    ZrSocketStream* stream = MakeClient(server.GetPort());
    ASSERT_TRUE(stream->Connect());
    char buffer[16];
    EXPECT_EQ(stream->Read(buffer, sizeof(buffer)), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_TRUE(stream->IsAtEnd());
    EXPECT_TRUE(stream->IsSuccess());
    EXPECT_EQ(stream->Read(buffer, 1), 0u);
    EXPECT_EQ(stream->GetError(), ZrSocketStream::ERR_CONNECTION_LOST);
    ZrRefObject::Release(stream);
}

TEST_F(SocketStreamTest, WritingNothingToAClosedStreamStillReportsTheLoss)
{
    ZrLoopbackServer server([](ZrSocketHandle) {});
    ZrSocketStream* stream = MakeClient(server.GetPort());
    ASSERT_TRUE(stream->Connect());
    EXPECT_TRUE(stream->Close());
    EXPECT_EQ(stream->Write("x", 0), 0u);
    EXPECT_EQ(stream->GetError(), ZrSocketStream::ERR_CONNECTION_LOST);
    ZrRefObject::Release(stream);
}

TEST_F(SocketStreamTest, AReceiveTimeOutLosesTheConnection)
{
    std::atomic<bool> done{false};
    ZrLoopbackServer server([&done](ZrSocketHandle) {
        for (int i = 0; i < 500 && !done.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    ZrSocketStream* stream = MakeClient(server.GetPort());
    ASSERT_TRUE(stream->Connect());
    EXPECT_TRUE(stream->SetReceiveTimeout(100));
    char c;
    EXPECT_EQ(stream->Read(&c, 1), 0u);
    EXPECT_TRUE(stream->IsAtEnd());
    EXPECT_EQ(stream->GetError(), ZrSocketStream::ERR_CONNECTION_LOST);
    done = true;
    ZrRefObject::Release(stream);
}

TEST_F(SocketStreamTest, NoSizePositionOrSeek)
{
    ZrSocketStream stream;
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetError(), ZrStream::ERR_NOT_SUPPORTED);
    EXPECT_FALSE(stream.Seek(0, 0));
    EXPECT_NE(stream.GetErrorMessage(), nullptr);
}
