// ZrPlayersPresentationComponent: the level component that presents the user squad's players one at a time and
// prepares every player's presentation picture for the save slot. Least form: the squad's players, the baking of
// their pictures into the current slot, the filter of the presentation and the previous / next moves; the themed
// scenes, traits, transitions and slide show come with the presentation scenes.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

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
    // "ZR_PLAYERS_PRESENTATION_MOTTO_<TRAIT>_<number + 1, two digits>"; empty for a number of
    // ZR_TOT_MOTTOES_PER_TRAIT or more.
    static ZrString8 MakeMottoKey(u32 trait, u32 number);
    // Every squad player without a presentation record gets one from ChooseTraits; false without players.
    bool AssignPresentations();

    // The players of the user's current squad, in the squad's order.
    void CollectPlayers();
    // One presentation picture per player (its presentation record made when missing), exported into the current
    // slot; the count of bakes queued.
    u32 PrepareBaking(ZrTaskContext* context);
    // Shows the first player that passes the filter (0 every player); false with a warning when none does.
    bool Present(i32 filter);
    // Moves by one player, wrapping; ignored while no player is presented.
    void ShowPrevious() { Move(-1); }
    void ShowNext() { Move(1); }

    const std::vector<ZrPlayerData>& GetPlayers() const { return m_vPlayers; }
    i32 GetCurrentIndex() const { return m_iCurrent; }
    bool IsSlideShowOn() const { return m_bSlideShow; }

private:
    void Move(i32 step);

    std::vector<ZrPlayerData> m_vPlayers;
    i32 m_iCurrent = NO_PLAYER;
    i32 m_iFilter = 0;
    bool m_bSlideShow = false;
};
