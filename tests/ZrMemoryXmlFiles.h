// ZrMemoryXmlFiles: test helper that serves XML documents from memory to the XML document manager, by file name, so
// that core tests read documents without the file layer; it counts the reads.
#pragma once

#include "core/ZrAllocator.h"
#include "core/ZrPath.h"
#include "core/ZrSystem.h"
#include "core/ZrXmlDocManager.h"

#include <cstring>
#include <map>
#include <string>

class ZrMemoryXmlFiles
{
public:
    // Installs the memory reader in place of the current one until the object dies.
    ZrMemoryXmlFiles()
    {
        s_pFiles = &m_kFiles;
        s_iReads = 0;
        m_kSaved = ZrXmlDocManager::GetFileOpener();
        ZrXmlDocManager::FileOpener opener;
        opener.m_pRead = Read;
        ZrXmlDocManager::SetFileOpener(opener);
    }
    ~ZrMemoryXmlFiles()
    {
        ZrXmlDocManager::SetFileOpener(m_kSaved);
        s_pFiles = nullptr;
    }
    ZrMemoryXmlFiles(const ZrMemoryXmlFiles&) = delete;
    ZrMemoryXmlFiles& operator=(const ZrMemoryXmlFiles&) = delete;

    // Any folder: only the file name counts.
    void Set(const std::u16string& name, const std::string& bytes) { m_kFiles[name] = bytes; }
    void Remove(const std::u16string& name) { m_kFiles.erase(name); }
    int Reads() const { return s_iReads; }
    void ResetReads() { s_iReads = 0; }

private:
    static bool Read(const ZrPath& path, u8** data, u32* size, ZrString16& error)
    {
        ++s_iReads;
        const ZrPath file = path.GetFileName();
        const ZrString16& name = file.ToString16();
        const auto found = s_pFiles->find(std::u16string(name.CStr(), name.Length()));
        if (found == s_pFiles->end()) {
            error = u"no such file";
            return false;
        }
        *size = static_cast<u32>(found->second.size());
        *data = nullptr;
        if (*size) {
            *data = static_cast<u8*>(ZrAllocator::Alloc(*size, 4));
            std::memcpy(*data, found->second.data(), *size);
        }
        return true;
    }

    std::map<std::u16string, std::string> m_kFiles;
    ZrXmlDocManager::FileOpener m_kSaved;
    static inline std::map<std::u16string, std::string>* s_pFiles = nullptr;
    static inline int s_iReads = 0;
};

// The XML document manager for one test: made when none runs (and destroyed again), its cache flushed at both ends
// so that documents of other tests are never served.
class ZrTestXmlDocumentsScope
{
public:
    ZrTestXmlDocumentsScope() : m_bOwn(ZrXmlDocManager::GetInstance() == nullptr)
    {
        if (m_bOwn)
            ZrXmlDocManager::Create();
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
    }
    ~ZrTestXmlDocumentsScope()
    {
        if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache();
        // A core started meanwhile took the manager for its own (its start makes none when one exists): it stays
        // for the later tests of the process, which find it as that start leaves it.
        if (m_bOwn && ZrSystem::GetState() != ZrSystem::STATE_RUNNING)
            ZrXmlDocManager::Destroy();
    }
    ZrTestXmlDocumentsScope(const ZrTestXmlDocumentsScope&) = delete;
    ZrTestXmlDocumentsScope& operator=(const ZrTestXmlDocumentsScope&) = delete;
    bool IsReady() const { return ZrXmlDocManager::GetInstance() != nullptr; }

private:
    bool m_bOwn;
};
