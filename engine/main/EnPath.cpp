// EnPath: path routines on 260-character engine paths; a result that would not fit its buffer fails, it is never
// written past the end.
#include "engine/main/EnPath.h"

#include <cstring>

namespace
{
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bounded copy that cuts what does not fit.
void CopyCut(char* to, u32 size, const char* from, size_t length)
{
    if (length >= size)
        length = size - 1;
    std::memcpy(to, from, length);
    to[length] = 0;
}

// Appends text; false when the result and its terminator would not fit.
bool Append(char* buffer, u32 size, u32& length, const char* text)
{
    size_t add = std::strlen(text);
    if (length + add + 1 > size)
        return false;
    std::memcpy(buffer + length, text, add + 1);
    length += static_cast<u32>(add);
    return true;
}

// Past leading separators and whole "." and ".." components; a name made of dots ("...") is a name and stays.
const char* SkipParentReferences(const char* at)
{
    for (;;) {
        if (*at == '\\')
            ++at;
        else if (at[0] == '.' && at[1] == '.' && (at[2] == 0 || at[2] == '\\'))
            at += 2;
        else if (at[0] == '.' && (at[1] == 0 || at[1] == '\\'))
            ++at;
        else
            return at;
    }
}

// A "\.." that is a whole component: followed by a separator or the end.
char* FindParentReference(char* from)
{
    for (char* at = std::strstr(from, "\\.."); at; at = std::strstr(at + 1, "\\.."))
        if (at[3] == 0 || at[3] == '\\')
            return at;
    return nullptr;
}

char s_acDefaultPath[EN_MAX_PATH];
} // namespace

bool EnStandardizeFilePath(char* path)
{
    if (!path)
        return false;
    bool changed = false;
    size_t out = 0;
    for (size_t in = 0; path[in]; ++in) {
        char c = path[in];
        if (c == '/') {
            c = '\\';
            changed = true;
        }
        if (c == '\\' && in >= 2 && out > 0 && path[out - 1] == '\\') {
            changed = true;
            continue;
        }
        path[out++] = c;
    }
    path[out] = 0;
    return changed;
}

void EnRemoveCurrentDirSegments(char* path)
{
    if (!path)
        return;
    char* at = path;
    while ((at = std::strstr(at, "\\.\\")) != nullptr)
        std::memmove(at, at + 2, std::strlen(at + 2) + 1);
}

void EnResolvePath(char* path)
{
    if (!path)
        return;
    EnStandardizeFilePath(path);
    EnRemoveCurrentDirSegments(path);
    // Parent references at the start of the worked part stay, after a root as well as in a relative path.
    char* start = const_cast<char*>(SkipParentReferences(EnIsRelativePath(path) ? path : EnSkipPathRoot(path)));
    while (char* cut = FindParentReference(start)) {
        char* previous = nullptr;
        for (char* at = cut - 1; at >= start; --at)
            if (*at == '\\') {
                previous = at;
                break;
            }
        char* component = previous ? previous + 1 : start;
        const bool dots = (cut - component == 2 && component[0] == '.' && component[1] == '.') ||
                          (cut - component == 1 && component[0] == '.');
        if (dots) {
            // A parent reference never cancels another: it stays, and the work goes on after it.
            start = cut + 1;
            continue;
        }
        if (previous) {
            // "\name\.." goes; the rest, from the separator after the dots, moves up.
            std::memmove(previous, cut + 3, std::strlen(cut + 3) + 1);
        } else {
            // "name\..\" at the start of the worked part goes.
            char* rest = cut + 3;
            if (*rest == '\\')
                ++rest;
            std::memmove(start, rest, std::strlen(rest) + 1);
        }
        start = const_cast<char*>(SkipParentReferences(start));
    }
}

bool EnIsRelativePath(const char* path)
{
    if (!path || !path[0] || !path[1])
        return true;
    return !(IsSeparator(path[0]) || (IsLetter(path[0]) && path[1] == ':'));
}

const char* EnSkipPathRoot(const char* path)
{
    if (!path)
        return path;
    if (IsSeparator(path[0]) && IsSeparator(path[1])) {
        const char* at = path + 2;
        while (*at && !IsSeparator(*at))
            ++at;
        // Without a separator after the server name, the whole text is root.
        return *at ? at + 1 : at;
    }
    if (IsSeparator(path[0]))
        return path + 1;
    if (IsLetter(path[0]) && path[1] == ':')
        return IsSeparator(path[2]) ? path + 3 : path + 2;
    return path;
}

u32 EnMakeAbsolutePath(char* output, u32 size, const char* relative, const char* reference)
{
    if (!output || size == 0)
        return 0;
    output[0] = 0;
    char directory[EN_MAX_PATH * 2 + 2];
    if (reference && *reference) {
        if (std::strlen(reference) >= sizeof(directory))
            return 0;
        std::strcpy(directory, reference);
    } else if (EnFile::GetCurrentDirectory(sizeof(directory), directory) == 0) {
        return 0;
    }
    u32 length = 0;
    const size_t dirLength = std::strlen(directory);
    if (!Append(output, size, length, directory) ||
        (dirLength != 0 && directory[dirLength - 1] != '\\' && !Append(output, size, length, "\\")) ||
        !Append(output, size, length, relative ? relative : "")) {
        output[0] = 0;
        return 0;
    }
    EnResolvePath(output);
    return static_cast<u32>(std::strlen(output));
}

u32 EnConvertToAbsolutePath(char* path, u32 size, const char* reference)
{
    if (!path || size == 0)
        return 0;
    char result[522];
    u32 length = EnMakeAbsolutePath(result, sizeof(result), path, reference);
    if (length == 0 || length + 1 > size) {
        path[0] = 0;
        return 0;
    }
    std::memcpy(path, result, length + 1);
    return length;
}

u32 EnConvertToAbsolutePathFromCwd(char* path, u32 size)
{
    char directory[EN_MAX_PATH * 2];
    if (EnFile::GetCurrentDirectory(sizeof(directory), directory) == 0)
        return 0;
    return EnConvertToAbsolutePath(path, size, directory);
}

//-----------------------------------------------------------------------------
// EnFilename
//-----------------------------------------------------------------------------

EnFilename::EnFilename(const char* path)
{
    m_acDir[0] = m_acDrive[0] = m_acExt[0] = m_acFilename[0] = m_acSubDir[0] = 0;
    if (!path)
        return;
    const char* at = path;
    if (IsLetter(at[0]) && at[1] == ':') {
        CopyCut(m_acDrive, sizeof(m_acDrive), at, 2);
        at += 2;
    }
    const char* lastSeparator = nullptr;
    for (const char* c = at; *c; ++c)
        if (IsSeparator(*c))
            lastSeparator = c;
    const char* name = at;
    if (lastSeparator) {
        CopyCut(m_acDir, PART, at, size_t(lastSeparator - at) + 1);
        name = lastSeparator + 1;
    }
    const char* dot = std::strrchr(name, '.');
    if (dot) {
        CopyCut(m_acFilename, PART, name, size_t(dot - name));
        CopyCut(m_acExt, PART, dot, std::strlen(dot));
    } else {
        CopyCut(m_acFilename, PART, name, std::strlen(name));
    }
}

bool EnFilename::GetFullPath(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    u32 length = 0;
    bool ok = true;
    if (m_acDrive[0])
        ok = Append(buffer, size, length, m_acDrive);
    for (const char* part : {m_acDir, m_acSubDir}) {
        if (ok && part[0]) {
            ok = Append(buffer, size, length, part);
            if (ok && !IsSeparator(part[std::strlen(part) - 1]))
                ok = Append(buffer, size, length, "\\");
        }
    }
    if (ok)
        ok = Append(buffer, size, length, m_acFilename);
    if (ok && m_acExt[0]) {
        if (m_acExt[0] != '.')
            ok = Append(buffer, size, length, ".");
        if (ok)
            ok = Append(buffer, size, length, m_acExt);
    }
    if (!ok)
        buffer[0] = 0;
    return ok;
}

//-----------------------------------------------------------------------------
// EnFileLocator
//-----------------------------------------------------------------------------

void EnFileLocator::SetFilePath(const char* path)
{
    m_acFilePath[0] = 0;
    if (!path || !*path)
        return;
    CopyCut(m_acFilePath, EN_MAX_PATH, path, std::strlen(path));
    EnStandardizeFilePath(m_acFilePath);
}

void EnFileLocator::SetReferencePath(const char* path)
{
    m_acReferencePath[0] = 0;
    if (!path || !*path)
        return;
    EnFilename split(path);
    split.m_acFilename[0] = 0;
    split.m_acExt[0] = 0;
    if (split.GetFullPath(m_acReferencePath, EN_MAX_PATH))
        EnStandardizeFilePath(m_acReferencePath);
}

void EnFileLocator::SetDefaultPath(const char* path)
{
    s_acDefaultPath[0] = 0;
    if (path)
        CopyCut(s_acDefaultPath, EN_MAX_PATH, path, std::strlen(path));
}

const char* EnFileLocator::GetDefaultPath()
{
    return s_acDefaultPath;
}

bool EnFileLocator::GetNextPath(char* buffer, u32 size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = 0;
    EnFilename split(m_acFilePath);
    EnFilename candidate("");
    std::strcpy(candidate.m_acFilename, split.m_acFilename);
    std::strcpy(candidate.m_acExt, split.m_acExt);
    bool made;
    switch (m_uIndex) {
    case 0: {
        u32 length = 0;
        made = Append(buffer, size, length, m_acFilePath);
        break;
    }
    case 1:
        made = candidate.GetFullPath(buffer, size);
        break;
    case 2: {
        EnFilename reference(m_acReferencePath);
        std::strcpy(candidate.m_acDrive, reference.m_acDrive);
        std::strcpy(candidate.m_acDir, reference.m_acDir);
        std::strcpy(candidate.m_acSubDir, split.m_acDir);
        made = candidate.GetFullPath(buffer, size);
        break;
    }
    case 3: {
        EnFilename reference(m_acReferencePath);
        std::strcpy(candidate.m_acDrive, reference.m_acDrive);
        std::strcpy(candidate.m_acDir, reference.m_acDir);
        made = candidate.GetFullPath(buffer, size);
        break;
    }
    case 4: {
        if (!s_acDefaultPath[0])
            return false;
        EnFilename directory(s_acDefaultPath);
        std::strcpy(candidate.m_acDrive, directory.m_acDrive);
        std::strcpy(candidate.m_acDir, directory.m_acDir);
        // The default path names a directory, with or without its trailing separator.
        std::strcpy(candidate.m_acSubDir, directory.m_acFilename);
        if (directory.m_acExt[0])
            std::strncat(candidate.m_acSubDir, directory.m_acExt, EnFilename::PART - 1 - std::strlen(candidate.m_acSubDir));
        made = candidate.GetFullPath(buffer, size);
        break;
    }
    default:
        return false;
    }
    ++m_uIndex;
    if (made)
        EnStandardizeFilePath(buffer);
    return made;
}
