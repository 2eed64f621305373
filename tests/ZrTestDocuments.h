// ZrTestDocuments: the XML document manager a test reads through: the one already up (the object model's, which the
// later tests of the process use; its cache is emptied after the test) or one of the test's own, destroyed with the
// scope.
#pragma once

#include "core/ZrXmlDocManager.h"

class ZrTestDocuments
{
public:
    ZrTestDocuments() = default;
    ~ZrTestDocuments() { Stop(); }
    ZrTestDocuments(const ZrTestDocuments&) = delete;
    ZrTestDocuments& operator=(const ZrTestDocuments&) = delete;

    // False when no manager was up and none could be made.
    bool Start()
    {
        m_bOwn = ZrXmlDocManager::GetInstance() == nullptr;
        return !m_bOwn || ZrXmlDocManager::Create();
    }
    void Stop()
    {
        if (m_bOwn)
            ZrXmlDocManager::Destroy();
        else if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
            documents->FlushCache(); // the test's own files must not reach the later tests from the cache
        m_bOwn = false;
    }

private:
    bool m_bOwn = false;
};
