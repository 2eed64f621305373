// ZrUrl tests: parsing into decoded parts and flag bits, percent-encoding per part, and the three printed forms.
#include "core/ZrUrl.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::string Print(const ZrUrl& url, u32 mode = ZrUrl::MODE_FULL)
{
    return url.ToString(mode).CStr();
}
} // namespace

TEST(ZrUrlTest, DefaultValue)
{
    ZrUrl url;
    EXPECT_EQ(url.GetFlags(), 0x8E01);
    EXPECT_FALSE(url.GetPath().IsValid());
    EXPECT_EQ(url.GetPort(), 0);
    EXPECT_EQ(Print(url), "");
}

TEST(ZrUrlTest, FlagsAndPrintedForms)
{
    struct Row
    {
        const char* text;
        u16 flags;
        const char* full;
    };
    const Row rows[] = {
        {"no separator", 0x1001, ""},
        {"", 0x1001, ""},
        {"http://", 0x0E01, ""},
        {"http://host:", 0x1001 | 0x0200, ""},
        {"http://host:x/", 0x1001 | 0x0200, ""},
        {"http://host:70000/a", 0x1001, ""},
        {"HTTP://Example.COM/a/b", 0x0001, "http://example.com/a/b"},
        {"http://example.com:8080/", 0x0200, "http://example.com:8080/"},
        {"http://example.com", 0x0201, "http://example.com/"},
        {"h t://example.com/a", 0x8001, ""},
        {"://example.com/a", 0x8001, ""},
        {"http://bad_host/a", 0x4001, ""},
        {"http://a%zz@host/", 0x1001, ""},
        {"http://host/a%2", 0x2001, ""},
        {"file:///dir/x.txt", 0x0401, "file:///dir/x.txt"},
        {"file:///C:/x.txt", 0x2401, ""},
        {"http:\\\\host\\dir\\f.txt", 0x0001, "http://host/dir/f.txt"},
        {"http://user@host/p", 0x0001, "http://user@host/p"},
        {"http://us%20er:pa%3As@host/p", 0x0001, "http://us%20er:pa%3As@host/p"},
        {"http://h/p?a=1&b&=&c=#frag%3Fx", 0x0001, "http://h/p?a=1&b=&c=#frag%3Fx"},
        {"http://h/p%20q?v=a+b%2Fc", 0x0001, "http://h/p%20q?v=a+b%2Fc"},
    };
    for (const Row& row : rows)
    {
        ZrUrl url(row.text);
        EXPECT_EQ(url.GetFlags(), row.flags) << row.text;
        EXPECT_EQ(Print(url), row.full) << row.text;
    }
}

TEST(ZrUrlTest, PartsAreStoredDecoded)
{
    ZrUrl url("http://us%20er@host:81/dir/f%C3%A9.txt?a=1&b&=&c=&d=x+y%2F#top%3Fno");
    EXPECT_TRUE(url.GetUser() == u"us er");
    EXPECT_TRUE(url.GetPassword().IsEmpty());
    EXPECT_TRUE(url.GetHost() == "host");
    EXPECT_EQ(url.GetPort(), 81);
    EXPECT_TRUE(url.GetPath().ToString16() == u"dir\\f\u00e9.txt");
    EXPECT_TRUE(url.GetFragment() == u"top?no");
    struct Pair
    {
        const char16_t* key;
        const char16_t* value;
    };
    const Pair expected[] = {{u"a", u"1"}, {u"b", u""}, {u"c", u""}, {u"d", u"x y/"}};
    ASSERT_EQ(url.GetParameterCount(), 4u);
    for (u32 i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(url.GetParameter(i).m_strKey == expected[i].key) << i;
        EXPECT_TRUE(url.GetParameter(i).m_strValue == expected[i].value) << i;
    }
    EXPECT_EQ(Print(url, ZrUrl::MODE_PATH_QUERY_FRAGMENT), "dir/f%C3%A9.txt?a=1&b=&c=&d=x+y%2F#top%3Fno");
    EXPECT_EQ(Print(url, ZrUrl::MODE_PATH_QUERY), "dir/f%C3%A9.txt?a=1&b=&c=&d=x+y%2F");

    ZrUrl copy(url);
    ZrUrl assigned;
    assigned = copy;
    EXPECT_EQ(Print(assigned), Print(url));
    url.Parse("http://other/");
    EXPECT_EQ(url.GetParameterCount(), 0u);
    EXPECT_EQ(assigned.GetParameterCount(), 4u);
}

TEST(ZrUrlTest, AQuestionMarkAfterTheFragmentMarkIsNoQuery)
{
    // A literal "?" is not allowed in a fragment, so the parse stops there without taking a query.
    ZrUrl url("http://h/p#a?b=1");
    EXPECT_TRUE(url.GetFlags() & ZrUrl::FLAG_PARSE_ERROR);
    EXPECT_EQ(url.GetParameterCount(), 0u);
}

TEST(ZrUrlTest, EncodeAndDecodeRules)
{
    struct Row
    {
        const char* text;
        u32 part;
        const char* encoded;
    };
    const Row rows[] = {
        {"a b", ZrUrl::PART_QUERY, "a+b"},
        {"a b", ZrUrl::PART_PATH, "a%20b"},
        {"a+b", ZrUrl::PART_QUERY, "a%2Bb"},
        {"a+b", ZrUrl::PART_FRAGMENT, "a+b"},
        {"a/b\\c", ZrUrl::PART_PATH, "a/b/c"},
        {"a/b", ZrUrl::PART_QUERY, "a%2Fb"},
        {"$-_.~", ZrUrl::PART_USER_INFO, "$-_.%7E"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(ZrUrl::Encode(ZrConstString8(row.text), row.part).CStr(), row.encoded) << row.text;

    struct DecodeRow
    {
        const char* text;
        u32 part;
        bool ok;
        const char* decoded;
    };
    const DecodeRow decodeRows[] = {
        {"a%2fb", ZrUrl::PART_QUERY, true, "a/b"},
        {"a+b", ZrUrl::PART_QUERY, true, "a b"},
        {"a+b", ZrUrl::PART_PATH, true, "a+b"},
        {"a/b", ZrUrl::PART_PATH, true, "a/b"},
        {"a/b", ZrUrl::PART_QUERY, false, ""},
        {"%4", ZrUrl::PART_PATH, false, ""},
        {"%", ZrUrl::PART_PATH, false, ""},
        {"%g0", ZrUrl::PART_PATH, false, ""},
        {"a b", ZrUrl::PART_PATH, false, ""},
    };
    for (const DecodeRow& row : decodeRows)
    {
        ZrString8 out;
        EXPECT_EQ(ZrUrl::Decode(ZrConstString8(row.text), row.part, &out), row.ok) << row.text;
        if (row.ok) {
            EXPECT_STREQ(out.CStr(), row.decoded) << row.text;
        }
    }
}

TEST(ZrUrlTest, OpenExternallyUsesTheHook)
{
    ZrUrl url("http://host/");
    EXPECT_FALSE(url.OpenExternally());
    ZrUrl::InstallOpenHook([](const ZrUrl& u) { return u.IsValid(); });
    EXPECT_TRUE(url.OpenExternally());
    EXPECT_FALSE(ZrUrl().OpenExternally());
    ZrUrl::InstallOpenHook(nullptr);
}
