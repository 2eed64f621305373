// ZrTestAnimatedMatch: what the headless match tests with the generated animation database share: the database held
// for the test's life (ZrTestAnimationDatabase), both sides placed in the 4-4-2, every player's and the ball's position
// as bytes, a player's task name, and ZrTestAnimatedMatch, a frame set up so at a fixed step with its errors and
// warnings logged since, which places everybody at his open-play place.
#pragma once

#include "platform/ZrTypes.h"
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestMatchPlacing.h"

#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <string>
#include <vector>

// The generated animation database (the frame's folder is the generated data's); declared before the frame, so it is
// released after the players.
struct ZrTestAnimationDatabase
{
    bool m_bMade = false;
    bool Load()
    {
        // A second load keeps the first one's ownership.
        m_bMade = ZrIds::CreateInstance() != nullptr || m_bMade;
        if (!ZrIds::Instance()->AreAnimationsLoaded())
            ZrIds::Instance()->Create();
        return ZrIds::Instance()->AreAnimationsLoaded();
    }
    ~ZrTestAnimationDatabase()
    {
        if (m_bMade)
            ZrIds::DestroyInstance();
    }
};

// Each side's eleven take their places in the 4-4-2 (the set-up gives the role alone).
inline void ZrTestPlaceLineUp442(ZrMatchActivity& match)
{
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            const ZrTestLineUpPlace& place = ZR_TEST_LINE_UP_442[i];
            match.GetTeam(side).m_kPlayers[i].Get()->GetPositionComponent()->SetPosition(
                place.m_iSide, 0, i, place.m_iRole, 0, place.m_iLine, &match);
        }
}

// Every player's position and the ball's, as bytes.
inline std::vector<u8> ZrTestMatchPositionBytes(ZrMatchActivity& match)
{
    std::vector<u8> out;
    const auto put = [&out](const ZrVec3& at) {
        const f32 values[3] = {at.m_fX, at.m_fY, at.m_fZ};
        const u8* bytes = reinterpret_cast<const u8*>(values);
        out.insert(out.end(), bytes, bytes + sizeof(values));
    };
    for (u32 side = 0; side < 2; ++side)
        for (u32 p = 0; p < 11; ++p)
            put(match.GetTeam(side).m_kPlayers[p].Get()->GetTranslation());
    put(match.GetBall()->GetTranslation());
    return out;
}

inline std::string ZrTestMatchTaskName(ZrPlayerEntity* player)
{
    const ZrFsmStateBase* state = player->GetTasksComponent()->GetCurrentFsmState();
    return state ? state->GetName() : "";
}

class ZrTestAnimatedMatch
{
public:
    // The frame with its own decisions detached, the database loaded, the step set and the line-up placed.
    // With databaseFirst the database is loaded before the ball is made, so that its flights know how high a
    // player reaches, as in the game.
    bool SetUp(u32 seed, f32 step, bool databaseFirst = false)
    {
        if (databaseFirst)
            m_kFrame.RunInDataFolder([this] { return m_kIds.Load(); });
        if (!m_kFrame.SetUp(seed, false, 0, false, BTV_GAMEDATA_BUILD_DIR) || !m_kFrame.DetachDecisions() ||
            !m_kIds.Load())
            return false;
        m_kFrame.SetStep(step);
        ZrTestPlaceLineUp442(Match());
        m_uLogStart = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        return true;
    }
    ZrMatchActivity& Match() { return *m_kFrame.GetMatch(); }
    ZrTeamComponent& Team(u32 side) { return *Match().GetTeamComponent(side); }
    ZrPlayerEntity* Player(u32 side, u32 index) { return Match().GetTeam(side).m_kPlayers[index].Get(); }
    ZrHeadlessMatch& Frame() { return m_kFrame; }
    std::vector<u8> Positions() { return ZrTestMatchPositionBytes(Match()); }
    // Everybody but the one at his open-play place, facing the goal his side attacks.
    void PlaceForOpenPlay(const ZrPlayerEntity* except)
    {
        for (u32 side = 0; side < 2; ++side) {
            ZrTeamComponent& team = Team(side);
            const f32 angle = team.GetAttackedGoal().m_fX > team.GetOwnGoal().m_fX ? 0.0f : 3.14159265f;
            for (u32 i = 0; i < 11; ++i) {
                ZrPlayerEntity* player = Player(side, i);
                ZrPlayerPositionComponent* position = player->GetPositionComponent();
                if (player != except && position->CalculateTargetPosition(&team))
                    player->SetTranslation(position->GetTarget());
                player->SetRotationAngle(angle, 0.0f, 0.0f, 1.0f);
            }
        }
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uLogStart); }
    std::string Warnings() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uLogStart); }

protected:
    ZrTestAnimationDatabase m_kIds;
    ZrHeadlessMatch m_kFrame;
    u32 m_uLogStart = 0;
};
