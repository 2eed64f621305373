// ZrPlayerRatingTable: the bonus or malus each match statistic gives a player, by his line and the statistic's
// count. The statistics count only what it names, and the ratings add what its ranges give. One table serves the
// program; until its definitions file is read the program has none, and the match counts and rates nothing.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "rtti/ZrRefObject.h"

#include <vector>

class ZrPlayerRatingTable : public ZrRefObject
{
public:
    // The list's element and its two groups.
    static const ZrConstString16 s_strPlayerRatingList;
    static const ZrConstString16 s_strPlayerRating;
    static const ZrConstString16 s_strTeamRating;
    // The definitions' four position element names, in order, and the attributes of a position element.
    static const ZrConstString16 s_strGoalKeeper;
    static const ZrConstString16 s_strDefender;
    static const ZrConstString16 s_strMidfielder;
    static const ZrConstString16 s_strAttacker;
    static const ZrConstString16 s_strStartValue;
    static const ZrConstString16 s_strEndValue;
    static const ZrConstString16 s_strRating;

    enum EScope : u32
    {
        SCOPE_PLAYER = 0,
        // The bonus goes to every player of the team of the one whose count changed.
        SCOPE_TEAM = 1,
    };
    struct Range
    {
        ZrLabel8 m_kLine;
        u32 m_uStart = 0;
        u32 m_uEnd = 0;
        f32 m_fRating = 0.0f;
    };
    struct Entry
    {
        ZrLabel8 m_kStatistic;
        u32 m_eScope = SCOPE_PLAYER;
        std::vector<Range> m_akRanges;
    };

    // The line names of lines 0 to 3; any other line has the empty name, which no range matches.
    static ZrLabel8 GetLineName(u32 line);

    // A file holds at most this many statistics, and a statistic this many ranges; the rest is refused.
    static constexpr u32 MAX_ENTRIES = 256;
    static constexpr u32 MAX_RANGES = 256;

    static ZrPlayerRatingTable* Instance() { return s_pInstance; }
    // Holds a reference; the program's table stays until the process ends (no destructor runs at exit, after the
    // allocators have gone).
    static void SetInstance(ZrPlayerRatingTable* table);
    // Makes the program's table from the folder of the path setting, once; true when a table exists after.
    static bool LoadDefault();

    // Reads the "PlayerRatingList" elements of the "GameplaySpecs" files of the path (a file or a folder); what
    // fails is logged and left out.
    void Load(const ZrPath& path);

    // A statistic named twice keeps one entry; the ranges go to it in order. (The list's reader keeps one entry per
    // element instead.)
    Entry& AddEntry(const char* statistic, u32 scope = SCOPE_PLAYER);
    void AddRange(const char* statistic, const char* line, u32 start, u32 end, f32 rating);

    const std::vector<Entry>& GetEntries() const { return m_akEntries; }
    // Null when the table does not name the statistic.
    const Entry* FindEntry(u32 key) const;
    // A count as the list writes it: blanks first, "0x" hexadecimal, a leading 0 octal, else decimal; a sign, another
    // text or a value beyond 32 bits reads 0.
    static u32 ParseCount(const char* text);
    // The rating of the first range of the entry for the line name that holds the count; false when none does.
    static bool FindRating(const Entry& entry, ZrLabel8 line, u32 count, f32* rating);

private:
    class Loader : public ZrXmlDefinitionsLoader
    {
    public:
        explicit Loader(ZrPlayerRatingTable* table) : m_pTable(table) {}
        bool ParseNode(ZrXmlNode* node) override;

    private:
        bool ParseStatistic(ZrXmlNode* node, u32 scope);
        bool ReadCount(const ZrXmlNode* node, const char16_t* name, u32& out);
        ZrPlayerRatingTable* m_pTable;
    };

    static ZrPlayerRatingTable* s_pInstance;
    std::vector<Entry> m_akEntries;
};
