// ZrTestPlacedMatch: a fixture of a match activity with its two sides on the bundled pitches and a ball on a model,
// in open play with one side in possession, for tests that place players by hand.
#pragma once

#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrModel.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <vector>

class ZrTestPlacedMatch : public testing::Test
{
protected:
    // The side in possession: 0 (the home side) or 1.
    explicit ZrTestPlacedMatch(u32 uPossession = 0) : m_uPossession(uPossession) {}

    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        m_kTeams[0]->SetInPossession(m_uPossession == 0);
        m_kTeams[1]->SetInPossession(m_uPossession == 1);
    }
    void TearDown() override
    {
        m_kMatch->SetBall(nullptr);
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }

    // A player of the team in the role, side and line, standing at the point.
    ZrPlayerEntity& Add(u32 team, i32 role, i32 side, u32 line, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), team));
        player->GetPositionComponent()->SetPosition(side, 0, 0, role, 0, i32(line), m_kMatch.Get());
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return *player;
    }

    u32 m_uPossession;
    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
};
