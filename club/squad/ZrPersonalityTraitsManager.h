// ZrPersonalityTraitsManager: the three personality traits of every player (stored with his Players row) and which
// of them the user has discovered: the chance discoveries, the trait name keys, and the planners' message when a
// club rule was applied.
#pragma once

#include "core/ZrString.h"
#include "rtti/ZrRttiGenericType.h"
#include "scene/ZrComponent.h"

class ZrEventMessage;
class ZrPlayerBaseEntity;
class ZrUserPlayer;

class ZrPersonalityTraitsManager : public ZrLevelComponent
{
public:
    enum Traits : u32
    {
        NIL = 0, WARM_HEARTED = 1, SEDUCER = 2, APPRECIATIVE = 3, DOMINANT = 4, FRIENDLY = 5, OUTGOING = 6,
        SOPHISTICATED = 7, FITNESS_BUFF = 8, MISER = 9, FIDGETY = 10, FOCUSED = 11, TEETOTAL = 12, COLD_HEARTED = 13,
        SHY = 14, UNGRATEFUL = 15, RESERVED = 16, UNFRIENDLY = 17, QUIET = 18, GOURMET = 19, GREEDY = 20,
        MONEY_BURNER = 21, CON_MAN = 22, WINE_STEWARD = 23, BOOZER = 24, VICES_TOTAL = 25, FEARFUL = 26,
        FORCEFUL = 27, CLASSY = 28, SOCIABLE = 29, CREATIVE = 30, KIND = 31, TEMPERAMENTAL = 32, TALKATIVE = 33,
        BRAVE = 34, GENTLE = 35, RETIRING = 36, PRACTICAL = 37, UNKIND = 38, SIMPLE = 39, CALM = 40, WITHDRAWN = 41,
        RELATIONSHIPS_TOTAL = 42, PRECISE = 43, FORGIVING = 44, DISCIPLINED = 45, ACTIVE = 46, WIDE_INTERESTS = 47,
        RESPONSIBLE = 48, SELF_PITYING = 49, COOPERATIVE = 50, TOUCHY = 51, MOODY = 52, EASYGOING = 53,
        FAULT_FINDING = 54, UNDISCIPLINED = 55, LAZY = 56, NARROW_INTERESTS = 57, IRRESPONSIBLE = 58,
        BROAD_SHOULDERED = 59, SELFISH = 60, PATIENT = 61, UNEMOTIONAL = 62, PROFESSIONAL_TOTAL = 63,
    };
    static constexpr u32 TRAIT_COUNT = 64;

    ZrPersonalityTraitsManager();
    ~ZrPersonalityTraitsManager() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static ZrPersonalityTraitsManager* FindInLevel(const ZrComponentsTarget* level);
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    // The three stored traits of a Players record; a value that is no trait reads NIL (one line).
    static void ReadTraits(u32 playerRecord, u8 out[3]);

    //--- script methods (a null player answers false or NIL)
    bool HasTrait(ZrPlayerBaseEntity* player, Traits trait) const;
    Traits GetFirstTrait(ZrPlayerBaseEntity* player) const { return GetTraitAt(player, 0); }
    Traits GetSecondTrait(ZrPlayerBaseEntity* player) const { return GetTraitAt(player, 1); }
    Traits GetThirdTrait(ZrPlayerBaseEntity* player) const { return GetTraitAt(player, 2); }
    bool CheckTraitDiscovery(ZrPlayerBaseEntity* player, Traits trait, bool record);
    void SetTraitDiscovered(ZrPlayerBaseEntity* player, Traits trait);
    bool IsTraitDiscovered(ZrPlayerBaseEntity* player, Traits trait) const;
    // The discovery draw's value r in [0, 1) from the next value of "RANDOMIZER_GAME".
    static f32 DrawDiscovery();

    static bool PlayerHasTrait(const ZrUserPlayer& player, Traits trait);
    static ZrString8 GetTraitNameKey(u32 trait);
    static ZrString8 GetTraitDescriptionKey(u32 trait);
    // "NIL" .. "BOOZER", case ignored, BOOZER tried first.
    static bool ParseTraitName(const ZrStringBase8& text, Traits* out);
    static const char* GetTraitName(u32 trait);

    // The "RuleApplied" message to every player of the level, with the punishment flag.
    void OnRuleApplied(bool punishmentApplied);

private:
    static void OnRuleAppliedEvent(void* object, const ZrEventMessage& message);
    Traits GetTraitAt(ZrPlayerBaseEntity* player, u32 position) const;
    bool m_bSubscribed = false;
};

ZR_RTTI_DECLARE_EXTERNAL(ZrPersonalityTraitsManager::Traits);
