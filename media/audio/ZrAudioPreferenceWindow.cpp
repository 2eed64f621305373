// ZrAudioPreferenceWindow: the console's set-up from its GUI file and the radio model, the slider and check-box
// handlers, and the update that follows the building's open state.
#include "media/audio/ZrAudioPreferenceWindow.h"

#include "app/ZrCamera.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrFlash3DInputRouter.h"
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
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "world/buildings/ZrBuildingEntity.h"

#include <cstdio>

ZR_SETTING_ASCII(g_strAudioConsoleModel, "ZR_GAME_SCENEGRAPH_NAME", ZrSettings::CATEGORY_TUNABLE, "RadioGUI");
ZR_SETTING_ASCII(g_strAudioConsoleMesh, "ZR_GAME_MESH_NAME", ZrSettings::CATEGORY_TUNABLE, "L0_RadioGUI");
ZR_SETTING_ASCII(g_strAudioConsoleBuilding, "ZR_GAME_BUILDING_NAME", ZrSettings::CATEGORY_TUNABLE, "Radio");

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAudioPreferenceWindow, "ZrAudioPreferenceWindow", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAudioPreferenceWindow, 6, nullptr)

namespace
{
constexpr const char16_t* CONSOLE_FILE = u"Flash\\Gui\\GuiAudioSettings.xml";
constexpr u32 VISIBILITY_BIT = 0x80;
constexpr u32 ICON_MUSIC_ON = 1;
constexpr u32 ICON_MUSIC_SILENCED = 2;
constexpr u32 COUNTER_TEXT = 256;

// The three sliders in the order the set-up takes them, with their counters and categories.
struct SliderRow
{
    const char* m_pSlider;
    const char* m_pCounter;
    const char* m_pCategory;
};
constexpr SliderRow SLIDERS[] = {
    {"SoundFXSlider", "SoundFXCounter", "master\\sfx"},
    {"AmbientSlider", "AmbientCounter", "master\\ambient"},
    {"MusicSlider", "MusicCounter", "master\\music"},
};
constexpr const char* MUSIC_CATEGORY = "master\\music";
constexpr const char* JOYPAD_BUTTONS[] = {"Cancel", "Confirm"};

ZrDesignerEventCategory* Category(const char* path)
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    return audio ? audio->GetCategory(ZrConstString8(path)) : nullptr;
}

const SliderRow* RowOf(const ZrGuiWidget* slider)
{
    for (const SliderRow& row : SLIDERS)
        if (slider->GetName() == ZrConstString8(row.m_pSlider))
            return &row;
    return nullptr;
}
} // namespace

ZrAudioPreferenceWindow::ZrAudioPreferenceWindow() = default;

ZrAudioPreferenceWindow::~ZrAudioPreferenceWindow()
{
    TearDown();
}

bool ZrAudioPreferenceWindow::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    m_kBuilding = nullptr;
    m_bReportedMissingBuilding = false;
    if (ZrLevel* level = GetLevel())
        SetUp(level);
    return true;
}

bool ZrAudioPreferenceWindow::OnTargetDetach(bool bulk)
{
    TearDown();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

ZrGuiWidget* ZrAudioPreferenceWindow::FindWidget(const char* name) const
{
    if (!m_kInterface)
        return nullptr;
    return ZrRttiKindCast<ZrGuiWidget>(m_kInterface->FindChildByName(ZrConstString8(name), true));
}

void ZrAudioPreferenceWindow::SetUp(ZrLevel* level)
{
    TearDown();
    ZrModel* model = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8(g_strAudioConsoleModel)));
    if (!model) {
        ZR_LOG_ERROR("Error loading model : %s\n", ZrString8(g_strAudioConsoleModel).CStr());
        return;
    }
    m_kModel = model;
    {
        ZrGameStream stream(nullptr, nullptr, ZrGameStream::MODE_LOAD);
        ZrGuiObject::Descriptor::BeginLayout();
        if (!stream.Load(ZrPath(CONSOLE_FILE), false)) {
            ZR_LOG_ERROR("Error loading gui file: %s\n", stream.GetLastErrorMessage().CStr());
            return;
        }
        // The stream's top-level list runs in reverse document order: the first top object is its last entry.
        const auto& tops = stream.GetScene()->GetModuleElements();
        ZrGuiMovie* top = tops.empty() ? nullptr : ZrRttiKindCast<ZrGuiMovie>(tops.back().Get());
        if (!top) {
            ZR_LOG_ERROR("%s", "Error loading gui file: Invalid top object\n");
            return;
        }
        m_kInterface = top;
    }
    // The nodes register their widgets now, so that the sliders can be read and written below.
    m_kInterface->OnActionScriptReady(false);

    m_bJoypad = !IsKeyboardMouseInputMode();
    if (m_bJoypad)
        for (const char* name : JOYPAD_BUTTONS)
            if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(FindWidget(name)))
                button->EnableEventHandler(ZrBind<&ZrAudioPreferenceWindow::OnDoNothing>(this), true);

    for (const SliderRow& row : SLIDERS) {
        ZrGuiSlider* slider = ZrRttiKindCast<ZrGuiSlider>(FindWidget(row.m_pSlider));
        if (!slider)
            continue;
        ZrDesignerEventCategory* category = Category(row.m_pCategory);
        slider->SetValue(category ? static_cast<i32>(category->GetVolume() * 100.0f) : 100);
        OnSliderChanged(slider, 0);
        slider->AddValueHandler(ZrBind<&ZrAudioPreferenceWindow::OnSliderChanged>(this));
    }
    ZrGuiCheckBox* checkBox = ZrRttiKindCast<ZrGuiCheckBox>(FindWidget("StreamingCheckBox"));
    if (ZrGuiMultiIcon* icon = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget("ConsoleIcon")))
        icon->SetIcon(checkBox && checkBox->IsChecked() ? ICON_MUSIC_SILENCED : ICON_MUSIC_ON);
    if (checkBox)
        checkBox->AddCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                  ZrBind<&ZrAudioPreferenceWindow::OnCheckBoxChanged>(this));

    // The mesh that shows the movie's texture, and the router that turns pointer rays on the model into movie
    // input, installed on the movie.
    const ZrString8 meshName(g_strAudioConsoleMesh);
    ZrMesh* mesh = model->GetMeshByName(meshName);
    if (auto* texture = ZrRttiKindCast<ZrGuiMovieToTexture>(m_kInterface.Get())) {
        ZrGuiMovieTarget& target = texture->GetTarget();
        target.m_pNode = model->GetSceneGraphRoot();
        target.m_uMesh = ZrLabel8(meshName.CStr());
        target.m_uPickGroup = target.m_uMesh;
        ZrFlashRenderedTexture* rendered = texture->GetRenderedTexture();
        if (mesh && rendered)
            if (ZrMaterial* material = mesh->GetMaterial())
                material->SetTexture(ZrMaterial::BASE_MAP, rendered->GetTexture());
    }
    ZrFlashMovie* flash = m_kInterface->GetFlashMovie();
    m_kInputRouter = new ZrFlash3DInputRouter(level->GetActiveCamera(), model->GetSceneGraphRoot(),
                                              flash ? flash->GetNativeWidth() : 0,
                                              flash ? flash->GetNativeHeight() : 0, ZrLabel8(meshName.CStr()));
    if (flash) {
        flash->SetInputRouter(ZrFlash3DInputRouter::CreateAdapter(m_kInputRouter.Get(), flash));
        flash->SetVisible(false);
        flash->SetPaused(true);
    }
}

void ZrAudioPreferenceWindow::TearDown()
{
    if (m_kInterface) {
        if (m_bJoypad)
            for (const char* name : JOYPAD_BUTTONS)
                if (ZrGuiButton* button = ZrRttiKindCast<ZrGuiButton>(FindWidget(name)))
                    button->EnableEventHandler(ZrBind<&ZrAudioPreferenceWindow::OnDoNothing>(this), false);
        for (const SliderRow& row : SLIDERS)
            if (ZrGuiSlider* slider = ZrRttiKindCast<ZrGuiSlider>(FindWidget(row.m_pSlider)))
                slider->RemoveValueHandler(ZrBind<&ZrAudioPreferenceWindow::OnSliderChanged>(this));
        if (ZrGuiCheckBox* checkBox = ZrRttiKindCast<ZrGuiCheckBox>(FindWidget("StreamingCheckBox")))
            checkBox->RemoveCheckHandler(ZrGuiCheckBox::EVENT_CHECKED,
                                         ZrBind<&ZrAudioPreferenceWindow::OnCheckBoxChanged>(this));
    }
    // The movie lets go of the router before the router goes.
    if (ZrFlashMovie* flash = m_kInterface ? m_kInterface->GetFlashMovie() : nullptr)
        flash->SetInputRouter(nullptr);
    m_kInterface = nullptr;
    m_kInputRouter = nullptr;
    m_kBuilding = nullptr;
    m_kModel = nullptr;
    m_bJoypad = false;
}

void ZrAudioPreferenceWindow::Update(ZrUpdateContext&)
{
    if (!m_kBuilding) {
        ZrLevel* level = GetLevel();
        ZrActivity* activity = level ? level->GetMainActivity() : nullptr;
        ZrEntity* entity = activity ? activity->FindEntityByName(ZrString8(g_strAudioConsoleBuilding)) : nullptr;
        m_kBuilding = ZrBuildingEntity::DynamicCast(entity);
        if (!m_kBuilding) {
            if (!m_bReportedMissingBuilding)
                ZR_LOG_ERROR("Error loading building : %s\n", ZrString8(g_strAudioConsoleBuilding).CStr());
            m_bReportedMissingBuilding = true;
            return;
        }
    }
    ZrFlashMovie* flash = m_kInterface ? m_kInterface->GetFlashMovie() : nullptr;
    if (!flash)
        return;
    ZrSceneGraphNode* node = m_kModel ? m_kModel->GetSceneGraphRoot() : nullptr;
    // The flag the director and the sound components watch: it changes with the request, not with the doors.
    const bool open = !*m_kBuilding->GetClosedFlag();
    if (open && !flash->IsVisible()) {
        if (node)
            node->SetVisible(true, VISIBILITY_BIT);
        flash->SetVisible(true);
        flash->SetPaused(false);
    } else if (!open && flash->IsVisible()) {
        if (node)
            node->SetVisible(false, VISIBILITY_BIT);
        flash->SetVisible(false);
        flash->SetPaused(true);
    }
}

void ZrAudioPreferenceWindow::OnSliderChanged(ZrGuiWidget* widget, i32)
{
    ZrGuiSlider* slider = ZrRttiKindCast<ZrGuiSlider>(widget);
    const SliderRow* row = slider ? RowOf(slider) : nullptr;
    if (!row)
        return;
    const i32 value = slider->GetValue();
    if (ZrDesignerEventCategory* category = Category(row->m_pCategory))
        category->SetVolume(static_cast<f32>(value) / 100.0f);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    if (ZrGuiWidget* counter = FindWidget(row->m_pCounter))
        counter->SetFlashPropertyString8(COUNTER_TEXT, ZrConstString8(text));
}

void ZrAudioPreferenceWindow::OnCheckBoxChanged(ZrGuiWidget*, i32 ticked)
{
    ZrDesignerEventCategory* music = Category(MUSIC_CATEGORY);
    ZrGuiSlider* slider = ZrRttiKindCast<ZrGuiSlider>(FindWidget("MusicSlider"));
    if (music)
        music->SetVolume(ticked ? 0.0f : (slider ? static_cast<f32>(slider->GetValue()) / 100.0f : 1.0f));
    if (ZrGuiMultiIcon* icon = ZrRttiKindCast<ZrGuiMultiIcon>(FindWidget("ConsoleIcon")))
        icon->SetIcon(ticked ? ICON_MUSIC_SILENCED : ICON_MUSIC_ON);
}

void ZrAudioPreferenceWindow::OnDoNothing(ZrGuiWidget*, i32) {}
