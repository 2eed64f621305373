// ZrTacticalLineupRules: the stateless line-up rules that the tactical editor, its panels and the match screen flow
// share: a player's fitness and card codes in the editor's situation, whether a line-up may be confirmed, the
// substitutions made, the repair of the user's line-up before a match, and the writing and finding of formations.
#pragma once

#include "core/ZrString.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "platform/ZrTypes.h"

class ZrComponentsTarget;
class ZrInjuryManager;
class ZrPlayerBaseEntity;

namespace ZrTacticalLineupRules
{
// The tactical editor's situation.
enum ESituation : i32
{
    SITUATION_AWAY = 0,
    SITUATION_BEFORE_MATCH = 1,
    SITUATION_MATCH = 2,
};

// Fitness codes: 0 to 2 rising injury seriousness, 3 fit.
static constexpr u32 FITNESS_FIT = 3;
// Card codes: 0 nothing, 1 booked, 2 and 3 sent off; away from a match and before it 3 means suspended.
static constexpr u32 CARD_NONE = 0;
static constexpr u32 CARD_BOOKED = 1;
static constexpr u32 CARD_SENT_OFF = 2;
static constexpr u32 CARD_SUSPENDED = 3;
inline bool IsSentOff(u32 card) { return card == CARD_SENT_OFF || card == 3; }

// The player's club-world entity (the level's user squad), else his entity on a side of the level's match; null
// when neither holds him, for a null player or without a level.
const ZrPlayerBaseEntity* FindPlayerEntity(const ZrComponentsTarget* level, u32 player);
// The entity is the player's match entity in a match, his club entity elsewhere; either may be null.
u32 GetPlayerFitnessCode(const ZrPlayerBaseEntity* entity, const ZrInjuryManager* injuries, i32 situation,
                         const ZrPlayerData& player);
u32 GetPlayerCardCode(i32 situation, const ZrPlayerBaseEntity* entity, const ZrPlayerData& player);
// The run-time data lets him play (true without it).
bool MayPlay(const ZrPlayerData& player);

// True when the line-up may be confirmed; otherwise the error text (when given) takes one of the three formation
// error texts, except for a line-up without a goalkeeper, refused with no text. The level (null: none) lends the
// players' entities (FindPlayerEntity) and the injury manager; the squad gives the division and the players
// counted. Changes no formation.
bool ValidateFormation(i32 situation, const ZrComponentsTarget* level, const ZrSquadData& squad,
                       const ZrFormationData& formation, ZrString16* error);
// Before a match, on the user's squad and its current formation.
bool ValidateUserFormation(const ZrComponentsTarget* level, ZrString16* error);
// Bench positions holding a player whose position in the match reference tactic differs.
u32 CountSubstitutionsMade(const ZrFormationData& formation);
// Before a match: each position whose player may not play or is unfit takes the best fitting candidate for its
// role (a pitch position from the bench or outside, a bench position from outside), else is cleared.
void ReplaceUnavailablePlayers(const ZrFormationData& formation, const ZrComponentsTarget* level,
                               const ZrSquadData& squad);
void PrepareUserFormation(const ZrComponentsTarget* level);
// Positions 0 to 10 from the field list, 11 to 17 from the bench list; positions without a player are cleared.
void ApplyLineup(const ZrFormationData& formation, const ZrPlayerList& field, const ZrPlayerList& bench);
// The largest uFormationId plus one (1 on an empty table).
u32 GetNextFormationId();
// The first formation with these line totals; null when none.
ZrFormationData FindFormationByLines(u8 defenders, u8 midfielders, u8 attackers);
} // namespace ZrTacticalLineupRules
