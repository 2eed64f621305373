// ZrMainMenuNewGameParameters: filling the record from a squad row, copying it, and the change events of the
// editing record.
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <algorithm>
#include <cstring>

namespace
{
using P = ZrMainMenuNewGameParameters;
using W = ZrMainMenuNewGameParametersWithEvents;

void CopyBlock(const ZrDataBlock& block, u8* out, u32 size)
{
    std::memset(out, 0, size);
    if (block.m_pBytes)
        std::memcpy(out, block.m_pBytes, std::min(block.m_uLength, size));
}

void BuildParameters(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_uDivision", &P::m_uDivision);
    ZrRttiRegisterField(type, "m_bCustomiseTeam", &P::m_bCustomiseTeam);
    ZrRttiRegisterField(type, "m_uPlayerCount", &P::m_uPlayerCount);
}

void BuildParametersWithEvents(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_uCurrentKitIndex", &W::m_uCurrentKitIndex);
    ZrRttiRegisterField(type, "m_uEditedPortion", &W::m_uEditedPortion);
    ZrRttiRegisterField(type, "m_iEditedLayer", &W::m_iEditedLayer);
    ZrRttiRegisterField(type, "m_bNewLayer", &W::m_bNewLayer);
    ZrRttiRegisterField(type, "m_uEditedPortions", &W::m_uEditedPortions);
    ZrRttiRegisterField(type, "m_bTeamModified", &W::m_bTeamModified);
    ZrRttiRegisterField(type, "m_bCompanionKitsMade", &W::m_bCompanionKitsMade);
    ZrRttiRegisterField(type, "m_bDefaultsRestored", &W::m_bDefaultsRestored);
}

// Stores value into stored when they differ; answers whether it did.
template <class T>
bool Store(T& stored, const T& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

bool StoreText(ZrString16& stored, const ZrStringBase16& value)
{
    if (stored == value)
        return false;
    stored = value;
    return true;
}

bool StoreCode(u8* stored, const u8* code, u32 bytes)
{
    if (std::memcmp(stored, code, bytes) == 0)
        return false;
    std::memcpy(stored, code, bytes);
    return true;
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrMainMenuNewGameParameters, "ZrMainMenuNewGameParameters", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrMainMenuNewGameParameters, 0, BuildParameters)
ZR_RTTI_DEFINE_CLASS(ZrMainMenuNewGameParametersWithEvents, "ZrMainMenuNewGameParametersWithEvents",
                     ZrMainMenuNewGameParameters, RTTI_MODULE_GAME, CLASS_INDEX_ZrMainMenuNewGameParametersWithEvents,
                     0, BuildParametersWithEvents)

ZrMainMenuNewGameParameters::ZrMainMenuNewGameParameters(const ZrMainMenuNewGameParameters& other)
    : ZrRttiObject(other)
{
    CopyRecord(other);
}

ZrMainMenuNewGameParameters& ZrMainMenuNewGameParameters::operator=(const ZrMainMenuNewGameParameters& other)
{
    if (this != &other)
        CopyRecord(other);
    return *this;
}

void ZrMainMenuNewGameParameters::CopyRecord(const ZrMainMenuNewGameParameters& other)
{
    m_kTeam = other.m_kTeam;
    m_uDivision = other.m_uDivision;
    m_bCustomiseTeam = other.m_bCustomiseTeam;
    m_strTeamName = other.m_strTeamName;
    m_strSpareName = other.m_strSpareName;
    std::memcpy(m_aLogo, other.m_aLogo, sizeof(m_aLogo));
    std::memcpy(m_aKits, other.m_aKits, sizeof(m_aKits));
    m_uPlayerCount = other.m_uPlayerCount;
    for (u32 i = 0; i < MAX_PLAYERS; ++i)
        m_aPlayers[i] = other.m_aPlayers[i];
}

bool ZrMainMenuNewGameParameters::SetFromSquad(const ZrDbRowRef& squad)
{
    if (squad.IsEmpty() || !ZrSquadsDataTable::GetBound()) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParameters::SetFromSquad: no squad\n");
        return false;
    }
    using S = ZrSquadsDataTable;
    const u32 record = squad.m_uRecord;
    m_kTeam = squad;
    m_strTeamName = S::GetName(record);
    CopyBlock(S::GetLogo(record), m_aLogo, LOGO_BYTES);
    CopyBlock(S::GetKit1(record), m_aKits[0], KIT_BYTES);
    CopyBlock(S::GetKit1G(record), m_aKits[1], KIT_BYTES);
    CopyBlock(S::GetKit2(record), m_aKits[2], KIT_BYTES);
    CopyBlock(S::GetKit2G(record), m_aKits[3], KIT_BYTES);
    return true;
}

ZrMainMenuNewGameParametersWithEvents::ZrMainMenuNewGameParametersWithEvents(
    const ZrMainMenuNewGameParametersWithEvents& other)
    : ZrMainMenuNewGameParameters(other), m_kNation(other.m_kNation), m_uCurrentKitIndex(other.m_uCurrentKitIndex),
      m_uEditedPortion(other.m_uEditedPortion), m_iEditedLayer(other.m_iEditedLayer), m_bNewLayer(other.m_bNewLayer),
      m_uEditedPortions(other.m_uEditedPortions), m_bTeamModified(other.m_bTeamModified),
      m_bCompanionKitsMade(other.m_bCompanionKitsMade)
{
    std::memcpy(m_aCurrentLogo, other.m_aCurrentLogo, sizeof(m_aCurrentLogo));
    std::memcpy(m_aCurrentKit, other.m_aCurrentKit, sizeof(m_aCurrentKit));
}

ZrMainMenuNewGameParametersWithEvents& ZrMainMenuNewGameParametersWithEvents::operator=(
    const ZrMainMenuNewGameParametersWithEvents& other)
{
    if (this == &other)
        return *this;
    // Division before team: a division that differs clears the team, which the source's team then replaces.
    SetNation(other.m_kNation);
    SetDivision(other.m_uDivision);
    SetTeam(other.m_kTeam);
    SetCustomiseTeam(other.m_bCustomiseTeam);
    SetSpareName(other.m_strSpareName);
    SetTeamName(other.m_strTeamName);
    SetLogo(other.m_aLogo);
    for (u32 k = 0; k < KIT_COUNT; ++k)
        SetKit(k, other.m_aKits[k]);
    SetPlayerCount(other.m_uPlayerCount);
    for (u32 i = MAX_PLAYERS; i-- > 0;) {
        const Player& player = other.m_aPlayers[i];
        SetPlayerRow(i, player.m_kRow);
        SetPlayerFirstName(i, player.m_strFirstName);
        SetPlayerSurname(i, player.m_strSurname);
        SetPlayerNickName(i, player.m_strNickName);
        SetPlayerNationality(i, player.m_kNationality);
        SetPlayerPreferredFoot(i, player.m_uPreferredFoot);
        SetPlayerBirthDate(i, player.m_kBirthDate);
        SetPlayerHeight(i, player.m_uHeight);
    }
    SetCurrentLogo(other.m_aCurrentLogo);
    SetCurrentKitIndex(other.m_uCurrentKitIndex);
    SetEditedPortion(other.m_uEditedPortion);
    SetEditedLayer(other.m_iEditedLayer);
    SetNewLayer(other.m_bNewLayer);
    if (other.m_uCurrentKitIndex < KIT_COUNT)
        SetDefaultKit(other.m_uCurrentKitIndex, other.m_aDefaultKits[other.m_uCurrentKitIndex]);
    SetCurrentKit(other.m_aCurrentKit);
    SetEditedPortions(other.m_uEditedPortions);
    SetTeamModified(other.m_bTeamModified);
    SetCompanionKitsMade(other.m_bCompanionKitsMade);
    return *this;
}

void ZrMainMenuNewGameParametersWithEvents::Reset()
{
    static const u8 ZERO[KIT_BYTES] = {};
    SetNation({0, 0});
    SetTeam({0, 0});
    SetDivision(0);
    SetCustomiseTeam(false);
    SetSpareName(ZrConstString16());
    SetTeamName(ZrConstString16());
    SetLogo(ZERO);
    SetCurrentLogo(ZERO);
    for (u32 k = 0; k < KIT_COUNT; ++k)
        SetKit(k, ZERO);
    SetCurrentKit(ZERO);
    SetCurrentKitIndex(0);
    SetEditedPortion(PORTION_LOGO);
    SetEditedLayer(-1);
    SetNewLayer(false);
    SetEditedPortions(EDITED_SHIRT | EDITED_SHORTS | EDITED_SOCKS);
    SetTeamModified(false);
    SetCompanionKitsMade(false);
}

void ZrMainMenuNewGameParametersWithEvents::Raise(EEvent event)
{
    m_akEvents[event].Invoke2Pointers(this, nullptr);
}

void ZrMainMenuNewGameParametersWithEvents::Raise(EEvent event, u32 index)
{
    u32 argument = index;
    m_akEvents[event].Invoke2Pointers(this, &argument);
}

void ZrMainMenuNewGameParametersWithEvents::SetNation(const ZrDbRowRef& nation)
{
    if (!Store(m_kNation, nation))
        return;
    SetDivision(0);
    Raise(EVENT_NATION_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetTeam(const ZrDbRowRef& team)
{
    if (Store(m_kTeam, team))
        Raise(EVENT_TEAM_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetDivision(u32 division)
{
    if (!Store(m_uDivision, division))
        return;
    SetTeam({0, 0});
    Raise(EVENT_DIVISION_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetCustomiseTeam(bool customise)
{
    if (Store(m_bCustomiseTeam, customise))
        Raise(EVENT_CUSTOMISE_TEAM_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetSpareName(const ZrStringBase16& name)
{
    if (StoreText(m_strSpareName, name))
        Raise(EVENT_SPARE_NAME_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetTeamName(const ZrStringBase16& name)
{
    if (StoreText(m_strTeamName, name))
        Raise(EVENT_TEAM_NAME_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetLogo(const u8* code)
{
    if (!code) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetLogo: no code\n");
        return;
    }
    if (StoreCode(m_aLogo, code, LOGO_BYTES))
        Raise(EVENT_LOGO_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetCurrentLogo(const u8* code)
{
    if (!code) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetCurrentLogo: no code\n");
        return;
    }
    if (StoreCode(m_aCurrentLogo, code, LOGO_BYTES))
        Raise(EVENT_CURRENT_LOGO_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetKit(u32 index, const u8* code)
{
    if (index >= KIT_COUNT || !code) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetKit: no kit %u or no code\n", index);
        return;
    }
    if (StoreCode(m_aKits[index], code, KIT_BYTES))
        Raise(EVENT_KIT_CHANGED, index);
}

void ZrMainMenuNewGameParametersWithEvents::SetCurrentKit(const u8* code)
{
    if (!code) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetCurrentKit: no code\n");
        return;
    }
    if (StoreCode(m_aCurrentKit, code, KIT_BYTES))
        Raise(EVENT_CURRENT_KIT_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetCurrentKitIndex(u32 index)
{
    if (Store(m_uCurrentKitIndex, index))
        Raise(EVENT_CURRENT_KIT_INDEX_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetEditedPortion(u32 portion)
{
    if (Store(m_uEditedPortion, portion))
        Raise(EVENT_EDITED_PORTION_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetEditedLayer(i32 layer)
{
    if (Store(m_iEditedLayer, layer))
        Raise(EVENT_EDITED_LAYER_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetNewLayer(bool isNew)
{
    if (Store(m_bNewLayer, isNew))
        Raise(EVENT_NEW_LAYER_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetEditedPortions(u32 portions)
{
    if (Store(m_uEditedPortions, portions))
        Raise(EVENT_EDITED_PORTIONS_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetTeamModified(bool modified)
{
    if (Store(m_bTeamModified, modified))
        Raise(EVENT_TEAM_MODIFIED_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetCompanionKitsMade(bool made)
{
    if (Store(m_bCompanionKitsMade, made))
        Raise(EVENT_COMPANION_KITS_MADE_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetDefaultsRestored(bool restored)
{
    m_bDefaultsRestored = restored;
}

void ZrMainMenuNewGameParametersWithEvents::SetPlayerCount(u32 count)
{
    if (count > MAX_PLAYERS) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetPlayerCount: %u players is more than %u\n", count,
                     MAX_PLAYERS);
        return;
    }
    if (Store(m_uPlayerCount, count))
        Raise(EVENT_PLAYER_COUNT_CHANGED);
}

void ZrMainMenuNewGameParametersWithEvents::SetDefaultKit(u32 index, const u8* code)
{
    if (index >= KIT_COUNT || !code) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::SetDefaultKit: no kit %u or no code\n", index);
        return;
    }
    std::memcpy(m_aDefaultKits[index], code, KIT_BYTES);
}

ZrMainMenuNewGameParameters::Player* ZrMainMenuNewGameParametersWithEvents::PlayerAt(u32 index, const char* setter)
{
    if (index >= MAX_PLAYERS) {
        ZR_LOG_ERROR("ZrMainMenuNewGameParametersWithEvents::%s: there is no player %u\n", setter, index);
        return nullptr;
    }
    return &m_aPlayers[index];
}

// The per-player setters: a stored change is told only for a player within the count.
#define ZR_PLAYER_SETTER(Name, Type, Member, StoreCall, Event)                                                        \
    void ZrMainMenuNewGameParametersWithEvents::Name(u32 index, Type value)                                          \
    {                                                                                                                 \
        Player* player = PlayerAt(index, #Name);                                                                      \
        if (player && StoreCall(player->Member, value) && index < m_uPlayerCount)                                     \
            Raise(Event, index);                                                                                      \
    }

ZR_PLAYER_SETTER(SetPlayerRow, const ZrDbRowRef&, m_kRow, Store, EVENT_PLAYER_ROW_CHANGED)
ZR_PLAYER_SETTER(SetPlayerFirstName, const ZrStringBase16&, m_strFirstName, StoreText, EVENT_PLAYER_FIRST_NAME_CHANGED)
ZR_PLAYER_SETTER(SetPlayerSurname, const ZrStringBase16&, m_strSurname, StoreText, EVENT_PLAYER_SURNAME_CHANGED)
ZR_PLAYER_SETTER(SetPlayerNickName, const ZrStringBase16&, m_strNickName, StoreText, EVENT_PLAYER_NICK_NAME_CHANGED)
ZR_PLAYER_SETTER(SetPlayerNationality, const ZrDbRowRef&, m_kNationality, Store, EVENT_PLAYER_NATIONALITY_CHANGED)
ZR_PLAYER_SETTER(SetPlayerPreferredFoot, u32, m_uPreferredFoot, Store, EVENT_PLAYER_PREFERRED_FOOT_CHANGED)
ZR_PLAYER_SETTER(SetPlayerBirthDate, const ZrDate&, m_kBirthDate, Store, EVENT_PLAYER_BIRTH_DATE_CHANGED)
ZR_PLAYER_SETTER(SetPlayerHeight, u32, m_uHeight, Store, EVENT_PLAYER_HEIGHT_CHANGED)

#undef ZR_PLAYER_SETTER
