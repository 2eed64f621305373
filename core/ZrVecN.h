// ZrVecN: dynamically sized float vector with a shared copy-on-write buffer, and ZrMatN, the dense matrix over it.
#pragma once

#include "core/ZrAssert.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrVecN : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrVecN() : m_pData(nullptr), m_uCount(0) {}
    ZrVecN(const ZrVecN& other);
    ZrVecN& operator=(const ZrVecN& other);
    ~ZrVecN();

    // A fresh private buffer of count floats (zeroed when asked); count 0 leaves the vector empty.
    void Resize(u32 count, bool zero);
    u32 GetCount() const { return m_uCount; }
    f32 operator[](u32 i) const
    {
        ZR_ASSERT(i < m_uCount);
        return m_pData[i];
    }
    // Gives the vector a private buffer first when it is shared.
    f32* GetWritable();
    const f32* GetData() const { return m_pData; }
    void Set(u32 i, f32 value) { GetWritable()[i] = value; }

    // Element by element over this vector's count; other must hold at least as many.
    void Add(const ZrVecN& other);
    void Subtract(const ZrVecN& other);
    void Scale(f32 s);

    // References held on the buffer (0 without one); for tests and diagnostics.
    i32 GetShareCount() const;

private:
    struct Header
    {
        i32 m_iReferences;
        u32 m_uCount;
    };
    Header* GetHeader() const;
    void ReleaseBuffer();

    f32* m_pData; // floats behind a Header in one allocation
    u32 m_uCount;
};

class ZrMatN : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrMatN() : m_uSize(0), m_uOutputCount(0), m_uInputCount(0), m_bTransposed(false) {}
    // outputCount rows of inputCount columns, zeroed.
    ZrMatN(u32 inputCount, u32 outputCount);

    // Row-major element of the stored layout (rows are outputs unless transposed).
    f32 Get(u32 row, u32 column) const { return m_kData[row * GetStoredColumns() + column]; }
    void Set(u32 row, u32 column, f32 value) { m_kData.Set(row * GetStoredColumns() + column, value); }
    // Changes how the stored floats are read; the data is not moved.
    void SetTransposed(bool transposed) { m_bTransposed = transposed; }

    // outputCount results; an empty vector and a log line when v is shorter than inputCount.
    ZrVecN Multiply(const ZrVecN& v) const;

    u32 GetInputCount() const { return m_uInputCount; }
    u32 GetOutputCount() const { return m_uOutputCount; }
    bool IsTransposed() const { return m_bTransposed; }
    const ZrVecN& GetData() const { return m_kData; }

private:
    u32 GetStoredColumns() const { return m_bTransposed ? m_uOutputCount : m_uInputCount; }

    u32 m_uSize;
    u32 m_uOutputCount;
    u32 m_uInputCount;
    bool m_bTransposed;
    ZrVecN m_kData;
};
