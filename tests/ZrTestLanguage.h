// ZrTestLoadLanguageFolders: the language files under the current data folder ("Settings\Language" and
// "Settings\Btv\Language"), read as the game reads them at start: the files hold every language and the game's
// filter keeps the chosen one's blocks. False (with the folder named) when a folder does not load.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrString.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "platform/ZrTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

inline bool ZrTestLoadLanguageFolders()
{
    static const char16_t* const FOLDERS[] = {u"Settings\\Language", u"Settings\\Btv\\Language"};
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
    const bool filtered = documents->IsFilterEnabled();
    documents->SetFilterEnabled(true);
    bool loaded = true;
    for (const char16_t* folder : FOLDERS) {
        const bool ok = ZrSettingsLoader::LoadFolder(ZrPath(folder), ZrSettings::RIGHTS_LANGUAGE, false);
        EXPECT_TRUE(ok) << ZrToUtf8(ZrPath(folder)).CStr();
        loaded = loaded && ok;
    }
    documents->SetFilterEnabled(filtered);
    documents->FlushCache();
    return loaded;
}

// The settings' values as text, taken before a test loads language files and written back after it: the texts a
// language file gives would otherwise stay for every later test in the process. After Loaded, only the keys the
// loads changed or created are given back, so a value the test's fixture set before the load and empties itself is
// not brought back behind it.
class ZrTestSettingsSnapshot
{
public:
    ZrTestSettingsSnapshot() = default;
    // A test that stops at a failed assertion still gives the texts back.
    ~ZrTestSettingsSnapshot() { Restore(); }
    ZrTestSettingsSnapshot(const ZrTestSettingsSnapshot&) = delete;
    ZrTestSettingsSnapshot& operator=(const ZrTestSettingsSnapshot&) = delete;
    void Take()
    {
        m_kValues.clear();
        m_kLoaded.clear();
        m_bLoaded = false;
        ZrSettings::Lock();
        for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
            for (const ZrSettingsRecord* r = ZrSettings::GetBucket(b); r; r = r->m_pNext) {
                ZrString16 text;
                if (ZrSettings::FormatRecord(r, &text))
                    m_kValues.push_back({r->m_pKey, r->m_uFlags & ZrSettings::TYPE_MASK,
                                         std::u16string(text.CStr(), text.Length())});
            }
        ZrSettings::Unlock();
        m_bTaken = true;
    }
    // Called after each load: the keys whose value now differs from the taken one, or which the taken values lack,
    // join those Restore gives back.
    void Loaded()
    {
        if (!m_bTaken)
            return;
        std::map<std::string, const std::u16string*> taken;
        for (const Value& value : m_kValues)
            taken[value.m_strKey] = &value.m_strText;
        ZrSettings::Lock();
        for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
            for (const ZrSettingsRecord* r = ZrSettings::GetBucket(b); r; r = r->m_pNext) {
                ZrString16 text;
                if (!ZrSettings::FormatRecord(r, &text))
                    continue;
                const auto found = taken.find(r->m_pKey);
                if (found == taken.end() || *found->second != std::u16string(text.CStr(), text.Length()))
                    m_kLoaded.insert(r->m_pKey);
            }
        ZrSettings::Unlock();
        m_bLoaded = true;
    }
    // Writes back only the values that changed since Take.
    void Restore()
    {
        if (!m_bTaken)
            return;
        for (const Value& value : m_kValues) {
            if (m_bLoaded && !m_kLoaded.count(value.m_strKey))
                continue;
            std::u16string now;
            ZrSettings::Lock();
            const ZrSettingsRecord* r = ZrSettings::FindLocked(value.m_strKey.c_str());
            if (r && value.m_strKey == r->m_pKey) {
                ZrString16 text;
                if (ZrSettings::FormatRecord(r, &text))
                    now.assign(text.CStr(), text.Length());
            }
            ZrSettings::Unlock();
            if (now != value.m_strText)
                ZrSettings::SetFromText(value.m_strKey.c_str(), ZrSettings::GetTypeName(value.m_uType),
                                        ZrConstString16(value.m_strText.c_str(), u32(value.m_strText.size())),
                                        ZrSettings::RIGHTS_MASK);
        }
        // The table cannot drop a key a language file created: an empty text reads as no text.
        std::set<std::string> known;
        for (const Value& value : m_kValues)
            known.insert(value.m_strKey);
        std::vector<std::pair<std::string, u32>> created;
        ZrSettings::Lock();
        for (u32 b = 0; b < ZrSettings::BUCKET_COUNT; ++b)
            for (const ZrSettingsRecord* r = ZrSettings::GetBucket(b); r; r = r->m_pNext) {
                const u32 type = r->m_uFlags & ZrSettings::TYPE_MASK;
                if ((type == ZrSettings::TYPE_UCS2 || type == ZrSettings::TYPE_ASCII) && !known.count(r->m_pKey) &&
                    (!m_bLoaded || m_kLoaded.count(r->m_pKey)))
                    created.emplace_back(r->m_pKey, type);
            }
        ZrSettings::Unlock();
        for (const auto& key : created)
            ZrSettings::SetFromText(key.first.c_str(), ZrSettings::GetTypeName(key.second), ZrConstString16(u""),
                                    ZrSettings::RIGHTS_MASK);
        m_kValues.clear();
        m_kLoaded.clear();
        m_bLoaded = false;
        m_bTaken = false;
    }

private:
    struct Value
    {
        std::string m_strKey;
        u32 m_uType;
        std::u16string m_strText;
    };
    std::vector<Value> m_kValues;
    std::set<std::string> m_kLoaded;
    bool m_bLoaded = false;
    bool m_bTaken = false;
};
