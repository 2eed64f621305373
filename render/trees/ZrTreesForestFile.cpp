// ZrTreesForestFile: reads forest files line by line; counts take the automatic radix and never exceed the lines
// left, so a file cannot ask for more instances than it holds; a model named twice is one model.
#include "render/trees/ZrTreesForestFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
struct Line
{
    const char* m_pBegin;
    size_t m_uLength;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Line Trim(Line line)
{
    while (line.m_uLength && IsBlank(line.m_pBegin[0])) {
        ++line.m_pBegin;
        --line.m_uLength;
    }
    while (line.m_uLength && IsBlank(line.m_pBegin[line.m_uLength - 1]))
        --line.m_uLength;
    return line;
}

// Automatic radix; anything unreadable or out of range counts as 0 and clears *read.
u32 ParseCount(const Line& line, bool* read)
{
    std::string text(line.m_pBegin, line.m_uLength);
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 0);
    *read = !(end == text.c_str() || *end != 0 || errno != 0 || value < 0 || value > INT_MAX);
    return *read ? static_cast<u32>(value) : 0;
}

// Numbers separated by single blanks; the first one that does not read ends the line. The numbers read.
int ParseInstance(const Line& line, ZrTreesForestFile::Instance& out)
{
    std::string text(line.m_pBegin, line.m_uLength);
    const char* at = text.c_str();
    f32 values[5];
    int count = 0;
    while (count < 5 && *at && !IsBlank(*at)) {
        char* end = nullptr;
        f32 v = std::strtof(at, &end);
        if (end == at || !std::isfinite(v) || (*end && *end != ' '))
            break;
        values[count++] = v;
        at = *end ? end + 1 : end;
    }
    for (int i = 0; i < 3 && i < count; ++i)
        out.m_afPosition[i] = values[i];
    if (count >= 4)
        out.m_fRotation = values[3];
    if (count >= 5)
        out.m_fScale = values[4];
    return count;
}
} // namespace

const char* ZrTreesForestFile::Parse(const u8* bytes, size_t size, const char* directory, std::vector<Model>& models)
{
    models.clear();
    const char* damage = nullptr;
    auto note = [&damage](const char* reason) {
        if (!damage)
            damage = reason;
    };
    // Non-empty lines, ends of CR and/or LF.
    std::vector<Line> lines;
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t start = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || text[i] == '\r' || text[i] == '\n') {
            if (i > start)
                lines.push_back({text + start, i - start});
            start = i + 1;
        }
    }
    std::unordered_map<std::string, size_t> indices; // path to its entry in models
    size_t next = 0;
    while (next < lines.size()) {
        const Line modelLine = lines[next++];
        const std::string name(modelLine.m_pBegin, modelLine.m_uLength);
        // Not a model (a NUL would cut the path short of its name): the next line is read as a model line again.
        if (name.find(".srt") == std::string::npos || name.find('\0') != std::string::npos)
            continue;
        ZrString8 path(directory ? directory : "");
        path.Append(modelLine.m_pBegin, u32(modelLine.m_uLength));
        // A model named again gathers its later blocks' instances under its first entry, in file order.
        const auto found = indices.emplace(std::string(path.CStr()), models.size());
        if (found.second) {
            models.emplace_back();
            models.back().m_strPath = path;
        }
        Model* model = &models[found.first->second];
        bool read = false;
        u32 count = next < lines.size() ? ParseCount(Trim(lines[next++]), &read) : 0;
        if (!read)
            note("a tree model's count of instances cannot be read");
        if (count > lines.size() - next) {
            // A file cut short ends inside its last block.
            note("a tree model's block asks for more instances than the file holds");
            count = u32(lines.size() - next);
        }
        // Lines past the cap are still taken as the block's, so they are never read as model lines.
        const size_t first = model->m_aInstances.size();
        const size_t kept = std::min<size_t>(count, MAX_INSTANCES_PER_MODEL - first);
        model->m_aInstances.resize(first + kept);
        for (u32 k = 0; k < count; ++k, ++next)
            if (k < kept && ParseInstance(Trim(lines[next]), model->m_aInstances[first + k]) < 3)
                note("an instance line holds fewer than three coordinates");
    }
    if (models.empty())
        note("it holds no tree model");
    return damage;
}
