// ZrPlayerRatingTable: the statistics' entries and the range look-up.
#include "match/ZrPlayerRatingTable.h"

ZrRefPtr<ZrPlayerRatingTable> ZrPlayerRatingTable::s_kInstance;

ZrLabel8 ZrPlayerRatingTable::GetLineName(u32 line)
{
    static const char* const NAMES[] = {"GoalKeeper", "Defender", "Midfielder", "Attacker"};
    return line < 4 ? ZrLabel8(NAMES[line]) : ZrLabel8();
}

ZrPlayerRatingTable::Entry& ZrPlayerRatingTable::AddEntry(const char* statistic, u32 scope)
{
    const ZrLabel8 key(statistic);
    for (Entry& entry : m_akEntries) {
        if (entry.m_kStatistic.m_uValue == key.m_uValue)
            return entry;
    }
    m_akEntries.push_back(Entry{key, scope, {}});
    return m_akEntries.back();
}

void ZrPlayerRatingTable::AddRange(const char* statistic, const char* line, u32 start, u32 end, f32 rating)
{
    AddEntry(statistic).m_akRanges.push_back(Range{ZrLabel8(line), start, end, rating});
}

const ZrPlayerRatingTable::Entry* ZrPlayerRatingTable::FindEntry(u32 key) const
{
    for (const Entry& entry : m_akEntries) {
        if (entry.m_kStatistic.m_uValue == key)
            return &entry;
    }
    return nullptr;
}

bool ZrPlayerRatingTable::FindRating(const Entry& entry, ZrLabel8 line, u32 count, f32* rating)
{
    if (line.m_uValue == 0)
        return false;
    for (const Range& range : entry.m_akRanges) {
        if (range.m_kLine.m_uValue == line.m_uValue && range.m_uStart <= count && count <= range.m_uEnd) {
            *rating = range.m_fRating;
            return true;
        }
    }
    return false;
}
