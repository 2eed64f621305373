// The B-spline interpolators: time to parameter, channel sampling (plain and compact), the transform and the
// single-value updates, clones that share one basis per cloning, and the stream records.
#include "engine/animation/EnBSplineInterpolators.h"

#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
void BSplineRead(EnStream& s, EnPoint3& k) { s.Read(k.m_fX), s.Read(k.m_fY), s.Read(k.m_fZ); }
void BSplineWrite(EnStream& s, const EnPoint3& k) { s.Write(k.m_fX), s.Write(k.m_fY), s.Write(k.m_fZ); }
void BSplineRead(EnStream& s, EnColorA& k) { s.Read(k.m_fR), s.Read(k.m_fG), s.Read(k.m_fB), s.Read(k.m_fA); }
void BSplineWrite(EnStream& s, const EnColorA& k) { s.Write(k.m_fR), s.Write(k.m_fG), s.Write(k.m_fB), s.Write(k.m_fA); }
void BSplineRead(EnStream& s, f32& f) { s.Read(f); }
void BSplineWrite(EnStream& s, f32 f) { s.Write(f); }

// A value's floats in control-point order.
void BSplineFromFloats(const f32* pf, EnPoint3& k) { k = EnPoint3(pf[0], pf[1], pf[2]); }
void BSplineFromFloats(const f32* pf, f32& f) { f = pf[0]; }
void BSplineFromFloats(const f32* pf, EnColorA& k) { k = EnColorA(pf[0], pf[1], pf[2], pf[3]); }

bool BSplineSame(const EnPoint3& a, const EnPoint3& b) { return a == b; }
bool BSplineSame(f32 a, f32 b) { return a == b; }
bool BSplineSame(const EnColorA& a, const EnColorA& b) { return a == b; }

bool BSplineSameTransform(const EnQuatTransform& a, const EnQuatTransform& b)
{
    return a.GetTranslate() == b.GetTranslate() && a.GetRotate() == b.GetRotate() && a.GetScale() == b.GetScale();
}
} // namespace

//-----------------------------------------------------------------------------
// The base
//-----------------------------------------------------------------------------
void EnBSplineInterpolator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX) {
        fBegin = fEnd = 0.0f;
        return;
    }
    fBegin = m_fStartTime, fEnd = m_fEndTime;
}

u32 EnBSplineInterpolator::GetControlPointCount(u16 uChannel) const
{
    if (uChannel >= GetChannelCount() || !m_spData || !m_spBasisData || GetControlHandle(uChannel) == INVALID_HANDLE)
        return 0;
    const i32 n = m_spBasisData->GetBasis().GetQuantity();
    return n > 0 ? u32(n) : 0;
}

u32 EnBSplineInterpolator::GetAllocatedSize(u16 uChannel) const
{
    return GetDimension(uChannel) * GetControlPointCount(uChannel) * (UsesCompactControlPoints() ? 2u : 4u);
}

f32 EnBSplineInterpolator::ParameterAt(f32 fTime) const
{
    const f32 fDuration = m_fEndTime - m_fStartTime;
    if (!(fDuration > 0.0f))
        return 0.0f;
    const f32 fU = (fTime - m_fStartTime) / fDuration;
    if (!(fU > 0.0f))
        return 0.0f;
    return fU < 1.0f ? fU : 1.0f;
}

bool EnBSplineInterpolator::Sample(u16, u32 uHandle, u32 uDimension, f32 fU, f32* pf) const
{
    return m_spData && m_spData->GetValueDegree3(fU, pf, uDimension, m_spBasisData, uHandle);
}

void EnBSplineInterpolator::CopyBSplineMembers(EnBSplineInterpolator& k, EnCloningProcess& kProcess)
{
    EnObject::CopyMembers(&k, kProcess);
    k.m_fLastTime = m_fLastTime;
    k.m_fStartTime = m_fStartTime, k.m_fEndTime = m_fEndTime;
    k.m_spData = m_spData;
    // Clones made together share one basis, as their sources did.
    if (m_spBasisData)
        k.m_spBasisData = static_cast<EnBSplineBasisData*>(m_spBasisData->CreateSharedClone(kProcess));
}

void EnBSplineInterpolator::StreamLoad(EnStream& kStream)
{
    EnInterpolator::StreamLoad(kStream);
    kStream.Read(m_fStartTime);
    kStream.Read(m_fEndTime);
    m_spData = EnDynamicCast<EnBSplineData>(kStream.ReadLinkedObject());
    m_spBasisData = EnDynamicCast<EnBSplineBasisData>(kStream.ReadLinkedObject());
}

void EnBSplineInterpolator::StreamLink(EnStream& kStream)
{
    EnInterpolator::StreamLink(kStream);
}

bool EnBSplineInterpolator::RegisterStreamables(EnStream& kStream)
{
    if (!EnInterpolator::RegisterStreamables(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    if (m_spBasisData)
        m_spBasisData->RegisterStreamables(kStream);
    return true;
}

void EnBSplineInterpolator::StreamSave(EnStream& kStream)
{
    EnInterpolator::StreamSave(kStream);
    kStream.Write(m_fStartTime);
    kStream.Write(m_fEndTime);
    kStream.SaveLinkID(m_spData);
    kStream.SaveLinkID(m_spBasisData);
}

bool EnBSplineInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBSplineInterpolator*>(pkOther);
    if (m_fStartTime != pk->m_fStartTime || m_fEndTime != pk->m_fEndTime)
        return false;
    if (!m_spData != !pk->m_spData || (m_spData && !m_spData->IsEqual(pk->m_spData)))
        return false;
    return !m_spBasisData == !pk->m_spBasisData && (!m_spBasisData || m_spBasisData->IsEqual(pk->m_spBasisData));
}

void EnBSplineInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineInterpolator"));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fStartTime", m_fStartTime));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fEndTime", m_fEndTime));
    if (m_spData)
        m_spData->GetViewerStrings(pkStrings);
    if (m_spBasisData)
        m_spBasisData->GetViewerStrings(pkStrings);
}

//-----------------------------------------------------------------------------
// Compact scales
//-----------------------------------------------------------------------------
template <u32 CHANNELS>
bool EnBSplineCompactScales<CHANNELS>::operator==(const EnBSplineCompactScales& k) const
{
    for (u32 c = 0; c < CHANNELS; ++c)
        if (m_afOffset[c] != k.m_afOffset[c] || m_afHalfRange[c] != k.m_afHalfRange[c])
            return false;
    return true;
}

template <u32 CHANNELS>
void EnBSplineCompactScales<CHANNELS>::Load(EnStream& kStream)
{
    for (u32 c = 0; c < CHANNELS; ++c)
        kStream.Read(m_afOffset[c]), kStream.Read(m_afHalfRange[c]);
}

template <u32 CHANNELS>
void EnBSplineCompactScales<CHANNELS>::Save(EnStream& kStream) const
{
    for (u32 c = 0; c < CHANNELS; ++c)
        kStream.Write(m_afOffset[c]), kStream.Write(m_afHalfRange[c]);
}

template struct EnBSplineCompactScales<1>;
template struct EnBSplineCompactScales<3>;

//-----------------------------------------------------------------------------
// The transform interpolators
//-----------------------------------------------------------------------------
EnObject* EnBSplineTransformInterpolator::CreateObject(const char* const*, u32)
{
    return new EnBSplineTransformInterpolator;
}

void EnBSplineTransformInterpolator::CopyTransformMembers(EnBSplineTransformInterpolator& k,
                                                          EnCloningProcess& kProcess)
{
    CopyBSplineMembers(k, kProcess);
    k.m_kTransformValue = m_kTransformValue;
    k.m_kTransCPHandle = m_kTransCPHandle, k.m_kRotCPHandle = m_kRotCPHandle, k.m_kScaleCPHandle = m_kScaleCPHandle;
}

EnObject* EnBSplineTransformInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSplineTransformInterpolator;
    CopyTransformMembers(*pk, kProcess);
    return pk;
}

u32 EnBSplineTransformInterpolator::GetDimension(u16 uChannel) const
{
    static constexpr u32 DIMENSIONS[3] = {3, 4, 1};
    return uChannel < 3 ? DIMENSIONS[uChannel] : 0;
}

bool EnBSplineTransformInterpolator::GetChannelPosed(u16 uChannel) const
{
    if (uChannel >= 3 || GetControlPointCount(uChannel) > 0)
        return false;
    return uChannel == 0   ? m_kTransformValue.IsTranslateValid()
           : uChannel == 1 ? m_kTransformValue.IsRotateValid()
                           : m_kTransformValue.IsScaleValid();
}

u32 EnBSplineTransformInterpolator::GetControlHandle(u16 uChannel) const
{
    return uChannel == 0 ? m_kTransCPHandle : uChannel == 1 ? m_kRotCPHandle : uChannel == 2 ? m_kScaleCPHandle
                                                                                              : INVALID_HANDLE;
}

void EnBSplineTransformInterpolator::SetControlHandle(u32 uHandle, u16 uChannel)
{
    if (uChannel == 0)
        m_kTransCPHandle = uHandle;
    else if (uChannel == 1)
        m_kRotCPHandle = uHandle;
    else if (uChannel == 2)
        m_kScaleCPHandle = uHandle;
}

bool EnBSplineTransformInterpolator::Update(f32 fTime, EnObjectNET*, EnQuatTransform& kValue)
{
    const auto AnyValid = [](const EnQuatTransform& k) {
        return k.IsTranslateValid() || k.IsRotateValid() || k.IsScaleValid();
    };
    if (fTime == m_fLastTime) {
        kValue = m_kTransformValue;
        return AnyValid(kValue);
    }
    const f32 fU = ParameterAt(fTime);
    f32 af[4];
    if (m_kTransCPHandle != INVALID_HANDLE && Sample(0, m_kTransCPHandle, 3, fU, af))
        m_kTransformValue.SetTranslate(EnPoint3(af[0], af[1], af[2]));
    if (m_kRotCPHandle != INVALID_HANDLE && Sample(1, m_kRotCPHandle, 4, fU, af)) {
        EnQuaternion kQ(af[0], af[1], af[2], af[3]);
        EnQuaternion::FastNormalize(kQ);
        m_kTransformValue.SetRotate(kQ);
    }
    if (m_kScaleCPHandle != INVALID_HANDLE && Sample(2, m_kScaleCPHandle, 1, fU, af))
        m_kTransformValue.SetScale(af[0]);
    kValue = m_kTransformValue;
    if (!AnyValid(kValue))
        return false;
    m_fLastTime = fTime;
    return true;
}

void EnBSplineTransformInterpolator::StreamLoad(EnStream& kStream)
{
    EnBSplineInterpolator::StreamLoad(kStream);
    EnPoint3 kT;
    EnQuaternion kR;
    f32 fS = EnQuatTransform::INVALID;
    BSplineRead(kStream, kT);
    kStream.Read(kR.m_fW), kStream.Read(kR.m_fX), kStream.Read(kR.m_fY), kStream.Read(kR.m_fZ);
    kStream.Read(fS);
    m_kTransformValue.SetTranslate(kT);
    m_kTransformValue.SetRotate(kR);
    m_kTransformValue.SetScale(fS);
    kStream.Read(m_kTransCPHandle);
    kStream.Read(m_kRotCPHandle);
    kStream.Read(m_kScaleCPHandle);
}

void EnBSplineTransformInterpolator::StreamLink(EnStream& kStream)
{
    EnBSplineInterpolator::StreamLink(kStream);
}

bool EnBSplineTransformInterpolator::RegisterStreamables(EnStream& kStream)
{
    return EnBSplineInterpolator::RegisterStreamables(kStream);
}

void EnBSplineTransformInterpolator::StreamSave(EnStream& kStream)
{
    EnBSplineInterpolator::StreamSave(kStream);
    BSplineWrite(kStream, m_kTransformValue.GetTranslate());
    const EnQuaternion& kR = m_kTransformValue.GetRotate();
    kStream.Write(kR.m_fW), kStream.Write(kR.m_fX), kStream.Write(kR.m_fY), kStream.Write(kR.m_fZ);
    kStream.Write(m_kTransformValue.GetScale());
    kStream.Write(m_kTransCPHandle);
    kStream.Write(m_kRotCPHandle);
    kStream.Write(m_kScaleCPHandle);
}

bool EnBSplineTransformInterpolator::IsEqual(EnObject* pkOther)
{
    if (!EnBSplineInterpolator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBSplineTransformInterpolator*>(pkOther);
    return BSplineSameTransform(m_kTransformValue, pk->m_kTransformValue) && m_kTransCPHandle == pk->m_kTransCPHandle &&
           m_kRotCPHandle == pk->m_kRotCPHandle && m_kScaleCPHandle == pk->m_kScaleCPHandle;
}

void EnBSplineTransformInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBSplineInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineTransformInterpolator"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kTranslate", m_kTransformValue.GetTranslate()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_kRotate", m_kTransformValue.GetRotate().m_fW));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fScale", m_kTransformValue.GetScale()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kTransCPHandle", m_kTransCPHandle));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kRotCPHandle", m_kRotCPHandle));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kScaleCPHandle", m_kScaleCPHandle));
}

EnObject* EnBSplineCompTransformInterpolator::CreateObject(const char* const*, u32)
{
    return new EnBSplineCompTransformInterpolator;
}

EnObject* EnBSplineCompTransformInterpolator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSplineCompTransformInterpolator;
    CopyTransformMembers(*pk, kProcess);
    pk->m_kScales = m_kScales;
    return pk;
}

bool EnBSplineCompTransformInterpolator::Sample(u16 uChannel, u32 uHandle, u32 uDimension, f32 fU, f32* pf) const
{
    return m_spData && m_spData->GetCompactedValueDegree3(fU, pf, uDimension, m_spBasisData, uHandle,
                                                          m_kScales.Offset(uChannel), m_kScales.HalfRange(uChannel));
}

void EnBSplineCompTransformInterpolator::StreamLoad(EnStream& kStream)
{
    EnBSplineTransformInterpolator::StreamLoad(kStream);
    m_kScales.Load(kStream);
}

void EnBSplineCompTransformInterpolator::StreamLink(EnStream& kStream)
{
    EnBSplineTransformInterpolator::StreamLink(kStream);
}

bool EnBSplineCompTransformInterpolator::RegisterStreamables(EnStream& kStream)
{
    return EnBSplineTransformInterpolator::RegisterStreamables(kStream);
}

void EnBSplineCompTransformInterpolator::StreamSave(EnStream& kStream)
{
    EnBSplineTransformInterpolator::StreamSave(kStream);
    m_kScales.Save(kStream);
}

bool EnBSplineCompTransformInterpolator::IsEqual(EnObject* pkOther)
{
    return EnBSplineTransformInterpolator::IsEqual(pkOther) &&
           m_kScales == static_cast<EnBSplineCompTransformInterpolator*>(pkOther)->m_kScales;
}

void EnBSplineCompTransformInterpolator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBSplineTransformInterpolator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineCompTransformInterpolator"));
}

//-----------------------------------------------------------------------------
// The single-value interpolators
//-----------------------------------------------------------------------------
template <class V, u32 D>
bool EnBSplineValueInterpolatorOf<V, D>::Evaluate(f32 fTime, V& kOut)
{
    if (fTime != m_fLastTime && m_uHandle != INVALID_HANDLE) {
        f32 af[4];
        if (Sample(0, m_uHandle, D, ParameterAt(fTime), af))
            BSplineFromFloats(af, m_kValue);
    }
    kOut = m_kValue;
    m_fLastTime = fTime;
    return true;
}

template <class V, u32 D>
void EnBSplineValueInterpolatorOf<V, D>::LoadValue(EnStream& kStream)
{
    BSplineRead(kStream, m_kValue);
    kStream.Read(m_uHandle);
}

template <class V, u32 D>
void EnBSplineValueInterpolatorOf<V, D>::SaveValue(EnStream& kStream) const
{
    BSplineWrite(kStream, m_kValue);
    kStream.Write(m_uHandle);
}

template <class V, u32 D>
bool EnBSplineValueInterpolatorOf<V, D>::EqualValue(const EnBSplineValueInterpolatorOf& k) const
{
    return BSplineSame(m_kValue, k.m_kValue) && m_uHandle == k.m_uHandle;
}

template <class V, u32 D>
void EnBSplineValueInterpolatorOf<V, D>::CopyValueMembers(EnBSplineValueInterpolatorOf& k,
                                                          EnCloningProcess& kProcess)
{
    CopyBSplineMembers(k, kProcess);
    k.m_kValue = m_kValue;
    k.m_uHandle = m_uHandle;
}

template class EnBSplineValueInterpolatorOf<EnPoint3, 3>;
template class EnBSplineValueInterpolatorOf<f32, 1>;
template class EnBSplineValueInterpolatorOf<EnColorA, 4>;

#define EN_IMPLEMENT_BSPLINE_VALUE(className, valueType, handleName)                                               \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyValueMembers(*pk, kProcess);                                                                           \
        return pk;                                                                                                 \
    }                                                                                                              \
    bool className::Update(f32 fTime, EnObjectNET*, valueType& kValue) { return Evaluate(fTime, kValue); }          \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBSplineInterpolator::StreamLoad(kStream);                                                                \
        LoadValue(kStream);                                                                                        \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { EnBSplineInterpolator::StreamLink(kStream); }                  \
    bool className::RegisterStreamables(EnStream& kStream)                                                         \
    {                                                                                                              \
        return EnBSplineInterpolator::RegisterStreamables(kStream);                                                \
    }                                                                                                              \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBSplineInterpolator::StreamSave(kStream);                                                                \
        SaveValue(kStream);                                                                                        \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnBSplineInterpolator::IsEqual(pkOther) && EqualValue(*static_cast<className*>(pkOther));           \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnBSplineInterpolator::GetViewerStrings(pkStrings);                                                        \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringUInt(handleName, m_uHandle));                               \
    }

EN_IMPLEMENT_BSPLINE_VALUE(EnBSplinePoint3Interpolator, EnPoint3, "m_kPoint3CPHandle")
EN_IMPLEMENT_BSPLINE_VALUE(EnBSplineFloatInterpolator, f32, "m_kFloatCPHandle")
EN_IMPLEMENT_BSPLINE_VALUE(EnBSplineColorInterpolator, EnColorA, "m_kColorACPHandle")
#undef EN_IMPLEMENT_BSPLINE_VALUE

#define EN_IMPLEMENT_BSPLINE_COMPACT_VALUE(className, baseName)                                                    \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyValueMembers(*pk, kProcess);                                                                           \
        pk->m_kScales = m_kScales;                                                                                 \
        return pk;                                                                                                 \
    }                                                                                                              \
    bool className::Sample(u16 uChannel, u32 uHandle, u32 uDimension, f32 fU, f32* pf) const                       \
    {                                                                                                              \
        return m_spData && m_spData->GetCompactedValueDegree3(fU, pf, uDimension, m_spBasisData, uHandle,          \
                                                              m_kScales.Offset(uChannel),                          \
                                                              m_kScales.HalfRange(uChannel));                      \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        baseName::StreamLoad(kStream);                                                                             \
        m_kScales.Load(kStream);                                                                                   \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { baseName::StreamLink(kStream); }                               \
    bool className::RegisterStreamables(EnStream& kStream) { return baseName::RegisterStreamables(kStream); }      \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        baseName::StreamSave(kStream);                                                                             \
        m_kScales.Save(kStream);                                                                                   \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return baseName::IsEqual(pkOther) && m_kScales == static_cast<className*>(pkOther)->m_kScales;             \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        baseName::GetViewerStrings(pkStrings);                                                                     \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
    }

EN_IMPLEMENT_BSPLINE_COMPACT_VALUE(EnBSplineCompPoint3Interpolator, EnBSplinePoint3Interpolator)
EN_IMPLEMENT_BSPLINE_COMPACT_VALUE(EnBSplineCompFloatInterpolator, EnBSplineFloatInterpolator)
EN_IMPLEMENT_BSPLINE_COMPACT_VALUE(EnBSplineCompColorInterpolator, EnBSplineColorInterpolator)
#undef EN_IMPLEMENT_BSPLINE_COMPACT_VALUE
