// ZrPlayerAiComponent's save animation choice: the entries that reach the ball's height on its side, ranked by
// whether the keeper gets there in time and reaches high enough, their standing point and basis, and the penalty
// box that a catch must stand and end in.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMath.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

namespace
{
ZrVec3 SaveCross(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fY * b.m_fZ - a.m_fZ * b.m_fY, a.m_fZ * b.m_fX - a.m_fX * b.m_fZ,
                  a.m_fX * b.m_fY - a.m_fY * b.m_fX);
}
} // namespace

bool ZrPlayerAiComponent::ChooseSaveAnimation(const std::vector<const ZrIds::BallAnimation*>& entries,
                                              const ZrVec3& savePoint, f32 time, bool boxCheck,
                                              const ZrVec3& approach, ZrBallContactPlan& plan) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner || (approach.m_fX == 0.0f && approach.m_fY == 0.0f && approach.m_fZ == 0.0f))
        return false;
    const ZrVec3 up(0.0f, 0.0f, 1.0f);
    const f32 height = savePoint.m_fZ > 0.0f ? savePoint.m_fZ : 0.0f;
    const ZrVec3 keeper = owner->GetTranslation();
    const ZrVec3 side = SaveCross(up, ZrVec3(-approach.m_fX, -approach.m_fY, -approach.m_fZ));
    const ZrVec3 toBall(savePoint.m_fX - keeper.m_fX, savePoint.m_fY - keeper.m_fY, 0.0f);
    const bool leftSide = side.m_fX * toBall.m_fX + side.m_fY * toBall.m_fY > 0.0f;
    ZrVec3 r = toBall;
    const f32 distance = r.Unitize();
    const ZrPersonAnimationComponent* animation = GetAnimation();
    f32 runSpeed = 0.0f;
    if (animation) {
        runSpeed = animation->GetActionStateSpeed(ZrMatchPlayerNames::g_kLabelRunning, true);
    } else if (const ZrIds* ids = ZrIds::Instance()) {
        const ZrIds::ActionStateInfo* info = ids->FindActionState(ZrMatchPlayerNames::g_kLabelRunning);
        runSpeed = info ? info->m_fSpeedValueWithBall : 0.0f;
    }
    std::vector<const ZrIds::BallAnimation*> candidates;
    for (const ZrIds::BallAnimation* entry : entries) {
        if (!(entry->m_fBallPinZMin <= height))
            continue;
        if (entry->m_bAbsoluteValue || (leftSide ? entry->m_fBallPinY > 0.0f : !(entry->m_fBallPinY > 0.0f)))
            candidates.push_back(entry);
    }
    if (candidates.empty()) {
        ZR_LOG_ERROR("%s", "Empty list in the save animations!\n");
        plan.m_bReachable = false;
        return false;
    }
    const ZrIds::BallAnimation* best = nullptr;
    u32 bestCategory = 0;
    ZrVec3 bestForward, bestSide, bestStand;
    for (const ZrIds::BallAnimation* entry : candidates) {
        const f32 pinX = entry->m_fBallPinX, pinY = entry->m_fBallPinY;
        const bool absolute = entry->m_bAbsoluteValue;
        const bool frontal = absolute || std::fabs(pinY) < pinX + g_fPlayerValidDistanceToTakeBall;
        const bool centred = std::fabs(pinY) < ZrMath::EPSILON;
        const f32 left = time - entry->m_fTimeToTouchBall;
        const f32 budget = left > 0.0f ? left * runSpeed : 0.0f;
        ZrVec3 f;
        if (absolute || frontal)
            f = centred ? r : ZrVec3(-approach.m_fX, -approach.m_fY, 0.0f);
        else
            f = leftSide ? SaveCross(r, up) : SaveCross(up, r);
        const ZrVec3 s = SaveCross(up, f);
        const ZrVec3 stand(savePoint.m_fX - f.m_fX * pinX - s.m_fX * pinY,
                           savePoint.m_fY - f.m_fY * pinX - s.m_fY * pinY, 0.0f);
        f32 dist = 0.0f;
        const ZrVec3 front(savePoint.m_fX - f.m_fX * pinX - keeper.m_fX, savePoint.m_fY - f.m_fY * pinX - keeper.m_fY,
                           -keeper.m_fZ);
        const bool within = front.m_fX * front.m_fX + front.m_fY * front.m_fY + front.m_fZ * front.m_fZ <
                            pinY * pinY;
        if (!((absolute || frontal) && within)) {
            const f32 dx = stand.m_fX - keeper.m_fX, dy = stand.m_fY - keeper.m_fY, dz = -keeper.m_fZ;
            dist = dx * dx + dy * dy + dz * dz;
        }
        const bool high = entry->m_fBallPinZMax > height;
        u32 category = 0;
        if (dist > budget * budget || !(left > 0.0f))
            category = high ? 1u : 3u;
        else
            category = high ? 0u : 2u;
        bool replace = false;
        if (!best) {
            replace = true;
        } else if (category == 0) {
            replace = bestCategory != 0 || std::fabs(pinY) < std::fabs(best->m_fBallPinY);
        } else if (bestCategory == 0) {
            replace = false;
        } else if (category == 1 && bestCategory == 1) {
            replace = std::fabs(pinY) > std::fabs(best->m_fBallPinY);
        } else if (category == 2 && bestCategory == 2) {
            replace = entry->m_fBallPinZMax > best->m_fBallPinZMax;
        } else {
            replace = !absolute &&
                      std::fabs(pinY) * entry->m_fBallPinZMax > std::fabs(best->m_fBallPinY) * best->m_fBallPinZMax;
        }
        if (replace) {
            best = entry;
            bestCategory = category;
            bestForward = f;
            bestSide = s;
            bestStand = stand;
        }
    }
    plan.m_uGroupLabel = best->m_kGroup;
    plan.m_fTouchLeadTime = best->m_fTimeToTouchBall;
    const bool centred = std::fabs(best->m_fBallPinY) < ZrMath::EPSILON;
    const f32 reach = centred ? std::fabs(best->m_fBallPinX) : (best->m_bAbsoluteValue ? 0.0f : std::fabs(best->m_fBallPinY));
    plan.m_uSpeedLabel = distance - reach > 0.0f ? ZrMatchPlayerNames::g_kLabelRunning
                                                 : ZrMatchPlayerNames::g_kLabelStanding;
    plan.m_kOrientation = ZrMat3(bestForward.m_fX, bestSide.m_fX, 0.0f, bestForward.m_fY, bestSide.m_fY, 0.0f, 0.0f,
                                 0.0f, 1.0f);
    plan.m_vStandPoint = bestStand;
    plan.m_eFacingMode = ZrBallContactPlan::FACE_ORIENTATION;
    plan.m_bReachable = true;
    bool boxes = true;
    if (boxCheck) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        // Where the ball ends up after the catch: along the forward axis, or sideways towards its side.
        const f32 after = best->m_fDistanceAfterBallControl;
        ZrVec3 along = (best->m_bAbsoluteValue || centred) ? bestForward : bestSide;
        if (!(best->m_bAbsoluteValue || centred) && !leftSide)
            along = ZrVec3(-along.m_fX, -along.m_fY, 0.0f);
        const ZrVec3 end(savePoint.m_fX + along.m_fX * after, savePoint.m_fY + along.m_fY * after, savePoint.m_fZ);
        boxes = pitches && pitches->IsInsideAnyBox(m_kPitchType, bestStand, 0.05f, false) &&
                pitches->IsInsideAnyBox(m_kPitchType, end, 0.0f, false);
    }
    return bestCategory == 0 && boxes;
}
