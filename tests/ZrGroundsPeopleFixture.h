// ZrGroundsPeopleFixture: the physics manager made, the build's world loaded, its data folder current, the schedules and one folder of the
// people's behaviours read as the game reads them: the set-up of the grounds' walking and visiting tests. Each test
// binary defines BTV_GAMEDATA_BUILD_DIR.
#pragma once

#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrPath3DManager.h"
#include "ai/ZrGomapSchedule.h"
#include "app/ZrScreen.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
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
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        // The grounds' pitches have physics scenes, which the training's balls join.
        ASSERT_TRUE(m_kPhysics.Start());
        ZrTestLoadBuildWorld(ZR_GROUNDS_DATA);
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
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
    }

private:
    const char16_t* m_pBehaviours;
    bool m_bHadPaths = false;
    ZrTestPhysicsScope m_kPhysics;
};

// The grounds' screen loaded without a save slot, then stepped at the level's fixed step.
struct ZrGroundsScreenRun
{
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen{new ZrPlaygroundTestScreen()};
    ZrUpdateContext m_kUpdate;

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
    void Step()
    {
        m_kUpdate.SetUpdateTimeDelta(ZR_GROUNDS_STEP);
        m_kUpdate.SetRealTime(m_kUpdate.GetRealTime() + ZR_GROUNDS_STEP);
        m_kScreen->Update(m_kUpdate);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        m_kUpdate.IncFrameId();
    }
};
