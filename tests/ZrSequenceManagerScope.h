// ZrSequenceManagerScope: the engine application's sequence manager (it loads the people's keyframe files) for one
// test: made unless one exists, destroyed at the scope's end only when made here.
#pragma once

#include "app/ZrSequenceManager.h"

struct ZrSequenceManagerScope
{
    ZrSequenceManagerScope() = default;
    ZrSequenceManagerScope(const ZrSequenceManagerScope&) = delete;
    ZrSequenceManagerScope& operator=(const ZrSequenceManagerScope&) = delete;
    ~ZrSequenceManagerScope()
    {
        if (m_bOwn)
            ZrSequenceManager::Destroy();
    }

    bool m_bOwn = !ZrSequenceManager::Instance() && ZrSequenceManager::Create();
};
