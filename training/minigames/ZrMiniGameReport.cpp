#include "training/minigames/ZrMiniGameReport.h"

#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrDataTables.h"
#include "platform/ZrPlatformProcess.h"

#include <cstdarg>
#include <cstdio>

namespace
{
std::string* g_pMiniGameReportCapture = nullptr;
} // namespace

bool ZrMiniGameReport::IsEnabled()
{
    static const bool s_bReport = ZrPlatformGetEnvironment("BTV_MINIGAME_REPORT") != nullptr;
    return s_bReport || g_pMiniGameReportCapture;
}

void ZrMiniGameReport::Say(f32 clock, const char* format, ...)
{
    if (!IsEnabled())
        return;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    char line[320];
    std::snprintf(line, sizeof(line), "btv minigame: clock %.3f: %s\n", double(clock), text);
    if (g_pMiniGameReportCapture) {
        *g_pMiniGameReportCapture += line;
        return;
    }
    std::fputs(line, stderr);
    std::fflush(stderr);
}

u32 ZrMiniGameReport::PlayerId(const ZrPlayerBaseEntity* player)
{
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    const u32 record = data ? data->GetPlayerData().GetRecord() : 0u;
    return record ? ZrPlayersDataTable::GetPlayerId(record) : 0u;
}

void ZrMiniGameReport::SetCaptureForTests(std::string* capture)
{
    g_pMiniGameReportCapture = capture;
}
