// ZrFormationData: a formation of the formation database (team tactics, set-piece takers, 18 positions with their
// players and per-position tactics) and the classification of its positions by the role of their place on the pitch.
//
// Sections:
//   1. Cells and positions
//   2. Players and set-piece takers
//   3. Places and per-position tactics
//   4. Roles and classification
//   5. Finding and copying formations
#include "data/ZrFormationData.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbValue.h"

#include <cmath>

ZR_DATA_DEFINE_VALUE_CLASS(ZrFormationData, "ZrFormationData", 106, 0, nullptr)

namespace
{
ZR_SETTING_FLOAT(g_fGoalkeeperXOffset, "ZR_SIMULATION_FORMATION_DATA_GOALKEEPER_X_OFFSET",
                 ZrSettings::CATEGORY_TUNABLE, 0.01f);

using Settings = ZrFormationsSettingsDataTable;
using Places = ZrFormationsPlayerSettingsDataTable;
using Roles = ZrFormationPlayerRolesDataTable;

// Column positions of the formation tables.
enum : u32
{
    SETTINGS_NAME = 1,
    SETTINGS_TYPE = 2,
    SETTINGS_TOT_PLAYERS_ON_FIELD = 3,
    SETTINGS_FIRST_POSITION = 7,
    SETTINGS_FIRST_SET_PIECE = 25,
    SETTINGS_ATTACKING_ZONE = 36,
    SETTINGS_COUNTER_ATTACK = 41,

    PLACE_ROLE_ID = 0,
    PLACE_X = 1,
    PLACE_Y = 2,
    PLACE_ROLE = 3,
    PLACE_ATTACKING_X = 5,
    PLACE_ATTACKING_Y = 6,
    PLACE_PASSING_X = 8,
    PLACE_PASSING_Y = 9,
    PLACE_PASSING_TARGET = 10,
    PLACE_PRESSING = 11,
    PLACE_MENTALITY = 15,
    PLACE_TACKLING = 16,
    PLACE_MARKING_TARGET = 17,
};

const ZrDbColumn* SettingsColumn(u32 position)
{
    const Settings* table = Settings::GetBound();
    return table ? table->GetColumn(position) : nullptr;
}

const ZrDbColumn* PlaceColumn(u32 position)
{
    const Places* table = Places::GetBound();
    return table ? table->GetColumn(position) : nullptr;
}

bool IsNullCell(const ZrDbColumn* column, u32 record)
{
    return ZrDataTable::IsNullCell(column, record);
}

// A stored position number; 18 or more, and null, read as no position.
u32 ReadPosition(const ZrDbColumn* column, u32 record)
{
    if (IsNullCell(column, record))
        return ZrFormationData::NO_POSITION;
    u32 value = ZrDataTable::ReadField<u8>(column, record);
    return value < ZrFormationData::NO_POSITION ? value : ZrFormationData::NO_POSITION;
}

// The role id of a position row; false for none or a null id.
bool ReadRoleId(u32 place, u32* id)
{
    if (!place || IsNullCell(PlaceColumn(PLACE_ROLE_ID), place))
        return false;
    *id = Places::GetFormationRoleId(place);
    return true;
}

// The Players record of a player id: 0 for none and for an id two players share.
u32 FindPlayer(u32 playerId, bool* shared)
{
    ZrDbRowVector rows;
    ZrPlayersDataTable::SelectByPlayerId(playerId, &rows);
    *shared = rows.size() > 1;
    return rows.size() == 1 ? rows[0].m_uRecord : 0;
}

bool IsInUnitRange(f32 v)
{
    return v >= 0.0f && v <= 1.0f; // NaN fails both
}

void CopyCell(const ZrDbColumn* column, u32 source, u32 destination)
{
    ZrDbValue cell;
    cell.BindRecord(destination, column);
    ZrDbValue::CopyValueInto(ZrDbFieldRef::OfRecord(source, column), &cell);
}

// Decimal, without leading zeros or blanks.
void AppendNumber(ZrString16* text, u32 n, bool dash)
{
    char16_t digits[12];
    u32 count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n);
    while (count)
        text->AppendChar(digits[--count]);
    if (dash)
        text->AppendChar(u'-');
}
} // namespace

//-----------------------------------------------------------------------------
// 1. Cells and positions
//-----------------------------------------------------------------------------

void ZrFormationData::SetFormationId(u32 id) const
{
    if (!IsNull())
        Settings::SetFormationId(m_pkRecord, id);
}

void ZrFormationData::SetName(const ZrStringBase16& name) const
{
    if (!IsNull())
        Settings::SetName(m_pkRecord, name);
}

void ZrFormationData::SetType(i8 type) const
{
    if (!IsNull())
        Settings::SetType(m_pkRecord, type);
}

void ZrFormationData::SetAttackingZone(i8 value) const
{
    if (!IsNull())
        Settings::SetAttackingZone(m_pkRecord, value);
}

void ZrFormationData::SetPassingType(i8 value) const
{
    if (!IsNull())
        Settings::SetPassingType(m_pkRecord, value);
}

void ZrFormationData::SetTacklingType(i8 value) const
{
    if (!IsNull())
        Settings::SetTacklingType(m_pkRecord, value);
}

void ZrFormationData::SetCounterAttackType(i8 value) const
{
    if (!IsNull())
        Settings::SetCounterAttackType(m_pkRecord, value);
}

void ZrFormationData::SetLineUpConfirmed(bool confirmed) const
{
    const u32 type = GetType();
    if (IsNull() || ((type & TYPE_LINEUP_CONFIRMED) != 0) == confirmed)
        return;
    SetType(static_cast<i8>(confirmed ? type | TYPE_LINEUP_CONFIRMED : type & ~TYPE_LINEUP_CONFIRMED));
}

u32 ZrFormationData::GetType() const
{
    return IsNull() ? 0 : static_cast<u8>(Settings::GetType(m_pkRecord));
}

i32 ZrFormationData::GetAttackingZone() const
{
    return IsNull() ? 0 : Settings::GetAttackingZone(m_pkRecord);
}

i32 ZrFormationData::GetPassingType() const
{
    return IsNull() ? 0 : Settings::GetPassingType(m_pkRecord);
}

i32 ZrFormationData::GetPressingType() const
{
    return IsNull() ? 0 : Settings::GetPressingType(m_pkRecord);
}

i32 ZrFormationData::GetMentalityType() const
{
    return IsNull() ? 0 : Settings::GetMentalityType(m_pkRecord);
}

i32 ZrFormationData::GetTacklingType() const
{
    return IsNull() ? 0 : Settings::GetTacklingType(m_pkRecord);
}

bool ZrFormationData::HasFixedName() const
{
    return (GetType() & (TYPE_SQUAD | TYPE_OTHER_SQUADS)) == 0;
}

u32 ZrFormationData::GetPositionSettingsOfRow(u32 position, u32 formation)
{
    if (!formation || position >= NO_POSITION || !Settings::GetBound())
        return 0;
    return ZrDataTable::ReadRow(SettingsColumn(SETTINGS_FIRST_POSITION + position), formation).m_uRecord;
}

//-----------------------------------------------------------------------------
// 2. Players and set-piece takers
//-----------------------------------------------------------------------------

u32 ZrFormationData::GetPlayerOfPosition(u32 position) const
{
    u32 roleId = 0;
    if (!Roles::GetBound() || !ZrPlayersDataTable::GetBound() || !ReadRoleId(GetPositionSettings(position), &roleId))
        return 0;
    ZrDbRowVector assignments;
    Roles::SelectByFormationRoleId(roleId, &assignments);
    if (assignments.empty())
        return 0;
    bool shared = false;
    u32 player = FindPlayer(Roles::GetPlayerId(assignments[0].m_uRecord), &shared);
    if (shared)
        ZR_LOG_ERROR("More than one player share the same ID!\n");
    return player;
}

void ZrFormationData::SetPlayerOfPosition(u32 position, u32 player) const
{
    u32 roleId = 0;
    if (!player || !ZrPlayersDataTable::GetBound() || !Roles::GetBound() ||
        !ReadRoleId(GetPositionSettings(position), &roleId))
        return;
    u32 playerId = ZrPlayersDataTable::GetPlayerId(player);
    ZrDbRowVector assignments;
    Roles::SelectByFormationRoleId(roleId, &assignments);
    if (!assignments.empty()) {
        Roles::SetPlayerId(assignments[0].m_uRecord, playerId);
        return;
    }
    ZrDbRowRef row = Roles::GetBound()->CreateRow();
    if (row.IsEmpty()) {
        ZR_LOG_ERROR("ZrFormationData::SetPlayerOfPosition Unable to create a new ZrFormationPlayerRolesDataRow\n");
        return;
    }
    Roles::SetPlayerId(row.m_uRecord, playerId);
    Roles::SetFormationRoleId(row.m_uRecord, roleId);
}

void ZrFormationData::ClearPlayerOfPosition(u32 position) const
{
    u32 roleId = 0;
    if (ReadRoleId(GetPositionSettings(position), &roleId))
        Roles::DeleteByFormationRoleId(roleId);
}

u32 ZrFormationData::GetPositionOfPlayer(u32 player) const
{
    if (!player)
        return NO_POSITION;
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        if (GetPlayerOfPosition(position) == player)
            return position;
    }
    return NO_POSITION;
}

u32 ZrFormationData::GetSetPieceTakerPosition(u32 index) const
{
    if (IsNull() || index >= SET_PIECE_COUNT || !Settings::GetBound())
        return NO_POSITION;
    return ReadPosition(SettingsColumn(SETTINGS_FIRST_SET_PIECE + index), m_pkRecord);
}

u32 ZrFormationData::GetSetPieceTaker(u32 index) const
{
    return GetPlayerOfPosition(GetSetPieceTakerPosition(index));
}

bool ZrFormationData::SetSetPieceTakerPosition(u32 index, u32 position) const
{
    if (index >= SET_PIECE_COUNT) {
        ZR_LOG_ERROR("ZrFormationData: set-piece index %u is not one of 0 to 10\n", index);
        return false;
    }
    if (position >= NO_POSITION) {
        ZR_LOG_ERROR("The player is not part of the formation");
        return false;
    }
    if (position >= PITCH_POSITIONS) {
        ZR_LOG_ERROR("The player is not a pitch player");
        return false;
    }
    if (IsNull() || !Settings::GetBound())
        return false;
    ZrDataTable::WriteUint(SettingsColumn(SETTINGS_FIRST_SET_PIECE + index), m_pkRecord, position);
    return true;
}

bool ZrFormationData::SetSetPieceTaker(u32 index, u32 player) const
{
    if (player)
        return SetSetPieceTakerPosition(index, GetPositionOfPlayer(player));
    if (index >= SET_PIECE_COUNT) {
        ZR_LOG_ERROR("ZrFormationData: set-piece index %u is not one of 0 to 10\n", index);
        return false;
    }
    if (IsNull() || !Settings::GetBound())
        return false;
    ZrDataTable::WriteNull(SettingsColumn(SETTINGS_FIRST_SET_PIECE + index), m_pkRecord);
    return true;
}

//-----------------------------------------------------------------------------
// 3. Places and per-position tactics
//-----------------------------------------------------------------------------

ZrVec2 ZrFormationData::GetPositionCoordinates(u32 position) const
{
    if (position == 0)
        return ZrVec2(g_fGoalkeeperXOffset, 0.5f);
    u32 place = GetPositionSettings(position);
    if (!place || IsNullCell(PlaceColumn(PLACE_X), place) || IsNullCell(PlaceColumn(PLACE_Y), place))
        return ZrVec2(-1.0f, -1.0f);
    return ZrVec2(Places::GetPositionX(place), Places::GetPositionY(place));
}

bool ZrFormationData::SetPositionCoordinates(const ZrVec2& coordinates, u32 position) const
{
    u32 place = GetPositionSettings(position);
    if (!place || !IsInUnitRange(coordinates.m_fX) || !IsInUnitRange(coordinates.m_fY))
        return false;
    Places::SetPositionX(place, coordinates.m_fX);
    Places::SetPositionY(place, coordinates.m_fY);
    Places::SetRole(place, static_cast<u8>(GetRoleOfCoordinates(coordinates)));
    return true;
}

bool ZrFormationData::GetAttackingZonePosition(u32 position, ZrVec2* out) const
{
    u32 place = GetPositionSettings(position);
    if (!place || IsNullCell(PlaceColumn(PLACE_ATTACKING_X), place) ||
        IsNullCell(PlaceColumn(PLACE_ATTACKING_Y), place))
        return false;
    *out = ZrVec2(Places::GetAttackingZonePositionX(place), Places::GetAttackingZonePositionY(place));
    return true;
}

void ZrFormationData::SetAttackingZonePosition(const ZrVec2& place, u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row)
        return;
    Places::SetAttackingZonePositionX(row, place.m_fX);
    Places::SetAttackingZonePositionY(row, place.m_fY);
}

void ZrFormationData::ClearAttackingZonePosition(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row)
        return;
    ZrDataTable::WriteNull(PlaceColumn(PLACE_ATTACKING_X), row);
    ZrDataTable::WriteNull(PlaceColumn(PLACE_ATTACKING_Y), row);
}

bool ZrFormationData::GetPassingTarget(u32 position, u32* target, ZrVec2* place) const
{
    u32 row = GetPositionSettings(position);
    if (!row)
        return false;
    if (IsNullCell(PlaceColumn(PLACE_PASSING_X), row) || IsNullCell(PlaceColumn(PLACE_PASSING_Y), row) ||
        IsNullCell(PlaceColumn(PLACE_PASSING_TARGET), row)) {
        *target = NO_POSITION;
        *place = ZrVec2(0.0f, 0.0f);
        return false;
    }
    *target = ReadPosition(PlaceColumn(PLACE_PASSING_TARGET), row);
    *place = ZrVec2(Places::GetPassingTypePositionX(row), Places::GetPassingTypePositionY(row));
    return true;
}

void ZrFormationData::SetPassingTarget(const ZrVec2& place, u32 position, u32 target) const
{
    u32 row = GetPositionSettings(position);
    if (!row)
        return;
    Places::SetPassingTypePositionX(row, place.m_fX);
    Places::SetPassingTypePositionY(row, place.m_fY);
    Places::SetPassingTypeTarget(row, static_cast<u8>(target < NO_POSITION ? target : NO_POSITION));
}

void ZrFormationData::ClearPassingTarget(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row)
        return;
    ZrDataTable::WriteNull(PlaceColumn(PLACE_PASSING_X), row);
    ZrDataTable::WriteNull(PlaceColumn(PLACE_PASSING_Y), row);
    ZrDataTable::WriteNull(PlaceColumn(PLACE_PASSING_TARGET), row);
}

i32 ZrFormationData::GetMentalityTypeOfPosition(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("GetMentalityTypeOfPosition called on an empty position\n");
        return 3;
    }
    return Places::GetMentalityType(row);
}

i32 ZrFormationData::GetTacklingTypeOfPosition(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("GetTacklingTypeOfPosition called on an empty position\n");
        return 3;
    }
    return Places::GetTacklingType(row);
}

i32 ZrFormationData::GetPressingTypeOfPosition(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("GetPressingTypeOfPosition called on an empty position\n");
        return 0;
    }
    return Places::GetPressingType(row);
}

void ZrFormationData::SetMentalityTypeOfPosition(u32 position, i8 value) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("SetMentalityTypeOfPosition called on an empty position\n");
        return;
    }
    Places::SetMentalityType(row, value);
}

void ZrFormationData::SetTacklingTypeOfPosition(u32 position, i8 value) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("SetTacklingTypeOfPosition called on an empty position\n");
        return;
    }
    Places::SetTacklingType(row, value);
}

void ZrFormationData::SetPressingTypeOfPosition(u32 position, i8 value) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("SetPressingTypeOfPosition called on an empty position\n");
        return;
    }
    Places::SetPressingType(row, value);
}

u32 ZrFormationData::GetMarkingTargetOfPosition(u32 position) const
{
    u32 row = GetPositionSettings(position);
    if (!row) {
        ZR_LOG_ERROR("GetMarkingTargetOfPosition called on an empty position\n");
        return NO_POSITION;
    }
    return ReadPosition(PlaceColumn(PLACE_MARKING_TARGET), row);
}

void ZrFormationData::GetRoles(ZrDbVector<u32>* roles) const
{
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        u32 row = GetPositionSettings(position);
        roles->push_back(row ? Places::GetRole(row) : u32(ROLE_NONE));
    }
}

//-----------------------------------------------------------------------------
// 4. Roles and classification
//-----------------------------------------------------------------------------

u32 ZrFormationData::GetRoleOfCoordinates(const ZrVec2& coordinates)
{
    const ZrFormationInformation* information = ZrFormationInformation::Instance();
    return information ? information->GetRoleFromPosition(coordinates.m_fX, coordinates.m_fY) : ROLE_NONE;
}

u32 ZrFormationData::GetRoleOfPosition(u32 position) const
{
    if (position >= NO_POSITION)
        return ROLE_NONE;
    u32 row = GetPositionSettings(position);
    if (position >= PITCH_POSITIONS)
        return row ? Places::GetRole(row) : u32(ROLE_NONE);
    // An empty pitch place has no role; position 0 always stands in the goalkeeper's place.
    if (!row && position != 0)
        return ROLE_NONE;
    return GetRoleOfCoordinates(GetPositionCoordinates(position));
}

u32 ZrFormationData::GetRoleOfPlayer(u32 player) const
{
    return GetRoleOfPosition(GetPositionOfPlayer(player));
}

u32 ZrFormationData::CountRoleOnPitch(u32 role) const
{
    u32 count = 0;
    for (u32 position = 0; position < PITCH_POSITIONS; ++position)
        count += GetRoleOfPosition(position) == role ? 1 : 0;
    return count;
}

ZrMatchTypes::PlayerPosition ZrFormationData::GetPlayerPositionOfRole(u32 role) const
{
    auto byCount = [this, role](ZrMatchTypes::PlayerPosition first) {
        u32 count = CountRoleOnPitch(role);
        return static_cast<ZrMatchTypes::PlayerPosition>(first + (count == 1 ? 0 : count == 2 ? 1 : 2));
    };
    switch (role) {
    case ROLE_DEFENDER_CENTRAL:
        return byCount(ZrMatchTypes::CENTREBACKOF1);
    case ROLE_MIDFIELDER_CENTRAL:
    case ROLE_MIDFIELDER_DEFENSIVE:
    case ROLE_MIDFIELDER_ATTACKING:
        return byCount(ZrMatchTypes::CENTRALMIDFIELDOF1);
    case ROLE_FORWARD:
    case ROLE_STRIKER:
        return byCount(ZrMatchTypes::FORWARDOF1);
    case ROLE_DEFENDER_LEFT:
    case ROLE_DEFENDER_RIGHT:
        return ZrMatchTypes::FULLBACK;
    case ROLE_MIDFIELDER_LEFT:
    case ROLE_MIDFIELDER_RIGHT:
        return ZrMatchTypes::WIDEMIDFIELD;
    case ROLE_DEFENDER_SWEEPER:
        return ZrMatchTypes::SWEEPER;
    case ROLE_WINGBACK_LEFT:
    case ROLE_WINGBACK_RIGHT:
        return ZrMatchTypes::WINGBACK;
    case ROLE_WINGER_LEFT:
    case ROLE_WINGER_RIGHT:
        return ZrMatchTypes::WINGER;
    default:
        return ZrMatchTypes::GOALKEEPER;
    }
}

ZrMatchTypes::PlayerPosition ZrFormationData::GetPlayerPosition(u32 position) const
{
    if (position >= PITCH_POSITIONS)
        return ZrMatchTypes::SUB;
    return GetPlayerPositionOfRole(GetRoleOfPosition(position));
}

ZrMatchTypes::PlayerLine ZrFormationData::GetLineOfRole(u32 role)
{
    switch (role) {
    case ROLE_GOALKEEPER:
        return ZrMatchTypes::GOAL;
    case ROLE_DEFENDER_CENTRAL:
    case ROLE_DEFENDER_LEFT:
    case ROLE_DEFENDER_RIGHT:
    case ROLE_DEFENDER_SWEEPER:
    case ROLE_WINGBACK_LEFT:
    case ROLE_WINGBACK_RIGHT:
        return ZrMatchTypes::DEFENDER;
    case ROLE_MIDFIELDER_CENTRAL:
    case ROLE_MIDFIELDER_LEFT:
    case ROLE_MIDFIELDER_RIGHT:
    case ROLE_MIDFIELDER_DEFENSIVE:
    case ROLE_MIDFIELDER_ATTACKING:
    case ROLE_WINGER_LEFT:
    case ROLE_WINGER_RIGHT:
        return ZrMatchTypes::MIDFIELDER;
    case ROLE_FORWARD:
    case ROLE_STRIKER:
        return ZrMatchTypes::ATTACKER;
    default:
        return ZrMatchTypes::BENCH;
    }
}

ZrMatchTypes::PlayerLine ZrFormationData::GetPlayerLine(u32 position) const
{
    if (position >= PITCH_POSITIONS)
        return ZrMatchTypes::BENCH;
    return GetLineOfRole(GetRoleOfPosition(position));
}

ZrMatchTypes::PlayerTacticAdjust ZrFormationData::GetTacticAdjustOfRole(u32 role)
{
    if (role == ROLE_FORWARD || role == ROLE_MIDFIELDER_DEFENSIVE)
        return ZrMatchTypes::TACTIC_DEFENSIVE;
    if (role == ROLE_MIDFIELDER_ATTACKING)
        return ZrMatchTypes::TACTIC_ATTACKING;
    return ZrMatchTypes::TACTIC_NORMAL;
}

ZrMatchTypes::PlayerTacticAdjust ZrFormationData::GetTacticAdjust(u32 position) const
{
    return GetTacticAdjustOfRole(GetRoleOfPosition(position));
}

ZrMatchTypes::PositionSides ZrFormationData::GetPositionSide(u32 position) const
{
    switch (GetRoleOfPosition(position)) {
    case ROLE_DEFENDER_LEFT:
    case ROLE_MIDFIELDER_LEFT:
    case ROLE_WINGBACK_LEFT:
    case ROLE_WINGER_LEFT:
        return ZrMatchTypes::LEFT;
    case ROLE_DEFENDER_RIGHT:
    case ROLE_MIDFIELDER_RIGHT:
    case ROLE_WINGBACK_RIGHT:
    case ROLE_WINGER_RIGHT:
        return ZrMatchTypes::RIGHT;
    case ROLE_DEFENDER_CENTRAL:
    case ROLE_MIDFIELDER_CENTRAL:
    case ROLE_FORWARD:
    case ROLE_DEFENDER_SWEEPER:
    case ROLE_MIDFIELDER_DEFENSIVE:
    case ROLE_MIDFIELDER_ATTACKING:
    case ROLE_STRIKER:
        return GetCentralPositionSide(position);
    default:
        return ZrMatchTypes::CENTRE;
    }
}

ZrMatchTypes::PositionSides ZrFormationData::GetCentralPositionSide(u32 position) const
{
    ZrMatchTypes::PlayerPosition kind = GetPlayerPosition(position);
    switch (kind) {
    case ZrMatchTypes::GOALKEEPER:
    case ZrMatchTypes::FULLBACK:
    case ZrMatchTypes::SWEEPER:
    case ZrMatchTypes::WINGER:
    case ZrMatchTypes::WIDEMIDFIELD:
    case ZrMatchTypes::SUB:
        return ZrMatchTypes::CENTRE;
    default:
        break;
    }
    ZrMatchTypes::PlayerTacticAdjust adjust = GetTacticAdjust(position);
    f32 y = GetPositionCoordinates(position).m_fY;
    u32 above = 0, below = 0;
    for (u32 other = 0; other < PITCH_POSITIONS; ++other) {
        if (other == position || GetPlayerPosition(other) != kind || GetTacticAdjust(other) != adjust)
            continue;
        if (GetPositionCoordinates(other).m_fY > y)
            ++above;
        else
            ++below;
    }
    // A smaller y lies further left.
    if (below == 0)
        return above == 0 ? ZrMatchTypes::CENTRE : ZrMatchTypes::LEFT;
    return above == 0 ? ZrMatchTypes::RIGHT : ZrMatchTypes::CENTRE;
}

void ZrFormationData::CountLines(u8& defenders, u8& midfielders, u8& attackers) const
{
    ZrDbVector<u32> roles;
    GetRoles(&roles);
    for (u32 i = 0; i < PITCH_POSITIONS && i < roles.size(); ++i) {
        switch (GetLineOfRole(roles[i])) {
        case ZrMatchTypes::DEFENDER:
            ++defenders;
            break;
        case ZrMatchTypes::MIDFIELDER:
            ++midfielders;
            break;
        case ZrMatchTypes::ATTACKER:
            ++attackers;
            break;
        default:
            break;
        }
    }
}

void ZrFormationData::GetLineUpText(ZrString16* text) const
{
    u32 defenders = 0, midfielders = 0, attackingMidfielders = 0, wingers = 0, attackers = 0;
    for (u32 position = 0; position < PITCH_POSITIONS; ++position) {
        u32 role = GetRoleOfPosition(position);
        switch (role & 3) {
        case 1:
            ++defenders;
            break;
        case 3:
            ++attackers;
            break;
        case 2:
            if (role == ROLE_MIDFIELDER_ATTACKING)
                ++attackingMidfielders;
            else if (role == ROLE_WINGER_LEFT || role == ROLE_WINGER_RIGHT)
                ++wingers;
            else if (role == ROLE_MIDFIELDER_CENTRAL || role == ROLE_MIDFIELDER_LEFT ||
                     role == ROLE_MIDFIELDER_RIGHT || role == ROLE_MIDFIELDER_DEFENSIVE)
                ++midfielders;
            break;
        default:
            break;
        }
    }
    if (attackingMidfielders > 0)
        attackingMidfielders += wingers;
    else
        midfielders += wingers;
    *text = ZrString16();
    AppendNumber(text, defenders, true);
    if (midfielders > 0)
        AppendNumber(text, midfielders, true);
    if (attackingMidfielders > 0)
        AppendNumber(text, attackingMidfielders, true);
    if (midfielders == 0 && attackingMidfielders == 0)
        text->Append(u"0-");
    AppendNumber(text, attackers, false);
}

bool ZrFormationData::HasSameCoordinates(const ZrFormationData& other) const
{
    for (u32 position = 0; position < PITCH_POSITIONS; ++position) {
        if (!GetPositionCoordinates(position).NearlyEqual(other.GetPositionCoordinates(position)))
            return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// 5. Finding and copying formations
//-----------------------------------------------------------------------------

ZrFormationData ZrFormationData::FindFirstOfType(u32 mask)
{
    const Settings* table = Settings::GetBound();
    if (!table)
        return ZrFormationData();
    u32 slots = table->GetRowCount();
    for (u32 slot = 0; slot < slots; ++slot) {
        ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && (static_cast<u8>(Settings::GetType(row.m_uRecord)) & mask) == mask)
            return ZrFormationData(row.m_uRecord);
    }
    return ZrFormationData();
}

ZrFormationData ZrFormationData::GetDefault442()
{
    const Settings* table = Settings::GetBound();
    u32 slots = table ? table->GetRowCount() : 0;
    for (u32 slot = 0; slot < slots; ++slot) {
        ZrDbRowRef row = table->GetRowAt(slot);
        if (row.IsEmpty())
            continue;
        u32 type = static_cast<u8>(Settings::GetType(row.m_uRecord));
        if ((type & (TYPE_SQUAD | TYPE_RESERVED | TYPE_MATCH_COPY | TYPE_OTHER_SQUADS)) == 0 &&
            Settings::GetName(row.m_uRecord) == u"ZR_TACTICAL_MODULE_442")
            return ZrFormationData(row.m_uRecord);
    }
    ZR_LOG_ERROR("442 formation not found");
    return ZrFormationData();
}

void ZrFormationData::CopyFrom(const ZrFormationData& destination, const ZrFormationData& source)
{
    if (source.IsNull() || destination.IsNull() || !Settings::GetBound())
        return;
    // The destination's id, type, captain and line totals stay.
    static const u32 kColumns[] = {41, 40, 39, 38, 37, 36, SETTINGS_TOT_PLAYERS_ON_FIELD, 34, 33, 32, 25, 26, 27,
                                   30, 31, 28, 29};
    for (u32 column : kColumns)
        CopyCell(SettingsColumn(column), source.m_pkRecord, destination.m_pkRecord);

    if (source.GetType() != 0) {
        CopyCell(SettingsColumn(SETTINGS_NAME), source.m_pkRecord, destination.m_pkRecord);
    } else {
        // A stock formation's name is the settings key of its text.
        ZrString8 key;
        key.FromString16(Settings::GetName(source.m_pkRecord));
        ZrStringBase16 text;
        if (ZrSettings::GetType(key.CStr()) == ZrSettings::TYPE_UCS2 &&
            ZrSettings::GetValue64(key.CStr(), ZrSettings::RIGHTS_MASK, &text)) {
            Settings::SetName(destination.m_pkRecord, ZrString16(text));
        } else {
            ZR_LOG_ERROR("Failed to resolve formation language tag");
            Settings::SetName(destination.m_pkRecord, ZrString16());
        }
    }
    CopyPositions(destination, source);
}

void ZrFormationData::CopyTactic(const ZrFormationData& destination, const ZrFormationData& source)
{
    if (source.IsNull() || destination.IsNull() || source.GetRecord() == destination.GetRecord() ||
        !Settings::GetBound())
        return;
    CopyCell(SettingsColumn(SETTINGS_NAME), source.m_pkRecord, destination.m_pkRecord);
    for (u32 column = SETTINGS_TOT_PLAYERS_ON_FIELD; column < SETTINGS_FIRST_POSITION; ++column)
        CopyCell(SettingsColumn(column), source.m_pkRecord, destination.m_pkRecord);
    for (u32 column = SETTINGS_FIRST_SET_PIECE; column <= SETTINGS_COUNTER_ATTACK; ++column)
        CopyCell(SettingsColumn(column), source.m_pkRecord, destination.m_pkRecord);
    // A user tactic's positions: the assignments move with them (only a stock source keeps the destination's).
    CopyPositions(destination, source);
}

void ZrFormationData::CopyPositions(const ZrFormationData& destination, const ZrFormationData& source)
{
    for (u32 position = 0; position < POSITION_COUNT; ++position)
        CopyPosition(source.m_pkRecord, destination.m_pkRecord, position);
}

void ZrFormationData::CopyPosition(u32 source, u32 destination, u32 position)
{
    Places* places = Places::GetBound();
    if (position >= NO_POSITION || !source || !destination || !places || !Roles::GetBound())
        return;
    const ZrDbColumn* positionColumn = SettingsColumn(SETTINGS_FIRST_POSITION + position);
    u32 from = GetPositionSettingsOfRow(position, source);
    u32 to = GetPositionSettingsOfRow(position, destination);
    u32 toRoleId = 0;
    if (!from) {
        if (to) {
            if (ReadRoleId(to, &toRoleId))
                Roles::DeleteByFormationRoleId(toRoleId);
            places->DeleteRow(ZrDbRowRef::FromRecord(to));
            ZrDataTable::WriteNull(positionColumn, destination);
        }
        return;
    }
    if (!to) {
        ZrDbRowRef row = places->CreateRow();
        if (row.IsEmpty())
            return;
        // A fresh id: Park-Miller steps from a drawn start until no position row holds it.
        u64 v = g_kRandomizerData.Draw() ^ 123459876u;
        do {
            v = (16807 * v) % 2147483647 + 1;
        } while (places->CountEqual(PLACE_ROLE_ID, ZrDataKey::Uint(v)) != 0);
        Places::SetFormationRoleId(row.m_uRecord, static_cast<u32>(v));
        ZrDataTable::WriteRow(positionColumn, destination, row);
        to = row.m_uRecord;
    }
    u32 fromRoleId = 0;
    if (!ReadRoleId(from, &fromRoleId) || !ReadRoleId(to, &toRoleId))
        return;

    ZrDbRowVector assignments;
    Roles::SelectByFormationRoleId(fromRoleId, &assignments);
    // Copying from a stock formation keeps the destination's assignment.
    if (ZrFormationData(source).GetType() != 0)
        Roles::DeleteByFormationRoleId(toRoleId);
    if (!assignments.empty()) {
        u32 playerId = Roles::GetPlayerId(assignments[0].m_uRecord);
        ZrDbRowVector players;
        ZrPlayersDataTable::SelectByPlayerId(playerId, &players);
        if (!players.empty()) {
            ZrDbRowRef row = Roles::GetBound()->CreateRow();
            if (!row.IsEmpty()) {
                Roles::SetFormationRoleId(row.m_uRecord, toRoleId);
                Roles::SetPlayerId(row.m_uRecord, playerId);
            }
        } else {
            // The assignment names a player who is gone.
            Roles::DeleteByPlayerId(playerId);
        }
    }
    for (u32 column = PLACE_TACKLING; column >= PLACE_X; --column)
        CopyCell(PlaceColumn(column), from, to);
}

void ZrFormationData::BeginMatchCopy()
{
    CopyFrom(FindFirstOfType(TYPE_MATCH_COPY), GetDefault());
    // The match's substitutions are counted against its kick-off line-up, not an earlier day's.
    CopyFrom(FindFirstOfType(TYPE_MATCH_REFERENCE), GetDefault());
}

void ZrFormationData::EndMatchCopy()
{
    CopyFrom(GetDefault(), FindFirstOfType(TYPE_MATCH_COPY));
}

void ZrFormationData::FillFromSquad(u32 squad) const
{
    if (IsNull() || !squad || !ZrPlayersDataTable::GetBound())
        return;
    const ZrSquadData wrapped(squad);
    ZrPlayerList players;
    wrapped.GetPlayers(players);
    ZrDbVector<u32> roles;
    GetRoles(&roles);
    for (u32 position = 0; position < POSITION_COUNT; ++position) {
        const u32 current = GetPlayerOfPosition(position);
        ZrPlayerDataVolatile* kept = current ? ZrPlayersDataTable::GetPlayerDataVolatile(current) : nullptr;
        if (kept && ZrPlayersDataTable::GetSquad(current).m_uRecord == squad &&
            !(kept->m_uFlags & ZrPlayerDataVolatile::FLAG_USED)) {
            kept->SetUsed(true);
            continue;
        }
        // The pick marks its choice used; without one the place keeps what it had.
        const ZrPlayerData chosen = ZrSquadData::PickPlayerForRole(players, roles[position], nullptr, true, true);
        if (!chosen.IsNull())
            SetPlayerOfPosition(position, chosen.GetRecord());
    }
    wrapped.ClearTakenFlags();
}
