// ZrGuiMatchRadar: the radar's layout at attach, the match it shows and its drawing through its overlay movie.
#include "screens/match/hud/ZrGuiMatchRadar.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrSettings.h"
#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrFlashValue.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "platform/flash/ZrFxMovieView.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
// Over the interface movies, which are made at depth 0.
constexpr i32 RADAR_MOVIE_DEPTH = 40;

u32 PackRgb(const ZrColorAlpha& colour)
{
    auto channel = [](f32 c) { return static_cast<u32>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    return channel(colour.GetR()) << 16 | channel(colour.GetG()) << 8 | channel(colour.GetB());
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMatchRadar, "ZrGuiMatchRadar", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMatchRadar, 6, nullptr)

ZrGuiMatchRadar::ZrGuiMatchRadar()
{
    SetName(ZrString8("MatchRadar"));
}

ZrGuiMatchRadar::~ZrGuiMatchRadar()
{
    if (m_pMovie && ZrFlashManager::Get())
        ZrFlashManager::Get()->DestroyMovie(m_pMovie);
    m_pMovie = nullptr;
}

void ZrGuiMatchRadar::SetMovieShown(bool shown)
{
    if (m_pMovie)
        m_pMovie->SetVisible(shown && m_bHudShown);
}

void ZrGuiMatchRadar::SetHudShown(bool shown)
{
    m_bHudShown = shown;
    if (m_pMovie)
        m_pMovie->SetVisible(IsDrawn());
}

void ZrGuiMatchRadar::MapToWindow(const ZrVec3& point, f32& x, f32& y) const
{
    const f32 dx = point.m_fX - m_vPitchCentre.m_fX, dy = point.m_fY - m_vPitchCentre.m_fY;
    const f32 along = dx * m_vPitchDirection.m_fX + dy * m_vPitchDirection.m_fY;
    // Left of the length direction, as seen from the first goal line.
    const f32 across = dy * m_vPitchDirection.m_fX - dx * m_vPitchDirection.m_fY;
    const f32 u = m_fPitchLength > 0.0f ? along / m_fPitchLength + 0.5f : 0.5f;
    const f32 v = m_fPitchWidth > 0.0f ? 0.5f - across / m_fPitchWidth : 0.5f;
    x = m_kRadar.m_fX + u * m_kRadar.m_fWidth;
    y = m_kRadar.m_fY + v * m_kRadar.m_fHeight;
}

bool ZrGuiMatchRadar::Place(u32 shape, const Rectangle& rect, const ZrColorAlpha& colour)
{
    if (!m_pMovie)
        return false;
    ZrFlashValue args[7];
    args[0].SetNumber(static_cast<f32>(shape));
    args[1].SetNumber(rect.m_fX);
    args[2].SetNumber(rect.m_fY);
    args[3].SetNumber(rect.m_fWidth);
    args[4].SetNumber(rect.m_fHeight);
    args[5].SetNumber(static_cast<f32>(PackRgb(colour)));
    args[6].SetNumber(std::clamp(colour.GetA(), 0.0f, 1.0f));
    return m_pMovie->Invoke(ZrConstString8("ZrGuiRadarPlace"), args, 7);
}

void ZrGuiMatchRadar::DrawBackground()
{
    Place(SHAPE_FRAME, m_kFrame, m_kFrameColour);
    Place(SHAPE_PITCH, m_kRadar, m_kPitchColour);
}

void ZrGuiMatchRadar::DrawMarker(u32 shape, const ZrVec3& point)
{
    if (shape < SHAPE_HOME_FIRST || shape > SHAPE_BALL)
        return;
    f32 x = 0.0f, y = 0.0f;
    MapToWindow(point, x, y);
    const bool ball = shape == SHAPE_BALL;
    // Sizes are fractions of the window's height; the width keeps the marker square on the screen.
    const f32 size = ball ? m_fBallMarkerSize : m_fPlayerMarkerSize;
    const f32 aspect = m_fWindowUsed > 0.0f ? m_fWindowUsed : 16.0f / 9.0f;
    const Rectangle rect{x - size / aspect / 2.0f, y - size / 2.0f, size / aspect, size};
    Place(shape, rect, ball ? m_kBallColour : shape < SHAPE_AWAY_FIRST ? m_kHomeColour : m_kAwayColour);
}

void ZrGuiMatchRadar::HideMarker(u32 shape)
{
    if (!m_pMovie)
        return;
    ZrFlashValue index;
    index.SetNumber(static_cast<f32>(shape));
    m_pMovie->Invoke(ZrConstString8("ZrGuiRadarHide"), &index, 1);
}

void ZrGuiMatchRadar::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (!m_pMovie)
        return;
    std::vector<ZrPlayerEntity*> players;
    for (u32 side = 0; side < 2; ++side) {
        players.clear();
        if (ZrTeamComponent* team = side == 0 ? m_pHomeTeam : m_pAwayTeam)
            team->GetPlayersOnPitch(players);
        const u32 first = side == 0 ? SHAPE_HOME_FIRST : SHAPE_AWAY_FIRST;
        for (u32 i = 0; i < MARKERS_PER_TEAM; ++i) {
            if (i < players.size() && players[i])
                DrawMarker(first + i, players[i]->GetTranslation());
            else
                HideMarker(first + i);
        }
    }
    if (m_pBall)
        DrawMarker(SHAPE_BALL, m_pBall->GetTranslation());
    else
        HideMarker(SHAPE_BALL);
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

void ZrGuiMatchRadar::FitMovieToWindow()
{
    if (!m_pMovie)
        return;
    u32 width = m_uWindowWidth, height = m_uWindowHeight;
    if (!width || !height) {
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        width = renderer ? renderer->GetScreenWidth() : 0;
        height = renderer ? renderer->GetStoredHeight() : 0;
    }
    if (!width || !height)
        return;
    // Stretched over the window, a fraction of the stage is the same fraction of the window on any size or shape.
    m_pMovie->SetScaleMode(ZrFxMovieView::SCALE_EXACT_FIT);
    const i32 w = static_cast<i32>(width), h = static_cast<i32>(height);
    m_pMovie->SetViewport(0, 0, w, h, 1.0f, 0, w, h, 1.0f);
}

bool ZrGuiMatchRadar::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrMatchActivity* match = ZrMatchActivity::FindInLevel(GetLevel());
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (const ZrPitchInfo* pitch = match && pitches ? pitches->FindPitch(match->GetPitchId()) : nullptr) {
        SetPitchSize(pitch->m_afDimensions[ZrPitchInfo::LENGTH], pitch->m_afDimensions[ZrPitchInfo::WIDTH]);
        m_vPitchCentre = pitch->m_akPoints[ZrPitchInfo::POINT_CENTRE];
        const ZrVec3& a = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& b = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const f32 dx = b.m_fX - a.m_fX, dy = b.m_fY - a.m_fY, d = std::sqrt(dx * dx + dy * dy);
        // Goal lines at one point keep the default axis.
        m_vPitchDirection = d > 1e-3f ? ZrVec3{dx / d, dy / d, 0.0f} : ZrVec3{1.0f, 0.0f, 0.0f};
    }
    f32 window = m_fWindowAspect;
    if (!(window > 0.0f)) {
        ZrRendererManager* renderer = ZrRendererManager::Get();
        window = renderer && renderer->GetAspectRatio() > 0.0f ? renderer->GetAspectRatio() : 16.0f / 9.0f;
    }
    m_fWindowUsed = window;
    ComputeLayout(m_fPitchWidth > 0.0f ? m_fPitchLength / m_fPitchWidth : 1.0f, window);
    if (!m_pMovie && ZrFlashManager::Get()) {
        m_pMovie = ZrFlashManager::Get()->CreateOverlayMovie(ZrPath(u"Flash/ZrGuiMatchRadar.swf"), RADAR_MOVIE_DEPTH);
        if (m_pMovie)
            m_pMovie->SetVisible(IsDrawn());
    }
    FitMovieToWindow();
    DrawBackground();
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
    if (m_pMovie && ZrFlashManager::Get())
        ZrFlashManager::Get()->DestroyMovie(m_pMovie);
    m_pMovie = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}
