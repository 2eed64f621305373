// The constant evaluators: channel bytes from a valid value, the posed value, the constant segment of a forced
// record, streams, clones and equality.
#include "engine/animation/EnConstEvaluators.h"

#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnScratchPad.h"
#include "engine/main/EnStream.h"
#include "engine/main/EnViewerStrings.h"

namespace
{
void ConstToFloats(const EnQuaternion& q, f32* pf) { pf[0] = q.m_fW, pf[1] = q.m_fX, pf[2] = q.m_fY, pf[3] = q.m_fZ; }
void ConstToFloats(const EnPoint3& k, f32* pf) { pf[0] = k.m_fX, pf[1] = k.m_fY, pf[2] = k.m_fZ; }
void ConstToFloats(const EnColorA& k, f32* pf) { pf[0] = k.m_fR, pf[1] = k.m_fG, pf[2] = k.m_fB, pf[3] = k.m_fA; }
void ConstToFloats(f32 f, f32* pf) { pf[0] = f; }

void ConstRead(EnStream& s, EnQuaternion& k) { s.Read(k.m_fW), s.Read(k.m_fX), s.Read(k.m_fY), s.Read(k.m_fZ); }
void ConstRead(EnStream& s, EnPoint3& k) { s.Read(k.m_fX), s.Read(k.m_fY), s.Read(k.m_fZ); }
void ConstRead(EnStream& s, EnColorA& k) { s.Read(k.m_fR), s.Read(k.m_fG), s.Read(k.m_fB), s.Read(k.m_fA); }
void ConstRead(EnStream& s, f32& f) { s.Read(f); }
void ConstWrite(EnStream& s, const EnQuaternion& k) { s.Write(k.m_fW), s.Write(k.m_fX), s.Write(k.m_fY), s.Write(k.m_fZ); }
void ConstWrite(EnStream& s, const EnPoint3& k) { s.Write(k.m_fX), s.Write(k.m_fY), s.Write(k.m_fZ); }
void ConstWrite(EnStream& s, const EnColorA& k) { s.Write(k.m_fR), s.Write(k.m_fG), s.Write(k.m_fB), s.Write(k.m_fA); }
void ConstWrite(EnStream& s, f32 f) { s.Write(f); }

bool ConstSame(const EnQuaternion& a, const EnQuaternion& b)
{
    return a.m_fW == b.m_fW && a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ;
}
bool ConstSame(const EnPoint3& a, const EnPoint3& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ; }
bool ConstSame(const EnColorA& a, const EnColorA& b)
{
    return a.m_fR == b.m_fR && a.m_fG == b.m_fG && a.m_fB == b.m_fB && a.m_fA == b.m_fA;
}
bool ConstSame(f32 a, f32 b) { return a == b; }

const char* ValueName(u8 uType)
{
    switch (uType) {
    case EnEvaluator::EVAL_CHANNEL_ROTATION:
        return "m_kQuaternionValue";
    case EnEvaluator::EVAL_CHANNEL_POINT3:
        return "m_kPoint3Value";
    case EnEvaluator::EVAL_CHANNEL_FLOAT:
        return "m_fFloatValue";
    case EnEvaluator::EVAL_CHANNEL_COLOR:
        return "m_kColorValue";
    default:
        return "m_fBoolValue";
    }
}
} // namespace

//-----------------------------------------------------------------------------
// shared channel answers
//-----------------------------------------------------------------------------

bool EnConstEvaluatorBase::UpdateChannel(f32, u32 c, EnEvaluatorSPData* pkRecord, void* pv) const
{
    // The constant written into the record's segment; any time gives it.
    if (c > 2 || !IsChannelPosed(c))
        return false;
    return EnKeyEvaluation::UpdateChannel(GetChannelType(c), 0.0f, pkRecord, static_cast<f32*>(pv));
}

bool EnConstEvaluatorBase::GetChannelScratchPadInfo(u32 c, bool bForce, EnAVObjectPalette*, u32& uFillSize,
                                                    bool& bShared, u32& uBlock, EnBSplineBasisData*& pkBasis) const
{
    const u8 uType = GetChannelType(c);
    if (c > 2 || uType == 0 || !(bForce || (GetFlags() & EVAL_FLAG_ALWAYS_UPDATE)))
        return false;
    uFillSize = 0;
    bShared = false;
    pkBasis = nullptr;
    uBlock = EnKeyEvaluation::BlockOf(uType, 0);
    return true;
}

bool EnConstEvaluatorBase::InitChannelScratchPadData(u32 c, EnEvaluatorSPData* pkRecord, EnBSplineBasisData*, bool,
                                                     EnAVObjectPalette*, EnPoseBufferHandle kHandle) const
{
    f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (c > 2 || !pkRecord || !GetChannelPosedValue(c, af))
        return false;
    EnKeyEvaluation::InitConstantSegment(GetChannelType(c), pkRecord, af, kHandle,
                                         (GetFlags() & EVAL_FLAG_REFERENCED) != 0);
    return true;
}

//-----------------------------------------------------------------------------
// EnConstTransformEvaluator
//-----------------------------------------------------------------------------

EnObject* EnConstTransformEvaluator::CreateObject(const char* const*, u32)
{
    return new EnConstTransformEvaluator;
}

EnConstTransformEvaluator::EnConstTransformEvaluator()
{
    SetFlags(EVAL_FLAG_TRANSFORM);
}

EnConstTransformEvaluator::EnConstTransformEvaluator(const EnQuatTransform& kValue) : m_kTransformValue(kValue)
{
    SetFlags(EVAL_FLAG_TRANSFORM);
    SetEvalChannelTypes();
}

void EnConstTransformEvaluator::SetEvalChannelTypes()
{
    const EnQuatTransform& k = m_kTransformValue;
    SetChannelType(0, k.IsTranslateValid() ? u8(EVAL_CHANNEL_POINT3 | EVAL_CHANNEL_POSED) : u8(0));
    SetChannelType(1, k.IsRotateValid() ? u8(EVAL_CHANNEL_ROTATION | EVAL_CHANNEL_POSED) : u8(0));
    SetChannelType(2, k.IsScaleValid() ? u8(EVAL_CHANNEL_FLOAT | EVAL_CHANNEL_POSED) : u8(0));
}

EnObject* EnConstTransformEvaluator::CreateClone(EnCloningProcess& kProcess)
{
    auto* pk = new EnConstTransformEvaluator;
    CopyEvaluatorMembers(*pk, kProcess);
    pk->m_kTransformValue = m_kTransformValue;
    return pk;
}

bool EnConstTransformEvaluator::GetChannelPosedValue(u32 c, void* pv) const
{
    if (c > 2 || !IsChannelPosed(c) || !pv)
        return false;
    auto* pf = static_cast<f32*>(pv);
    if (c == 0)
        ConstToFloats(m_kTransformValue.GetTranslate(), pf);
    else if (c == 2)
        pf[0] = m_kTransformValue.GetScale();
    else
        ConstToFloats(m_kTransformValue.GetRotate(), pf);
    return true;
}

void EnConstTransformEvaluator::StreamLoad(EnStream& kStream)
{
    EnEvaluator::StreamLoad(kStream);
    EnPoint3 t;
    EnQuaternion r;
    f32 s = -FLT_MAX;
    ConstRead(kStream, t);
    ConstRead(kStream, r);
    ConstRead(kStream, s);
    m_kTransformValue.SetTranslate(t);
    m_kTransformValue.SetRotate(r);
    m_kTransformValue.SetScale(s);
}

void EnConstTransformEvaluator::StreamLink(EnStream& kStream)
{
    EnEvaluator::StreamLink(kStream);
}

bool EnConstTransformEvaluator::RegisterStreamables(EnStream& kStream)
{
    return EnEvaluator::RegisterStreamables(kStream);
}

void EnConstTransformEvaluator::StreamSave(EnStream& kStream)
{
    EnEvaluator::StreamSave(kStream);
    ConstWrite(kStream, m_kTransformValue.GetTranslate());
    ConstWrite(kStream, m_kTransformValue.GetRotate());
    ConstWrite(kStream, m_kTransformValue.GetScale());
}

bool EnConstTransformEvaluator::IsEqual(EnObject* pkOther)
{
    if (!EnEvaluator::IsEqual(pkOther))
        return false;
    const EnQuatTransform &a = m_kTransformValue, &b = static_cast<EnConstTransformEvaluator*>(pkOther)->m_kTransformValue;
    return ConstSame(a.GetTranslate(), b.GetTranslate()) && ConstSame(a.GetRotate(), b.GetRotate()) &&
           a.GetScale() == b.GetScale();
}

void EnConstTransformEvaluator::GetViewerStrings(EnViewerStringArray* pkStrings)
{
    EnEvaluator::GetViewerStrings(pkStrings);
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnConstTransformEvaluator"));
    EnAppendViewerString(*pkStrings, EnViewerTitleString("EnQuatTransform"));
    EnAppendViewerString(*pkStrings, EnViewerStringPoint3("m_kTranslate", m_kTransformValue.GetTranslate()));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_kRotate", m_kTransformValue.GetRotate().m_fW));
    EnAppendViewerString(*pkStrings, EnViewerStringFloat("m_fScale", m_kTransformValue.GetScale()));
}

//-----------------------------------------------------------------------------
// single-value constants
//-----------------------------------------------------------------------------

template <class V, u8 TYPE>
V EnConstValueEvaluatorOf<V, TYPE>::Invalid()
{
    V k;
    EnSetInvalid(k);
    return k;
}

template <class V, u8 TYPE>
bool EnConstValueEvaluatorOf<V, TYPE>::IsValid(const V& k)
{
    return EnIsValidValue(k);
}

template <class V, u8 TYPE>
void EnConstValueEvaluatorOf<V, TYPE>::SetValue(const V& k)
{
    m_kValue = k;
    SetChannelType(0, IsValid(k) ? u8(TYPE | EVAL_CHANNEL_POSED) : u8(0));
}

template <class V, u8 TYPE>
bool EnConstValueEvaluatorOf<V, TYPE>::GetChannelPosedValue(u32 c, void* pv) const
{
    if (c != 0 || !IsChannelPosed(0) || !pv)
        return false;
    ConstToFloats(m_kValue, static_cast<f32*>(pv));
    return true;
}

template <class V, u8 TYPE>
void EnConstValueEvaluatorOf<V, TYPE>::LoadValue(EnStream& kStream)
{
    EnEvaluator::StreamLoad(kStream);
    ConstRead(kStream, m_kValue);
}

template <class V, u8 TYPE>
void EnConstValueEvaluatorOf<V, TYPE>::SaveValue(EnStream& kStream) const
{
    ConstWrite(kStream, m_kValue);
}

template <class V, u8 TYPE>
bool EnConstValueEvaluatorOf<V, TYPE>::EqualValue(EnObject* pkOther)
{
    return EnEvaluator::IsEqual(pkOther) &&
           ConstSame(m_kValue, static_cast<EnConstValueEvaluatorOf*>(pkOther)->m_kValue);
}

template <class V, u8 TYPE>
void EnConstValueEvaluatorOf<V, TYPE>::CopyValue(EnConstValueEvaluatorOf& k, EnCloningProcess& kProcess)
{
    CopyEvaluatorMembers(k, kProcess);
    k.m_kValue = m_kValue;
}

template class EnConstValueEvaluatorOf<EnQuaternion, EnEvaluator::EVAL_CHANNEL_ROTATION>;
template class EnConstValueEvaluatorOf<EnPoint3, EnEvaluator::EVAL_CHANNEL_POINT3>;
template class EnConstValueEvaluatorOf<f32, EnEvaluator::EVAL_CHANNEL_FLOAT>;
template class EnConstValueEvaluatorOf<EnColorA, EnEvaluator::EVAL_CHANNEL_COLOR>;
template class EnConstValueEvaluatorOf<f32, EnEvaluator::EVAL_CHANNEL_BOOL>;

#define EN_IMPLEMENT_CONST_EVALUATOR(className, channelType)                                                       \
    EnObject* className::CreateObject(const char* const*, u32) { return new className; }                           \
    EnObject* className::CreateClone(EnCloningProcess& kProcess)                                                   \
    {                                                                                                              \
        auto* pk = new className;                                                                                  \
        CopyValue(*pk, kProcess);                                                                                  \
        return pk;                                                                                                 \
    }                                                                                                              \
    void className::StreamLoad(EnStream& kStream) { LoadValue(kStream); }                                          \
    void className::StreamLink(EnStream& kStream) { EnEvaluator::StreamLink(kStream); }                            \
    bool className::RegisterStreamables(EnStream& kStream) { return EnEvaluator::RegisterStreamables(kStream); }   \
    void className::StreamSave(EnStream& kStream)                                                                  \
    {                                                                                                              \
        EnEvaluator::StreamSave(kStream);                                                                          \
        SaveValue(kStream);                                                                                        \
    }                                                                                                              \
    bool className::IsEqual(EnObject* pkOther) { return EqualValue(pkOther); }                                     \
    void className::GetViewerStrings(EnViewerStringArray* pkStrings)                                               \
    {                                                                                                              \
        EnEvaluator::GetViewerStrings(pkStrings);                                                                  \
        EnAppendViewerString(*pkStrings, EnViewerTitleString(#className));                                         \
        f32 af[4] = {0.0f, 0.0f, 0.0f, 0.0f};                                                                      \
        ConstToFloats(m_kValue, af);                                                                                    \
        EnAppendViewerString(*pkStrings, EnViewerStringFloat(ValueName(channelType), af[0]));                      \
    }

EN_IMPLEMENT_CONST_EVALUATOR(EnConstQuaternionEvaluator, EnEvaluator::EVAL_CHANNEL_ROTATION)
EN_IMPLEMENT_CONST_EVALUATOR(EnConstPoint3Evaluator, EnEvaluator::EVAL_CHANNEL_POINT3)
EN_IMPLEMENT_CONST_EVALUATOR(EnConstFloatEvaluator, EnEvaluator::EVAL_CHANNEL_FLOAT)
EN_IMPLEMENT_CONST_EVALUATOR(EnConstColorEvaluator, EnEvaluator::EVAL_CHANNEL_COLOR)
EN_IMPLEMENT_CONST_EVALUATOR(EnConstBoolEvaluator, EnEvaluator::EVAL_CHANNEL_BOOL)

#undef EN_IMPLEMENT_CONST_EVALUATOR
