// ZrPlayersPresentationComponent: the squad's players, their pictures for the save slot, the three cached player
// scenes and the switch between them.
//
// Sections: 1. players and baking  2. presenting and the scene cache  3. the per-frame states and the transition
// 4. trait definitions and assignment
#include "game/presentation/ZrPlayersPresentationComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrRendererManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrGameStream.h"
#include "app/ZrLevel.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataTable.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "match/ZrGameEvents.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "screens/club/ZrPresentationPlayerDress.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"
#include "screens/frontend/ZrCrossfadeEffect.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/ZrPlayersPresentationInformation.h"
#include "screens/match/ZrObjectTransitionComponent.h"

#include <algorithm>
#include <cstring>

ZR_SETTING_UINT(g_uTotMottoesPerTrait, "ZR_TOT_MOTTOES_PER_TRAIT", ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UCS2(g_kPresentationScene, "ZR_GAME_PLAYERS_PRESENTATION_SCENE", ZrSettings::CATEGORY_TUNABLE,
                u"Level\\PlayerPresentation\\PlayerPresentationScreen.xml");
ZR_SETTING_UCS2(g_kPresentationCharacter, "ZR_GAME_PLAYERS_PRESENTATION_CHARACTER", ZrSettings::CATEGORY_TUNABLE,
                u"Level\\PlayerPresentation\\PresentationCharacter.xml");
ZR_SETTING_UCS2(g_kPresentationDefinitionsPath, "ZR_GAME_PLAYERS_PRESENTATION_DEFINITIONS_PATH",
                ZrSettings::CATEGORY_TUNABLE, u"Level\\PlayerPresentation\\SceneCombinations.xml");
ZR_SETTING_FLOAT(g_fPresentationSlideShowTime, "PLAYERS_PRESENTATION_SLIDE_SHOW_TIME", ZrSettings::CATEGORY_TUNABLE,
                 5.0f);
ZR_SETTING_FLOAT(g_fPresentationTransitionTimeOut, "PLAYERS_PRESENTATION_TRANSITION_TIME_OUT",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fPresentationCrossfadeDuration, "PLAYERS_PRESENTATION_CROSSFADE_DURATION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);

const char16_t* const ZrPlayersPresentationComponent::DEFAULT_LIGHT_SET =
    u"Level\\PlayerPresentation\\LightingSets\\Default.xml";

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationComponent, "ZrPlayersPresentationComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationComponent, 6, nullptr)

namespace
{
// A present attribute of bounded length.
bool ReadText(const ZrXmlNode* node, const char16_t* name, ZrString16& out)
{
    return node && node->GetAttribute(name, out) && out.Length() <= ZrPlayersPresentationComponent::MAX_TEXT_LENGTH;
}

// Filter 1 presents the newly arrived: the players whose user record the market marked bought and not yet viewed
// (the grounds' toasts clear the mark the next day), or that carries the notice flag.
bool PassesFilter(const ZrPlayerData& player, i32 filter)
{
    const u32 user = player.GetUserPlayerRecord();
    return filter != 1 ||
           (user && (ZrUserPlayersDataTable::GetJustBoughtNotViewed(user) || player.GetUserPlayerData().IsNoticeFlagSet()));
}

// The localized text of the key; empty, with one log line, when there is none, it is no text or it is empty (a
// declared text whose language file was not read). The language files' texts are read with every right: a read
// with the scripts' rights alone of a text that no setting declares ends the process.
ZrString16 LocalizedText(const char* key)
{
    const ZrSettingsRecord* record = ZrSettings::Find(key);
    ZrStringBase16 view;
    if (!record || (record->m_uFlags & ZrSettings::TYPE_MASK) != ZrSettings::TYPE_UCS2 ||
        !ZrSettings::GetValue64(key, ZrSettings::RIGHTS_MASK, &view) || view.IsEmpty()) {
        // Else the board silently draws an empty line.
        ZR_LOG_WARNING("The presentation has no text '%s': its language texts are not loaded.\n", key);
        return ZrString16();
    }
    return ZrString16(view);
}

template <class T>
T* FindNamed(ZrScene* scene, const char* name)
{
    ZrObject* object = scene ? scene->FindObjectByName(ZrString8(name)) : nullptr;
    return ZrRttiKindCast<T>(object);
}

// Entities through their own visibility, other scene objects through the scene object's.
void SetObjectVisible(ZrObject* object, bool visible)
{
    if (!object)
        return;
    if (ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        static_cast<ZrEntity*>(object)->SetVisible(visible);
    else if (ZrSceneObject* sceneObject = ZrSceneObject::DynamicCast(object))
        sceneObject->SetVisible(visible);
}

void SetSceneVisible(ZrScene* scene, bool visible)
{
    if (!scene)
        return;
    for (const ZrRefPtr<ZrObject>& object : scene->GetInstances())
        SetObjectVisible(object.Get(), visible);
}

// The model an object shows: a scene object itself, or an entity's (the scene's "Background_Model" is an entity
// holding its model).
ZrSceneObject* ModelOf(ZrObject* object)
{
    if (ZrSceneObject* sceneObject = ZrSceneObject::DynamicCast(object))
        return sceneObject;
    ZrEntity* entity = object ? ZrRttiKindCast<ZrEntity>(object) : nullptr;
    return entity ? entity->GetSceneObject() : nullptr;
}

// A leaving person stops what he is doing.
void StopPerson(ZrObject* object)
{
    if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrEntity::GetStaticRtti()))
        if (ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(static_cast<ZrEntity*>(object)))
            ai->StopCurrentState(0);
}

const char* const kSwapNames[] = {"Player_Model", "Object_Model", "PlayerInformationModel"};
const u32 kSwapBits[] = {ZrPlayersPresentationComponent::SWAP_PLAYER, ZrPlayersPresentationComponent::SWAP_OBJECT,
                         ZrPlayersPresentationComponent::SWAP_INFORMATION};
} // namespace

//-----------------------------------------------------------------------------
// 1. Players and baking
//-----------------------------------------------------------------------------

void ZrPlayersPresentationComponent::CollectPlayers()
{
    m_vPlayers.clear();
    ZrGameApplication* app = ZrGameApplication::Instance();
    const ZrDbRowRef squad = app ? app->GetUserCurrentSquad() : ZrDbRowRef{0, 0};
    if (!squad.IsEmpty())
        ZrSquadData(squad.m_uRecord).GetPlayers(m_vPlayers);
}

u32 ZrPlayersPresentationComponent::PrepareBaking(ZrTaskContext* context, i32 keptIn,
                                                  std::vector<ZrRefPtr<ZrTexture>>* drawn)
{
    ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (!baking || !AssignPresentations())
        return 0;
    u32 queued = 0;
    for (const ZrPlayerData& player : m_vPlayers) {
        const u32 presentation = player.GetOrCreatePresentation();
        if (!presentation)
            continue;
        const ZrString16 name =
            ZrPlayersPresentationExporter::MakeFileName(ZrPlayersPresentationDataTable::GetFileIndex(presentation));
        if (keptIn != NO_KEPT_SLOT && saves && saves->IsPictureHeldOrSaved(keptIn, name))
            continue;
        ZrPlayersPresentationBakingManager::PresentationData data;
        DescribeBake(player, ZrPlayersPresentationDataTable::GetFileIndex(presentation), data);
        ZrRefPtr<ZrTexture> texture;
        queued += baking->BakePresentation(data, context, drawn ? &texture : nullptr);
        if (drawn && texture)
            drawn->push_back(texture);
    }
    return queued;
}

u32 ZrPlayersPresentationComponent::BakeDuePictures(i32 currentSlot, std::vector<ZrRefPtr<ZrTexture>>* drawn)
{
    ZrRefPtr<ZrPlayersPresentationComponent> presentation(new ZrPlayersPresentationComponent());
    presentation->CollectPlayers();
    return presentation->PrepareBaking(nullptr, currentSlot, drawn);
}

//-----------------------------------------------------------------------------
// 2. Presenting and the scene cache
//-----------------------------------------------------------------------------

bool ZrPlayersPresentationComponent::Present(i32 filter)
{
    m_iFilter = filter;
    const i32 first = NextIndex(NO_PLAYER, filter);
    if (first == NO_PLAYER) {
        ZR_LOG_WARNING("Called the presentation with filter value = %d, but there are no matching players.\n", filter);
        return false;
    }
    GoToPlayer(first, false);
    SetSlideShow(true);
    return true;
}

void ZrPlayersPresentationComponent::ShowPrevious()
{
    const i32 previous = PrevIndex(GetCurrentIndex(), m_iFilter);
    if (m_eState == STATE_IDLE && previous != NO_PLAYER)
        GoToPlayer(previous, true);
}

void ZrPlayersPresentationComponent::ShowNext()
{
    const i32 next = NextIndex(GetCurrentIndex(), m_iFilter);
    if (m_eState == STATE_IDLE && next != NO_PLAYER)
        GoToPlayer(next, true);
}

void ZrPlayersPresentationComponent::SetSlideShow(bool on)
{
    if (m_eState == STATE_IDLE) {
        m_kSlideShowClock.Reset();
        m_kSlideShowClock.SetPaused(!on);
    }
    m_bSlideShow = on;
}

i32 ZrPlayersPresentationComponent::NextIndex(i32 i, i32 filter) const
{
    const i32 count = i32(m_vPlayers.size());
    if (count == 0)
        return NO_PLAYER;
    if (filter == 0)
        return i < 0 ? 0 : (i + 1) % count;
    if (filter != 1)
        return NO_PLAYER;
    for (i32 j = std::max(i + 1, 0); j < count; ++j)
        if (PassesFilter(m_vPlayers[u32(j)], filter))
            return j;
    return NO_PLAYER;
}

i32 ZrPlayersPresentationComponent::PrevIndex(i32 i, i32 filter) const
{
    const i32 count = i32(m_vPlayers.size());
    if (count == 0)
        return NO_PLAYER;
    if (filter == 0)
        return i <= 0 ? count - 1 : i - 1;
    if (filter != 1)
        return NO_PLAYER;
    for (i32 j = (i < 0 ? count : std::min(i, count)) - 1; j >= 0; --j)
        if (PassesFilter(m_vPlayers[u32(j)], filter))
            return j;
    return NO_PLAYER;
}

void ZrPlayersPresentationComponent::GoToPlayer(i32 i, bool animated)
{
    if (i < 0 || i >= i32(m_vPlayers.size()) || i == m_aiCachedIndices[CACHE_CURRENT])
        return;
    PrepareScenes(i);
    // A scene still being left goes now: only one switch runs at a time.
    LeaveOldScene();
    m_kOldScene = m_kCurrentScene;
    m_kOldModule = m_kCurrentModule;
    m_kCurrentScene = m_akCachedScenes[CACHE_CURRENT];
    m_kCurrentModule = nullptr;
    if (animated) {
        m_kSlideShowClock.Reset();
        m_kSlideShowClock.SetPaused(true);
        m_eState = STATE_SWITCH_ANIMATED;
    } else {
        m_eState = STATE_SWITCH_IMMEDIATE;
    }
    const i32 next = NextIndex(i, m_iFilter);
    m_kPlayerChanged.Invoke3(u32(i), u32(i) < u32(PrevIndex(i, m_iFilter)), next == NO_PLAYER || u32(i) > u32(next));
}

void ZrPlayersPresentationComponent::PrepareScenes(i32 i)
{
    if (i == m_aiCachedIndices[CACHE_PREVIOUS]) {
        for (u32 slot : {CACHE_NEXT, CACHE_CURRENT}) {
            m_akCachedScenes[slot] = m_akCachedScenes[slot - 1];
            m_aiCachedIndices[slot] = m_aiCachedIndices[slot - 1];
        }
        m_akCachedScenes[CACHE_PREVIOUS] = nullptr;
        m_aiCachedIndices[CACHE_PREVIOUS] = NO_PLAYER;
    } else if (i == m_aiCachedIndices[CACHE_NEXT]) {
        for (u32 slot : {CACHE_PREVIOUS, CACHE_CURRENT}) {
            m_akCachedScenes[slot] = m_akCachedScenes[slot + 1];
            m_aiCachedIndices[slot] = m_aiCachedIndices[slot + 1];
        }
        m_akCachedScenes[CACHE_NEXT] = nullptr;
        m_aiCachedIndices[CACHE_NEXT] = NO_PLAYER;
    }
    const i32 wanted[CACHE_SLOTS] = {PrevIndex(i, m_iFilter), i, NextIndex(i, m_iFilter)};
    for (u32 slot : {CACHE_CURRENT, CACHE_PREVIOUS, CACHE_NEXT}) {
        if (m_aiCachedIndices[slot] == wanted[slot] && (wanted[slot] == NO_PLAYER || m_akCachedScenes[slot]))
            continue;
        m_aiCachedIndices[slot] = wanted[slot];
        m_akCachedScenes[slot] = wanted[slot] == NO_PLAYER ? ZrRefPtr<ZrScene>() : LoadPlayerScene(wanted[slot]);
    }
}

ZrRefPtr<ZrScene> ZrPlayersPresentationComponent::LoadPlayerScene(i32 i)
{
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    if (!FillSceneParameters(m_vPlayers[u32(i)], *parameters)) {
        ZR_LOG_ERROR("%s", "Cannot setup parameters for the current player.\n");
        return ZrRefPtr<ZrScene>();
    }
    ZrGameStream stream(nullptr, parameters.Get(), ZrGameStream::MODE_LOAD);
    if (!stream.Load(ZrPath(ZrString16(g_kPresentationScene)), false) || !stream.GetScene()) {
        ZR_LOG_ERROR("%s", "Unable to load the presentation scene.\n");
        return ZrRefPtr<ZrScene>();
    }
    ZrObject* model = stream.GetScene()->FindObjectByName(ZrString8("Player_Model"));
    if (ZrEntity* entity = model ? ZrRttiKindCast<ZrEntity>(model) : nullptr)
        ZrPresentationPlayerDress::DressPlayer(entity, m_vPlayers[u32(i)]);
    return ZrRefPtr<ZrScene>(stream.GetScene());
}

bool ZrPlayersPresentationComponent::FillSceneParameters(const ZrPlayerData& player, ZrParameterTable& out)
{
    using T = ZrPlayersPresentationDataTable;
    const u32 record = player.GetPresentation();
    if (!record || !LoadDefinitions())
        return false;
    const auto costume = m_kTraitDefinitions.find(T::GetCharacterIndex(record));
    const auto background = m_kTraitDefinitions.find(T::GetBackgroundIndex(record));
    const auto props = m_kTraitDefinitions.find(T::GetPropsIndex(record));
    if (costume == m_kTraitDefinitions.end() || background == m_kTraitDefinitions.end() ||
        props == m_kTraitDefinitions.end())
        return false;
    out.SetParam(ZrString8("playerModelPath"), ZrString16(g_kPresentationCharacter));
    out.SetParam(ZrString8("playerRowId"), ZrString16(u"0x%1").Arg(player.GetRecord(), 8, 16, u'0'));
    // The face loaders name the player by his slot in the players' table.
    out.SetParam(ZrString8("playerRowIndex"), ZrString16(u"%1").Arg(u32(ZrDataTable::GetRecordIndex(player.GetRecord()))));
    out.SetParam(ZrString8("dressPath"), costume->second.m_strDress);
    out.SetParam(ZrString8("playerName"), player.GetPresentationName());
    out.SetParam(ZrString8("playerPosition"), ZrPlayerData::GetRoleAltLabel(player.GetFirstRole()));
    out.SetParam(ZrString8("playerNumber"), ZrString16(u"%1").Arg(u32(player.GetShirtNumber())));
    out.SetParam(ZrString8("playerTraitsTitle"), LocalizedText("ZR_PLAYERS_PRESENTATION_PERSONALITY"));
    u8 traits[3];
    ZrPersonalityTraitsManager::ReadTraits(player.GetRecord(), traits);
    const char* const traitParameters[3] = {"playerTrait1", "playerTrait2", "playerTrait3"};
    for (u32 k = 0; k < 3; ++k)
        out.SetParam(ZrString8(traitParameters[k]),
                     LocalizedText(ZrPersonalityTraitsManager::GetTraitNameKey(traits[k]).CStr()));
    out.SetParam(ZrString8("propsModelPath"), props->second.m_kPropsPath.ToString16());
    out.SetParam(ZrString8("backgroundTexturePath"), background->second.m_kBackgroundPath.ToString16());
    out.SetParam(ZrString8("lightSetPath"), background->second.m_kLightSetPath.ToString16());
    return true;
}

void ZrPlayersPresentationComponent::DescribeBake(const ZrPlayerData& player, u32 fileIndex,
                                                  ZrPlayersPresentationBakingManager::PresentationData& out)
{
    ZrRefPtr<ZrParameterTable> parameters(new ZrParameterTable());
    if (!FillSceneParameters(player, *parameters)) {
        ZR_LOG_WARNING("%s", "Cannot setup parameters for the current player.\n");
        ZrPlayersPresentationBakingManager::DescribePresentation(player.GetRecord(), fileIndex, out);
        return;
    }
    out.m_kDescription.m_strScene = ZrString16(g_kPresentationScene);
    out.m_kDescription.m_kParameters.clear();
    parameters->ForEach([&out](const auto& name, const auto& value) {
        out.m_kDescription.m_kParameters.emplace_back(name, value);
    });
    // The table's order is its hash's: by name, so that one player is always described alike.
    std::sort(out.m_kDescription.m_kParameters.begin(), out.m_kDescription.m_kParameters.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.first.CStr(), b.first.CStr()) < 0; });
    out.m_uFileIndex = fileIndex;
}

bool ZrPlayersPresentationComponent::LoadDefinitions()
{
    if (m_bDefinitionsLoaded)
        return true;
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root =
        documents ? documents->LoadDocument(ZrPath(ZrString16(g_kPresentationDefinitionsPath))) : ZrRefPtr<ZrXmlNode>();
    m_bDefinitionsLoaded = ReadTraitDefinitions(root.Get(), m_kTraitDefinitions) > 0;
    return m_bDefinitionsLoaded;
}

//-----------------------------------------------------------------------------
// 3. The per-frame states and the transition
//-----------------------------------------------------------------------------

bool ZrPlayersPresentationComponent::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    ZrLevel* level = GetLevel();
    if (!level)
        return false;
    m_kTransitionEffect = new ZrKitEditorTransitionEffectEntity();
    m_kTransitionEffect->m_kEffectSwap.Add(ZrDelegate(this, &OnEffectSwap));
    m_kTransitionEffect->m_kEffectFinished.Add(ZrDelegate(this, &OnEffectFinished));
    level->Attach(m_kTransitionEffect.Get());
    m_kSlideShowClock.SetPaused(!m_bSlideShow);
    m_kTransitionClock.SetPaused(true);
    SubscribeEvents(true);
    return true;
}

bool ZrPlayersPresentationComponent::OnTargetDetach(bool bulk)
{
    SubscribeEvents(false);
    if (m_kTransitionEffect) {
        m_kTransitionEffect->m_kEffectSwap.Remove(ZrDelegate(this, &OnEffectSwap));
        m_kTransitionEffect->m_kEffectFinished.Remove(ZrDelegate(this, &OnEffectFinished));
        if (ZrLevel* level = GetLevel())
            level->Detach(m_kTransitionEffect.Get());
        m_kTransitionEffect = nullptr;
    }
    LeaveOldScene();
    m_kOldScene = m_kCurrentScene;
    m_kOldModule = m_kCurrentModule;
    LeaveOldScene();
    m_kCurrentScene = nullptr;
    m_kCurrentModule = nullptr;
    if (m_kCrossfade) {
        m_kCrossfade->m_kFinished.Remove(ZrDelegate(this, &OnCrossfadeFinished));
        m_kCrossfade = nullptr;
    }
    for (u32 slot = 0; slot < CACHE_SLOTS; ++slot) {
        m_akCachedScenes[slot] = nullptr;
        m_aiCachedIndices[slot] = NO_PLAYER;
    }
    m_eState = STATE_IDLE;
    m_uSwapFlags = 0;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrPlayersPresentationComponent::SubscribeEvents(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || m_bEventsSubscribed == subscribe)
        return;
    const struct
    {
        ZrEventId* m_pEvent;
        void (*m_pHandler)(void*, const ZrEventMessage&);
    } handlers[] = {{&g_kEventGamePresentationSlideShow, &OnSlideShowEvent},
                    {&g_kEventGamePresentationPrevPlayer, &OnPrevPlayerEvent},
                    {&g_kEventGamePresentationNextPlayer, &OnNextPlayerEvent}};
    for (const auto& handler : handlers) {
        if (subscribe)
            events->Subscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
        else
            events->Unsubscribe(handler.m_pEvent, ZrEventDelegate{this, handler.m_pHandler});
    }
    m_bEventsSubscribed = subscribe;
}

void ZrPlayersPresentationComponent::Update(ZrUpdateContext& context)
{
    const f32 dt = context.GetUpdateTimeDelta();
    m_kSlideShowClock.Advance(dt);
    m_kTransitionClock.Advance(dt);
    // The board opened in an earlier update shows once its movie has drawn into its texture.
    if (m_kCurrentModule)
        if (auto* information = FindNamed<ZrPlayersPresentationInformation>(m_kCurrentScene.Get(), "PlayerInformation"))
            information->RefreshMeshes();
    if (m_kCrossfade && m_bCrossfadeStarted && m_kCrossfade->IsRunning())
        m_kCrossfade->Update(context);

    // The per-frame step.
    if (m_eState == STATE_IDLE) {
        if (m_bSlideShow && m_kSlideShowClock.GetSeconds() >= g_fPresentationSlideShowTime) {
            const i32 next = NextIndex(GetCurrentIndex(), m_iFilter);
            if (next == NO_PLAYER)
                SetSlideShow(false);
            else
                GoToPlayer(next, true);
        }
        // The costume pose starts again whenever the player is back on his feet.
        if (m_eState == STATE_IDLE && IsPlayerStanding())
            PlayTraitAnimation();
    } else if (m_eState == STATE_TRANSITION) {
        if (m_iPendingParts <= 0 || m_kTransitionClock.GetSeconds() >= g_fPresentationTransitionTimeOut) {
            m_kTransitionClock.Reset();
            m_kTransitionClock.SetPaused(true);
            m_eState = STATE_TRANSITION_FINISHED;
        }
    }

    // The late step.
    switch (m_eState) {
    case STATE_SWITCH_ANIMATED:
        EnterCurrentScene(context);
        m_kTransitionClock.Reset();
        m_kTransitionClock.SetPaused(false);
        // The transition's parts may end as they start (nothing drawn): the state that counts their ends comes
        // first.
        m_eState = STATE_TRANSITION;
        if (m_kOldScene) {
            SetSceneVisible(m_kCurrentScene.Get(), false);
            StartTransition();
        }
        break;
    case STATE_TRANSITION: MoveSwappedObjects(); break;
    case STATE_TRANSITION_FINISHED:
        m_iPendingParts = 0;
        // Parts that swap and end in one step leave their swaps to here.
        MoveSwappedObjects();
        LeaveOldScene();
        SetSceneVisible(m_kCurrentScene.Get(), true);
        BackToIdle();
        break;
    case STATE_SWITCH_IMMEDIATE:
        LeaveOldScene();
        EnterCurrentScene(context);
        PlayTraitAnimation();
        if (auto* information = FindNamed<ZrPlayersPresentationInformation>(m_kCurrentScene.Get(), "PlayerInformation"))
            information->ShowOpened(true);
        BackToIdle();
        break;
    case STATE_IDLE: break;
    }
}

void ZrPlayersPresentationComponent::EnterCurrentScene(ZrUpdateContext& context)
{
    ZrLevel* level = GetLevel();
    if (!level || !m_kCurrentScene || m_kCurrentModule)
        return;
    level->AttachLoadedScene(m_kCurrentScene.Get(), nullptr, &m_kCurrentModule);
    ListenToInformation(m_kCurrentScene.Get(), true);
    if (ZrCamera* camera = FindNamed<ZrCamera>(m_kCurrentScene.Get(), "PresentationScreenCamera")) {
        // The scene's own lens, in the display's shape: a scene written for another shape is never stretched.
        const ZrRendererManager* renderer = ZrRendererManager::Get();
        const f32 aspect = renderer && renderer->GetAspectRatio() > 0.0f ? renderer->GetAspectRatio()
                                                                         : camera->GetAspectRatio();
        ZrCamera::SetPerspective(camera, camera->GetVerticalFov(), aspect, camera->GetNear(), camera->GetFar());
        level->SetActiveCamera(camera);
        context.SetCamera(camera);
    }
}

void ZrPlayersPresentationComponent::LeaveOldScene()
{
    if (m_kOldScene && m_kOldModule) {
        ListenToInformation(m_kOldScene.Get(), false);
        StopPerson(m_kOldScene->FindObjectByName(ZrString8("Player_Model")));
        if (ZrLevel* level = GetLevel())
            level->DetachModule(m_kOldModule.Get());
    }
    m_kOldScene = nullptr;
    m_kOldModule = nullptr;
}

void ZrPlayersPresentationComponent::StartTransition()
{
    m_iPendingParts = 0;
    ZrObject* oldBackground = m_kOldScene->FindObjectByName(ZrString8("Background_Model"));
    ZrObject* newBackground = m_kCurrentScene->FindObjectByName(ZrString8("Background_Model"));
    if (m_kCrossfade)
        m_kCrossfade->m_kFinished.Remove(ZrDelegate(this, &OnCrossfadeFinished));
    m_kCrossfade = nullptr;
    ZrSceneObject* leaving = ModelOf(oldBackground);
    ZrSceneObject* arriving = ModelOf(newBackground);
    if (leaving && arriving) {
        m_kCrossfade = new ZrCrossfadeEffect(leaving, arriving);
        m_kCrossfade->SetDuration(g_fPresentationCrossfadeDuration);
        m_kCrossfade->m_kFinished.Add(ZrDelegate(this, &OnCrossfadeFinished));
        m_bCrossfadeStarted = false;
        ++m_iPendingParts;
    }
    for (const char* light : {"Sun", "Ambient", "Spot"})
        SetObjectVisible(m_kCurrentScene->FindObjectByName(ZrString8(light)), true);
    if (auto* information = FindNamed<ZrPlayersPresentationInformation>(m_kOldScene.Get(), "PlayerInformation")) {
        ++m_iPendingParts;
        information->PlayOpening(false);
    }
    // Every part is counted before the effect starts: its swap starts the crossfade.
    if (m_kTransitionEffect) {
        ++m_iPendingParts;
        m_kTransitionEffect->Play();
    }
}

void ZrPlayersPresentationComponent::MoveSwappedObjects()
{
    for (u32 k = 0; k < 3; ++k) {
        if (!(m_uSwapFlags & kSwapBits[k]))
            continue;
        ZrObject* old = m_kOldScene ? m_kOldScene->FindObjectByName(ZrString8(kSwapNames[k])) : nullptr;
        StopPerson(old);
        SetObjectVisible(old, false);
        SetObjectVisible(m_kCurrentScene ? m_kCurrentScene->FindObjectByName(ZrString8(kSwapNames[k])) : nullptr,
                         true);
        if (kSwapBits[k] == SWAP_INFORMATION)
            if (auto* information =
                    FindNamed<ZrPlayersPresentationInformation>(m_kCurrentScene.Get(), "PlayerInformation"))
                information->PlayOpening(true);
    }
    m_uSwapFlags = 0;
}

void ZrPlayersPresentationComponent::BackToIdle()
{
    m_kSlideShowClock.Reset();
    m_kSlideShowClock.SetPaused(!m_bSlideShow);
    m_kTransitionClock.Reset();
    m_kTransitionClock.SetPaused(true);
    m_eState = STATE_IDLE;
}

bool ZrPlayersPresentationComponent::IsPlayerStanding() const
{
    // Looked up when asked: every switch brings another scene, with a player of its own.
    ZrEntity* player = m_kCurrentModule ? FindNamed<ZrEntity>(m_kCurrentScene.Get(), "Player_Model") : nullptr;
    const ZrPersonAnimationComponent* animation = player ? ZrPersonAnimationComponent::FindIn(player) : nullptr;
    return animation && animation->IsStanding();
}

void ZrPlayersPresentationComponent::PlayTraitAnimation()
{
    const i32 index = GetCurrentIndex();
    if (index < 0 || u32(index) >= m_vPlayers.size() || !m_kCurrentScene)
        return;
    const u32 record = m_vPlayers[u32(index)].GetPresentation();
    const auto costume =
        record ? m_kTraitDefinitions.find(ZrPlayersPresentationDataTable::GetCharacterIndex(record))
               : m_kTraitDefinitions.end();
    ZrEntity* player = FindNamed<ZrEntity>(m_kCurrentScene.Get(), "Player_Model");
    ZrPersonAiComponent* ai = player ? ZrPersonAiComponent::FindIn(player) : nullptr;
    if (costume == m_kTraitDefinitions.end() || !ai)
        return;
    ai->RunAnimation(ZrLabel8(ZrToUtf8(costume->second.m_strAnimation)),
                     ZrLabel8(ZrToUtf8(costume->second.m_strAnimationState)));
}

void ZrPlayersPresentationComponent::OnEffectSwap(void* object)
{
    ZrPlayersPresentationComponent* self = static_cast<ZrPlayersPresentationComponent*>(object);
    self->m_uSwapFlags |= SWAP_PLAYER | SWAP_OBJECT;
    self->PlayTraitAnimation();
    // The crossfade starts when the transition entity covers the screen: the level's object transitions run it,
    // else the component's own update.
    if (!self->m_kCrossfade)
        return;
    ZrObjectTransitionComponent* transitions = ZrObjectTransitionComponent::FindInLevel(self->GetLevel());
    if (transitions && transitions->AddTransition(self->m_kCrossfade.Get()))
        return;
    self->m_kCrossfade->Start();
    self->m_bCrossfadeStarted = true;
}

// The old board's "closed" swaps the boards; the new board's "opened" ends the part the old board counted.
void ZrPlayersPresentationComponent::ListenToInformation(ZrScene* scene, bool subscribe)
{
    auto* information = FindNamed<ZrPlayersPresentationInformation>(scene, "PlayerInformation");
    if (!information)
        return;
    const ZrDelegate finished(this, &OnInformationFinished);
    const ZrDelegate swap(this, &OnInformationSwap);
    if (subscribe) {
        information->m_kOnOpened.Add(finished);
        information->m_kOnClosed.Add(swap);
    } else {
        information->m_kOnOpened.Remove(finished);
        information->m_kOnClosed.Remove(swap);
    }
}

void ZrPlayersPresentationComponent::OnInformationFinished(void* object)
{
    ZrPlayersPresentationComponent* self = static_cast<ZrPlayersPresentationComponent*>(object);
    if (self->m_eState == STATE_TRANSITION)
        --self->m_iPendingParts;
}

void ZrPlayersPresentationComponent::OnInformationSwap(void* object)
{
    ZrPlayersPresentationComponent* self = static_cast<ZrPlayersPresentationComponent*>(object);
    if (self->m_eState == STATE_TRANSITION)
        self->m_uSwapFlags |= SWAP_INFORMATION;
}

void ZrPlayersPresentationComponent::OnEffectFinished(void* object)
{
    ZrPlayersPresentationComponent* self = static_cast<ZrPlayersPresentationComponent*>(object);
    if (self->m_eState == STATE_TRANSITION)
        --self->m_iPendingParts;
}

void ZrPlayersPresentationComponent::OnCrossfadeFinished(void* object)
{
    ZrPlayersPresentationComponent* self = static_cast<ZrPlayersPresentationComponent*>(object);
    if (self->m_eState == STATE_TRANSITION)
        --self->m_iPendingParts;
    // Kept until the next transition: releasing it here would free the list that is telling its end.
    self->m_kCrossfade->m_kFinished.Remove(ZrDelegate(self, &OnCrossfadeFinished));
}

void ZrPlayersPresentationComponent::OnPrevPlayerEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlayersPresentationComponent*>(object)->ShowPrevious();
}

void ZrPlayersPresentationComponent::OnNextPlayerEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrPlayersPresentationComponent*>(object)->ShowNext();
}

void ZrPlayersPresentationComponent::OnSlideShowEvent(void* object, const ZrEventMessage& message)
{
    static_cast<ZrPlayersPresentationComponent*>(object)->SetSlideShow(message.GetParameter() != 0);
}

//-----------------------------------------------------------------------------
// 4. Trait definitions and assignment
//-----------------------------------------------------------------------------

u32 ZrPlayersPresentationComponent::ReadTraitDefinitions(const ZrXmlNode* root, TraitDefinitions& out)
{
    out.clear();
    const u32 count = root ? std::min(root->GetChildCount(), MAX_TRAIT_ELEMENTS) : 0;
    for (u32 i = 0; i < count; ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        const ZrString8 element = ZrToUtf8(node->GetName());
        if (element != "trait") {
            ZR_LOG_WARNING("Invalid top-level node '%s'.\n", element.CStr());
            continue;
        }
        ZrString16 name;
        if (!ReadText(node, u"name", name)) {
            ZR_LOG_WARNING("%s", "Trait node is missing the name attribute.\n");
            continue;
        }
        const ZrString8 trait = ZrToUtf8(name);
        ZrPersonalityTraitsManager::Traits id = ZrPersonalityTraitsManager::NIL;
        if (!ZrPersonalityTraitsManager::ParseTraitName(trait, &id) || u32(id) >= TRAIT_IDS) {
            ZR_LOG_WARNING("Invalid trait name '%s'.\n", trait.CStr());
            continue;
        }
        const ZrXmlNode* player = node->FindChild(ZrConstString16(u"player"));
        const ZrXmlNode* prop = node->FindChild(ZrConstString16(u"prop"));
        const ZrXmlNode* background = node->FindChild(ZrConstString16(u"background"));
        TraitDefinition definition;
        ZrString16 props;
        ZrString16 picture;
        const char* missing = nullptr;
        if (!player)
            missing = "Trait '%s': player node is missing.\n";
        else if (!ReadText(player, u"dress", definition.m_strDress))
            missing = "Trait '%s': player node is missing the dress row attribute.\n";
        else if (!ReadText(player, u"animation", definition.m_strAnimation))
            missing = "Trait '%s': player node is missing mandatory animation attribute.\n";
        else if (!prop)
            missing = "Trait '%s': prop node is missing.\n";
        else if (!ReadText(prop, u"path", props))
            missing = "Trait '%s': prop node is missing the mandatory path attribute.\n";
        else if (!background)
            missing = "Trait '%s': background node is missing.\n";
        else if (!ReadText(background, u"path", picture))
            missing = "Trait '%s': background node is missing the mandatory path attribute.\n";
        if (missing) {
            ZR_LOG_WARNING(missing, trait.CStr());
            continue;
        }
        if (!ReadText(player, u"animation_state", definition.m_strAnimationState))
            definition.m_strAnimationState = ZrString16(u"default");
        ZrString16 time;
        f32 seconds = 0.0f;
        if (ReadText(player, u"snapshot_time", time) && time.ToFloat(&seconds) && seconds == seconds)
            definition.m_fSnapshotTime = seconds;
        definition.m_kPropsPath = ZrPath(props);
        definition.m_kBackgroundPath = ZrPath(picture);
        ZrString16 lightSet;
        definition.m_kLightSetPath =
            ZrPath(ReadText(background, u"light_set", lightSet) ? lightSet : ZrString16(DEFAULT_LIGHT_SET));
        out[u32(id)] = definition;
    }
    return u32(out.size());
}

bool ZrPlayersPresentationComponent::ChooseTraits(const TraitUsage& usage, const u8 traits[3], u8 out[3])
{
    bool found = false;
    u32 best = 0;
    for (u32 a = 0; a < 3; ++a) {
        for (u32 b = 0; b < 3; ++b) {
            for (u32 c = 0; c < 3; ++c) {
                const u8 costume = traits[a], background = traits[b], props = traits[c];
                if (costume == background || costume == props || background == props || costume >= TRAIT_IDS ||
                    background >= TRAIT_IDS || props >= TRAIT_IDS)
                    continue;
                const u32 cost = usage[costume][0] + usage[background][1] + usage[props][2];
                if (!found || cost < best) {
                    found = true;
                    best = cost;
                    out[0] = costume;
                    out[1] = background;
                    out[2] = props;
                }
            }
        }
    }
    return found;
}

void ZrPlayersPresentationComponent::ReuseTraits(const u8 traits[3], u8 out[3])
{
    // A player of one vice-related trait (the others of groups without sets) would otherwise stand in NIL's
    // background and lighting, the same for everyone.
    u8 usable[3];
    u32 count = 0;
    for (u32 k = 0; k < 3; ++k) {
        const u8 trait = traits[k];
        if (trait == ZrPersonalityTraitsManager::NIL || trait >= TRAIT_IDS ||
            std::find(usable, usable + count, trait) != usable + count)
            continue;
        usable[count++] = trait;
    }
    for (u32 k = 0; k < 3; ++k)
        out[k] = count ? usable[k % count] : u8(ZrPersonalityTraitsManager::NIL);
}

ZrString8 ZrPlayersPresentationComponent::MakeMottoKey(u32 trait, u32 number)
{
    const char* name = ZrPersonalityTraitsManager::GetTraitName(trait);
    if (number >= g_uTotMottoesPerTrait || trait >= TRAIT_IDS || !name)
        return ZrString8();
    ZrString8 key("ZR_PLAYERS_PRESENTATION_MOTTO_");
    for (const char* c = name; *c; ++c)
        key.AppendChar(char(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
    key.AppendChar('_');
    key.Append(ZrString8("%1").Arg(number + 1, 2, 10, '0'));
    return key;
}

bool ZrPlayersPresentationComponent::GetMotto(u32 record, ZrString16& motto, ZrString16& signature)
{
    motto.Clear();
    signature.Clear();
    if (!record || !ZrPlayersPresentationDataTable::GetBound())
        return false;
    const ZrString8 key = MakeMottoKey(ZrPlayersPresentationDataTable::GetMottoIndex1(record),
                                       ZrPlayersPresentationDataTable::GetMottoIndex2(record));
    if (key.IsEmpty())
        return false;
    ZrString8 signed_(key);
    signed_.Append(ZrString8("_SIGN"));
    if (!ZrSettings::Find(key.CStr()) || !ZrSettings::Find(signed_.CStr()))
        return false;
    motto = LocalizedText(key.CStr());
    signature = LocalizedText(signed_.CStr());
    return true;
}

bool ZrPlayersPresentationComponent::AssignPresentations()
{
    if (m_vPlayers.empty())
        CollectPlayers();
    if (m_vPlayers.empty()) {
        ZR_LOG_WARNING("%s", "The user current squad is not valid.\n");
        return false;
    }
    using T = ZrPlayersPresentationDataTable;
    TraitUsage usage = {};
    std::vector<const ZrPlayerData*> unassigned;
    for (const ZrPlayerData& player : m_vPlayers) {
        if (const u32 record = player.GetPresentation()) {
            const u32 chosen[3] = {T::GetCharacterIndex(record), T::GetBackgroundIndex(record), T::GetPropsIndex(record)};
            for (u32 k = 0; k < 3; ++k)
                usage[chosen[k] < TRAIT_IDS ? chosen[k] : 0][k] += 1;
        } else {
            unassigned.push_back(&player);
        }
    }
    for (const ZrPlayerData* player : unassigned) {
        const u32 record = player->GetOrCreatePresentation();
        u8 traits[3];
        ZrPersonalityTraitsManager::ReadTraits(player->GetRecord(), traits);
        if (!record)
            continue;
        u8 chosen[3];
        if (!ChooseTraits(usage, traits, chosen))
            ReuseTraits(traits, chosen);
        for (u32 k = 0; k < 3; ++k)
            usage[chosen[k]][k] += 1;
        T::SetCharacterIndex(record, chosen[0]);
        T::SetBackgroundIndex(record, chosen[1]);
        T::SetPropsIndex(record, chosen[2]);
        T::SetMottoIndex1(record, chosen[0]);
        T::SetMottoIndex2(record, 0);
    }
    return true;
}
