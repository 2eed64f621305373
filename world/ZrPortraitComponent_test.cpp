// ZrPortraitComponent tests: an unused portrait leaves its scene alone; a used one takes the owner's player when
// the owner's player data component holds one and keeps its player otherwise.
#include "world/ZrPortraitComponent.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPortraitScene.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

namespace
{
using PortraitComponentTest = ZrTestCareerClub;
} // namespace

TEST_F(PortraitComponentTest, OnlyAUsedPortraitUpdatesAndTakesTheOwnersPlayer)
{
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    MakeSquad(1, 60, false);
    ZrRefPtr<ZrPersonEntity> person(new ZrPersonEntity());
    ZrRefPtr<ZrPortraitComponent> portrait(new ZrPortraitComponent());
    ASSERT_TRUE(person->AttachComponent(portrait.Get()));
    ZrRefPtr<ZrPortraitScene> scene(new ZrPortraitScene());
    portrait->SetPortraitScene(scene.Get());
    ZrUpdateContext context;
    portrait->Update(context);
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 0u) << "unused";
    portrait->RemoveUse();
    EXPECT_EQ(portrait->GetUseCount(), 0u);

    portrait->AddUse();
    portrait->Update(context);
    EXPECT_EQ(portrait->GetSceneUpdateCount(), 1u);
    EXPECT_EQ(portrait->GetPlayer().GetRecord(), 0u) << "no player data component: the player stays";

    ZrRefPtr<ZrPlayerDataComponent> data(new ZrPlayerDataComponent());
    data->SetPlayerData(ZrPlayerData(m_kPlayers[0]));
    ASSERT_TRUE(person->AttachComponent(data.Get()));
    portrait->Update(context);
    EXPECT_EQ(portrait->GetPlayer().GetRecord(), m_kPlayers[0]);
    EXPECT_EQ(portrait->GetPortraitScene(), scene.Get());
    person->DetachComponent(data.Get());
    person->DetachComponent(portrait.Get());
}
