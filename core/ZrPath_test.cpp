// ZrPath tests: analysis, normalisation, parts, roots, comparison, hashing, wildcard matching and relative paths.
#include "core/ZrPath.h"

#include "core/ZrLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::u16string S(const ZrPath& path)
{
    return std::u16string(path.CStr(), path.Length());
}

std::string N(const ZrPath& path)
{
    std::string out;
    for (u32 i = 0; i < path.Length(); ++i)
        out += char(path.CStr()[i]);
    return path.IsValid() ? out : "<invalid>";
}
} // namespace

TEST(ZrPathTest, Analyze)
{
    struct Row
    {
        const char16_t* input;
        const char16_t* text;
        bool valid;
        i32 lastSlash;
        i32 extension;
        i32 drive;
        bool lastIsSeparator;
    };
    const Row rows[] = {
        {u"C:/Data/file.txt", u"C:\\Data\\file.txt", true, 7, 12, 1, false},
        {u"a\\\\b", u"", false, -1, -1, -1, false},
        {u"a:b:c", u"", false, -1, -1, -1, false},
        {u"\\\\server", u"\\\\server\\", true, 8, -1, -1, true},
        {u"\\\\host.example", u"\\\\host.example\\", true, 14, -1, -1, true}, // a dotted server name is no extension
        {u"\\\\\\x", u"", false, -1, -1, -1, false},
        {u"C:\\", u"C:\\", true, 2, -1, 1, true},
        {u"C:x", u"C:x", true, 1, -1, 1, false},
        {u"dir\\name.ext", u"dir\\name.ext", true, 3, 8, -1, false},
        {u"a.b\\c", u"a.b\\c", true, 3, -1, -1, false},
        {u"user:", u"user:", true, 4, -1, 4, true},
        {u"", u"", true, -1, -1, -1, false},
        {u"/", u"\\", true, 0, -1, -1, true},
        {u"a.b:c", u"a.b:c", true, 3, -1, 3, false},
    };
    for (const Row& row : rows) {
        ZrPath path(row.input);
        EXPECT_EQ(S(path), row.text) << N(ZrPath(row.input));
        EXPECT_EQ(path.IsValid(), row.valid) << N(path);
        EXPECT_EQ(path.m_iLastSlash, row.lastSlash) << N(path);
        EXPECT_EQ(path.m_iExtension, row.extension) << N(path);
        EXPECT_EQ(path.m_iDriveDelim, row.drive) << N(path);
        EXPECT_EQ(path.m_bLastCharIsSeparator, row.lastIsSeparator) << N(path);
    }
    EXPECT_FALSE(ZrPath(static_cast<const char16_t*>(nullptr)).IsValid());
    EXPECT_TRUE(ZrPath().IsValid());
}

TEST(ZrPathTest, Normalize)
{
    ZrLogger::Create();
    struct Row
    {
        const char16_t* input;
        const char* expected;
    };
    const Row rows[] = {
        {u"a\\.\\b\\..\\c", "a\\c"},
        {u"..\\x", "..\\x"},
        {u"a\\..\\..\\b", "..\\b"},
        {u"C:/Data/./x/../file.txt", "C:\\Data\\file.txt"},
        {u"a\\b\\..", "a\\"},
        {u"a\\b\\.", "a\\b\\"},
        {u".", ""},
        {u".\\x", "x"},
        {u"..", ".."},
        {u"a\\..", ""},
        {u"..\\..\\a", "..\\..\\a"},
        {u"a\\...\\.b\\c.", "a\\...\\.b\\c."},
        {u"C:\\..\\x", "C:\\x"},
        {u"\\..\\x", "\\x"},
        {u"\\\\server\\share\\..\\x", "\\\\server\\x"},
        {u"\\\\server", "\\\\server\\"},
        {u"C:.\\x", "C:.\\x"},
        {u"verylongname:\\x", "<invalid>"},
        {u"a\\b:c", "<invalid>"},
        {u"a.b:c", "<invalid>"},
        {u"a:b:c", "<invalid>"},
        {u"user:\\saves\\..\\slot1.sav", "user:\\slot1.sav"},
    };
    for (const Row& row : rows) {
        ZrPath path(row.input);
        path.Normalize();
        EXPECT_EQ(N(path), row.expected) << N(ZrPath(row.input));
    }

    ZrPath good(u"a\\b\\file.txt");
    good.Normalize();
    EXPECT_EQ(good.m_iExtension, 8);

    // A double separator made of a dropped "." and a slash logs the warning once.
    u32 before = ZrLogger::s_pSingleton->m_uSequence;
    ZrPath bad(u"a\\b");
    bad.m_strPath = u"a\\.\\\\b";
    bad.Normalize();
    EXPECT_FALSE(bad.IsValid());
    EXPECT_EQ(ZrLogger::s_pSingleton->m_uSequence, before + 1);
}

TEST(ZrPathTest, Parts)
{
    ZrPath path(u"dir\\name.ext");
    ZrPath file = path.GetFileName();
    EXPECT_EQ(S(file), u"name.ext");
    EXPECT_EQ(file.m_iExtension, 4);
    EXPECT_EQ(S(path.GetBaseName()), u"name");
    EXPECT_EQ(S(path.GetExtension()), u"ext");
    ZrPath dir = path.GetDirectory();
    EXPECT_EQ(S(dir), u"dir\\");
    EXPECT_TRUE(dir.m_bLastCharIsSeparator);

    ZrPath plain(u"name");
    EXPECT_EQ(S(plain.GetFileName()), u"name");
    EXPECT_TRUE(plain.GetDirectory().IsValid());
    EXPECT_TRUE(plain.GetDirectory().IsEmpty());
    EXPECT_TRUE(plain.GetExtension().IsEmpty());
    EXPECT_FALSE(plain.GetDrive().IsValid());
    EXPECT_EQ(S(ZrPath(u"user:\\a.b").GetDrive()), u"user");

    ZrPath invalid(u"a\\\\b");
    EXPECT_FALSE(invalid.GetFileName().IsValid());
    EXPECT_FALSE(invalid.GetDirectory().IsValid());
}

TEST(ZrPathTest, Edits)
{
    ZrPath name(u"name");
    EXPECT_TRUE(name.SetExtension(u"txt"));
    EXPECT_EQ(S(name), u"name.txt");
    EXPECT_EQ(name.m_iExtension, 4);
    EXPECT_TRUE(name.SetExtension(u"xml"));
    EXPECT_EQ(S(name), u"name.xml");
    name.RemoveExtension();
    EXPECT_EQ(S(name), u"name");
    EXPECT_EQ(name.m_iExtension, -1);
    ZrPath dir(u"dir\\");
    EXPECT_FALSE(dir.SetExtension(u"txt"));
    EXPECT_EQ(S(dir), u"dir\\");

    ZrPath empty;
    empty.EnsureTrailingSeparator();
    EXPECT_EQ(S(empty), u".\\");
    ZrPath a(u"a");
    a.EnsureTrailingSeparator();
    EXPECT_EQ(S(a), u"a\\");
    EXPECT_EQ(a.m_iLastSlash, 1);
    a.RemoveTrailingSeparator();
    EXPECT_EQ(S(a), u"a");
    EXPECT_EQ(a.m_iLastSlash, -1);
    ZrPath root(u"C:\\");
    root.RemoveTrailingSeparator();
    EXPECT_FALSE(root.IsValid());

    ZrPath base(u"data");
    base.Append(ZrPath(u"levels/x.xml"));
    EXPECT_EQ(S(base), u"data\\levels\\x.xml");
    EXPECT_EQ(base.m_iExtension, 13);
    ZrPath none;
    none.Append(ZrPath(u"x\\y"));
    EXPECT_EQ(S(none), u"x\\y");
    base.Append(ZrPath(u"a\\\\b"));
    EXPECT_FALSE(base.IsValid());
    ZrPath text(u"a");
    text.AppendText(u".txt");
    EXPECT_EQ(text.m_iExtension, 1);
}

TEST(ZrPathTest, RootsAndRelative)
{
    struct Row
    {
        const char16_t* input;
        bool root;
        bool relative;
    };
    const Row rows[] = {
        {u"C:\\", true, false},    {u"C:x", false, true},       {u"\\", true, false},
        {u"\\\\server", true, false}, {u"\\\\server\\", true, false}, {u"\\\\server\\share", false, false},
        {u"a\\b", false, true},    {u"", false, true},          {u"\\x", false, false},
        {u"C:\\x", false, false},  {u"a\\\\b", false, true},
    };
    for (const Row& row : rows) {
        ZrPath path(row.input);
        EXPECT_EQ(path.IsRoot(), row.root) << N(path);
        EXPECT_EQ(path.IsRelative(), row.relative) << N(path);
    }
}

TEST(ZrPathTest, Parent)
{
    struct Row
    {
        const char16_t* input;
        const char* expected;
    };
    const Row rows[] = {
        {u"a\\b\\c", "a\\b\\"}, {u"a\\b\\", "a\\"},   {u"C:\\a", "C:\\"},    {u"C:\\", "<invalid>"},
        {u"name", ".\\"},       {u"..", "<invalid>"}, {u"C:", "<invalid>"}, {u"\\name", "<invalid>"},
        {u"", "<invalid>"},     {u"a\\.\\b", "a\\"},  {u"C:a", "C:"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(N(ZrPath(row.input).GetParent()), row.expected) << N(ZrPath(row.input));
    ZrPath parent = ZrPath(u"C:\\a\\b.txt").GetParent();
    EXPECT_EQ(parent.m_iLastSlash, 4);
    EXPECT_EQ(parent.m_iDriveDelim, 1);
    EXPECT_EQ(parent.m_iExtension, -1);
    EXPECT_TRUE(parent.m_bLastCharIsSeparator);
}

TEST(ZrPathTest, CompareAndHash)
{
    ZrPath a(u"A\\B"), b(u"a/b"), c(u"a\\c");
    EXPECT_EQ(ZrPath::Compare(a, b), 0);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(ZrPath::Compare(a, c), -1);
    EXPECT_EQ(ZrPath::Compare(c, a), 1);
    EXPECT_EQ(ZrPath::Compare(ZrPath(u"a"), ZrPath(u"ab")), -1);
    ZrPath invalid(u"a\\\\b");
    EXPECT_EQ(ZrPath::Compare(invalid, a), -1);
    EXPECT_EQ(ZrPath::Compare(a, invalid), 1);
    EXPECT_EQ(ZrPath::Compare(invalid, ZrPath::Invalid()), 0);
    EXPECT_EQ(invalid.Hash(), 0u);
    // The label hash of the folded text: 'A' gives 65, 'AB' 65 * 101 + 66.
    EXPECT_EQ(ZrPath(u"a").Hash(), 65u);
    EXPECT_EQ(ZrPath(u"ab").Hash(), 6631u);
    EXPECT_TRUE(a.OpEq(b));
}

TEST(ZrPathTest, Match)
{
    struct Row
    {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    };
    const Row rows[] = {
        {u"Data\\levels.xml", u"data\\*.XML", true},
        // Two dots in the name: the star must give back units and try again.
        {u"a.b.xml", u"*.xml", true},
        {u"settings.default.xml", u"*.xml", true},
        {u"a.xml.bak", u"*.xml", false},
        {u"abc", u"a?c", true},
        {u"abc", u"a?d", false},
        {u"abc", u"*", true},
        {u"", u"*", true},
        {u"", u"", true},
        {u"abc", u"", false},
        {u"abc", u"abc*", true},
        {u"abcbc", u"a*bc", true},
        {u"dir\\sub\\x.lua", u"dir/*/x.lua", true},
        {u"ab", u"a*b*c", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZrPath(row.text).Match(row.pattern), row.match)
            << N(ZrPath(row.text)) << " against " << N(ZrPath(row.pattern));
    }
    EXPECT_FALSE(ZrPath(u"a\\\\b").Match(u"*"));
}

TEST(ZrPathTest, ResolveAndRelative)
{
    ZrPath base(u"C:\\game\\data");
    EXPECT_EQ(S(ZrPath::Resolve(base, ZrPath(u"x.xml"))), u"C:\\game\\data\\x.xml");
    EXPECT_EQ(S(ZrPath::Resolve(base, ZrPath(u"D:\\x"))), u"D:\\x");
    EXPECT_FALSE(ZrPath::Resolve(ZrPath::Invalid(), ZrPath(u"x")).IsValid());

    struct Row
    {
        const char16_t* path;
        const char16_t* base;
        const char* expected;
    };
    const Row rows[] = {
        {u"C:\\a\\b", u"C:\\a\\b", ".\\"},
        {u"C:\\a\\b\\", u"C:\\a\\b", ".\\"},
        {u"C:\\a\\b\\c.txt", u"C:\\a\\b\\", ".\\c.txt"},
        {u"C:\\a\\c\\d", u"C:\\a\\b\\", "..\\c\\d"},
        {u"c:\\A\\x", u"C:\\a\\b\\c\\", "..\\..\\x"},
        {u"D:\\a", u"C:\\a\\", "<invalid>"},
        {u"a\\b", u"C:\\a\\", "<invalid>"},
        {u"C:\\a\\..\\x", u"C:\\y\\", "..\\x"},
        // Another server, or a rooted path against a server, has no relative path: none would resolve back.
        {u"\\\\ser\\er\\file.txt", u"\\\\server\\", "<invalid>"},
        {u"\\\\other\\share\\x", u"\\\\server\\share\\", "<invalid>"},
        {u"\\\\Server\\share\\x", u"\\\\server\\data\\", "..\\share\\x"},
        {u"\\a\\x", u"\\\\a\\", "<invalid>"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(N(ZrPath::MakeRelative(ZrPath(row.path), ZrPath(row.base))), row.expected)
            << N(ZrPath(row.path)) << " from " << N(ZrPath(row.base));
    }

    ZrPath saved;
    ZrPath::GetBaseDirectory(saved);
    ZrPath::SetBaseDirectory(ZrPath(u"user:\\"));
    EXPECT_EQ(S(ZrPath(u"saves\\a.sav").ToAbsolute()), u"user:\\saves\\a.sav");
    EXPECT_EQ(S(ZrPath(u"C:\\x").ToAbsolute()), u"C:\\x");
    ZrPath::SetBaseDirectory(saved);
}

TEST(ZrPathTest, Constants)
{
    EXPECT_FALSE(ZrPath::Invalid().IsValid());
    EXPECT_TRUE(ZrPath::Empty().IsValid());
    EXPECT_TRUE(ZrPath::Empty().IsEmpty());
    EXPECT_EQ(S(ZrPath::CurrentDirectory()), u".\\");
    EXPECT_TRUE(ZrPath::CurrentDirectory().IsRelative());
    ZrPath::ReleaseConstants();
    EXPECT_EQ(S(ZrPath::CurrentDirectory()), u".\\");
}
