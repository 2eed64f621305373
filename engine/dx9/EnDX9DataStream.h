// EnDX9DataStream: a data stream on the Direct3D 9 renderer: a system-memory copy of the bytes that CPU locks use,
// uploaded into a Direct3D vertex or index buffer when the stream is bound or a frame starts; small volatile streams
// of one stride share a 1 MiB dynamic buffer filled ring-fashion (NOOVERWRITE, restarted with DISCARD).
#pragma once

#include "engine/mesh/EnDataStream.h"
#include "platform/d3d9/ZrD3D9.h"

#include <atomic>
#include <mutex>

// One Direct3D buffer, possibly shared by several streams.
struct EnDX9BufferRecord
{
    u32 m_uCursor = 0;
    u32 m_uCapacity = 0;
    u32 m_uFree = 0;
    u32 m_uFrameId = 0x7FFFFFFF;
    u8* m_puLockedData = nullptr;
    IUnknown* m_pkBuffer = nullptr; // IDirect3DVertexBuffer9 or IDirect3DIndexBuffer9
    IDirect3DDevice9* m_pkDevice = nullptr; // the device the buffer was made on; compared only
    bool m_bShared = false;
    std::atomic<u32> m_uUseCount{0};
    std::atomic<u32> m_uLockCount{0};
};

class EnDX9DataStream : public EnDataStream
{
public:
    static constexpr EnRTTI ms_RTTI{"EnDX9DataStream", &EnClassRecords::EnDataStream};
    const EnRTTI* GetRTTI() const override { return &ms_RTTI; }
    static constexpr u32 SHARED_BUFFER_SIZE = 0x100000;
    // How concurrent locks are counted: by the access mask (mutable, then volatile, else counting).
    enum ELockPolicy : u8
    {
        POLICY_COUNTING,
        POLICY_CRITICAL_SECTION,
        POLICY_INTERLOCKED,
    };

    EnDX9DataStream(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage);
    EnDX9DataStream(u8 access, u32 usage);
    ~EnDX9DataStream() override;

    void Resize(u32 size) override;
    void Allocate() override;
    void* LockImpl(u8 mask) override;
    void UnlockImpl(u8 mask) override;

    bool EnableSystemMemoryCopy(bool enable);
    void UpdateFromSystemCopy(bool releaseCopy);
    void OnDeviceLost();
    void OnDeviceReset();
    IDirect3DVertexBuffer9* GetVertexBuffer() const;
    IDirect3DIndexBuffer9* GetIndexBuffer() const;
    u32 GetBufferOffset() const { return m_uBufferOffset; }
    const EnDX9BufferRecord* GetRecord() const { return m_pkRecord; }
    u32 GetD3DUsage() const { return m_uD3DUsage; }
    ELockPolicy GetPolicy() const { return m_ePolicy; }
    bool IsVolatile() const { return (m_uAccess & ACCESS_CPU_WRITE_VOLATILE) != 0; }
    // The flags of the last buffer lock of an upload (for tests and statistics).
    u32 GetLastLockFlags() const { return m_uLastLockFlags; }

private:
    u32 EffectiveUsage() const { return (m_uAccess & ACCESS_GPU_READ) ? m_uUsage : u32(USAGE_USER); }
    bool IsVertex() const { return EffectiveUsage() == USAGE_VERTEX; }
    bool IsIndex() const { return EffectiveUsage() == USAGE_VERTEX_INDEX; }
    void Construct();
    void DX9Allocate();
    void FindOrCreateRecord();
    u8* LockBuffer();
    void UnlockBuffer();
    void* LockData(u8 mask);
    void UnlockData(u8 mask);
    void ReleaseRecord();
    void Deallocate();

    EnDX9BufferRecord* m_pkRecord = nullptr;
    u8* m_puSystemCopy = nullptr;
    u32 m_uD3DUsage = 0;
    u32 m_uBufferOffset = 0;
    bool m_bDirty = true;
    bool m_bInResetList = false;
    ELockPolicy m_ePolicy = POLICY_COUNTING;
    u32 m_uWriteCount = 0;
    std::atomic<u32> m_uReadCount{0};
    std::atomic<u32> m_uLockCount{0};
    std::recursive_mutex m_kLock;
    u32 m_uLastLockFlags = 0;
};

// Installed by the renderer as the process-wide maker of data streams.
class EnDX9DataStreamFactory : public EnDataStreamFactory
{
public:
    EnDataStream* CreateEmpty(u8 access, u32 usage, bool mayAdjust) override;
    EnDataStream* Create(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage) override;
};
