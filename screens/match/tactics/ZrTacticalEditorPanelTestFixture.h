// ZrTacticalEditorPanelTestFixture: what the tactical editor panels' tests over a loaded layout set up alike: the
// tactics world of one squad, a fresh GUI manager with the interface of the written movie and layout, and the
// editor of the squad. Each test's panels and checks stay its own.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "platform/ZrTypes.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTacticsTestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The tactics world as a fixture starts and stops it, its helpers open to the tests.
class ZrTacticsPanelTestWorld : public ZrTacticsTestWorld
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTacticsTestWorld::AddFormation;
    using ZrTacticsTestWorld::AddTactic;
    using ZrTacticsTestWorld::Places442;
    using ZrTacticsTestWorld::SetText;
    using ZrTacticsTestWorld::Squad;
    using ZrTacticsTestWorld::m_vPlayers;
};

// The interface of one layout file.
class ZrTacticsPanelTestInterface : public ZrGui2dInterface
{
public:
    explicit ZrTacticsPanelTestInterface(const char16_t* layoutFile) : m_kLayoutFile(layoutFile) {}
    bool Initialise() override { return LoadGuiFile(m_kLayoutFile) != nullptr; }

private:
    ZrPath m_kLayoutFile;
};

template <class World = ZrTacticsPanelTestWorld>
class ZrTacticalEditorPanelTestFixture : public ZrGuiLayoutFixture
{
protected:
    using Editor = ZrGuiInterfaceTacticalEditor;

    // The object model and the layout folder, the movie and layout written, then the world started.
    void StartWorld(const std::string& movieFile, const std::string& movie, const std::string& layoutFile,
                    const std::string& layout)
    {
        ZrStartObjectModelForTests();
        ZrGuiLayoutFixture::SetUp();
        WriteMovieAndLayout(movieFile, movie.c_str(), layoutFile, layout.c_str());
        m_pWorld = std::make_unique<World>();
        m_pWorld->Start();
    }
    // A fresh GUI manager with the interface of the layout file open; m_pMovie is its movie of the name.
    void OpenGui(const char16_t* layoutFile, const char* movieName)
    {
        ZrGuiManager::Destroy();
        ASSERT_TRUE(ZrGuiManager::Create());
        m_kGui = new ZrTacticsPanelTestInterface(layoutFile);
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_pMovie = m_kGui->GetMovie(ZrLabel8(movieName));
        ASSERT_TRUE(m_pMovie);
    }
    void CloseGui()
    {
        ZrGuiManager::Get()->CloseInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        m_kGui = nullptr;
        ZrGuiManager::Destroy();
    }
    void StopWorld()
    {
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    void CreateEditor()
    {
        m_pEditor = std::make_unique<Editor>();
        m_pEditor->Initialise();
        m_pEditor->MarkCompleted();
    }
    // The editor on the world's squad in the situation, in its formation state.
    void OpenOnSquad(u32 situation)
    {
        m_pEditor->Open(m_pWorld->Squad(), situation, Editor::STATE_FORMATION);
        m_pEditor->Update();
        ASSERT_NE(m_pEditor->GetRecords(), nullptr);
    }

    std::unique_ptr<World> m_pWorld;
    ZrRefPtr<ZrTacticsPanelTestInterface> m_kGui;
    ZrGuiMovie* m_pMovie = nullptr;
    std::unique_ptr<Editor> m_pEditor;
};
