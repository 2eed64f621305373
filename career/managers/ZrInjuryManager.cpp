// ZrInjuryManager: the injury definitions and their file, the rolls, the healing by days and sessions, the storage
// of the current injuries and the questions of the club screens.
#include "career/managers/ZrInjuryManager.h"

#include "ai/ZrGomap.h"
#include "ai/ZrGomapAttributesMap.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrManagerSupport.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "career/managers/ZrWeatherManager.h"
#include "career/settings/ZrCareerIds.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"
#include "game/flow/ZrPhaseDirector.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "training/ZrTrainingExerciseData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr u16 INJURY_MANAGER_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrInjuryManager, "ZrInjuryManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrInjuryManager, INJURY_MANAGER_FLAGS, nullptr)

namespace
{
struct NamedBit
{
    const char16_t* m_pName;
    u32 m_uBit;
};
const NamedBit CATEGORIES[] = {
    {u"internal", ZrInjuryManager::CATEGORY_INTERNAL}, {u"upper_body", ZrInjuryManager::CATEGORY_UPPER_BODY},
    {u"foot", ZrInjuryManager::CATEGORY_FOOT},         {u"arm", ZrInjuryManager::CATEGORY_ARM},
    {u"head", ZrInjuryManager::CATEGORY_HEAD},         {u"neck", ZrInjuryManager::CATEGORY_NECK},
    {u"hand", ZrInjuryManager::CATEGORY_HAND},         {u"leg", ZrInjuryManager::CATEGORY_LEG},
};
const NamedBit CAUSES[] = {
    {u"impact_player", ZrInjuryManager::CAUSE_IMPACT_PLAYER},
    {u"impact_fall", ZrInjuryManager::CAUSE_IMPACT_FALL},
    {u"sprinting", ZrInjuryManager::CAUSE_SPRINTING},
    {u"jumping", ZrInjuryManager::CAUSE_JUMPING},
    {u"kicking_ball", ZrInjuryManager::CAUSE_KICKING_BALL},
    {u"catching_ball", ZrInjuryManager::CAUSE_CATCHING_BALL},
    {u"lifting_weights", ZrInjuryManager::CAUSE_LIFTING_WEIGHTS},
    {u"wrong_movement", ZrInjuryManager::CAUSE_WRONG_MOVEMENT},
    {u"wear_tear", ZrInjuryManager::CAUSE_WEAR_TEAR},
    {u"free_time", ZrInjuryManager::CAUSE_FREE_TIME},
};

bool ContainsText(const ZrStringBase16& text, const char16_t* name)
{
    const u32 length = static_cast<u32>(std::char_traits<char16_t>::length(name));
    for (u32 start = 0; start + length <= text.Length(); ++start) {
        u32 i = 0;
        while (i < length && text[start + i] == name[i])
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// Decimal digits only; anything else, or a value past 32 bits, does not parse and leaves 0.
u32 ParseUnsigned(const ZrStringBase16& text)
{
    u64 value = 0;
    if (text.IsEmpty())
        return 0;
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + u32(c - u'0');
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    return static_cast<u32>(value);
}

bool ReadYesNo(const ZrString16& text)
{
    if (text == u"YES")
        return true;
    if (!(text == u"NO"))
        ZR_LOG_ERROR("%s", "Injury has wrong bool value!\n");
    return false;
}
} // namespace

ZrInjuryManager::InjuryInfo::InjuryInfo() : m_kLabel(""), m_kAnimation("normal") {}

ZrInjuryManager::ZrInjuryManager()
{
    SetName(ZrString8("InjuryManager"));
    m_kPickGenerator.SetSeed(g_kRandomizerGame.Draw());
    m_kChanceGenerator.SetSeed(g_kRandomizerGame.Draw());
    m_bDefinitionsLoaded = LoadInjuriesInfo(ZrPath(g_kInjuryManagerPath), this);
    if (!m_bDefinitionsLoaded) {
        ZR_LOG_ERROR("%s", "ZrInjuryManager(), xml file not found!\n");
        return;
    }
    ZrTrainingExerciseData::EnsureLoaded();
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnPlayersLoadedEvent});
        m_bSubscribed = true;
    }
}

ZrInjuryManager::~ZrInjuryManager()
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bSubscribed && events) {
        events->Unsubscribe(&g_kEventGamePlayersLoaded, ZrEventDelegate{this, &OnPlayersLoadedEvent});
        events->ApplyPendingSubscriptions();
    }
}

bool ZrInjuryManager::LoadInjuriesInfo(const ZrPath& path, ZrInjuryManager* manager)
{
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     documents ? "the document could not be read" : "no XML document manager");
        return false;
    }
    return LoadInjuriesRoot(root.Get(), manager);
}

bool ZrInjuryManager::LoadInjuriesRoot(const ZrXmlNode* root, ZrInjuryManager* manager)
{
    if (!root || !manager)
        return false;
    if (!(root->GetName() == u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", ZrNarrow(root->GetName()).CStr());
        return false;
    }
    for (u32 i = 0; i < root->GetChildCount(); ++i) {
        const ZrXmlNode* node = root->GetChild(i);
        if (!(node->GetName() == u"injury"))
            continue;
        InjuryInfo info;
        ZrString16 text;
        if (!node->GetAttribute(u"name", info.m_strName)) {
            ZR_LOG_ERROR("%s", "Injury has no name!\n");
            return false;
        }
        info.m_kLabel = ZrLabel8(ZrNarrow(info.m_strName));
        if (!node->GetAttribute(u"symbol", text)) {
            ZR_LOG_ERROR("%s", "Injury has no symbol!\n");
            return false;
        }
        info.m_strSymbol = ZrNarrow(text);
        if (!node->GetAttribute(u"description", text)) {
            ZR_LOG_ERROR("%s", "Injury has no description!\n");
            return false;
        }
        info.m_strDescription = ZrNarrow(text);
        for (u32 c = 0; c < node->GetChildCount(); ++c) {
            const ZrXmlNode* child = node->GetChild(c);
            if (!(child->GetName() == u"info")) {
                ZR_LOG_ERROR("%s", "invalid chindren tag for injury!\n");
                return false;
            }
            if (!ParseInfo(child, info)) {
                ZR_LOG_ERROR("%s", "Injury has no valid attribute!\n");
                return false;
            }
        }
        const auto found = manager->m_kDefinitions.find(info.m_kLabel.m_uValue);
        if (found == manager->m_kDefinitions.end() && manager->m_kDefinitions.size() >= MAX_DEFINITIONS) {
            ZR_LOG_ERROR("Injury definitions past %u are ignored\n", MAX_DEFINITIONS);
            return false;
        }
        manager->m_kDefinitions[info.m_kLabel.m_uValue] = info;
    }
    return true;
}

bool ZrInjuryManager::ParseInfo(const ZrXmlNode* node, InjuryInfo& info)
{
    ZrString16 text;
    if (!node->GetAttribute(u"type", text)) {
        ZR_LOG_ERROR("%s", "Injury has no type!\n");
        return false;
    }
    if (text == u"illness") {
        info.m_uType = TYPE_ILLNESS;
    } else {
        if (!(text == u"injury"))
            ZR_LOG_ERROR("%s", "Injury has wrong type!\n");
        info.m_uType = TYPE_INJURY;
    }

    // Every other attribute is required alike.
    auto require = [&](const char16_t* name) {
        if (node->GetAttribute(name, text))
            return true;
        ZR_LOG_ERROR("Injury has no attribute %s!\n", ZrNarrow(ZrConstString16(name)).CStr());
        return false;
    };
    if (!require(u"min_units"))
        return false;
    info.m_uMinUnits = ParseUnsigned(text);
    if (!require(u"max_units"))
        return false;
    info.m_uMaxUnits = ParseUnsigned(text);
    if (info.m_uMinUnits > info.m_uMaxUnits)
        info.m_uMinUnits = info.m_uMaxUnits;

    if (!require(u"seriousness"))
        return false;
    if (text == u"light") {
        info.m_uSeriousness = SERIOUSNESS_LIGHT;
    } else if (text == u"medium") {
        info.m_uSeriousness = SERIOUSNESS_MEDIUM;
    } else if (text == u"hard") {
        info.m_uSeriousness = SERIOUSNESS_HARD;
    } else {
        ZR_LOG_ERROR("%s", "Injury has wrong seriousness!\n");
        info.m_uSeriousness = SERIOUSNESS_LIGHT;
    }

    if (!require(u"inactive_ratio"))
        return false;
    info.m_uInactiveRatio = ParseUnsigned(text);
    if (!require(u"recurrence"))
        return false;
    info.m_bRecurrence = ReadYesNo(text);
    if (!require(u"contagious"))
        return false;
    info.m_bContagious = ReadYesNo(text);

    if (!require(u"category"))
        return false;
    info.m_uCategory = CATEGORY_INTERNAL;
    bool known = false;
    for (const NamedBit& row : CATEGORIES) {
        if (text == row.m_pName) {
            info.m_uCategory = row.m_uBit;
            known = true;
        }
    }
    if (!known)
        ZR_LOG_ERROR("Injury has wrong category %s!\n", ZrNarrow(text).CStr());

    if (!require(u"cause"))
        return false;
    info.m_uCause = 0;
    for (const NamedBit& row : CAUSES) {
        if (ContainsText(text, row.m_pName))
            info.m_uCause = static_cast<u16>(info.m_uCause | row.m_uBit);
    }
    if (info.m_uCause == 0)
        ZR_LOG_ERROR("%s", "Injury has no cause!\n");

    if (!require(u"treatment"))
        return false;
    if (text == u"rest") {
        info.m_uTreatment = TREATMENT_REST;
    } else {
        if (!(text == u"physio"))
            ZR_LOG_ERROR("%s", "Injury has wrong treatment!\n");
        info.m_uTreatment = TREATMENT_PHYSIO;
    }

    if (!require(u"animation"))
        return false;
    info.m_kAnimation = ZrLabel8(ZrNarrow(text));
    return true;
}

bool ZrInjuryManager::FindInjuryInfo(ZrLabel8 label, InjuryInfo* out) const
{
    const auto found = m_kDefinitions.find(label.m_uValue);
    if (found == m_kDefinitions.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

std::vector<ZrInjuryManager::InjuryInfo> ZrInjuryManager::GetInjuryCandidates(u32 cause, u32 seriousness) const
{
    std::vector<InjuryInfo> out;
    for (const auto& [label, info] : m_kDefinitions) {
        if (info.m_uType == TYPE_INJURY && info.m_uSeriousness == seriousness && (info.m_uCause & cause) == cause)
            out.push_back(info);
    }
    return out;
}

std::vector<ZrInjuryManager::InjuryInfo> ZrInjuryManager::GetIllnessCandidates(u32 seriousness) const
{
    std::vector<InjuryInfo> out;
    for (const auto& [label, info] : m_kDefinitions) {
        if (info.m_uType == TYPE_ILLNESS && info.m_uSeriousness == seriousness)
            out.push_back(info);
    }
    return out;
}

//-----------------------------------------------------------------------------
// Entries and draws
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 INJURY_NATURAL_FITNESS = 3;

f32 NaturalFitnessOf(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    return data ? data->GetSkillValue(INJURY_NATURAL_FITNESS) : 1.0f;
}

void ClearInjuryMark(ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (data && data->HasPlayer())
        data->GetPlayerData().SetInjuryDuration(0);
}

void SetHasTrained(ZrPlayerBaseEntity* player)
{
    ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    if (!data)
        return;
    data->Refresh();
    if (const u32 user = data->GetUserPlayerRecord())
        ZrUserPlayersDataTable::SetHasTrainLastDay(user, 1);
}
} // namespace

u32 ZrInjuryManager::GetUnitsPerDay()
{
    // A session length of 0 or below, or a day shorter than a session, would divide by zero downstream.
    if (!(g_fPhysioterapistInjurySessionDuration > 0.0f))
        return 1;
    const f32 units = g_fPlayerMaxTrainingMinutesXDay * 60.0f / g_fPhysioterapistInjurySessionDuration;
    if (!(units >= 1.0f))
        return 1;
    return units >= 4294967040.0f ? 4294967040u : static_cast<u32>(units);
}

ZrInjuryManager::InjuredPlayer ZrInjuryManager::BuildEntry(const InjuryInfo& info, ZrPlayerBaseEntity* player,
                                                           f32 naturalFitness)
{
    const u32 span = info.m_uMaxUnits - info.m_uMinUnits;
    const u32 days = info.m_uMinUnits + static_cast<u32>(static_cast<f32>(span) * (1.0f - naturalFitness));
    InjuredPlayer entry;
    entry.m_kEntity = player;
    entry.m_kInjuryId = info.m_kLabel;
    entry.m_uUnitsToInjuryEnd = days * GetUnitsPerDay();
    entry.m_uInactivityUnits = static_cast<u32>(static_cast<u64>(entry.m_uUnitsToInjuryEnd) * info.m_uInactiveRatio / 100);
    entry.m_uInactivityUnits = std::min(entry.m_uInactivityUnits, entry.m_uUnitsToInjuryEnd);
    entry.m_uTotalInjuryUnits = entry.m_uUnitsToInjuryEnd;
    entry.m_uTotalInactivityUnits = entry.m_uInactivityUnits;
    return entry;
}

u32 ZrInjuryManager::SeriousnessOfDraw(u32 draw, u32 light, u32 normal)
{
    if (draw <= light)
        return SERIOUSNESS_LIGHT;
    return draw <= light + normal ? SERIOUSNESS_MEDIUM : SERIOUSNESS_HARD;
}

f32 ZrInjuryManager::WeatherFactor() const
{
    ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
    switch (game ? game->GetWeatherKind() : 0) {
    case ZrWeatherTypes::WEATHER_RAINY: return g_fInjuryTrainingWeatherRain;
    case ZrWeatherTypes::WEATHER_STORMY: return g_fInjuryTrainingWeatherStorm;
    case ZrWeatherTypes::WEATHER_SNOWY: return g_fInjuryTrainingWeatherSnow;
    default: return g_fInjuryTrainingWeatherClear;
    }
}

f32 ZrInjuryManager::SeasonFactor(bool freeTime) const
{
    ZrLevel* level = GetLevel();
    const auto* weather = level ? static_cast<ZrWeatherManager*>(level->GetComponentByRtti(ZrWeatherManager::GetStaticRtti()))
                                : nullptr;
    const u32 season = weather ? weather->GetSeason() : ZrWeatherTypes::SEASON_WINTER;
    switch (season) {
    case ZrWeatherTypes::SEASON_SPRING: return freeTime ? g_fInjuryFreeTimeSeasonSpring : g_fInjuryTrainingSeasonSpring;
    case ZrWeatherTypes::SEASON_SUMMER: return freeTime ? g_fInjuryFreeTimeSeasonSummer : g_fInjuryTrainingSeasonSummer;
    case ZrWeatherTypes::SEASON_AUTUMN:
    case ZrWeatherTypes::SEASON_LATE_AUTUMN:
        return freeTime ? g_fInjuryFreeTimeSeasonAutumn : g_fInjuryTrainingSeasonAutumn;
    default: return freeTime ? g_fInjuryFreeTimeSeasonWinter : g_fInjuryTrainingSeasonWinter;
    }
}

f32 ZrInjuryManager::ComputeTrainingChance(const ZrExerciseRound& exercise, const ZrPlayerBaseEntity* player,
                                           f32 bonus) const
{
    const f32 f = std::clamp(1.0f - NaturalFitnessOf(player), 0.1f, 1.0f);
    const f32 e = std::clamp(1.0f - player->GetEnergy() / 100.0f, 0.1f, 1.0f);
    f32 w, s;
    if (g_bInjuryInjurySkipWeather)
        w = g_fInjuryInjurySkipWeatherValue;
    else
        w = exercise.m_bIndoor ? g_fInjuryTrainingIndoor : WeatherFactor();
    if (g_bInjuryInjurySkipSeason)
        s = g_fInjuryInjurySkipSeasonValue;
    else
        s = exercise.m_bIndoor ? g_fInjuryTrainingIndoor : SeasonFactor(false);
    return f * e * exercise.m_fInjuryFactor * w * s * 100.0f + bonus + static_cast<f32>(g_uInjuryInjuryChanceOffset);
}

f32 ZrInjuryManager::ComputeFreeTimeChance(const ZrPlayerBaseEntity* player) const
{
    const f32 f = std::clamp(1.0f - NaturalFitnessOf(player), 0.1f, 1.0f);
    const f32 e = std::clamp(1.0f - player->GetEnergy() / 100.0f, 0.1f, 1.0f);
    return e * f * SeasonFactor(true) * g_fInjuryFreeTimeConstant + static_cast<f32>(g_uInjuryInjuryChanceOffset);
}

//-----------------------------------------------------------------------------
// Rolls
//-----------------------------------------------------------------------------

bool ZrInjuryManager::ComputeTrainingInjury(const ZrExerciseRound& exercise, ZrPlayerBaseEntity* player, f32 bonus)
{
    if (!player || m_uFitPlayers < MIN_FIT_PLAYERS || !exercise.m_bCanInjure)
        return false;
    const f32 chance = ComputeTrainingChance(exercise, player, bonus);
    const f32 roll = m_kChanceGenerator.GetRandomFloat() * 100.0f;
    return roll < chance && PickTrainingInjury(player, exercise);
}

bool ZrInjuryManager::PickTrainingInjury(ZrPlayerBaseEntity* player, const ZrExerciseRound& exercise)
{
    if (exercise.m_uInjuryCauses == 0 || exercise.m_uInjuryBodyParts == 0 || IsPlayerInjured(player))
        return false;
    const u32 seriousness = SeriousnessOfDraw(m_kPickGenerator.Next() % 100, g_uInjuryTrainingSeriousnessLight,
                                              g_uInjuryTrainingSeriousnessNormal);
    std::vector<u32> bits;
    for (u32 bit = 0; bit < 16; ++bit) {
        if (exercise.m_uInjuryCauses & (1u << bit))
            bits.push_back(1u << bit);
    }
    for (u32 attempt = 0; attempt < MAX_PICK_ATTEMPTS; ++attempt) {
        const u32 cause = bits[m_kPickGenerator.Next() % bits.size()];
        std::vector<InjuryInfo> candidates;
        for (const InjuryInfo& info : GetInjuryCandidates(cause, seriousness)) {
            if ((info.m_uCategory & ~exercise.m_uInjuryBodyParts) == 0)
                candidates.push_back(info);
        }
        if (candidates.empty())
            continue;
        const InjuryInfo& picked = candidates[m_kPickGenerator.Next() % candidates.size()];
        m_kPendingInjuries.push_back(BuildEntry(picked, player, NaturalFitnessOf(player)));
        return true;
    }
    ZR_LOG_ERROR("%s", "Empty injuries list with selected categories! It could be worth taking a look at this "
                       "exercise.\n");
    return false;
}

bool ZrInjuryManager::HasPendingInjury(const ZrPlayerBaseEntity* player) const
{
    return std::any_of(m_kPendingInjuries.begin(), m_kPendingInjuries.end(),
                       [&](const InjuredPlayer& entry) { return entry.m_kEntity.Get() == player; });
}

void ZrInjuryManager::ApplyPendingInjuries(ZrPlayerBaseEntity* player, bool duringTraining)
{
    bool moved = false;
    u32 seriousness = SERIOUSNESS_LIGHT;
    for (size_t i = 0; i < m_kPendingInjuries.size();) {
        if (m_kPendingInjuries[i].m_kEntity.Get() != player) {
            ++i;
            continue;
        }
        const InjuredPlayer entry = m_kPendingInjuries[i];
        m_kPendingInjuries.erase(m_kPendingInjuries.begin() + static_cast<std::ptrdiff_t>(i));
        AddInjuredPlayer(entry);
        InjuryInfo info;
        if (FindInjuryInfo(entry.m_kInjuryId, &info)) {
            player->SetInjuryAnimationLabel(info.m_kAnimation);
            seriousness = info.m_uSeriousness;
        }
        moved = true;
    }
    if (!moved)
        return;
    // The squad's reactions to an injury in training wait for the training exercises, which know who trains.
    player->ShowInjuryIcon(seriousness);
    NotifyInjury(player, duringTraining);
}

void ZrInjuryManager::RemovePendingInjuries(ZrPlayerBaseEntity* player)
{
    m_kPendingInjuries.erase(std::remove_if(m_kPendingInjuries.begin(), m_kPendingInjuries.end(),
                                            [&](const InjuredPlayer& entry) { return entry.m_kEntity.Get() == player; }),
                             m_kPendingInjuries.end());
    ClearInjuryMark(player);
}

void ZrInjuryManager::InjurePlayerRandomly(ZrPlayerBaseEntity* player, bool duringTraining)
{
    if (!player || m_uFitPlayers < MIN_FIT_PLAYERS)
        return;
    std::vector<const InjuryInfo*> injuries;
    for (const auto& [label, info] : m_kDefinitions) {
        if (info.m_uType == TYPE_INJURY)
            injuries.push_back(&info);
    }
    if (injuries.empty())
        return;
    const InjuryInfo& picked = *injuries[m_kPickGenerator.Next() % injuries.size()];
    m_kPendingInjuries.push_back(BuildEntry(picked, player, NaturalFitnessOf(player)));
    ApplyPendingInjuries(player, duringTraining);
}

bool ZrInjuryManager::ComputeFreeTimeInjuryDetection(ZrPlayerBaseEntity* player)
{
    // A player whose planner keeps him out of free-time injuries is passed over.
    if (!player || m_uFitPlayers <= MIN_FIT_PLAYERS - 1 || IsPlayerIll(player))
        return false;
    if (const ZrGomap* gomap = player->GetGomap())
        if (gomap->GetAttributes()->GetAttributeBool(ZrLabel8("SkipFreeTimeInjury")))
            return false;
    const f32 chance = ComputeFreeTimeChance(player);
    const f32 roll = m_kChanceGenerator.GetRandomFloat() * 100.0f;
    if (!(roll < chance))
        return false;
    InflictFreeTimeIllness(player);
    return true;
}

void ZrInjuryManager::InflictFreeTimeIllness(ZrPlayerBaseEntity* player)
{
    const u32 seriousness = SeriousnessOfDraw(m_kPickGenerator.Next() % 100, g_uInjuryFreeTimeSeriousnessLight,
                                              g_uInjuryFreeTimeSeriousnessNormal);
    const std::vector<InjuryInfo> candidates = GetIllnessCandidates(seriousness);
    if (candidates.empty())
        return;
    const InjuryInfo& picked = candidates[m_kPickGenerator.Next() % candidates.size()];
    AddInjuredPlayer(BuildEntry(picked, player, NaturalFitnessOf(player)));
    player->SetInjuryAnimationLabel(picked.m_kAnimation);
    player->ShowInjuryIcon(picked.m_uSeriousness);
    NotifyInjury(player, false);
}

void ZrInjuryManager::NotifyInjury(ZrPlayerBaseEntity* player, bool duringTraining)
{
    ZrGomapMessageManager::Get().SendMessage(ZrLabel8(duringTraining ? "PlayerInjured" : "PlayerInjuredAtNight"), this,
                                             player);
    m_kOnPlayerInjured.Invoke2Pointers(player, nullptr);
}

void ZrInjuryManager::AddInjuredPlayer(const InjuredPlayer& entry)
{
    if (!IsPlayerInjured(entry.m_kEntity.Get()) && m_uFitPlayers > 0 && m_uFitPlayers != 0xFFFFFFFFu)
        --m_uFitPlayers;
    m_kInjuredPlayers.push_back(entry);
}

//-----------------------------------------------------------------------------
// Days and sessions
//-----------------------------------------------------------------------------

bool ZrInjuryManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Subscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfDayEvent});
        events->Subscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDayEvent});
        m_bAttachSubscribed = true;
    }
    return true;
}

bool ZrInjuryManager::OnTargetDetach(bool bulk)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (m_bAttachSubscribed && events) {
        events->Unsubscribe(&g_kEventGameStartOfPlaygroundDay, ZrEventDelegate{this, &OnStartOfDayEvent});
        events->Unsubscribe(&g_kEventGameEndOfPlaygroundDay, ZrEventDelegate{this, &OnEndOfDayEvent});
        events->ApplyPendingSubscriptions();
    }
    m_bAttachSubscribed = false;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrInjuryManager::OnPlayersLoadedEvent(void* object, const ZrEventMessage&)
{
    ZrInjuryManager* self = static_cast<ZrInjuryManager*>(object);
    self->LoadInjuries();
    if (self->m_bFreeTimeRollsPending)
        self->RollFreeTimeIllnesses();
}

void ZrInjuryManager::OnStartOfDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrInjuryManager*>(object)->OnStartOfPlaygroundDay();
}

void ZrInjuryManager::OnEndOfDayEvent(void* object, const ZrEventMessage&)
{
    static_cast<ZrInjuryManager*>(object)->OnEndOfDayUpdate();
}


void ZrInjuryManager::OnStartOfPlaygroundDay()
{
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    if (phases && phases->IsFirstPhase())
        return;
    ZrPlayerEntityList players;
    ZrCollectLevelPlayers(GetLevel(), players);
    // The club grounds start the day before their players are made: loading now would mark the injuries loaded
    // with nobody to hold them (the stored ones lost) and roll for nobody. The players' arrival does both.
    if (!m_bInjuriesLoaded && players.empty()) {
        m_bFreeTimeRollsPending = true;
        return;
    }
    if (!m_bInjuriesLoaded)
        LoadInjuries();
    RollFreeTimeIllnesses();
}

void ZrInjuryManager::RollFreeTimeIllnesses()
{
    m_bFreeTimeRollsPending = false;
    ZrPlayerEntityList players;
    ZrCollectLevelPlayers(GetLevel(), players);
    for (const ZrRefPtr<ZrPlayerBaseEntity>& player : players)
        ComputeFreeTimeInjuryDetection(player.Get());
}

void ZrInjuryManager::RemoveEntryAt(size_t index)
{
    ZrRefPtr<ZrPlayerBaseEntity> player = m_kInjuredPlayers[index].m_kEntity;
    m_kInjuredPlayers.erase(m_kInjuredPlayers.begin() + static_cast<std::ptrdiff_t>(index));
    ClearInjuryMark(player.Get());
    if (!IsPlayerInjured(player.Get()) && m_uFitPlayers != 0xFFFFFFFFu)
        ++m_uFitPlayers;
}

void ZrInjuryManager::OnEndOfDayUpdate()
{
    const u32 perDay = GetUnitsPerDay();
    for (size_t i = 0; i < m_kInjuredPlayers.size();) {
        InjuredPlayer& entry = m_kInjuredPlayers[i];
        entry.m_uUnitsToInjuryEnd -= std::min(entry.m_uUnitsToInjuryEnd, perDay);
        entry.m_kEntity->ClearInjuryAnimationLabel();
        entry.m_uInactivityUnits = std::min(entry.m_uInactivityUnits, entry.m_uUnitsToInjuryEnd);
        if (entry.m_uUnitsToInjuryEnd == 0)
            RemoveEntryAt(i);
        else
            ++i;
    }
    SaveInjuries();
}

void ZrInjuryManager::SaveInjuries()
{
    ZrUserPlayersInjuriesDataTable* table = ZrUserPlayersInjuriesDataTable::GetBound();
    if (!table)
        return;
    table->DeleteAll();
    for (const InjuredPlayer& entry : m_kInjuredPlayers) {
        const ZrPlayerDataComponent* data = entry.m_kEntity->GetDataComponent();
        const u32 user = data ? data->GetUserPlayerRecord() : 0;
        if (user == 0)
            continue;
        ZrUserPlayerData(user).AddInjury(entry.m_kInjuryId.m_uValue, entry.m_uUnitsToInjuryEnd,
                                         entry.m_uInactivityUnits, entry.m_uTotalInjuryUnits,
                                         entry.m_uTotalInactivityUnits);
    }
}

void ZrInjuryManager::LoadInjuries()
{
    if (m_bInjuriesLoaded)
        return;
    m_kInjuredPlayers.clear();
    ZrPlayerEntityList players;
    ZrCollectLevelPlayers(GetLevel(), players);
    m_uFitPlayers = static_cast<u32>(players.size());
    ZrUserPlayersInjuriesDataTable* table = ZrUserPlayersInjuriesDataTable::GetBound();
    const ZrTimeManagementComponent* clock = ZrTimeManagementComponent::FindInLevel(GetLevel());
    const ZrPhaseDirector* phases = ZrPhaseDirector::FindInLevel(GetLevel());
    // The career's first day starts with no injury. The clock restarts the timer on every club day, so its same-day
    // test alone would also hold on later days and lose the stored injuries: the phase director's first-day flag,
    // saved with the game, tells the career's first day.
    if (clock && clock->IsFirstDay() && phases && phases->IsFirstPhase()) {
        if (table)
            table->DeleteAll();
        m_bInjuriesLoaded = true;
        return;
    }
    const ZrLabel8 empty("");
    for (const ZrRefPtr<ZrPlayerBaseEntity>& held : players) {
        ZrPlayerBaseEntity* player = held.Get();
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        const u32 user = data ? data->GetUserPlayerRecord() : 0;
        if (user == 0)
            continue;
        ZrDbRowVector rows;
        ZrUserPlayerData(user).GetInjuries(rows);
        if (rows.empty()) {
            if (data->GetPlayerData().GetInjuryDuration() != 0)
                InjurePlayerRandomly(player, false);
            continue;
        }
        using I = ZrUserPlayersInjuriesDataTable;
        for (const ZrDbRowRef& row : rows) {
            const u32 id = I::GetInjuryId(row.m_uRecord);
            if (id == empty.m_uValue)
                continue;
            InjuredPlayer entry;
            entry.m_kEntity = player;
            entry.m_kInjuryId = ZrLabel8::FromValue(id);
            entry.m_uUnitsToInjuryEnd = I::GetDaysToInjuryEnd(row.m_uRecord);
            entry.m_uInactivityUnits = std::min(I::GetInactivityDays(row.m_uRecord), entry.m_uUnitsToInjuryEnd);
            entry.m_uTotalInjuryUnits = I::GetTotInjuryDays(row.m_uRecord);
            entry.m_uTotalInactivityUnits = I::GetTotInactivityDays(row.m_uRecord);
            m_kInjuredPlayers.push_back(entry);
            if (m_uFitPlayers > 0)
                --m_uFitPlayers;
        }
    }
    m_bInjuriesLoaded = true;
}

void ZrInjuryManager::OnPhysioSessionUpdateUnitsToInjuryEnd(ZrPlayerBaseEntity* player)
{
    for (size_t i = 0; i < m_kInjuredPlayers.size();) {
        InjuredPlayer& entry = m_kInjuredPlayers[i];
        if (entry.m_kEntity.Get() != player) {
            ++i;
            continue;
        }
        if (entry.m_uUnitsToInjuryEnd > 0)
            --entry.m_uUnitsToInjuryEnd;
        player->ClearInjuryAnimationLabel();
        entry.m_uInactivityUnits = std::min(entry.m_uInactivityUnits, entry.m_uUnitsToInjuryEnd);
        if (entry.m_uUnitsToInjuryEnd == 0)
            RemoveEntryAt(i);
        else
            ++i;
    }
    SetHasTrained(player);
}

void ZrInjuryManager::OnPhysioSessionUpdateInactivityUnits(ZrPlayerBaseEntity* player)
{
    for (InjuredPlayer& entry : m_kInjuredPlayers) {
        if (entry.m_kEntity.Get() != player)
            continue;
        player->ClearInjuryAnimationLabel();
        if (entry.m_uInactivityUnits > 0)
            --entry.m_uInactivityUnits;
    }
    SetHasTrained(player);
}

void ZrInjuryManager::RemovePlayerFromInjured(ZrPlayerBaseEntity* player)
{
    const bool had = IsPlayerInjured(player);
    m_kInjuredPlayers.erase(std::remove_if(m_kInjuredPlayers.begin(), m_kInjuredPlayers.end(),
                                           [&](const InjuredPlayer& entry) { return entry.m_kEntity.Get() == player; }),
                            m_kInjuredPlayers.end());
    if (had && m_uFitPlayers != 0xFFFFFFFFu)
        ++m_uFitPlayers;
    if (player)
        player->ClearInjuryAnimationLabel();
    ClearInjuryMark(player);
}

void ZrInjuryManager::SendExamineMessage(ZrPlayerBaseEntity* player)
{
    m_kOnExamine.Invoke2Pointers(player, nullptr);
}

//-----------------------------------------------------------------------------
// Questions
//-----------------------------------------------------------------------------

bool ZrInjuryManager::IsPlayerInjured(const ZrPlayerBaseEntity* player) const
{
    return std::any_of(m_kInjuredPlayers.begin(), m_kInjuredPlayers.end(),
                       [&](const InjuredPlayer& entry) { return entry.m_kEntity.Get() == player; });
}

bool ZrInjuryManager::IsPlayerIll(const ZrPlayerBaseEntity* player) const
{
    for (const InjuredPlayer& entry : m_kInjuredPlayers) {
        InjuryInfo info;
        if (entry.m_kEntity.Get() == player && FindInjuryInfo(entry.m_kInjuryId, &info) && info.m_uType == TYPE_ILLNESS)
            return true;
    }
    return false;
}

bool ZrInjuryManager::IsPlayerInInactivityPeriod(const ZrPlayerBaseEntity* player) const
{
    return std::any_of(m_kInjuredPlayers.begin(), m_kInjuredPlayers.end(), [&](const InjuredPlayer& entry) {
        return entry.m_kEntity.Get() == player && entry.m_uInactivityUnits > 0;
    });
}

std::vector<ZrInjuryManager::InjuredPlayer> ZrInjuryManager::GetPlayerInjuries(const ZrPlayerBaseEntity* player) const
{
    std::vector<InjuredPlayer> out;
    for (const InjuredPlayer& entry : m_kInjuredPlayers) {
        if (entry.m_kEntity.Get() == player)
            out.push_back(entry);
    }
    return out;
}

std::vector<ZrInjuryManager::CopiedInjury> ZrInjuryManager::CopyPlayerInjuries(const ZrPlayerBaseEntity* player) const
{
    std::vector<CopiedInjury> out;
    for (size_t i = 0; i < m_kInjuredPlayers.size(); ++i) {
        const InjuredPlayer& entry = m_kInjuredPlayers[i];
        if (entry.m_kEntity.Get() != player)
            continue;
        CopiedInjury copy;
        copy.m_kInjuryId = entry.m_kInjuryId;
        copy.m_uUnitsLeft = entry.m_uUnitsToInjuryEnd;
        copy.m_uTotalUnits = entry.m_uTotalInjuryUnits;
        copy.m_uOrdering = static_cast<u32>(i + 1);
        out.push_back(copy);
    }
    return out;
}

std::vector<ZrInjuryManager::InjuryInfo> ZrInjuryManager::GetPlayerInjuryInfos(const ZrPlayerBaseEntity* player) const
{
    std::vector<InjuryInfo> out;
    for (const InjuredPlayer& entry : m_kInjuredPlayers) {
        InjuryInfo info;
        if (entry.m_kEntity.Get() == player && FindInjuryInfo(entry.m_kInjuryId, &info))
            out.push_back(info);
    }
    return out;
}

u32 ZrInjuryManager::GetPlayerSeriousness(const ZrPlayerBaseEntity* player) const
{
    u32 highest = NO_SERIOUSNESS;
    for (const InjuryInfo& info : GetPlayerInjuryInfos(player))
        highest = highest == NO_SERIOUSNESS ? info.m_uSeriousness : std::max(highest, info.m_uSeriousness);
    return highest;
}

u32 ZrInjuryManager::GetSeriousInjuryRequiringPhysio(const ZrPlayerBaseEntity* player) const
{
    const std::vector<InjuryInfo> infos = GetPlayerInjuryInfos(player);
    const InjuryInfo* worst = nullptr;
    for (const InjuryInfo& info : infos) {
        if (!worst || info.m_uSeriousness > worst->m_uSeriousness)
            worst = &info;
    }
    return worst ? worst->m_uCategory : 0;
}

u32 ZrInjuryManager::CalculateRequiredBandages(const ZrPlayerBaseEntity* player) const
{
    const bool sideB = player && !player->IsRightFooted();
    u32 bits = 0;
    for (const InjuryInfo& info : GetPlayerInjuryInfos(player)) {
        switch (info.m_uCategory) {
        case CATEGORY_FOOT: bits |= sideB ? 2 : 1; break;
        case CATEGORY_LEG: bits |= sideB ? 4 : 8; break;
        case CATEGORY_HAND: bits |= sideB ? 16 : 32; break;
        case CATEGORY_ARM: bits |= sideB ? 64 : 128; break;
        case CATEGORY_HEAD: bits |= 512; break;
        case CATEGORY_NECK: bits |= 1024; break;
        default: bits |= 256; break;
        }
    }
    return bits;
}
