// ZrPlayersProximityToCursorManager: the frame's projection of the players, the threshold and the stable sort.
#include "game/screens/ZrPlayersProximityToCursorManager.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnFrustum.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>

ZR_SETTING_FLOAT(g_fPlayersProximityScreenShare, "ZR_GAME_PLAYERS_PROXIMITY_TO_CAMERA_SCREEN_HEIGHT_PERCENTAGE_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.166667f);

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersProximityToCursorManager, "ZrPlayersProximityToCursorManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersProximityToCursorManager, 6, nullptr)

ZrPlayersProximityToCursorManager::ZrPlayersProximityToCursorManager()
{
    SetName(ZrString8("PlayersProximityToCameraManager"));
}

void ZrPlayersProximityToCursorManager::SetScreenSize(f32 width, f32 height)
{
    m_fScreenWidth = width;
    m_fScreenHeight = height;
    const f32 threshold = height * g_fPlayersProximityScreenShare;
    m_fThresholdSquared = threshold * threshold;
}

bool ZrPlayersProximityToCursorManager::OnTargetAttach()
{
    m_pMatchActivity = nullptr;
    if (ZrLevel* level = GetLevel()) {
        level->GetActivities().ForEachLive([this](ZrObject* object) {
            if (!m_pMatchActivity && ZrRttiClass::IsKindOf(object->GetRtti(), ZrMatchActivity::GetStaticRtti()))
                m_pMatchActivity = static_cast<ZrMatchActivity*>(object);
        });
    }
    if (!m_pMatchActivity) {
        ZR_LOG_ERROR("%s", "Cannot find the match activity in the match manager\n");
        return false;
    }
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        SetScreenSize(f32(renderer->GetScreenWidth()), f32(renderer->GetStoredHeight()));
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrPlayersProximityToCursorManager::ResetAndAttach()
{
    m_vPlayersByDistance.clear();
    return ZrLevelComponent::OnTargetAttach();
}

void ZrPlayersProximityToCursorManager::SetMouseOverride(f32 x, f32 y)
{
    m_bMouseOverride = true;
    m_fMouseX = x;
    m_fMouseY = y;
}

void ZrPlayersProximityToCursorManager::Update(ZrUpdateContext&)
{
    m_vPlayersByDistance.clear();
    m_bPlayerNearCursor = false;
    if (!m_pMatchActivity || !m_pMatchActivity->m_bBallInPlay)
        return;
    ZrLevel* level = GetLevel();
    ZrCamera* camera = level ? level->GetActiveCamera() : nullptr;
    EnCamera* view = camera ? camera->GetEnCamera() : nullptr;
    f32 mouseX = m_fMouseX, mouseY = m_fMouseY;
    if (!m_bMouseOverride) {
        ZrInputManager* input = ZrInputManager::Instance();
        if (!input || !input->GetViewportSpaceCursorPos(&mouseX, &mouseY))
            return;
    }
    if (!view)
        return;
    std::vector<Candidate> candidates;
    for (u32 team = 0; team < 2; ++team) {
        for (const ZrRefPtr<ZrPlayerEntity>& player : m_pMatchActivity->GetTeam(team).m_kPlayers) {
            if (!player)
                continue;
            const ZrVec3 position = player->GetTranslation();
            candidates.push_back(Candidate{player.Get(),
                                           {position.m_fX, position.m_fY, position.m_fZ},
                                           team == 1,
                                           ZrPlayerEntity::IsPlayerOnPitch(player.Get())});
        }
    }
    Measure(*view, mouseX, mouseY, candidates);
}

void ZrPlayersProximityToCursorManager::Measure(const EnCamera& camera, f32 mouseX, f32 mouseY,
                                                const std::vector<Candidate>& candidates)
{
    m_vPlayersByDistance.clear();
    m_bPlayerNearCursor = false;
    EnFrustumPlanes planes;
    planes.SetFromCamera(camera);
    const EnPlane& first = planes.GetPlane(EnFrustumPlanes::NEAR_PLANE);
    for (const Candidate& candidate : candidates) {
        if (!candidate.m_pPlayer || !candidate.m_bOnPitch)
            continue;
        EnPoint3 position(candidate.m_afPosition[0], candidate.m_afPosition[1], candidate.m_afPosition[2]);
        // A player behind the camera is brought onto the first plane, so he keeps a finite distance.
        const f32 d = first.Distance(position);
        if (d < 0.0f)
            position = position - first.m_kNormal * d;
        f32 x = 0.0f, y = 0.0f;
        camera.WorldPtToScreenPt(position, x, y, 1e-05f);
        if (!(std::fabs(x) < FLT_MAX) || !(std::fabs(y) < FLT_MAX))
            continue;
        const f32 dx = std::fabs(mouseX - m_fScreenWidth * x);
        const f32 dy = std::fabs(mouseY - m_fScreenHeight * y);
        const f32 distance = dx * dx + dy * dy;
        if (m_fThresholdSquared > distance)
            m_bPlayerNearCursor = true;
        auto at = m_vPlayersByDistance.begin();
        while (at != m_vPlayersByDistance.end() && !(at->m_fDistanceSquared > distance))
            ++at;
        m_vPlayersByDistance.insert(at, Entry{candidate.m_pPlayer, distance, candidate.m_bTeam});
    }
}
