// The key-based evaluators: channel bytes from keys and pose values, the records and segments they give a scratch
// pad, the fill functions that recompute a segment from the keys, streams, clones and collapse.
#include "engine/animation/EnKeyEvaluators.h"

#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

#include <cfloat>
#include <cstring>

using Key = EnAnimationKey;
using Eval = EnEvaluator;

namespace
{
f32 InverseSpan(f32 s, f32 e)
{
    return e > s ? 1.0f / (e - s) : 0.0f;
}

EnKeyedFillData* FillOf(EnEvaluatorSPData* r)
{
    auto* f = static_cast<EnKeyedFillData*>(r->m_pvFillData);
    return f && f->m_pvKeys && f->m_uiNumKeys ? f : nullptr;
}

void SetInterval(EnEvaluatorSPData* r, f32 s, f32 e)
{
    r->m_fStartTime = s;
    r->m_fEndTime = e;
}

bool FillFloat(f32 t, EnEvaluatorSPData* r)
{
    EnKeyedFillData* f = FillOf(r);
    auto* s = static_cast<EnFloatCubicSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 s0 = 0.0f, e = 0.0f;
    Key::SegmentAt(t, static_cast<const EnFloatKey*>(f->m_pvKeys), f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex,
                   f->m_ucKeySize, s0, e, s->m_afCoef[0], s->m_afCoef[1], s->m_afCoef[2], s->m_afCoef[3]);
    s->m_fStartTime = s0, s->m_fInvDeltaTime = InverseSpan(s0, e);
    SetInterval(r, s0, e);
    return true;
}

bool FillPoint3(f32 t, EnEvaluatorSPData* r)
{
    EnKeyedFillData* f = FillOf(r);
    auto* s = static_cast<EnPoint3CubicSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 s0 = 0.0f, e = 0.0f;
    Key::SegmentAt(t, static_cast<const EnPosKey*>(f->m_pvKeys), f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex,
                   f->m_ucKeySize, s0, e, s->m_akCoef[0], s->m_akCoef[1], s->m_akCoef[2], s->m_akCoef[3]);
    s->m_fStartTime = s0, s->m_fInvDeltaTime = InverseSpan(s0, e);
    SetInterval(r, s0, e);
    return true;
}

bool FillColor(f32 t, EnEvaluatorSPData* r)
{
    EnKeyedFillData* f = FillOf(r);
    auto* s = static_cast<EnColorLinearSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 s0 = 0.0f, e = 0.0f;
    EnColorA c, d;
    Key::SegmentAt(t, static_cast<const EnColorKey*>(f->m_pvKeys), f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex,
                   f->m_ucKeySize, s0, e, s->m_kValue0, s->m_kOutTangent0, c, d);
    s->m_fStartTime = s0, s->m_fInvDeltaTime = InverseSpan(s0, e);
    SetInterval(r, s0, e);
    return true;
}

bool FillBool(f32 t, EnEvaluatorSPData* r)
{
    EnKeyedFillData* f = FillOf(r);
    auto* s = static_cast<EnBoolSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 s0 = 0.0f, e = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    Key::SegmentAt(t, static_cast<const EnBoolKey*>(f->m_pvKeys), f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex,
                   f->m_ucKeySize, s0, e, s->m_fValue0, b, c, d);
    SetInterval(r, s0, e);
    return true;
}

bool FillBoolTimeline(f32 t, EnEvaluatorSPData* r)
{
    auto* f = static_cast<EnTimelineFillData*>(FillOf(r));
    auto* s = static_cast<EnBoolSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    const u32 p = f->m_uiLastIndex;
    f32 s0 = 0.0f, e = 0.0f, a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    const auto* pkKeys = static_cast<const EnBoolKey*>(f->m_pvKeys);
    Key::SegmentAt(t, pkKeys, f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex, f->m_ucKeySize, s0, e, a, b, c, d);
    const u32 uNow = f->m_uiLastIndex, n = f->m_uiNumKeys;
    const bool v = a >= 0.5f;
    bool r2 = v;
    if (u8(v) == f->m_ucPreviousValue) {
        // A key of the other value passed since the last fill makes one pulse.
        const auto Passed = [&](u32 i) {
            const auto* pk = reinterpret_cast<const EnBoolKey*>(reinterpret_cast<const u8*>(pkKeys) +
                                                                size_t(i) * f->m_ucKeySize);
            return (pk->m_uValue != 0) != v;
        };
        if (uNow >= p) {
            for (u32 i = p + 1; i < uNow && i < n && r2 == v; ++i)
                if (Passed(i))
                    r2 = !v;
        } else {
            for (u32 i = p + 1; i < n && r2 == v; ++i)
                if (Passed(i))
                    r2 = !v;
            for (u32 i = 0; i < uNow && r2 == v; ++i)
                if (Passed(i))
                    r2 = !v;
        }
    }
    f->m_uiPreviousIndex = p;
    f->m_ucPreviousValue = u8(v);
    s->m_fValue0 = r2 ? 1.0f : 0.0f;
    if (r2 == v)
        SetInterval(r, s0, e);
    else
        SetInterval(r, t, t);
    return true;
}

bool FillEuler(f32 t, EnEvaluatorSPData* r)
{
    auto* f = static_cast<EnEulerFillData*>(r->m_pvFillData);
    auto* s = static_cast<EnRotationSlerpSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 afAngle[3] = {0.0f, 0.0f, 0.0f};
    for (u32 i = 0; i < 3; ++i) {
        EnKeyedFillData& k = f->m_akAxes[i];
        if (!k.m_pvKeys || !k.m_uiNumKeys)
            continue; // an axis without keys stays at 0
        EnFloatCubicSegment& g = f->m_akSegments[i];
        if (t < f->m_afStartTime[i] || t > f->m_afEndTime[i]) {
            f32 s0 = 0.0f, e = 0.0f;
            Key::SegmentAt(t, static_cast<const EnFloatKey*>(k.m_pvKeys), k.m_eType, k.m_uiNumKeys, k.m_uiLastIndex,
                           k.m_ucKeySize, s0, e, g.m_afCoef[0], g.m_afCoef[1], g.m_afCoef[2], g.m_afCoef[3]);
            g.m_fStartTime = s0, g.m_fInvDeltaTime = InverseSpan(s0, e);
            f->m_afStartTime[i] = s0, f->m_afEndTime[i] = e;
        }
        const f32 u = (t - g.m_fStartTime) * g.m_fInvDeltaTime;
        afAngle[i] = g.m_afCoef[0] + u * (g.m_afCoef[1] + u * (g.m_afCoef[2] + u * g.m_afCoef[3]));
    }
    s->m_kQuat0 = s->m_kQuat1 = Key::EulerToQuaternion(afAngle[0], afAngle[1], afAngle[2]);
    s->m_fStartTime = t, s->m_fInvDeltaTime = 0.0f;
    SetInterval(r, t, t);
    return true;
}

bool FillRotation(f32 t, EnEvaluatorSPData* r)
{
    EnKeyedFillData* f = FillOf(r);
    auto* s = static_cast<EnRotationSlerpSegment*>(r->m_pvSegment);
    if (!f || !s)
        return false;
    f32 s0 = 0.0f, e = 0.0f;
    EnQuaternion a, b;
    Key::SegmentAt(t, static_cast<const EnRotKey*>(f->m_pvKeys), f->m_eType, f->m_uiNumKeys, f->m_uiLastIndex,
                   f->m_ucKeySize, s0, e, s->m_kQuat0, s->m_kQuat1, a, b);
    if (r->m_ucFlags & EnEvaluatorSPData::FLAG_SQUAD) {
        auto* q = static_cast<EnRotationSquadSegment*>(s);
        q->m_kOutQuat0 = a;
        q->m_kInQuat1 = b;
    }
    s->m_fStartTime = s0, s->m_fInvDeltaTime = InverseSpan(s0, e);
    SetInterval(r, s0, e);
    return true;
}

void ToFloats(const EnQuaternion& q, f32* pf) { pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ; }
void ToFloats(const EnPoint3& k, f32* pf) { pf[0] = k.m_fX, pf[1] = k.m_fY, pf[2] = k.m_fZ; }
void ToFloats(const EnColorA& k, f32* pf) { pf[0] = k.m_fR, pf[1] = k.m_fG, pf[2] = k.m_fB, pf[3] = k.m_fA; }

// Key 0's value as the pose buffer holds it.
void KeyZero(const EnRotKey* pk, u32, f32* pf) { ToFloats(pk->m_kQuat, pf); }
void KeyZero(const EnPosKey* pk, u32, f32* pf) { ToFloats(pk->m_kValue, pf); }
void KeyZero(const EnFloatKey* pk, u32, f32* pf) { pf[0] = pk->m_fValue; }
void KeyZero(const EnColorKey* pk, u32, f32* pf) { ToFloats(pk->m_kColor, pf); }
void KeyZero(const EnBoolKey* pk, u32, f32* pf) { pf[0] = pk->m_uValue ? 1.0f : 0.0f; }

// Collapsed keys: one key at time 0 holding key 0's value.
void SetKeyZero(EnRotKey& k, const EnRotKey* pk, u32 eType)
{
    if (eType == Key::EULER)
        Key::GetCell(Key::ROTATION_KEY, Key::EULER).m_pfnInterpolate(0.0f, pk, pk, &k.m_kQuat);
    else
        k.m_kQuat = pk->m_kQuat;
}
void SetKeyZero(EnPosKey& k, const EnPosKey* pk, u32) { k.m_kValue = pk->m_kValue; }
void SetKeyZero(EnFloatKey& k, const EnFloatKey* pk, u32) { k.m_fValue = pk->m_fValue; }
void SetKeyZero(EnColorKey& k, const EnColorKey* pk, u32) { k.m_kColor = pk->m_kColor; }
void SetKeyZero(EnBoolKey& k, const EnBoolKey* pk, u32) { k.m_uValue = pk->m_uValue ? 1 : 0; }

void ReadFloats(EnStream& s, f32* pf, u32 n)
{
    for (u32 i = 0; i < n; ++i)
        s.Read(pf[i]);
}
} // namespace

//-----------------------------------------------------------------------------
// shared record operations
//-----------------------------------------------------------------------------

u32 EnKeyEvaluation::BlockOf(u8 uType, u32 eKeyType)
{
    switch (uType & 0x3F) {
    case Eval::EVAL_CHANNEL_COLOR:
        return EnScratchPad::SCRATCH_BLOCK_COLOR_LINEAR;
    case Eval::EVAL_CHANNEL_BOOL:
        return EnScratchPad::SCRATCH_BLOCK_BOOL;
    case Eval::EVAL_CHANNEL_FLOAT:
        return EnScratchPad::SCRATCH_BLOCK_FLOAT_CUBIC;
    case Eval::EVAL_CHANNEL_POINT3:
        return EnScratchPad::SCRATCH_BLOCK_POINT3_CUBIC;
    default:
        return !(uType & Eval::EVAL_CHANNEL_POSED) && (eKeyType == Key::BEZIER || eKeyType == Key::TCB)
                   ? EnScratchPad::SCRATCH_BLOCK_ROTATION_SQUAD
                   : EnScratchPad::SCRATCH_BLOCK_ROTATION_SLERP;
    }
}

bool EnKeyEvaluation::UpdateChannel(u8 uType, f32 t, EnEvaluatorSPData* r, f32* pf)
{
    if (uType == 0 || !r || !r->m_pvSegment || !pf)
        return false;
    if (!r->Contains(t) && (!r->m_pfnFill || !r->m_pfnFill(t, r)))
        return false;
    switch (uType & 0x3F) {
    case Eval::EVAL_CHANNEL_POINT3: {
        const auto& s = *static_cast<const EnPoint3CubicSegment*>(r->m_pvSegment);
        const f32 u = (t - s.m_fStartTime) * s.m_fInvDeltaTime;
        const EnPoint3* a = s.m_akCoef;
        pf[0] = a[0].m_fX + u * (a[1].m_fX + u * (a[2].m_fX + u * a[3].m_fX));
        pf[1] = a[0].m_fY + u * (a[1].m_fY + u * (a[2].m_fY + u * a[3].m_fY));
        pf[2] = a[0].m_fZ + u * (a[1].m_fZ + u * (a[2].m_fZ + u * a[3].m_fZ));
        return true;
    }
    case Eval::EVAL_CHANNEL_FLOAT: {
        const auto& s = *static_cast<const EnFloatCubicSegment*>(r->m_pvSegment);
        const f32 u = (t - s.m_fStartTime) * s.m_fInvDeltaTime;
        pf[0] = s.m_afCoef[0] + u * (s.m_afCoef[1] + u * (s.m_afCoef[2] + u * s.m_afCoef[3]));
        return true;
    }
    case Eval::EVAL_CHANNEL_COLOR: {
        const auto& s = *static_cast<const EnColorLinearSegment*>(r->m_pvSegment);
        const f32 u = (t - s.m_fStartTime) * s.m_fInvDeltaTime;
        pf[0] = s.m_kValue0.m_fR + u * s.m_kOutTangent0.m_fR;
        pf[1] = s.m_kValue0.m_fG + u * s.m_kOutTangent0.m_fG;
        pf[2] = s.m_kValue0.m_fB + u * s.m_kOutTangent0.m_fB;
        pf[3] = s.m_kValue0.m_fA + u * s.m_kOutTangent0.m_fA;
        return true;
    }
    case Eval::EVAL_CHANNEL_BOOL:
        pf[0] = static_cast<const EnBoolSegment*>(r->m_pvSegment)->m_fValue0;
        return true;
    case Eval::EVAL_CHANNEL_ROTATION: {
        const auto& s = *static_cast<const EnRotationSlerpSegment*>(r->m_pvSegment);
        const f32 u = (t - s.m_fStartTime) * s.m_fInvDeltaTime;
        EnQuaternion q = s.m_kQuat0;
        if (r->m_ucFlags & EnEvaluatorSPData::FLAG_SQUAD) {
            const auto& k = static_cast<const EnRotationSquadSegment&>(s);
            q = EnQuaternion::Squad(u, s.m_kQuat0, k.m_kOutQuat0, k.m_kInQuat1, s.m_kQuat1);
        } else if (u != 0.0f) {
            q = EnQuaternion::Slerp(u, s.m_kQuat0, s.m_kQuat1);
        }
        ToFloats(q, pf);
        return true;
    }
    default:
        return false;
    }
}

void EnKeyEvaluation::InitConstantSegment(u8 uType, EnEvaluatorSPData* r, const f32* pf, EnPoseBufferHandle kHandle,
                                          bool bReferenced)
{
    auto* h = static_cast<EnSegmentHeader*>(r->m_pvSegment);
    if (!h)
        return;
    h->m_sLOD = r->m_sLOD;
    h->m_usOutputIndex = bReferenced ? 0xFFFF : kHandle.GetChannelIndex();
    SetInterval(r, 0.0f, FLT_MAX);
    r->m_pfnFill = nullptr;
    switch (uType & 0x3F) {
    case Eval::EVAL_CHANNEL_POINT3: {
        auto* s = static_cast<EnPoint3CubicSegment*>(h);
        s->m_fStartTime = s->m_fInvDeltaTime = 0.0f;
        s->m_akCoef[0] = EnPoint3(pf[0], pf[1], pf[2]);
        s->m_akCoef[1] = s->m_akCoef[2] = s->m_akCoef[3] = EnPoint3(0.0f, 0.0f, 0.0f);
        break;
    }
    case Eval::EVAL_CHANNEL_FLOAT: {
        auto* s = static_cast<EnFloatCubicSegment*>(h);
        s->m_fStartTime = s->m_fInvDeltaTime = 0.0f;
        s->m_afCoef[0] = pf[0];
        s->m_afCoef[1] = s->m_afCoef[2] = s->m_afCoef[3] = 0.0f;
        break;
    }
    case Eval::EVAL_CHANNEL_COLOR: {
        auto* s = static_cast<EnColorLinearSegment*>(h);
        s->m_fStartTime = s->m_fInvDeltaTime = 0.0f;
        s->m_kValue0 = EnColorA(pf[0], pf[1], pf[2], pf[3]);
        s->m_kOutTangent0 = EnColorA(0.0f, 0.0f, 0.0f, 0.0f);
        break;
    }
    case Eval::EVAL_CHANNEL_BOOL:
        static_cast<EnBoolSegment*>(h)->m_fValue0 = pf[0];
        break;
    case Eval::EVAL_CHANNEL_ROTATION: {
        auto* s = static_cast<EnRotationSlerpSegment*>(h);
        s->m_fStartTime = s->m_fInvDeltaTime = 0.0f;
        s->m_kQuat0 = s->m_kQuat1 = EnQuaternion(pf[0], pf[1], pf[2], pf[3]);
        break;
    }
    default:
        break;
    }
}

void EnKeyEvaluation::InitKeyedRecord(u8 uType, EnEvaluatorSPData* r, const void* pvKeys, u32 uCount, u32 eKeyType,
                                      u8 uSize, EnPoseBufferHandle kHandle, bool bReferenced, bool bTimeline)
{
    auto* h = static_cast<EnSegmentHeader*>(r->m_pvSegment);
    if (h) {
        h->m_sLOD = r->m_sLOD;
        h->m_usOutputIndex = bReferenced ? 0xFFFF : kHandle.GetChannelIndex();
    }
    if ((uType & 0x3F) == Eval::EVAL_CHANNEL_ROTATION && eKeyType == Key::EULER) {
        auto* f = static_cast<EnEulerFillData*>(r->m_pvFillData);
        const auto* pkKey = static_cast<const EnEulerRotKey*>(pvKeys);
        if (f) {
            *f = EnEulerFillData();
            for (u32 i = 0; pkKey && uCount && i < 3; ++i) {
                f->m_akAxes[i].m_uiNumKeys = pkKey->m_apkKeys[i] ? pkKey->m_auiNumKeys[i] : 0;
                f->m_akAxes[i].m_pvKeys = pkKey->m_apkKeys[i];
                f->m_akAxes[i].m_eType = pkKey->m_aeType[i];
                f->m_akAxes[i].m_ucKeySize = pkKey->m_aucKeySize[i];
                f->m_akSegments[i].m_sLOD = r->m_sLOD;
            }
        }
        r->m_pfnFill = &FillEuler;
        return;
    }
    if (eKeyType == Key::STEP)
        r->m_ucFlags |= EnEvaluatorSPData::FLAG_STEP;
    if (auto* f = static_cast<EnKeyedFillData*>(r->m_pvFillData)) {
        f->m_uiLastIndex = 0;
        f->m_uiNumKeys = uCount;
        f->m_pvKeys = pvKeys;
        f->m_eType = eKeyType;
        f->m_ucKeySize = uSize;
        if (bTimeline) {
            static_cast<EnTimelineFillData*>(f)->m_uiPreviousIndex = 0;
            static_cast<EnTimelineFillData*>(f)->m_ucPreviousValue = 0;
        }
    }
    switch (uType & 0x3F) {
    case Eval::EVAL_CHANNEL_POINT3:
        r->m_pfnFill = &FillPoint3;
        break;
    case Eval::EVAL_CHANNEL_FLOAT:
        r->m_pfnFill = &FillFloat;
        break;
    case Eval::EVAL_CHANNEL_COLOR:
        r->m_pfnFill = &FillColor;
        break;
    case Eval::EVAL_CHANNEL_BOOL:
        r->m_pfnFill = bTimeline ? &FillBoolTimeline : &FillBool;
        break;
    default:
        r->m_pfnFill = &FillRotation;
        if (eKeyType == Key::BEZIER || eKeyType == Key::TCB)
            r->m_ucFlags |= EnEvaluatorSPData::FLAG_SQUAD;
        break;
    }
}

namespace
{
// The common answer of a keyed channel.
bool KeyedScratchPadInfo(const Eval& e, u8 uType, u32 eKeyType, bool bForce, bool bTimeline, u32& uFillSize,
                         bool& bShared, u32& uBlock, EnBSplineBasisData*& pkBasis)
{
    if (uType == 0)
        return false;
    const bool bPosed = (uType & Eval::EVAL_CHANNEL_POSED) != 0;
    if (bPosed && !bForce && !(e.GetFlags() & Eval::EVAL_FLAG_ALWAYS_UPDATE))
        return false;
    const bool bEuler = !bPosed && (uType & 0x3F) == Eval::EVAL_CHANNEL_ROTATION && eKeyType == Key::EULER;
    bShared = false;
    pkBasis = nullptr;
    uFillSize = bPosed    ? 0
                : bEuler    ? u32(sizeof(EnEulerFillData))
                : bTimeline ? u32(sizeof(EnTimelineFillData))
                            : u32(sizeof(EnKeyedFillData));
    uBlock = EnKeyEvaluation::BlockOf(uType, eKeyType);
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// EnTransformEvaluator
//-----------------------------------------------------------------------------

namespace
{
constexpr u8 TRANSFORM_TYPES[3] = {Eval::EVAL_CHANNEL_POINT3, Eval::EVAL_CHANNEL_ROTATION, Eval::EVAL_CHANNEL_FLOAT};

// The pose part of a channel as floats; false when it is not valid.
bool PosePart(const EnQuatTransform& k, u32 c, f32* pf)
{
    if (c == 0 && k.IsTranslateValid())
        ToFloats(k.GetTranslate(), pf);
    else if (c == 1 && k.IsRotateValid())
        ToFloats(k.GetRotate(), pf);
    else if (c == 2 && k.IsScaleValid())
        pf[0] = k.GetScale();
    else
        return false;
    return true;
}
} // namespace

EnObject* EnTransformEvaluator::CreateObject(const char* const*, u32)
{
    return new EnTransformEvaluator;
}

EnTransformEvaluator::EnTransformEvaluator()
{
    SetFlags(EVAL_FLAG_TRANSFORM);
}

EnTransformEvaluator::EnTransformEvaluator(const EnQuatTransform& kPoseValue, EnTransformData* pkData)
    : m_kTransformValue(kPoseValue), m_spTransformData(pkData)
{
    SetFlags(EVAL_FLAG_TRANSFORM);
    SetEvalChannelTypes();
}

EnObject* EnTransformEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnTransformEvaluator;
    CopyEvaluatorMembers(*pk, kProcess);
    pk->m_kTransformValue = m_kTransformValue;
    pk->m_spTransformData = m_spTransformData;
    return pk;
}

void EnTransformEvaluator::SetEvalChannelTypes()
{
    f32 af[4];
    for (u32 c = 0; c < 3; ++c)
        SetChannelType(c, GetKeyCount(u16(c)) > 0                  ? TRANSFORM_TYPES[c]
                          : PosePart(m_kTransformValue, c, af) ? u8(TRANSFORM_TYPES[c] | EVAL_CHANNEL_POSED)
                                                               : u8(0));
}

void EnTransformEvaluator::SetTransformData(EnTransformData* pkData)
{
    m_spTransformData = pkData;
    SetEvalChannelTypes();
}

void EnTransformEvaluator::SetPosKeys(EnPosKey* pkKeys, u32 uCount, u32 eType)
{
    if (pkKeys && !m_spTransformData)
        m_spTransformData = new EnTransformData;
    if (m_spTransformData)
        m_spTransformData->ReplacePosKeys(pkKeys, pkKeys ? uCount : 0, eType);
    SetEvalChannelTypes();
}

void EnTransformEvaluator::SetRotKeys(EnRotKey* pkKeys, u32 uCount, u32 eType)
{
    if (pkKeys && !m_spTransformData)
        m_spTransformData = new EnTransformData;
    if (m_spTransformData)
        m_spTransformData->ReplaceRotKeys(pkKeys, pkKeys ? uCount : 0, eType);
    SetEvalChannelTypes();
}

void EnTransformEvaluator::SetScaleKeys(EnFloatKey* pkKeys, u32 uCount, u32 eType)
{
    if (pkKeys && !m_spTransformData)
        m_spTransformData = new EnTransformData;
    if (m_spTransformData)
        m_spTransformData->ReplaceScaleKeys(pkKeys, pkKeys ? uCount : 0, eType);
    SetEvalChannelTypes();
}

u32 EnTransformEvaluator::GetKeyCount(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetNumPosKeys() : c == 1 ? pd->GetNumRotKeys() : c == 2 ? pd->GetNumScaleKeys() : 0;
}
u32 EnTransformEvaluator::GetKeyType(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetPosType() : c == 1 ? pd->GetRotType() : c == 2 ? pd->GetScaleType() : 0;
}
u32 EnTransformEvaluator::GetKeyContent(u16 c) const
{
    return c == 0 ? u32(Key::POINT3_KEY) : c == 1 ? u32(Key::ROTATION_KEY) : c == 2 ? u32(Key::FLOAT_KEY) : 6u;
}
void* EnTransformEvaluator::GetKeyArray(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return nullptr;
    return c == 0   ? static_cast<void*>(pd->GetPosKeys())
           : c == 1 ? static_cast<void*>(pd->GetRotKeys())
           : c == 2 ? static_cast<void*>(pd->GetScaleKeys())
                    : nullptr;
}
u8 EnTransformEvaluator::GetKeyStride(u16 c) const
{
    const EnTransformData* pd = m_spTransformData;
    if (!pd)
        return 0;
    return c == 0 ? pd->GetPosKeySize() : c == 1 ? pd->GetRotKeySize() : c == 2 ? pd->GetScaleKeySize() : 0;
}

void EnTransformEvaluator::Collapse()
{
    // The transform interpolator's collapse, on the same value and data.
    EnPointer<EnTransformInterpolator> sp = new EnTransformInterpolator(m_kTransformValue);
    sp->SetTransformData(m_spTransformData);
    sp->Collapse();
    m_kTransformValue = sp->GetPoseValue();
    m_spTransformData = sp->GetTransformData();
    SetEvalChannelTypes();
}

void EnTransformEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    EnPointer<EnTransformInterpolator> sp = new EnTransformInterpolator(m_kTransformValue);
    sp->SetTransformData(m_spTransformData);
    sp->GetActiveTimeRange(fBegin, fEnd);
}

void EnTransformEvaluator::GuaranteeTimeRange(f32 fStart, f32 fEnd)
{
    if (m_spTransformData)
        m_spTransformData->GuaranteeKeys(fStart, fEnd);
}

EnPointer<EnEvaluator> EnTransformEvaluator::GetSequenceEvaluator(f32 fStart, f32 fEnd)
{
    EnPointer<EnEvaluator> sp = EnEvaluator::GetSequenceEvaluator(fStart, fEnd);
    auto* pk = static_cast<EnTransformEvaluator*>(sp.Get());
    if (pk && m_spTransformData)
        pk->SetTransformData(m_spTransformData->GetSegmentData(fStart, fEnd));
    return sp;
}

bool EnTransformEvaluator::GetChannelPosedValue(u32 c, void* pv) const
{
    if (c > 2 || !IsChannelPosed(c) || !pv)
        return false;
    return PosePart(m_kTransformValue, c, static_cast<f32*>(pv));
}

bool EnTransformEvaluator::UpdateChannel(f32 fTime, u32 c, EnEvaluatorSPData* pkRecord, void* pv) const
{
    return c <= 2 && EnKeyEvaluation::UpdateChannel(GetChannelType(c), fTime, pkRecord, static_cast<f32*>(pv));
}

bool EnTransformEvaluator::GetChannelScratchPadInfo(u32 c, bool bForce, EnAVObjectPalette*, u32& uFillSize,
                                                    bool& bShared, u32& uBlock, EnBSplineBasisData*& pkBasis) const
{
    return c <= 2 && KeyedScratchPadInfo(*this, GetChannelType(c), GetKeyType(u16(c)), bForce, false, uFillSize,
                                         bShared, uBlock, pkBasis);
}

bool EnTransformEvaluator::InitChannelScratchPadData(u32 c, EnEvaluatorSPData* pkRecord, EnBSplineBasisData*, bool,
                                                     EnAVObjectPalette*, EnPoseBufferHandle kHandle) const
{
    if (c > 2 || !pkRecord)
        return false;
    const u8 uType = GetChannelType(c);
    const bool bReferenced = (GetFlags() & EVAL_FLAG_REFERENCED) != 0;
    if (uType & EVAL_CHANNEL_POSED) {
        f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        PosePart(m_kTransformValue, c, af);
        EnKeyEvaluation::InitConstantSegment(uType, pkRecord, af, kHandle, bReferenced);
    } else {
        EnKeyEvaluation::InitKeyedRecord(uType, pkRecord, GetKeyArray(u16(c)), GetKeyCount(u16(c)),
                                         GetKeyType(u16(c)), GetKeyStride(u16(c)), kHandle, bReferenced, false);
    }
    return true;
}

void EnTransformEvaluator::StreamLoad(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamLoad(kStream);
    f32 af[8] = {};
    ReadFloats(kStream, af, 8);
    m_kTransformValue.SetTranslate(EnPoint3(af[0], af[1], af[2]));
    m_kTransformValue.SetRotate(EnQuaternion(af[3], af[4], af[5], af[6]));
    m_kTransformValue.SetScale(af[7]);
    m_spTransformData = EnDynamicCast<EnTransformData>(kStream.ReadLinkedObject());
}

void EnTransformEvaluator::StreamLink(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamLink(kStream);
}

bool EnTransformEvaluator::RegisterStreamables(EnStream& kStream)
{
    if (!EnKeyBasedEvaluator::RegisterStreamables(kStream))
        return false;
    if (m_spTransformData)
        m_spTransformData->RegisterStreamables(kStream);
    return true;
}

void EnTransformEvaluator::StreamSave(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamSave(kStream);
    const EnPoint3& t = m_kTransformValue.GetTranslate();
    const EnQuaternion& r = m_kTransformValue.GetRotate();
    const f32 af[8] = {t.m_fX, t.m_fY, t.m_fZ, r.m_fW, r.m_fX, r.m_fY, r.m_fZ, m_kTransformValue.GetScale()};
    for (f32 f : af)
        kStream.Write(f);
    kStream.SaveLinkID(m_spTransformData);
}

bool EnTransformEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnKeyBasedEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnTransformEvaluator*>(pkOther);
    return EnTransformInterpolator::AreTransformsEqual(m_kTransformValue, m_spTransformData, pk->m_kTransformValue,
                                                       pk->m_spTransformData);
}

void EnTransformEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnKeyBasedEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnTransformEvaluator"));
    EnTransformInterpolator::AppendTransformViewerStrings(pkStrings, m_kTransformValue, m_spTransformData);
}

//-----------------------------------------------------------------------------
// single-value evaluators
//-----------------------------------------------------------------------------

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
void EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::SetEvalChannelTypes()
{
    const u32 n = m_spData ? m_spData->GetNumKeys() : 0;
    const bool bEuler = CONTENT == Key::ROTATION_KEY && m_spData && m_spData->GetKeyType() == Key::EULER;
    SetChannelType(0, n == 0 ? u8(0) : n == 1 && !bEuler ? u8(TYPE | EVAL_CHANNEL_POSED) : TYPE);
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
void EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::Collapse()
{
    if (!m_spData)
        return;
    if (m_spData->GetNumKeys() == 0) {
        m_spData = nullptr;
        SetEvalChannelTypes();
        return;
    }
    const u32 eType = m_spData->GetKeyType();
    const Key::Cell& kCell = Key::GetCell(CONTENT, eType);
    if (kCell.m_pfnIsConstant && kCell.m_pfnIsConstant(m_spData->GetKeys(), m_spData->GetNumKeys())) {
        const u32 eNew = CONTENT == Key::BOOL_KEY ? Key::STEP : Key::LINEAR;
        const Key::Cell& kNew = Key::GetCell(CONTENT, eNew);
        if (auto* pk = kNew.m_pfnNewArray ? static_cast<KEY*>(kNew.m_pfnNewArray(1)) : nullptr) {
            pk->m_fTime = 0.0f;
            SetKeyZero(*pk, m_spData->GetKeys(), eType);
            m_spData->ReplaceKeys(pk, 1, eNew);
        }
    }
    SetEvalChannelTypes();
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::GetChannelPosedValue(u32 c, void* pv) const
{
    if (c != 0 || !IsChannelPosed(0) || !pv || !m_spData || !m_spData->GetKeys())
        return false;
    KeyZero(m_spData->GetKeys(), m_spData->GetKeyType(), static_cast<f32*>(pv));
    return true;
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::UpdateChannel(f32 fTime, u32 c, EnEvaluatorSPData* pkRecord,
                                                                    void* pv) const
{
    return c == 0 && EnKeyEvaluation::UpdateChannel(GetChannelType(0), fTime, pkRecord, static_cast<f32*>(pv));
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::GetChannelScratchPadInfo(u32 c, bool bForce,
                                                                               EnAVObjectPalette*, u32& uFillSize,
                                                                               bool& bShared, u32& uBlock,
                                                                               EnBSplineBasisData*& pkBasis) const
{
    return c == 0 && KeyedScratchPadInfo(*this, GetChannelType(0), GetKeyType(0), bForce, IsTimeline(), uFillSize,
                                         bShared, uBlock, pkBasis);
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::InitChannelScratchPadData(u32 c, EnEvaluatorSPData* pkRecord,
                                                                                EnBSplineBasisData*, bool,
                                                                                EnAVObjectPalette*,
                                                                                EnPoseBufferHandle kHandle) const
{
    if (c != 0 || !pkRecord)
        return false;
    const u8 uType = GetChannelType(0);
    const bool bReferenced = (GetFlags() & EVAL_FLAG_REFERENCED) != 0;
    if (uType & EVAL_CHANNEL_POSED) {
        f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetChannelPosedValue(0, af);
        EnKeyEvaluation::InitConstantSegment(uType, pkRecord, af, kHandle, bReferenced);
    } else {
        EnKeyEvaluation::InitKeyedRecord(uType, pkRecord, GetKeyArray(0), GetKeyCount(0), GetKeyType(0),
                                         GetKeyStride(0), kHandle, bReferenced, IsTimeline());
    }
    return true;
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
EnPointer<EnEvaluator> EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::GetSequenceEvaluator(f32 fStart, f32 fEnd)
{
    EnPointer<EnEvaluator> sp = EnEvaluator::GetSequenceEvaluator(fStart, fEnd);
    auto* pk = static_cast<EnValueEvaluatorOf*>(sp.Get());
    if (pk && m_spData)
        pk->SetData(m_spData->GetSegmentData(fStart, fEnd));
    return sp;
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
void EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::LoadData(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamLoad(kStream);
    m_spData = EnDynamicCast<DATA>(kStream.ReadLinkedObject());
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
void EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::SaveData(EnStream& kStream)
{
    EnKeyBasedEvaluator::StreamSave(kStream);
    kStream.SaveLinkID(m_spData);
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::RegisterData(EnStream& kStream)
{
    if (!EnKeyBasedEvaluator::RegisterStreamables(kStream))
        return false;
    if (m_spData)
        m_spData->RegisterStreamables(kStream);
    return true;
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
bool EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::EqualData(EnObject* pkOther)
{
    if (!EnKeyBasedEvaluator::IsEqual(pkOther))
        return false;
    auto* pk = static_cast<EnValueEvaluatorOf*>(pkOther);
    if (!m_spData != !pk->m_spData)
        return false;
    return !m_spData || m_spData->IsEqual(pk->m_spData);
}

template <class DATA, class KEY, class V, u32 CONTENT, u8 TYPE>
void EnValueEvaluatorOf<DATA, KEY, V, CONTENT, TYPE>::CopyData(EnValueEvaluatorOf& k, EnCloningProcess& kProcess)
{
    CopyEvaluatorMembers(k, kProcess);
    k.m_spData = m_spData;
}

template class EnValueEvaluatorOf<EnRotData, EnRotKey, EnQuaternion, Key::ROTATION_KEY, 5>;
template class EnValueEvaluatorOf<EnPosData, EnPosKey, EnPoint3, Key::POINT3_KEY, 4>;
template class EnValueEvaluatorOf<EnFloatData, EnFloatKey, f32, Key::FLOAT_KEY, 3>;
template class EnValueEvaluatorOf<EnColorData, EnColorKey, EnColorA, Key::COLOR_KEY, 1>;
template class EnValueEvaluatorOf<EnBoolData, EnBoolKey, f32, Key::BOOL_KEY, 2>;

#define EN_IMPLEMENT_VALUE_EVALUATOR(className, dataName)                                                          \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyData(*pk, kProcess);                                                                                   \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream) { LoadData(kStream); }                                           \
    void className::StreamLink(EnStream& kStream) { EnKeyBasedEvaluator::StreamLink(kStream); }                    \
    bool className::RegisterStreamables(EnStream& kStream) { return RegisterData(kStream); }                       \
    void className::StreamSave(EnStream& kStream) { SaveData(kStream); }                                           \
    bool className::IsEqual(EnObject* pkOther) { return EqualData(pkOther); }                                      \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnKeyBasedEvaluator::GetViewerStrings(pkStrings);                                                          \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        EnAppendViewerString(*pkStrings, EnViewerStringPointer(dataName, m_spData.Get()));                         \
        if (m_spData)                                                                                              \
            m_spData->GetViewerStrings(pkStrings);                                                                 \
    }

EN_IMPLEMENT_VALUE_EVALUATOR(EnQuaternionEvaluator, "m_spQuaternionData")
EN_IMPLEMENT_VALUE_EVALUATOR(EnPoint3Evaluator, "m_spPoint3Data")
EN_IMPLEMENT_VALUE_EVALUATOR(EnFloatEvaluator, "m_spFloatData")
EN_IMPLEMENT_VALUE_EVALUATOR(EnColorEvaluator, "m_spColorData")
EN_IMPLEMENT_VALUE_EVALUATOR(EnBoolEvaluator, "m_spBoolData")

#undef EN_IMPLEMENT_VALUE_EVALUATOR

EnObject* EnBoolTimelineEvaluator::CreateObject(const char* const*, u32)
{
    return new EnBoolTimelineEvaluator;
}

EnObject* EnBoolTimelineEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnBoolTimelineEvaluator;
    CopyData(*pk, kProcess);
    return pk;
}

void EnQuaternionEvaluator::GetActiveTimeRange(f32& fBegin, f32& fEnd) const
{
    // Euler keys range over their axes, as the interpolator answers.
    EnPointer<EnQuaternionInterpolator> sp = new EnQuaternionInterpolator;
    sp->SetData(m_spData);
    sp->GetActiveTimeRange(fBegin, fEnd);
}
