// ZrParameterTable_fuzz: libFuzzer target for the texts of description attributes: the first line is a tag
// attribute, the lines "name=value" that follow set parameters, the last line is expanded. Expansion must end within
// its bound and tags must survive a round trip through their text. Built with BTV_FUZZ; scripts/fuzz runs it.
#include "app/ZrErrorContext.h"
#include "core/ZrLogger.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrTagList.h"
#include "tests/ZrFuzzCheck.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
ZrString16 Widen(const std::string& text)
{
    ZrString16 wide;
    for (unsigned char c : text)
        wide.AppendChar(static_cast<char16_t>(c));
    return wide;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static bool s_bStarted = [] {
        ZrLogger::Create();
        return true;
    }();
    (void)s_bStarted;
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }

    ZrTagList tags;
    ZR_FUZZ_CHECK(ZrTagList::Parse(tags, Widen(lines[0])));
    ZrTagList again;
    ZrTagList::Parse(again, ZrTagList::ToString(tags));
    ZR_FUZZ_CHECK(again.GetCount() == tags.GetCount());
    ZrTagList::Iterator it(tags);
    ZrTagList::Tag tag;
    while (it.Next(&tag)) {
        ZrLabel8 tagLabel, parameter;
        ZrTagList::SplitTag(tag, &tagLabel, &parameter);
        ZR_FUZZ_CHECK(ZrTagList::HasTag(tags, tag.m_kLabel));
    }

    ZrParameterTable table;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        size_t equals = lines[i].find('=');
        if (equals == std::string::npos)
            continue;
        table.SetParam(ZrString8(lines[i].substr(0, equals).c_str()), Widen(lines[i].substr(equals + 1)));
    }
    ZrString16 text = Widen(lines.size() > 1 ? lines.back() : std::string());
    u32 longestValue = 0;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        longestValue = std::max<u32>(longestValue, static_cast<u32>(lines[i].size()));
    u32 before = text.Length();
    ZrErrorContext context;
    ZrString16 unexpanded;
    table.Expand(text, &context, &unexpanded);
    // Fewer than the limit's replacements, each adding at most the longest value.
    ZR_FUZZ_CHECK(text.Length() <= before + g_uParameterTableMaxRecursion * longestValue);
    return 0;
}
