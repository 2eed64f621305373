// EnMultiTargetPoseHandler: the binding's items resolved to scene-graph targets, each update's values written into
// them, and the root motion composed onto the accumulated transform.
#include "engine/animation/EnMultiTargetPoseHandler.h"

#include "engine/animation/EnAnimationSDM.h"
#include "engine/animation/EnControllerManager.h"
#include "engine/animation/EnControllerSequence.h"
#include "engine/animation/EnInterpController.h"
#include "engine/animation/EnPoseBinding.h"
#include "engine/animation/EnPoseBuffer.h"
#include "engine/animation/EnTransformController.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnAVObjectPalette.h"
#include "engine/main/EnNode.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr u32 GROUP_FLOAT = 2, GROUP_POINT3 = 3, GROUP_ROTATION = 4;

constexpr u32 GROUP_COLOR = 0, GROUP_BOOL = 1, GROUP_REFERENCED = 5;

bool SameName(const char* a, const char* b)
{
    return (!a && !b) || (a && b && std::strcmp(a, b) == 0);
}

// The first controller of the chain of the class named and the controller ID of the tag that answers an
// interpolator index for the tag's interpolator ID.
EnInterpController* FindChainController(EnObjectNET* pkOwner, const EnFixedString* pkStrings, u16& uIndex)
{
    for (EnTimeController* pk = pkOwner ? pkOwner->GetControllers() : nullptr; pk; pk = pk->GetNext()) {
        auto* pkController = EnDynamicCast<EnInterpController>(pk);
        if (!pkController || !SameName(pkController->GetClassName(), pkStrings[2].GetString()) ||
            !SameName(pkController->GetCtlrID(), pkStrings[3].GetString()))
            continue;
        uIndex = pkController->GetInterpolatorIndex(pkStrings[4]);
        return uIndex != EnInterpController::INVALID_INDEX ? pkController : nullptr;
    }
    return nullptr;
}

// With a property type, the object's first property of that class holds the controller.
EnInterpController* FindBoundController(EnAVObject* pkObject, const EnFixedString* pkStrings, u16& uIndex)
{
    if (!pkStrings[1].GetString())
        return FindChainController(pkObject, pkStrings, uIndex);
    for (auto* pkPos = pkObject->GetPropertyList().GetHeadPos(); pkPos; pkPos = pkPos->m_pkNext)
        if (pkPos->m_pkElement && SameName(pkPos->m_pkElement->GetClassName(), pkStrings[1].GetString()))
            return FindChainController(pkPos->m_pkElement, pkStrings, uIndex);
    return nullptr;
}

bool IsIdentity(const EnQuaternion& q)
{
    return q.m_fW == 1.0f && q.m_fX == 0.0f && q.m_fY == 0.0f && q.m_fZ == 0.0f;
}

EnQuaternion RotationOf(const EnAVObject& k)
{
    EnQuaternion q;
    q.FromRotation(k.GetRotate());
    return q;
}
} // namespace

EnMultiTargetPoseHandler::EnMultiTargetPoseHandler(EnControllerManager* pkManager, bool bMoveAccumTransform)
{
    Init(pkManager, bMoveAccumTransform);
}

EnMultiTargetPoseHandler::~EnMultiTargetPoseHandler()
{
    m_spControlling = nullptr;
    m_kTargets.clear();
    m_pkManager = nullptr;
    m_pkAccumRoot = nullptr;
}

void EnMultiTargetPoseHandler::Init(EnControllerManager* pkManager, bool bMoveAccumTransform)
{
    m_pkManager = pkManager;
    EnPoseBinding* pkBinding = pkManager ? pkManager->GetPoseBinding() : nullptr;
    const char* pcRoot = pkBinding ? pkBinding->GetAccumRootName().GetString() : nullptr;
    if (pkManager && pkManager->GetCumulativeAnimations() && pcRoot) {
        EnAVObjectPalette* pkPalette = pkManager->GetObjectPalette();
        m_pkAccumRoot = pkPalette ? pkPalette->GetAVObject(pcRoot)
                                  : static_cast<EnAVObject*>(EnControllerManager::FindAccumRoot(
                                        EnDynamicCast<EnAVObject>(pkManager->GetTarget())));
    }
    if (m_pkAccumRoot) {
        m_kAccumRootName = pkBinding->GetAccumRootName();
        EnAVObject& r = *m_pkAccumRoot;
        const bool bIdentity = IsIdentity(RotationOf(r)) && r.GetTranslate() == EnPoint3(0.0f, 0.0f, 0.0f) &&
                               r.GetScale() == 1.0f;
        const std::string kChild = std::string(pcRoot) + " NonAccum";
        EnAVObject* pkChild = r.GetObjectByName(EnFixedString(kChild.c_str()));
        if (bMoveAccumTransform && !bIdentity && pkChild && pkChild != &r) {
            // The root starts at the identity: its own placement moves to the child.
            pkChild->SetRotate(r.GetRotate());
            pkChild->SetTranslate(r.GetTranslate());
            pkChild->SetScale(std::fabs(r.GetScale()));
            r.SetRotate(EnMatrix3::IDENTITY);
            r.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
            r.SetScale(1.0f);
        }
        m_kAccumTransform.SetTranslate(r.GetTranslate());
        m_kAccumTransform.SetRotate(RotationOf(r));
        m_kAccumTransform.SetScale(r.GetScale());
    }
    RebuildTargets();
}

void EnMultiTargetPoseHandler::RebuildTargets()
{
    EnPoseBinding* pkBinding = m_pkManager ? m_pkManager->GetPoseBinding() : nullptr;
    EnAVObjectPalette* pkPalette = m_pkManager ? m_pkManager->GetObjectPalette() : nullptr;
    if (!pkBinding || !pkPalette || pkBinding->GetNumTotalItems() == m_kTargets.size())
        return;
    // Entries already bound keep their targets: a transform controller once removed is not found again.
    std::vector<Target> kOld;
    kOld.swap(m_kTargets);
    u16 ausOldStarts[6];
    for (u32 g = 0; g < 6; ++g)
        ausOldStarts[g] = m_ausGroupStarts[g];
    const u16 uOldCount = u16(kOld.size());
    m_kTargets.assign(pkBinding->GetNumTotalItems(), Target());
    for (u32 g = 0; g < 6; ++g)
        m_ausGroupStarts[g] = pkBinding->GetStart(g);
    const EnFixedString& kTransformType = EnAnimationSDM::GetConstantName(EnAnimationSDM::TRANSFORM_CONTROLLER);
    bool bRemoved = false;
    for (u32 g = 0; g < 6; ++g) {
        const u16 uOldInGroup =
            uOldCount == 0 ? 0 : u16((g + 1 < 6 ? ausOldStarts[g + 1] : uOldCount) - ausOldStarts[g]);
        for (u16 j = 0; j < pkBinding->GetCount(g); ++j) {
            Target& t = m_kTargets[m_ausGroupStarts[g] + j];
            if (j < uOldInGroup) {
                t = kOld[ausOldStarts[g] + j];
                continue;
            }
            const u16 uInfo = pkBinding->GetBindInfoIndexList()[m_ausGroupStarts[g] + j];
            if (uInfo >= pkBinding->GetNumBindInfos())
                continue;
            const EnPoseBinding::BindInfo& kInfo = pkBinding->GetBindInfos()[uInfo];
            const char* pcName = kInfo.m_akStrings[0].GetString();
            EnAVObject* pkObject = pcName ? pkPalette->GetAVObject(pcName) : nullptr;
            if (!pkObject)
                continue;
            const char* pcType = kInfo.m_akStrings[2].GetString();
            if (!pcType || !kTransformType.GetString() || std::string(pcType) != kTransformType.GetString()) {
                // Another controller of the object (or of its property) takes the values the sequences push.
                u16 uIndex = EnInterpController::INVALID_INDEX;
                if (EnInterpController* pkController = FindBoundController(pkObject, kInfo.m_akStrings, uIndex)) {
                    pkController->SetManagerControlled(true);
                    t.m_sLOD = kInfo.m_sLOD;
                    t.m_usInterpIndex = uIndex;
                    t.m_pkTarget = pkController;
                }
                continue;
            }
            for (EnTimeController* pk = pkObject->GetControllers(); pk; pk = pk->GetNext())
                if (auto* pkTransform = EnDynamicCast<EnTransformController>(pk)) {
                    pkObject->RemoveController(pkTransform);
                    bRemoved = true;
                    break;
                }
            t.m_sLOD = kInfo.m_sLOD;
            t.m_usInterpIndex = TRANSFORM_TARGET;
            t.m_pkTarget = pkObject;
            pkObject->SetFlags(u16(pkObject->GetFlags() | FLAG_MANAGER_TRANSFORM));
        }
    }
    if (bRemoved)
        if (auto* pkTarget = EnDynamicCast<EnAVObject>(m_pkManager->GetTarget())) {
            bool bSelective = false, bRigid = false;
            pkTarget->SetSelectiveUpdateFlags(bSelective, true, bRigid);
        }
}

void EnMultiTargetPoseHandler::Update(f32 fTime, i16 sLOD, EnPoseBuffer* pkBuffer,
                                      EnControllerSequence* pkControlling)
{
    if (!pkBuffer || !m_pkManager)
        return;
    EnPoseBinding* pkBinding = m_pkManager->GetPoseBinding();
    const u16 uAccum = pkBinding && pkBinding->GetNumAccumItems() ? 2 : 0;
    EnQuatTransform v, d;
    for (u32 g = GROUP_FLOAT; g <= GROUP_ROTATION; ++g) {
        const u16 uType = u16(1u << g);
        for (u16 j = 0; j < pkBuffer->GetCount(g); ++j) {
            const auto* pf = static_cast<const f32*>(pkBuffer->GetValidItem(EnPoseBufferHandle(uType, j)));
            if (!pf)
                continue;
            if (j < uAccum) {
                EnQuatTransform& k = j == 0 ? v : d;
                if (g == GROUP_FLOAT)
                    k.SetScale(pf[0]);
                else if (g == GROUP_POINT3)
                    k.SetTranslate(EnPoint3(pf[0], pf[1], pf[2]));
                else
                    k.SetRotate(EnQuaternion(pf[0], pf[1], pf[2], pf[3]));
                continue;
            }
            const u32 uEntry = u32(m_ausGroupStarts[g]) + j;
            if (uEntry >= m_kTargets.size())
                continue;
            const Target& t = m_kTargets[uEntry];
            if (t.m_sLOD < sLOD || !t.m_pkTarget)
                continue;
            if (t.m_usInterpIndex != TRANSFORM_TARGET) {
                auto* pkController = static_cast<EnInterpController*>(t.m_pkTarget);
                if (g == GROUP_FLOAT)
                    pkController->UpdateValue(fTime, pf[0], t.m_usInterpIndex);
                else if (g == GROUP_POINT3)
                    pkController->UpdateValue(fTime, EnPoint3(pf[0], pf[1], pf[2]), t.m_usInterpIndex);
                else
                    pkController->UpdateValue(fTime, EnQuaternion(pf[0], pf[1], pf[2], pf[3]), t.m_usInterpIndex);
                continue;
            }
            auto* pkObject = static_cast<EnAVObject*>(t.m_pkTarget);
            if (g == GROUP_FLOAT)
                pkObject->SetScale(std::fabs(pf[0]));
            else if (g == GROUP_POINT3)
                pkObject->SetTranslate(EnPoint3(pf[0], pf[1], pf[2]));
            else
                pkObject->SetRotate(EnQuaternion(pf[0], pf[1], pf[2], pf[3]).ToRotation());
        }
    }
    UpdateControllerTargets(fTime, sLOD, *pkBuffer);
    if (m_spControlling && m_spControlling->GetState() == EnControllerSequence::INACTIVE)
        m_spControlling = nullptr;
    if (fTime != m_fLastTime && (d.IsTranslateValid() || d.IsRotateValid() || d.IsScaleValid()))
        MoveRootMotion(v, d, pkControlling);
    m_fLastTime = fTime;
}

void EnMultiTargetPoseHandler::MoveRootMotion(const EnQuatTransform& kValue, const EnQuatTransform& kDelta,
                                              EnControllerSequence* pkControlling)
{
    EnQuatTransform& a = m_kAccumTransform;
    EnQuatTransform vNew = kValue, aNew;
    if (pkControlling) {
        if (pkControlling != m_spControlling) {
            // Another sequence drives the root alone: its accumulated value continues from where the root is.
            m_spControlling = pkControlling;
            if (kValue.IsAllInvalid()) {
                m_kBaseTransform = EnQuatTransform();
                m_kBaseTransform.SetTranslate(EnPoint3(0.0f, 0.0f, 0.0f));
                m_kBaseTransform.SetRotate(EnQuaternion());
                m_kBaseTransform.SetScale(1.0f);
                m_kBaseRotation = EnMatrix3::IDENTITY;
            } else {
                EnQuatTransform i;
                kValue.Invert(i);
                EnQuatTransform j = kDelta * i;
                if (j.IsRotateValid() && kDelta.IsTranslateValid())
                    j.SetTranslate(i.GetTranslate() +
                                   EnQuaternion::Conjugate(j.GetRotate()).ToRotation() * kDelta.GetTranslate());
                EnQuatTransform& b = m_kBaseTransform;
                b.SetScale(j.IsScaleValid() ? a.GetScale() * j.GetScale() : a.GetScale());
                b.SetRotate(j.IsRotateValid() ? EnQuaternion::Multiply(a.GetRotate(), j.GetRotate()) : a.GetRotate());
                m_kBaseRotation = b.GetRotate().ToRotation();
                b.SetTranslate(j.IsTranslateValid() ? a.GetTranslate() + m_kBaseRotation * j.GetTranslate()
                                                    : a.GetTranslate());
            }
        }
        if (vNew.IsTranslateValid())
            vNew.SetTranslate(m_kBaseRotation * vNew.GetTranslate());
        aNew = m_kBaseTransform * vNew;
    } else {
        m_spControlling = nullptr;
        EnQuatTransform dNew = kDelta;
        if (dNew.IsTranslateValid())
            dNew.SetTranslate(a.GetRotate().ToRotation() * dNew.GetTranslate());
        aNew = a * dNew;
    }
    if (aNew.IsTranslateValid())
        a.SetTranslate(aNew.GetTranslate());
    if (aNew.IsRotateValid())
        a.SetRotate(aNew.GetRotate());
    if (aNew.IsScaleValid())
        a.SetScale(aNew.GetScale());
    if (m_pkAccumRoot) {
        m_pkAccumRoot->SetScale(std::fabs(a.GetScale()));
        m_pkAccumRoot->SetRotate(a.GetRotate().ToRotation());
        m_pkAccumRoot->SetTranslate(a.GetTranslate());
    }
}

void EnMultiTargetPoseHandler::ForgetSequence(EnControllerSequence* pkSequence)
{
    if (pkSequence && m_spControlling == pkSequence)
        m_spControlling = nullptr;
}

void EnMultiTargetPoseHandler::UpdateControllerTargets(f32 fTime, i16 sLOD, EnPoseBuffer& kBuffer)
{
    // Colours, flags and referenced channels go only to controllers; transforms have none of them.
    for (u32 g : {GROUP_COLOR, GROUP_BOOL, GROUP_REFERENCED}) {
        const u16 uType = u16(1u << g);
        for (u16 j = 0; j < kBuffer.GetCount(g); ++j) {
            const void* pv = kBuffer.GetValidItem(EnPoseBufferHandle(uType, j));
            const u32 uEntry = u32(m_ausGroupStarts[g]) + j;
            if (!pv || uEntry >= m_kTargets.size())
                continue;
            const Target& t = m_kTargets[uEntry];
            if (t.m_sLOD < sLOD || !t.m_pkTarget || t.m_usInterpIndex == TRANSFORM_TARGET)
                continue;
            auto* pkController = static_cast<EnInterpController*>(t.m_pkTarget);
            const auto* pf = static_cast<const f32*>(pv);
            if (g == GROUP_COLOR) {
                pkController->UpdateValue(fTime, EnColorA(pf[0], pf[1], pf[2], pf[3]), t.m_usInterpIndex);
            } else if (g == GROUP_BOOL) {
                pkController->UpdateValue(fTime, pf[0] >= 0.5f, t.m_usInterpIndex);
            } else {
                const auto* pk = static_cast<const EnPoseBuffer::ReferencedItem*>(pv);
                auto* pkSequence = static_cast<EnControllerSequence*>(pk->m_apvPointers[0]);
                auto* pkEvaluator = static_cast<EnEvaluator*>(pk->m_apvPointers[1]);
                auto** ppkRecords = reinterpret_cast<EnEvaluatorSPData**>(const_cast<void**>(&pk->m_apvPointers[2]));
                const f32 fKeyTime = pkSequence ? pkSequence->GetLastScaledTime() : fTime;
                pkController->UpdateValueFromEvaluator(fKeyTime, pkSequence, pkEvaluator, ppkRecords,
                                                       t.m_usInterpIndex);
            }
        }
    }
}

void EnMultiTargetPoseHandler::SetAccumTransform(const EnQuatTransform& k)
{
    m_kAccumTransform = k;
    m_spControlling = nullptr;
}
