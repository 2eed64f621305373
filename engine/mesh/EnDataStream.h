// EnDataStream: the engine's unit of geometry storage: one block of equal-sized elements made of typed fields, with
// regions that submeshes map to, access and lock rules, cloning and its scene-file record. EnToolDataStream keeps
// its data in a heap block; a renderer's factory may make its own kind instead.
#pragma once

#include "engine/main/EnObject.h"

#include <atomic>
#include <vector>

// One field of an element: its byte offset and its format. A format's low byte indexes the format table, bits 8-15
// give the component size and bits 16-23 the component count; a format with the top bit set is no format.
class EnDataStreamElement
{
public:
    enum EType : u32
    {
        T_UNKNOWN = 0,
        T_INT8 = 1,
        T_UINT8 = 2,
        T_INT16 = 3,
        T_UINT16 = 4,
        T_INT32 = 5,
        T_UINT32 = 6,
        T_FLOAT16 = 7,
        T_FLOAT32 = 8,
    };
    static constexpr u32 F_UNKNOWN = 0;
    static constexpr u32 F_UINT16_1 = 0x10215;
    static constexpr u32 F_UINT32_1 = 0x10425;
    static constexpr u32 F_FLOAT16_4 = 0x40234;
    static constexpr u32 F_FLOAT32_2 = 0x20436;
    static constexpr u32 F_FLOAT32_3 = 0x30437;
    static constexpr u32 F_FLOAT32_4 = 0x40438;
    static constexpr u32 F_NORMUINT8_4 = 0x40110;
    static constexpr u32 F_NORMUINT8_4_BGRA = 0x4013C;
    static constexpr u32 F_NORMINT_11_11_10 = 0x1043B;
    static constexpr u32 F_UINT_10_10_10_2 = 0x1043E;

    u32 m_uOffset = 0xFFFFFFFF;
    u32 m_uFormat = F_UNKNOWN;

    // The regular format of a type (1-8) and count (1-4); the normalized family for integer types when asked.
    static u32 GetFormat(u32 uType, u32 uComponents, bool bNormalized);
    // UINT32 for packed formats.
    static u32 GetType(u32 uFormat);
    static u32 GetComponentCount(u32 uFormat);
    static u32 GetComponentSize(u32 uFormat);
    static u32 SizeOfFormat(u32 uFormat);
    // The packed fields of a packed format, 0 for any other.
    static u32 GetFieldCount(u32 uFormat);
    static bool IsPacked(u32 uFormat);
    static bool IsNormalized(u32 uFormat);
    static bool IsLastFieldLiteral(u32 uFormat);
    static const char* GetTypeName(u32 uType);
    static u32 SizeOfType(u32 uType);
    // The format's name; "CustomFormat:%Xh" for a value without one. The buffer holds at least 256 bytes.
    static void FormatToString(u32 uFormat, char* pcBuffer, u32 uSize);
    // 0 or a value of the table. The queries read only the low byte, so another value would pass for the table's
    // format of that byte with the size and count it claims disagreeing.
    static bool IsTableFormat(u32 uFormat);
};

// The fields of one element, each at the stride reached when it was added.
class EnDataStreamElementSet
{
public:
    void AddElement(u32 uFormat);
    u32 GetCount() const { return u32(m_kElements.size()); }
    const EnDataStreamElement& GetAt(u32 i) const { return m_kElements[i]; }
    u32 GetStride() const { return m_uStride; }
    bool operator==(const EnDataStreamElementSet& k) const;

private:
    std::vector<EnDataStreamElement> m_kElements;
    u32 m_uStride = 0;
};

class EnDataStream : public EnObject
{
    EN_DECLARE_RTTI(EnDataStream)
    EN_DECLARE_STREAM

public:
    enum EAccess : u8
    {
        ACCESS_CPU_READ = 0x01,
        ACCESS_CPU_WRITE_STATIC = 0x02,
        ACCESS_CPU_WRITE_MUTABLE = 0x04,
        ACCESS_CPU_WRITE_VOLATILE = 0x08,
        ACCESS_GPU_READ = 0x10,
        ACCESS_GPU_WRITE = 0x20,
        // A renderer committed a static write; never saved nor cloned.
        ACCESS_CPU_WRITE_STATIC_INITIALIZED = 0x40,
    };
    static constexpr u8 ACCESS_CPU_WRITE_ANY = ACCESS_CPU_WRITE_STATIC | ACCESS_CPU_WRITE_MUTABLE |
                                              ACCESS_CPU_WRITE_VOLATILE;
    enum EUsage : u32
    {
        USAGE_VERTEX_INDEX = 0,
        USAGE_VERTEX = 1,
        USAGE_USER = 3,
    };
    enum ELock : u8
    {
        LOCK_READ = 0x01,
        LOCK_WRITE = 0x02,
        LOCK_TOOL_READ = 0x04,
        LOCK_TOOL_WRITE = 0x08,
    };
    enum ECloning : u32
    {
        CLONE_SHARE = 0,
        CLONE_COPY = 1,
        CLONE_BLANK_COPY = 2,
    };
    struct Region
    {
        u32 m_uStart = 0;
        u32 m_uCount = 0;
        bool operator==(const Region& k) const { return m_uStart == k.m_uStart && m_uCount == k.m_uCount; }
    };

    ~EnDataStream() override = default;

    // Null when the access request is invalid; the stream has size count x stride and no regions.
    static EnDataStream* CreateDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess,
                                          u32 uUsage, bool bForceTool = false);
    // No elements and no storage yet; the scene-file loader fills it.
    static EnDataStream* CreateEmptyDataStream(u8 uAccess, u32 uUsage, bool bForceTool = false,
                                               bool bMayAdjust = true);
    // A one-field stream, with the region {0, count} when asked, filled from the source when there is one.
    static EnDataStream* CreateSingleElementDataStream(u32 uFormat, u32 uCount, u8 uAccess, u32 uUsage,
                                                       const void* pvSource, bool bDefaultRegion,
                                                       bool bForceTool = false);
    static bool IsAccessRequestValid(u8 uAccess, u32 uUsage);
    // The create function of "EnDataStream": exactly two arguments, the usage and the access mask.
    static EnObject* CreateObject(const char* const* ppcArguments, u32 uArguments);

    virtual void Resize(u32 uSize) = 0;
    virtual bool IsLockRequestValid(u8 uLock) const;
    virtual void Allocate() = 0;
    virtual void* LockImpl(u8 uLock) = 0;
    virtual void UnlockImpl(u8 uLock) = 0;
    virtual bool CanLoadData(const u32*, u32) const { return true; }

    // Null when the lock rule refuses the mask.
    void* Lock(u8 uLock) { return IsLockRequestValid(uLock) ? LockImpl(uLock) : nullptr; }
    // The first element of the region; the index is not tested against the region count.
    void* LockRegion(u32 uRegion, u8 uLock);
    void Unlock(u8 uLock)
    {
        if (m_uLocked)
            UnlockImpl(uLock);
    }
    bool GetComponentSizes(u32* puSizes, u32 uCapacity, u32& uCount) const;
    void CopyTo(EnDataStream* pkDestination, bool bRegions, bool bData);
    EnDataStream* CreateCopy(u8 uAccess, u32 uUsage, bool bRegions, bool bData);
    EnObject* CreateClone(EnCloningProcess& kProcess) override;
    // The class name, then 0x01, the usage, 0x01 and the access mask without 0x40, so loading recreates the stream.
    bool GetStreamableRTTIName(char* pcBuffer, u32 uSize) const override;
    const EnRTTI* GetStreamableClassRTTI() const override { return nullptr; }

    const EnDataStreamElementSet& GetElements() const { return m_kElements; }
    u32 GetElementDescCount() const { return m_kElements.GetCount(); }
    u32 GetStride() const { return m_kElements.GetStride(); }
    u32 GetSize() const { return m_uSize; }
    u32 GetCount() const { return m_kElements.GetStride() ? m_uSize / m_kElements.GetStride() : 0; }
    u32 GetUsage() const { return m_uUsage; }
    u8 GetAccessMask() const { return m_uAccess; }
    u32 GetCloningBehavior() const { return m_eCloning; }
    void SetCloningBehavior(u32 e) { m_eCloning = e; }
    bool GetStreamable() const { return m_bStreamable; }
    void SetStreamable(bool b) { m_bStreamable = b; }
    bool IsLocked() const { return m_uLocked != 0; }
    std::vector<Region>& GetRegions() { return m_kRegions; }
    const std::vector<Region>& GetRegions() const { return m_kRegions; }
    u32 GetRegionCount() const { return u32(m_kRegions.size()); }
    const Region& GetRegion(u32 i) const { return m_kRegions[i]; }
    void AddRegion(const Region& k) { m_kRegions.push_back(k); }

protected:
    EnDataStream(u8 uAccess, u32 uUsage);
    EnDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess, u32 uUsage);
    void SetDefaultCloningBehavior();

    u32 m_eCloning = CLONE_SHARE;
    std::vector<Region> m_kRegions;
    EnDataStreamElementSet m_kElements;
    u32 m_uSize = 0;
    u32 m_uUsage;
    u8 m_uAccess;
    u8 m_uTaskLock = 0;
    // Workers making entities read one shared mesh's streams at once.
    std::atomic<u8> m_uLocked{0};
    bool m_bStreamable = true;
};

// Storage in a heap block aligned to 128 bytes.
class EnToolDataStream : public EnDataStream
{
    EN_DECLARE_RTTI(EnToolDataStream)

public:
    EnToolDataStream(u8 uAccess, u32 uUsage) : EnDataStream(uAccess, uUsage) {}
    EnToolDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess, u32 uUsage);
    ~EnToolDataStream() override;

    void Resize(u32 uSize) override;
    bool IsLockRequestValid(u8) const override { return true; }
    void Allocate() override;
    // Counted: two workers' read locks of one shared stream both hold it until both let go.
    void* LockImpl(u8) override
    {
        m_uLocked.fetch_add(1, std::memory_order_acq_rel);
        return m_pvData;
    }
    void UnlockImpl(u8) override
    {
        u8 uHeld = m_uLocked.load(std::memory_order_acquire);
        while (uHeld && !m_uLocked.compare_exchange_weak(uHeld, u8(uHeld - 1), std::memory_order_acq_rel))
        {
        }
    }
    // Volatile write becomes mutable, and the CPU may read.
    void MakeCpuReadable();

private:
    void* m_pvData = nullptr;
};

// The renderer's maker of its own streams; constructing one installs it process-wide, destroying it removes it.
class EnDataStreamFactory
{
public:
    using AdjustAccess = void (*)(u8* puAccess, u32 uUsage);

    EnDataStreamFactory();
    virtual ~EnDataStreamFactory();
    virtual EnDataStream* CreateEmpty(u8 uAccess, u32 uUsage, bool bMayAdjust) = 0;
    virtual EnDataStream* Create(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess, u32 uUsage) = 0;

    static EnDataStreamFactory* Get();
    AdjustAccess m_pfnAdjustAccess = nullptr;
};
