// ZrFxLoader: the loader, its states and the context its movies share; the memory opener.
#include "platform/flash/ZrFxLoader.h"

#include "platform/ZrPlatform.h"
#include "platform/flash/ZrFxFileOpener.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxRenderer.h"
#include "platform/flash/ZrFxText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

//-----------------------------------------------------------------------------
// states
//-----------------------------------------------------------------------------

ZrFxRenderConfig::ZrFxRenderConfig(ZrFxRenderer* renderer, u32 flags) : m_pRenderer(renderer), m_uFlags(flags)
{
    if (m_pRenderer)
        m_pRenderer->AddRef();
}

ZrFxRenderConfig::~ZrFxRenderConfig()
{
    if (m_pRenderer)
        m_pRenderer->Release();
}

void ZrFxFontMap::MapFont(const std::string& original, const std::string& converted, u32 style, f32 scale)
{
    m_kEntries[original] = Entry{converted, style, scale};
}

bool ZrFxFontMap::GetFontMapping(const std::string& original, Entry& entry) const
{
    auto found = m_kEntries.find(original);
    if (found == m_kEntries.end())
        return false;
    entry = found->second;
    return true;
}

ZrFxFontLib::~ZrFxFontLib()
{
    for (ZrFxMovieDef* movie : m_aPinned)
        movie->Release();
}

void ZrFxFontLib::AddFontsFrom(ZrFxMovieDef* movie, bool pin)
{
    if (!movie)
        return;
    for (const ZrFxMovieDef::Font& font : movie->GetFonts())
        m_aFonts.push_back({font.m_strName, font.m_uStyle, movie->GetFolder() + font.m_strFile, font.m_spBytes});
    if (pin) {
        movie->AddRef();
        m_aPinned.push_back(movie);
    }
}

std::shared_ptr<const std::string> ZrFxFontLib::FindFont(const std::string& name, u32 style, std::string* key) const
{
    for (const Font& font : m_aFonts)
        if (font.m_strName == name && font.m_uStyle == style) {
            if (key)
                *key = font.m_strKey;
            return font.m_spBytes;
        }
    return nullptr;
}

//-----------------------------------------------------------------------------
// the context
//-----------------------------------------------------------------------------

ZrFxContext::ZrFxContext() : m_pText(new ZrFxTextEngine) {}

ZrFxContext::~ZrFxContext() = default;

void ZrFxContext::Log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::recursive_mutex> lock(m_kMutex);
    m_strLastLog = buffer;
    auto* log = static_cast<ZrFxLog*>(GetState(FX_STATE_LOG));
    if (log) {
        log->LogMessage(buffer);
    } else {
        std::string line = std::string(buffer) + "\n";
        ZrPlatformWriteStderr(line.data(), line.size());
    }
}

ZrFxState* ZrFxContext::GetState(u32 kind) const
{
    std::lock_guard<std::recursive_mutex> lock(m_kMutex);
    auto found = m_kStates.find(kind);
    return found == m_kStates.end() ? nullptr : found->second.Get();
}

void ZrFxContext::SetState(u32 kind, ZrFxState* state)
{
    std::lock_guard<std::recursive_mutex> lock(m_kMutex);
    ++m_uStateVersion;
    if (state)
        m_kStates[kind] = state;
    else
        m_kStates.erase(kind);
}

//-----------------------------------------------------------------------------
// the loader
//-----------------------------------------------------------------------------

ZrFxLoader::ZrFxLoader(ZrFxFileOpener* opener) : m_spContext(std::make_shared<ZrFxContext>())
{
    if (opener)
        SetState(FX_STATE_FILE_OPENER, opener);
}

ZrFxLoader::~ZrFxLoader()
{
    // The cache's definitions hold the context: drop them (and the states, among them the font library that pins
    // movies) so that the context goes with the last instance.
    std::lock_guard<std::recursive_mutex> lock(m_spContext->m_kMutex);
    m_spContext->m_kMovies.clear();
    m_spContext->m_kStates.clear();
}

void ZrFxLoader::SetState(u32 kind, ZrFxState* state)
{
    std::lock_guard<std::recursive_mutex> lock(m_spContext->m_kMutex);
    m_spContext->SetState(kind, state);
}

ZrFxState* ZrFxLoader::GetState(u32 kind) const
{
    std::lock_guard<std::recursive_mutex> lock(m_spContext->m_kMutex);
    return m_spContext->GetState(kind);
}

u32 ZrFxLoader::ReleaseCachedMovies()
{
    std::vector<ZrFxPtr<ZrFxState>> caching;
    std::vector<ZrFxPtr<ZrFxMovieDef>> unused;
    {
        std::lock_guard<std::recursive_mutex> lock(m_spContext->m_kMutex);
        for (auto it = m_spContext->m_kMovies.begin(); it != m_spContext->m_kMovies.end();) {
            if (it->second && it->second->GetRefCount() == 1) {
                unused.push_back(std::move(it->second));
                it = m_spContext->m_kMovies.erase(it);
            } else {
                ++it;
            }
        }
        for (u32 kind : {16u, 18u})
            if (ZrFxState* state = m_spContext->GetState(kind)) {
                state->AddRef();
                caching.push_back(ZrFxPtr<ZrFxState>::Adopt(state));
            }
    }
    // Outside the lock: a definition's destruction and a state's release may take it again.
    const u32 released = static_cast<u32>(unused.size());
    unused.clear();
    for (const ZrFxPtr<ZrFxState>& state : caching)
        state->ReleaseCachedMemory();
    return released;
}

bool ZrFxLoader::GetMovieInfo(const char* path, ZrFxMovieInfo& info)
{
    ZrFxMovieDef* def = CreateMovie(path);
    if (!def)
        return false;
    info = def->GetInfo();
    def->Release();
    return true;
}

ZrFxMovieDef* ZrFxLoader::CreateMovie(const char* path)
{
    if (!path || !*path) {
        m_spContext->Log("ZrFxLoader: no movie path given");
        return nullptr;
    }
    return ZrFxMovieDef::Load(m_spContext, path);
}

//-----------------------------------------------------------------------------
// files
//-----------------------------------------------------------------------------

namespace
{
class ZrFxMemoryFile : public ZrFxFile
{
public:
    explicit ZrFxMemoryFile(std::shared_ptr<const std::string> bytes) : m_spBytes(std::move(bytes)) {}
    i32 Read(u8* buffer, i32 count) override
    {
        if (count < 0)
            return -1;
        size_t n = std::min(static_cast<size_t>(count), m_spBytes->size() - m_uAt);
        std::copy(m_spBytes->data() + m_uAt, m_spBytes->data() + m_uAt + n, buffer);
        m_uAt += n;
        return static_cast<i32>(n);
    }
    i64 GetLength() override { return static_cast<i64>(m_spBytes->size()); }

private:
    std::shared_ptr<const std::string> m_spBytes;
    size_t m_uAt = 0;
};
} // namespace

void ZrFxMemoryOpener::AddFile(const std::string& name, std::string bytes)
{
    m_kFiles[name] = std::make_shared<const std::string>(std::move(bytes));
}

void ZrFxMemoryOpener::RemoveFile(const std::string& name)
{
    m_kFiles.erase(name);
}

ZrFxFile* ZrFxMemoryOpener::OpenFile(const char* name)
{
    ++m_kOpenCounts[name ? name : ""];
    auto found = name ? m_kFiles.find(name) : m_kFiles.end();
    return found == m_kFiles.end() ? nullptr : new ZrFxMemoryFile(found->second);
}

u32 ZrFxMemoryOpener::GetOpenCount(const std::string& name) const
{
    auto found = m_kOpenCounts.find(name);
    return found == m_kOpenCounts.end() ? 0 : found->second;
}

bool ZrFxReadWholeFile(ZrFxFileOpener* opener, const char* name, size_t limit, std::string& bytes)
{
    if (!opener)
        return false;
    ZrFxFile* file = opener->OpenFile(name);
    if (!file)
        return false;
    bytes.clear();
    bool ok = true;
    u8 chunk[16384];
    for (;;) {
        i32 n = file->Read(chunk, sizeof chunk);
        if (n < 0 || bytes.size() + static_cast<size_t>(n) > limit) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        bytes.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(n));
    }
    file->Release();
    return ok;
}
