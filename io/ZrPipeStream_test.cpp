// ZrPipeStream tests: no endpoint, mode checks, broken pipes and closing, over an in-memory endpoint.
#include "io/ZrPipeStream.h"

#include "core/ZrAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace
{
struct ZrFakePipeState
{
    std::string data;
    bool broken = false;
    bool closeFails = false;
    int closes = 0;
    int reads = 0;
};

class ZrFakeEndpoint : public ZrPipeEndpoint
{
public:
    explicit ZrFakeEndpoint(ZrFakePipeState* state)
        : m_pState(state)
    {
    }
    u64 Read(void* buffer, u64 count) override
    {
        ++m_pState->reads;
        u64 n = std::min<u64>(count, m_pState->data.size());
        std::memcpy(buffer, m_pState->data.data(), n);
        m_pState->data.erase(0, n);
        return n;
    }
    u64 Write(const void* buffer, u64 count) override
    {
        if (m_pState->broken)
            return 0;
        m_pState->data.append(static_cast<const char*>(buffer), count);
        return count;
    }
    bool Close() override
    {
        ++m_pState->closes;
        return !m_pState->closeFails;
    }
    bool IsBroken() override { return m_pState->broken; }

private:
    ZrFakePipeState* m_pState;
};

ZrPipeEndpoint* MakeEndpoint(ZrFakePipeState* state)
{
    return new (ZrAllocator::Alloc(sizeof(ZrFakeEndpoint), alignof(ZrFakeEndpoint))) ZrFakeEndpoint(state);
}
} // namespace

TEST(ZrPipeStreamTest, NoEndpointIsAccessViolation)
{
    ZrPipeStream pipe;
    u8 buf[4];
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_EQ(pipe.Read(buf, 4), 0u);
    EXPECT_EQ(pipe.GetError(), 0x01000009u);
    EXPECT_EQ(std::u16string(pipe.GetErrorMessage()), u"An open mode violation has been attempted");
    EXPECT_TRUE(pipe.Close());
    EXPECT_TRUE(pipe.IsSequential());
}

TEST(ZrPipeStreamTest, ReadsUntilBroken)
{
    ZrFakePipeState state;
    state.data = "abcdef";
    {
        ZrPipeStream pipe(MakeEndpoint(&state), ZrPipeStream::MODE_READ);
        char buf[8] = {};
        EXPECT_EQ(pipe.Read(buf, 0), 0u);
        EXPECT_EQ(state.reads, 0);
        EXPECT_EQ(pipe.Read(buf, 4), 4u);
        EXPECT_TRUE(pipe.IsSuccess());
        EXPECT_FALSE(pipe.IsAtEnd());
        // A short read on a healthy pipe is no error.
        EXPECT_EQ(pipe.Read(buf, 4), 2u);
        EXPECT_TRUE(pipe.IsSuccess());
        state.broken = true;
        EXPECT_EQ(pipe.Read(buf, 4), 0u);
        EXPECT_EQ(pipe.GetError(), u32(ZrPipeStream::ERR_BROKEN_PIPE));
        EXPECT_TRUE(pipe.IsAtEnd());
        EXPECT_EQ(std::u16string(pipe.GetErrorMessage()), u"The other side of the pipe has closed the connection");
        // Writing to a read-only pipe leaves the first error.
        EXPECT_EQ(pipe.Write("x", 1), 0u);
        EXPECT_EQ(pipe.GetError(), u32(ZrPipeStream::ERR_BROKEN_PIPE));
        EXPECT_EQ(pipe.GetSize(), 0u);
    }
    EXPECT_EQ(state.closes, 1);
}

TEST(ZrPipeStreamTest, WriteOnlyAndFailedClose)
{
    ZrFakePipeState state;
    state.closeFails = true;
    ZrPipeStream pipe(MakeEndpoint(&state), ZrPipeStream::MODE_WRITE);
    EXPECT_EQ(pipe.Write("abc", 3), 3u);
    EXPECT_EQ(state.data, "abc");
    char buf[2];
    EXPECT_EQ(pipe.Read(buf, 2), 0u);
    EXPECT_EQ(pipe.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
    EXPECT_FALSE(pipe.Seek(0, 0));
    EXPECT_FALSE(pipe.Close());
    EXPECT_FALSE(pipe.IsOpen());
    EXPECT_TRUE(pipe.Close());
    EXPECT_EQ(state.closes, 1);
}

TEST(ZrPipeStreamTest, FailedCloseSetsCloseError)
{
    ZrFakePipeState state;
    state.closeFails = true;
    ZrPipeStream pipe(MakeEndpoint(&state), ZrPipeStream::MODE_READ | ZrPipeStream::MODE_WRITE);
    EXPECT_FALSE(pipe.Close());
    EXPECT_EQ(pipe.GetError(), u32(ZrPipeStream::ERR_CLOSE_ERROR));
    EXPECT_EQ(std::u16string(pipe.GetErrorMessage()), u"A pipe could not be closed");
}
