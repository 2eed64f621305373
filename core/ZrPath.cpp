// ZrPath: analysis, normalisation, joining, comparison and wildcard matching of paths.
#include "core/ZrPath.h"

#include "core/ZrLogger.h"
#include "core/ZrText.h"

#include <new>

namespace
{
inline bool IsSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

// Case fold used by comparisons, hashes and matches; "/" reads as "\".
inline u16 FoldPathUnit(char16_t c)
{
    return ZrText::FoldUpper(c == u'/' ? u16(u'\\') : u16(c));
}

// Lazily built constants in static storage: never destroyed by the runtime, so no allocator call runs after
// the allocator has stopped; ReleaseConstants frees their texts at core shutdown.
struct ZrPathConstant
{
    alignas(ZrPath) unsigned char m_aStorage[sizeof(ZrPath)];
    bool m_bBuilt = false;

    const ZrPath& Get(const char16_t* text)
    {
        if (!m_bBuilt) {
            new (m_aStorage) ZrPath(text);
            m_bBuilt = true;
        }
        return *reinterpret_cast<ZrPath*>(m_aStorage);
    }
    void Release()
    {
        if (m_bBuilt) {
            reinterpret_cast<ZrPath*>(m_aStorage)->~ZrPath();
            m_bBuilt = false;
        }
    }
};

ZrPathConstant s_kInvalid;
ZrPathConstant s_kEmpty;
ZrPathConstant s_kCurrent;
ZrPathConstant s_kBaseDirectory;

// Length of the part of a normalised text that ".." never removes: "\", "X:", "X:\", "\\server\".
u32 RootPrefixLength(const char16_t* text, u32 length, i32 drive)
{
    if (length >= 2 && text[0] == u'\\' && text[1] == u'\\') {
        for (u32 i = 2; i < length; ++i) {
            if (text[i] == u'\\')
                return i + 1;
        }
        return length;
    }
    if (drive >= 0) {
        u32 end = u32(drive) + 1;
        return end < length && text[end] == u'\\' ? end + 1 : end;
    }
    return length > 0 && text[0] == u'\\' ? 1 : 0;
}
} // namespace

//-----------------------------------------------------------------------------
// Construction and constants
//-----------------------------------------------------------------------------

ZrPath::ZrPath()
    : m_iLastSlash(-1)
    , m_iExtension(-1)
    , m_iDriveDelim(-1)
    , m_bLastCharIsSeparator(false)
    , m_bValid(true)
{
}

ZrPath::ZrPath(const char16_t* text)
    : ZrPath()
{
    if (!text) {
        m_bValid = false;
        return;
    }
    m_strPath = text;
    Analyze();
}

ZrPath::ZrPath(const ZrString16& text)
    : m_strPath(text)
{
    Analyze();
}

ZrPath::ZrPath(const ZrStringBase16& text)
    : m_strPath(text)
{
    Analyze();
}

const ZrPath& ZrPath::Invalid()
{
    return s_kInvalid.Get(nullptr);
}

const ZrPath& ZrPath::Empty()
{
    return s_kEmpty.Get(u"");
}

const ZrPath& ZrPath::CurrentDirectory()
{
    return s_kCurrent.Get(u".\\");
}

void ZrPath::ReleaseConstants()
{
    s_kInvalid.Release();
    s_kEmpty.Release();
    s_kCurrent.Release();
    s_kBaseDirectory.Release();
}

bool ZrPath::GetBaseDirectory(ZrPath& out)
{
    // Until the file system sets it, the root of the disk drive.
    out = s_kBaseDirectory.Get(u"disk:\\");
    return true;
}

void ZrPath::SetBaseDirectory(const ZrPath& directory)
{
    ZrPath& current = const_cast<ZrPath&>(s_kBaseDirectory.Get(u"disk:\\"));
    current = directory;
}

void ZrPath::MakeInvalid()
{
    m_strPath.Clear();
    m_iLastSlash = -1;
    m_iExtension = -1;
    m_iDriveDelim = -1;
    m_bLastCharIsSeparator = false;
    m_bValid = false;
}

ZrPath ZrPath::Sub(u32 start, u32 count) const
{
    if (start >= m_strPath.Length() || count == 0)
        return ZrPath();
    if (count > m_strPath.Length() - start)
        count = m_strPath.Length() - start;
    return ZrPath(ZrConstString16(m_strPath.m_pText + start, count));
}

//-----------------------------------------------------------------------------
// Analysis and edits
//-----------------------------------------------------------------------------

void ZrPath::Analyze()
{
    m_iLastSlash = -1;
    m_iExtension = -1;
    m_iDriveDelim = -1;
    m_bLastCharIsSeparator = false;
    m_bValid = true;

    u32 length = m_strPath.Length();
    const char16_t* text = m_strPath.m_pText;
    bool unc = length > 2 && text[0] == u'\\' && text[1] == u'\\';
    u32 start = 0;
    if (unc) {
        m_iLastSlash = 1;
        start = 2;
    }
    bool replaced = false;
    for (u32 i = start; i < length && m_bValid; ++i) {
        char16_t c = text[i];
        if (c == u'.') {
            m_iExtension = i32(i);
        } else if (IsSeparator(c)) {
            if (m_iLastSlash >= 0 && m_iLastSlash == i32(i) - 1) {
                m_bValid = false;
            } else {
                m_iLastSlash = i32(i);
                m_iExtension = -1;
                if (c == u'/') {
                    if (!replaced) {
                        m_strPath.MakeWritable();
                        text = m_strPath.m_pText;
                        replaced = true;
                    }
                    m_strPath.Data()[i] = u'\\';
                }
            }
        } else if (c == u':') {
            if (m_iDriveDelim < 0)
                m_iDriveDelim = i32(i);
            else
                m_bValid = false;
        }
    }

    if (m_bValid && unc && m_iLastSlash == 1) {
        // "\\server" gets its closing separator; an empty server name is invalid.
        m_strPath.AppendChar(u'\\');
        m_iLastSlash = i32(length);
        m_iExtension = -1; // a dot in the server name marks no extension
        m_bValid = m_iLastSlash > 2;
    }
    if (!m_bValid) {
        MakeInvalid();
        return;
    }
    length = m_strPath.Length();
    if (length > 0) {
        char16_t last = m_strPath.m_pText[length - 1];
        m_bLastCharIsSeparator = last == u'\\' || last == u':';
    }
    if (m_iDriveDelim > m_iLastSlash) {
        m_iLastSlash = m_iDriveDelim;
        // 'a.b:c': the dot lies before the split, so it is not an extension of the name.
        if (m_iExtension < m_iLastSlash)
            m_iExtension = -1;
    }
}

void ZrPath::Append(const ZrPath& path)
{
    if (!m_bValid)
        return;
    if (!path.m_bValid) {
        MakeInvalid();
        return;
    }
    if (m_strPath.IsEmpty()) {
        *this = path;
        return;
    }
    EnsureTrailingSeparator();
    m_strPath.Append(path.m_strPath);
    Analyze();
}

void ZrPath::AppendText(const ZrStringBase16& text)
{
    if (!m_bValid || !text.m_pText || text.m_uLength == 0)
        return;
    m_strPath.Append(text);
    Analyze();
}

void ZrPath::EnsureTrailingSeparator()
{
    if (!m_bValid)
        return;
    u32 length = m_strPath.Length();
    if (length == 0) {
        *this = CurrentDirectory();
        return;
    }
    if (m_strPath.m_pText[length - 1] == u'\\')
        return;
    m_strPath.AppendChar(u'\\');
    m_iLastSlash = i32(length);
    m_iExtension = -1;
    m_bLastCharIsSeparator = true;
}

void ZrPath::RemoveTrailingSeparator()
{
    if (!m_bValid)
        return;
    if (IsRoot()) {
        MakeInvalid();
        return;
    }
    u32 length = m_strPath.Length();
    while (length > 0 && m_strPath.m_pText[length - 1] == u'\\') {
        m_strPath.Truncate(length - 1);
        length = m_strPath.Length();
    }
    Analyze();
}

bool ZrPath::SetExtension(const ZrStringBase16& extension)
{
    if (!m_bValid || m_strPath.IsEmpty() || m_bLastCharIsSeparator)
        return false;
    if (m_iExtension >= 0) {
        m_strPath.Truncate(u32(m_iExtension) + 1);
    } else {
        m_strPath.AppendChar(u'.');
    }
    if (extension.m_pText)
        m_strPath.Append(extension);
    Analyze();
    return m_bValid;
}

void ZrPath::RemoveExtension()
{
    if (!m_bValid || m_iExtension < 0)
        return;
    m_strPath.Truncate(u32(m_iExtension));
    m_iExtension = -1;
    u32 length = m_strPath.Length();
    m_bLastCharIsSeparator = length > 0 && (m_strPath.m_pText[length - 1] == u'\\' || m_strPath.m_pText[length - 1] == u':');
}

void ZrPath::Normalize()
{
    if (!m_bValid)
        return;
    const char16_t* in = m_strPath.m_pText;
    u32 length = m_strPath.Length();
    ZrString16 out(length + 2);
    i32 drive = -1;
    bool previousSeparator = false;
    bool valid = true;
    u32 i = 0;

    while (i < length && valid) {
        if (IsSeparator(in[i])) {
            // The two leading units are kept as they are: they may open a UNC path.
            if (i >= 2 && previousSeparator) {
                ZR_LOG_WARNING("Paths with double slashes are not supported by compact filesystem\n");
                valid = false;
                break;
            }
            out.AppendChar(u'\\');
            previousSeparator = true;
            ++i;
            continue;
        }

        u32 end = i;
        while (end < length && !IsSeparator(in[end]))
            ++end;
        u32 begin = i;
        // A drive colon: only in the first component, at 1..11, before any dot.
        for (u32 k = begin; k < end && valid; ++k) {
            if (in[k] != u':')
                continue;
            bool accepted = drive < 0 && begin == 0 && k > 0 && k < 12;
            for (u32 m = begin; m < k && accepted; ++m)
                accepted = in[m] != u'.';
            if (!accepted) {
                valid = false;
                break;
            }
            drive = i32(k);
            out.Append(in + begin, k - begin + 1);
            begin = k + 1;
        }
        if (!valid)
            break;

        u32 dots = 0;
        while (begin + dots < end && in[begin + dots] == u'.')
            ++dots;
        bool onlyDots = begin + dots == end;
        bool atEnd = end == length;
        // The separator that closes a "." or ".." component is consumed with it.
        u32 next = atEnd ? end : end + 1;

        if (begin == end) {
            // Nothing after the drive colon in this component.
            i = end;
            previousSeparator = false;
            continue;
        }
        if (onlyDots && dots == 1) {
            u32 outLength = out.Length();
            if (!atEnd && outLength > 0 && out.m_pText[outLength - 1] != u'\\')
                out.Append(u".\\", 2);
            i = next;
            previousSeparator = !atEnd;
            continue;
        }
        if (onlyDots && dots == 2) {
            const char16_t* o = out.m_pText;
            u32 outLength = out.Length();
            u32 prefix = RootPrefixLength(o, outLength, drive);
            // The last component written, between the previous separator (or colon) and the trailing one.
            u32 componentEnd = outLength;
            if (componentEnd > prefix && o[componentEnd - 1] == u'\\')
                --componentEnd;
            u32 componentStart = componentEnd;
            while (componentStart > prefix && o[componentStart - 1] != u'\\' && o[componentStart - 1] != u':')
                --componentStart;
            bool isDotComponent = false;
            if (componentEnd > componentStart) {
                isDotComponent = true;
                for (u32 m = componentStart; m < componentEnd && isDotComponent; ++m)
                    isDotComponent = o[m] == u'.';
                isDotComponent = isDotComponent && componentEnd - componentStart <= 2;
            }
            if (componentEnd > componentStart && !isDotComponent) {
                out.Truncate(componentStart);
            } else if (outLength > prefix || prefix == 0) {
                // Nothing to remove above a relative start: the step stays.
                out.Append(atEnd ? u".." : u"..\\", atEnd ? 2 : 3);
            }
            // At a root, ".." has nowhere to go and is dropped.
            i = next;
            previousSeparator = !atEnd;
            continue;
        }
        out.Append(in + begin, end - begin);
        i = end;
        previousSeparator = false;
    }

    if (!valid) {
        MakeInvalid();
        return;
    }
    m_strPath = out;
    Analyze();
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

ZrPath ZrPath::GetFileName() const
{
    if (!m_bValid)
        return Invalid();
    if (m_iLastSlash < 0)
        return *this;
    return Sub(u32(m_iLastSlash) + 1, m_strPath.Length());
}

ZrPath ZrPath::GetBaseName() const
{
    ZrPath name = GetFileName();
    name.RemoveExtension();
    return name;
}

ZrPath ZrPath::GetDirectory() const
{
    if (!m_bValid)
        return Invalid();
    if (m_iLastSlash < 0)
        return Empty();
    return Sub(0, u32(m_iLastSlash) + 1);
}

ZrPath ZrPath::GetExtension() const
{
    if (!m_bValid)
        return Invalid();
    if (m_iExtension < 0)
        return Empty();
    return Sub(u32(m_iExtension) + 1, m_strPath.Length());
}

ZrPath ZrPath::GetDrive() const
{
    if (!m_bValid || m_iDriveDelim < 0)
        return Invalid();
    return Sub(0, u32(m_iDriveDelim));
}

ZrPath ZrPath::GetParent() const
{
    if (!m_bValid)
        return Invalid();
    ZrPath path = *this;
    path.Normalize();
    if (!path.m_bValid || path.m_strPath.IsEmpty() || path.IsRoot())
        return Invalid();
    const char16_t* text = path.m_strPath.m_pText;
    i32 end = i32(path.m_strPath.Length());
    if (text[end - 1] == u'\\')
        --end;
    i32 separator = end - 1;
    while (separator >= 0 && text[separator] != u'\\' && text[separator] != u':')
        --separator;
    if (separator == 0 && text[0] == u'\\')
        return Invalid();
    if (separator < 0) {
        ZrConstString16 name(text, u32(end));
        if ((name.m_uLength == 1 && name[0] == u'.') || (name.m_uLength == 2 && name[0] == u'.' && name[1] == u'.'))
            return Invalid();
        return CurrentDirectory();
    }
    if (text[separator] == u':' && separator == end - 1)
        return Invalid();
    ZrPath parent;
    parent.m_strPath = ZrString16(text, u32(separator) + 1);
    parent.m_iLastSlash = separator;
    parent.m_iExtension = -1;
    parent.m_iDriveDelim = path.m_iDriveDelim;
    parent.m_bLastCharIsSeparator = true;
    parent.m_bValid = true;
    return parent;
}

bool ZrPath::StaysBelowItsFolder(const ZrStringBase16& text)
{
    const char16_t* units = text.m_pText;
    const u32 length = units ? text.Length() : 0;
    if (length > 0 && IsSeparator(units[0]))
        return false;
    u32 start = 0;
    for (u32 i = 0; i <= length; ++i) {
        if (i < length && units[i] == u':')
            return false;
        if (i == length || IsSeparator(units[i])) {
            if (i - start == 2 && units[start] == u'.' && units[start + 1] == u'.')
                return false;
            start = i + 1;
        }
    }
    return true;
}

ZrPath ZrPath::FromSetting(const char* key, const ZrStringBase16& text, const char16_t* fallback)
{
    if (StaysBelowItsFolder(text))
        return ZrPath(text);
    ZR_LOG_WARNING("ZrPath: %s may name neither \"..\" nor an absolute path; its default is used\n", key);
    return ZrPath(fallback);
}

bool ZrPath::IsRelative() const
{
    if (!m_bValid || m_strPath.IsEmpty())
        return true;
    const char16_t* text = m_strPath.m_pText;
    u32 length = m_strPath.Length();
    if (m_iDriveDelim >= 0 && u32(m_iDriveDelim) + 1 < length && text[m_iDriveDelim + 1] == u'\\')
        return false;
    return !IsSeparator(text[0]);
}

bool ZrPath::IsRoot() const
{
    if (!m_bValid || m_strPath.IsEmpty())
        return false;
    const char16_t* text = m_strPath.m_pText;
    u32 length = m_strPath.Length();
    if (length == 1 && text[0] == u'\\')
        return true;
    if (m_iDriveDelim >= 0 && m_iLastSlash == m_iDriveDelim + 1 && u32(m_iLastSlash) == length - 1 &&
        text[m_iLastSlash] == u'\\')
        return true;
    if (length > 2 && text[0] == u'\\' && text[1] == u'\\') {
        for (u32 i = 2; i < length; ++i) {
            if (text[i] == u'\\')
                return i == length - 1 && i > 2;
        }
        return true;
    }
    return false;
}

i32 ZrPath::Compare(const ZrPath& a, const ZrPath& b)
{
    if (!a.m_bValid || !b.m_bValid)
        return a.m_bValid == b.m_bValid ? 0 : (a.m_bValid ? 1 : -1);
    u32 n = a.m_strPath.Length() < b.m_strPath.Length() ? a.m_strPath.Length() : b.m_strPath.Length();
    for (u32 i = 0; i < n; ++i) {
        // Paths compared mostly share a long prefix: equal units fold alike and need no look-up.
        if (a.m_strPath.m_pText[i] == b.m_strPath.m_pText[i])
            continue;
        u16 x = FoldPathUnit(a.m_strPath.m_pText[i]);
        u16 y = FoldPathUnit(b.m_strPath.m_pText[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.m_strPath.Length() == b.m_strPath.Length())
        return 0;
    return a.m_strPath.Length() < b.m_strPath.Length() ? -1 : 1;
}

u32 ZrPath::Hash() const
{
    if (!m_bValid)
        return 0;
    u32 h = 0;
    for (u32 i = 0; i < m_strPath.Length(); ++i)
        h = h * 101u + FoldPathUnit(m_strPath.m_pText[i]);
    return h;
}

bool ZrPath::Match(const ZrStringBase16& pattern) const
{
    if (!m_bValid || !pattern.m_pText)
        return false;
    const char16_t* t = m_strPath.m_pText;
    u32 tn = m_strPath.Length();
    const char16_t* p = pattern.m_pText;
    u32 pn = pattern.m_uLength;
    u32 ti = 0, pi = 0;
    // After a mismatch the last "*" takes one more unit and the match resumes behind it.
    i32 starPattern = -1;
    u32 starText = 0;
    while (ti < tn) {
        if (pi < pn && p[pi] == u'*') {
            starPattern = i32(pi++);
            starText = ti;
        } else if (pi < pn && (p[pi] == u'?' || FoldPathUnit(p[pi]) == FoldPathUnit(t[ti]))) {
            ++pi;
            ++ti;
        } else if (starPattern >= 0) {
            pi = u32(starPattern) + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == u'*')
        ++pi;
    return pi == pn;
}

ZrPath ZrPath::Resolve(const ZrPath& base, const ZrPath& path)
{
    if (!base.m_bValid || !path.m_bValid)
        return Invalid();
    if (!path.IsRelative())
        return path;
    ZrPath result = base;
    result.Append(path);
    return result;
}

ZrPath ZrPath::ToAbsolute() const
{
    if (m_bValid && !IsRelative())
        return *this;
    ZrPath base;
    GetBaseDirectory(base);
    return Resolve(base, *this);
}

ZrPath ZrPath::MakeRelative(const ZrPath& path, const ZrPath& base)
{
    if (!path.m_bValid || !base.m_bValid || path.IsRelative() || base.IsRelative())
        return Invalid();
    if (path.m_iDriveDelim >= 0 && base.m_iDriveDelim >= 0 &&
        Compare(path.GetDrive(), base.GetDrive()) != 0)
        return Invalid();

    ZrPath p = path;
    ZrPath b = base;
    p.Normalize();
    b.Normalize();
    if (!p.m_bValid || !b.m_bValid)
        return Invalid();
    if (Compare(p, b) == 0)
        return CurrentDirectory();
    ZrPath withSeparator = b;
    withSeparator.EnsureTrailingSeparator();
    if (Compare(p, withSeparator) == 0)
        return CurrentDirectory();

    const char16_t* pt = p.m_strPath.m_pText;
    u32 pn = p.m_strPath.Length();
    const char16_t* bt = b.m_strPath.m_pText;
    // ".." never climbs above a root, so the two must share theirs (the same server, drive or "\").
    const u32 root = RootPrefixLength(bt, b.m_strPath.Length(), b.m_iDriveDelim);
    if (RootPrefixLength(pt, pn, p.m_iDriveDelim) != root || ZrText::CompareNoCaseCounted(pt, root, bt, root) != 0)
        return Invalid();
    // The base up to and including its last backslash.
    i32 cut = i32(b.m_strPath.Length()) - 1;
    while (cut >= 0 && bt[cut] != u'\\')
        --cut;
    ZrString16 steps;
    while (cut >= 0) {
        u32 prefix = u32(cut) + 1;
        if (prefix <= pn && ZrText::CompareNoCaseCounted(pt, prefix, bt, prefix) == 0) {
            ZrString16 text(u".\\");
            if (!steps.IsEmpty())
                text = steps;
            text.Append(pt + prefix, pn - prefix);
            return ZrPath(text);
        }
        steps.Append(u"..\\", 3);
        --cut;
        while (cut >= 0 && bt[cut] != u'\\')
            --cut;
    }
    return Invalid();
}
