// ZrMatchAftermath: the stored consequences of a booking or an injury: match days added to the player's ban in the
// competition and an injury length drawn into the player's row.
#pragma once

#include "data/ZrPlayerData.h"

class ZrMatchAftermath
{
public:
    enum EBan : u32
    {
        BAN_BOOKINGS = 2,
        BAN_RED_CARD = 3,
    };
    // Draws of a red-card ban below 2 days are repeated at most this often; then the ban is 2 days.
    static constexpr u32 MAX_RED_CARD_REDRAWS = 1000;

    // Adds to uDaysToSkip of the player's history row of (division, his club, the match's season): one day for
    // bookings, a drawn number for a red card. The ban stops at 255 days. False (nothing changed) for another kind.
    static bool AddCardBan(const ZrDbRowRef& calendarMatch, u32 kind, const ZrDbRowRef& division,
                           const ZrPlayerData& player);
    // Draws an injury length around the mean and stores it in the player's row; 0, nothing stored, for a mean that
    // is not above 0 or a draw of 0.
    static u8 DrawInjuryDuration(const ZrPlayerData& player, f32 mean);
};
