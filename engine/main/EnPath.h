// EnPath: string algorithms on engine paths in Windows form (drive letters, backslashes, UNC prefixes): splitting,
// building, standardising and resolving, and the file locator that yields the candidate paths of an asset.
#pragma once

#include "engine/main/EnFile.h"

// Every '/' becomes '\' and repeated backslashes collapse, except in the first two positions (a UNC prefix
// survives). Whether anything changed.
bool EnStandardizeFilePath(char* path);
// Every "\.\" becomes "\".
void EnRemoveCurrentDirSegments(char* path);
// Standardises and folds "\.." components into their parents; leading parent references of a relative path stay.
void EnResolvePath(char* path);
// False for paths of two or more characters starting with a separator or a drive ("X:").
bool EnIsRelativePath(const char* path);
// Past the root: after "\\server\", after a leading backslash, after "X:" and one optional backslash.
const char* EnSkipPathRoot(const char* path);
// reference + '\' + relative, resolved; against the working directory when reference is empty. The length, or 0
// with an empty output when it does not fit or the working directory cannot be read.
u32 EnMakeAbsolutePath(char* output, u32 size, const char* relative, const char* reference);
// In place; 0 and an empty path when the result does not fit size.
u32 EnConvertToAbsolutePath(char* path, u32 size, const char* reference);
u32 EnConvertToAbsolutePathFromCwd(char* path, u32 size);

// A path split into its parts; parts too long for their buffers are cut.
class EnFilename
{
public:
    static constexpr u32 PART = 256;

    explicit EnFilename(const char* path);

    // Drive, directory, subdirectory, file name and extension joined; false when it does not fit size.
    bool GetFullPath(char* buffer, u32 size) const;

    char m_acDir[PART];
    char m_acDrive[3];
    char m_acExt[PART];
    char m_acFilename[PART];
    char m_acSubDir[PART];
};

// Yields, one by one, the paths under which an asset may be found.
class EnFileLocator
{
public:
    EN_DECLARE_ENGINE_NEW

    EnFileLocator() = default;
    virtual ~EnFileLocator() = default;

    virtual void Reset() { m_uIndex = 0; }
    // The next candidate, standardised; false when none is left or it does not fit size.
    virtual bool GetNextPath(char* buffer, u32 size);

    // Null or empty clears.
    void SetFilePath(const char* path);
    // Keeps only the drive and directory of path.
    void SetReferencePath(const char* path);

    // The directory of the last candidate, process-wide.
    static void SetDefaultPath(const char* path);
    static const char* GetDefaultPath();

private:
    u32 m_uIndex = 0;
    char m_acFilePath[EN_MAX_PATH] = {};
    char m_acReferencePath[EN_MAX_PATH] = {};
};
