// ZrPath_fuzz: libFuzzer target for the path routines. The input holds two texts split at the first zero byte (each
// byte one unit; 0x80 and up become units from U+0080). Every path keeps its analysis consistent with its text,
// analysing again changes nothing, directory and file name join back to the text, normalising twice equals once,
// comparisons and hashes ignore letter case alike, and a relative path made from a folder resolves back.
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "tests/ZrFuzzCheck.h"

#include <cstdlib>
#include <string>

namespace
{
std::u16string Units(const ZrPath& path)
{
    return std::u16string(path.CStr(), path.Length());
}

// The stored positions agree with the text.
void CheckAnalysis(const ZrPath& path)
{
    if (!path.IsValid()) {
        ZR_FUZZ_CHECK(path.IsEmpty());
        return;
    }
    const std::u16string text = Units(path);
    const i32 length = i32(text.size());
    ZR_FUZZ_CHECK(text.find(u'/') == std::u16string::npos);
    ZR_FUZZ_CHECK(path.m_iLastSlash < length && path.m_iExtension < length && path.m_iDriveDelim < length);
    if (path.m_iLastSlash >= 0)
        ZR_FUZZ_CHECK(text[path.m_iLastSlash] == u'\\' || text[path.m_iLastSlash] == u':');
    if (path.m_iExtension >= 0) {
        ZR_FUZZ_CHECK(text[path.m_iExtension] == u'.' && path.m_iExtension > path.m_iLastSlash);
        ZR_FUZZ_CHECK(text.find_first_of(u"\\:", path.m_iExtension) == std::u16string::npos);
    }
    if (path.m_iDriveDelim >= 0)
        ZR_FUZZ_CHECK(text[path.m_iDriveDelim] == u':');
    ZR_FUZZ_CHECK(path.m_bLastCharIsSeparator == (length > 0 && (text.back() == u'\\' || text.back() == u':')));
    // Analysing the same text again finds the same.
    ZrPath again(path.ToString16());
    ZR_FUZZ_CHECK(again.IsValid() && Units(again) == text && again.m_iLastSlash == path.m_iLastSlash &&
            again.m_iExtension == path.m_iExtension && again.m_iDriveDelim == path.m_iDriveDelim);
}

// Normalised, without a trailing separator unless it is a root.
ZrPath Canonical(ZrPath path)
{
    path.Normalize();
    if (path.IsValid() && path.m_bLastCharIsSeparator && !path.IsRoot())
        path.RemoveTrailingSeparator();
    return path;
}

void CheckPath(const ZrPath& path)
{
    CheckAnalysis(path);
    if (!path.IsValid())
        return;
    const std::u16string text = Units(path);
    ZrPath directory = path.GetDirectory();
    ZrPath name = path.GetFileName();
    CheckAnalysis(directory);
    CheckAnalysis(name);
    ZR_FUZZ_CHECK(Units(directory) + Units(name) == text);
    ZrPath extension = path.GetExtension();
    if (path.m_iExtension >= 0)
        ZR_FUZZ_CHECK(Units(path.GetBaseName()) + u"." + Units(extension) == Units(name));
    else
        ZR_FUZZ_CHECK(extension.IsEmpty());

    // Normalising is stable: a second pass changes nothing.
    ZrPath once = path;
    once.Normalize();
    CheckAnalysis(once);
    ZrPath twice = once;
    twice.Normalize();
    ZR_FUZZ_CHECK(twice.IsValid() == once.IsValid() && Units(twice) == Units(once));

    // Letter case never matters to comparisons, hashes and matches.
    std::u16string flipped = text;
    for (char16_t& c : flipped) {
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
        else if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
    }
    ZrPath other(ZrString16(flipped.c_str()));
    ZR_FUZZ_CHECK(ZrPath::Compare(path, path) == 0 && ZrPath::Compare(path, other) == 0 && path.Hash() == other.Hash());
    ZR_FUZZ_CHECK(path.Match(u"*"));
    if (text.find_first_of(u"*?") == std::u16string::npos)
        ZR_FUZZ_CHECK(path.Match(ZrString16(flipped.c_str())));

    // A trailing separator added and taken away again leaves the path as it was.
    if (!text.empty() && !path.m_bLastCharIsSeparator && !path.IsRoot()) {
        ZrPath folder = path;
        folder.EnsureTrailingSeparator();
        CheckAnalysis(folder);
        ZR_FUZZ_CHECK(folder.m_bLastCharIsSeparator);
        folder.RemoveTrailingSeparator();
        ZR_FUZZ_CHECK(Units(folder) == text);
    }
    // Setting the extension it has changes nothing.
    if (path.m_iExtension >= 0) {
        ZrPath same = path;
        ZR_FUZZ_CHECK(same.SetExtension(extension.ToString16()) && Units(same) == text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    ZrLogger::Create();
    if (size > 4096)
        return 0;
    std::u16string texts[2];
    u32 which = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && which == 0)
            which = 1;
        else if (data[i] != 0)
            texts[which] += char16_t(data[i]);
    }
    ZrPath a(ZrString16(texts[0].c_str()));
    ZrPath b(ZrString16(texts[1].c_str()));
    CheckPath(a);
    CheckPath(b);
    auto sign = [](i32 v) { return (v > 0) - (v < 0); };
    ZR_FUZZ_CHECK(sign(ZrPath::Compare(a, b)) == -sign(ZrPath::Compare(b, a)));

    ZrPath joined = a;
    joined.Append(b);
    CheckPath(joined);
    if (!a.IsValid() || !b.IsValid())
        ZR_FUZZ_CHECK(!joined.IsValid());

    // The relative path from folder b to a leads back to a.
    ZrPath relative = ZrPath::MakeRelative(a, b);
    CheckPath(relative);
    if (relative.IsValid() && b.m_bLastCharIsSeparator)
        ZR_FUZZ_CHECK(ZrPath::Compare(Canonical(ZrPath::Resolve(b, relative)), Canonical(a)) == 0);
    return 0;
}
