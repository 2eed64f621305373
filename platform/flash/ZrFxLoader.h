// ZrFxLoader: the player's loader and its installable states (1 render configuration, 2 render statistics, 4 log,
// 10 file opener, 19 font library, 21 font map): it reads movie headers and definitions through the opener and keeps
// the shared caches (movies, styles, faces, glyphs) behind one mutex, since layouts load on workers.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxValue.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZrFxFileOpener;
class ZrFxMovieDef;
class ZrFxRenderer;
class ZrFxTextEngine;

enum EFxStateKind : u32
{
    FX_STATE_RENDER_CONFIG = 1,
    FX_STATE_RENDER_STATS = 2,
    FX_STATE_LOG = 4,
    FX_STATE_USER_EVENT_HANDLER = 7,
    FX_STATE_FSCOMMAND_HANDLER = 8,
    FX_STATE_EXTERNAL_INTERFACE = 9,
    FX_STATE_FILE_OPENER = 10,
    FX_STATE_FONT_LIB = 19,
    FX_STATE_FONT_MAP = 21,
};

class ZrFxState : public ZrFxRefCounted
{
public:
    virtual u32 GetStateKind() const = 0;
    // Between screens: a state that caches what it made lets go of what no movie uses.
    virtual void ReleaseCachedMemory() {}
};

// State 4: every message of the player, one line each.
class ZrFxLog : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_LOG; }
    virtual void LogMessage(const char* text) = 0;
};

// State 1: the renderer Display draws with.
class ZrFxRenderConfig : public ZrFxState
{
public:
    ZrFxRenderConfig(ZrFxRenderer* renderer, u32 flags);
    ~ZrFxRenderConfig() override;
    u32 GetStateKind() const override { return FX_STATE_RENDER_CONFIG; }
    ZrFxRenderer* GetRenderer() const { return m_pRenderer; }
    u32 GetFlags() const { return m_uFlags; }

private:
    ZrFxRenderer* m_pRenderer;
    u32 m_uFlags;
};

// State 2: counts of what Display handed over.
class ZrFxRenderStats : public ZrFxState
{
public:
    u32 GetStateKind() const override { return FX_STATE_RENDER_STATS; }
    u64 m_uLists = 0, m_uItems = 0, m_uGlyphs = 0;
};

// State 21: original font names of the movies to the names of the library's fonts, with style flags and scale.
class ZrFxFontMap : public ZrFxState
{
public:
    enum EStyle : u32 { STYLE_ITALIC = 1, STYLE_BOLD = 2 };
    struct Entry
    {
        std::string m_strConverted;
        u32 m_uStyle = 0;
        f32 m_fScale = 1.0f;
    };
    u32 GetStateKind() const override { return FX_STATE_FONT_MAP; }
    void MapFont(const std::string& original, const std::string& converted, u32 style = 0, f32 scale = 1.0f);
    bool GetFontMapping(const std::string& original, Entry& entry) const;

private:
    std::map<std::string, Entry> m_kEntries;
};

// State 19: the fonts of font-library movies, pinned with their movies.
class ZrFxFontLib : public ZrFxState
{
public:
    ~ZrFxFontLib() override;
    u32 GetStateKind() const override { return FX_STATE_FONT_LIB; }
    // Adds the movie's fonts and keeps the movie while the library lives.
    void AddFontsFrom(ZrFxMovieDef* movie, bool pin = true);
    // The font bytes of a name and style (FontMap styles), or null.
    std::shared_ptr<const std::string> FindFont(const std::string& name, u32 style, std::string* key) const;

private:
    struct Font
    {
        std::string m_strName;
        u32 m_uStyle;
        std::string m_strKey;
        std::shared_ptr<const std::string> m_spBytes;
    };
    std::vector<Font> m_aFonts;
    std::vector<ZrFxMovieDef*> m_aPinned;
};

struct ZrFxMovieInfo
{
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    f32 m_fFrameRate = 0.0f;
    u32 m_uFrameCount = 0;
};

// What the loader, its movies and their instances share. Callers take m_kMutex before touching the caches; the
// state calls take it themselves.
class ZrFxContext
{
public:
    ZrFxContext();
    ~ZrFxContext();
    // One line to the log state, or to the standard error stream when none is installed.
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ZrFxState* GetState(u32 kind) const;
    void SetState(u32 kind, ZrFxState* state);

    mutable std::recursive_mutex m_kMutex;
    // The last line logged: why the last movie or font refused, for a caller that names the file to the user.
    std::string m_strLastLog;
    std::map<u32, ZrFxPtr<ZrFxState>> m_kStates;
    u32 m_uStateVersion = 1; // rises with every state change, so instances resolve their fonts again
    std::map<std::string, ZrFxPtr<ZrFxMovieDef>> m_kMovies; // read definitions by path
    std::map<std::string, std::shared_ptr<const std::string>> m_kFontFiles;
    std::unique_ptr<ZrFxTextEngine> m_pText;
    // The last input of any of its movies was a key, not a click: a page's first focus is drawn at once.
    std::atomic<bool> m_bKeysInUse{false};
};

class ZrFxLoader
{
public:
    explicit ZrFxLoader(ZrFxFileOpener* opener = nullptr);
    ~ZrFxLoader();

    // Installs a state by its kind (a null state removes it); the loader keeps a reference.
    void SetState(u32 kind, ZrFxState* state);
    ZrFxState* GetState(u32 kind) const;

    // Width, height, frame rate and frame count of a movie file; false (one line) when it cannot be read.
    bool GetMovieInfo(const char* path, ZrFxMovieInfo& info);
    // The movie's definition (one more reference for the caller), read once per path; null and one line on failure.
    ZrFxMovieDef* CreateMovie(const char* path);
    // Between screens: the definitions only the cache holds go (a movie, or the font library, that uses one keeps
    // it), and the caching states (kinds 16 and 18) release theirs. Returns how many definitions went.
    u32 ReleaseCachedMovies();

    const std::shared_ptr<ZrFxContext>& GetContext() const { return m_spContext; }

private:
    std::shared_ptr<ZrFxContext> m_spContext;
};
