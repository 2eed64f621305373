// ZrOwnershipLevelFixture: a level with its game director and object ownership manager, and the level objects a test
// registers with it, unregistered again when the test ends.
#pragma once

#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

class ZrOwnershipLevelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kLevel = new ZrLevel();
        m_kDirector = new ZrGameDirector();
        m_kManager = new ZrObjectOwnershipManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDirector.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        for (ZrRefPtr<ZrEntity>& object : m_aObjects)
            Interpreter()->UnregisterObject(object.Get(), nullptr);
        m_aObjects.clear();
        m_kLevel->DetachAll();
    }
    ZrGameplayInterpreter* Interpreter() const { return m_kLevel->GetGameplayInterpreter(); }
    // The object joins the level until the test ends.
    ZrEntity* Register(const ZrRefPtr<ZrEntity>& object)
    {
        Interpreter()->RegisterObject(object.Get(), nullptr);
        m_aObjects.push_back(object);
        return object.Get();
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrObjectOwnershipManager> m_kManager;
    std::vector<ZrRefPtr<ZrEntity>> m_aObjects;
};
