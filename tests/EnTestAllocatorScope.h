// EnTestAllocatorScope: installs a default engine allocator for the span of a test when none is installed, so engine
// containers and streams can be tested without starting the engine.
#pragma once

#include "engine/main/EnBlockPoolAllocator.h"

class EnTestAllocatorScope
{
public:
    EnTestAllocatorScope()
    {
        if (EnMemGetInstalledAllocator())
            return;
        m_pkOwn = new EnBlockPoolAllocator;
        EnMemInstallAllocator(m_pkOwn);
    }
    ~EnTestAllocatorScope()
    {
        if (!m_pkOwn)
            return;
        EnMemInstallAllocator(nullptr);
        delete m_pkOwn;
    }
    EnTestAllocatorScope(const EnTestAllocatorScope&) = delete;
    EnTestAllocatorScope& operator=(const EnTestAllocatorScope&) = delete;

private:
    EnBlockPoolAllocator* m_pkOwn = nullptr;
};
