// ZrUrl: a parsed URL value (scheme, host, port, user information, path, query, fragment, stored decoded) with flag
// bits for missing or malformed parts; it prints itself back percent-encoded for the HTTP stream and the URL opener.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrUrl : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();
    enum EFlag : u16
    {
        FLAG_NO_PORT = 0x0001,
        FLAG_EMPTY_PATH = 0x0200,
        FLAG_NO_HOST = 0x0400,
        FLAG_NO_HOST_NOR_PATH = 0x0800,
        FLAG_PARSE_ERROR = 0x1000,
        FLAG_BAD_PATH = 0x2000,
        FLAG_BAD_HOST = 0x4000,
        FLAG_BAD_SCHEME = 0x8000,
        // A URL is valid while no bit from here up is set.
        FLAG_FIRST_INVALID = 0x0800,
    };

    // Which rules Encode and Decode apply.
    enum EPart : u32
    {
        PART_USER_INFO = 0,
        PART_QUERY = 1,
        PART_PATH = 2,
        PART_FRAGMENT = 3,
    };

    // What ToString prints.
    enum EMode : u32
    {
        MODE_FULL = 0,
        MODE_PATH_QUERY_FRAGMENT = 1,
        MODE_PATH_QUERY = 2,
    };

    struct Parameter
    {
        ZrString16 m_strKey;
        ZrString16 m_strValue;
    };

    // Answers whether the URL was opened; installed by the online-services layer.
    using OpenHook = bool (*)(const ZrUrl& url);

    ZrUrl();
    explicit ZrUrl(const char* text);
    // The script constructor.
    explicit ZrUrl(const ZrString8& text) : ZrUrl(text.CStr()) {}
    ZrUrl(const ZrUrl& other);
    ZrUrl& operator=(const ZrUrl& other);
    ~ZrUrl();

    // Never fails as a call: problems land in the flags, and what was parsed before them stays.
    void Parse(const char* text);
    // The empty string for an invalid URL.
    ZrString8 ToString(u32 mode = MODE_FULL) const;

    void SetHost(const ZrStringBase8& host);
    void SetPath(const ZrPath& path);

    static ZrString8 Encode(const ZrStringBase8& text, u32 part);
    // False on a "%" without two hexadecimal digits or a character the part does not allow.
    static bool Decode(const ZrStringBase8& text, u32 part, ZrString8* out);

    bool OpenExternally() const;
    static void InstallOpenHook(OpenHook hook);

    bool IsValid() const { return m_uFlags < FLAG_FIRST_INVALID; }
    u16 GetFlags() const { return m_uFlags; }
    u16 GetPort() const { return m_uPort; }
    const ZrString8& GetScheme() const { return m_strScheme; }
    const ZrString8& GetHost() const { return m_strHost; }
    const ZrString16& GetUser() const { return m_strUser; }
    const ZrString16& GetPassword() const { return m_strPassword; }
    const ZrPath& GetPath() const { return m_kPath; }
    const ZrString16& GetFragment() const { return m_strFragment; }
    u32 GetParameterCount() const { return m_uQueryCount; }
    const Parameter& GetParameter(u32 index) const { return m_pQuery[index]; }

    ZrString8 ToString8() const { return ToString(MODE_FULL); }

    ZrString8 m_strScheme;
    ZrString8 m_strHost;
    ZrString16 m_strUser;
    ZrString16 m_strPassword;
    u16 m_uFlags;
    u16 m_uPort;
    ZrPath m_kPath;
    Parameter* m_pQuery;
    u32 m_uQueryCount;
    u32 m_uQueryCapacity;
    ZrString16 m_strFragment;

private:
    void Reset();
    void ClearQuery();
    void AddParameter(const ZrString16& key, const ZrString16& value);
};
