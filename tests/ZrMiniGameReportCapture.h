// ZrMiniGameReportCapture: the mini-game report's lines kept in a string for the life of the object, so that a test
// stopped by a failed assertion leaves no capture behind for the next.
#pragma once

#include "training/minigames/ZrMiniGameReport.h"

#include <string>

class ZrMiniGameReportCapture
{
public:
    ZrMiniGameReportCapture() { ZrMiniGameReport::SetCaptureForTests(&m_strLines); }
    ~ZrMiniGameReportCapture() { ZrMiniGameReport::SetCaptureForTests(nullptr); }
    ZrMiniGameReportCapture(const ZrMiniGameReportCapture&) = delete;
    ZrMiniGameReportCapture& operator=(const ZrMiniGameReportCapture&) = delete;
    const std::string& Lines() const { return m_strLines; }

private:
    std::string m_strLines;
};
