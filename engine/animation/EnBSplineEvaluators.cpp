// The B-spline evaluators: channel bytes from handles, points and poses, the records they give a scratch pad, the
// fill function that copies a span's control points into its segment, the evaluation of a segment, streams and
// clones that share one basis per cloning.
#include "engine/animation/EnBSplineEvaluators.h"

#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

using Eval = EnEvaluator;

namespace
{
// The animated and posed blocks of a value type.
u32 BSplineAnimatedBlock(u8 uType)
{
    switch (uType) {
    case Eval::EVAL_CHANNEL_POINT3:
        return EnScratchPad::SCRATCH_BLOCK_POINT3_BSPLINE;
    case Eval::EVAL_CHANNEL_FLOAT:
        return EnScratchPad::SCRATCH_BLOCK_FLOAT_BSPLINE;
    case Eval::EVAL_CHANNEL_ROTATION:
        return EnScratchPad::SCRATCH_BLOCK_ROTATION_BSPLINE;
    default:
        return EnScratchPad::SCRATCH_BLOCK_COLOR_BSPLINE;
    }
}

u32 BSplinePosedBlock(u8 uType)
{
    switch (uType) {
    case Eval::EVAL_CHANNEL_POINT3:
        return EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC;
    case Eval::EVAL_CHANNEL_FLOAT:
        return EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC;
    case Eval::EVAL_CHANNEL_ROTATION:
        return EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP;
    default:
        return EnScratchPad::SCRATCH_BLOCK_COLOR_LINEAR;
    }
}

u32 BSplineDimension(u8 uType)
{
    return uType == Eval::EVAL_CHANNEL_POINT3 ? 3 : uType == Eval::EVAL_CHANNEL_FLOAT ? 1 : 4;
}

// Control point k of the segment as floats (a quaternion w, x, y, z), whatever its type.
f32* BSplineSource(u8 uType, void* pvSegment, u32 k)
{
    switch (uType) {
    case Eval::EVAL_CHANNEL_POINT3: {
        EnPoint3& p = static_cast<EnPoint3BSplineSegment*>(pvSegment)->m_akSource[k];
        return &p.m_fX;
    }
    case Eval::EVAL_CHANNEL_FLOAT:
        return &static_cast<EnFloatBSplineSegment*>(pvSegment)->m_afSource[k];
    case Eval::EVAL_CHANNEL_ROTATION: {
        EnQuaternion& q = static_cast<EnRotationBSplineSegment*>(pvSegment)->m_akSource[k];
        return &q.m_fW;
    }
    default: {
        EnColorA& c = static_cast<EnColorBSplineSegment*>(pvSegment)->m_akSource[k];
        return &c.m_fR;
    }
    }
}
static_assert(sizeof(EnPoint3) == 3 * sizeof(f32) && sizeof(EnQuaternion) == 4 * sizeof(f32) &&
                  sizeof(EnColorA) == 4 * sizeof(f32),
              "a control point's floats lie side by side");

EnBSplineBasisData*& BSplineSegmentBasis(u8 uType, void* pvSegment)
{
    switch (uType) {
    case Eval::EVAL_CHANNEL_POINT3:
        return static_cast<EnPoint3BSplineSegment*>(pvSegment)->m_pkBasisData;
    case Eval::EVAL_CHANNEL_FLOAT:
        return static_cast<EnFloatBSplineSegment*>(pvSegment)->m_pkBasisData;
    case Eval::EVAL_CHANNEL_ROTATION:
        return static_cast<EnRotationBSplineSegment*>(pvSegment)->m_pkBasisData;
    default:
        return static_cast<EnColorBSplineSegment*>(pvSegment)->m_pkBasisData;
    }
}

// Copies the span's points when the basis names a new span; every time is its own interval.
template <u8 TYPE, bool COMPACT>
bool FillBSpline(f32 t, EnEvaluatorSPData* r)
{
    auto* f = static_cast<EnBSplineFillData*>(r->m_pvFillData);
    void* pvSegment = r->m_pvSegment;
    if (!f || !pvSegment || !f->m_pkData)
        return false;
    EnBSplineBasisData* pkBasis = BSplineSegmentBasis(TYPE, pvSegment);
    if (!pkBasis)
        return false;
    f32 u = (t - f->m_fStartTime) * f->m_fInvDeltaTime;
    // Outside [0, 1] the nearest span answers.
    u = u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f;
    i32 iMin = 0, iMax = 0;
    pkBasis->GetBasis().Compute(u, iMin, iMax);
    constexpr u32 D = TYPE == Eval::EVAL_CHANNEL_POINT3 ? 3 : TYPE == Eval::EVAL_CHANNEL_FLOAT ? 1 : 4;
    if (iMin != f->m_iLastMin) {
        if (iMin < 0)
            return false;
        for (u32 k = 0; k < 4; ++k) {
            f32* pfOut = BSplineSource(TYPE, pvSegment, k);
            if constexpr (COMPACT) {
                const auto* c = static_cast<const EnBSplineCompFillData*>(f);
                const i16* pi = f->m_pkData->GetCompactControlPoint(f->m_uiHandle, u32(iMin) + k, D);
                if (!pi)
                    return false;
                for (u32 j = 0; j < D; ++j)
                    pfOut[j] = EnBSplineData::Decode(pi[j], c->m_fOffset, c->m_fHalfRange);
            } else {
                const f32* pf = f->m_pkData->GetControlPoint(f->m_uiHandle, u32(iMin) + k, D);
                if (!pf)
                    return false;
                for (u32 j = 0; j < D; ++j)
                    pfOut[j] = pf[j];
            }
        }
        f->m_iLastMin = iMin;
    }
    r->m_fStartTime = r->m_fEndTime = t;
    return true;
}

EnEvaluatorSPData::FillFunction BSplineFillFunction(u8 uType, bool bCompact)
{
    switch (uType) {
    case Eval::EVAL_CHANNEL_POINT3:
        return bCompact ? &FillBSpline<Eval::EVAL_CHANNEL_POINT3, true> : &FillBSpline<Eval::EVAL_CHANNEL_POINT3, false>;
    case Eval::EVAL_CHANNEL_FLOAT:
        return bCompact ? &FillBSpline<Eval::EVAL_CHANNEL_FLOAT, true> : &FillBSpline<Eval::EVAL_CHANNEL_FLOAT, false>;
    case Eval::EVAL_CHANNEL_ROTATION:
        return bCompact ? &FillBSpline<Eval::EVAL_CHANNEL_ROTATION, true>
                        : &FillBSpline<Eval::EVAL_CHANNEL_ROTATION, false>;
    default:
        return bCompact ? &FillBSpline<Eval::EVAL_CHANNEL_COLOR, true> : &FillBSpline<Eval::EVAL_CHANNEL_COLOR, false>;
    }
}

void BSplineReadFloats(EnStream& s, f32* pf, u32 n)
{
    for (u32 i = 0; i < n; ++i)
        s.Read(pf[i]);
}

bool BSplineSameTransformValue(const EnQuatTransform& a, const EnQuatTransform& b)
{
    return a.GetTranslate() == b.GetTranslate() && a.GetRotate() == b.GetRotate() && a.GetScale() == b.GetScale();
}
} // namespace

//-----------------------------------------------------------------------------
// The base
//-----------------------------------------------------------------------------
void EnBSplineEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    if (m_fStartTime == FLT_MAX && m_fEndTime == -FLT_MAX) {
        fBegin = fEnd = 0.0f;
        return;
    }
    fBegin = m_fStartTime, fEnd = m_fEndTime;
}

u32 EnBSplineEvaluator::GetControlPointCount(u16 uChannel) const
{
    if (uChannel >= GetChannelCount() || !m_spData || !m_spBasisData || GetControlHandle(uChannel) == INVALID_HANDLE)
        return 0;
    const i32 n = m_spBasisData->GetBasis().GetQuantity();
    return n > 0 ? u32(n) : 0;
}

u32 EnBSplineEvaluator::GetAllocatedSize(u16 uChannel) const
{
    return GetDimension(uChannel) * GetControlPointCount(uChannel) * (UsesCompactControlPoints() ? 2u : 4u);
}

void EnBSplineEvaluator::SetData(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
{
    m_spData = pkData;
    m_spBasisData = pkBasisData;
    SetEvalChannelTypes();
}

bool EnBSplineEvaluator::UpdateChannel(f32 fTime, u32 uChannel, EnEvaluatorSPData* pkRecord, void* pvValue) const
{
    const u8 uByte = GetChannelType(uChannel);
    if (uChannel >= GetChannelCount() || uByte == 0 || !pkRecord || !pkRecord->m_pvSegment || !pvValue)
        return false;
    if (uByte & EVAL_CHANNEL_POSED)
        return EnKeyEvaluation::UpdateChannel(uByte, fTime, pkRecord, static_cast<f32*>(pvValue));
    if (!pkRecord->Contains(fTime) && (!pkRecord->m_pfnFill || !pkRecord->m_pfnFill(fTime, pkRecord)))
        return false;
    const u8 uType = uByte & 0x3F;
    EnBSplineBasisData* pkBasis = BSplineSegmentBasis(uType, pkRecord->m_pvSegment);
    if (!pkBasis)
        return false;
    const EnBSplineBasis& kBasis = pkBasis->GetBasis();
    const u32 d = BSplineDimension(uType);
    auto* pf = static_cast<f32*>(pvValue);
    for (u32 k = 0; k < d; ++k) {
        f32 f = 0.0f;
        for (u32 j = 0; j < 4; ++j)
            f += kBasis.GetValue(j) * BSplineSource(uType, pkRecord->m_pvSegment, j)[k];
        pf[k] = f;
    }
    if (uType == EVAL_CHANNEL_ROTATION) {
        EnQuaternion q(pf[0], pf[1], pf[2], pf[3]);
        EnQuaternion::FastNormalize(q);
        pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ;
    }
    return true;
}

bool EnBSplineEvaluator::GetChannelScratchPadInfo(u32 uChannel, bool bForce, EnAVObjectPalette*, u32& uFillSize,
                                                  bool& bShared, u32& uBlock, EnBSplineBasisData*& pkBasis) const
{
    const u8 uByte = GetChannelType(uChannel);
    if (uChannel >= GetChannelCount() || uByte == 0)
        return false;
    const bool bPosed = (uByte & EVAL_CHANNEL_POSED) != 0;
    if (bPosed && !bForce && !(GetFlags() & EVAL_FLAG_ALWAYS_UPDATE))
        return false;
    bShared = false;
    const u8 uType = uByte & 0x3F;
    if (bPosed) {
        uFillSize = 0;
        uBlock = BSplinePosedBlock(uType);
        pkBasis = nullptr;
    } else {
        uFillSize = UsesCompactControlPoints() ? u32(sizeof(EnBSplineCompFillData)) : u32(sizeof(EnBSplineFillData));
        uBlock = BSplineAnimatedBlock(uType);
        pkBasis = m_spBasisData;
    }
    return true;
}

bool EnBSplineEvaluator::InitChannelScratchPadData(u32 uChannel, EnEvaluatorSPData* pkRecord,
                                                   EnBSplineBasisData* pkBasisData, bool, EnAVObjectPalette*,
                                                   EnPoseBufferHandle kHandle) const
{
    const u8 uByte = GetChannelType(uChannel);
    if (uChannel >= GetChannelCount() || uByte == 0 || !pkRecord || !pkRecord->m_pvSegment)
        return false;
    const bool bReferenced = (GetFlags() & EVAL_FLAG_REFERENCED) != 0;
    const u8 uType = uByte & 0x3F;
    if (uByte & EVAL_CHANNEL_POSED) {
        f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetChannelPosedValue(uChannel, af);
        EnKeyEvaluation::InitConstantSegment(uByte, pkRecord, af, kHandle, bReferenced);
        return true;
    }
    auto* h = static_cast<EnSegmentHeader*>(pkRecord->m_pvSegment);
    h->m_sLOD = pkRecord->m_sLOD;
    h->m_usOutputIndex = bReferenced ? 0xFFFF : kHandle.GetChannelIndex();
    BSplineSegmentBasis(uType, h) = pkBasisData;
    const bool bCompact = UsesCompactControlPoints();
    pkRecord->m_pfnFill = BSplineFillFunction(uType, bCompact);
    if (auto* f = static_cast<EnBSplineFillData*>(pkRecord->m_pvFillData)) {
        f->m_uiHandle = GetControlHandle(u16(uChannel));
        f->m_fStartTime = m_fStartTime;
        f->m_fInvDeltaTime = m_fEndTime > m_fStartTime ? 1.0f / (m_fEndTime - m_fStartTime) : 0.0f;
        f->m_iLastMin = EnBSplineFillData::NO_SPAN;
        f->m_pkData = m_spData;
        if (bCompact) {
            auto* c = static_cast<EnBSplineCompFillData*>(f);
            c->m_fOffset = c->m_fHalfRange = FLT_MAX;
            CompactScale(u16(uChannel), c->m_fOffset, c->m_fHalfRange);
        }
    }
    return true;
}

void EnBSplineEvaluator::CopyBSplineMembers(EnBSplineEvaluator& k, EnCloningProcess& kProcess)
{
    CopyEvaluatorMembers(k, kProcess);
    k.m_fStartTime = m_fStartTime, k.m_fEndTime = m_fEndTime;
    k.m_spData = m_spData;
    // Clones made together share one basis, as their sources did.
    if (m_spBasisData)
        k.m_spBasisData = static_cast<EnBSplineBasisData*>(m_spBasisData->CreateSharedClone(kProcess));
}

void EnBSplineEvaluator::StreamLoad(EnStream& kStream)
{
    EnEvaluator::StreamLoad(kStream);
    kStream.Read(m_fStartTime);
    kStream.Read(m_fEndTime);
    m_spData = EnDynamicCast<EnBSplineData>(kStream.ReadLinkedObject());
    m_spBasisData = EnDynamicCast<EnBSplineBasisData>(kStream.ReadLinkedObject());
}

void EnBSplineEvaluator::StreamLink(EnStream& kStream)
{
    EnEvaluator::StreamLink(kStream);
}

bool EnBSplineEvaluator::RegisterStreamables(EnStream& kStream)
{
    if (!EnEvaluator::RegisterStreamables(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    if (m_spBasisData)
        m_spBasisData->RegisterStreamables(kStream);
    return true;
}

void EnBSplineEvaluator::StreamSave(EnStream& kStream)
{
    EnEvaluator::StreamSave(kStream);
    kStream.Write(m_fStartTime);
    kStream.Write(m_fEndTime);
    kStream.SaveLinkID(m_spData);
    kStream.SaveLinkID(m_spBasisData);
}

bool EnBSplineEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBSplineEvaluator*>(pkOther);
    if (m_fStartTime != pk->m_fStartTime || m_fEndTime != pk->m_fEndTime)
        return false;
    if (!m_spData != !pk->m_spData || (m_spData && !m_spData->IsEqual(pk->m_spData)))
        return false;
    return !m_spBasisData == !pk->m_spBasisData && (!m_spBasisData || m_spBasisData->IsEqual(pk->m_spBasisData));
}

void EnBSplineEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineEvaluator"));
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
bool EnBSplineEvaluatorScales<CHANNELS>::operator==(const EnBSplineEvaluatorScales& k) const
{
    for (u32 c = 0; c < CHANNELS; ++c)
        if (m_afOffset[c] != k.m_afOffset[c] || m_afHalfRange[c] != k.m_afHalfRange[c])
            return false;
    return true;
}

template <u32 CHANNELS>
void EnBSplineEvaluatorScales<CHANNELS>::Load(EnStream& kStream)
{
    for (u32 c = 0; c < CHANNELS; ++c)
        kStream.Read(m_afOffset[c]), kStream.Read(m_afHalfRange[c]);
}

template <u32 CHANNELS>
void EnBSplineEvaluatorScales<CHANNELS>::Save(EnStream& kStream) const
{
    for (u32 c = 0; c < CHANNELS; ++c)
        kStream.Write(m_afOffset[c]), kStream.Write(m_afHalfRange[c]);
}

template struct EnBSplineEvaluatorScales<1>;
template struct EnBSplineEvaluatorScales<3>;

//-----------------------------------------------------------------------------
// The transform evaluators
//-----------------------------------------------------------------------------
namespace
{
constexpr u8 BSPLINE_TRANSFORM_TYPES[3] = {Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_CHANNEL_ROTATION, Eval::EVAL_CHANNEL_FLOAT};

bool BSplinePosePart(const EnQuatTransform& k, u32 c, f32* pf)
{
    if (c == 0 && k.IsTranslateValid()) {
        const EnPoint3& t = k.GetTranslate();
        pf[0] = t.m_fX, pf[1] = t.m_fY, pf[2] = t.m_fZ;
    } else if (c == 1 && k.IsRotateValid()) {
        const EnQuaternion& q = k.GetRotate();
        pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ;
    } else if (c == 2 && k.IsScaleValid()) {
        pf[0] = k.GetScale();
    } else {
        return false;
    }
    return true;
}
} // namespace

EnObject* EnBSplineTransformEvaluator::CreateObject(const char* const*, u32)
{
    return new EnBSplineTransformEvaluator;
}

EnBSplineTransformEvaluator::EnBSplineTransformEvaluator()
{
    SetFlags(EVAL_FLAG_TRANSFORM);
}

EnBSplineTransformEvaluator::EnBSplineTransformEvaluator(EnBSplineData* pkData, EnBSplineBasisData* pkBasisData)
    : EnBSplineEvaluator(pkData, pkBasisData)
{
    SetFlags(EVAL_FLAG_TRANSFORM);
    SetEvalChannelTypes();
}

void EnBSplineTransformEvaluator::CopyTransformMembers(EnBSplineTransformEvaluator& k, EnCloningProcess& kProcess)
{
    CopyBSplineMembers(k, kProcess);
    k.m_kTransformValue = m_kTransformValue;
    k.m_kTransCPHandle = m_kTransCPHandle, k.m_kRotCPHandle = m_kRotCPHandle, k.m_kScaleCPHandle = m_kScaleCPHandle;
}

EnObject* EnBSplineTransformEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSplineTransformEvaluator;
    CopyTransformMembers(*pk, kProcess);
    return pk;
}

u32 EnBSplineTransformEvaluator::GetDimension(u16 uChannel) const
{
    static constexpr u32 DIMENSIONS[3] = {3, 4, 1};
    return uChannel < 3 ? DIMENSIONS[uChannel] : 0;
}

u8 EnBSplineTransformEvaluator::ChannelValueType(u16 uChannel) const
{
    return uChannel < 3 ? BSPLINE_TRANSFORM_TYPES[uChannel] : u8(0);
}

u32 EnBSplineTransformEvaluator::GetControlHandle(u16 uChannel) const
{
    return uChannel == 0 ? m_kTransCPHandle : uChannel == 1 ? m_kRotCPHandle : uChannel == 2 ? m_kScaleCPHandle
                                                                                              : INVALID_HANDLE;
}

void EnBSplineTransformEvaluator::SetControlHandle(u32 uHandle, u16 uChannel)
{
    if (uChannel == 0)
        m_kTransCPHandle = uHandle;
    else if (uChannel == 1)
        m_kRotCPHandle = uHandle;
    else if (uChannel == 2)
        m_kScaleCPHandle = uHandle;
    SetEvalChannelTypes();
}

void EnBSplineTransformEvaluator::SetEvalChannelTypes()
{
    f32 af[4];
    for (u16 c = 0; c < 3; ++c)
        SetChannelType(c, GetControlPointCount(c) > 0          ? BSPLINE_TRANSFORM_TYPES[c]
                          : BSplinePosePart(m_kTransformValue, c, af) ? u8(BSPLINE_TRANSFORM_TYPES[c] | EVAL_CHANNEL_POSED)
                                                               : u8(0));
}

void EnBSplineTransformEvaluator::SetTranslate(const EnPoint3& k)
{
    m_kTransformValue.SetTranslate(k);
    if (m_spData)
        m_kTransCPHandle = INVALID_HANDLE;
    SetEvalChannelTypes();
}

void EnBSplineTransformEvaluator::SetRotate(const EnQuaternion& k)
{
    m_kTransformValue.SetRotate(k);
    if (m_spData)
        m_kRotCPHandle = INVALID_HANDLE;
    SetEvalChannelTypes();
}

void EnBSplineTransformEvaluator::SetScale(f32 f)
{
    m_kTransformValue.SetScale(f);
    if (m_spData)
        m_kScaleCPHandle = INVALID_HANDLE;
    SetEvalChannelTypes();
}

bool EnBSplineTransformEvaluator::GetChannelPosedValue(u32 uChannel, void* pvValue) const
{
    if (uChannel > 2 || !IsChannelPosed(uChannel) || !pvValue)
        return false;
    return BSplinePosePart(m_kTransformValue, uChannel, static_cast<f32*>(pvValue));
}

void EnBSplineTransformEvaluator::StreamLoad(EnStream& kStream)
{
    EnBSplineEvaluator::StreamLoad(kStream);
    f32 af[8] = {};
    BSplineReadFloats(kStream, af, 8);
    m_kTransformValue.SetTranslate(EnPoint3(af[0], af[1], af[2]));
    m_kTransformValue.SetRotate(EnQuaternion(af[3], af[4], af[5], af[6]));
    m_kTransformValue.SetScale(af[7]);
    kStream.Read(m_kTransCPHandle);
    kStream.Read(m_kRotCPHandle);
    kStream.Read(m_kScaleCPHandle);
}

void EnBSplineTransformEvaluator::StreamLink(EnStream& kStream)
{
    EnBSplineEvaluator::StreamLink(kStream);
}

bool EnBSplineTransformEvaluator::RegisterStreamables(EnStream& kStream)
{
    return EnBSplineEvaluator::RegisterStreamables(kStream);
}

void EnBSplineTransformEvaluator::StreamSave(EnStream& kStream)
{
    EnBSplineEvaluator::StreamSave(kStream);
    const EnPoint3& t = m_kTransformValue.GetTranslate();
    const EnQuaternion& r = m_kTransformValue.GetRotate();
    const f32 af[8] = {t.m_fX, t.m_fY, t.m_fZ, r.m_fW, r.m_fX, r.m_fY, r.m_fZ, m_kTransformValue.GetScale()};
    for (f32 f : af)
        kStream.Write(f);
    kStream.Write(m_kTransCPHandle);
    kStream.Write(m_kRotCPHandle);
    kStream.Write(m_kScaleCPHandle);
}

bool EnBSplineTransformEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnBSplineEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnBSplineTransformEvaluator*>(pkOther);
    return BSplineSameTransformValue(m_kTransformValue, pk->m_kTransformValue) && m_kTransCPHandle == pk->m_kTransCPHandle &&
           m_kRotCPHandle == pk->m_kRotCPHandle && m_kScaleCPHandle == pk->m_kScaleCPHandle;
}

void EnBSplineTransformEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBSplineEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineTransformEvaluator"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kTranslate", m_kTransformValue.GetTranslate()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_kRotate", m_kTransformValue.GetRotate().m_fW));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fScale", m_kTransformValue.GetScale()));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kTransCPHandle", m_kTransCPHandle));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kRotCPHandle", m_kRotCPHandle));
    EnAppendViewerString(*pkStrings, EnViewerStringUInt("m_kScaleCPHandle", m_kScaleCPHandle));
}

EnObject* EnBSplineCompTransformEvaluator::CreateObject(const char* const*, u32)
{
    return new EnBSplineCompTransformEvaluator;
}

EnObject* EnBSplineCompTransformEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBSplineCompTransformEvaluator;
    CopyTransformMembers(*pk, kProcess);
    pk->m_kScales = m_kScales;
    return pk;
}

void EnBSplineCompTransformEvaluator::SetOffset(f32 f, u16 uChannel)
{
    if (uChannel < 3)
        m_kScales.m_afOffset[uChannel] = f;
}

void EnBSplineCompTransformEvaluator::SetHalfRange(f32 f, u16 uChannel)
{
    if (uChannel < 3)
        m_kScales.m_afHalfRange[uChannel] = f;
}

bool EnBSplineCompTransformEvaluator::CompactScale(u16 uChannel, f32& fOffset, f32& fHalfRange) const
{
    fOffset = m_kScales.Offset(uChannel), fHalfRange = m_kScales.HalfRange(uChannel);
    return true;
}

void EnBSplineCompTransformEvaluator::StreamLoad(EnStream& kStream)
{
    EnBSplineTransformEvaluator::StreamLoad(kStream);
    m_kScales.Load(kStream);
}

void EnBSplineCompTransformEvaluator::StreamLink(EnStream& kStream)
{
    EnBSplineTransformEvaluator::StreamLink(kStream);
}

bool EnBSplineCompTransformEvaluator::RegisterStreamables(EnStream& kStream)
{
    return EnBSplineTransformEvaluator::RegisterStreamables(kStream);
}

void EnBSplineCompTransformEvaluator::StreamSave(EnStream& kStream)
{
    EnBSplineTransformEvaluator::StreamSave(kStream);
    m_kScales.Save(kStream);
}

bool EnBSplineCompTransformEvaluator::IsEqual(EnObject* pkOther)
{
    return EnBSplineTransformEvaluator::IsEqual(pkOther) &&
           m_kScales == static_cast<EnBSplineCompTransformEvaluator*>(pkOther)->m_kScales;
}

void EnBSplineCompTransformEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnBSplineTransformEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnBSplineCompTransformEvaluator"));
}

//-----------------------------------------------------------------------------
// The single-value evaluators
//-----------------------------------------------------------------------------
template <u8 TYPE, u32 D>
void EnBSplineValueEvaluatorOf<TYPE, D>::SetEvalChannelTypes()
{
    const u32 n = GetControlPointCount(0);
    if (n == 0) {
        SetChannelType(0, 0);
        return;
    }
    bool bSame = true;
    if (UsesCompactControlPoints()) {
        const i16* pi0 = m_spData->GetCompactControlPoint(m_uHandle, 0, D);
        for (u32 k = 1; pi0 && bSame && k < n; ++k) {
            const i16* pi = m_spData->GetCompactControlPoint(m_uHandle, k, D);
            for (u32 j = 0; pi && j < D; ++j)
                bSame &= pi[j] == pi0[j];
            bSame &= pi != nullptr;
        }
        bSame &= pi0 != nullptr;
    } else {
        const f32* pf0 = m_spData->GetControlPoint(m_uHandle, 0, D);
        for (u32 k = 1; pf0 && bSame && k < n; ++k) {
            const f32* pf = m_spData->GetControlPoint(m_uHandle, k, D);
            for (u32 j = 0; pf && j < D; ++j)
                bSame &= pf[j] == pf0[j];
            bSame &= pf != nullptr;
        }
        bSame &= pf0 != nullptr;
    }
    SetChannelType(0, bSame ? u8(TYPE | EVAL_CHANNEL_POSED) : TYPE);
}

template <u8 TYPE, u32 D>
bool EnBSplineValueEvaluatorOf<TYPE, D>::GetChannelPosedValue(u32 uChannel, void* pvValue) const
{
    if (uChannel != 0 || !IsChannelPosed(0) || !pvValue || !m_spData)
        return false;
    auto* pf = static_cast<f32*>(pvValue);
    f32 fOffset = FLT_MAX, fHalfRange = FLT_MAX;
    if (CompactScale(0, fOffset, fHalfRange)) {
        const i16* pi = m_spData->GetCompactControlPoint(m_uHandle, 0, D);
        if (!pi)
            return false;
        for (u32 j = 0; j < D; ++j)
            pf[j] = EnBSplineData::Decode(pi[j], fOffset, fHalfRange);
        return true;
    }
    const f32* pfPoint = m_spData->GetControlPoint(m_uHandle, 0, D);
    if (!pfPoint)
        return false;
    for (u32 j = 0; j < D; ++j)
        pf[j] = pfPoint[j];
    return true;
}

template <u8 TYPE, u32 D>
void EnBSplineValueEvaluatorOf<TYPE, D>::CopyValueMembers(EnBSplineValueEvaluatorOf& k, EnCloningProcess& kProcess)
{
    CopyBSplineMembers(k, kProcess);
    k.m_uHandle = m_uHandle;
}

template class EnBSplineValueEvaluatorOf<Eval::EVAL_CHANNEL_POINT3, 3>;
template class EnBSplineValueEvaluatorOf<Eval::EVAL_CHANNEL_FLOAT, 1>;
template class EnBSplineValueEvaluatorOf<Eval::EVAL_CHANNEL_COLOR, 4>;

#define EN_IMPLEMENT_BSPLINE_VALUE_EVALUATOR(className, handleName)                                                \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyValueMembers(*pk, kProcess);                                                                           \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBSplineEvaluator::StreamLoad(kStream);                                                                   \
        kStream.Read(m_uHandle);                                                                                   \
    }                                                                                                              \
    void className::StreamLink(EnStream& kStream) { EnBSplineEvaluator::StreamLink(kStream); }                     \
    bool className::RegisterStreamables(EnStream& kStream) { return EnBSplineEvaluator::RegisterStreamables(kStream); } \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnBSplineEvaluator::StreamSave(kStream);                                                                   \
        kStream.Write(m_uHandle);                                                                                  \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther)                                                                     \
    {                                                                                                              \
        return EnBSplineEvaluator::IsEqual(pkOther) && m_uHandle == static_cast<className*>(pkOther)->m_uHandle;   \
    }                                                                                                              \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnBSplineEvaluator::GetViewerStrings(pkStrings);                                                           \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringUInt(handleName, m_uHandle));                               \
    }

EN_IMPLEMENT_BSPLINE_VALUE_EVALUATOR(EnBSplinePoint3Evaluator, "m_kPoint3CPHandle")
EN_IMPLEMENT_BSPLINE_VALUE_EVALUATOR(EnBSplineFloatEvaluator, "m_kFloatCPHandle")
EN_IMPLEMENT_BSPLINE_VALUE_EVALUATOR(EnBSplineColorEvaluator, "m_kColorACPHandle")
#undef EN_IMPLEMENT_BSPLINE_VALUE_EVALUATOR

#define EN_IMPLEMENT_BSPLINE_COMPACT_VALUE_EVALUATOR(className, baseName)                                          \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                            \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyValueMembers(*pk, kProcess);                                                                           \
        pk->m_kScales = m_kScales;                                                                                 \
        return pk;                                                                                                 \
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

EN_IMPLEMENT_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompPoint3Evaluator, EnBSplinePoint3Evaluator)
EN_IMPLEMENT_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompFloatEvaluator, EnBSplineFloatEvaluator)
EN_IMPLEMENT_BSPLINE_COMPACT_VALUE_EVALUATOR(EnBSplineCompColorEvaluator, EnBSplineColorEvaluator)
#undef EN_IMPLEMENT_BSPLINE_COMPACT_VALUE_EVALUATOR
