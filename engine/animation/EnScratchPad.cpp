// EnScratchPad: the accumulation of root motion: the start transform of one cycle and the accumulation step, which
// composes the evaluated root onto a base that grows by one start transform at each wrap.
#include "engine/animation/EnScratchPad.h"

#include "engine/animation/EnEvaluator.h"
#include "engine/animation/EnPoseBuffer.h"

namespace
{
constexpr u16 ACCUM_CHANNEL_FLOAT = 4, ACCUM_CHANNEL_POINT3 = 8, ACCUM_CHANNEL_ROTATION = 16;
constexpr u32 ACCUM_GROUP_FLOAT = 2, ACCUM_GROUP_POINT3 = 3, ACCUM_GROUP_ROTATION = 4;

EnPoint3 AccumRotated(const EnMatrix3& m, const EnPoint3& k)
{
    return m * k;
}

// A part of a transform that is not set acts as the identity.
EnQuatTransform AccumIdentityParts(const EnQuatTransform& k)
{
    EnQuatTransform kOut = k;
    if (!k.IsTranslateValid())
        kOut.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    if (!k.IsRotateValid())
        kOut.SetRotate(EnQuaternion());
    if (!k.IsScaleValid())
        kOut.SetScale(1.0f);
    return kOut;
}

const f32* ValidAccumItem(const EnPoseBuffer& k, u16 uChannelType)
{
    return static_cast<const f32*>(k.GetValidItem(EnPoseBufferHandle(uChannelType, 0)));
}

f32* AccumItem(EnPoseBuffer& k, u32 uGroup, u32 uWords, u16 uIndex)
{
    return static_cast<f32*>(k.GetItems(uGroup)) + size_t(uIndex) * uWords;
}
} // namespace

void EnScratchPad::SetAccumulation(EnEvaluator* pkEvaluator, EnEvaluatorSPData* pkTranslate,
                                   EnEvaluatorSPData* pkRotate, EnEvaluatorSPData* pkScale)
{
    m_pkAccumEvaluator = pkEvaluator;
    m_apkAccumRecords[ACCUM_TRANSLATE] = pkEvaluator ? pkTranslate : nullptr;
    m_apkAccumRecords[ACCUM_ROTATE] = pkEvaluator ? pkRotate : nullptr;
    m_apkAccumRecords[ACCUM_SCALE] = pkEvaluator ? pkScale : nullptr;
}

void EnScratchPad::ResetAccumulation()
{
    m_fLastAccumTime = -FLT_MAX;
    m_kLastAccumValue = EnQuatTransform();
}

void EnScratchPad::ComputeStartTransform(f32 fDuration, EnPoseBuffer& kBuffer)
{
    if (!m_pkAccumEvaluator)
        return;
    kBuffer.ValidateAccumDeltaItems();
    EnQuatTransform a, b;
    const EnEvaluator& e = *m_pkAccumEvaluator;
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_TRANSLATE]) {
        EnPoint3 k;
        if (e.UpdateChannel(fDuration, ACCUM_TRANSLATE, pk, &k))
            a.SetTranslate(k);
        if (e.UpdateChannel(0.0f, ACCUM_TRANSLATE, pk, &k))
            b.SetTranslate(k);
    }
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_ROTATE]) {
        EnQuaternion k;
        if (e.UpdateChannel(fDuration, ACCUM_ROTATE, pk, &k))
            a.SetRotate(k);
        if (e.UpdateChannel(0.0f, ACCUM_ROTATE, pk, &k))
            b.SetRotate(k);
    }
    if (EnEvaluatorSPData* pk = m_apkAccumRecords[ACCUM_SCALE]) {
        f32 f = 0.0f;
        if (e.UpdateChannel(fDuration, ACCUM_SCALE, pk, &f))
            a.SetScale(f);
        if (e.UpdateChannel(0.0f, ACCUM_SCALE, pk, &f))
            b.SetScale(f);
    }
    if (!b.IsTranslateValid()) {
        a.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
        b.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    }
    if (!b.IsRotateValid()) {
        a.SetRotate(EnQuaternion());
        b.SetRotate(EnQuaternion());
    }
    if (!b.IsScaleValid()) {
        a.SetScale(1.0f);
        b.SetScale(1.0f);
    }
    EnQuatTransform c;
    b.Invert(c);
    if (a.IsRotateValid())
        c.SetTranslate(
            AccumRotated(a.GetRotate().ToRotation(), AccumRotated(c.GetRotate().ToRotation(), c.GetTranslate())));
    m_kStartTransform = a * c;
}

void EnScratchPad::UpdateAccumulation(f32 fTime, f32 fKeyTime, i16 sLOD, EnPoseBuffer& kBuffer)
{
    if (!m_pkAccumEvaluator)
        return;
    // The evaluated root: each part from item 0 where its record is fine enough for the LOD.
    bool abOutput[3] = {false, false, false};
    EnQuatTransform v;
    v.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
    v.SetRotate(EnQuaternion());
    v.SetScale(1.0f);
    // A buffer without the two accumulation items of a type gets nothing of it.
    const auto Takes = [&](u32 uPart, u32 uGroup) {
        return m_apkAccumRecords[uPart] && m_apkAccumRecords[uPart]->m_sLOD >= sLOD && kBuffer.GetCount(uGroup) >= 2;
    };
    if (Takes(ACCUM_TRANSLATE, ACCUM_GROUP_POINT3))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_POINT3)) {
            v.SetTranslate(EnPoint3(pf[0], pf[1], pf[2]));
            abOutput[ACCUM_TRANSLATE] = true;
        }
    if (Takes(ACCUM_ROTATE, ACCUM_GROUP_ROTATION))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_ROTATION)) {
            v.SetRotate(EnQuaternion(pf[0], pf[1], pf[2], pf[3]));
            abOutput[ACCUM_ROTATE] = true;
        }
    if (Takes(ACCUM_SCALE, ACCUM_GROUP_FLOAT))
        if (const auto* pf = ValidAccumItem(kBuffer, ACCUM_CHANNEL_FLOAT)) {
            v.SetScale(*pf);
            abOutput[ACCUM_SCALE] = true;
        }

    if (m_fLastAccumTime == -FLT_MAX) {
        // The first accumulated value is the identity.
        EnQuatTransform x;
        v.Invert(x);
        m_kBaseRotation = x.GetRotate().ToRotation();
        x.SetTranslate(AccumRotated(m_kBaseRotation, x.GetTranslate()));
        m_kBaseTransform = x;
    } else if (m_fLastAccumTime > fKeyTime) {
        // The key time went back: one more cycle's displacement.
        EnQuatTransform y = AccumIdentityParts(m_kStartTransform);
        y.SetTranslate(AccumRotated(m_kBaseRotation, y.GetTranslate()));
        m_kBaseTransform = m_kBaseTransform * y;
        m_kBaseRotation = m_kBaseTransform.GetRotate().ToRotation();
    }
    v.SetTranslate(AccumRotated(m_kBaseRotation, v.GetTranslate()));
    v = m_kBaseTransform * v;
    if (m_kLastAccumValue.IsAllInvalid())
        m_kLastAccumValue = v;

    // The delta in the last accumulated value's frame.
    EnQuatTransform d;
    m_kLastAccumValue.Invert(d);
    const bool bRotated = d.IsRotateValid();
    d = d * v;
    if (bRotated)
        d.SetTranslate(
            AccumRotated(EnQuaternion::Conjugate(m_kLastAccumValue.GetRotate()).ToRotation(), d.GetTranslate()));

    const bool bRepeat = fTime == m_fLastUpdateTime;
    if (abOutput[ACCUM_TRANSLATE] && v.IsTranslateValid() && d.IsTranslateValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_POINT3, 3, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_POINT3, 3, 1);
        EnPoint3 kDelta = d.GetTranslate();
        if (bRepeat)
            kDelta = kDelta + EnPoint3(pf1[0], pf1[1], pf1[2]);
        const EnPoint3& t = v.GetTranslate();
        pf0[0] = t.m_fX, pf0[1] = t.m_fY, pf0[2] = t.m_fZ;
        pf1[0] = kDelta.m_fX, pf1[1] = kDelta.m_fY, pf1[2] = kDelta.m_fZ;
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_POINT3, 1), true);
    }
    if (abOutput[ACCUM_ROTATE] && v.IsRotateValid() && d.IsRotateValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_ROTATION, 4, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_ROTATION, 4, 1);
        EnQuaternion kDelta = d.GetRotate();
        if (bRepeat)
            kDelta = EnQuaternion::Multiply(EnQuaternion(pf1[0], pf1[1], pf1[2], pf1[3]), kDelta);
        const EnQuaternion& r = v.GetRotate();
        pf0[0] = r.m_fW, pf0[1] = r.m_fX, pf0[2] = r.m_fY, pf0[3] = r.m_fZ;
        pf1[0] = kDelta.m_fW, pf1[1] = kDelta.m_fX, pf1[2] = kDelta.m_fY, pf1[3] = kDelta.m_fZ;
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_ROTATION, 1), true);
    }
    if (abOutput[ACCUM_SCALE] && v.IsScaleValid() && d.IsScaleValid()) {
        f32* pf0 = AccumItem(kBuffer, ACCUM_GROUP_FLOAT, 1, 0);
        f32* pf1 = AccumItem(kBuffer, ACCUM_GROUP_FLOAT, 1, 1);
        *pf1 = bRepeat ? *pf1 * d.GetScale() : d.GetScale();
        *pf0 = v.GetScale();
        kBuffer.SetValid(EnPoseBufferHandle(ACCUM_CHANNEL_FLOAT, 1), true);
    }
    m_fLastAccumTime = fKeyTime;
    m_kLastAccumValue = v;
}
