// ZrPlayerDataVolatile: the run-time block a Players row carries beside its stored columns, never part of a database image.
#pragma once

#include "db/ZrDbRowRef.h"
#include "rtti/ZrRttiObject.h"

class ZrPlayerDataVolatile : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    enum : u8
    {
        FLAG_USED = 0x01,
        FLAG_INJURED = 0x02,
        FLAG_SUBSTITUTED = 0x04,
        FLAG_ON_SALE = 0x08,
    };
    static constexpr u8 EXIT_MINUTE_NONE = 255;

    ZrPlayerDataVolatile() = default;
    // For a Players record (its arena address).
    explicit ZrPlayerDataVolatile(u32 owner) : m_pkOwner(owner) {}

    // The match fields back to their start: rating bonus, card, booking, entry minute, the flags but bit 3, and the
    // exit minute to none.
    void ResetForMatchDay();
    void SetAvailable(bool available) { m_bAvailable = available; }
    void SetUsed(bool used) { m_uFlags = used ? m_uFlags | FLAG_USED : m_uFlags & ~FLAG_USED; }
    void SetInjured() { m_uFlags |= FLAG_INJURED; }
    void SetOnSale(bool onSale) { m_uFlags = onSale ? m_uFlags | FLAG_ON_SALE : m_uFlags & ~FLAG_ON_SALE; }
    // The owner's PlayersHistory row of (division, squad, year); the last one found is kept, so asking again for it
    // costs no search. Null when the owner has none and the table cannot grow.
    ZrDbRowRef GetHistoryRow(const ZrDbRowRef& division, const ZrDbRowRef& squad, u32 year);

    // Field order and widths are the block's layout; the unnamed values belong to the player and squad logic.
    f32 m_fPerformance = 0.5f;
    f32 m_fMatchRatingBonus = 0.0f;
    // The match attitude's inputs and point (ZrPlayerData::StartAttitude).
    f32 m_fPerformanceFeedback = 0.0f;
    f32 m_fFoulLevel = 0.0f;
    f32 m_fFoulFeedback = 0.0f;
    i32 m_iValue6 = 0;
    f32 m_fCardEffect = 0.0f;
    f32 m_fMoodBiasLow = 0.0f;
    f32 m_fMoodBiasHigh = 0.0f;
    f32 m_fPreviousX = 0.0f;
    f32 m_fPreviousY = 0.0f;
    f32 m_fX = 0.0f;
    f32 m_fY = 0.0f;
    i32 m_eAttitudeClass = 0;
    f32 m_fIntensity = 0.0f;
    i32 m_eChangeDirection = 0;
    f32 m_fChangeSize = 0.0f;
    bool m_bAvailable = true;
    u8 m_bBooked = 0;
    f32 m_fMarketValue = 0.5f;
    f32 m_afValues21[3] = {0.5f, 0.5f, 0.5f};
    f32 m_fValue24 = 0.0f;
    i32 m_eCardState = 0;
    u8 m_uEntryMinute = 0;
    u8 m_uFlags = 0;
    u8 m_uExitMinute = EXIT_MINUTE_NONE;
    u8 m_uMinutesPlayed = 0;
    u8 m_uSubstituteEntryMinute = 0;
    i32 m_eMatchRole = 0;
    u32 m_pkPreviousSquad = 0; // Squads record
    u32 m_pkHistoryRow = 0;    // PlayersHistory record
    u32 m_pkOwner = 0;         // Players record
};
