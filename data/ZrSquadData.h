// ZrSquadData: a Squads row with its run-time companion, the value a match set-up side stores; the squad rules and the
// companion's cache come with the squad logic.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrString.h"
#include "data/ZrDataWrapper.h"

class ZrDivisionData;
class ZrSquadDataVolatile;
class ZrSquadGroupData;

// The tables of the simulation configuration that a kit summary reads.
struct ZrKitTables
{
    static constexpr u32 PATTERNS = 41;
    f32 m_afPatternFractions[PATTERNS];
    ZrColor m_akArmbands[4];
    ZrColor m_akVests[4];

    // The tables of the loaded simulation configuration; without one, no pattern covers anything and every
    // colour is white, as the configuration answers for an index it does not hold.
    static ZrKitTables Current();
};

class ZrSquadData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrSquadData() = default;
    // The companion stays null until the squad logic gives the class its cache.
    explicit ZrSquadData(u32 record) : ZrDataRecordWord(record) {}

    ZrSquadDataVolatile* GetVolatile() const { return m_pVolatile; }

    // ---- Kits and short names --------------------------------------------------------------------------------
    static constexpr u32 KIT_BYTES = 64;
    static constexpr u32 KIT_LAYERS = 8;
    static constexpr u8 KIT_GENERATION_CODE = 5;

    // A colour layer of a kit during its summary: colour and visible weight.
    struct KitLayer
    {
        ZrColor m_kColour;
        f32 m_fWeight;
    };

    // A few capital letters from the full name (ZR_SIMULATION_MAX_CHAR_TEAM_SHORT_NAME of them); nothing is stored.
    static ZrString16 MakeShortName(const ZrStringBase16& name);
    // Stores and returns a short name that differs from other where the name's letters allow one.
    ZrString16 ResolveShortNameClash(const ZrStringBase16& other) const;

    // The summary of the four kits, then the scrimmage vest common to all four.
    void GenerateKits() const { GenerateKits(ZrKitTables::Current()); }
    void GenerateKits(const ZrKitTables& tables) const;
    // The same on four descriptions in column order (first outfield, first goalkeeper, second outfield, second
    // goalkeeper), for callers that build kits before they are stored.
    static void GenerateKits(u8 kits[4][KIT_BYTES], const ZrKitTables& tables);
    // Fills the summary fields of a 64-byte description in place; an unsupported one is left as it is (logged).
    static void GenerateKitSummary(u8* description, const ZrKitTables& tables);
    static void GenerateKitSummary(u8* description) { GenerateKitSummary(description, ZrKitTables::Current()); }
    static void ReduceKitLayers(KitLayer layers[KIT_LAYERS]);
    // The palette index farthest from the colour; the higher index wins ties.
    static u32 FindMostContrastingColour(const ZrColor& colour, const ZrColor palette[4]);
    // The vest index whose least distance to the four kits' colours is the greatest, written into every kit.
    void ChooseScrimmageVest(const ZrKitTables& tables) const;
    void ChooseScrimmageVest() const { ChooseScrimmageVest(ZrKitTables::Current()); }
    static u32 ChooseScrimmageVest(const u8 kits[4][KIT_BYTES], const ZrKitTables& tables);

    // Copies up to size bytes of the stored kit (kit 0 or 1); the bytes copied.
    u32 ReadKitDescription(u32 kit, bool goalkeeper, u8* out, u32 size) const;
    // Summary colour 0 (primary) or 1 (secondary).
    void GetKitColour(ZrColor* out, u32 kit, bool goalkeeper, u32 index) const;
    f32 GetKitPrimaryShare(u32 kit, bool goalkeeper) const;
    void GetKitFallbackColour(ZrColor* out, u32 kit) const;
    // The outfield kit's two colours as the clash tests take them.
    void GetKitClashColours(ZrColor* first, ZrColor* second, u32 kit) const;

    static ZrColor DecodeKitColour(const u8* bytes);

    // ---- Squad groups -------------------------------------------------------------------------------------------
    // Without a division the squad's season-wide row (any year); with one, its row in the active round of that
    // year, made in every group of a league's active round (the last answered) or the season-wide row for a cup.
    // Null for a league whose active round has no group.
    void GetOrCreateSquadGroup(ZrSquadGroupData* out, u32 year, const ZrDivisionData* division) const;
    static void EncodeKitColour(const ZrColor& colour, u8* bytes);

    ZrSquadDataVolatile* m_pVolatile = nullptr;
};
