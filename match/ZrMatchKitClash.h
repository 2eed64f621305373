// ZrMatchKitClash: which of both clubs' two kits the outfield players and goalkeepers wear so that no two of the four
// kits on the pitch can be confused, and which of the five referee kits stands apart from all of them. Colours only.
#pragma once

#include "platform/ZrTypes.h"
#include "data/ZrKitColorClash.h"

class ZrSquadData;

class ZrMatchKitClash
{
public:
    static constexpr u32 REFEREE_KIT_COUNT = 5;

    // The kit choice the match manager keeps: 0 the first kit, 1 the second.
    struct Choice
    {
        u32 m_auKit[2] = {0, 1};
        u32 m_auGoalkeeperKit[2] = {0, 1};
        u32 m_uRefereeKit = 0;
    };

    // The eight variants of a match: [side][kit][0 outfield, 1 goalkeeper], the minor colour rule applied.
    struct Variants
    {
        ZrKitColorClash::Kit m_akKit[2][2][2];
    };

    // A stored kit variant (colour 0 in bytes 2-3, colour 1 in bytes 4-5, colour 0's share in byte 6), its minor
    // colour dropped when it covers next to nothing.
    static ZrKitColorClash::Kit ReadVariant(const u8* description);
    // Colour 1's share in per cent from colour 0's share byte; the minor colour rule on the pair.
    static void ApplyMinorColourRule(ZrKitColorClash::Kit* kit, u8 share);
    static Variants ReadVariants(const ZrSquadData& side0, const ZrSquadData& side1);

    // The outfield and goalkeeper kits; false with the default (0, 1 and 0, 1) when no combination qualifies. The
    // referee kit is left as it was.
    static bool Resolve(const Variants& variants, Choice* choice);
    // The candidate (0 black, 1 yellow, 2 magenta, 3 green, 4 cyan) farthest from both sides' chosen kits; on a tie
    // the lower index.
    static u32 ChooseRefereeKit(const Variants& variants, const Choice& choice);
};
