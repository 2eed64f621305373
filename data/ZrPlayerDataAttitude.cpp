// ZrPlayerDataAttitude: a player's match attitude: the point built from the squad's collective attitude, the
// captain, performance, fouls, cards, personality and the user's mood, and its class, intensity and change.
#include "data/ZrPlayerData.h"

#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPersonData.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cmath>

namespace
{
constexpr f32 ATTITUDE_EPS = 1.1920929e-7f;

ZR_SETTING_FLOAT(g_fConcentratedThreshold, "ZR_ATTITUDE_CONCENTRATED_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_FLOAT(g_fBaseFouls, "ZR_ATTITUDE_XY_BASEFOULS", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fBasePerformance, "ZR_ATTITUDE_XY_BASEPERFORMANCE", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fNewInputWeight, "ZR_ATTITUDE_PERFACT_NEWINPUTWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_FLOAT(g_fTrainerWeight, "ZR_ATTITUDE_PERFACT_TRAINERWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.2f);

ZrRttiEnumeratorType s_kVisAttitudeType("ZrPlayerData::VisAttitude", 4, RTTI_MODULE_DATABASE, 46);

const f32 s_afPerformanceActionValues[ZrPlayerData::PERFORMANCE_ACTION_COUNT] = {1.0f,  0.25f, 0.25f, 0.5f, -1.0f,
                                                                                 -1.0f, -0.5f, -0.25f, -0.1f};

f32 AttitudeClamp(f32 x)
{
    return x < -1.0f ? -1.0f : x > 1.0f ? 1.0f : x;
}

bool AttitudeNearZero(f32 v)
{
    return v > -ATTITUDE_EPS && v < ATTITUDE_EPS;
}

// 0.75 + 0.25 (1 - (1 - |c|)^3): how much the captain's distance from the centre weighs.
f32 CaptainWeight(f32 c)
{
    f32 r = 1.0f - std::fabs(c);
    return 0.75f + 0.25f * (1.0f - r * r * r);
}

i32 ChangeDirection(f32 dx, f32 dy)
{
    if (AttitudeNearZero(dx))
        return AttitudeNearZero(dy) ? 0 : dy >= ATTITUDE_EPS ? 4 : 8;
    if (AttitudeNearZero(dy))
        return dx >= ATTITUDE_EPS ? 2 : 6;
    f32 a = std::atan2(dy, dx);
    auto below = [a](f32 bound) { return a - bound <= -ATTITUDE_EPS; };
    if (a >= ATTITUDE_EPS)
        return below(0.3926991f) ? 2 : below(1.1780972f) ? 3 : below(1.9634955f) ? 4 : below(2.7488937f) ? 5 : 6;
    return below(-2.7488937f) ? 6 : below(-1.9634955f) ? 7 : below(-1.1780972f) ? 8 : below(-0.3926991f) ? 1 : 2;
}
} // namespace

f32 ZrPlayerData::GetConcentrationThreshold()
{
    return g_fConcentratedThreshold;
}

void ZrPlayerData::StartAttitude() const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v)
        return;
    v->m_eCardState = 0;
    ResetMatchState();
    SetMoodBiases();
    UpdateAttitudePoint();
    ClassifyAttitude();
}

void ZrPlayerData::ResetMatchState() const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v)
        return;
    v->m_fPerformance = GetLastPerformance();
    v->m_fPerformanceFeedback = 0.0f;
    v->m_fFoulLevel = 0.0f;
    v->m_fFoulFeedback = 0.0f;
    v->m_fCardEffect = 0.0f;
}

void ZrPlayerData::SetMoodBiases() const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v)
        return;
    v->m_fMoodBiasLow = 0.0f;
    v->m_fMoodBiasHigh = 0.0f;
    if (!GetUserPlayerRecord())
        return;
    // The user person is looked up, not made: the match attitude writes no row.
    u32 userPerson = GetPerson().FindUserPerson();
    ZrUserPersonState* state = userPerson ? ZrUserPersonData(userPerson).GetState() : nullptr;
    if (!state)
        return;
    v->m_fMoodBiasHigh = -state->m_afMoodPoint[0];
    v->m_fMoodBiasLow = -state->m_afMoodPoint[1];
}

void ZrPlayerData::GetCaptainAttitude(f32* x, f32* y) const
{
    *x = 0.0f;
    *y = 0.0f;
    ZrSquadData squad = GetSquad();
    ZrSquadDataVolatile* data = squad.IsNull() ? nullptr : squad.GetVolatileData();
    ZrPlayerDataVolatile* captain = data ? data->m_kCaptainPlayerData.GetVolatile() : nullptr;
    if (!captain)
        return;
    *x = captain->m_fX;
    *y = captain->m_fY;
}

void ZrPlayerData::UpdateAttitudePoint() const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v)
        return;
    v->m_fPreviousX = v->m_fX;
    v->m_fPreviousY = v->m_fY;
    ZrSquadData squad = GetSquad();
    ZrSquadDataVolatile* data = squad.IsNull() ? nullptr : squad.GetVolatileData();
    const f32 baseX = data ? data->m_vAttitudeBase.m_fX : 0.0f;
    const f32 baseY = data ? data->m_vAttitudeBase.m_fY : 0.0f;
    f32 capX, capY;
    GetCaptainAttitude(&capX, &capY);
    ZrPersonData person = GetPerson();
    const f32 e = person.GetEmotionality();
    const f32 f = person.GetFieriness();

    const f32 fo = AttitudeClamp(v->m_fFoulLevel + v->m_fFoulFeedback - g_fBaseFouls);
    const f32 sx = baseX >= ATTITUDE_EPS ? 1.0f : -1.0f;
    const f32 sy = baseY >= ATTITUDE_EPS ? 1.0f : -1.0f;
    const f32 pd = v->m_fPerformance - g_fBasePerformance + v->m_fPerformanceFeedback;

    const f32 m1 = 1.0f + 0.5f * fo * sx;
    const f32 m2 = 1.0f + 0.5f * e;
    const f32 t = pd * 0.5f * (-baseX - 1.0f);
    const f32 k = v->m_eCardState == 1 ? v->m_fCardEffect : 0.0f;
    const f32 d = 0.15f * (capX - baseX);
    const f32 x1 = t + baseX + k + d;
    const f32 m3 = CaptainWeight(capX);
    const f32 g = x1 >= ATTITUDE_EPS ? v->m_fMoodBiasHigh : v->m_fMoodBiasLow;
    const f32 m4 = 1.0f + 0.5f * g;
    const f32 newX = AttitudeClamp(x1 * m1 * m2 * m4 * m3);

    const f32 n1 = 1.0f + 0.5f * fo * sy;
    const f32 n2 = 1.0f + 0.5f * sy * f;
    const f32 pdc = pd < -1.0f ? -1.0f : pd > 1.0f ? 1.0f : pd;
    const f32 n3 = 1.0f - 0.5f * pdc;
    const f32 k2 = v->m_eCardState == 1 ? -v->m_fCardEffect : v->m_eCardState != 0 ? v->m_fCardEffect : 0.0f;
    const f32 d2 = 0.15f * (capY - baseY);
    const f32 y1 = baseY + k2 + d2;
    const f32 n4 = CaptainWeight(capY);
    const f32 h = y1 >= ATTITUDE_EPS ? v->m_fMoodBiasHigh : v->m_fMoodBiasLow;
    const f32 n5 = 1.0f + 0.5f * h;
    const f32 newY = AttitudeClamp(y1 * n1 * n3 * n2 * n5 * n4);

    v->m_fX = newX;
    v->m_fY = newY;
}

ZrPlayerData::AttitudeClass ZrPlayerData::ClassifyAttitudePoint(f32 x, f32 y, f32 previousX, f32 previousY)
{
    const f32 t = g_fConcentratedThreshold;
    auto band = [t](f32 c) { return c + t <= -ATTITUDE_EPS ? 0 : c - t >= ATTITUDE_EPS ? 2 : 1; };
    // Rows: X left, central, right; columns: Y low, middle, high.
    static const i32 classes[3][3] = {{ATTITUDE_RELAXED, ATTITUDE_DISTRACTED, ATTITUDE_FRUSTRATED},
                                      {ATTITUDE_SOFT, ATTITUDE_CONCENTRATED, ATTITUDE_ENERGETIC},
                                      {ATTITUDE_APPREHENSIVE, ATTITUDE_TENSE, ATTITUDE_NERVOUS}};
    AttitudeClass out;
    out.m_eClass = classes[band(x)][band(y)];
    f32 v;
    if (out.m_eClass == ATTITUDE_TENSE || out.m_eClass == ATTITUDE_DISTRACTED)
        v = std::fabs(x);
    else if (out.m_eClass == ATTITUDE_ENERGETIC || out.m_eClass == ATTITUDE_SOFT)
        v = std::fabs(y);
    else
        v = (std::fabs(x) + std::fabs(y)) / 2.0f;
    out.m_fIntensity = out.m_eClass == ATTITUDE_CONCENTRATED ? 1.0f - v / t : (v - t) / (1.0f - t);

    const f32 dx = x - previousX;
    const f32 dy = y - previousY;
    out.m_eDirection = ChangeDirection(dx, dy);
    if (out.m_eDirection == 2 || out.m_eDirection == 6)
        out.m_fChangeSize = std::fabs(dx);
    else if (out.m_eDirection == 4 || out.m_eDirection == 8)
        out.m_fChangeSize = std::fabs(dy);
    else
        out.m_fChangeSize = (std::fabs(dx) + std::fabs(dy)) / 2.0f;
    return out;
}

void ZrPlayerData::ClassifyAttitude() const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v)
        return;
    AttitudeClass c = ClassifyAttitudePoint(v->m_fX, v->m_fY, v->m_fPreviousX, v->m_fPreviousY);
    v->m_eAttitudeClass = c.m_eClass;
    v->m_fIntensity = c.m_fIntensity;
    v->m_eChangeDirection = c.m_eDirection;
    v->m_fChangeSize = c.m_fChangeSize;
}

void ZrPlayerData::ApplyPerformanceAction(u32 mode, u32 action) const
{
    ZrPlayerDataVolatile* v = GetVolatile();
    if (!v || action >= PERFORMANCE_ACTION_COUNT)
        return;
    f32 w = g_fNewInputWeight;
    if (mode == 0)
        w -= g_fTrainerWeight;
    else if (mode == 2)
        w += g_fTrainerWeight;
    v->m_fPerformanceFeedback = AttitudeClamp(v->m_fPerformanceFeedback + s_afPerformanceActionValues[action] * w);
}
