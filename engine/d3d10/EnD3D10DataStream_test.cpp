// EnD3D10DataStream_test: data streams on the recording device: the buffer description each usage and access mask
// give, the immutable buffer made at the first update and re-made after a tool write, dynamic uploads by discard,
// system-memory-only streams and the lock policies.
#include "engine/d3d10/EnD3D10DataStream.h"

#include "engine/d3d10/EnD3D10Renderer.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnStreamRoundTrip.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace
{
class EnD3D10DataStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pDevice = m_spRenderer->GetD3DDevice();
        ASSERT_NE(nullptr, dynamic_cast<EnD3D10DataStreamFactory*>(EnDataStreamFactory::Get()));
        m_kFloat4.AddElement(EnDataStreamElement::F_FLOAT32_4);
    }
    void TearDown() override
    {
        m_spRenderer.Release();
        EXPECT_EQ(nullptr, EnDataStreamFactory::Get()) << "the renderer's factory goes with it";
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnD3D10DataStream* Make(u8 access, u32 usage, u32 count = 4)
    {
        return static_cast<EnD3D10DataStream*>(EnDataStream::CreateDataStream(m_kFloat4, count, access, usage));
    }
    // The buffer's bytes, copied out through a staging buffer of the test's own.
    std::vector<f32> Read(ID3D10Buffer* buffer)
    {
        D3D10_BUFFER_DESC desc{};
        buffer->GetDesc(&desc);
        desc.Usage = D3D10_USAGE_STAGING;
        desc.BindFlags = 0;
        desc.CPUAccessFlags = D3D10_CPU_ACCESS_READ;
        ID3D10Buffer* staging = nullptr;
        EXPECT_EQ(S_OK, m_pDevice->CreateBuffer(&desc, nullptr, &staging));
        std::vector<f32> out(desc.ByteWidth / 4);
        if (!staging)
            return out;
        m_pDevice->CopyResource(staging, buffer);
        void* data = nullptr;
        EXPECT_EQ(S_OK, staging->Map(D3D10_MAP_READ, 0, &data));
        if (data)
            std::memcpy(out.data(), data, desc.ByteWidth);
        staging->Unmap();
        staging->Release();
        return out;
    }
    static void Fill(EnDataStream* stream, u8 lock, f32 first)
    {
        f32* data = static_cast<f32*>(stream->Lock(lock));
        ASSERT_NE(nullptr, data);
        for (u32 i = 0; i < stream->GetSize() / 4; ++i)
            data[i] = first + f32(i);
        stream->Unlock(lock);
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    ID3D10Device* m_pDevice = nullptr;
    EnDataStreamElementSet m_kFloat4;
};

TEST(EnD3D10DataStreamDescTest, UsageAndAccessGiveTheBufferDescription)
{
    struct Case
    {
        u32 usage;
        u8 access;
        bool valid;
        D3D10_USAGE d3dUsage;
        u32 bind;
        u32 cpu;
    };
    const Case cases[] = {
        {1, 0x12, true, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0},
        {1, 0x02, true, D3D10_USAGE_IMMUTABLE, D3D10_BIND_VERTEX_BUFFER, 0}, // GPU read is added
        {2, 0x18, true, D3D10_USAGE_DYNAMIC, D3D10_BIND_CONSTANT_BUFFER, D3D10_CPU_ACCESS_WRITE},
        {0, 0x14, true, D3D10_USAGE_DEFAULT, D3D10_BIND_INDEX_BUFFER, 0},
        {1, 0x30, true, D3D10_USAGE_DEFAULT,
         D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_STREAM_OUTPUT | D3D10_BIND_SHADER_RESOURCE, 0},
        {3, 0x13, true, D3D10_USAGE_STAGING, 0, 0}, // GPU read is removed; a CPU write leaves no CPU access
        {3, 0x01, true, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE},
        {1, 0x10, false, D3D10_USAGE_DEFAULT, 0, 0},
        {0, 0x11, false, D3D10_USAGE_DEFAULT, 0, 0},
    };
    for (const Case& c : cases)
    {
        u8 access = c.access;
        EnD3D10DataStream::BufferDesc desc;
        const bool valid = EnD3D10DataStream::ComputeBufferDesc(access, c.usage, desc);
        EXPECT_EQ(c.valid, valid) << c.usage << " " << int(c.access);
        if (!valid || !c.valid)
            continue;
        EXPECT_EQ(c.d3dUsage, desc.m_eUsage) << c.usage << " " << int(c.access);
        EXPECT_EQ(c.bind, desc.m_uBindFlags) << c.usage << " " << int(c.access);
        EXPECT_EQ(c.cpu, desc.m_uCPUAccess) << c.usage << " " << int(c.access);
    }
    using S = EnD3D10DataStream;
    EXPECT_EQ(S::POLICY_NONE, S::ChooseLockPolicy(0x30, true));
    EXPECT_EQ(S::POLICY_COUNTING, S::ChooseLockPolicy(0x30, false)) << "an empty stream takes the last row";
    EXPECT_EQ(S::POLICY_CRITICAL_SECTION, S::ChooseLockPolicy(0x14, true));
    EXPECT_EQ(S::POLICY_INTERLOCKED, S::ChooseLockPolicy(0x18, true));
    EXPECT_EQ(S::POLICY_COUNTING, S::ChooseLockPolicy(0x12, true));
}

TEST_F(EnD3D10DataStreamTest, AStaticVertexStreamGetsAnImmutableBufferAtItsFirstUpdate)
{
    EnPointer<EnDataStream> owner(Make(EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC, 1));
    EnD3D10DataStream* stream = static_cast<EnD3D10DataStream*>(owner.Get());
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(D3D10_USAGE_IMMUTABLE, stream->GetD3DUsage());
    Fill(stream, EnDataStream::LOCK_WRITE, 1.0f);
    EXPECT_EQ(nullptr, stream->GetBuffer()) << "made at the first update";
    stream->UpdateBuffer(true);
    ASSERT_NE(nullptr, stream->GetBuffer());
    const std::vector<f32> first = Read(stream->GetBuffer());
    ASSERT_EQ(16u, first.size());
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(1.0f + f32(i), first[i]) << i;
    EXPECT_EQ(nullptr, stream->GetSystemCopy()) << "the static copy was released";
    EXPECT_EQ(nullptr, stream->Lock(EnDataStream::LOCK_WRITE));

    // A tool write goes through a staging copy and re-makes the immutable buffer with its bytes.
    Fill(stream, EnDataStream::LOCK_TOOL_WRITE | EnDataStream::LOCK_WRITE, 100.0f);
    ASSERT_NE(nullptr, stream->GetBuffer());
    const std::vector<f32> second = Read(stream->GetBuffer());
    EXPECT_EQ(100.0f, second[0]);
    EXPECT_EQ(115.0f, second[15]);
    const f32* read = static_cast<const f32*>(stream->Lock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(107.0f, read[7]);
    stream->Unlock(EnDataStream::LOCK_TOOL_READ | EnDataStream::LOCK_READ);
    EXPECT_FALSE(stream->IsLocked());
}

TEST_F(EnD3D10DataStreamTest, AConstantStreamIsDynamicAndUploadsByDiscard)
{
    EnPointer<EnDataStream> owner(Make(EnDataStream::ACCESS_CPU_WRITE_VOLATILE | EnDataStream::ACCESS_GPU_READ, 2));
    EnD3D10DataStream* stream = static_cast<EnD3D10DataStream*>(owner.Get());
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(D3D10_USAGE_DYNAMIC, stream->GetD3DUsage());
    EXPECT_EQ(u32(D3D10_CPU_ACCESS_WRITE), stream->GetCPUAccess());
    EXPECT_EQ(EnD3D10DataStream::POLICY_INTERLOCKED, stream->GetPolicy());
    Fill(stream, EnDataStream::LOCK_WRITE, 0.0f);
    stream->UpdateBuffer(true);
    ASSERT_NE(nullptr, stream->GetBuffer());
    EXPECT_NE(nullptr, stream->GetSystemCopy()) << "a volatile stream keeps its copy";
    Fill(stream, EnDataStream::LOCK_WRITE, 50.0f);
    EXPECT_TRUE(stream->IsDirty());
    stream->UpdateBuffer(true);
    EXPECT_EQ(u32(D3D10_MAP_WRITE_DISCARD), stream->GetLastMapType());
    EXPECT_EQ(53.0f, Read(stream->GetBuffer())[3]);
    EXPECT_FALSE(stream->IsDirty());
}

// Scene files save their meshes' streams as GPU read with CPU read (mask 17), which a created stream may not have:
// loaded, such a stream keeps its mask and its loaded data goes up in an immutable buffer at the first update.
TEST_F(EnD3D10DataStreamTest, AStreamOfASceneFileLoadsWithItsReadMaskIntoAnImmutableBuffer)
{
    const u8 mask = EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_GPU_READ;
    EXPECT_EQ(nullptr, Make(mask, EnDataStream::USAGE_VERTEX_INDEX)) << "made directly it is refused";
    EnPointer<EnDataStream> saved =
        EnDataStream::CreateDataStream(m_kFloat4, 2, mask, EnDataStream::USAGE_VERTEX_INDEX, true);
    ASSERT_NE(nullptr, saved.Get());
    auto* bytes = static_cast<f32*>(saved->Lock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE));
    ASSERT_NE(nullptr, bytes);
    for (u32 i = 0; i < 8; ++i)
        bytes[i] = f32(i) + 0.5f;
    saved->Unlock(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE);
    const std::vector<u8> file = EnSaveObjects({saved});
    ASSERT_FALSE(file.empty());
    EnStream stream;
    ASSERT_TRUE(EnLoadObjects(stream, file));
    ASSERT_EQ(1u, stream.GetObjectCount());
    auto* loaded = dynamic_cast<EnD3D10DataStream*>(stream.GetObjectAt(0));
    ASSERT_NE(nullptr, loaded) << "the renderer's factory made it";
    EXPECT_EQ(mask, loaded->GetAccessMask() & 0x3F);
    EXPECT_EQ(D3D10_USAGE_IMMUTABLE, loaded->GetD3DUsage());
    EXPECT_EQ(u32(D3D10_BIND_INDEX_BUFFER), loaded->GetBindFlags());
    loaded->UpdateBuffer(true);
    ASSERT_NE(nullptr, loaded->GetBuffer());
    const std::vector<f32> up = Read(loaded->GetBuffer());
    ASSERT_EQ(8u, up.size());
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(f32(i) + 0.5f, up[i]) << i;
    ASSERT_NE(nullptr, loaded->GetSystemCopy()) << "its CPU reads keep the copy";
    stream.Reset();
}

TEST_F(EnD3D10DataStreamTest, RefusedAndSystemMemoryStreams)
{
    EXPECT_EQ(nullptr, EnDataStream::CreateDataStream(m_kFloat4, 4, EnDataStream::ACCESS_GPU_READ, 1))
        << "exactly GPU read: nothing could fill it";
    EnPointer<EnDataStream> owner(
        Make(EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE, EnDataStream::USAGE_USER));
    EnD3D10DataStream* stream = static_cast<EnD3D10DataStream*>(owner.Get());
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(0u, stream->GetBindFlags());
    Fill(stream, EnDataStream::LOCK_WRITE, 3.0f);
    stream->UpdateBuffer(true);
    EXPECT_EQ(nullptr, stream->GetBuffer()) << "a user stream lives in system memory only";
    ASSERT_NE(nullptr, stream->GetSystemCopy());
    EXPECT_EQ(3.0f, reinterpret_cast<const f32*>(stream->GetSystemCopy())[0]);
    EXPECT_EQ(0u, ZrD3D10LiveObjects(ZR_D3D10_OBJECT_BUFFER));

    // Resizing frees the copy and the buffer and allocates anew.
    EnPointer<EnDataStream> vertexOwner(Make(EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE, 1));
    EnD3D10DataStream* vertex = static_cast<EnD3D10DataStream*>(vertexOwner.Get());
    Fill(vertex, EnDataStream::LOCK_WRITE, 0.0f);
    vertex->UpdateBuffer(false);
    ASSERT_NE(nullptr, vertex->GetBuffer());
    EXPECT_EQ(D3D10_USAGE_DEFAULT, vertex->GetD3DUsage());
    vertex->Resize(128);
    EXPECT_EQ(nullptr, vertex->GetBuffer());
    EXPECT_EQ(128u, vertex->GetSize());
    Fill(vertex, EnDataStream::LOCK_WRITE, 7.0f);
    vertex->UpdateBuffer(false);
    ASSERT_NE(nullptr, vertex->GetBuffer());
    EXPECT_EQ(38.0f, Read(vertex->GetBuffer())[31]);
    // An update of a default buffer goes through UpdateSubresource.
    ZrD3D10ClearCalls(m_pDevice);
    Fill(vertex, EnDataStream::LOCK_WRITE, 1.0f);
    vertex->UpdateBuffer(false);
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_UPDATE_SUBRESOURCE));
    EXPECT_EQ(32.0f, Read(vertex->GetBuffer())[31]);
}

TEST_F(EnD3D10DataStreamTest, MutableStreamsSerialiseLocksFromSeveralThreads)
{
    EnPointer<EnDataStream> owner(Make(EnDataStream::ACCESS_GPU_READ | EnDataStream::ACCESS_CPU_WRITE_MUTABLE, 1));
    EnD3D10DataStream* stream = static_cast<EnD3D10DataStream*>(owner.Get());
    ASSERT_EQ(EnD3D10DataStream::POLICY_CRITICAL_SECTION, stream->GetPolicy());
    constexpr u32 ROUNDS = 2000;
    auto add = [stream] {
        for (u32 i = 0; i < ROUNDS; ++i)
        {
            f32* data = static_cast<f32*>(stream->Lock(EnDataStream::LOCK_WRITE));
            if (!data)
                return;
            data[0] += 1.0f; // not atomic: only the stream's section keeps the two apart
            stream->Unlock(EnDataStream::LOCK_WRITE);
        }
    };
    std::thread first(add), second(add);
    first.join();
    second.join();
    EXPECT_EQ(f32(2 * ROUNDS), reinterpret_cast<const f32*>(stream->GetSystemCopy())[0]);
    EXPECT_FALSE(stream->IsLocked());
    EXPECT_TRUE(stream->IsDirty());
}
} // namespace
