// ZrFlashFileOpener: how the player reads the game's files: streams registered under generated names, and relative
// paths inside the Flash folder opened from the file system (nothing else opens); the player file object over a
// stream; the rule that maps movie paths to the exported ".gfx" files; and the fonts configuration's reader.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxFileOpener.h"

#include <map>
#include <mutex>
#include <string>

class ZrFxLoader;
class ZrStream;
class ZrXmlNode;

// A player file over a game stream; error 13 once it is unusable (closed, or its stream failed).
class ZrFlashFile : public ZrFxFile
{
public:
    static constexpr i32 ERROR_UNUSABLE = 13;

    ZrFlashFile(ZrStream* stream, const char* name);
    ~ZrFlashFile() override;

    i32 Read(u8* buffer, i32 count) override;
    i64 GetLength() override;
    // Distance moved, or -1.
    i32 Skip(i32 count);
    i64 Tell();
    void Close();
    i32 GetErrorCode() const { return m_iError; }

private:
    bool Check();

    ZrStream* m_pStream;
    std::string m_strName;
    i32 m_iError = 0;
};

class ZrFlashFileOpener : public ZrFxFileOpener
{
public:
    static constexpr const char* MEMORY_PREFIX = "ZrFlashManager:";
    static constexpr const char* FILE_PREFIX = "ZrFlashManagerFileStream:";

    ~ZrFlashFileOpener() override;

    // The registered stream under its name, or a path inside the Flash folder from the file system; null (a file
    // that cannot be opened is logged) for anything else.
    ZrFxFile* OpenFile(const char* name) override;

    // A file stream gets a URL of its path, any other stream "ZrFlashManager:" and the next counter value in eight
    // hexadecimal digits; the name replaces any stream under it. Empty for a null stream.
    ZrString8 RegisterStream(ZrStream* stream);
    void UnregisterStream(const ZrStringBase8& name);
    bool IsRegistered(const ZrStringBase8& name) const;

    // A relative data path below "Flash/" with no "..", no drive and no root: what movie data may name.
    static bool IsOpenablePath(const ZrPath& path);

private:
    ZrFxFile* OpenPath(const ZrPath& path);

    mutable std::mutex m_kMutex; // layouts load on workers
    std::map<std::string, ZrStream*> m_kStreams; // each holds a reference
};

// Tells the user once which Flash file the loader's last refusal names and why (a movie, its theme, a font library).
void ZrReportBadFlashFile(ZrFxLoader& loader, const char* streamName);
// "Flash/<any folders>/<name>.<ext>" → "./Flash/<name>.gfx"; other paths unchanged.
ZrPath MakeFlashPath(const ZrPath& path);
// " bold | italic " → 3; "normal" adds nothing; an unknown part warns and adds nothing.
u32 ZrGetFlashFontStyle(const ZrStringBase8& text);

// The fonts configuration: "font" elements map original names to the library's fonts; "source" names the font
// library movie, which is loaded and whose fonts are pinned. Counts and lengths are bounded.
class ZrFlashFontsConfiguration
{
public:
    static constexpr u32 MAX_FONTS = 256;
    static constexpr u32 MAX_NAME = 256;
    static constexpr u64 MAX_FILE_BYTES = 1u << 20;

    // Installs the font map and the font library on the loader; false (one line) on any fault.
    static bool Parse(const ZrPath& path, ZrFxLoader& loader, ZrFlashFileOpener& opener);
    static bool ParseDocument(const ZrXmlNode& root, ZrFxLoader& loader, ZrFlashFileOpener& opener);
};
