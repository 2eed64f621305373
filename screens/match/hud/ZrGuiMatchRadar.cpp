// ZrGuiMatchRadar: the radar's layout at attach and the match it shows.
#include "screens/match/hud/ZrGuiMatchRadar.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrTeamComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

namespace
{
ZR_SETTING_FLOAT(s_fRadarHeight, "ZR_FLOAT_MATCH_RADAR_HEIGHT_SCREEN_PERCENTAGE", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(s_fRadarCentreX, "ZR_FLOAT_MATCH_RADAR_CENTER_POSITION_X_SCREEN_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(s_fRadarCentreY, "ZR_FLOAT_MATCH_RADAR_CENTER_POSITION_Y_SCREEN_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.75f);
ZR_SETTING_FLOAT(s_fRadarPlayerSize, "ZR_FLOAT_MATCH_RADAR_PLAYER_SIZE_RADAR_HEIGHT_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.0375f);
ZR_SETTING_FLOAT(s_fRadarBallSize, "ZR_FLOAT_MATCH_RADAR_BALL_SIZE_RADAR_HEIGHT_PERCENTAGE",
                 ZrSettings::CATEGORY_TUNABLE, 0.025f);
constexpr f32 RADAR_BORDER = 0.0125f;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMatchRadar, "ZrGuiMatchRadar", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMatchRadar, 6, nullptr)

ZrGuiMatchRadar::ZrGuiMatchRadar()
{
    SetName(ZrString8("MatchRadar"));
}

void ZrGuiMatchRadar::SetPitchSize(f32 length, f32 width)
{
    m_fPitchLength = length;
    m_fPitchWidth = width;
}

void ZrGuiMatchRadar::ComputeLayout(f32 pitchAspect, f32 windowAspect)
{
    m_fPitchAspect = pitchAspect;
    const f32 h = s_fRadarHeight;
    // Keeps the pitch's proportions on the screen; a window of no width keeps the radar square to its height.
    const f32 w = windowAspect > 0.0f ? h * pitchAspect / windowAspect : h * pitchAspect;
    m_kRadar = Rectangle{s_fRadarCentreX - w / 2.0f, s_fRadarCentreY - h / 2.0f, w, h};
    m_kFrame = Rectangle{m_kRadar.m_fX - RADAR_BORDER, m_kRadar.m_fY - RADAR_BORDER, w + 2.0f * RADAR_BORDER,
                         h + 2.0f * RADAR_BORDER};
    m_fPlayerMarkerSize = h * s_fRadarPlayerSize;
    m_fBallMarkerSize = h * s_fRadarBallSize;
}

bool ZrGuiMatchRadar::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrMatchActivity* match = ZrMatchActivity::FindInLevel(GetLevel());
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (const ZrPitchInfo* pitch = match && pitches ? pitches->FindPitch(match->GetPitchId()) : nullptr)
        SetPitchSize(pitch->m_afDimensions[ZrPitchInfo::LENGTH], pitch->m_afDimensions[ZrPitchInfo::WIDTH]);
    f32 window = m_fWindowAspect;
    if (!(window > 0.0f)) {
        ZrRendererManager* renderer = ZrRendererManager::Get();
        window = renderer && renderer->GetAspectRatio() > 0.0f ? renderer->GetAspectRatio() : 16.0f / 9.0f;
    }
    ComputeLayout(m_fPitchWidth > 0.0f ? m_fPitchLength / m_fPitchWidth : 1.0f, window);
    m_pHomeTeam = match ? ZrTeamComponent::FindInActivity(match, 0) : nullptr;
    m_pAwayTeam = match ? ZrTeamComponent::FindInActivity(match, 1) : nullptr;
    m_pBall = match ? match->GetBall() : nullptr;
    return true;
}

bool ZrGuiMatchRadar::OnTargetDetach(bool bulk)
{
    m_pHomeTeam = nullptr;
    m_pAwayTeam = nullptr;
    m_pBall = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}
