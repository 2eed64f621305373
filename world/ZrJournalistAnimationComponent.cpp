// ZrJournalistAnimationComponent: the camcorder's steps, the choice of turn file and its part, the state update.
#include "world/ZrJournalistAnimationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrPersonEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
ZR_SETTING_INT(s_iCameramanRotationSteps, "ZR_CAMERAMAN_ROTATION_STEPS", ZrSettings::CATEGORY_TUNABLE, 4);

constexpr f32 QUARTER_PI = 0.7853982f;
constexpr f32 TURN_EPSILON = 1.1920929e-7f;

const char* const BIG_OUT_POSITIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_LS.kf";
const char* const BIG_BACK_POSITIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_LS.kf";
const char* const BIG_OUT_NEGATIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_S_N_0_0_RS.kf";
const char* const BIG_BACK_NEGATIVE = "Anim\\PressConference\\Cameraman\\TURNCAM_E_N_0_0_RS.kf";
const char* const SMALL_OUT = "Anim\\PressConference\\Cameraman\\TURNCAMS_S_N_0_0_LS.kf";
const char* const SMALL_BACK = "Anim\\PressConference\\Cameraman\\TURNCAMS_E_N_0_0_LS.kf";

// At least one step a side, whatever the setting says.
i32 StepsPerSide()
{
    return std::max(1, s_iCameramanRotationSteps);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrJournalistAnimationComponent, "ZrJournalistAnimationComponent",
                             ZrPersonAnimationComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrJournalistAnimationComponent,
                             6, nullptr)

f32 ZrJournalistAnimationComponent::GetStepAngle()
{
    return QUARTER_PI / f32(StepsPerSide());
}

i32 ZrJournalistAnimationComponent::StepOfAngle(f32 angle, bool small)
{
    const i32 n = StepsPerSide();
    const f32 raw = std::ceil(angle / GetStepAngle() - 0.5f);
    const f32 bounded = std::min(f32(n), std::max(small ? 0.0f : -f32(n), raw));
    return i32(bounded);
}

f32 ZrJournalistAnimationComponent::LengthOf(const std::string& file) const
{
    const auto found = m_kLengths.find(file);
    return found != m_kLengths.end() ? found->second : 0.0f;
}

void ZrJournalistAnimationComponent::PlayFile(const char* file, f32 start, f32 length)
{
    m_kPlays.push_back(Play{file, start, length});
    m_fTurnStart = m_fNow;
}

f32 ZrJournalistAnimationComponent::CurrentTurnTime() const
{
    if (m_kPlays.empty())
        return 0.0f;
    const Play& play = m_kPlays.back();
    const f32 played = m_fNow - m_fTurnStart;
    // A part holds its last pose once played.
    return play.m_fLength < 0.0f ? play.m_fStart + played : play.m_fStart + std::min(played, play.m_fLength);
}

bool ZrJournalistAnimationComponent::MayAim() const
{
    if (IsBusy())
        return false;
    const auto* person = ZrRttiKindCast<ZrPersonEntity>(GetOwner());
    return !person || person->GetGenderType() == ZrLabel8("Men");
}

bool ZrJournalistAnimationComponent::Aim(f32 angle, u32 camcorder)
{
    const bool small = camcorder == CAMCORDER_SMALL;
    if (m_eCamcorder != camcorder) {
        ++m_uStops;
        PlayFile(small ? SMALL_BACK : BIG_BACK_POSITIVE, 0.0f, -1.0f);
        m_eCamcorder = camcorder;
        m_fTurnStart = m_fPendingTurn = m_fNow;
        m_bLeaveRequested = false;
        m_iStep = 0;
    }
    const i32 s = StepOfAngle(angle, small);
    const i32 c = m_iStep;
    if (s == c)
        return true;
    const f32 n = f32(StepsPerSide());
    const f32 t = CurrentTurnTime();
    ++m_uStops;
    const bool positive = (c != 0 ? c : s) > 0;
    const char* out = small ? SMALL_OUT : (positive ? BIG_OUT_POSITIVE : BIG_OUT_NEGATIVE);
    const char* back = small ? SMALL_BACK : (positive ? BIG_BACK_POSITIVE : BIG_BACK_NEGATIVE);
    const f32 length = LengthOf(c == 0 || (std::abs(s) > std::abs(c) && (s > 0) == (c > 0)) ? out : back);
    if (c == 0) {
        PlayFile(out, 0.0f, f32(std::abs(s)) * length / n);
    } else if ((s > 0) == (c > 0) && s != 0 && std::abs(s) > std::abs(c)) {
        PlayFile(out, t, f32(std::abs(s - c)) * length / n);
    } else if ((s > 0) == (c > 0) && s != 0) {
        PlayFile(back, std::fabs(length - t), f32(std::abs(c - s)) * length / n);
    } else if (s == 0) {
        const f32 start = std::fabs(length - t);
        PlayFile(back, start, small ? length : length - start);
    } else {
        // The other side: back to the centre first; the state update turns out to s once that has played.
        const f32 start = std::fabs(length - t);
        PlayFile(back, start, length - start);
        m_fPendingTurn = m_fNow + t;
    }
    m_iStep = s;
    return true;
}

void ZrJournalistAnimationComponent::Update(ZrUpdateContext& context)
{
    ZrPersonAnimationComponent::Update(context);
    SetAnimationTime(context.GetUpdateTime());
    UpdateCamcorderState();
}

void ZrJournalistAnimationComponent::UpdateCamcorderState()
{
    if (m_eCamcorder == CAMCORDER_NONE)
        return;
    if (m_bLeaveRequested) {
        ++m_uStops;
        // The person's character state starts its sequence again.
        SetCharacterState(ZrLabel8("keep_same_state"));
        m_eCamcorder = CAMCORDER_NONE;
        m_iStep = 0;
        return;
    }
    if (std::fabs(m_fPendingTurn - m_fTurnStart) >= TURN_EPSILON && m_fNow - m_fPendingTurn >= TURN_EPSILON) {
        const i32 step = m_iStep;
        m_iStep = 0;
        Aim(f32(step) * GetStepAngle(), m_eCamcorder);
        m_fPendingTurn = m_fTurnStart;
    }
}
