// ZrFlashFileOpener: registered streams and Flash-folder paths for the player, the player file object, the movie path
// rule, font styles and the fonts configuration.
#include "gui/ZrFlashFileOpener.h"

#include "core/ZrBadFile.h"
#include "core/ZrLogger.h"
#include "core/ZrUrl.h"
#include "core/ZrXmlNode.h"
#include "gui/ZrFlashUtf8.h"
#include "io/ZrFileStream.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrStream.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Process-wide, so names stay unique across managers; raised before use, so the first name ends in 00000001.
std::atomic<u32> s_uStreamCounter{0};

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

std::string OpenerText(const ZrStringBase8& text)
{
    return std::string(text.CStr(), text.Length());
}

// The components of a path's text, split at either separator; false for a root, a drive or a "..".
bool RelativeComponents(const ZrStringBase16& text, std::vector<ZrString16>& parts)
{
    if (text.IsEmpty())
        return false;
    ZrString16 part;
    auto close = [&]() {
        if (part == u"..")
            return false;
        if (!part.IsEmpty() && !(part == u"."))
            parts.push_back(part);
        part = ZrString16();
        return true;
    };
    for (u32 i = 0; i < text.Length(); ++i) {
        const char16_t c = text[i];
        if (c == u':')
            return false;
        if (c == u'\\' || c == u'/') {
            if (i == 0)
                return false;
            if (!close())
                return false;
        } else {
            part.AppendChar(c);
        }
    }
    return close();
}

bool IsFlashFolder(const ZrString16& part)
{
    static const char16_t name[] = u"flash";
    if (part.Length() != 5)
        return false;
    for (u32 i = 0; i < 5; ++i) {
        char16_t c = part[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != name[i])
            return false;
    }
    return true;
}

// Trims blanks (spaces and tabs) from both ends.
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::string();
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

bool Attribute(const ZrXmlNode& node, const char16_t* name, std::string& out)
{
    ZrString16 value;
    if (!node.GetAttribute(name, value))
        return false;
    out = ZrToUtf8(value).CStr();
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrFlashFile
//-----------------------------------------------------------------------------

ZrFlashFile::ZrFlashFile(ZrStream* stream, const char* name) : m_pStream(stream), m_strName(name ? name : "")
{
    if (m_pStream) {
        ZrRefObject::AddRef(m_pStream);
        m_pStream->Seek(0, ZrStream::SEEK_ORIGIN_BEGIN);
    }
}

ZrFlashFile::~ZrFlashFile()
{
    Close();
}

bool ZrFlashFile::Check()
{
    if (m_iError)
        return false;
    if (!m_pStream) {
        m_iError = ERROR_UNUSABLE;
        return false;
    }
    // The player's log would hear of a failed stream; it drops its messages, so nothing more is said.
    return m_pStream->IsSuccess();
}

i32 ZrFlashFile::Read(u8* buffer, i32 count)
{
    if (!Check() || count < 0 || (count > 0 && !buffer))
        return -1;
    if (m_pStream->IsAtEnd())
        return 0;
    i32 done = 0;
    while (done < count) {
        const u64 n = m_pStream->Read(buffer + done, static_cast<u64>(count - done));
        if (n == 0 || !m_pStream->IsSuccess())
            break;
        done += static_cast<i32>(n);
    }
    return done;
}

i64 ZrFlashFile::GetLength()
{
    if (!Check())
        return -1;
    return static_cast<i64>(m_pStream->GetSize());
}

i32 ZrFlashFile::Skip(i32 count)
{
    if (!Check())
        return -1;
    const u64 before = m_pStream->GetPosition();
    if (!m_pStream->Seek(count, ZrStream::SEEK_ORIGIN_CURRENT)) {
        m_iError = ERROR_UNUSABLE;
        return -1;
    }
    return static_cast<i32>(m_pStream->GetPosition() - before);
}

i64 ZrFlashFile::Tell()
{
    return Check() ? static_cast<i64>(m_pStream->GetPosition()) : -1;
}

void ZrFlashFile::Close()
{
    if (m_pStream)
        ZrRefObject::Release(m_pStream);
    m_pStream = nullptr;
    m_iError = ERROR_UNUSABLE;
}

//-----------------------------------------------------------------------------
// ZrFlashFileOpener
//-----------------------------------------------------------------------------

ZrFlashFileOpener::~ZrFlashFileOpener()
{
    for (auto& entry : m_kStreams)
        ZrRefObject::Release(entry.second);
}

ZrString8 ZrFlashFileOpener::RegisterStream(ZrStream* stream)
{
    if (!stream)
        return ZrString8();
    std::string name;
    if (dynamic_cast<ZrFileStream*>(stream)) {
        // The name keeps the stream's folder, so what the movie names beside itself (its theme, its fonts) resolves
        // to files of that folder.
        std::string path = ZrToUtf8(stream->GetPath()).CStr();
        for (char& c : path)
            if (c == '\\')
                c = '/';
        const ZrString8 encoded = ZrUrl::Encode(ZrConstString8(path.c_str(), static_cast<u32>(path.size())),
                                                ZrUrl::PART_PATH);
        name = std::string(FILE_PREFIX) + "///" + encoded.CStr();
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%s%08X", MEMORY_PREFIX, ++s_uStreamCounter);
        name = text;
    }
    std::lock_guard<std::mutex> lock(m_kMutex);
    ZrRefObject::AddRef(stream);
    auto found = m_kStreams.find(name);
    if (found != m_kStreams.end()) {
        ZrRefObject::Release(found->second);
        found->second = stream;
    } else {
        m_kStreams.emplace(name, stream);
    }
    return ZrString8(name.c_str());
}

void ZrFlashFileOpener::UnregisterStream(const ZrStringBase8& name)
{
    std::lock_guard<std::mutex> lock(m_kMutex);
    auto found = m_kStreams.find(OpenerText(name));
    if (found == m_kStreams.end())
        return;
    ZrRefObject::Release(found->second);
    m_kStreams.erase(found);
}

bool ZrFlashFileOpener::IsRegistered(const ZrStringBase8& name) const
{
    std::lock_guard<std::mutex> lock(m_kMutex);
    return m_kStreams.count(OpenerText(name)) != 0;
}

bool ZrFlashFileOpener::IsOpenablePath(const ZrPath& path)
{
    std::vector<ZrString16> parts;
    return path.IsValid() && RelativeComponents(path.ToString16(), parts) && parts.size() >= 2 &&
           IsFlashFolder(parts[0]);
}

ZrFxFile* ZrFlashFileOpener::OpenFile(const char* name)
{
    if (!name)
        return nullptr;
    const bool memory = StartsWith(name, MEMORY_PREFIX) && !StartsWith(name, FILE_PREFIX);
    if (memory || StartsWith(name, FILE_PREFIX)) {
        {
            std::lock_guard<std::mutex> lock(m_kMutex);
            auto found = m_kStreams.find(name);
            if (found != m_kStreams.end())
                return new ZrFlashFile(found->second, name);
        }
        if (memory)
            return nullptr;
        ZrUrl url(name);
        if (!url.IsValid())
            return nullptr;
        return OpenPath(url.GetPath());
    }
    ZrString16 text;
    if (!ZrFlashUtf8::Decode(name, text))
        return nullptr;
    return OpenPath(ZrPath(text));
}

ZrFxFile* ZrFlashFileOpener::OpenPath(const ZrPath& path)
{
    // Movie data names the files it reads; it may reach nothing outside the Flash folder.
    if (!IsOpenablePath(path))
        return nullptr;
    ZrPath normal = path;
    normal.Normalize();
    auto* stream = new ZrFileStream(normal, ZrFileStream::READ_ONLY);
    ZrRefObject::AddRef(stream);
    ZrFxFile* file = nullptr;
    if (!stream->IsSuccess()) {
        ZR_LOG_ERROR("Cannot open %s: %s\n", ZrToUtf8(normal).CStr(), ZrToUtf8(ZrConstString16(stream->GetErrorMessage())).CStr());
        ZrReportBadFileAt(normal, "it cannot be opened");
    } else
        file = new ZrFlashFile(stream, ZrToUtf8(normal).CStr());
    ZrRefObject::Release(stream);
    return file;
}

void ZrReportBadFlashFile(ZrFxLoader& loader, const char* streamName)
{
    std::string why;
    {
        const std::shared_ptr<ZrFxContext>& context = loader.GetContext();
        std::lock_guard<std::recursive_mutex> lock(context->m_kMutex);
        why = context->m_strLastLog;
    }
    // The reader names the streams it read: the last one named is the file at fault (a movie's theme, say), and
    // what follows its name is the reason.
    static const std::string PREFIX = "ZrFlashManagerFileStream:///";
    std::string file = streamName ? streamName : "";
    if (file.rfind(PREFIX, 0) == 0)
        file.erase(0, PREFIX.size());
    const size_t at = why.rfind(PREFIX);
    if (at != std::string::npos) {
        const size_t end = std::min(why.find(' ', at), why.size());
        file = why.substr(at + PREFIX.size(), end - at - PREFIX.size());
        why.erase(0, end);
    }
    // A name the reader quoted.
    while (!file.empty() && file.back() == '"')
        file.pop_back();
    while (!why.empty() && (why[0] == ' ' || why[0] == ':' || why[0] == '"'))
        why.erase(0, 1);
    while (!why.empty() && (why.back() == '\n' || why.back() == '.'))
        why.pop_back();
    static const std::string NOT_A_MOVIE = "is not a movie: ";
    if (why.rfind(NOT_A_MOVIE, 0) == 0)
        why = "it is not a movie (" + why.substr(NOT_A_MOVIE.size()) + ")";
    else if (why.rfind("is ", 0) == 0)
        why = "it " + why;
    else if (why.empty() || why.rfind("cannot read", 0) == 0 || why.rfind("cannot be read", 0) == 0)
        why = "it cannot be read";
    ZrReportBadFile(file.c_str(), why.c_str());
}

//-----------------------------------------------------------------------------
// Paths and styles
//-----------------------------------------------------------------------------

ZrPath MakeFlashPath(const ZrPath& path)
{
    std::vector<ZrString16> parts;
    if (!path.IsValid() || !RelativeComponents(path.ToString16(), parts) || parts.size() < 2 || !IsFlashFolder(parts[0]))
        return path;
    // Every exported movie sits in the one folder: the sub-folders go.
    ZrPath name(parts.back());
    name.RemoveExtension();
    ZrString16 text(u"./Flash/");
    text.Append(name.ToString16().CStr());
    text.Append(u".gfx");
    return ZrPath(text);
}

u32 ZrGetFlashFontStyle(const ZrStringBase8& text)
{
    u32 flags = 0;
    std::string all = OpenerText(text);
    size_t begin = 0;
    for (;;) {
        size_t bar = all.find('|', begin);
        const std::string part = Trim(all.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
        if (part == "italic")
            flags |= ZrFxFontMap::STYLE_ITALIC;
        else if (part == "bold")
            flags |= ZrFxFontMap::STYLE_BOLD;
        else if (part != "normal")
            ZR_LOG_WARNING("ZrGetFlashFontStyle() Unrecognized style %s, only 'italic', 'bold' and 'normal' are "
                           "supported\n",
                           part.c_str());
        if (bar == std::string::npos)
            break;
        begin = bar + 1;
    }
    return flags;
}

//-----------------------------------------------------------------------------
// ZrFlashFontsConfiguration
//-----------------------------------------------------------------------------

bool ZrFlashFontsConfiguration::Parse(const ZrPath& path, ZrFxLoader& loader, ZrFlashFileOpener& opener)
{
    ZrFileStream stream;
    ZrRefPtr<ZrXmlNode> root;
    if (path.IsValid() && !path.IsEmpty() && stream.Open(path, ZrFileStream::READ_ONLY) &&
        stream.GetSize() <= MAX_FILE_BYTES) {
        u32 line = 0;
        root = ZrXmlNode::Parse(stream, &line);
    }
    if (!root) {
        // The font map comes first, as the loader expects one even when the file is bad.
        ZrFxPtr<ZrFxState> map = ZrFxPtr<ZrFxState>::Adopt(new ZrFxFontMap());
        loader.SetState(FX_STATE_FONT_MAP, map.Get());
        ZR_LOG_ERROR("ParseFontsConfiguration() Error while loading configuration file\n");
        ZrReportBadFileAt(path, "it is not a fonts configuration (wrong XML format)");
        return false;
    }
    return ParseDocument(*root, loader, opener);
}

bool ZrFlashFontsConfiguration::ParseDocument(const ZrXmlNode& root, ZrFxLoader& loader, ZrFlashFileOpener& opener)
{
    ZrFxFontMap* map = new ZrFxFontMap();
    loader.SetState(FX_STATE_FONT_MAP, map);
    map->Release(); // the loader holds it
    u32 fonts = 0;
    for (u32 i = 0; i < root.GetChildCount(); ++i) {
        const ZrXmlNode& font = *root.GetChild(i);
        if (!(font.GetName() == u"font"))
            continue;
        if (++fonts > MAX_FONTS) {
            ZR_LOG_ERROR("ParseFontsConfiguration() More than %u fonts\n", MAX_FONTS);
            return false;
        }
        std::string converted, original, style, scaleText;
        if (!Attribute(font, u"convertedName", converted)) {
            ZR_LOG_ERROR("ParseFontsConfiguration() Cannot find the attribute convertedName\n");
            return false;
        }
        if (!Attribute(font, u"originalName", original)) {
            ZR_LOG_ERROR("ParseFontsConfiguration() Cannot find the attribute originalName\n");
            return false;
        }
        if (converted.empty() || original.empty() || converted.size() > MAX_NAME || original.size() > MAX_NAME) {
            ZR_LOG_ERROR("ParseFontsConfiguration() A font name is empty or longer than %u bytes\n", MAX_NAME);
            return false;
        }
        u32 flags = 0;
        if (Attribute(font, u"style", style)) {
            if (style.size() > MAX_NAME) {
                ZR_LOG_ERROR("ParseFontsConfiguration() A font style is longer than %u bytes\n", MAX_NAME);
                return false;
            }
            flags = ZrGetFlashFontStyle(ZrConstString8(style.c_str(), static_cast<u32>(style.size())));
        }
        f32 scale = 1.0f;
        if (Attribute(font, u"scale", scaleText)) {
            char* end = nullptr;
            const f32 value = std::strtof(scaleText.c_str(), &end);
            // A scale must be a finite, positive number of sensible size: text sizes are multiplied by it.
            if (scaleText.empty() || !end || *end != '\0' || !std::isfinite(value) || value <= 0.0f || value > 16.0f)
                ZR_LOG_WARNING("ParseFontsConfiguration() Unrecognized scale value: %s\n", scaleText.c_str());
            else
                scale = value;
        }
        map->MapFont(original, converted, flags, scale);
    }
    const ZrXmlNode* source = root.FindChild(ZrConstString16(u"source"));
    if (!source) {
        ZR_LOG_ERROR("ParseFontsConfiguration() No <source> tag found in the configuration file\n");
        return false;
    }
    std::string name;
    if (!Attribute(*source, u"name", name)) {
        ZR_LOG_ERROR("ParseFontsConfiguration() No attribute name found in the <source> tag in the configuration "
                     "file\n");
        return false;
    }
    ZrString16 wide;
    wide.FromUtf8(name.c_str());
    ZrPath libraryPath(wide);
    ZrFileStream* stream = nullptr;
    if (name.size() <= ZrFxMovieDef::MAX_NAME && ZrFlashFileOpener::IsOpenablePath(libraryPath)) {
        libraryPath.Normalize();
        stream = new ZrFileStream(libraryPath, ZrFileStream::READ_ONLY);
        ZrRefObject::AddRef(stream);
    }
    if (!stream || !stream->IsSuccess()) {
        ZR_LOG_ERROR("ParseFontsConfiguration() Unable to open the file %s\n", name.c_str());
        ZrReportBadFileAt(libraryPath, "it cannot be opened");
        if (stream)
            ZrRefObject::Release(stream);
        return false;
    }
    ZrFxFontLib* library = new ZrFxFontLib();
    loader.SetState(FX_STATE_FONT_LIB, library);
    library->Release();
    const ZrString8 registered = opener.RegisterStream(stream);
    ZrRefObject::Release(stream);
    if (registered.IsEmpty()) {
        ZR_LOG_ERROR("ParseFontsConfiguration() AllocateUrl returned NULL\n");
        return false;
    }
    ZrFxMovieDef* movie = loader.CreateMovie(registered.CStr());
    opener.UnregisterStream(registered);
    if (!movie) {
        ZR_LOG_ERROR("ParseFontsConfiguration() Cannot load the font library %s\n", name.c_str());
        ZrReportBadFlashFile(loader, registered.CStr());
        return false;
    }
    library->AddFontsFrom(movie, true);
    movie->Release();
    return true;
}
