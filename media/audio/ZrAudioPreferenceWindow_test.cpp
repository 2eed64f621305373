// In-world audio console tests over the shipped console layout and movie: the sliders show the category volumes
// (a missing category shows 100 and changes nothing), the sliders and the check box act on the categories and the
// icon, the console follows its building's open state without reloading, and the failures of its set-up.
#include "media/audio/ZrAudioPreferenceWindow.h"

#include "app/ZrLevel.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/gfx/EnGFxMovie.h"
#include "engine/main/EnNode.h"
#include "gui/ZrFlash3DInputRouter.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiSlider.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class AudioConsoleTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        // The console renders into a texture.
        m_spRenderer = StartRecordingFlash(320, 180);
        ASSERT_NE(m_spRenderer.Get(), nullptr);
        ZrStartSceneForTests();
        for (const char* file : {"Flash/GuiAudioSettings.gfx", "Flash/Gui/GuiAudioSettings.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &m_kClock));
        ASSERT_NE(ZrDesignerEventManager::Get()->GetProject(ZrConstString8("Test")), nullptr);
        m_kLevel = new ZrLevel();
        m_kModel = new ZrModel();
        m_kModel->SetName(ZrString8("RadioGUI"));
        m_kModel->SetSceneGraph(new ZrSceneGraph());
        ASSERT_TRUE(m_kLevel->AttachEntity(m_kModel.Get()));
    }
    void TearDown() override
    {
        if (m_kBuilding)
            m_kLevel->GetMainActivity()->DetachEntity(m_kBuilding.Get());
        m_kLevel->DetachAllComponents(false);
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
        m_kLevel = nullptr;
        ZrStopAudioForTests();
        ZrFlashManager::Destroy();
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrDesignerEventCategory* Category(const char* path)
    {
        return ZrDesignerEventManager::Get()->GetCategory(ZrConstString8(path));
    }
    ZrAudioPreferenceWindow* Attach()
    {
        m_kConsole = new ZrAudioPreferenceWindow();
        EXPECT_TRUE(m_kLevel->AttachComponent(m_kConsole.Get()));
        return m_kConsole.Get();
    }
    template <class T>
    T* Widget(const char* name)
    {
        ZrGuiMovie* movie = m_kConsole->GetInterface();
        return movie ? ZrRttiKindCast<T>(movie->FindChildByName(ZrConstString8(name), true)) : nullptr;
    }
    std::string Counter(const char* name)
    {
        ZrFxNodeInfo info = Node(m_kConsole->GetInterface(), (std::string("ConsolePanel.") + name).c_str());
        auto found = info.m_kProperties.find(256);
        return found == info.m_kProperties.end() ? std::string() : found->second.GetString();
    }
    // What the movie sends when the user moves a slider or ticks the box.
    static void MoveSlider(ZrGuiSlider* slider, i32 value)
    {
        slider->SetValue(value);
        slider->OnEvent(ZrGuiSlider::EVENT_VALUE_CHANGED, nullptr, 0);
    }
    static void Tick(ZrGuiCheckBox* box, bool ticked)
    {
        box->SetChecked(ticked);
        ZrFlashValue value;
        value.SetBool(ticked);
        box->OnEvent(ZrGuiCheckBox::EVENT_CHECKED, &value, 1);
    }
    void Step()
    {
        ZrUpdateContext context;
        context.SetUpdateTimeDelta(0.1f);
        m_kConsole->Update(context);
    }
    void AddBuilding(bool open)
    {
        m_kBuilding = new ZrBuildingEntity();
        m_kBuilding->SetSceneObject(new ZrBuildingModel());
        m_kBuilding->SetName(ZrString8("Radio"));
        ASSERT_TRUE(m_kLevel->GetMainActivity()->AttachEntity(m_kBuilding.Get(), 0));
        m_kBuilding->SetBuildingOpen(open);
    }

    EnPointer<EnDX9Renderer> m_spRenderer;
    ZrAudioTestClock m_kClock;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrModel> m_kModel;
    ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    ZrRefPtr<ZrAudioPreferenceWindow> m_kConsole;
};
} // namespace

// A category volume of 0.567 shows 56, which the set-up's run of the handler gives the category; the ambience
// category does not exist in the test project, so its slider shows 100 and moving it changes nothing. The movie starts
// hidden and paused.
TEST_F(AudioConsoleTest, TheSlidersShowTheCategoryVolumesTruncated)
{
    Category("master\\sfx")->SetVolume(0.567f);
    Category("master\\music")->SetVolume(0.8f);
    ASSERT_EQ(Category("master\\ambient"), nullptr);
    Attach();
    ASSERT_NE(m_kConsole->GetInterface(), nullptr);
    const struct
    {
        const char* m_pSlider;
        const char* m_pCounter;
        i32 m_iValue;
    } rows[] = {{"SoundFXSlider", "SoundFXCounter", 56}, {"AmbientSlider", "AmbientCounter", 100},
                {"MusicSlider", "MusicCounter", 80}};
    for (const auto& row : rows) {
        ZrGuiSlider* slider = Widget<ZrGuiSlider>(row.m_pSlider);
        ASSERT_NE(slider, nullptr) << row.m_pSlider;
        EXPECT_EQ(slider->GetValue(), row.m_iValue) << row.m_pSlider;
        EXPECT_EQ(Counter(row.m_pCounter), std::to_string(row.m_iValue)) << row.m_pCounter;
        EXPECT_EQ(slider->GetValueHandlerCount(), 1u);
    }
    EXPECT_FLOAT_EQ(Category("master\\sfx")->GetVolume(), 0.56f);
    MoveSlider(Widget<ZrGuiSlider>("AmbientSlider"), 20);
    EXPECT_EQ(Counter("AmbientCounter"), "20");
    MoveSlider(Widget<ZrGuiSlider>("SoundFXSlider"), 25);
    EXPECT_FLOAT_EQ(Category("master\\sfx")->GetVolume(), 0.25f);
    EXPECT_EQ(Counter("SoundFXCounter"), "25");
    EXPECT_EQ(Widget<ZrGuiMultiIcon>("ConsoleIcon")->GetCurrentIcon(), 1);
    ZrFlashMovie* flash = m_kConsole->GetInterface()->GetFlashMovie();
    EXPECT_FALSE(flash->IsVisible());
    EXPECT_TRUE(flash->IsPaused());
    ASSERT_NE(m_kConsole->GetInputRouter(), nullptr);
    EXPECT_EQ(m_kConsole->GetModel(), m_kModel.Get());
}

// The music slider acts while the box is ticked (its handler does not look at the box); clearing the box gives the
// music the slider's value again. The icon follows the box.
TEST_F(AudioConsoleTest, TheMusicSliderActsWhileTickedAndClearingTheBoxRestoresIt)
{
    Attach();
    ZrGuiSlider* music = Widget<ZrGuiSlider>("MusicSlider");
    ZrGuiCheckBox* box = Widget<ZrGuiCheckBox>("StreamingCheckBox");
    ZrGuiMultiIcon* icon = Widget<ZrGuiMultiIcon>("ConsoleIcon");
    ASSERT_TRUE(music && box && icon);
    MoveSlider(music, 30);
    EXPECT_FLOAT_EQ(Category("master\\music")->GetVolume(), 0.3f);
    Tick(box, true);
    EXPECT_FLOAT_EQ(Category("master\\music")->GetVolume(), 0.0f);
    EXPECT_EQ(icon->GetCurrentIcon(), 2);
    MoveSlider(music, 40);
    EXPECT_FLOAT_EQ(Category("master\\music")->GetVolume(), 0.4f);
    Tick(box, true);
    EXPECT_FLOAT_EQ(Category("master\\music")->GetVolume(), 0.0f);
    Tick(box, false);
    EXPECT_FLOAT_EQ(Category("master\\music")->GetVolume(), 0.4f);
    EXPECT_EQ(icon->GetCurrentIcon(), 1);
}

// Closing the building hides and pauses the movie at the next update and clears the model's visibility bit;
// reopening shows it again from the same interface. The building's miss is logged once while it is looked for.
TEST_F(AudioConsoleTest, TheConsoleFollowsItsBuildingWithoutReloading)
{
    Attach();
    ZrGuiMovie* movie = m_kConsole->GetInterface();
    ASSERT_NE(movie, nullptr);
    ZrFlashMovie* flash = movie->GetFlashMovie();
    ZrSceneGraphNode* node = m_kModel->GetSceneGraphRoot();
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Error loading building : Radio");
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error loading building : Radio"), before + 1);
    EXPECT_EQ(m_kConsole->GetBuilding(), nullptr);

    AddBuilding(true);
    Step();
    EXPECT_EQ(m_kConsole->GetBuilding(), m_kBuilding.Get());
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_FALSE(flash->IsPaused());
    EXPECT_TRUE(node->IsVisible(0x80));
    m_kBuilding->SetBuildingOpen(false);
    EXPECT_TRUE(flash->IsVisible()) << "only the next update follows the building";
    Step();
    EXPECT_FALSE(flash->IsVisible());
    EXPECT_TRUE(flash->IsPaused());
    EXPECT_FALSE(node->IsVisible(0x80));
    m_kBuilding->SetBuildingOpen(true);
    Step();
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_FALSE(flash->IsPaused());
    EXPECT_EQ(m_kConsole->GetInterface(), movie);
}

// Detaching takes every handler back: the sliders, the box and, in joypad mode, the two buttons.
TEST_F(AudioConsoleTest, DetachingRemovesEveryHandler)
{
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_USER,
                                           ZrConstString8("JOYPAD")));
    Attach();
    ZrRefPtr<ZrGuiMovie> movie(m_kConsole->GetInterface());
    ASSERT_TRUE(movie);
    auto find = [&](const char* name) { return movie->FindChildByName(ZrConstString8(name), true); };
    ZrGuiButton* cancel = ZrRttiKindCast<ZrGuiButton>(find("Cancel"));
    ZrGuiSlider* sfx = ZrRttiKindCast<ZrGuiSlider>(find("SoundFXSlider"));
    ZrGuiCheckBox* box = ZrRttiKindCast<ZrGuiCheckBox>(find("StreamingCheckBox"));
    ASSERT_TRUE(cancel && sfx && box);
    EXPECT_EQ(cancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 1u);
    EXPECT_EQ(box->GetHandlers().GetCount(ZrGuiCheckBox::EVENT_CHECKED), 1u);
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kConsole.Get()));
    EXPECT_EQ(cancel->GetHandlers().GetCount(ZrGuiButton::EVENT_CLICK), 0u);
    EXPECT_EQ(sfx->GetValueHandlerCount(), 0u);
    EXPECT_EQ(box->GetHandlers().GetCount(ZrGuiCheckBox::EVENT_CHECKED), 0u);
    EXPECT_EQ(m_kConsole->GetInterface(), nullptr);
    ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_USER, ZrConstString8(""));
}

// Without the radio model the console loads nothing, and its update still looks for the building but shows nothing.
TEST_F(AudioConsoleTest, WithoutTheModelTheConsoleHasNoInterface)
{
    m_kModel->SetName(ZrString8("SomethingElse"));
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Error loading model : RadioGUI");
    Attach();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Error loading model : RadioGUI"), before + 1);
    EXPECT_EQ(m_kConsole->GetInterface(), nullptr);
    AddBuilding(true);
    Step();
    EXPECT_EQ(m_kConsole->GetBuilding(), m_kBuilding.Get());
}

// The console's movie renders into a texture that the radio mesh's material shows, aimed at the radio model, and
// takes its input from the 3D router, which it lets go of when the console leaves.
TEST_F(AudioConsoleTest, TheMovieShowsOnTheRadioMeshAndTakesTheRoutersInput)
{
    EnPointer<EnNode> node(new EnNode());
    ZrRefPtr<ZrMesh> mesh(new ZrMesh(node.Get(), false, false));
    mesh->SetName(ZrString8("L0_RadioGUI"));
    ASSERT_TRUE(m_kModel->AttachMesh(mesh.Get(), nullptr, true));
    Attach();
    auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(m_kConsole->GetInterface());
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetRenderedTexture(), nullptr);
    EXPECT_EQ(mesh->GetMaterial()->GetTexture(ZrMaterial::BASE_MAP).Get(), texture->GetRenderedTexture()->GetTexture());
    EXPECT_EQ(texture->GetTarget().m_pNode, m_kModel->GetSceneGraphRoot());
    EXPECT_EQ(texture->GetTarget().m_uMesh, ZrLabel8("L0_RadioGUI"));
    ASSERT_NE(m_kConsole->GetInputRouter(), nullptr);
    EXPECT_EQ(m_kConsole->GetInputRouter()->GetPickGroup(), ZrLabel8("L0_RadioGUI"));
    EnGFxMovie* bridge = texture->GetFlashMovie()->GetBridgeMovie();
    EXPECT_NE(bridge->m_spInput, nullptr);
    ZrRefPtr<ZrGuiMovie> keep(texture);
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kConsole.Get()));
    EXPECT_EQ(bridge->m_spInput, nullptr);
}
