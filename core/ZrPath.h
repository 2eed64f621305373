// ZrPath: the program's file path value: UTF-16 text in one canonical shape (backslash separators) plus the
// positions of its last separator, extension dot and drive colon, so splitting and joining never rescan the text.
#pragma once

#include "core/ZrString.h"

class ZrPath
{
public:
    // The empty valid path.
    ZrPath();
    // A null text gives the invalid path.
    ZrPath(const char16_t* text);
    ZrPath(const ZrString16& text);
    ZrPath(const ZrStringBase16& text);
    ZrPath(const ZrPath& other) = default;
    ZrPath& operator=(const ZrPath& other) = default;

    // Process-wide constants, created on first use: the invalid path, the empty valid path and ".\".
    static const ZrPath& Invalid();
    static const ZrPath& Empty();
    static const ZrPath& CurrentDirectory();
    // Frees the constants' texts at core shutdown; they are rebuilt if used again.
    static void ReleaseConstants();

    // The directory relative paths are made absolute against; the file system keeps it current.
    static bool GetBaseDirectory(ZrPath& out);
    static void SetBaseDirectory(const ZrPath& directory);

    // A path a setting holds (writable from XML, the command line and scripts): the text when it stays below the
    // folder it is read from, else fallback after one line naming key. No drive, no leading separator, no "..".
    static ZrPath FromSetting(const char* key, const ZrStringBase16& text, const char16_t* fallback);
    static bool StaysBelowItsFolder(const ZrStringBase16& text);

    // Recomputes the positions and flags from the text; every edit calls it.
    void Analyze();
    // Joins a relative path: an invalid operand makes this invalid, an empty base takes the operand.
    void Append(const ZrPath& path);
    // Appends raw text to a valid path.
    void AppendText(const ZrStringBase16& text);
    void AppendText(const char16_t* text) { AppendText(ZrConstString16(text)); }
    // A valid path not ending with a backslash gets one; an empty path becomes ".\".
    void EnsureTrailingSeparator();
    // A root becomes invalid; otherwise a trailing backslash is cut off.
    void RemoveTrailingSeparator();
    // False when the path ends with a separator (or is invalid or empty).
    bool SetExtension(const ZrStringBase16& extension);
    bool SetExtension(const char16_t* extension) { return SetExtension(ZrConstString16(extension)); }
    void RemoveExtension();
    // Resolves "." and ".." components; a double separator logs a warning and makes the path invalid.
    void Normalize();

    ZrPath GetFileName() const;
    ZrPath GetBaseName() const;
    // Up to and including the last separator; the empty path when there is none.
    ZrPath GetDirectory() const;
    // The text after the extension dot; the empty path when there is none.
    ZrPath GetExtension() const;
    // The drive's name without its colon; the invalid path when there is no drive.
    ZrPath GetDrive() const;
    ZrPath GetParent() const;
    bool IsRelative() const;
    bool IsRoot() const;

    // Invalid orders before valid; otherwise a case-insensitive comparison of the texts.
    static i32 Compare(const ZrPath& a, const ZrPath& b);
    // Case-insensitive label hash of the text; 0 for the invalid path.
    u32 Hash() const;
    // Case-insensitive wildcard match of the whole text: "*" any run of units, "?" any one unit.
    bool Match(const ZrStringBase16& pattern) const;
    bool Match(const char16_t* pattern) const { return Match(ZrConstString16(pattern)); }

    // A relative path joined to the base, an absolute one as it is; invalid unless both are valid.
    static ZrPath Resolve(const ZrPath& base, const ZrPath& path);
    ZrPath ToAbsolute() const;
    // The path as seen from base ("..\" steps and the rest); invalid when both are not valid absolute paths on one drive.
    static ZrPath MakeRelative(const ZrPath& path, const ZrPath& base);

    const ZrString16& ToString16() const { return m_strPath; }
    const char16_t* CStr() const { return m_strPath.CStr(); }
    u32 Length() const { return m_strPath.Length(); }
    bool IsValid() const { return m_bValid; }
    bool IsEmpty() const { return m_strPath.IsEmpty(); }
    bool OpEq(const ZrPath& other) const { return Compare(*this, other) == 0; }
    bool operator==(const ZrPath& other) const { return Compare(*this, other) == 0; }
    bool operator!=(const ZrPath& other) const { return Compare(*this, other) != 0; }

    ZrString16 m_strPath;
    // Index of the last separator, or of the drive colon when that comes later; -1 when there is neither.
    i32 m_iLastSlash;
    // Index of the last dot after the last separator; -1 when none.
    i32 m_iExtension;
    i32 m_iDriveDelim;
    // The text ends with a backslash or a colon.
    bool m_bLastCharIsSeparator;
    bool m_bValid;

private:
    void MakeInvalid();
    // A path from the first count units of this one's text, analysed.
    ZrPath Sub(u32 start, u32 count) const;
};

// The path's text encoded as UTF-8, for the platform's file calls and for log lines.
inline ZrString8 ZrToUtf8(const ZrPath& path)
{
    return ZrToUtf8(path.ToString16());
}
