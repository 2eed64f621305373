// ZrLanguageFilterScope: the document manager filters documents as the game does (its core conditions, the language
// among them) for a scope, so that a test reads a bundled language file holding both languages' blocks as the game
// reads it; the filter's former state comes back at the end.
#pragma once

#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"

class ZrLanguageFilterScope
{
public:
    ZrLanguageFilterScope()
    {
        if (ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance()) {
            m_bWasEnabled = manager->IsFilterEnabled();
            ZrXmlCoreAppFilter::AddCoreConditions(manager->GetFilter());
            manager->SetFilterEnabled(true);
        }
    }
    ~ZrLanguageFilterScope()
    {
        if (ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance())
            manager->SetFilterEnabled(m_bWasEnabled);
    }
    ZrLanguageFilterScope(const ZrLanguageFilterScope&) = delete;
    ZrLanguageFilterScope& operator=(const ZrLanguageFilterScope&) = delete;

private:
    bool m_bWasEnabled = false;
};
