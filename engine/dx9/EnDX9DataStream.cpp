// EnDX9DataStream: system copies, buffer records (private and shared ring buffers), uploads, lock policies and the
// device-reset hooks.
#include "engine/dx9/EnDX9DataStream.h"

#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"

#include <cstring>

namespace
{
EnDX9Renderer* Renderer() { return EnDX9Renderer::GetDX9Renderer(); }
} // namespace

EnDX9DataStream::EnDX9DataStream(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage)
    : EnDataStream(elements, count, access, usage)
{
    Construct();
}

EnDX9DataStream::EnDX9DataStream(u8 access, u32 usage) : EnDataStream(access, usage) { Construct(); }

void EnDX9DataStream::Construct()
{
    if (m_uUsage == USAGE_VERTEX_INDEX || m_uUsage == USAGE_VERTEX)
        m_uAccess |= ACCESS_GPU_READ;
    else
        m_uAccess &= u8(~ACCESS_GPU_READ);
    m_ePolicy = (m_uAccess & ACCESS_CPU_WRITE_MUTABLE)    ? POLICY_CRITICAL_SECTION
                : (m_uAccess & ACCESS_CPU_WRITE_VOLATILE) ? POLICY_INTERLOCKED
                                                          : POLICY_COUNTING;
}

EnDX9DataStream::~EnDX9DataStream() { Deallocate(); }

bool EnDX9DataStream::EnableSystemMemoryCopy(bool enable)
{
    if (!enable) {
        if (IsVolatile())
            return false;
        EnMemFree(m_puSystemCopy);
        m_puSystemCopy = nullptr;
        return true;
    }
    if (m_puSystemCopy)
        return true;
    if (m_uUsage != 2 && m_uSize > 0) {
        const u32 hint = m_uUsage == USAGE_VERTEX_INDEX ? 0x40050000u
                         : m_uUsage == USAGE_VERTEX    ? 0x40060000u
                                                       : 0x40000000u;
        m_puSystemCopy = static_cast<u8*>(EnMemMalloc(m_uSize, hint));
    }
    if (!m_puSystemCopy) {
        EnDX9Debug("EnDX9DataStream::EnableSystemMemoryCopy failed to create a local buffer copy\n");
        return false;
    }
    return true;
}

void EnDX9DataStream::Allocate()
{
    if (m_pkRecord)
        return;
    if (!EnableSystemMemoryCopy(true))
        return;
    EnDX9Renderer* renderer = Renderer();
    const bool managed = !renderer || EnDX9Renderer::GetManagedPool() == D3DPOOL_MANAGED;
    if ((!IsVolatile() && managed) || (!IsVertex() && !IsIndex()))
        return;
    renderer->AddToResetList(this);
    m_bInResetList = true;
}

void EnDX9DataStream::DX9Allocate()
{
    EnDX9Renderer* renderer = Renderer();
    if (m_pkRecord || !renderer || !renderer->GetD3DDevice() || m_uSize == 0)
        return;
    m_uD3DUsage = IsVolatile() ? (D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC) : D3DUSAGE_WRITEONLY;
    const D3DPOOL pool = IsVolatile() ? D3DPOOL_DEFAULT : EnDX9Renderer::GetManagedPool();
    IDirect3DDevice9* device = renderer->GetD3DDevice();
    if (IsVertex()) {
        std::lock_guard<std::recursive_mutex> lock(renderer->GetDeviceLock());
        FindOrCreateRecord();
        if (!m_pkRecord->m_pkBuffer) {
            IDirect3DVertexBuffer9* vb = nullptr;
            const HRESULT hr = device->CreateVertexBuffer(m_pkRecord->m_uCapacity, m_uD3DUsage, 0, pool, &vb, nullptr);
            if (FAILED(hr)) {
                EnDX9Debug("%s failed to create vertex buffer\n    %s", "EnDX9DataStream::DX9Allocate",
                           EnDX9GetErrorName(hr));
                renderer->ForgetBufferRecord(m_pkRecord, false, GetStride());
                delete m_pkRecord;
                m_pkRecord = nullptr;
                return;
            }
            m_pkRecord->m_pkBuffer = vb;
            m_pkRecord->m_pkDevice = device;
        }
    } else if (IsIndex()) {
        const u32 width = m_kElements.GetCount() ? EnDataStreamElement::SizeOfFormat(m_kElements.GetAt(0).m_uFormat) : 0;
        if (width != 2 && width != 4) {
            EnDX9Debug("%s can not create index buffer, unknown format for index buffer",
                       "EnDX9DataStream::DX9Allocate");
            return;
        }
        std::lock_guard<std::recursive_mutex> lock(renderer->GetDeviceLock());
        FindOrCreateRecord();
        if (!m_pkRecord->m_pkBuffer) {
            IDirect3DIndexBuffer9* ib = nullptr;
            const HRESULT hr = device->CreateIndexBuffer(m_pkRecord->m_uCapacity, m_uD3DUsage,
                                                         width == 2 ? D3DFMT_INDEX16 : D3DFMT_INDEX32, pool, &ib,
                                                         nullptr);
            if (FAILED(hr)) {
                EnDX9Debug("%s failed to create a DX9 index buffer\n", "EnDX9DataStream::DX9Allocate");
                renderer->ForgetBufferRecord(m_pkRecord, true, GetStride());
                delete m_pkRecord;
                m_pkRecord = nullptr;
                return;
            }
            m_pkRecord->m_pkBuffer = ib;
            m_pkRecord->m_pkDevice = device;
        }
    }
}

void EnDX9DataStream::FindOrCreateRecord()
{
    EnDX9Renderer* renderer = Renderer();
    if (!(m_uD3DUsage & D3DUSAGE_DYNAMIC)) {
        m_pkRecord = new EnDX9BufferRecord();
        m_pkRecord->m_uUseCount = 1;
        m_pkRecord->m_uCapacity = m_uSize;
        m_uBufferOffset = 0;
        return;
    }
    const bool index = IsIndex();
    const bool small = m_uSize < SHARED_BUFFER_SIZE;
    EnDX9BufferRecord* shared = renderer->FindSharedRecord(index, GetStride());
    if (shared && m_uSize <= shared->m_uFree) {
        shared->m_bShared = true;
        ++shared->m_uUseCount;
        shared->m_uFree -= m_uSize;
        m_pkRecord = shared;
        return;
    }
    if (shared && small)
        renderer->ForgetBufferRecord(shared, index, GetStride());
    EnDX9BufferRecord* record = new EnDX9BufferRecord();
    record->m_uUseCount = 1;
    record->m_uCapacity = small ? SHARED_BUFFER_SIZE : m_uSize;
    record->m_uFree = record->m_uCapacity - m_uSize;
    if (small)
        renderer->SetSharedRecord(index, GetStride(), record);
    m_pkRecord = record;
}

u8* EnDX9DataStream::LockBuffer()
{
    EnDX9Renderer* renderer = Renderer();
    if (!m_pkRecord || !m_pkRecord->m_pkBuffer || !renderer)
        return nullptr;
    EnDX9BufferRecord& r = *m_pkRecord;
    const u32 frame = renderer->GetFrameNumber();
    const bool frameChanged = r.m_uFrameId != frame;
    r.m_uFrameId = frame;
    if (r.m_uLockCount > 0) {
        ++r.m_uLockCount;
        if (r.m_bShared) {
            if (r.m_uCursor + m_uSize > r.m_uCapacity) {
                r.m_uCursor = m_uSize;
                m_uBufferOffset = 0;
            } else {
                m_uBufferOffset = r.m_uCursor;
                r.m_uCursor += m_uSize;
            }
        }
        return r.m_puLockedData + m_uBufferOffset;
    }
    void* data = nullptr;
    if (IsVertex()) {
        DWORD flags = 0;
        if (m_uD3DUsage & D3DUSAGE_DYNAMIC) {
            if (r.m_bShared && !frameChanged && r.m_uCursor != 0 && r.m_uCursor + m_uSize <= r.m_uCapacity) {
                m_uBufferOffset = r.m_uCursor;
                r.m_uCursor += m_uSize;
                flags = D3DLOCK_NOOVERWRITE;
            } else {
                r.m_uCursor = m_uSize;
                m_uBufferOffset = 0;
                flags = D3DLOCK_DISCARD;
            }
        }
        m_uLastLockFlags = flags;
        if (FAILED(static_cast<IDirect3DVertexBuffer9*>(r.m_pkBuffer)->Lock(0, 0, &data, flags))) {
            EnDX9Debug("EnDX9Renderer::LockImpl: Failed to lock vertex buffer.\n");
            return nullptr;
        }
    } else {
        const DWORD flags = (m_uD3DUsage & D3DUSAGE_DYNAMIC) ? DWORD(D3DLOCK_DISCARD) : 0u;
        m_uLastLockFlags = flags;
        if (FAILED(static_cast<IDirect3DIndexBuffer9*>(r.m_pkBuffer)->Lock(0, 0, &data, flags))) {
            EnDX9Debug("EnDX9Renderer::LockImpl: Failed to lock index buffer.\n");
            return nullptr;
        }
    }
    ++r.m_uLockCount;
    r.m_puLockedData = static_cast<u8*>(data);
    return r.m_puLockedData + m_uBufferOffset;
}

void EnDX9DataStream::UnlockBuffer()
{
    if (!m_pkRecord)
        return;
    EnDX9BufferRecord& r = *m_pkRecord;
    if (r.m_uLockCount > 1) {
        --r.m_uLockCount;
        return;
    }
    if (r.m_uLockCount == 0 || !r.m_pkBuffer)
        return;
    if (IsVertex())
        static_cast<IDirect3DVertexBuffer9*>(r.m_pkBuffer)->Unlock();
    else
        static_cast<IDirect3DIndexBuffer9*>(r.m_pkBuffer)->Unlock();
    r.m_puLockedData = nullptr;
    --r.m_uLockCount;
}

void* EnDX9DataStream::LockData(u8 mask)
{
    const u32 usage = EffectiveUsage();
    if (usage != USAGE_VERTEX_INDEX && usage != USAGE_VERTEX && usage != USAGE_USER)
        return nullptr;
    if (m_puSystemCopy)
        return m_puSystemCopy;
    if ((IsVertex() || IsIndex()) && m_pkRecord && m_pkRecord->m_pkBuffer) {
        void* data = nullptr;
        const DWORD flags = (mask & 0x0A) ? 0u : DWORD(D3DLOCK_READONLY);
        const HRESULT hr = IsVertex() ? static_cast<IDirect3DVertexBuffer9*>(m_pkRecord->m_pkBuffer)->Lock(0, 0, &data, flags)
                                      : static_cast<IDirect3DIndexBuffer9*>(m_pkRecord->m_pkBuffer)
                                            ->Lock(0, 0, &data, flags);
        return SUCCEEDED(hr) ? data : nullptr;
    }
    return nullptr;
}

void EnDX9DataStream::UnlockData(u8 mask)
{
    if (!(m_uAccess & ACCESS_GPU_READ) || (!IsVertex() && !IsIndex()))
        return;
    if (m_puSystemCopy) {
        if (mask & 0x0A)
            m_bDirty = true;
    } else if (m_pkRecord && m_pkRecord->m_pkBuffer) {
        if (IsVertex())
            static_cast<IDirect3DVertexBuffer9*>(m_pkRecord->m_pkBuffer)->Unlock();
        else
            static_cast<IDirect3DIndexBuffer9*>(m_pkRecord->m_pkBuffer)->Unlock();
    }
}

void* EnDX9DataStream::LockImpl(u8 mask)
{
    const bool read = (mask & 0x05) != 0, write = (mask & 0x0A) != 0;
    u8 data = 0;
    if (write)
        data |= (mask & LOCK_TOOL_WRITE) ? 0x0A : 0x02;
    if (read)
        data |= (mask & LOCK_TOOL_READ) ? 0x05 : 0x01;
    if (m_ePolicy == POLICY_CRITICAL_SECTION)
        m_kLock.lock();
    if (m_ePolicy == POLICY_INTERLOCKED) {
        if (write)
            ++m_uLockCount;
    } else {
        if (write)
            ++m_uWriteCount;
        if (read)
            ++m_uReadCount;
    }
    void* result = LockData(data);
    m_uLocked = result != nullptr;
    return result;
}

void EnDX9DataStream::UnlockImpl(u8 mask)
{
    const bool read = (mask & 0x05) != 0, write = (mask & 0x0A) != 0;
    if (m_ePolicy == POLICY_INTERLOCKED) {
        m_uLocked = write ? (--m_uLockCount != 0) : (m_uLockCount != 0);
    } else {
        if (write && m_uWriteCount > 0 && --m_uWriteCount == 0 && m_ePolicy == POLICY_COUNTING)
            m_uAccess |= ACCESS_CPU_WRITE_STATIC_INITIALIZED;
        if (read && m_uReadCount > 0)
            --m_uReadCount;
        m_uLocked = m_uWriteCount != 0 || m_uReadCount != 0;
    }
    UnlockData(mask);
    if (m_ePolicy == POLICY_CRITICAL_SECTION)
        m_kLock.unlock();
}

void EnDX9DataStream::UpdateFromSystemCopy(bool releaseCopy)
{
    // A stream that outlived its renderer (a scene kept in a cache) holds a buffer of a device that is gone: it is
    // made again on the current device from its bytes. Without them it is left to the device to refuse.
    if (m_pkRecord && m_pkRecord->m_pkDevice && (m_puSystemCopy || IsVolatile()))
        if (EnDX9Renderer* renderer = Renderer(); renderer && renderer->GetD3DDevice() &&
                                                  renderer->GetD3DDevice() != m_pkRecord->m_pkDevice) {
            ReleaseRecord();
            m_bDirty = true;
        }
    if (m_bDirty || IsVolatile()) {
        DX9Allocate();
        if (u8* target = LockBuffer()) {
            if (m_puSystemCopy)
                std::memcpy(target, m_puSystemCopy, m_uSize);
        }
        UnlockBuffer();
        m_bDirty = false;
    }
    if (releaseCopy && !(m_uAccess & (ACCESS_CPU_READ | ACCESS_CPU_WRITE_VOLATILE))) {
        EnMemFree(m_puSystemCopy);
        m_puSystemCopy = nullptr;
    }
}

void EnDX9DataStream::ReleaseRecord()
{
    if (!m_pkRecord || !(m_uAccess & ACCESS_GPU_READ) || (!IsVertex() && !IsIndex()))
        return;
    EnDX9BufferRecord* record = m_pkRecord;
    m_pkRecord = nullptr;
    if (--record->m_uUseCount > 0) {
        if (record->m_bShared)
            record->m_uFree += m_uSize;
        return;
    }
    EnDX9Renderer* renderer = Renderer();
    if (renderer) {
        EnDX9Renderer::ReleaseThrough(renderer, record->m_pkBuffer, IsVertex() ? EnDX9Renderer::RELEASE_VERTEX_BUFFER
                                                                 : EnDX9Renderer::RELEASE_INDEX_BUFFER);
        std::lock_guard<std::recursive_mutex> lock(renderer->GetDeviceLock());
        renderer->ForgetBufferRecord(record, IsIndex(), GetStride());
    } else if (record->m_pkBuffer) {
        record->m_pkBuffer->Release();
    }
    delete record;
}

void EnDX9DataStream::Deallocate()
{
    if (m_bInResetList) {
        if (EnDX9Renderer* renderer = Renderer())
            renderer->RemoveFromResetList(this);
        m_bInResetList = false;
    }
    ReleaseRecord();
    EnMemFree(m_puSystemCopy);
    m_puSystemCopy = nullptr;
}

void EnDX9DataStream::Resize(u32 size)
{
    Deallocate();
    m_uSize = size;
    Allocate();
}

void EnDX9DataStream::OnDeviceLost()
{
    if (!EnDX9Renderer::IsD3D9ExInUse())
        ReleaseRecord();
}

void EnDX9DataStream::OnDeviceReset()
{
    if (EnDX9Renderer::IsD3D9ExInUse())
        return;
    ReleaseRecord();
    DX9Allocate();
    if (!IsVolatile() && m_puSystemCopy) {
        if (u8* target = LockBuffer())
            std::memcpy(target, m_puSystemCopy, m_uSize);
        UnlockBuffer();
    }
}

IDirect3DVertexBuffer9* EnDX9DataStream::GetVertexBuffer() const
{
    return EffectiveUsage() == USAGE_VERTEX && m_pkRecord ? static_cast<IDirect3DVertexBuffer9*>(m_pkRecord->m_pkBuffer)
                                                         : nullptr;
}

IDirect3DIndexBuffer9* EnDX9DataStream::GetIndexBuffer() const
{
    return EffectiveUsage() == USAGE_VERTEX_INDEX && m_pkRecord
               ? static_cast<IDirect3DIndexBuffer9*>(m_pkRecord->m_pkBuffer)
               : nullptr;
}

EnDataStream* EnDX9DataStreamFactory::CreateEmpty(u8 access, u32 usage, bool)
{
    return new EnDX9DataStream(access, usage);
}

EnDataStream* EnDX9DataStreamFactory::Create(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage)
{
    EnDX9DataStream* stream = new EnDX9DataStream(elements, count, access, usage);
    stream->Allocate();
    return stream;
}
