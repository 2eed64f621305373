// EnSequenceData: the conversion of an older file's interpolator into the evaluator that plays it, by value type and
// interpolator class, with the older controller types renamed so that the evaluator binds to their replacements.
#include "engine/animation/EnAnimationKey.h"
#include "engine/animation/EnBSplineEvaluators.h"
#include "engine/animation/EnBSplineInterpolators.h"
#include "engine/animation/EnConstEvaluators.h"
#include "engine/animation/EnKeyEvaluators.h"
#include "engine/animation/EnKeyInterpolators.h"
#include "engine/animation/EnLookAtEvaluator.h"
#include "engine/animation/EnLookAtInterpolator.h"
#include "engine/animation/EnPathEvaluator.h"
#include "engine/animation/EnPathInterpolator.h"
#include "engine/animation/EnSequenceData.h"

#include <cstring>

namespace
{
using Key = EnAnimationKey;

// The older controller types and the types that replaced them; the comparison is exact.
const char* const RENAMED_TYPES[][2] = {
    {"EnGeomMorpherController", "EnMorphWeightsController"},
    {"EnPSysEmitterCtlr", "EnPSEmitParticlesCtlr"},
    {"EnPSysModifierActiveCtlr", "EnPSForceActiveCtlr"},
    {"EnPSysAirFieldAirFrictionCtlr", "EnPSAirFieldAirFrictionCtlr"},
    {"EnPSysAirFieldInheritVelocityCtlr", "EnPSAirFieldInheritedVelocityCtlr"},
    {"EnPSysAirFieldSpreadCtlr", "EnPSAirFieldSpreadCtlr"},
    {"EnPSysEmitterDeclinationCtlr", "EnPSEmitterDeclinationCtlr"},
    {"EnPSysEmitterDeclinationVarCtlr", "EnPSEmitterDeclinationVarCtlr"},
    {"EnPSysEmitterInitialRadiusCtlr", "EnPSEmitterRadiusCtlr"},
    {"EnPSysEmitterLifeSpanCtlr", "EnPSEmitterLifeSpanCtlr"},
    {"EnPSysEmitterPlanarAngleCtlr", "EnPSEmitterPlanarAngleCtlr"},
    {"EnPSysEmitterPlanarAngleVarCtlr", "EnPSEmitterPlanarAngleVarCtlr"},
    {"EnPSysEmitterSpeedCtlr", "EnPSEmitterSpeedCtlr"},
    {"EnPSysFieldAttenuationCtlr", "EnPSFieldAttenuationCtlr"},
    {"EnPSysFieldMagnitudeCtlr", "EnPSFieldMagnitudeCtlr"},
    {"EnPSysFieldMaxDistanceCtlr", "EnPSFieldMaxDistanceCtlr"},
    {"EnPSysGravityStrengthCtlr", "EnPSGravityStrengthCtlr"},
    {"EnPSysInitialRotAngleCtlr", "EnPSEmitterRotAngleCtlr"},
    {"EnPSysInitialRotAngleVarCtlr", "EnPSEmitterRotAngleVarCtlr"},
    {"EnPSysInitialRotSpeedCtlr", "EnPSEmitterRotSpeedCtlr"},
    {"EnPSysInitialRotSpeedVarCtlr", "EnPSEmitterRotSpeedVarCtlr"},
};

// Whether a channel holds a constant pose value and no keys or control points.
bool ChannelPosed(EnInterpolator* pk, u16 uChannel)
{
    if (auto* pkKeys = EnDynamicCast<EnKeyBasedInterpolator>(pk))
        return pkKeys->GetChannelPosed(uChannel);
    if (auto* pkSpline = EnDynamicCast<EnBSplineInterpolator>(pk))
        return pkSpline->GetChannelPosed(uChannel);
    return false;
}

bool SameText(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// A new array holding copies of the keys (Euler keys deep).
void* ConversionCopyKeys(u32 eContent, u32 eType, const void* pvKeys, u32 uCount, u8 uSize)
{
    const Key::Cell& k = Key::GetCell(eContent, eType);
    if (!pvKeys || !uCount || !k.m_pfnNewArray || !k.m_pfnCopyKey)
        return nullptr;
    void* pv = k.m_pfnNewArray(uCount);
    for (u32 i = 0; pv && i < uCount; ++i)
        k.m_pfnCopyKey(static_cast<u8*>(pv) + size_t(i) * uSize, static_cast<const u8*>(pvKeys) + size_t(i) * uSize);
    return pv;
}

EnEvaluator* ConvertTransform(EnInterpolator* pk)
{
    EnQuatTransform kZero;
    pk->Update(0.0f, nullptr, kZero);
    const bool bAllPosed = ChannelPosed(pk, 0) && ChannelPosed(pk, 1) && ChannelPosed(pk, 2);
    const bool abZero[3] = {kZero.IsTranslateValid(), kZero.IsRotateValid(), kZero.IsScaleValid()};
    if (!bAllPosed) {
        if (auto* pkSpline = EnDynamicCast<EnBSplineTransformInterpolator>(pk)) {
            EnBSplineTransformEvaluator* pe = nullptr;
            if (auto* pkComp = EnDynamicCast<EnBSplineCompTransformInterpolator>(pk)) {
                auto* pc = new EnBSplineCompTransformEvaluator(pkSpline->GetData(), pkSpline->GetBasisData());
                for (u16 c = 0; c < 3; ++c) {
                    pc->SetOffset(pkComp->GetOffset(c), c);
                    pc->SetHalfRange(pkComp->GetHalfRange(c), c);
                }
                pe = pc;
            } else {
                pe = new EnBSplineTransformEvaluator(pkSpline->GetData(), pkSpline->GetBasisData());
            }
            f32 fBegin = 0.0f, fEnd = 0.0f;
            pk->GetActiveTimeRange(fBegin, fEnd);
            pe->SetTimeRange(fBegin, fEnd);
            for (u16 c = 0; c < 3; ++c) {
                if (ChannelPosed(pk, c) && abZero[c]) {
                    if (c == 0)
                        pe->SetTranslate(kZero.GetTranslate());
                    else if (c == 1)
                        pe->SetRotate(kZero.GetRotate());
                    else
                        pe->SetScale(kZero.GetScale());
                } else {
                    pe->SetControlHandle(pkSpline->GetControlHandle(c), c);
                }
            }
            return pe;
        }
        if (auto* pkKeys = EnDynamicCast<EnTransformInterpolator>(pk)) {
            auto* pe = new EnTransformEvaluator;
            EnQuatTransform kPose;
            if (ChannelPosed(pk, 0) && abZero[0])
                kPose.SetTranslate(kZero.GetTranslate());
            if (ChannelPosed(pk, 1) && abZero[1])
                kPose.SetRotate(kZero.GetRotate());
            if (ChannelPosed(pk, 2) && abZero[2])
                kPose.SetScale(kZero.GetScale());
            pe->SetPoseValue(kPose);
            const EnTransformData* pd = pkKeys->GetTransformData();
            if (pd && !(ChannelPosed(pk, 0) && abZero[0]) && pd->GetNumPosKeys())
                pe->SetPosKeys(static_cast<EnPosKey*>(ConversionCopyKeys(Key::POINT3_KEY, pd->GetPosType(),
                                                                         pd->GetPosKeys(), pd->GetNumPosKeys(),
                                                                         pd->GetPosKeySize())),
                               pd->GetNumPosKeys(), pd->GetPosType());
            if (pd && !(ChannelPosed(pk, 1) && abZero[1]) && pd->GetNumRotKeys())
                pe->SetRotKeys(static_cast<EnRotKey*>(ConversionCopyKeys(Key::ROTATION_KEY, pd->GetRotType(),
                                                                         pd->GetRotKeys(), pd->GetNumRotKeys(),
                                                                         pd->GetRotKeySize())),
                               pd->GetNumRotKeys(), pd->GetRotType());
            if (pd && !(ChannelPosed(pk, 2) && abZero[2]) && pd->GetNumScaleKeys())
                pe->SetScaleKeys(static_cast<EnFloatKey*>(ConversionCopyKeys(Key::FLOAT_KEY, pd->GetScaleType(),
                                                                             pd->GetScaleKeys(), pd->GetNumScaleKeys(),
                                                                             pd->GetScaleKeySize())),
                                 pd->GetNumScaleKeys(), pd->GetScaleType());
            return pe;
        }
    }
    return new EnConstTransformEvaluator(kZero);
}

// Point3, float and colour: a constant when posed, else the B-spline or keyed evaluator of the class.
template <class V, class CONST, class KEYED_INTERP, class KEYED_EVAL, class BSPLINE_INTERP, class BSPLINE_EVAL,
          class COMP_INTERP, class COMP_EVAL>
EnEvaluator* ConvertValue(EnInterpolator* pk)
{
    if (ChannelPosed(pk, 0)) {
        V kZero{};
        pk->Update(0.0f, nullptr, kZero);
        return new CONST(kZero);
    }
    if (auto* pkSpline = EnDynamicCast<BSPLINE_INTERP>(pk)) {
        BSPLINE_EVAL* pe = nullptr;
        if (auto* pkComp = EnDynamicCast<COMP_INTERP>(pk)) {
            auto* pc = new COMP_EVAL(pkSpline->GetData(), pkSpline->GetBasisData());
            pc->SetOffset(pkComp->GetOffset(0), 0);
            pc->SetHalfRange(pkComp->GetHalfRange(0), 0);
            pe = pc;
        } else {
            pe = new BSPLINE_EVAL(pkSpline->GetData(), pkSpline->GetBasisData());
        }
        f32 fBegin = 0.0f, fEnd = 0.0f;
        pk->GetActiveTimeRange(fBegin, fEnd);
        pe->SetTimeRange(fBegin, fEnd);
        pe->SetControlHandle(pkSpline->GetControlHandle(0), 0);
        return pe;
    }
    if (auto* pkKeys = EnDynamicCast<KEYED_INTERP>(pk))
        return pkKeys->GetData() ? new KEYED_EVAL(pkKeys->GetData()) : nullptr;
    return nullptr;
}
} // namespace

EnPointer<EnEvaluator> EnSequenceData::ConvertOlderInterpolator(EnInterpolator* pk, const EnEvaluator::IDTag& kTag,
                                                                bool bCollapse)
{
    if (!pk)
        return nullptr;
    if (bCollapse)
        pk->Collapse();
    EnPointer<EnEvaluator> sp;
    if (auto* pkLookAt = EnDynamicCast<EnLookAtInterpolator>(pk)) {
        sp = EnLookAtEvaluator::FromInterpolator(pkLookAt, kTag.GetString(0), bCollapse);
    } else if (auto* pkPath = EnDynamicCast<EnPathInterpolator>(pk)) {
        sp = EnPathEvaluator::FromInterpolator(pkPath);
    } else if (pk->IsTransformValueSupported()) {
        sp = ConvertTransform(pk);
    } else if (pk->IsQuaternionValueSupported()) {
        if (auto* pkKeys = EnDynamicCast<EnQuaternionInterpolator>(pk)) {
            if (ChannelPosed(pk, 0)) {
                EnQuaternion kZero;
                pk->Update(0.0f, nullptr, kZero);
                sp = new EnConstQuaternionEvaluator(kZero);
            } else if (pkKeys->GetData()) {
                sp = new EnQuaternionEvaluator(pkKeys->GetData());
            }
        }
    } else if (pk->IsPoint3ValueSupported()) {
        sp = ConvertValue<EnPoint3, EnConstPoint3Evaluator, EnPoint3Interpolator, EnPoint3Evaluator,
                          EnBSplinePoint3Interpolator, EnBSplinePoint3Evaluator, EnBSplineCompPoint3Interpolator,
                          EnBSplineCompPoint3Evaluator>(pk);
    } else if (pk->IsFloatValueSupported()) {
        sp = ConvertValue<f32, EnConstFloatEvaluator, EnFloatInterpolator, EnFloatEvaluator, EnBSplineFloatInterpolator,
                          EnBSplineFloatEvaluator, EnBSplineCompFloatInterpolator, EnBSplineCompFloatEvaluator>(pk);
    } else if (pk->IsBoolValueSupported()) {
        if (auto* pkKeys = EnDynamicCast<EnBoolInterpolator>(pk)) {
            if (ChannelPosed(pk, 0)) {
                bool bZero = false;
                pk->Update(0.0f, nullptr, bZero);
                sp = new EnConstBoolEvaluator(bZero ? 1.0f : 0.0f);
            } else if (pkKeys->GetData()) {
                if (EnDynamicCast<EnBoolTimelineInterpolator>(pk))
                    sp = new EnBoolTimelineEvaluator(pkKeys->GetData());
                else
                    sp = new EnBoolEvaluator(pkKeys->GetData());
            }
        }
    } else {
        sp = ConvertValue<EnColorA, EnConstColorEvaluator, EnColorInterpolator, EnColorEvaluator,
                          EnBSplineColorInterpolator, EnBSplineColorEvaluator, EnBSplineCompColorInterpolator,
                          EnBSplineCompColorEvaluator>(pk);
    }
    if (!sp)
        return nullptr;

    EnFixedString kType = kTag.GetString(2);
    for (const auto& k : RENAMED_TYPES)
        if (SameText(kType.GetString(), k[0])) {
            kType = EnFixedString(k[1]);
            break;
        }
    const char* pcID = kTag.GetString(4).GetString();
    if (SameText(kType.GetString(), "EnFlipController") ||
        (SameText(kType.GetString(), "EnPSEmitParticlesCtlr") &&
         (SameText(pcID, "EmitterActive") || SameText(pcID, "BirthRate"))))
        sp->SetFlags(u8(sp->GetFlags() | EnEvaluator::EVAL_FLAG_REFERENCED));
    sp->SetIDTag(EnEvaluator::IDTag(kTag.GetString(0), kTag.GetString(1), kType, kTag.GetString(3), kTag.GetString(4)));
    return sp;
}
