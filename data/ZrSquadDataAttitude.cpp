// ZrSquadDataAttitude: a squad's match attitude: the expected goal difference against the opponent, the target,
// and the collective attitude point recomputed from the running result and minute.
#include "data/ZrSquadData.h"

#include "core/ZrSettings.h"
#include "data/ZrSquadDataVolatile.h"
#include "data/ZrUserPersonData.h"

#include <cmath>

namespace
{
constexpr f32 SQUAD_ATTITUDE_EPS = 1.1920929e-7f;

ZR_SETTING_FLOAT(g_fExpectationForWin, "ZR_ATTITUDE_TARGET_EXPECTATIONFORWIN", ZrSettings::CATEGORY_TUNABLE, -0.5f);
ZR_SETTING_FLOAT(g_fMalusWeight, "ZR_ATTITUDE_PREDICTION_MALUSWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fTimeWeight, "ZR_ATTITUDE_PREDICTION_TIMEWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_FLOAT(g_fEaseBaseTimeWeight, "ZR_ATTITUDE_EASE_BASETIMEWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fEaseBias, "ZR_ATTITUDE_EASE_BIAS", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fDiffResultWeight, "ZR_ATTITUDE_ACCEPTABILITY_DIFFRESULTWEIGHT", ZrSettings::CATEGORY_TUNABLE,
                 0.4f);
ZR_SETTING_FLOAT(g_fDrawWeight, "ZR_ATTITUDE_ACCEPTABILITY_DRAWWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fMaximumNotOpen, "ZR_ATTITUDE_BASEX_MAXIMUMNOTOPEN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fBaseOpen, "ZR_ATTITUDE_BASEX_BASEOPEN", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fExpectationWeightOpen, "ZR_ATTITUDE_BASEX_EXPECTATIONWEIGHTOPEN", ZrSettings::CATEGORY_TUNABLE,
                 -0.4f);

f32 SquadClamp(f32 x, f32 lo, f32 hi)
{
    return x < lo ? lo : x > hi ? hi : x;
}
} // namespace

f32 ZrSquadData::ComputeMatchExpectation(const ZrSquadData& opponent) const
{
    const f32 a = ComputeRating(0, true, true);
    const f32 b = opponent.ComputeRating(0, true, true);
    const f32 s = SquadClamp((a - b) * 2.5f + 0.5f, 0.0f, 1.0f);
    return ZrUserPersonData::ScoreToGoalDifference(s);
}

void ZrSquadData::StartMatchAttitude(const ZrSquadData& opponent) const
{
    ZrSquadDataVolatile* data = GetVolatileData();
    if (!data)
        return;
    const f32 e = ComputeMatchExpectation(opponent);
    data->SetMatchExpectation(e);
    data->m_iMatchTarget = e > g_fExpectationForWin ? 1 : 0;
    data->m_iMatchResult = 0;
    data->SetMatchWeight(1.0f);
    data->m_iMatchTime = 0;
    UpdateMatchAttitude();
    ZrPlayerList players;
    GetPlayers(players);
    for (const ZrPlayerData& player : players)
        player.StartAttitude();
}

void ZrSquadData::UpdateMatchAttitude() const
{
    ZrSquadDataVolatile* data = GetVolatileData();
    if (!data)
        return;
    const f32 e = data->m_fMatchExpectation;
    const i32 target = data->m_iMatchTarget;
    const f32 r = f32(data->m_iMatchResult);
    const i32 t = data->m_iMatchTime;

    const bool onTarget = data->m_iMatchResult >= target;
    data->SetOnTarget(onTarget);
    const f32 o = onTarget ? 1.0f : 0.0f;

    f32 malus = 0.0f;
    if (std::signbit(e) == std::signbit(r)) {
        const f32 m = e >= SQUAD_ATTITUDE_EPS ? (e < r ? e : r) : (e > r ? e : r);
        malus = g_fMalusWeight * m;
    }
    const f32 p = r + (e - malus) * (100.0f - g_fTimeWeight * f32(t)) / 100.0f;
    data->SetMatchPrediction(p);

    const f32 q = target == 1 || data->m_iMatchResult > 0 ? 1.0f : 0.0f;
    const f32 u = f32(t * t) / 10000.0f;
    const f32 ease = SquadClamp((p + g_fEaseBias - q) * (g_fEaseBaseTimeWeight + u), -1.0f, 1.0f);
    data->SetEaseResult(ease);

    const f32 k = g_fDiffResultWeight * (r - e);
    const f32 a = SquadClamp(o + k, o - 1.0f, o);
    f32 b = 1.0f;
    if (!onTarget) {
        const f32 d = data->m_iMatchResult == 0 ? g_fDrawWeight : 0.0f;
        b = SquadClamp(k + d, -1.0f, 1.0f);
    }
    const f32 share = f32(t) / 100.0f;
    const f32 acceptability = (1.0f - share) * a + share * b;
    data->SetAcceptabilityResult(acceptability);

    const f32 open = std::abs(data->m_iMatchResult) <= 1 ? u : 0.0f;
    data->SetOpenMatch(open);

    const f32 g = g_fMaximumNotOpen - (1.0f + g_fMaximumNotOpen) * std::fabs(ease);
    const f32 h = onTarget ? g_fBaseOpen + g_fExpectationWeightOpen * e : g_fBaseOpen + g;
    const f32 x = (1.0f - open) * g + open * h;
    const f32 sA = acceptability >= SQUAD_ATTITUDE_EPS ? 1.0f : -1.0f;
    const f32 y = 0.5f * (open - acceptability * (1.0f + sA * ease));
    data->SetAttitudeBase(ZrVec2(x, y));
}
