// ZrMatchCommandsTestMatch: a stand-in match for the user's commands: two teams of eleven (a goalkeeper, four
// defenders, four midfielders, two forwards) on their ends, the ball, and an animation on the home goalkeeper.
#pragma once

#include "animation/ZrPlayerAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "screens/match/commands/ZrMatchCommandUtilities.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

class ZrMatchCommandsTestMatch : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kMatch = new ZrMatchActivity();
        ASSERT_TRUE(m_kMatch->Activate());
        m_pTeam = m_kMatch->GetTeamComponent(0);
        m_pOther = m_kMatch->GetTeamComponent(1);
        m_pTeam->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_pOther->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f), false);
        // Roles and lines: a goalkeeper, four defenders, four midfielders, two forwards.
        const u32 roles[11] = {0, 2, 4, 4, 2, 8, 10, 10, 8, 13, 13};
        const u32 lines[11] = {0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < 11; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                ASSERT_TRUE(player->PostCreate());
                player->SetRole(roles[i]);
                player->SetLine(lines[i]);
                player->GetPositionComponent()->SetPosition(2, 0, i, i32(roles[i]), 0, i32(lines[i]), nullptr);
                m_akModels.emplace_back(new ZrModel());
                ASSERT_TRUE(player->SetSceneObject(m_akModels.back().Get()));
                player->SetTranslation(ZrVec3(side ? -f32(i) : f32(i), 1.0f, 0.0f));
                ASSERT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
            }
        }
        m_kBall = new ZrBallEntity();
        m_akModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_akModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kAnimation = new ZrPlayerAnimationComponent();
        ASSERT_TRUE(Mine(0)->AddVisualMode(ZrLabel8("Match"), nullptr, m_kAnimation.Get(), nullptr));
        Mine(0)->SetVisualMode(ZrLabel8("Match"), true);
    }
    void TearDown() override
    {
        // The orders' queued user-command events hold the players: delivered while the engine still runs.
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Mine(u32 i) const { return m_pTeam->GetPlayer(i); }
    ZrPlayerEntity* Theirs(u32 i) const { return m_pOther->GetPlayer(i); }
    ZrMatchCommandUtilities::Params Of(ZrPlayerEntity* player) const { return ZrMatchCommandUtilities::Params(player); }
    ZrMatchCommandUtilities::Params At(f32 x) const
    {
        ZrMatchCommandUtilities::Params p(Mine(5));
        p.m_vPosition = ZrVec3(x, 0.0f, 0.0f);
        return p;
    }
    // Own line player at x = -50, the ball at 50 (nearer the attacked goal than their line): the span is 100 m.
    void PlaceLines()
    {
        Mine(2)->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.0f));
        Theirs(2)->SetTranslation(ZrVec3(20.0f, 0.0f, 0.0f));
        m_pTeam->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, Mine(2));
        m_pOther->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, Theirs(2));
        m_kBall->SetTranslation(ZrVec3(50.0f, 0.0f, 0.0f));
    }
    ZrPlayerTasksComponent& Tasks(ZrPlayerEntity* player) const { return *player->GetTasksComponent(); }
    ZrPlayerTasksComponent::EOrder Last(ZrPlayerEntity* player) const { return Tasks(player).GetLastOrder().m_eKind; }
    u32 Count(ZrPlayerEntity* player) const { return Tasks(player).GetOrderCount(); }

    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrTeamComponent* m_pTeam = nullptr;
    ZrTeamComponent* m_pOther = nullptr;
    std::vector<ZrRefPtr<ZrModel>> m_akModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerAnimationComponent> m_kAnimation;
};
