// ZrPersonalityTraitsManager: traits, discoveries, name keys and the rule-applied message.
#include "club/squad/ZrPersonalityTraitsManager.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/settings/ZrCareerIds.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "data/ZrDataModelModule.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayer.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiEnumeratorType.h"

#include <cctype>

namespace
{
constexpr u16 TRAITS_MANAGER_FLAGS = 6;
constexpr u32 NAMED_TRAITS = 25;   // NIL .. BOOZER have parseable names
constexpr u32 KEYED_TRAITS = 26;   // WARM_HEARTED .. VICES_TOTAL have name keys
constexpr u32 POSITIONS = 3;

const char* const TRAIT_NAMES[ZrPersonalityTraitsManager::TRAIT_COUNT] = {
    "NIL", "WARM_HEARTED", "SEDUCER", "APPRECIATIVE", "DOMINANT", "FRIENDLY", "OUTGOING", "SOPHISTICATED",
    "FITNESS_BUFF", "MISER", "FIDGETY", "FOCUSED", "TEETOTAL", "COLD_HEARTED", "SHY", "UNGRATEFUL", "RESERVED",
    "UNFRIENDLY", "QUIET", "GOURMET", "GREEDY", "MONEY_BURNER", "CON_MAN", "WINE_STEWARD", "BOOZER", "VICES_TOTAL",
    "FEARFUL", "FORCEFUL", "CLASSY", "SOCIABLE", "CREATIVE", "KIND", "TEMPERAMENTAL", "TALKATIVE", "BRAVE", "GENTLE",
    "RETIRING", "PRACTICAL", "UNKIND", "SIMPLE", "CALM", "WITHDRAWN", "RELATIONSHIPS_TOTAL", "PRECISE", "FORGIVING",
    "DISCIPLINED", "ACTIVE", "WIDE_INTERESTS", "RESPONSIBLE", "SELF_PITYING", "COOPERATIVE", "TOUCHY", "MOODY",
    "EASYGOING", "FAULT_FINDING", "UNDISCIPLINED", "LAZY", "NARROW_INTERESTS", "IRRESPONSIBLE", "BROAD_SHOULDERED",
    "SELFISH", "PATIENT", "UNEMOTIONAL", "PROFESSIONAL_TOTAL",
};
const u32 TRAIT_VALUES[ZrPersonalityTraitsManager::TRAIT_COUNT] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
};

ZrRttiEnumeratorType s_kTraitsType("ZrPersonalityTraitsManager::Traits", 4, RTTI_MODULE_GAME,
                                   CLASS_INDEX_ZrPersonalityTraitsManager_Traits);

void BuildTraitsConstants(ZrRttiGlobals* scope)
{
    for (u32 i = 0; i < ZrPersonalityTraitsManager::TRAIT_COUNT; ++i)
        ZrRttiRegisterConstant(scope, TRAIT_NAMES[i], &TRAIT_VALUES[i], &s_kTraitsType);
}

void BuildTraitsManager(ZrRttiGenericClass* type)
{
    using C = ZrPersonalityTraitsManager;
    ZrRttiRegisterMethod<C, &C::HasTrait>(type, "HasTrait");
    ZrRttiRegisterMethod<C, &C::GetFirstTrait>(type, "GetFirstTrait");
    ZrRttiRegisterMethod<C, &C::GetSecondTrait>(type, "GetSecondTrait");
    ZrRttiRegisterMethod<C, &C::GetThirdTrait>(type, "GetThirdTrait");
    ZrRttiRegisterMethod<C, &C::CheckTraitDiscovery>(type, "CheckTraitDiscovery");
    ZrRttiRegisterMethod<C, &C::SetTraitDiscovered>(type, "SetTraitDiscovered");
    ZrRttiRegisterMethod<C, &C::IsTraitDiscovered>(type, "IsTraitDiscovered");
    BuildTraitsConstants(type);
}

const u32* const DEBUG_TRAITS[POSITIONS] = {&g_uGameTraitsDebugPlayerTraitOne, &g_uGameTraitsDebugPlayerTraitTwo,
                                            &g_uGameTraitsDebugPlayerTraitThree};
} // namespace

ZrRttiGenericType* ZrRttiType<ZrPersonalityTraitsManager::Traits>::Get()
{
    return &s_kTraitsType;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonalityTraitsManager, "ZrPersonalityTraitsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPersonalityTraitsManager, TRAITS_MANAGER_FLAGS,
                             BuildTraitsManager)

ZrPersonalityTraitsManager::ZrPersonalityTraitsManager()
{
    SetName(ZrString8("PersonalityTraitsManager"));
}

ZrPersonalityTraitsManager::~ZrPersonalityTraitsManager() = default;

ZrPersonalityTraitsManager* ZrPersonalityTraitsManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrPersonalityTraitsManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrPersonalityTraitsManager::OnTargetAttach()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventRuleApplied, ZrEventDelegate{this, &OnRuleAppliedEvent});
        m_bSubscribed = true;
    }
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrPersonalityTraitsManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventRuleApplied, ZrEventDelegate{this, &OnRuleAppliedEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bSubscribed = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrPersonalityTraitsManager::ReadTraits(u32 playerRecord, u8 out[3])
{
    out[0] = out[1] = out[2] = NIL;
    if (!playerRecord || !ZrPlayersDataTable::GetBound())
        return;
    const u8 stored[POSITIONS] = {ZrPlayersDataTable::GetFirstTrait(playerRecord),
                                  ZrPlayersDataTable::GetSecondTrait(playerRecord),
                                  ZrPlayersDataTable::GetThirdTrait(playerRecord)};
    for (u32 i = 0; i < POSITIONS; ++i) {
        if (stored[i] < TRAIT_COUNT)
            out[i] = stored[i];
        else
            ZR_LOG_WARNING("ZrPersonalityTraitsManager: trait %u of a player is no trait\n", u32(stored[i]));
    }
}

ZrPersonalityTraitsManager::Traits ZrPersonalityTraitsManager::GetTraitAt(ZrPlayerBaseEntity* player,
                                                                          u32 position) const
{
    const u32 record = ZrPlayerRecordOf(player);
    if (!record || position >= POSITIONS)
        return NIL;
    const u32 debug = *DEBUG_TRAITS[position];
    if (debug != 0 && debug < TRAIT_COUNT &&
        player->GetLabel().m_uValue == ZrLabel8(ZrString8(g_kGameTraitsDebugPlayerName.CStr())).m_uValue)
        return Traits(debug);
    u8 traits[POSITIONS];
    ReadTraits(record, traits);
    return Traits(traits[position]);
}

bool ZrPersonalityTraitsManager::HasTrait(ZrPlayerBaseEntity* player, Traits trait) const
{
    for (u32 i = 0; i < POSITIONS; ++i)
        if (player && GetTraitAt(player, i) == trait)
            return true;
    return false;
}

bool ZrPersonalityTraitsManager::PlayerHasTrait(const ZrUserPlayer& player, Traits trait)
{
    u8 traits[POSITIONS];
    ReadTraits(player.GetUserPlayerData().GetPlayerRecord(), traits);
    return traits[0] == trait || traits[1] == trait || traits[2] == trait;
}

bool ZrPersonalityTraitsManager::IsTraitDiscovered(ZrPlayerBaseEntity* player, Traits trait) const
{
    const u32 record = ZrPlayerRecordOf(player);
    if (!record)
        return false;
    const u8 mask = ZrPlayersDataTable::GetDiscoveredTraits(record);
    for (u32 i = 0; i < POSITIONS; ++i)
        if (GetTraitAt(player, i) == trait)
            return (mask & (1u << i)) != 0;
    return false;
}

void ZrPersonalityTraitsManager::SetTraitDiscovered(ZrPlayerBaseEntity* player, Traits trait)
{
    const u32 record = ZrPlayerRecordOf(player);
    if (!record)
        return;
    for (u32 i = 0; i < POSITIONS; ++i) {
        if (GetTraitAt(player, i) == trait) {
            ZrPlayersDataTable::SetDiscoveredTraits(record, u8(ZrPlayersDataTable::GetDiscoveredTraits(record) | (1u << i)));
            return;
        }
    }
}

f32 ZrPersonalityTraitsManager::DrawDiscovery()
{
    ZrRandUint local(0);
    local.SetSeed(g_kRandomizerGame.Draw());
    return local.GetRandomFloat();
}

bool ZrPersonalityTraitsManager::CheckTraitDiscovery(ZrPlayerBaseEntity* player, Traits trait, bool record)
{
    if (!HasTrait(player, trait) || IsTraitDiscovered(player, trait))
        return false;
    if (DrawDiscovery() > g_fGameTraitsDiscoveryProbability)
        return false;
    if (record)
        SetTraitDiscovered(player, trait);
    return true;
}

ZrString8 ZrPersonalityTraitsManager::GetTraitNameKey(u32 trait)
{
    if (trait == 0 || trait >= KEYED_TRAITS)
        return ZrString8("ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT");
    return ZrString8((std::string("ZR_PLAYER_TRAIT_") + TRAIT_NAMES[trait]).c_str());
}

ZrString8 ZrPersonalityTraitsManager::GetTraitDescriptionKey(u32 trait)
{
    if (trait == 0 || trait >= KEYED_TRAITS)
        return ZrString8("ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT");
    return ZrString8((std::string("ZR_PLAYER_TRAIT_DESC_") + TRAIT_NAMES[trait]).c_str());
}

bool ZrPersonalityTraitsManager::ParseTraitName(const ZrStringBase8& text, Traits* out)
{
    const char* given = text.CStr();
    for (u32 i = NAMED_TRAITS; i-- > 0;) {
        const char* name = TRAIT_NAMES[i];
        u32 k = 0;
        while (name[k] && given[k] && std::toupper(u8(given[k])) == name[k])
            ++k;
        if (name[k] == 0 && given[k] == 0) {
            *out = Traits(i);
            return true;
        }
    }
    return false;
}

const char* ZrPersonalityTraitsManager::GetTraitName(u32 trait)
{
    return trait < NAMED_TRAITS ? TRAIT_NAMES[trait] : "";
}

void ZrPersonalityTraitsManager::OnRuleAppliedEvent(void* object, const ZrEventMessage& message)
{
    static_cast<ZrPersonalityTraitsManager*>(object)->OnRuleApplied(message.GetParameter() != 0);
}

void ZrPersonalityTraitsManager::OnRuleApplied(bool punishmentApplied)
{
    ZrRefPtr<ZrGomapAttributesMap> data(new ZrGomapAttributesMap());
    data->SetAttributeBool(ZrLabel8("PunishmentApplied"), punishmentApplied);
    ZrGomapMessageManager::Get().BroadcastSynchronizedGomapMessage(ZrFindLevelGameDirector(GetLevel()), this,
                                                                   g_kLabelPlayers, ZrLabel8("RuleApplied"),
                                                                   data.Get());
}
