// EnD3D10DataStream: a data stream on the Direct3D 10 renderer: a system-memory copy of the bytes that CPU locks
// use, and a buffer whose usage, bind flags and CPU access follow from the stream's usage and access mask, uploaded
// when the copy changed. Tool locks of a stream without a copy map the buffer, or a staging copy of it.
// EnD3D10DataStreamFactory: the renderer's maker of these streams; it chooses each stream's lock policy.
#pragma once

#include "engine/mesh/EnDataStream.h"
#include "platform/d3d10/ZrD3D10.h"

#include <atomic>
#include <mutex>

class EnD3D10ResourceFactory;

class EnD3D10DataStream : public EnDataStream
{
public:
    static constexpr EnRTTI ms_RTTI{"EnD3D10DataStream", &EnClassRecords::EnDataStream};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static constexpr u32 USAGE_SHADER_CONSTANT = 2;
    enum ELockPolicy : u8
    {
        POLICY_NONE,             // GPU-only streams
        POLICY_COUNTING,         // separate reader and writer counters
        POLICY_CRITICAL_SECTION, // mutable CPU writes from several threads
        POLICY_INTERLOCKED,      // volatile CPU writes
    };
    // The description a usage and access mask give; false when it is refused (exactly GPU read, or GPU and CPU
    // read). The access mask gains or loses GPU read by the usage.
    struct BufferDesc
    {
        u32 m_uBindFlags = 0;
        u32 m_uCPUAccess = 0;
        D3D10_USAGE m_eUsage = D3D10_USAGE_DEFAULT;
    };
    static bool ComputeBufferDesc(u8& access, u32 usage, BufferDesc& desc);
    static ELockPolicy ChooseLockPolicy(u8 access, bool complete);

    EnD3D10DataStream(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage,
                      const BufferDesc& desc, ELockPolicy policy);
    EnD3D10DataStream(u8 access, u32 usage, const BufferDesc& desc, ELockPolicy policy);
    ~EnD3D10DataStream() override;

    void Resize(u32 size) override;
    // Allocates the system copy when there is neither buffer nor copy.
    void Allocate() override;
    void* LockImpl(u8 mask) override;
    void UnlockImpl(u8 mask) override;

    // Creates or fills the buffer from the system copy when it changed; the copy of a static stream the CPU does
    // not read is freed when asked.
    void UpdateBuffer(bool releaseStaticCopy);

    ID3D10Buffer* GetBuffer() const { return m_pBuffer; }
    const u8* GetSystemCopy() const { return m_puSystemCopy; }
    u32 GetBindFlags() const { return m_kDesc.m_uBindFlags; }
    u32 GetCPUAccess() const { return m_kDesc.m_uCPUAccess; }
    D3D10_USAGE GetD3DUsage() const { return m_kDesc.m_eUsage; }
    ELockPolicy GetPolicy() const { return m_ePolicy; }
    bool IsDirty() const { return m_bDirty; }
    // The map type of the last upload through Map (for tests).
    u32 GetLastMapType() const { return m_uLastMapType; }

private:
    void* MapForLock(u8 mode);
    void UnmapAfterLock(u8 mode);
    ID3D10Buffer* CreateBuffer(const void* data);
    void ReleaseBuffer();
    // The current renderer's, looked up at each use: a stream may outlive the renderer that made it.
    static EnD3D10ResourceFactory* Factory();

    ID3D10Buffer* m_pBuffer = nullptr;
    ID3D10Buffer* m_pStaging = nullptr;
    u8* m_puSystemCopy = nullptr;
    BufferDesc m_kDesc;
    ELockPolicy m_ePolicy;
    bool m_bDirty = true;
    bool m_bStagingMapped = false;
    u32 m_uLastMapType = 0;
    u32 m_uWriteCount = 0;
    std::atomic<u32> m_uReadCount{0};
    std::atomic<u32> m_uLockCount{0};
    std::recursive_mutex m_kLock;
};

// Made with the device; constructing it makes it the engine's maker of data streams.
class EnD3D10DataStreamFactory : public EnDataStreamFactory
{
public:
    EnD3D10DataStreamFactory();
    ~EnD3D10DataStreamFactory() override;
    EnDataStream* CreateEmpty(u8 access, u32 usage, bool mayAdjust) override;
    EnDataStream* Create(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage) override;
    // The renderer's resource factory, which the streams create their buffers through.
    void SetResourceFactory(EnD3D10ResourceFactory* factory) { m_pFactory = factory; }
    EnD3D10ResourceFactory* GetResourceFactory() const { return m_pFactory; }
    static EnD3D10DataStreamFactory* GetCurrent();

private:
    EnD3D10ResourceFactory* m_pFactory = nullptr;
};
