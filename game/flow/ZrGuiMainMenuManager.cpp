// ZrGuiMainMenuManager: the background settings and scene parameters, the background and kit editor scenes, the
// menu music and the descriptor.
#include "game/flow/ZrGuiMainMenuManager.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "engine/frame/EnRenderFrame.h"
#include "engine/frame/EnRenderer.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrGameApplication.h"
#include "game/presentation/ZrAutoOrbitCameraController.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "render/ZrRenderClick.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrScreenSpaceCameraController.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

ZR_SETTING_UCS2(g_strBackgroundMainMenuScenesPath, "ZR_BACKGROUND_MAIN_MENU_SCENES_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Level\\MenuBackground\\Settings.xml");
ZR_SETTING_UCS2(g_strBackgroundMainMenuSceneParameters, "ZR_BACKGROUND_MAIN_MENU_SCENE_PARAMETERS",
                ZrSettings::CATEGORY_TUNABLE, u"");
ZR_SETTING_UCS2(g_strBackgroundMainMenuSceneParameterSeparator, "ZR_BACKGROUND_MAIN_MENU_SCENE_PARAMETER_SEPARATOR",
                ZrSettings::CATEGORY_TUNABLE, u";");
ZR_SETTING_UCS2(g_strBackgroundMainMenuSceneParameterAssignment, "ZR_BACKGROUND_MAIN_MENU_SCENE_PARAMETER_ASSIGNMENT",
                ZrSettings::CATEGORY_TUNABLE, u"=");
ZR_SETTING_ASCII(g_strMainMenuMusicPlayer, "ZR_MAIN_MENU_MUSIC_PLAYER", ZrSettings::CATEGORY_TUNABLE, "MUSIC_MENU");
ZR_SETTING_FLOAT(g_fMainMenuManagerCameraFovy, "ZR_MAIN_MENU_MANAGER_CAMERA_FOVY", ZrSettings::CATEGORY_TUNABLE, 34.5f);
ZR_SETTING_FLOAT(g_fMainMenuManagerCameraNear, "ZR_MAIN_MENU_MANAGER_CAMERA_NEAR", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fMainMenuManagerCameraFar, "ZR_MAIN_MENU_MANAGER_CAMERA_FAR", ZrSettings::CATEGORY_TUNABLE,
                 1000.0f);
ZR_SETTING_UCS2(g_strKitEditorScenePath, "ZR_KIT_EDITOR_SCENE_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"Character\\Player\\Common\\XML\\PlayerKit.xml");

namespace
{
void BuildMainMenuManager(ZrRttiGenericClass* type)
{
    using M = ZrGuiMainMenuManager;
    ZrRttiRegisterMethod<M, &M::GetTotBackgroundScenes>(type, "GetTotBackgroundScenes");
}

std::u16string_view View(const ZrStringBase16& text)
{
    return std::u16string_view(text.CStr(), text.Length());
}

// A finite float written whole (leading and trailing blanks allowed).
bool ParseFloat(std::u16string_view text, f32* out)
{
    if (text.empty() || text.size() > 64)
        return false;
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F)
            return false;
        narrow.push_back(char(c));
    }
    const char* begin = narrow.c_str();
    char* end = nullptr;
    const f32 value = std::strtof(begin, &end);
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

bool ReadFloatAttribute(const ZrXmlNode* node, const char16_t* name, f32* out)
{
    ZrString16 text;
    return node->GetAttribute(name, text) && ParseFloat(View(text), out);
}

bool ReadBoolAttribute(const ZrXmlNode* node, const char16_t* name, bool* out)
{
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    const std::u16string_view value = View(text);
    if (value == u"true" || value == u"1")
        *out = true;
    else if (value == u"false" || value == u"0")
        *out = false;
    else
        return false;
    return true;
}

// Three floats separated by blanks or commas.
bool ReadVec3Attribute(const ZrXmlNode* node, const char16_t* name, ZrVec3* out)
{
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    const std::u16string_view value = View(text);
    f32 parts[3];
    u32 count = 0;
    size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && (value[i] == u' ' || value[i] == u',' || value[i] == u'\t'))
            ++i;
        if (i == value.size())
            break;
        size_t j = i;
        while (j < value.size() && value[j] != u' ' && value[j] != u',' && value[j] != u'\t')
            ++j;
        if (count == 3 || !ParseFloat(value.substr(i, j - i), &parts[count]))
            return false;
        ++count;
        i = j;
    }
    if (count != 3)
        return false;
    *out = ZrVec3(parts[0], parts[1], parts[2]);
    return true;
}

bool IsNamed(const ZrXmlNode* node, const char16_t* name)
{
    return View(node->GetName()) == name;
}

// The settings' 19 floats and 2 bools are the orbit controllers' tuning block in the same order.
ZrGroundOrbitCameraParameters ToOrbitParameters(const ZrGuiMainMenuManager::CameraSettings& settings)
{
    const f32* f = settings.m_afValues;
    ZrGroundOrbitCameraParameters p;
    f32* const fields[ZrGuiMainMenuManager::CameraSettings::FLOAT_COUNT] = {
        &p.m_fRotationAcceleration, &p.m_fRotationSpeedDamping, &p.m_fMaxRotationSpeed,
        &p.m_fZoomAccelerationModifier, &p.m_fZoomSpeedDamping, &p.m_fZoomSpeedDampingDeadZone, &p.m_fMaxZoomSpeed,
        &p.m_fMaxZoomDistance, &p.m_fMaxFocalPointVelocity, &p.m_fFocalPointVelocityMinZoomModifier,
        &p.m_fLookAtHeight, &p.m_fMinGroundDistance, &p.m_fCurvatureModifier, &p.m_fMaxCurvatureZoomDistance,
        &p.m_fMarginsBorderThreshold, &p.m_fMinZoomDistance, &p.m_fMinCameraHeight, &p.m_fFollowInterpolationTime,
        &p.m_fDefaultInterpolationZoomDistance};
    for (u32 i = 0; i < ZrGuiMainMenuManager::CameraSettings::FLOAT_COUNT; ++i)
        *fields[i] = f[i];
    p.m_bContextZoomEnabled = settings.m_abFlags[0];
    p.m_bNoTranslationOutsideWindow = settings.m_abFlags[1];
    return p;
}

ZrDynamicEffect* FindLightNamed(ZrScene* scene, const char* name)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8(name)) : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrDynamicEffect::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrDynamicEffect*>(object);
}

ZrEntity* FindEntityOfClass(ZrScene* scene, const char* className)
{
    const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(className));
    ZrObject* object = type && scene ? scene->FindObjectOfType(type) : nullptr;
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrEntity*>(object);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuManager, "ZrGuiMainMenuManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuManager, 6, BuildMainMenuManager)

//-----------------------------------------------------------------------------
// Settings
//-----------------------------------------------------------------------------

const char16_t* const ZrGuiMainMenuManager::CameraSettings::FLOAT_NAMES[FLOAT_COUNT] = {
    u"rotationAcceleration",
    u"roationSpeedDamping",
    u"maxRoationSpeed",
    u"zoomAccelerationModifier",
    u"zoomSpeedDamping",
    u"zoomSpeedDampingDeadZone",
    u"maxZoomSpeed",
    u"maxZoomDistance",
    u"maxGroundFocalPointVelocity",
    u"groundFocalPointVelocityMinZoomDistanceModifier",
    u"lookAtPointZdistanceFromGroundFocalPoint",
    u"minCameraGroundDistanceFromFocalPoint",
    u"curvatureModifier",
    u"maxCurvatureZoomDistance",
    u"marginsModeBorderThreshold",
    u"minZoomDistance",
    u"minCameraHeight",
    u"defaultTotalTargetInterpolationTime",
    u"defaultTotalInterpolationZoomDistance",
};
const char16_t* const ZrGuiMainMenuManager::CameraSettings::BOOL_NAMES[BOOL_COUNT] = {
    u"contextZoomEnabled",
    u"disableGroundFocalPointTranslationWhenCursorIsNotInWindow",
};

bool ZrGuiMainMenuManager::CameraSettings::Read(const ZrXmlNode* node)
{
    if (!node)
        return false;
    CameraSettings read;
    for (u32 i = 0; i < FLOAT_COUNT; ++i)
        if (!ReadFloatAttribute(node, FLOAT_NAMES[i], &read.m_afValues[i]))
            return false;
    for (u32 i = 0; i < BOOL_COUNT; ++i)
        if (!ReadBoolAttribute(node, BOOL_NAMES[i], &read.m_abFlags[i]))
            return false;
    *this = read;
    return true;
}

bool ZrGuiMainMenuManager::ReadBackgroundSettings(const ZrXmlNode* root, std::vector<BackgroundScene>& scenes,
                                                  CameraSettings& generic)
{
    scenes.clear();
    if (!root || !IsNamed(root, u"config")) {
        ZR_LOG_WARNING("%s", "Main menu background settings: the root element must be \"config\"\n");
        return false;
    }
    if (!generic.Read(root->FindChild(ZrConstString16(u"cameraControllerGenericSettings")))) {
        ZR_LOG_WARNING("%s", "Main menu background settings: bad \"cameraControllerGenericSettings\"\n");
        return false;
    }
    const ZrXmlNode* list = root->FindChild(ZrConstString16(u"scenes"));
    if (!list) {
        ZR_LOG_WARNING("%s", "Main menu background settings: no \"scenes\"\n");
        return false;
    }
    // Last to first: the entry of index 0 is the last scene of the file.
    for (u32 i = list->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* node = list->GetChild(i);
        if (!IsNamed(node, u"scene")) {
            ZR_LOG_WARNING("%s", "Main menu background settings: every child of \"scenes\" must be a \"scene\"\n");
            scenes.clear();
            return false;
        }
        if (scenes.size() >= MAX_BACKGROUND_SCENES)
            continue;
        BackgroundScene scene;
        if (!node->GetAttribute(u"fileName", scene.m_strFileName) || scene.m_strFileName.IsEmpty() ||
            scene.m_strFileName.Length() > MAX_FILE_NAME_LENGTH ||
            !ReadVec3Attribute(node, u"cameraPos", &scene.m_kCameraPos) ||
            !ReadFloatAttribute(node, u"cameraRotSpeed", &scene.m_fCameraRotSpeed) ||
            !ReadFloatAttribute(node, u"cameraStartRot", &scene.m_fCameraStartRot) ||
            !ReadFloatAttribute(node, u"cameraZoomDistance", &scene.m_fCameraZoomDistance))
            continue;
        if (const ZrXmlNode* own = node->FindChild(ZrConstString16(u"cameraControllerGenericSettings")))
            scene.m_bHasCameraSettings = scene.m_kCameraSettings.Read(own);
        scenes.push_back(scene);
    }
    if (scenes.empty()) {
        ZR_LOG_WARNING("%s", "Main menu background settings: no valid \"scene\"\n");
        return false;
    }
    return true;
}

bool ZrGuiMainMenuManager::ParseSceneParameters(const ZrStringBase16& text, const ZrStringBase16& separator,
                                                const ZrStringBase16& assignment, ZrParameterTable& out)
{
    const std::u16string_view all = View(text);
    const std::u16string_view sep = View(separator);
    const std::u16string_view assign = View(assignment);
    if (all.size() > MAX_PARAMETER_TEXT_LENGTH || sep.empty() || assign.empty()) {
        ZR_LOG_WARNING("%s", "Main menu scene parameters: the text is too long or a delimiter is empty\n");
        return false;
    }
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(sep, start);
        if (end == std::u16string_view::npos)
            end = all.size();
        const std::u16string_view piece = all.substr(start, end - start);
        start = end + sep.size();
        if (piece.empty())
            continue;
        const size_t at = piece.find(assign);
        const ZrString8 pieceText = ZrToUtf8(ZrString16(piece.data(), u32(piece.size())));
        const ZrString8 assignText = ZrToUtf8(assignment);
        if (at == std::u16string_view::npos) {
            ZR_LOG_WARNING("Error parsing parameter assignment string \"%s\": \"%s\" expected\n", pieceText.CStr(),
                           assignText.CStr());
            return false;
        }
        if (piece.find(assign, at + assign.size()) != std::u16string_view::npos) {
            ZR_LOG_WARNING("Error parsing parameter assignment string \"%s\": more than one \"%s\" found\n",
                           pieceText.CStr(), assignText.CStr());
            return false;
        }
        const std::u16string_view name = piece.substr(0, at);
        const std::u16string_view value = piece.substr(at + assign.size());
        out.SetParam(ZrToUtf8(ZrString16(name.data(), u32(name.size()))),
                     ZrString16(value.data(), u32(value.size())));
    }
    return true;
}

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

ZrGuiMainMenuManager::ZrGuiMainMenuManager() : m_kSceneParameters(new ZrParameterTable())
{
    ZrRandUint generator(static_cast<i32>(g_kRandomizerGameMainMenu.Draw()));
    m_uRandomSeed = generator.Next();
}

ZrGuiMainMenuManager::~ZrGuiMainMenuManager()
{
    ConnectMenu(false);
}

const ZrGuiMainMenuManager::BackgroundScene* ZrGuiMainMenuManager::GetBackgroundScene() const
{
    return m_uBackgroundSceneIndex < m_vBackgroundScenes.size() ? &m_vBackgroundScenes[m_uBackgroundSceneIndex]
                                                                : nullptr;
}

const ZrGuiMainMenuManager::CameraSettings& ZrGuiMainMenuManager::GetActiveCameraSettings() const
{
    const BackgroundScene* scene = GetBackgroundScene();
    return scene && scene->m_bHasCameraSettings ? scene->m_kCameraSettings : m_kGenericCameraSettings;
}

bool ZrGuiMainMenuManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!CreateInterfaces() || !LoadBackgroundScene() || !LoadKitEditorScene() || !OpenInterfaces())
        return false;
    ApplyCameraLens(m_pCamera.Get());
    m_pOverlayCameraController->SetRefresh(true);
    return true;
}

void ZrGuiMainMenuManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    // The overlay's camera is no entity of the level: its controller frames the kit, and its lens takes the new
    // place, only when it is updated here.
    if (m_pCamera) {
        m_pCamera->Update(context);
        // The overlay draws through its camera's viewport, the lens's shape: the pages count its top and bottom
        // from the top of the screen, the renderer from the bottom.
        if (EnRenderClick* click = m_pOverlayRenderClick ? m_pOverlayRenderClick->GetClick() : nullptr) {
            const f32 top = m_pCamera->GetViewportTop(), bottom = m_pCamera->GetViewportBottom();
            click->SetViewport(EnRectF{m_pCamera->GetViewportLeft(), m_pCamera->GetViewportRight(),
                                       1.0f - std::min(top, bottom), 1.0f - std::max(top, bottom)});
        }
    }
    // Headless the menu has no window and the background stays covered, as nobody sees it.
    // The status first: the menu's movies are its loader's until it completes.
    if (m_bBackgroundUncovered || !m_pScreenTransition || !m_pMainMenu ||
        m_pMainMenu->GetStatus() != ZrGuiInterface::COMPLETED || !m_pMainMenu->GetMenuMovie())
        return;
    m_bBackgroundUncovered = true;
    const ZrSettingsRecord* time = ZrSettings::Find("ZR_KIT_EDITOR_FIRST_FADE_IN_TIME");
    m_pScreenTransition->SetFadeTime((time ? ZrSettings::GetFloatUnsafe("ZR_KIT_EDITOR_FIRST_FADE_IN_TIME") : 2.0f) *
                                     1000.0f);
    m_pScreenTransition->StartFade(ZrScreenTransitionLevelComponent::FADE_IN);
}

bool ZrGuiMainMenuManager::OnTargetDetach(bool bulk)
{
    DetachScenes();
    CloseInterfaces();
    return ZrLevelComponent::OnTargetDetach(bulk);
}

bool ZrGuiMainMenuManager::CreateInterfaces()
{
    m_pCursor = ZrGuiCursor::CreateForInputDevice();
    m_pMainMenu = new ZrGuiMainMenu(ZrGuiMainMenu::VARIANT_FRONT_END);
    ConnectMenu(true);
    return true;
}

bool ZrGuiMainMenuManager::OpenInterfaces()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (!gui) {
        ZR_LOG_WARNING("%s", "The main menu needs the interface manager\n");
        return false;
    }
    gui->OpenInterface(m_pCursor.Get());
    m_pMainMenu->SetOverlayCameraController(m_pOverlayCameraController.Get());
    m_pMainMenu->SetKitPlayer(m_pKitPlayer.Get());
    m_pMainMenu->SetKitLogo(m_pKitLogo.Get());
    m_pMainMenu->SetKitTransition(m_pKitTransition.Get());
    m_pMainMenu->SetScreenTransition(m_pScreenTransition.Get());
    gui->OpenInterface(m_pMainMenu.Get());
    // Headless the menu opens at once: the fade that covered the background lifts as the menu shows.
    if (m_pScreenTransition) {
        m_pScreenTransition->SetFadeTime(0.0001f);
        m_pScreenTransition->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
        if (ZrLevel* level = GetLevel())
            level->NotifyLoaded();
    }
    return true;
}

void ZrGuiMainMenuManager::CloseInterfaces()
{
    ConnectMenu(false);
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (m_pMainMenu) {
        m_pMainMenu->SetOverlayCameraController(nullptr);
        m_pMainMenu->SetKitPlayer(nullptr);
        m_pMainMenu->SetKitLogo(nullptr);
        m_pMainMenu->SetKitTransition(nullptr);
        m_pMainMenu->SetScreenTransition(nullptr);
        if (gui)
            gui->CloseInterface(m_pMainMenu.Get());
    }
    if (m_pCursor && gui)
        gui->CloseInterface(m_pCursor.Get());
    m_pMainMenu = nullptr;
    m_pCursor = nullptr;
}

void ZrGuiMainMenuManager::ConnectMenu(bool connect)
{
    if (!m_pMainMenu || connect == m_bMenuConnected)
        return;
    ZrGuiMainMenu& menu = *m_pMainMenu;
    const ZrDelegate handlers[] = {
        ZrDelegate(this, &OnPlaygroundRequested), ZrDelegate(this, &OnNewGameRequested),
        ZrDelegate(this, &OnLoadGameRequested),   ZrDelegate(this, &OnQuitRequested),
        ZrDelegate(this, &OnAudioSettingsApplied), ZrDelegate(this, &OnVideoSettingsApplied)};
    ZrDelegateList* lists[] = {&menu.m_kPlaygroundRequested, &menu.m_kNewGameRequested,
                               &menu.m_kLoadGameRequested,   &menu.m_kQuitRequested,
                               &menu.m_kAudioSettingsApplied, &menu.m_kVideoSettingsApplied};
    for (u32 i = 0; i < 6; ++i) {
        if (connect)
            lists[i]->Add(handlers[i]);
        else
            lists[i]->Remove(handlers[i]);
    }
    m_bMenuConnected = connect;
}

void ZrGuiMainMenuManager::OnPlaygroundRequested(void* object)
{
    static_cast<ZrGuiMainMenuManager*>(object)->m_kPlaygroundSelected.Invoke0();
}

void ZrGuiMainMenuManager::OnNewGameRequested(void* object, void* parameters, void*)
{
    static_cast<ZrGuiMainMenuManager*>(object)->m_kNewGameSelected.Invoke2Pointers(parameters, nullptr);
}

void ZrGuiMainMenuManager::OnLoadGameRequested(void* object, u32 slot)
{
    static_cast<ZrGuiMainMenuManager*>(object)->m_kContinueSelected.Invoke(slot);
}

void ZrGuiMainMenuManager::OnQuitRequested(void* object)
{
    static_cast<ZrGuiMainMenuManager*>(object)->m_kQuitSelected.Invoke0();
}

void ZrGuiMainMenuManager::OnAudioSettingsApplied(void* object)
{
    static_cast<ZrGuiMainMenuManager*>(object)->PlayMenuMusic();
}

void ZrGuiMainMenuManager::OnVideoSettingsApplied(void* object)
{
    // The display changed: the cursor and the overlay's lens follow it.
    ZrGuiMainMenuManager* manager = static_cast<ZrGuiMainMenuManager*>(object);
    if (manager->m_pCursor)
        manager->m_pCursor->Reset();
    ApplyCameraLens(manager->m_pCamera.Get());
    if (manager->m_pOverlayCameraController)
        manager->m_pOverlayCameraController->SetRefresh(true);
}

void ZrGuiMainMenuManager::ApplyCameraLens(ZrCamera* camera)
{
    if (!camera)
        return;
    const f32 height = camera->GetViewportTop() - camera->GetViewportBottom();
    const f32 shape = height != 0.0f ? std::fabs((camera->GetViewportRight() - camera->GetViewportLeft()) / height)
                                     : 1.0f;
    const ZrRendererManager* renderer = ZrRendererManager::Get();
    const f32 display = renderer && renderer->GetAspectRatio() > 0.0f ? renderer->GetAspectRatio() : 1.0f;
    constexpr f32 DEGREES_TO_RADIANS = 3.14159265358979f / 180.0f;
    ZrCamera::SetPerspective(camera, g_fMainMenuManagerCameraFovy * DEGREES_TO_RADIANS, shape * display,
                             g_fMainMenuManagerCameraNear, g_fMainMenuManagerCameraFar);
}

void ZrGuiMainMenuManager::DetachScenes()
{
    LinkLights(false);
    PlaceKitObjectsInOverlay(false);
    if (m_pOverlayRenderClick) {
        if (EnRenderClick* click = m_pOverlayRenderClick->GetClick())
            click->SetPersistBackgroundColor(m_bOverlayClickFlag);
        if (ZrComponentsTarget* owner = m_pOverlayRenderClick->GetOwner())
            owner->DetachComponent(m_pOverlayRenderClick.Get());
        m_pOverlayRenderClick = nullptr;
    }
    if (m_pCursorViewRenderClick) {
        if (ZrComponentsTarget* owner = m_pCursorViewRenderClick->GetOwner())
            owner->DetachComponent(m_pCursorViewRenderClick.Get());
        static_cast<CursorViewRenderClick*>(m_pCursorViewRenderClick->GetClick())->SetCursor(nullptr);
        m_pCursorViewRenderClick = nullptr;
    }
    if (m_pOverlayCameraController) {
        if (ZrComponentsTarget* camera = m_pOverlayCameraController->GetOwner())
            camera->DetachComponent(m_pOverlayCameraController.Get());
        m_pOverlayCameraController = nullptr;
    }
    m_pCamera = nullptr;
    m_pPlayerLight = nullptr;
    m_pLogoLight = nullptr;
    if (m_kOrbitController) {
        if (ZrComponentsTarget* camera = m_kOrbitController->GetOwner())
            camera->DetachComponent(m_kOrbitController.Get());
        m_kOrbitController = nullptr;
    }
    m_pKitPlayer = nullptr;
    m_pKitLogo = nullptr;
    m_pKitTransition = nullptr;
    m_pKitStand = nullptr;
    m_bBackgroundUncovered = false;
    m_kKitScene = nullptr;
    m_kBackgroundScene = nullptr;
    m_pScreenTransition = nullptr;
    m_bKitObjectsAttached = false;
}

ZrRefPtr<ZrScene> ZrGuiMainMenuManager::LoadSceneDocument(const ZrString16& path)
{
    ZrGameStream stream(nullptr, m_kSceneParameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(ZrPath(path), false)) {
        ZR_LOG_WARNING("Error loading \"%s\": %s\n", ZrToUtf8(path).CStr(), stream.GetErrorText().CStr());
        return ZrRefPtr<ZrScene>();
    }
    return ZrRefPtr<ZrScene>(stream.GetScene());
}

bool ZrGuiMainMenuManager::LoadBackgroundScene()
{
    ZrLevel* level = GetLevel();
    if (!level)
        return false;
    // The fade covers the background at once (time 0) until the menu's interface opens.
    m_pScreenTransition = new ZrScreenTransitionLevelComponent();
    m_pScreenTransition->SetFadeTime(0.0f);
    m_pScreenTransition->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
    m_pScreenTransition->SetOverInterface(false);
    if (!level->AttachComponent(m_pScreenTransition.Get(), 0))
        return false;

    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    const ZrString16 settingsPath(g_strBackgroundMainMenuScenesPath);
    ZrRefPtr<ZrXmlNode> root = documents ? documents->LoadDocument(ZrPath(settingsPath)) : ZrRefPtr<ZrXmlNode>();
    if (!ReadBackgroundSettings(root.Get(), m_vBackgroundScenes, m_kGenericCameraSettings))
        return false;
    m_kSceneParameters->Clear();
    if (!ParseSceneParameters(ZrString16(g_strBackgroundMainMenuSceneParameters),
                              ZrString16(g_strBackgroundMainMenuSceneParameterSeparator),
                              ZrString16(g_strBackgroundMainMenuSceneParameterAssignment), *m_kSceneParameters))
        return false;
    m_uBackgroundSceneIndex = m_uRandomSeed % u32(m_vBackgroundScenes.size());
    const BackgroundScene& scene = m_vBackgroundScenes[m_uBackgroundSceneIndex];
    m_kBackgroundScene = LoadSceneDocument(scene.m_strFileName);
    if (!m_kBackgroundScene || !level->AttachLoadedScene(m_kBackgroundScene.Get(), nullptr))
        return false;
    m_kOrbitController = new ZrAutoOrbitCameraController(scene.m_kCameraPos, scene.m_fCameraRotSpeed,
                                                         scene.m_fCameraZoomDistance);
    m_kOrbitController->SetParameters(ToOrbitParameters(GetActiveCameraSettings()));
    if (ZrCamera* camera = level->GetActiveCamera())
        camera->AttachComponent(m_kOrbitController.Get());
    m_kOrbitController->SetRotationSpeed(scene.m_fCameraRotSpeed);
    m_kOrbitController->SetZRotation(scene.m_fCameraStartRot);
    m_kOrbitController->SetZoomDistance(scene.m_fCameraZoomDistance);
    return true;
}

bool ZrGuiMainMenuManager::LoadKitEditorScene()
{
    m_kKitScene = LoadSceneDocument(ZrString16(g_strKitEditorScenePath));
    if (!m_kKitScene)
        return false;
    m_pKitPlayer = FindEntityOfClass(m_kKitScene.Get(), "ZrKitEditorPlayerEntity");
    m_pKitLogo = FindEntityOfClass(m_kKitScene.Get(), "ZrKitEditorLogoEntity");
    m_pKitTransition = FindEntityOfClass(m_kKitScene.Get(), "ZrKitEditorTransitionEffectEntity");
    if (!m_pKitPlayer || !m_pKitLogo || !m_pKitTransition) {
        ZR_LOG_WARNING("%s", "The kit editor scene lacks its player, logo or transition-effect entity\n");
        return false;
    }
    // The stand under him belongs to the kit scene seen alone: the menu's pages stand him on their panel, and the
    // stand, in no overlay, stood in the background scene.
    m_pKitStand = nullptr;
    for (const auto& object : m_kKitScene->GetModuleElements())
        if (auto* entity = ZrRttiKindCast<ZrEntity>(object.Get());
            entity && entity->GetName() == ZrConstString8("KitStand"))
            m_pKitStand = entity;
    m_pPlayerLight = FindLightNamed(m_kKitScene.Get(), "Player light");
    m_pLogoLight = FindLightNamed(m_kKitScene.Get(), "Logo light");
    if (!m_pPlayerLight || !m_pLogoLight) {
        ZR_LOG_WARNING("%s", "The kit editor scene lacks its \"Player light\" or \"Logo light\"\n");
        return false;
    }
    return CreateOverlay();
}

//-----------------------------------------------------------------------------
// The cursor's view render click

const EnRTTI ZrGuiMainMenuManager::CursorViewRenderClick::ms_RTTI{"ZrGuiMainMenuManager::CursorViewRenderClick",
                                                                  &EnClassRecords::EnViewRenderClick};

ZrGuiMainMenuManager::CursorViewRenderClick::CursorViewRenderClick(ZrGuiCursor* cursor) : m_pCursor(cursor) {}

ZrGuiMainMenuManager::CursorViewRenderClick::~CursorViewRenderClick() = default;

ZrGuiObject* ZrGuiMainMenuManager::CursorViewRenderClick::GetElement(u32 index) const
{
    return index < m_vElements.size() ? m_vElements[index].Get() : nullptr;
}

void ZrGuiMainMenuManager::CursorViewRenderClick::SetCursor(ZrGuiCursor* cursor)
{
    m_pCursor = cursor;
}

void ZrGuiMainMenuManager::CursorViewRenderClick::PerformRendering(u32)
{
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->SetRenderMarker(RENDER_MARKER);
    // The cursor's element comes and goes with its movie.
    ZrGuiObject* element = m_pCursor ? m_pCursor->Get3dScreenElement() : nullptr;
    if (!element)
        m_vElements.clear();
    else if (m_vElements.empty())
        m_vElements.emplace_back(element);
    const f32 start = EnGetElapsedSeconds();
    m_uElementsDrawn = u32(m_vElements.size());
    m_fRenderingTime = EnGetElapsedSeconds() - start;
}

//-----------------------------------------------------------------------------

bool ZrGuiMainMenuManager::CreateOverlay()
{
    // The overlay draws the kit editor's objects over the background through a camera of its own.
    m_pCamera = new ZrCamera();
    EnCamera* lens = m_pCamera->GetEnCamera();
    if (!lens) {
        ZR_LOG_WARNING("%s", "The main menu's overlay camera has no engine camera\n");
        return false;
    }
    EnPointer<EnViewRenderClick> click(new EnViewRenderClick());
    click->SetName(OVERLAY_RENDER_CLICK_NAME);
    En3DRenderView* view = new En3DRenderView(lens);
    view->SetName(EnFixedString(OVERLAY_RENDER_CLICK_NAME));
    click->AppendView(view);
    // Bit 2 of a new click's flags is clear; the overlay keeps the background's colour under it.
    m_bOverlayClickFlag = false;
    click->SetPersistBackgroundColor(true);
    // Over the menu's pages, after the interface's movies in the HUD step, on a depth of its own: the kit stands over
    // the page's panel, never behind the background scene.
    click->SetClearMode(EnRenderer::CLEAR_ZBUFFER);
    m_pOverlayRenderClick = new ZrStepRenderClick(click.Get(), ZrRenderClick::STEP_HUD);
    // The mouse cursor is drawn over the overlay by a click of its own; the joypad's moves no pointer there.
    if (m_pCursor && !m_pCursor->IsJoypad()) {
        EnPointer<CursorViewRenderClick> cursorClick(new CursorViewRenderClick(m_pCursor.Get()));
        cursorClick->SetName(CURSOR_RENDER_CLICK_NAME);
        m_pCursorViewRenderClick = new ZrStepRenderClick(cursorClick.Get(), ZrRenderClick::STEP_HUD);
    }
    m_pOverlayCameraController = new ZrScreenSpaceCameraController();
    m_pOverlayCameraController->SetTarget(m_pKitPlayer.Get());
    return m_pCamera->AttachComponent(m_pOverlayCameraController.Get());
}

void ZrGuiMainMenuManager::LinkLights(bool link)
{
    if (link == m_bLightsLinked)
        return;
    const struct
    {
        ZrDynamicEffect* m_pLight;
        ZrEntity* m_pEntity;
    } links[] = {{m_pLogoLight.Get(), m_pKitLogo.Get()},
                 {m_pPlayerLight.Get(), m_pKitPlayer.Get()},
                 {m_pPlayerLight.Get(), m_pKitTransition.Get()}};
    for (const auto& l : links) {
        ZrSceneObject* object = l.m_pEntity ? l.m_pEntity->GetSceneObject() : nullptr;
        // An effect affects the nodes of a scene graph: an entity drawn by nothing has none to light.
        if (!l.m_pLight || !object || !object->GetSceneGraphRoot())
            continue;
        if (link)
            object->AttachEffect(l.m_pLight);
        else if (object->HasEffect(l.m_pLight))
            object->DetachEffect(l.m_pLight, false);
    }
    m_bLightsLinked = link;
}

bool ZrGuiMainMenuManager::AttachKitEditorObjects()
{
    ZrLevel* level = GetLevel();
    if (!level || !m_kKitScene)
        return false;
    if (m_bKitObjectsAttached)
        return true;
    // The finders checked the classes.
    static_cast<ZrKitEditorPlayerEntity*>(m_pKitPlayer.Get())->m_uFlags &= ~1u;
    static_cast<ZrKitEditorLogoEntity*>(m_pKitLogo.Get())->m_uFlags &= ~1u;
    if (m_pOverlayRenderClick && !m_pOverlayRenderClick->GetOwner() &&
        !level->AttachComponent(m_pOverlayRenderClick.Get(), 0))
        return false;
    if (m_pCursorViewRenderClick && !m_pCursorViewRenderClick->GetOwner() &&
        !level->AttachComponent(m_pCursorViewRenderClick.Get(), 0))
        return false;
    m_bKitObjectsAttached = level->AttachLoadedScene(m_kKitScene.Get(), nullptr);
    if (m_bKitObjectsAttached && m_pKitStand)
        m_pKitStand->SetVisible(false);
    if (m_bKitObjectsAttached) {
        PlaceKitObjectsInOverlay(true);
        LinkLights(true);
    }
    return m_bKitObjectsAttached;
}

void ZrGuiMainMenuManager::PlaceKitObjectsInOverlay(bool place)
{
    ZrLevel* level = GetLevel();
    std::vector<En3DRenderView*> views;
    if (m_pOverlayRenderClick)
        m_pOverlayRenderClick->GetRenderViews(views);
    if (!level || views.empty())
        return;
    // The kit's objects are seen through the overlay's camera only, not at their place in the background: they
    // name the click's own view (a level whose names were cleared by a reload knows no view by its name), and
    // let go of it before the click goes.
    for (ZrEntity* entity : {m_pKitPlayer.Get(), m_pKitLogo.Get(), m_pKitTransition.Get()}) {
        ZrSceneObject* object = entity ? entity->GetSceneObject() : nullptr;
        ZrSceneGraphNode* root = object ? object->GetSceneGraphRoot() : nullptr;
        EnAVObject* engine = root ? root->GetEngineObject() : nullptr;
        if (!engine || (!place && ZrRenderClick::GetRenderView(engine) != views.front()))
            continue;
        level->RemoveFromRenderViews(engine);
        ZrRenderClick::SetRenderView(engine, place ? views.front() : nullptr);
        if (place)
            level->AddToRenderViews(engine);
    }
}

bool ZrGuiMainMenuManager::StartMenu()
{
    const bool kit = AttachKitEditorObjects();
    // The logo's movie, once the kit scene stands (the logo's component comes with it). Without a logo component,
    // or without the Flash manager that would hold the movie (no interface at all), the logo check holds.
    bool logo = true;
    auto* entity = static_cast<ZrKitEditorLogoEntity*>(m_pKitLogo.Get());
    if (entity && entity->GetLogoComponent() && ZrFlashManager::Get())
        logo = entity->GetLogoComponent()->LoadMovie();
    const bool music = PlayMenuMusic();
    return logo && kit && music;
}

bool ZrGuiMainMenuManager::PlayMenuMusic()
{
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (!audio)
        return false;
    if (!audio->GetPlayerConfigurator()) {
        ZrRefPtr<ZrObject> sounds = ZrGameApplication::LoadGuiSoundDocument();
        if (!sounds)
            return false;
        if (!ZrRttiClass::IsKindOf(sounds->GetRtti(), ZrDesignerEventComplexPlayerConfigurator::GetStaticRtti()))
            return false;
        audio->SetPlayerConfigurator(static_cast<ZrDesignerEventComplexPlayerConfigurator*>(sounds.Get()));
    }
    if (ZrDesignerEventSimplePlayer* player = audio->GetPlayerConfigurator()->GetPlayer(ZrString8(g_strMainMenuMusicPlayer)))
        player->Play();
    return true;
}
