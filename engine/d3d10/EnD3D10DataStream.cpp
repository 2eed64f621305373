#include "engine/d3d10/EnD3D10DataStream.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10ResourceFactory.h"
#include "engine/main/EnMemAllocator.h"

#include <cstring>

namespace
{
EnD3D10DataStreamFactory* s_pkCurrentFactory = nullptr;
constexpr u8 READ_BITS = EnDataStream::LOCK_READ | EnDataStream::LOCK_TOOL_READ;
constexpr u8 WRITE_BITS = EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE;
} // namespace

bool EnD3D10DataStream::ComputeBufferDesc(u8& access, u32 usage, BufferDesc& desc)
{
    if (usage == USAGE_VERTEX_INDEX || usage == USAGE_VERTEX || usage == USAGE_SHADER_CONSTANT)
        access |= ACCESS_GPU_READ;
    else
        access &= u8(~ACCESS_GPU_READ);
    const bool gpuRead = (access & ACCESS_GPU_READ) != 0;
    desc = BufferDesc();
    if (gpuRead)
        desc.m_uBindFlags = usage == USAGE_VERTEX_INDEX ? D3D10_BIND_INDEX_BUFFER
                            : usage == USAGE_VERTEX     ? D3D10_BIND_VERTEX_BUFFER
                                                        : D3D10_BIND_CONSTANT_BUFFER;
    if (access & ACCESS_GPU_WRITE)
    {
        desc.m_uBindFlags |= D3D10_BIND_STREAM_OUTPUT;
        if (gpuRead)
            desc.m_uBindFlags |= D3D10_BIND_SHADER_RESOURCE;
    }
    const u8 mask = u8(access & ~ACCESS_CPU_WRITE_STATIC_INITIALIZED);
    if (!gpuRead)
        desc.m_eUsage = D3D10_USAGE_STAGING;
    else if (mask & ACCESS_CPU_WRITE_VOLATILE)
        desc.m_eUsage = D3D10_USAGE_DYNAMIC;
    else if (mask & ACCESS_CPU_WRITE_STATIC)
        desc.m_eUsage = D3D10_USAGE_IMMUTABLE;
    else if (mask == ACCESS_GPU_READ || mask == (ACCESS_GPU_READ | ACCESS_CPU_READ))
        return false; // nothing could ever fill such a buffer
    else
        desc.m_eUsage = D3D10_USAGE_DEFAULT;
    if (desc.m_eUsage == D3D10_USAGE_DYNAMIC)
        desc.m_uCPUAccess = D3D10_CPU_ACCESS_WRITE;
    else if (desc.m_eUsage == D3D10_USAGE_STAGING && !(mask & ACCESS_CPU_WRITE_ANY))
        desc.m_uCPUAccess = D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE;
    return true;
}

EnD3D10DataStream::ELockPolicy EnD3D10DataStream::ChooseLockPolicy(u8 access, bool complete)
{
    const u8 mask = u8(access & ~ACCESS_CPU_WRITE_STATIC_INITIALIZED);
    if (complete && mask == (ACCESS_GPU_READ | ACCESS_GPU_WRITE))
        return POLICY_NONE;
    if (mask & ACCESS_CPU_WRITE_MUTABLE)
        return POLICY_CRITICAL_SECTION;
    if (mask & ACCESS_CPU_WRITE_VOLATILE)
        return POLICY_INTERLOCKED;
    return POLICY_COUNTING;
}

EnD3D10DataStream::EnD3D10DataStream(const EnDataStreamElementSet& elements, u32 count, u8 access, u32 usage,
                                     const BufferDesc& desc, ELockPolicy policy)
    : EnDataStream(elements, count, access, usage), m_kDesc(desc), m_ePolicy(policy)
{
}

EnD3D10DataStream::EnD3D10DataStream(u8 access, u32 usage, const BufferDesc& desc, ELockPolicy policy)
    : EnDataStream(access, usage), m_kDesc(desc), m_ePolicy(policy)
{
}

EnD3D10ResourceFactory* EnD3D10DataStream::Factory()
{
    return s_pkCurrentFactory ? s_pkCurrentFactory->GetResourceFactory() : nullptr;
}

EnD3D10DataStream::~EnD3D10DataStream()
{
    if (m_pStaging)
        m_pStaging->Release();
    ReleaseBuffer();
    EnMemFree(m_puSystemCopy);
}

void EnD3D10DataStream::ReleaseBuffer()
{
    if (m_pBuffer)
        m_pBuffer->Release();
    m_pBuffer = nullptr;
}

void EnD3D10DataStream::Allocate()
{
    if (!m_pBuffer && !m_puSystemCopy && m_uSize > 0)
    {
        m_puSystemCopy = static_cast<u8*>(EnMemMalloc(m_uSize));
        if (m_puSystemCopy)
            std::memset(m_puSystemCopy, 0, m_uSize);
    }
}

void EnD3D10DataStream::Resize(u32 size)
{
    EnMemFree(m_puSystemCopy);
    m_puSystemCopy = nullptr;
    ReleaseBuffer();
    m_uSize = size;
    m_bDirty = true;
    Allocate();
}

ID3D10Buffer* EnD3D10DataStream::CreateBuffer(const void* data)
{
    D3D10_SUBRESOURCE_DATA initial{data, m_uSize, m_uSize};
    ID3D10Buffer* buffer = Factory() ? Factory()->CreateBuffer(m_uSize, m_kDesc.m_eUsage, m_kDesc.m_uBindFlags,
                                                                 m_kDesc.m_uCPUAccess, 0, data ? &initial : nullptr)
                                      : nullptr;
    if (!buffer)
        EnD3D10Error::ReportWarning("EnD3D10DataStream::D3D10Allocate failed because buffer could not be created.");
    return buffer;
}

void EnD3D10DataStream::UpdateBuffer(bool releaseStaticCopy)
{
    if (!m_bDirty)
        return;
    if (m_pBuffer && m_puSystemCopy)
    {
        if (m_kDesc.m_eUsage == D3D10_USAGE_DEFAULT)
        {
            if (ID3D10Device* device = Factory() ? Factory()->GetDevice() : nullptr)
                device->UpdateSubresource(m_pBuffer, 0, nullptr, m_puSystemCopy, m_uSize, m_uSize);
        }
        else
        {
            const D3D10_MAP type = m_kDesc.m_eUsage == D3D10_USAGE_DYNAMIC ? D3D10_MAP_WRITE_DISCARD : D3D10_MAP_WRITE;
            void* target = nullptr;
            if (SUCCEEDED(m_pBuffer->Map(type, 0, &target)) && target)
            {
                std::memcpy(target, m_puSystemCopy, m_uSize);
                m_pBuffer->Unmap();
                m_uLastMapType = type;
            }
        }
    }
    else if (!m_pBuffer && m_kDesc.m_uBindFlags != 0 && m_uSize > 0 &&
             (m_puSystemCopy || m_kDesc.m_eUsage != D3D10_USAGE_IMMUTABLE))
        m_pBuffer = CreateBuffer(m_puSystemCopy);
    if (releaseStaticCopy && (m_uAccess & ACCESS_CPU_WRITE_STATIC) && !(m_uAccess & ACCESS_CPU_READ))
    {
        EnMemFree(m_puSystemCopy);
        m_puSystemCopy = nullptr;
    }
    m_bDirty = false;
}

void* EnD3D10DataStream::MapForLock(u8 mode)
{
    if (m_puSystemCopy)
        return m_puSystemCopy;
    if (!(mode & (LOCK_TOOL_READ | LOCK_TOOL_WRITE)) || !m_pBuffer)
        return nullptr;
    const bool read = (mode & READ_BITS) != 0, write = (mode & WRITE_BITS) != 0;
    const D3D10_MAP type = read && write ? D3D10_MAP_READ_WRITE : read ? D3D10_MAP_READ : D3D10_MAP_WRITE;
    const bool needStaging = ((mode & LOCK_TOOL_READ) && !(m_kDesc.m_uCPUAccess & D3D10_CPU_ACCESS_READ)) ||
                             ((mode & LOCK_TOOL_WRITE) && !(m_kDesc.m_uCPUAccess & D3D10_CPU_ACCESS_WRITE)) ||
                             m_kDesc.m_eUsage == D3D10_USAGE_DYNAMIC; // a dynamic buffer only maps to discard
    void* data = nullptr;
    if (!needStaging)
        return SUCCEEDED(m_pBuffer->Map(type, 0, &data)) ? data : nullptr;
    ID3D10Device* device = Factory() ? Factory()->GetDevice() : nullptr;
    if (!device || !Factory())
        return nullptr;
    m_pStaging = Factory()->CreateBuffer(m_uSize, D3D10_USAGE_STAGING, 0,
                                          D3D10_CPU_ACCESS_READ | D3D10_CPU_ACCESS_WRITE, 0, nullptr);
    if (!m_pStaging)
        return nullptr;
    device->CopyResource(m_pStaging, m_pBuffer);
    if (FAILED(m_pStaging->Map(type, 0, &data)) || !data)
    {
        m_pStaging->Release();
        m_pStaging = nullptr;
        return nullptr;
    }
    m_bStagingMapped = true;
    return data;
}

void EnD3D10DataStream::UnmapAfterLock(u8 mode)
{
    const bool wrote = (mode & WRITE_BITS) != 0;
    if (m_bStagingMapped)
    {
        if (wrote && m_kDesc.m_eUsage == D3D10_USAGE_IMMUTABLE)
        {
            // The staging bytes become the new buffer's initial data; they are read before the unmap.
            void* data = nullptr;
            m_pStaging->Unmap();
            if (SUCCEEDED(m_pStaging->Map(D3D10_MAP_READ, 0, &data)) && data)
            {
                ReleaseBuffer();
                m_pBuffer = CreateBuffer(data);
                m_pStaging->Unmap();
            }
        }
        else
        {
            m_pStaging->Unmap();
            if (wrote && Factory() && Factory()->GetDevice())
                Factory()->GetDevice()->CopyResource(m_pBuffer, m_pStaging);
        }
        m_pStaging->Release();
        m_pStaging = nullptr;
        m_bStagingMapped = false;
        return;
    }
    if (!m_puSystemCopy)
    {
        // A tool lock mapped the buffer itself.
        if (m_pBuffer && (mode & (LOCK_TOOL_READ | LOCK_TOOL_WRITE)))
            m_pBuffer->Unmap();
        return;
    }
    if (wrote)
    {
        if (m_kDesc.m_eUsage == D3D10_USAGE_IMMUTABLE)
            ReleaseBuffer(); // made again from the copy at the next update
        m_bDirty = true;
    }
}

void* EnD3D10DataStream::LockImpl(u8 mask)
{
    const bool read = (mask & READ_BITS) != 0, write = (mask & WRITE_BITS) != 0;
    if (m_ePolicy == POLICY_CRITICAL_SECTION)
        m_kLock.lock();
    if (m_ePolicy == POLICY_INTERLOCKED)
        ++m_uLockCount;
    else if (m_ePolicy != POLICY_NONE)
    {
        if (write)
            ++m_uWriteCount;
        if (read)
            ++m_uReadCount;
    }
    void* result = MapForLock(mask);
    m_uLocked = result != nullptr;
    if (!result)
    {
        // A refused lock leaves the counters and the section as they were.
        if (m_ePolicy == POLICY_INTERLOCKED)
            --m_uLockCount;
        else if (m_ePolicy != POLICY_NONE)
        {
            if (write)
                --m_uWriteCount;
            if (read)
                --m_uReadCount;
        }
        if (m_ePolicy == POLICY_CRITICAL_SECTION)
            m_kLock.unlock();
    }
    return result;
}

void EnD3D10DataStream::UnlockImpl(u8 mask)
{
    const bool read = (mask & READ_BITS) != 0, write = (mask & WRITE_BITS) != 0;
    if (m_ePolicy == POLICY_INTERLOCKED)
        m_uLocked = --m_uLockCount != 0;
    else if (m_ePolicy == POLICY_NONE)
        m_uLocked = 0;
    else
    {
        if (write && m_uWriteCount > 0 && --m_uWriteCount == 0 && m_ePolicy == POLICY_COUNTING &&
            IsAccessRequestValid(u8(m_uAccess | ACCESS_CPU_WRITE_STATIC_INITIALIZED), m_uUsage))
            m_uAccess |= ACCESS_CPU_WRITE_STATIC_INITIALIZED;
        if (read && m_uReadCount > 0)
            --m_uReadCount;
        m_uLocked = m_uWriteCount != 0 || m_uReadCount != 0;
    }
    UnmapAfterLock(mask);
    if (m_ePolicy == POLICY_CRITICAL_SECTION)
        m_kLock.unlock();
}

EnD3D10DataStreamFactory::EnD3D10DataStreamFactory() { s_pkCurrentFactory = this; }

EnD3D10DataStreamFactory::~EnD3D10DataStreamFactory()
{
    if (s_pkCurrentFactory == this)
        s_pkCurrentFactory = nullptr;
}

EnD3D10DataStreamFactory* EnD3D10DataStreamFactory::GetCurrent() { return s_pkCurrentFactory; }

EnDataStream* EnD3D10DataStreamFactory::CreateEmpty(u8 access, u32 usage, bool mayAdjust)
{
    EnD3D10DataStream::BufferDesc desc;
    if (!EnD3D10DataStream::ComputeBufferDesc(access, usage, desc)) {
        // Mended: scene files save their meshes' streams as GPU read with CPU read, and the loader (the one caller
        // that may adjust) writes their data once by a tool write. Refused, no mesh of a scene file drew on
        // Direct3D 10; such a stream takes a static stream's immutable buffer and keeps its own mask.
        u8 loaded = u8(access | EnDataStream::ACCESS_CPU_WRITE_STATIC);
        if (!mayAdjust || !EnD3D10DataStream::ComputeBufferDesc(loaded, usage, desc))
            return nullptr;
        access = u8(loaded & ~EnDataStream::ACCESS_CPU_WRITE_STATIC);
    }
    return new EnD3D10DataStream(access, usage, desc, EnD3D10DataStream::ChooseLockPolicy(access, false));
}

EnDataStream* EnD3D10DataStreamFactory::Create(const EnDataStreamElementSet& elements, u32 count, u8 access,
                                               u32 usage)
{
    EnD3D10DataStream::BufferDesc desc;
    if (!EnD3D10DataStream::ComputeBufferDesc(access, usage, desc))
        return nullptr;
    EnD3D10DataStream* stream = new EnD3D10DataStream(elements, count, access, usage, desc,
                                                      EnD3D10DataStream::ChooseLockPolicy(access, true));
    stream->Allocate();
    return stream;
}
