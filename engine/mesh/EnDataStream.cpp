// EnDataStream: the format table, the access and lock rules, creation, copying, cloning and the stream record.
#include "engine/mesh/EnDataStream.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr u32 FORMAT_COUNT = 63;
constexpr u32 NO_FORMAT_BIT = 0x80000000u;

struct FormatInfo
{
    const char* m_pcName;
    bool m_bPacked;
    bool m_bSigned;
    bool m_bNormalized;
    bool m_bLastOne;
    u8 m_uLayout;
    u8 m_uType; // component type, or for a packed format unused (fields come from the layout)
};

struct Family
{
    const char* m_pcName;
    u8 m_uType;
    bool m_bSigned;
    bool m_bNormalized;
};

// Index base = 1 + 4 x position.
const Family FAMILIES[14] = {
    {"INT8", EnDataStreamElement::T_INT8, true, false},
    {"UINT8", EnDataStreamElement::T_UINT8, false, false},
    {"NORMINT8", EnDataStreamElement::T_INT8, true, true},
    {"NORMUINT8", EnDataStreamElement::T_UINT8, false, true},
    {"INT16", EnDataStreamElement::T_INT16, true, false},
    {"UINT16", EnDataStreamElement::T_UINT16, false, false},
    {"NORMINT16", EnDataStreamElement::T_INT16, true, true},
    {"NORMUINT16", EnDataStreamElement::T_UINT16, false, true},
    {"INT32", EnDataStreamElement::T_INT32, true, false},
    {"UINT32", EnDataStreamElement::T_UINT32, false, false},
    {"NORMINT32", EnDataStreamElement::T_INT32, true, true},
    {"NORMUINT32", EnDataStreamElement::T_UINT32, false, true},
    {"FLOAT16", EnDataStreamElement::T_FLOAT16, true, false},
    {"FLOAT32", EnDataStreamElement::T_FLOAT32, true, false},
};

const char* const TYPE_NAMES[9] = {"UNKNOWN", "INT8",   "UINT8",  "INT16",  "UINT16",
                                   "INT32",   "UINT32", "FLOAT16", "FLOAT32"};
const u32 TYPE_SIZES[9] = {0, 1, 1, 2, 2, 4, 4, 2, 4};

struct FormatTable
{
    FormatInfo m_akInfo[FORMAT_COUNT] = {};
    u32 m_auValue[FORMAT_COUNT] = {};
    char m_aacNames[FORMAT_COUNT][32] = {};

    FormatTable()
    {
        static const u8 LAYOUTS[4] = {0, 1, 3, 9};
        for (u32 f = 0; f < 14; ++f)
            for (u32 n = 1; n <= 4; ++n) {
                const u32 index = 1 + 4 * f + n - 1;
                const u32 size = TYPE_SIZES[FAMILIES[f].m_uType];
                m_auValue[index] = (n << 16) | (size << 8) | index;
                std::snprintf(m_aacNames[index], sizeof m_aacNames[index], "F_%s_%u", FAMILIES[f].m_pcName, n);
                m_akInfo[index] = {m_aacNames[index], false, FAMILIES[f].m_bSigned, FAMILIES[f].m_bNormalized,
                                   false, LAYOUTS[n - 1], FAMILIES[f].m_uType};
            }
        Special(57, 0x10439, "F_UINT_10_10_10_L1", true, false, false, true, 9, EnDataStreamElement::T_UINT32);
        Special(58, 0x1043A, "F_NORMINT_10_10_10_L1", true, true, true, true, 9, EnDataStreamElement::T_UINT32);
        Special(59, 0x1043B, "F_NORMINT_11_11_10", true, true, true, false, 3, EnDataStreamElement::T_UINT32);
        Special(60, 0x4013C, "F_NORMUINT8_4_BGRA", false, false, true, false, 14, EnDataStreamElement::T_UINT8);
        Special(61, 0x1043D, "F_NORMINT_10_10_10_2", true, true, true, false, 9, EnDataStreamElement::T_UINT32);
        Special(62, 0x1043E, "F_UINT_10_10_10_2", true, false, false, false, 9, EnDataStreamElement::T_UINT32);
        m_akInfo[0] = {"F_UNKNOWN", false, false, false, false, 0, EnDataStreamElement::T_UNKNOWN};
    }
    void Special(u32 index, u32 value, const char* name, bool packed, bool sign, bool norm, bool lastOne, u8 layout,
                 u8 type)
    {
        m_auValue[index] = value;
        m_akInfo[index] = {name, packed, sign, norm, lastOne, layout, type};
    }
};

const FormatTable& Table()
{
    static const FormatTable s_kTable;
    return s_kTable;
}
// Filled before any stream can exist.
const FormatTable& s_kTableAtStart = Table();

const FormatInfo* Info(u32 uFormat)
{
    if (uFormat & NO_FORMAT_BIT)
        return nullptr;
    const u32 index = uFormat & 0xFF;
    if (index == 0 || index >= FORMAT_COUNT)
        return nullptr;
    return &Table().m_akInfo[index];
}

u32 LayoutCount(u8 uLayout)
{
    return uLayout == 0 ? 1 : uLayout <= 2 ? 2 : uLayout <= 8 ? 3 : 4;
}

EnDataStreamFactory* s_pkFactory = nullptr;
} // namespace

//-----------------------------------------------------------------------------
// Formats
//-----------------------------------------------------------------------------

u32 EnDataStreamElement::GetFormat(u32 uType, u32 uComponents, bool bNormalized)
{
    if (uType < T_INT8 || uType > T_FLOAT32 || uComponents < 1 || uComponents > 4)
        return F_UNKNOWN;
    for (u32 f = 0; f < 14; ++f) {
        const Family& k = FAMILIES[f];
        const bool bFloat = uType == T_FLOAT16 || uType == T_FLOAT32;
        if (k.m_uType == uType && (bFloat || k.m_bNormalized == bNormalized))
            return Table().m_auValue[1 + 4 * f + uComponents - 1];
    }
    return F_UNKNOWN;
}

u32 EnDataStreamElement::GetType(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return !pk ? u32(T_UNKNOWN) : pk->m_bPacked ? u32(T_UINT32) : u32(pk->m_uType);
}

u32 EnDataStreamElement::GetComponentCount(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return !pk ? 0 : pk->m_bPacked ? 1 : LayoutCount(pk->m_uLayout);
}

u32 EnDataStreamElement::GetComponentSize(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return !pk ? 0 : pk->m_bPacked ? 4 : SizeOfType(pk->m_uType);
}

u32 EnDataStreamElement::SizeOfFormat(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return !pk ? 0 : pk->m_bPacked ? 4 : GetComponentSize(uFormat) * GetComponentCount(uFormat);
}

u32 EnDataStreamElement::GetFieldCount(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return pk && pk->m_bPacked ? LayoutCount(pk->m_uLayout) : 0;
}

bool EnDataStreamElement::IsPacked(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return pk && pk->m_bPacked;
}

bool EnDataStreamElement::IsNormalized(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return pk && pk->m_bNormalized;
}

bool EnDataStreamElement::IsLastFieldLiteral(u32 uFormat)
{
    const FormatInfo* pk = Info(uFormat);
    return pk && pk->m_bLastOne;
}

const char* EnDataStreamElement::GetTypeName(u32 uType)
{
    return uType <= T_FLOAT32 ? TYPE_NAMES[uType] : TYPE_NAMES[0];
}

u32 EnDataStreamElement::SizeOfType(u32 uType)
{
    return uType <= T_FLOAT32 ? TYPE_SIZES[uType] : 0;
}

void EnDataStreamElement::FormatToString(u32 uFormat, char* pcBuffer, u32 uSize)
{
    if (!pcBuffer || uSize == 0)
        return;
    pcBuffer[0] = '\0';
    const u32 index = uFormat & 0xFF;
    if (IsTableFormat(uFormat)) {
        std::snprintf(pcBuffer, uSize, "%s", Table().m_akInfo[index].m_pcName);
        return;
    }
    std::snprintf(pcBuffer, uSize, "CustomFormat:%Xh", uFormat);
}

bool EnDataStreamElement::IsTableFormat(u32 uFormat)
{
    const u32 index = uFormat & 0xFF;
    return uFormat == F_UNKNOWN || (index != 0 && index < FORMAT_COUNT && Table().m_auValue[index] == uFormat);
}

void EnDataStreamElementSet::AddElement(u32 uFormat)
{
    EnDataStreamElement k;
    k.m_uOffset = m_uStride;
    k.m_uFormat = uFormat;
    m_kElements.push_back(k);
    m_uStride += EnDataStreamElement::SizeOfFormat(uFormat);
}

bool EnDataStreamElementSet::operator==(const EnDataStreamElementSet& k) const
{
    if (m_kElements.size() != k.m_kElements.size())
        return false;
    for (size_t i = 0; i < m_kElements.size(); ++i)
        if (m_kElements[i].m_uOffset != k.m_kElements[i].m_uOffset ||
            m_kElements[i].m_uFormat != k.m_kElements[i].m_uFormat)
            return false;
    return true;
}

//-----------------------------------------------------------------------------
// Factory
//-----------------------------------------------------------------------------

EnDataStreamFactory::EnDataStreamFactory()
{
    s_pkFactory = this;
}

EnDataStreamFactory::~EnDataStreamFactory()
{
    if (s_pkFactory == this)
        s_pkFactory = nullptr;
}

EnDataStreamFactory* EnDataStreamFactory::Get()
{
    return s_pkFactory;
}

//-----------------------------------------------------------------------------
// Creation
//-----------------------------------------------------------------------------

EnDataStream::EnDataStream(u8 uAccess, u32 uUsage) : m_uUsage(uUsage), m_uAccess(uAccess)
{
    SetDefaultCloningBehavior();
}

EnDataStream::EnDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess, u32 uUsage)
    : m_kElements(kElements), m_uSize(uCount * kElements.GetStride()), m_uUsage(uUsage), m_uAccess(uAccess)
{
    SetDefaultCloningBehavior();
}

void EnDataStream::SetDefaultCloningBehavior()
{
    const u8 uWrite = m_uAccess & ACCESS_CPU_WRITE_ANY;
    if (uWrite == ACCESS_CPU_WRITE_MUTABLE)
        m_eCloning = (m_uAccess & ACCESS_CPU_READ) ? CLONE_COPY : CLONE_SHARE;
    else if (uWrite == ACCESS_CPU_WRITE_VOLATILE)
        m_eCloning = CLONE_BLANK_COPY;
    else
        m_eCloning = CLONE_SHARE;
}

bool EnDataStream::IsAccessRequestValid(u8 uAccess, u32 uUsage)
{
    const u8 uWrite = uAccess & ACCESS_CPU_WRITE_ANY;
    if (uWrite & (uWrite - 1))
        return false;
    const bool bCpuRead = uAccess & ACCESS_CPU_READ;
    const bool bGpuWrite = uAccess & ACCESS_GPU_WRITE;
    if (bCpuRead && bGpuWrite)
        return false;
    if (bGpuWrite && (uAccess & (ACCESS_CPU_WRITE_VOLATILE | ACCESS_CPU_WRITE_STATIC)))
        return false;
    if (bCpuRead ? (uAccess & ACCESS_CPU_WRITE_VOLATILE) != 0 : (uAccess & ACCESS_GPU_READ) == 0)
        return false;
    return !(uUsage == USAGE_USER && (uAccess & ACCESS_GPU_READ));
}

EnDataStream* EnDataStream::CreateDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess,
                                             u32 uUsage, bool bForceTool)
{
    EnDataStreamFactory* pkFactory = EnDataStreamFactory::Get();
    if (pkFactory && pkFactory->m_pfnAdjustAccess)
        pkFactory->m_pfnAdjustAccess(&uAccess, uUsage);
    if (!IsAccessRequestValid(uAccess, uUsage))
        return nullptr;
    if (pkFactory && !bForceTool)
        return pkFactory->Create(kElements, uCount, uAccess, uUsage);
    return new EnToolDataStream(kElements, uCount, uAccess, uUsage);
}

EnDataStream* EnDataStream::CreateEmptyDataStream(u8 uAccess, u32 uUsage, bool bForceTool, bool bMayAdjust)
{
    EnDataStreamFactory* pkFactory = EnDataStreamFactory::Get();
    if (pkFactory && pkFactory->m_pfnAdjustAccess && bMayAdjust)
        pkFactory->m_pfnAdjustAccess(&uAccess, uUsage);
    if (!IsAccessRequestValid(uAccess, uUsage))
        return nullptr;
    if (pkFactory && !bForceTool)
        return pkFactory->CreateEmpty(uAccess, uUsage, bMayAdjust);
    return new EnToolDataStream(uAccess, uUsage);
}

EnDataStream* EnDataStream::CreateSingleElementDataStream(u32 uFormat, u32 uCount, u8 uAccess, u32 uUsage,
                                                          const void* pvSource, bool bDefaultRegion, bool bForceTool)
{
    EnDataStreamElementSet kSet;
    kSet.AddElement(uFormat);
    EnDataStream* pkStream = CreateDataStream(kSet, uCount, uAccess, uUsage, bForceTool);
    if (!pkStream)
        return nullptr;
    if (bDefaultRegion)
        pkStream->AddRegion({0, uCount});
    if (pvSource) {
        // The first data is a copy into the new stream: a stream the CPU may not write later (GPU-only, read-only
        // for the CPU) still gets it, where a plain write lock would leave its storage unwritten.
        const u8 uLock = pkStream->IsLockRequestValid(LOCK_WRITE) ? u8(LOCK_WRITE) : u8(LOCK_WRITE | LOCK_TOOL_WRITE);
        if (void* pvData = pkStream->Lock(uLock)) {
            std::memcpy(pvData, pvSource, pkStream->GetSize());
            pkStream->Unlock(uLock);
        }
    }
    return pkStream;
}

EnObject* EnDataStream::CreateObject(const char* const* ppcArguments, u32 uArguments)
{
    if (uArguments != 2 || !ppcArguments)
        return nullptr;
    const u32 uUsage = u32(std::strtoul(ppcArguments[0], nullptr, 10));
    const u8 uAccess = u8(std::strtoul(ppcArguments[1], nullptr, 10) & 0xFF);
    return CreateEmptyDataStream(uAccess, uUsage, false, true);
}

//-----------------------------------------------------------------------------
// Locking, copying, cloning
//-----------------------------------------------------------------------------

bool EnDataStream::IsLockRequestValid(u8 uLock) const
{
    if ((uLock & LOCK_READ) && !(uLock & LOCK_TOOL_READ) && !(m_uAccess & ACCESS_CPU_READ))
        return false;
    if ((uLock & LOCK_WRITE) && !(uLock & LOCK_TOOL_WRITE)) {
        if (!(m_uAccess & ACCESS_CPU_WRITE_ANY))
            return false;
        if (m_uAccess & ACCESS_CPU_WRITE_STATIC_INITIALIZED)
            return false;
    }
    return true;
}

void* EnDataStream::LockRegion(u32 uRegion, u8 uLock)
{
    // A region the stream does not have is no lock (it was the stream's start, as if region 0).
    if (uRegion >= m_kRegions.size())
        return nullptr;
    u8* puData = static_cast<u8*>(Lock(uLock));
    if (!puData)
        return nullptr;
    return puData + size_t(m_kRegions[uRegion].m_uStart) * GetStride();
}

bool EnDataStream::GetComponentSizes(u32* puSizes, u32 uCapacity, u32& uCount) const
{
    uCount = 0;
    for (u32 i = 0; i < m_kElements.GetCount(); ++i) {
        const u32 uFormat = m_kElements.GetAt(i).m_uFormat;
        const u32 uComponents = EnDataStreamElement::GetComponentCount(uFormat);
        for (u32 c = 0; c < uComponents; ++c) {
            if (uCount == uCapacity)
                return false;
            puSizes[uCount++] = EnDataStreamElement::GetComponentSize(uFormat);
        }
    }
    return true;
}

void EnDataStream::CopyTo(EnDataStream* pkDestination, bool bRegions, bool bData)
{
    if (!pkDestination)
        return;
    if (bData) {
        const void* pvFrom = Lock(LOCK_READ | LOCK_TOOL_READ);
        void* pvTo = pkDestination->Lock(LOCK_WRITE | LOCK_TOOL_WRITE);
        if (pvFrom && pvTo) {
            const u32 uBytes = m_uSize < pkDestination->m_uSize ? m_uSize : pkDestination->m_uSize;
            std::memcpy(pvTo, pvFrom, uBytes);
        }
        if (pvTo)
            pkDestination->Unlock(LOCK_WRITE | LOCK_TOOL_WRITE);
        if (pvFrom)
            Unlock(LOCK_READ | LOCK_TOOL_READ);
    }
    if (bRegions)
        pkDestination->m_kRegions = m_kRegions;
}

EnDataStream* EnDataStream::CreateCopy(u8 uAccess, u32 uUsage, bool bRegions, bool bData)
{
    EnDataStream* pkCopy = CreateDataStream(m_kElements, GetCount(), uAccess, uUsage, false);
    if (!pkCopy)
        return nullptr;
    pkCopy->m_eCloning = m_eCloning;
    pkCopy->m_bStreamable = m_bStreamable;
    CopyTo(pkCopy, bRegions, bData);
    return pkCopy;
}

EnObject* EnDataStream::CreateClone(EnCloningProcess& kProcess)
{
    if (EnObject* pkMapped = kProcess.FindClone(this))
        return pkMapped;
    EnDataStream* pkClone = this;
    if (m_eCloning != CLONE_SHARE) {
        pkClone = CreateDataStream(m_kElements, GetCount(), u8(m_uAccess & ~ACCESS_CPU_WRITE_STATIC_INITIALIZED),
                                   m_uUsage, false);
        if (pkClone) {
            pkClone->m_eCloning = m_eCloning;
            pkClone->m_bStreamable = m_bStreamable;
            CopyTo(pkClone, true, m_eCloning == CLONE_COPY);
        } else {
            pkClone = this;
        }
    }
    kProcess.m_kCloneMap.SetAt(this, pkClone);
    return pkClone;
}

bool EnDataStream::GetStreamableRTTIName(char* pcBuffer, u32 uSize) const
{
    if (!pcBuffer || uSize == 0)
        return false;
    const i32 iWritten = std::snprintf(pcBuffer, uSize, "EnDataStream\x01%u\x01%u", m_uUsage,
                                       u32(m_uAccess & ~ACCESS_CPU_WRITE_STATIC_INITIALIZED));
    if (iWritten < 0 || u32(iWritten) >= uSize) {
        pcBuffer[0] = '\0';
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// Stream record
//-----------------------------------------------------------------------------

void EnDataStream::StreamLoad(EnStream& kStream)
{
    EnObject::StreamLoad(kStream);
    u32 uSize = 0;
    kStream.Read(uSize);
    kStream.Read(m_eCloning);
    u32 uRegions = 0;
    kStream.Read(uRegions);
    if (!kStream.CheckRoom(u64(uRegions) * 8, "data stream regions"))
        return;
    m_kRegions.resize(uRegions);
    for (Region& k : m_kRegions) {
        kStream.Read(k.m_uStart);
        kStream.Read(k.m_uCount);
    }
    u32 uFormats = 0;
    kStream.Read(uFormats);
    if (!kStream.CheckRoom(u64(uFormats) * 4, "data stream formats"))
        return;
    m_kElements = EnDataStreamElementSet();
    for (u32 i = 0; i < uFormats; ++i) {
        u32 uFormat = 0;
        kStream.Read(uFormat);
        // A damaged format would give the stream another stride than its data has, and its readers another field.
        if (!kStream.HasFailed() && !EnDataStreamElement::IsTableFormat(uFormat)) {
            char acReason[64];
            std::snprintf(acReason, sizeof acReason, "data stream field of unknown format %Xh", uFormat);
            kStream.SetDamaged(acReason);
            return;
        }
        m_kElements.AddElement(uFormat);
    }
    if (kStream.HasFailed())
        return;
    u32 auSizes[64];
    u32 uComponents = 0;
    if (!GetComponentSizes(auSizes, 64, uComponents)) {
        kStream.SetDamaged("data stream with more than 64 components");
        return;
    }
    const u32 uStride = m_kElements.GetStride();
    if (uStride == 0 && uSize != 0) {
        kStream.SetDamaged("data stream with a size and no fields");
        return;
    }
    // Bytes of whole elements only; a size that is not a multiple of the stride keeps its tail unread.
    const u64 uBytes = uStride ? u64(uSize / uStride) * uStride : 0;
    if (!kStream.CheckRoom(uBytes + 1, "data stream data"))
        return;
    m_uSize = uSize;
    Allocate();
    void* pvData = CanLoadData(auSizes, uComponents) ? Lock(LOCK_WRITE | LOCK_TOOL_WRITE) : nullptr;
    u8* puTo = static_cast<u8*>(pvData);
    // The elements lie in the file as in memory, component after component: in the machine's byte order they are
    // one copy.
    const bool bCopied = puTo && kStream.ReadPlainBytes(puTo, u32(uBytes));
    for (u32 e = 0; !bCopied && uStride && e < uSize / uStride; ++e)
        for (u32 c = 0; c < uComponents; ++c) {
            // Read into the element when there is storage, else skipped through a scratch value.
            u8 auScratch[8];
            u8* puAt = puTo ? puTo : auScratch;
            switch (auSizes[c]) {
            case 1: kStream.ReadArray(puAt, 1); break;
            case 2: kStream.ReadArray(reinterpret_cast<u16*>(puAt), 1); break;
            default: kStream.ReadArray(reinterpret_cast<u32*>(puAt), 1); break;
            }
            if (puTo)
                puTo += auSizes[c];
        }
    if (pvData)
        Unlock(LOCK_WRITE | LOCK_TOOL_WRITE);
    m_bStreamable = kStream.ReadBool();
}

void EnDataStream::StreamLink(EnStream& kStream)
{
    EnObject::StreamLink(kStream);
}

bool EnDataStream::RegisterStreamables(EnStream& kStream)
{
    if (!m_bStreamable)
        return false;
    return EnObject::RegisterStreamables(kStream);
}

void EnDataStream::StreamSave(EnStream& kStream)
{
    EnObject::StreamSave(kStream);
    kStream.Write(m_uSize);
    kStream.Write(m_eCloning);
    kStream.Write(u32(m_kRegions.size()));
    for (const Region& k : m_kRegions) {
        kStream.Write(k.m_uStart);
        kStream.Write(k.m_uCount);
    }
    kStream.Write(m_kElements.GetCount());
    for (u32 i = 0; i < m_kElements.GetCount(); ++i)
        kStream.Write(m_kElements.GetAt(i).m_uFormat);
    u32 auSizes[64];
    u32 uComponents = 0;
    GetComponentSizes(auSizes, 64, uComponents);
    const u32 uStride = m_kElements.GetStride();
    const u8* puFrom = static_cast<const u8*>(Lock(LOCK_READ | LOCK_TOOL_READ));
    const u8* pu = puFrom;
    for (u32 e = 0; uStride && e < m_uSize / uStride; ++e)
        for (u32 c = 0; c < uComponents; ++c) {
            const u8 auZero[8] = {};
            const u8* puAt = pu ? pu : auZero;
            switch (auSizes[c]) {
            case 1: kStream.WriteArray(puAt, 1); break;
            case 2: kStream.WriteArray(reinterpret_cast<const u16*>(puAt), 1); break;
            default: kStream.WriteArray(reinterpret_cast<const u32*>(puAt), 1); break;
            }
            if (pu)
                pu += auSizes[c];
        }
    if (puFrom)
        Unlock(LOCK_READ | LOCK_TOOL_READ);
    kStream.WriteBool(m_bStreamable);
}

bool EnDataStream::IsEqual(EnObject* pkOther)
{
    if (!EnObject::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnDataStream*>(pkOther);
    return m_uSize == pk->m_uSize && m_uAccess == pk->m_uAccess && m_uUsage == pk->m_uUsage &&
           m_kRegions == pk->m_kRegions && m_kElements == pk->m_kElements;
}

void EnDataStream::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnObject::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnDataStream"));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Size", m_uSize));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Stride", GetStride()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Access Mask", m_uAccess));
    EnAppendViewerString(*pkStrings, EnViewerStringInt("Usage", i32(m_uUsage)));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Num Regions", GetRegionCount()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("Num Elements", m_kElements.GetCount()));
}

//-----------------------------------------------------------------------------
// Tool streams
//-----------------------------------------------------------------------------

EnToolDataStream::EnToolDataStream(const EnDataStreamElementSet& kElements, u32 uCount, u8 uAccess, u32 uUsage)
    : EnDataStream(kElements, uCount, uAccess, uUsage)
{
    Allocate();
}

EnToolDataStream::~EnToolDataStream()
{
    EnMemAlignedFree(m_pvData);
}

void EnToolDataStream::Resize(u32 uSize)
{
    m_pvData = EnMemAlignedRealloc(m_pvData, uSize ? uSize : 1, 128);
    m_uSize = uSize;
}

void EnToolDataStream::Allocate()
{
    EnMemAlignedFree(m_pvData);
    m_pvData = EnMemAlignedMalloc(m_uSize ? m_uSize : 1, 128);
    std::memset(m_pvData, 0, m_uSize);
}

void EnToolDataStream::MakeCpuReadable()
{
    if (m_uAccess & ACCESS_CPU_WRITE_VOLATILE) {
        m_uAccess &= u8(~(ACCESS_CPU_WRITE_STATIC | ACCESS_CPU_WRITE_VOLATILE));
        m_uAccess |= ACCESS_CPU_WRITE_MUTABLE;
    }
    m_uAccess |= ACCESS_CPU_READ;
}
