// ZrPlayerRatingTable: the statistics' entries and the range look-up.
#include "match/ZrPlayerRatingTable.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"

ZR_SETTING_UCS2(g_kPlayerRatingPath, "ZR_GAME_PLAYER_RATING_PATH", ZrSettings::CATEGORY_TUNABLE, u"Scripts/Match");

namespace
{
// The statistics the match counts; another name is kept without ranges.
const char* const KNOWN_STATISTICS[] = {
    "ScoredGoal", "ScoredOwnGoal", "Assist", "TouchBeforeAssist", "TwoTouchBeforeAssist", "GoalsScored",
    "GoalsConceeded", "ShotOnTargetFromInBox", "ShotOnTargetFromOutBox", "ShotOffTargetFromInBox",
    "ShotOffTargetFromOutBox", "ShotOffTargetFromInBoxBigMiss", "ShotOffTargetFromOutBoxBigMiss", "PassSuccessful",
    "PassSuccessfulForward", "PassSuccessfulInAttackingBox", "PassUnsuccessful", "PassUnsuccessfulInDefensiveArea",
    "PassInterception", "CrossSuccessful", "CrossUnsuccessful", "CrossInterception", "Clearance",
    "TackleSuccessful", "TackleUnsuccessful", "TackleSuccessfulInDefensiveBox", "TackleUnsuccessfulInDefensiveBox",
    "KeeperCatch", "KeeperSaveConnect", "Foul", "FoulInBox", "PenaltyMissed", "PenaltyShootoutPenaltyMissed",
    "PenaltyShootoutPenaltySaved", "YellowCard", "RedCard"};
const ZrConstString16* const LINE_NAMES[] = {&ZrPlayerRatingTable::s_strGoalKeeper, &ZrPlayerRatingTable::s_strDefender,
                                             &ZrPlayerRatingTable::s_strMidfielder, &ZrPlayerRatingTable::s_strAttacker};

bool IsKnown(const ZrString8& name)
{
    for (const char* known : KNOWN_STATISTICS) {
        if (name == known)
            return true;
    }
    return false;
}
} // namespace

ZrPlayerRatingTable* ZrPlayerRatingTable::s_pInstance = nullptr;
const ZrConstString16 ZrPlayerRatingTable::s_strPlayerRatingList{u"PlayerRatingList"};
const ZrConstString16 ZrPlayerRatingTable::s_strPlayerRating{u"PlayerRating"};
const ZrConstString16 ZrPlayerRatingTable::s_strTeamRating{u"TeamRating"};
const ZrConstString16 ZrPlayerRatingTable::s_strGoalKeeper{u"GoalKeeper"};
const ZrConstString16 ZrPlayerRatingTable::s_strDefender{u"Defender"};
const ZrConstString16 ZrPlayerRatingTable::s_strMidfielder{u"Midfielder"};
const ZrConstString16 ZrPlayerRatingTable::s_strAttacker{u"Attacker"};
const ZrConstString16 ZrPlayerRatingTable::s_strStartValue{u"StartValue"};
const ZrConstString16 ZrPlayerRatingTable::s_strEndValue{u"EndValue"};
const ZrConstString16 ZrPlayerRatingTable::s_strRating{u"Rating"};

void ZrPlayerRatingTable::SetInstance(ZrPlayerRatingTable* table)
{
    ZrRefObject::AddRef(table);
    ZrPlayerRatingTable* previous = s_pInstance;
    s_pInstance = table;
    ZrRefObject::Release(previous);
}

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

bool ZrPlayerRatingTable::LoadDefault()
{
    if (s_pInstance)
        return true;
    ZrRefPtr<ZrPlayerRatingTable> table(new ZrPlayerRatingTable());
    table->Load(ZrPath(g_kPlayerRatingPath));
    SetInstance(table.Get());
    return true;
}

void ZrPlayerRatingTable::Load(const ZrPath& path)
{
    Loader loader(this);
    loader.LoadXmlFile(path, false);
}

bool ZrPlayerRatingTable::Loader::ParseNode(ZrXmlNode* node)
{
    if (!(node->GetName() == s_strPlayerRatingList))
        return ZrXmlDefinitionsLoader::ParseNode(node);
    bool success = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        ZrXmlNode* group = node->GetChild(i);
        if (group->GetName() == s_strPlayerRating || group->GetName() == s_strTeamRating) {
            // Every entry loads with the player scope, those of the teams' group too.
            for (u32 j = 0; j < group->GetChildCount(); ++j)
                success = ParseStatistic(group->GetChild(j), SCOPE_PLAYER) && success;
        }
    }
    return success;
}

bool ZrPlayerRatingTable::Loader::ReadCount(const ZrXmlNode* node, const char16_t* name, u32& out)
{
    ZrString16 text;
    if (!ReadAttribute(node, ZrConstString16(name), text, ATTRIBUTE_REQUIRED))
        return false;
    out = ParseCount(ZrNarrow(text).CStr());
    return true;
}

u32 ZrPlayerRatingTable::ParseCount(const char* at)
{
    while (*at == ' ' || *at == '\t')
        ++at;
    u32 base = 10;
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        base = 16;
        at += 2;
    } else if (at[0] == '0') {
        base = 8;
    }
    // A sign, a text that is not a number or a value beyond 32 bits reads 0 (the attribute still counts as read).
    u64 value = 0;
    if (!*at)
        return 0;
    for (; *at; ++at) {
        u32 digit = 0;
        if (*at >= '0' && *at <= '9')
            digit = u32(*at - '0');
        else if (*at >= 'a' && *at <= 'f')
            digit = u32(*at - 'a' + 10);
        else if (*at >= 'A' && *at <= 'F')
            digit = u32(*at - 'A' + 10);
        else
            return 0;
        if (digit >= base)
            return 0;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    return u32(value);
}

bool ZrPlayerRatingTable::Loader::ParseStatistic(ZrXmlNode* node, u32 scope)
{
    const ZrString8 name = ZrNarrow(node->GetName());
    if (m_pTable->m_akEntries.size() >= MAX_ENTRIES) {
        ZR_LOG_ERROR("Too many statistics in the player rating list (%s)\n", name.CStr());
        return false;
    }
    // Each element is an entry of its own, the same name under both groups too; look-ups find the first.
    m_pTable->m_akEntries.push_back(Entry{ZrLabel8(name.CStr()), scope, {}});
    Entry& entry = m_pTable->m_akEntries.back();
    if (!IsKnown(name))
        return true;
    bool success = true;
    for (u32 i = 0; i < node->GetChildCount(); ++i) {
        const ZrXmlNode* range = node->GetChild(i);
        const char16_t* line = nullptr;
        for (const ZrConstString16* known : LINE_NAMES) {
            if (range->GetName() == *known)
                line = known->CStr();
        }
        if (!line)
            continue;
        Range read;
        read.m_kLine = ZrLabel8(ZrNarrow(ZrConstString16(line)).CStr());
        ZrString16 rating;
        if (!ReadCount(range, s_strStartValue.CStr(), read.m_uStart) ||
            !ReadCount(range, s_strEndValue.CStr(), read.m_uEnd) ||
            !ReadAttribute(range, s_strRating, rating, ATTRIBUTE_REQUIRED) ||
            !ReadFloatAttribute(range, s_strRating, read.m_fRating, ATTRIBUTE_REQUIRED)) {
            ZR_LOG_ERROR("Invalid range in the player rating list: %s\n", DescribeNode(range).CStr());
            success = false;
            continue;
        }
        if (entry.m_akRanges.size() >= MAX_RANGES) {
            ZR_LOG_ERROR("Too many ranges in the player rating list: %s\n", DescribeNode(range).CStr());
            return false;
        }
        entry.m_akRanges.push_back(read);
    }
    return success;
}
