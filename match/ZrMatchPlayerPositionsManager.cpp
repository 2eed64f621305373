// ZrMatchPlayerPositionsManager: the two files' readers, the rows' look-ups and the stream form of the tables.
#include "match/ZrMatchPlayerPositionsManager.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrText.h"
#include "io/ZrFileStream.h"
#include "match/ZrMatchPlayerSettings.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiProcess.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using Manager = ZrMatchPlayerPositionsManager;

// Row value feeding each filled value: the two ends and touch lines of defence and attack, the restart then the
// kick-off positions, the line-up position.
constexpr u32 FILL_SOURCES[Manager::FILLED_VALUE_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 8, 9, 10, 11, 24, 25};

const char* const ROLE_NAMES[Manager::POSITION_COUNT] = {
    "GOALKEEPER",         "WINGBACK",           "FULLBACK",   "CENTREBACKOF1", "CENTREBACKOF2", "CENTREBACKOF3",
    "SWEEPER",            "WINGER",             "WIDEMIDFIELD", "CENTRALMIDFIELDOF1", "CENTRALMIDFIELDOF2",
    "CENTRALMIDFIELDOF3", "FORWARDOF1",         "FORWARDOF2", "FORWARDOF3",    "SUB"};
const char* const SIDE_NAMES[Manager::SIDE_COUNT] = {"RIGHT", "LEFT", "CENTRE"};
const char* const ADJUST_NAMES[Manager::ADJUST_COUNT] = {"NORMAL", "ATTACKING", "DEFENSIVE"};
// How much of a refused over-long line its message shows.
constexpr size_t SHOWN_LENGTH = 64;

// Exactly one of the names (length and bytes), or -1.
i32 FindName(const std::string& field, const char* const* names, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        if (field == names[i])
            return i32(i);
    return -1;
}

// A number is a whole field the parser reads as a finite decimal float; anything else answers false.
bool ParseNumber(const std::string& field, f32* out)
{
    if (field.empty())
        return false;
    const char* cursor = field.c_str();
    float value = 0.0f;
    if (!ZrParseFloat8(&cursor, &value) || cursor != field.c_str() + field.size() || !std::isfinite(value))
        return false;
    *out = value;
    return true;
}

// Each line after the header: every carriage return and line feed ends a line, so CR LF gives an empty line
// between, and empty lines are skipped. A line longer than the bound is refused with the start of its text.
template <class OnLine>
void ForEachLine(const char* text, size_t size, OnLine onLine)
{
    bool header = true;
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && text[end] != '\r' && text[end] != '\n')
            ++end;
        const size_t length = end - start;
        if (header) {
            header = false;
        } else if (length > Manager::MAX_LINE_LENGTH) {
            const std::string shown(text + start, SHOWN_LENGTH);
            ZR_LOG_ERROR("Player position data line too long (%s...)\n", shown.c_str());
        } else if (length > 0) {
            onLine(std::string(text + start, length));
        }
        start = end + 1;
    }
}

// The first max fields of the line split at commas (the rest ignored), and whether there were at least that many.
bool SplitFields(const std::string& line, u32 max, std::vector<std::string>& fields)
{
    fields.clear();
    size_t start = 0;
    while (fields.size() < max) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            fields.emplace_back(line, start);
            break;
        }
        fields.emplace_back(line, start, comma - start);
        start = comma + 1;
    }
    return fields.size() >= max;
}

// The whole file, or false when it cannot be opened, read or is larger than the bound.
bool ReadFile(const ZrPath& path, std::string& text)
{
    ZrRefPtr<ZrFileStream> stream = new ZrFileStream(path, ZrFileStream::READ_ONLY);
    if (!stream->IsOpened())
        return false;
    const u64 size = stream->GetSize();
    if (size > Manager::MAX_FILE_SIZE)
        return false;
    text.resize(size_t(size));
    return size == 0 || stream->Read(&text[0], size) == size;
}

bool RowHolds(const Manager::ZrPlayerPositions& row, u32 count)
{
    return row.size() >= count;
}

//-----------------------------------------------------------------------------
// stream forms: a u32 count, then the entries in order; reading clears first and keeps only whole entries
//-----------------------------------------------------------------------------
bool ReadCount(ZrRttiDeserializationProcess* reader, u32& count)
{
    reader->ReadObject(ZrRttiType<u32>::Get(), &count, 1);
    return !reader->HasFailed();
}

void WritePositions(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* rows = static_cast<const Manager::ZrPlayerPositions*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = u32(rows[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (f32 value : rows[i])
            writer->WriteObject(ZrRttiType<f32>::Get(), &value, 1);
    }
}

void ReadPositions(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* rows = static_cast<Manager::ZrPlayerPositions*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        rows[i].clear();
        u32 size = 0;
        if (!ReadCount(reader, size))
            return;
        for (u32 n = 0; n < size; ++n) {
            f32 value = 0.0f;
            reader->ReadObject(ZrRttiType<f32>::Get(), &value, 1);
            if (reader->HasFailed())
                return;
            rows[i].push_back(value);
        }
    }
}

void WriteMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* maps = static_cast<const Manager::ZrPlayerPositionsMap*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = u32(maps[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const auto& entry : maps[i]) {
            writer->WriteObject(ZrRttiType<u32>::Get(), &entry.first, 1);
            writer->WriteObject(Manager::ZrPlayerPositions::GetStaticRtti(), &entry.second, 1);
        }
    }
}

void ReadMaps(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* maps = static_cast<Manager::ZrPlayerPositionsMap*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        maps[i].clear();
        u32 size = 0;
        if (!ReadCount(reader, size))
            return;
        for (u32 n = 0; n < size; ++n) {
            u32 key = 0;
            Manager::ZrPlayerPositions row;
            if (!ReadCount(reader, key))
                return;
            reader->ReadObject(Manager::ZrPlayerPositions::GetStaticRtti(), &row, 1);
            if (reader->HasFailed())
                return;
            maps[i][key] = row;
        }
    }
}

void WriteArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* writer = static_cast<ZrRttiSerializationProcess*>(process);
    const auto* arrays = static_cast<const Manager::ZrPlayerThrowinPositionsArray*>(data);
    for (u32 i = 0; i < count; ++i) {
        const u32 size = u32(arrays[i].size());
        writer->WriteObject(ZrRttiType<u32>::Get(), &size, 1);
        for (const Manager::ZrPlayerThrowinPositions& row : arrays[i])
            writer->WriteObject(Manager::ZrPlayerThrowinPositions::GetStaticRtti(), &row, 1);
    }
}

void ReadArrays(const ZrRttiGenericType*, void* data, u32 count, ZrRttiProcess* process)
{
    auto* reader = static_cast<ZrRttiDeserializationProcess*>(process);
    auto* arrays = static_cast<Manager::ZrPlayerThrowinPositionsArray*>(data);
    for (u32 i = 0; i < count && !reader->HasFailed(); ++i) {
        arrays[i].clear();
        u32 size = 0;
        if (!ReadCount(reader, size))
            return;
        for (u32 n = 0; n < size; ++n) {
            Manager::ZrPlayerThrowinPositions row;
            reader->ReadObject(Manager::ZrPlayerThrowinPositions::GetStaticRtti(), &row, 1);
            if (reader->HasFailed())
                return;
            arrays[i].push_back(row);
        }
    }
}

void BuildPositions(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WritePositions;
    type->m_pReadWalker = ReadPositions;
}

void BuildMap(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteMaps;
    type->m_pReadWalker = ReadMaps;
}

void BuildArray(ZrRttiGenericClass* type)
{
    type->m_pWriteWalker = WriteArrays;
    type->m_pReadWalker = ReadArrays;
}

void BuildThrowinPositions(ZrRttiGenericClass* type)
{
    using T = Manager::ZrPlayerThrowinPositions;
    ZrRttiRegisterField(type, "m_fBallPosition", &T::m_fBallPosition);
    ZrRttiRegisterField(type, "m_kPositions", &T::m_kPositions);
}

void BuildManager(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_kPlayerPositions", &Manager::m_kPlayerPositions);
    ZrRttiRegisterField(type, "m_kPlayerThrowinPositions", &Manager::m_kPlayerThrowinPositions);
    ZrRttiRegisterField(type, "m_bLoaded", &Manager::m_bLoaded);
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrMatchPlayerPositionsManager::ZrPlayerPositions,
                                  "ZrMatchPlayerPositionsManager::ZrPlayerPositions", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerPositions, 0, BuildPositions)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrMatchPlayerPositionsManager::ZrPlayerPositionsMap,
                                  "ZrMatchPlayerPositionsManager::ZrPlayerPositionsMap", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerPositionsMap, 0, BuildMap)
ZR_RTTI_DEFINE_CLASS(ZrMatchPlayerPositionsManager::ZrPlayerThrowinPositions,
                     "ZrMatchPlayerPositionsManager::ZrPlayerThrowinPositions", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerThrowinPositions, 0, BuildThrowinPositions)
ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrMatchPlayerPositionsManager::ZrPlayerThrowinPositionsArray,
                                  "ZrMatchPlayerPositionsManager::ZrPlayerThrowinPositionsArray", RTTI_MODULE_GAME,
                                  CLASS_INDEX_ZrMatchPlayerPositionsManager_ZrPlayerThrowinPositionsArray, 0,
                                  BuildArray)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchPlayerPositionsManager, "ZrMatchPlayerPositionsManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrMatchPlayerPositionsManager, 6, BuildManager)

ZrMatchPlayerPositionsManager::ZrMatchPlayerPositionsManager()
{
    SetName(ZrString8("MatchPlayerPositionsManager"));
    SetHasUpdateWork(false);
}

ZrMatchPlayerPositionsManager* ZrMatchPlayerPositionsManager::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMatchPlayerPositionsManager*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMatchPlayerPositionsManager::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    if (!m_bLoaded) {
        m_bLoaded = true;
        LoadData();
    }
    return true;
}

void ZrMatchPlayerPositionsManager::LoadData()
{
    LoadPlayerPositions(ZrPath::FromSetting("PLAYER_POSITION_DATA_FILE", g_kPlayerPositionDataFile,
                                            u"Scripts/Match/PlayerPositions/PlayerPositions.csv"));
    LoadThrowinPositions(ZrPath::FromSetting("PLAYER_THROWIN_POSITION_DATA_FILE", g_kPlayerThrowinPositionDataFile,
                                             u"Scripts/Match/PlayerPositions/ThrowinPositions.csv"));
}

void ZrMatchPlayerPositionsManager::LoadPlayerPositions(const ZrPath& path)
{
    m_kPlayerPositions.clear();
    std::string text;
    if (!ReadFile(path, text)) {
        ZR_LOG_ERROR("Failed to load %s\n", ZrNarrow(path.ToString16()).CStr());
        return;
    }
    ReadPlayerPositions(text.data(), text.size());
}

void ZrMatchPlayerPositionsManager::LoadThrowinPositions(const ZrPath& path)
{
    m_kPlayerThrowinPositions.clear();
    std::string text;
    if (!ReadFile(path, text)) {
        ZR_LOG_ERROR("Failed to load %s\n", ZrNarrow(path.ToString16()).CStr());
        return;
    }
    ReadThrowinPositions(text.data(), text.size());
}

void ZrMatchPlayerPositionsManager::ReadPlayerPositions(const char* text, size_t size)
{
    m_kPlayerPositions.clear();
    std::vector<std::string> fields;
    ForEachLine(text, size, [&](std::string line) {
        line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
        if (!SplitFields(line, POSITION_FIELD_COUNT, fields)) {
            if (!line.empty())
                ZR_LOG_ERROR("Missing player position data (%s)\n", line.c_str());
            return;
        }
        const i32 role = FindName(fields[0], ROLE_NAMES, POSITION_COUNT);
        const i32 side = FindName(fields[1], SIDE_NAMES, SIDE_COUNT);
        const i32 adjust = FindName(fields[2], ADJUST_NAMES, ADJUST_COUNT);
        if (role < 0 || side < 0 || adjust < 0) {
            ZR_LOG_ERROR("Invalid player position data (%s)\n", line.c_str());
            return;
        }
        ZrPlayerPositions row;
        row.resize(RECORD_VALUE_COUNT, 0.0f);
        for (u32 i = 0; i < RECORD_VALUE_COUNT; ++i)
            if (!ParseNumber(fields[3 + i], &row[i]))
                ZR_LOG_ERROR("Invalid number in player position data (%s)\n", fields[3 + i].c_str());
        // The earlier row of a key stays.
        m_kPlayerPositions.emplace(KeyOf(u32(role), u32(side), u32(adjust)), row);
    });
}

void ZrMatchPlayerPositionsManager::ReadThrowinPositions(const char* text, size_t size)
{
    m_kPlayerThrowinPositions.clear();
    std::vector<std::string> fields;
    ForEachLine(text, size, [&](const std::string& line) {
        if (!SplitFields(line, THROW_IN_FIELD_COUNT, fields)) {
            ZR_LOG_ERROR("Missing throw in position data (%s)\n", line.c_str());
            return;
        }
        ZrPlayerThrowinPositions row;
        if (!ParseNumber(fields[0], &row.m_fBallPosition)) {
            ZR_LOG_ERROR("Invalid ball position in throw in position data (%s)\n", fields[0].c_str());
            return;
        }
        for (u32 i = 0; i < THROW_IN_VALUE_COUNT; ++i)
            if (!ParseNumber(fields[1 + i], &row.m_kPositions[i]))
                ZR_LOG_ERROR("Invalid number in throw in position data (%s)\n", fields[1 + i].c_str());
        m_kPlayerThrowinPositions.push_back(row);
    });
}

bool ZrMatchPlayerPositionsManager::SetRecord(u32 position, u32 side, u32 adjust,
                                              const f32 (&values)[RECORD_VALUE_COUNT])
{
    if (!IsKey(position, side, adjust)) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager has no row for position %d, side %d and tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    ZrPlayerPositions& row = m_kPlayerPositions[KeyOf(position, side, adjust)];
    row.assign(values, values + RECORD_VALUE_COUNT);
    return true;
}

void ZrMatchPlayerPositionsManager::AddThrowInRow(f32 ballPosition, const f32 (&values)[THROW_IN_VALUE_COUNT])
{
    ZrPlayerThrowinPositions row;
    row.m_fBallPosition = ballPosition;
    row.m_kPositions.assign(values, values + THROW_IN_VALUE_COUNT);
    m_kPlayerThrowinPositions.push_back(row);
}

bool ZrMatchPlayerPositionsManager::FillPlayerPositions(u32 position, u32 side, u32 adjust,
                                                        f32 (&out)[FILLED_VALUE_COUNT]) const
{
    const auto found = IsKey(position, side, adjust) ? m_kPlayerPositions.find(KeyOf(position, side, adjust))
                                                     : m_kPlayerPositions.end();
    // A row the stream gave short counts as none.
    if (found == m_kPlayerPositions.end() || !RowHolds(found->second, RECORD_VALUE_COUNT)) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not fill player positions for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    for (u32 i = 0; i < FILLED_VALUE_COUNT; ++i)
        out[i] = found->second[FILL_SOURCES[i]];
    return true;
}

const ZrMatchPlayerPositionsManager::ZrPlayerPositions*
ZrMatchPlayerPositionsManager::FindPositions(u32 position, u32 side, u32 adjust, bool mirrored, f32* sign) const
{
    *sign = 1.0f;
    if (!mirrored) {
        *sign = -1.0f;
        side = side == SIDE_RIGHT ? SIDE_LEFT : side == SIDE_LEFT ? SIDE_RIGHT : side;
    }
    if (!IsKey(position, side, adjust))
        return nullptr;
    const auto found = m_kPlayerPositions.find(KeyOf(position, side, adjust));
    if (found == m_kPlayerPositions.end() || !RowHolds(found->second, RECORD_VALUE_COUNT))
        return nullptr;
    return &found->second;
}

bool ZrMatchPlayerPositionsManager::GetCornerPosition(u32 position, u32 side, u32 adjust, bool mirrored,
                                                      bool second, f32* x, f32* y) const
{
    f32 sign;
    const ZrPlayerPositions* row = FindPositions(position, side, adjust, mirrored, &sign);
    if (!row) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a corner position for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *x = (*row)[second ? 18 : 16];
    *y = (*row)[second ? 19 : 17] * sign;
    return true;
}

bool ZrMatchPlayerPositionsManager::GetFreekickPosition(u32 position, u32 side, u32 adjust, bool mirrored,
                                                        bool second, f32* x, f32* y) const
{
    f32 sign;
    const ZrPlayerPositions* row = FindPositions(position, side, adjust, mirrored, &sign);
    if (!row) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a freekick position for position %d, side %d and "
                     "tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *x = (*row)[second ? 22 : 20];
    *y = (*row)[second ? 23 : 21] * sign;
    return true;
}

bool ZrMatchPlayerPositionsManager::GetThrowinPosition(u32 position, u32 side, u32 line, u32 adjust, bool mirrored,
                                                       bool nearBlock, f32 ballPosition, f32* x, f32* y) const
{
    f32 sign;
    const ZrPlayerPositions* row = FindPositions(position, side, adjust, mirrored, &sign);
    if (!row) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a throw in Y position for position %d, side %d "
                     "and tactical adjust %d\n",
                     i32(position), i32(side), i32(adjust));
        return false;
    }
    *y = (*row)[nearBlock ? 27 : 26] * sign;
    return GetThrowinX(nearBlock, ballPosition, line, adjust, x);
}

bool ZrMatchPlayerPositionsManager::GetThrowinX(bool nearBlock, f32 ballPosition, u32 line, u32 adjust,
                                                f32* x) const
{
    // Lines run from 1 (defence); a line of 0 wraps out of range and is refused.
    const u32 index = nearBlock ? adjust + 3 * (line - 1) : adjust + 3 * (line + 2);
    const bool valid = adjust < ADJUST_COUNT && line >= 1 && (nearBlock ? index < 9 : index < THROW_IN_VALUE_COUNT);
    if (!valid) {
        ZR_LOG_ERROR("ZrMatchPlayerPositionsManager could not find a throw in X position for line %d and tactic "
                     "adjust %d\n",
                     i32(line), i32(adjust));
        return false;
    }
    const ZrPlayerThrowinPositionsArray& rows = m_kPlayerThrowinPositions;
    if (rows.empty())
        return false;
    // Rows the stream gave short are refused rather than read past.
    for (const ZrPlayerThrowinPositions& row : rows)
        if (!RowHolds(row.m_kPositions, THROW_IN_VALUE_COUNT))
            return false;
    if (rows.front().m_fBallPosition >= ballPosition) {
        *x = rows.front().m_kPositions[index];
        return true;
    }
    if (rows.back().m_fBallPosition <= ballPosition) {
        *x = rows.back().m_kPositions[index];
        return true;
    }
    // The first pair with previous <= b <= current: a ball exactly at an inner row's position takes that row's
    // value (strict tests on both sides found no pair there and placed nobody).
    for (size_t i = 1; i < rows.size(); ++i) {
        const ZrPlayerThrowinPositions& previous = rows[i - 1];
        const ZrPlayerThrowinPositions& current = rows[i];
        if (previous.m_fBallPosition <= ballPosition && ballPosition <= current.m_fBallPosition) {
            // In double: the difference of two large finite values must not overflow to an infinite result.
            const double span = double(current.m_fBallPosition) - double(previous.m_fBallPosition);
            double t = span > 0.0 ? (double(ballPosition) - double(previous.m_fBallPosition)) / span : 0.0;
            t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
            const double from = previous.m_kPositions[index];
            *x = f32(from + t * (double(current.m_kPositions[index]) - from));
            return true;
        }
    }
    return false;
}
