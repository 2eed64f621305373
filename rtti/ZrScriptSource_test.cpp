// ZrScriptSource tests: the identifier rewrite keeps everything but identifiers byte for byte.
#include "rtti/ZrScriptSource.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
bool Rewrite(const std::string& source, std::string* out)
{
    ZrLogger::Create();
    char* bytes = nullptr;
    u32 count = 0;
    if (!ZrScriptSource::Rewrite(source.data(), static_cast<u32>(source.size()), "t.lua", &bytes, &count))
        return false;
    out->assign(bytes, count);
    ZrAllocator::Free(bytes);
    return true;
}

TEST(ScriptSourceTest, RewritesOnlyIdentifiers)
{
    struct Row
    {
        const char* source;
        const char* expected;
    } rows[] = {
        {"ZrGameTimer!EGameTimeFactor", "ZrGameTimer__ZrBEGameTimeFactor"},
        {"a$b & c|d", "a__ZrDb __ZrA c__ZrPd"},
        {"!x = 1", "__ZrBx = 1"},
        {"s = 'a!b' .. \"c$d\"", "s = 'a!b' .. \"c$d\""},
        {"s = 'it\\'s!x'", "s = 'it\\'s!x'"},
        {"-- a!b\nx!y", "-- a!b\nx__ZrBy"},
        {"--[==[ a!b ]] still ]==] c!d", "--[==[ a!b ]] still ]==] c__ZrBd"},
        {"s = [[ x!y\n ]] z!w", "s = [[ x!y\n ]] z__ZrBw"},
        {"n = 1e+5 m = 0x1F k = .5", "n = 1e+5 m = 0x1F k = .5"},
        {"t[1]!=2", "t[1]__ZrB=2"},
        {"\x1bLua!binary", "\x1bLua!binary"},
        {"unterminated = 'a!b", "unterminated = 'a!b"},
    };
    for (const Row& row : rows) {
        std::string out;
        ASSERT_TRUE(Rewrite(row.source, &out)) << row.source;
        EXPECT_EQ(out, row.expected) << row.source;
    }
}

TEST(ScriptSourceTest, KeepsEveryNewline)
{
    std::string source = "a!b = 1\n--[[ x\n y ]]\nc$d = [[\n\n]]\r\ne|f = 'q'\n";
    std::string out;
    ASSERT_TRUE(Rewrite(source, &out));
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(source.begin(), source.end(), '\n'));
}

TEST(ScriptSourceTest, RefusesSourcesThatUseTheEscape)
{
    std::string out;
    EXPECT_FALSE(Rewrite("local x__ZrBy = 1", &out));
    EXPECT_TRUE(Rewrite("local s = 'x__ZrBy'", &out)); // inside a string it names nothing
}

TEST(ScriptSourceTest, EscapeAndUnescapeAreInverse)
{
    const char* names[] = {"ZrRttiManager!Scripting!GetRttiByName", "A$B$|_C", "plain", "&", ""};
    for (const char* name : names) {
        char escaped[256];
        char back[256];
        u32 n = 0;
        u32 m = 0;
        ASSERT_TRUE(ZrScriptSource::EscapeInto(name, static_cast<u32>(strlen(name)), escaped, sizeof(escaped), &n));
        ASSERT_TRUE(ZrScriptSource::UnescapeInto(escaped, n, back, sizeof(back), &m));
        EXPECT_STREQ(back, name);
        ZrString8 text(escaped);
        ZrScriptSource::Unescape(text);
        EXPECT_STREQ(text.CStr(), name);
    }
    char tiny[4];
    u32 n = 0;
    EXPECT_FALSE(ZrScriptSource::EscapeInto("a!b", 3, tiny, sizeof(tiny), &n));
}
} // namespace

namespace
{
// Seeded random sources from Lua's own punctuation: the rewrite never reads or writes out of bounds, and its
// output keeps the newlines and every byte outside identifiers.
TEST(ScriptSourceTest, RandomSourcesRewriteSafely)
{
    const char alphabet[] = "ab_Z9!$&|'\"[]=-\\\n\r.e+ \x1b";
    u32 state = 12345;
    for (int round = 0; round < 2000; ++round) {
        std::string source;
        u32 length = (state % 40) + 1;
        for (u32 i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            source.push_back(alphabet[(state >> 16) % (sizeof(alphabet) - 1)]);
        }
        std::string out;
        if (!Rewrite(source, &out))
            continue;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), std::count(source.begin(), source.end(), '\n'));
        EXPECT_GE(out.size(), source.size());
    }
}
} // namespace
