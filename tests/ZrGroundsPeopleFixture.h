// ZrGroundsPeopleFixture: the physics manager made, the build's world loaded, its data folder current, the schedules and one folder of the
// people's behaviours read as the game reads them: the set-up of the grounds' walking and visiting tests. Each test
// binary defines BTV_GAMEDATA_BUILD_DIR.
#pragma once

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomap.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrPathGraph.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestMatchDay.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

inline const std::string ZR_GROUNDS_DATA = BTV_GAMEDATA_BUILD_DIR;
// The level's fixed step, headless and drawn alike.
inline constexpr f32 ZR_GROUNDS_STEP = 0.04f;

class ZrGroundsPeopleFixture : public ZrTempFolderFixture
{
protected:
    // behaviours: the data folder of the behaviours the test's people follow, e.g. u"Scripts\\Gameplay\\People".
    explicit ZrGroundsPeopleFixture(const char16_t* behaviours) : m_pBehaviours(behaviours) {}
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        m_bHadPaths = ZrPath3DManager::Get() != nullptr;
        ZrTestStartSceneFramework();
        // Every generator fixed from the start, the world's load included: a generator whose setting is unset would
        // draw from the clock, and no two runs of a test would be alike. A test may fix its own seed inside.
        m_pSeeds = std::make_unique<ZrTestFixedSeedsScope>(FIXED_SEED);
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        // The grounds' pitches have physics scenes, which the training's balls join.
        ASSERT_TRUE(m_kPhysics.Start());
        LoadNewCareer();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(ZR_GROUNDS_DATA), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
        ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(m_pBehaviours)));
    }
    void TearDown() override
    {
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        // The behaviours read above and the path graph the grounds loaded are process-wide: gone again, as before.
        ZrGomapSpecsLibrary::Instance().Clear();
        if (!m_bHadPaths)
            ZrPath3DManager::Destroy();
        ZrTempFolderFixture::TearDown();
        m_kPhysics.Stop();
        m_pSeeds.reset();
    }

    // The build's world loaded afresh with its first league squad the user's: the career a new game starts. The
    // career's tables are process-wide and a training session writes its assignments there, so a test that plays the
    // grounds twice to compare the runs starts each from this.
    void LoadNewCareer()
    {
        ZrTestLoadBuildWorld(ZR_GROUNDS_DATA);
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
    }

private:
    // The seed of a career run's default, which the grounds' tests fix too.
    static constexpr u32 FIXED_SEED = 1;
    const char16_t* m_pBehaviours;
    std::unique_ptr<ZrTestFixedSeedsScope> m_pSeeds;
    bool m_bHadPaths = false;
    ZrTestPhysicsScope m_kPhysics;
};

// The grounds' screen loaded without a save slot, then stepped at the level's fixed step.
struct ZrGroundsScreenRun
{
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen{new ZrPlaygroundTestScreen()};
    ZrUpdateContext m_kUpdate;

    // A test stopped by a failed assertion still unloads the grounds: a level left loaded would outlive the physics
    // the fixture stops and its balls would be moved in a gone scene when the process shuts down.
    ~ZrGroundsScreenRun()
    {
        const u32 state = m_kScreen ? u32(m_kScreen->GetState()) : u32(ZrScreen::CREATED);
        if (state >= ZrScreen::LOADED && state <= ZrScreen::PAUSED)
            m_kScreen->BeginUnload(true);
    }
    ZrGroundsScreenRun() = default;
    ZrGroundsScreenRun(const ZrGroundsScreenRun&) = delete;
    ZrGroundsScreenRun& operator=(const ZrGroundsScreenRun&) = delete;

    // subscribe (may be empty) runs between the load's start and the pending subscriptions' applying; running: the
    // screen starts running too, as the application runs it. A failure carries the error log.
    ::testing::AssertionResult Load(bool running = false, const std::function<void()>& subscribe = {})
    {
        m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
        if (!m_kScreen->BeginLoad(nullptr))
            return ::testing::AssertionFailure() << "BeginLoad failed: " << ZrTestLogText(ZrLogger::ERROR);
        if (subscribe)
            subscribe();
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        if (m_kScreen->GetState() != ZrScreen::LOADED)
            return ::testing::AssertionFailure() << "not loaded: " << ZrTestLogText(ZrLogger::ERROR);
        if (running && !m_kScreen->StartRunning())
            return ::testing::AssertionFailure() << "StartRunning failed: " << ZrTestLogText(ZrLogger::ERROR);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        return ::testing::AssertionSuccess();
    }
    // Loaded without running, then two steps: the start the training tests share before they place their drills.
    ::testing::AssertionResult LoadAndStepTwice()
    {
        ::testing::AssertionResult loaded = Load();
        if (!loaded)
            return loaded;
        Step();
        Step();
        return loaded;
    }
    void Step()
    {
        m_kUpdate.SetUpdateTimeDelta(ZR_GROUNDS_STEP);
        m_kUpdate.SetRealTime(m_kUpdate.GetRealTime() + ZR_GROUNDS_STEP);
        m_kScreen->Update(m_kUpdate);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kUpdate.IncFrameId();
    }
};

struct ZrGroundsBuildingBox
{
    ZrVec3 m_vMin, m_vMax;
};

// The buildings' "NavCollide" boxes in the world, which nobody may stand in.
inline std::vector<ZrGroundsBuildingBox> ZrGroundsBuildingBoxes(ZrLevel* level)
{
    std::vector<ZrGroundsBuildingBox> boxes;
    for (const char* name : {"Clubhouse", "Canteen", "Lounge", "Terrace", "GamesRoom", "MediaRoom"}) {
        ZrBuildingEntity* building =
            ZrBuildingEntity::DynamicCast(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(name)));
        ZrSceneGraph* graph = building && building->GetBuildingModel() ? building->GetBuildingModel()->GetSceneGraph()
                                                                         : nullptr;
        const ZrCollisionObject* collision = graph ? graph->GetCollisionObject(true) : nullptr;
        for (u32 i = 0; collision && i < collision->GetElementCount(); ++i) {
            const ZrCollisionObject::Element* element = collision->GetElement(i);
            if (!ZrCollisionObject::HasGroupName(element, ZrString8("NavCollide")))
                continue;
            for (const auto& volume : ZrCollisionObject::GetVolumes(element, true))
                if (const auto* box = ZrRttiKindCast<ZrBoxBoundingVolume>(volume.Get())) {
                    const ZrVec3 a = box->GetPointFromBoxCoordinates(-1, -1, -1);
                    const ZrVec3 b = box->GetPointFromBoxCoordinates(1, 1, 1);
                    boxes.push_back(
                        {ZrVec3(std::min(a.m_fX, b.m_fX), std::min(a.m_fY, b.m_fY), std::min(a.m_fZ, b.m_fZ)),
                         ZrVec3(std::max(a.m_fX, b.m_fX), std::max(a.m_fY, b.m_fY), std::max(a.m_fZ, b.m_fZ))});
                }
        }
    }
    return boxes;
}

// Whether the ground spot lies in one of the boxes' footprints.
inline bool ZrGroundsInsideABuilding(const std::vector<ZrGroundsBuildingBox>& boxes, const ZrVec3& at)
{
    for (const ZrGroundsBuildingBox& box : boxes)
        if (at.m_fX >= box.m_vMin.m_fX && at.m_fX <= box.m_vMax.m_fX && at.m_fY >= box.m_vMin.m_fY &&
            at.m_fY <= box.m_vMax.m_fY)
            return true;
    return false;
}

// The door of a place by the data's rule: the drop area nearest the level object.
inline bool ZrGroundsDoorOf(ZrLevel* level, const char* place, ZrVec3* door)
{
    auto* entity = ZrRttiKindCast<ZrEntity>(level->GetGameplayInterpreter()->TryGetLevelObject(ZrLabel8(place)));
    if (!entity)
        return false;
    *door = ZrPath3DManager::Get()->GetClosestDropPoint(entity->GetTranslation(), ZrPathGraph::FLAG_IS_DROP_AREA)
                .m_vPosition;
    return true;
}

// Holds one of the grounds' people for a test that moves him itself: his behaviours and day schedules are taken off,
// so nothing of his day (the staff's set-ups give them "FollowTheDay") walks him away.
inline void ZrGroundsHoldStill(ZrEntity* person)
{
    auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(person);
    ZrGomap* gomap = agent ? agent->GetGomap() : nullptr;
    if (!gomap)
        return;
    while (gomap->HasBehaviour())
        gomap->PopBehaviour(GOMAP_RESULT_INTERRUPTED);
    gomap->SetDaySchedule(ZrLabel8());
}
