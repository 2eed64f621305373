// ZrVecN: dynamically sized float vector with a shared copy-on-write buffer, and ZrMatN, the dense matrix over it.
#include "core/ZrVecN.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <cstring>

namespace
{
// The header is 8 bytes, so the floats stay 8-byte aligned behind it.
constexpr u32 HEADER_SIZE = 8;
} // namespace

ZrVecN::Header* ZrVecN::GetHeader() const
{
    return reinterpret_cast<Header*>(reinterpret_cast<u8*>(m_pData) - HEADER_SIZE);
}

ZrVecN::ZrVecN(const ZrVecN& other) : m_pData(other.m_pData), m_uCount(other.m_uCount)
{
    if (m_pData)
        __atomic_add_fetch(&GetHeader()->m_iReferences, 1, __ATOMIC_RELAXED);
}

ZrVecN& ZrVecN::operator=(const ZrVecN& other)
{
    if (m_pData == other.m_pData) {
        m_uCount = other.m_uCount;
        return *this;
    }
    if (other.m_pData)
        __atomic_add_fetch(&other.GetHeader()->m_iReferences, 1, __ATOMIC_RELAXED);
    ReleaseBuffer();
    m_pData = other.m_pData;
    m_uCount = other.m_uCount;
    return *this;
}

ZrVecN::~ZrVecN()
{
    ReleaseBuffer();
}

void ZrVecN::ReleaseBuffer()
{
    if (!m_pData)
        return;
    Header* header = GetHeader();
    if (__atomic_sub_fetch(&header->m_iReferences, 1, __ATOMIC_ACQ_REL) == 0)
        ZrAllocator::Free(header);
    m_pData = nullptr;
    m_uCount = 0;
}

void ZrVecN::Resize(u32 count, bool zero)
{
    ReleaseBuffer();
    if (count == 0)
        return;
    Header* header = static_cast<Header*>(ZrAllocator::Alloc(HEADER_SIZE + count * 4, 8));
    header->m_iReferences = 1;
    header->m_uCount = count;
    m_pData = reinterpret_cast<f32*>(reinterpret_cast<u8*>(header) + HEADER_SIZE);
    m_uCount = count;
    if (zero)
        std::memset(m_pData, 0, count * 4u);
}

f32* ZrVecN::GetWritable()
{
    if (m_pData && __atomic_load_n(&GetHeader()->m_iReferences, __ATOMIC_ACQUIRE) > 1) {
        const f32* shared = m_pData;
        u32 count = m_uCount;
        // Keep the shared buffer alive while copying from it.
        ZrVecN keep(*this);
        Resize(count, false);
        std::memcpy(m_pData, shared, count * 4u);
    }
    return m_pData;
}

i32 ZrVecN::GetShareCount() const
{
    return m_pData ? __atomic_load_n(&GetHeader()->m_iReferences, __ATOMIC_ACQUIRE) : 0;
}

void ZrVecN::Add(const ZrVecN& other)
{
    if (other.m_uCount < m_uCount) {
        ZR_LOG_ERROR("ZrVecN::Add: %u elements added to a vector of %u\n", other.m_uCount, m_uCount);
        return;
    }
    // other may share this buffer: keep it readable while this vector takes a private copy.
    ZrVecN source(other);
    f32* data = GetWritable();
    for (u32 i = 0; i < m_uCount; ++i)
        data[i] += source.m_pData[i];
}

void ZrVecN::Subtract(const ZrVecN& other)
{
    if (other.m_uCount < m_uCount) {
        ZR_LOG_ERROR("ZrVecN::Subtract: %u elements subtracted from a vector of %u\n", other.m_uCount, m_uCount);
        return;
    }
    ZrVecN source(other);
    f32* data = GetWritable();
    for (u32 i = 0; i < m_uCount; ++i)
        data[i] -= source.m_pData[i];
}

void ZrVecN::Scale(f32 s)
{
    f32* data = GetWritable();
    for (u32 i = 0; i < m_uCount; ++i)
        data[i] *= s;
}

ZrMatN::ZrMatN(u32 inputCount, u32 outputCount)
    : m_uSize(inputCount * outputCount), m_uOutputCount(outputCount), m_uInputCount(inputCount), m_bTransposed(false)
{
    m_kData.Resize(m_uSize, true);
}

ZrVecN ZrMatN::Multiply(const ZrVecN& v) const
{
    ZrVecN out;
    u32 n = m_uOutputCount;
    u32 k = m_uInputCount;
    if (v.GetCount() < k) {
        ZR_LOG_ERROR("ZrMatN::Multiply: the vector holds %u elements, the matrix takes %u\n", v.GetCount(), k);
        return out;
    }
    out.Resize(n, true);
    f32* o = out.GetWritable();
    const f32* d = m_kData.GetData();
    if (!m_bTransposed) {
        for (u32 i = 0; i < n; ++i) {
            f32 sum = 0.0f;
            for (u32 j = 0; j < k; ++j)
                sum += d[i * k + j] * v[j];
            o[i] = sum;
        }
    } else {
        for (u32 j = 0; j < k; ++j)
            for (u32 i = 0; i < n; ++i)
                o[i] += d[j * n + i] * v[j];
    }
    return out;
}
