// ZrPlayersPresentationComponent: the level component that presents the user squad's players one at a time, each in
// a small scene loaded from the presentation's scene description with his parameters, and prepares every player's
// presentation picture for the save slot. It keeps the scenes of the previous, current and next player loaded,
// switches between them through a transition (the transition effect entity and a crossfade of the backgrounds, each
// part telling its end, the whole bounded by a time-out) and runs the slide show on its own clock. The person
// animation of the presented player comes with the animation subsystem.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "app/ZrTexture.h"
#include "game/flow/ZrBakingManagers.h"
#include "scene/ZrClock.h"
#include "scene/ZrComponent.h"
#include "scene/ZrScene.h"
#include "screens/frontend/ZrCrossfadeEffect.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include <map>
#include <vector>

class ZrEventMessage;
class ZrParameterTable;
class ZrTaskContext;
class ZrXmlNode;

class ZrPlayersPresentationComponent : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The presented player's position.
    static constexpr i32 NO_PLAYER = -1;
    // Trait ids 0 (NIL) to 24 (BOOZER) have presentation sets.
    static constexpr u32 TRAIT_IDS = 25;
    // Bounds of the outside input: the definitions considered and the length of a text.
    static constexpr u32 MAX_TRAIT_ELEMENTS = 256;
    static constexpr u32 MAX_TEXT_LENGTH = 260;
    static const char16_t* const DEFAULT_LIGHT_SET;

    // The set a trait gives a player: the costume and pose, the props, the background and its lighting.
    struct TraitDefinition
    {
        ZrString16 m_strDress;
        ZrString16 m_strAnimation;
        ZrString16 m_strAnimationState;
        f32 m_fSnapshotTime = 0.0f;
        ZrPath m_kPropsPath;
        ZrPath m_kBackgroundPath;
        ZrPath m_kLightSetPath;
    };
    using TraitDefinitions = std::map<u32, TraitDefinition>;
    // Per trait id: how often it gives the costume, the background and the props.
    using TraitUsage = u32[TRAIT_IDS][3];

    // The "trait" elements of the scene combinations (a root of any name); an invalid one is skipped with its
    // warning. The count of definitions read.
    static u32 ReadTraitDefinitions(const ZrXmlNode* root, TraitDefinitions& out);
    // The least used ordered choice of three distinct traits of the player as costume, background and props (the
    // first of equal cost, trying his first, second, third trait at each place); false when he has no three
    // distinct traits below TRAIT_IDS.
    static bool ChooseTraits(const TraitUsage& usage, const u8 traits[3], u8 out[3]);
    // For a player without three such traits: his distinct traits that have sets (1 to TRAIT_IDS - 1), in his order,
    // take costume, background and props in turn, so that the one he has themes the whole set (its lighting too);
    // NIL's set at every place when he has none.
    static void ReuseTraits(const u8 traits[3], u8 out[3]);
    // "ZR_PLAYERS_PRESENTATION_MOTTO_<TRAIT>_<number + 1, two digits>"; empty for a number of
    // ZR_TOT_MOTTOES_PER_TRAIT or more.
    static ZrString8 MakeMottoKey(u32 trait, u32 number);
    // The motto of a presentation record (its trait and motto number) and its signature (the key with "_SIGN");
    // false, both empty, when the record has no valid motto or either text is missing.
    static bool GetMotto(u32 record, ZrString16& motto, ZrString16& signature);
    // Every squad player without a presentation record gets one from ChooseTraits (else ReuseTraits); false without
    // players.
    bool AssignPresentations();

    // The players of the user's current squad, in the squad's order.
    void CollectPlayers();
    // Another list of players (a part of the squad); before anything is presented.
    void SetPlayers(const std::vector<ZrPlayerData>& players) { m_vPlayers = players; }
    // One presentation picture per player (its presentation record made when missing), exported for the next save;
    // the count of bakes queued.
    // keptIn: a save slot whose pictures (and those waiting for the next save) are not baked again; drawn (when
    // given) receives the textures of the drawn bakes.
    u32 PrepareBaking(ZrTaskContext* context, i32 keptIn = NO_KEPT_SLOT,
                      std::vector<ZrRefPtr<ZrTexture>>* drawn = nullptr);
    static constexpr i32 NO_KEPT_SLOT = -1;
    // The pictures of the new players' presentation that a day's end makes due, baked before that day's save so
    // that the save holds them (with the presentation records they are named after): a career stopped on that day
    // and continued has them as one that went on does. The pictures already in the slot or waiting are kept.
    // drawn (when given) receives the textures of the drawn bakes, which the save waits for.
    static u32 BakeDuePictures(i32 currentSlot, std::vector<ZrRefPtr<ZrTexture>>* drawn = nullptr);
    // Shows the first player that passes the filter (0 every player, 1 the newly arrived) at once and turns the
    // slide show on; false with a warning when none passes.
    bool Present(i32 filter);
    // The previous and next player events: only while idle, animated.
    void ShowPrevious();
    void ShowNext();
    void SetSlideShow(bool on);

    // The player after (before) index i that passes the filter; i = NO_PLAYER starts from the first (last). Filter 0
    // wraps; filter 1 does not. NO_PLAYER for an empty list, no match or another filter value.
    i32 NextIndex(i32 i, i32 filter) const;
    i32 PrevIndex(i32 i, i32 filter) const;
    // Nothing when i is presented already; else its scene (loaded into the cache with its neighbours') becomes the
    // current one, and the switch runs at the next update, animated or at once.
    void GoToPlayer(i32 i, bool animated);

    // The scene parameters of a player; false (logged) without his presentation record or the definition of one of
    // his chosen traits.
    bool FillSceneParameters(const ZrPlayerData& player, ZrParameterTable& out);
    // A player's picture as the presentation shows him: its scene (with its camera, lights and backdrop) and his
    // parameters; without them only the scene's player row, which the bake's placeholder still writes.
    void DescribeBake(const ZrPlayerData& player, u32 fileIndex, ZrPlayersPresentationBakingManager::PresentationData& out);
    // The scene combinations of ZR_GAME_PLAYERS_PRESENTATION_DEFINITIONS_PATH, read once; false when none is valid.
    bool LoadDefinitions();

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The clocks, then the state's per-frame step, then its late step.
    void Update(ZrUpdateContext& context) override;

    enum EState : u32
    {
        STATE_IDLE = 0,
        STATE_SWITCH_ANIMATED = 1,
        STATE_TRANSITION = 2,
        STATE_TRANSITION_FINISHED = 3,
        STATE_SWITCH_IMMEDIATE = 4,
    };
    // The named objects moved from the old scene to the new one during a transition.
    static constexpr u32 SWAP_PLAYER = 1;
    static constexpr u32 SWAP_OBJECT = 2;
    static constexpr u32 SWAP_INFORMATION = 8;
    // The cache's slots.
    enum ECacheSlot : u32
    {
        CACHE_PREVIOUS = 0,
        CACHE_CURRENT = 1,
        CACHE_NEXT = 2,
        CACHE_SLOTS = 3,
    };

    const std::vector<ZrPlayerData>& GetPlayers() const { return m_vPlayers; }
    i32 GetCurrentIndex() const { return m_aiCachedIndices[CACHE_CURRENT]; }
    bool IsSlideShowOn() const { return m_bSlideShow; }
    EState GetState() const { return m_eState; }
    i32 GetCachedIndex(u32 slot) const { return slot < CACHE_SLOTS ? m_aiCachedIndices[slot] : NO_PLAYER; }
    ZrScene* GetCachedScene(u32 slot) const { return slot < CACHE_SLOTS ? m_akCachedScenes[slot].Get() : nullptr; }
    ZrScene* GetCurrentScene() const { return m_kCurrentScene.Get(); }
    ZrScene* GetOldScene() const { return m_kOldScene.Get(); }
    bool IsCurrentSceneEntered() const { return m_kCurrentModule.Get() != nullptr; }
    i32 GetPendingParts() const { return m_iPendingParts; }
    f32 GetSlideShowSeconds() const { return m_kSlideShowClock.GetSeconds(); }
    ZrKitEditorTransitionEffectEntity* GetTransitionEffect() const { return m_kTransitionEffect.Get(); }
    const TraitDefinitions& GetTraitDefinitions() const { return m_kTraitDefinitions; }

    // Told with (the player's index in GetPlayers, is first, is last) when the presented player changes.
    ZrDelegateList m_kPlayerChanged;

private:
    void PrepareScenes(i32 i);
    ZrRefPtr<ZrScene> LoadPlayerScene(i32 i);
    void EnterCurrentScene(ZrUpdateContext& context);
    void LeaveOldScene();
    void StartTransition();
    void MoveSwappedObjects();
    void BackToIdle();
    // The costume trait's animation in its state on the current scene's "Player_Model", through its person AI.
    void PlayTraitAnimation();
    // The current scene's "Player_Model" reports a standing pose through its person animation component.
    bool IsPlayerStanding() const;
    void SubscribeEvents(bool subscribe);

    static void OnEffectSwap(void* object);
    static void OnEffectFinished(void* object);
    // The "PlayerInformation" board of a scene: its closing animation's end and middle.
    static void OnInformationFinished(void* object);
    static void OnInformationSwap(void* object);
    // Listens to the scene's board (subscribe) or stops.
    void ListenToInformation(ZrScene* scene, bool subscribe);
    static void OnCrossfadeFinished(void* object);
    static void OnPrevPlayerEvent(void* object, const ZrEventMessage& message);
    static void OnNextPlayerEvent(void* object, const ZrEventMessage& message);
    static void OnSlideShowEvent(void* object, const ZrEventMessage& message);

    std::vector<ZrPlayerData> m_vPlayers;
    TraitDefinitions m_kTraitDefinitions;
    ZrClock m_kSlideShowClock;
    ZrClock m_kTransitionClock;
    ZrRefPtr<ZrScene> m_akCachedScenes[CACHE_SLOTS];
    i32 m_aiCachedIndices[CACHE_SLOTS] = {NO_PLAYER, NO_PLAYER, NO_PLAYER};
    // A scene is in the level while its module is held.
    ZrRefPtr<ZrScene> m_kCurrentScene;
    ZrRefPtr<ZrLinkProvider::Module> m_kCurrentModule;
    ZrRefPtr<ZrScene> m_kOldScene;
    ZrRefPtr<ZrLinkProvider::Module> m_kOldModule;
    ZrRefPtr<ZrKitEditorTransitionEffectEntity> m_kTransitionEffect;
    ZrRefPtr<ZrCrossfadeEffect> m_kCrossfade;
    // Set when the transition entity started the crossfade: only then does the update run it.
    bool m_bCrossfadeStarted = false;
    i32 m_iPendingParts = 0;
    i32 m_iFilter = 0;
    EState m_eState = STATE_IDLE;
    u32 m_uSwapFlags = 0;
    bool m_bSlideShow = false;
    bool m_bDefinitionsLoaded = false;
    bool m_bEventsSubscribed = false;
};
