// ZrTestMatchLevel: a bare level holding a match activity, the start of the match managers' and the match GUI's
// tests; it detaches everything when it goes.
#pragma once

#include "app/ZrLevel.h"
#include "match/ZrMatchActivity.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

class ZrTestMatchLevel
{
public:
    ZrTestMatchLevel()
    {
        ZrTestStartSceneFramework();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrMatchActivity();
        EXPECT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
    }
    ~ZrTestMatchLevel() { m_kLevel->DetachAll(); }
    ZrTestMatchLevel(const ZrTestMatchLevel&) = delete;
    ZrTestMatchLevel& operator=(const ZrTestMatchLevel&) = delete;

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrMatchActivity> m_kActivity;
};
