// A small world of keyframe sequences for the sequence player and the components that drive it: clamped data with
// "start" and "end" keys placed in the scene-file cache, a sequence manager over them, and a controller manager on
// a bare node whose clock Step advances.
#pragma once

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "app/ZrEsfManager.h"
#include "app/ZrSequenceManager.h"
#include "engine/animation/EnSequenceData.h"
#include "engine/animation/EnTextKeyExtraData.h"
#include "engine/main/EnNode.h"
#include "scene/ZrEsf.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/ZrNewSequenceManager.h"
#include "world/ZrSequencePlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ZrSequencePlayerTestWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrSequenceManager::Destroy();
        ZrSequenceManager::Create();
        m_spSequences = new ZrNewSequenceManager();
        m_spRoot = new EnNode;
        m_pNode = std::make_unique<ZrSceneGraphNode>(nullptr, m_spRoot.Get());
        m_spControllers = new ZrEngineControllerManager(nullptr, m_pNode.get(), false, 0.0f);
        m_spPlayer = new ZrSequencePlayer(m_spControllers.Get(), m_spSequences.Get());
    }
    void TearDown() override
    {
        m_spPlayer = nullptr;
        m_spControllers->Release();
        m_spControllers = nullptr;
        m_spSequences = nullptr;
        m_pNode.reset();
        m_spRoot = nullptr;
        ZrSequenceManager::Destroy();
    }
    // A sequence of its own file: clamped, "start" at 0 and "end" at the length. The scene-file cache outlives a
    // test, so the file is named by the length too.
    bool AddSequence(const char* name, f32 length, f32 frequency = 1.0f, i32 priority = 0)
    {
        const std::string file = std::string("Animations/SequenceTest_") + name + "_" +
                                 std::to_string(u32(length * 1000.0f)) + ".kf";
        const std::u16string path(file.begin(), file.end());
        EnSequenceData* data = new EnSequenceData(EnFixedString(file.c_str()), length, EnSequenceData::CLAMP);
        const EnTextKey keys[] = {EnTextKey(0.0f, EnFixedString("start")), EnTextKey(length, EnFixedString("end"))};
        data->SetTextKeys(new EnTextKeyExtraData(keys, 2));
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(path.c_str()), data, esf, inserted);
        ZrNewSequenceManager::SequenceEntry entry;
        entry.m_kPath = ZrPath(path.c_str());
        entry.m_fFrequency = frequency;
        entry.m_iPriority = priority;
        return m_spSequences->AddSequence(ZrLabel8(name), entry);
    }
    // From the "end" key of one to the "start" key of the other, within half a second before the end.
    void AddTransition(const char* from, const char* to)
    {
        ZrNewSequenceManager::Transition transition;
        transition.m_kIn = ZrLabel8(from);
        transition.m_kOut = ZrLabel8(to);
        transition.m_strInTag = "end";
        transition.m_strOutTag = "start";
        transition.m_fMinDuration = 0.04f;
        transition.m_fMaxDuration = 0.5f;
        m_spSequences->AddTransition(transition);
    }
    // Advances the controllers' clock, then whatever the test updates.
    template <class Then> void Step(f32 seconds, Then then)
    {
        m_kContext.SetUpdateTimeDelta(seconds);
        m_kContext.SetUpdateTime(m_kContext.GetUpdateTime() + seconds);
        m_spControllers->Update(m_kContext);
        then();
    }
    static u32 L(const char* name) { return ZrLabel8(name).m_uValue; }

    ZrUpdateContext m_kContext;
    ZrRefPtr<ZrNewSequenceManager> m_spSequences;
    // Made once the engine runs.
    EnPointer<EnNode> m_spRoot;
    std::unique_ptr<ZrSceneGraphNode> m_pNode;
    ZrRefPtr<ZrEngineControllerManager> m_spControllers;
    ZrRefPtr<ZrSequencePlayer> m_spPlayer;
};
