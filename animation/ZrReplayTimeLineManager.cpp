// ZrReplayTimeLineManager: mode changes, the recording clock and the playback position.
#include "animation/ZrReplayTimeLineManager.h"

#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>

ZR_SETTING_INT(g_iReplayTimeManagerTimeMax, "ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MAX", ZrSettings::CATEGORY_STARTUP,
               10000);
ZR_SETTING_INT(g_iReplayTimeManagerTimeMin, "ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MIN", ZrSettings::CATEGORY_STARTUP,
               1000);
ZR_SETTING_FLOAT(g_fReplayTimeManagerTimeModulation, "ZR_ENGINE_REPLAYTIMEMANAGER_TIME_MODULATION",
                 ZrSettings::CATEGORY_TUNABLE, 1.0f);

ZrReplayTimeLineManager* ZrReplayTimeLineManager::s_pInstance = nullptr;

namespace
{
constexpr f32 FLOAT_EPSILON = 1.1920929e-07f;
} // namespace

void ZrReplayTimeLineManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrReplayTimeLineManager();
}

ZrReplayTimeLineManager::~ZrReplayTimeLineManager() = default;

f32 ZrReplayTimeLineManager::GetLongestWindow()
{
    return f32(g_iReplayTimeManagerTimeMax) / 1000.0f;
}

void ZrReplayTimeLineManager::AddComponent(ZrReplayTimeLineManagerComponent* component)
{
    if (component)
        m_kComponents.emplace_back(component);
}

void ZrReplayTimeLineManager::RemoveComponent(ZrReplayTimeLineManagerComponent* component)
{
    for (size_t i = 0; i < m_kComponents.size(); ++i) {
        if (m_kComponents[i].Get() == component) {
            m_kComponents.erase(m_kComponents.begin() + std::ptrdiff_t(i));
            return;
        }
    }
}

void ZrReplayTimeLineManager::ClearTimeLines()
{
    for (ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : m_kComponents)
        component->ClearTimeLines();
}

void ZrReplayTimeLineManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void ZrReplayTimeLineManager::SetMode(i32 mode)
{
    if (mode == m_iMode)
        return;
    if ((m_iMode != MODE_PAUSED && mode != MODE_PAUSED) || (m_iMode == MODE_PAUSED && mode == MODE_LIVE))
        m_bModeChangePending = true;
    if (m_iMode == MODE_LIVE && mode == MODE_PLAYING)
        m_fPosition = 0.0f;
    m_iMode = mode;
}

void ZrReplayTimeLineManager::SetPosition(f32 position)
{
    // NaN fails both tests and lands at 0.
    m_fPosition = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f;
}

void ZrReplayTimeLineManager::StartRecording()
{
    for (ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : m_kComponents)
        component->SetRecording(true);
    m_bRecording = true;
    m_fRecordedTime = 0.0f;
}

void ZrReplayTimeLineManager::StopRecording()
{
    for (ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : m_kComponents)
        component->SetRecording(false);
    m_bRecording = false;
}

bool ZrReplayTimeLineManager::HasEnoughRecording() const
{
    const f32 least = f32(g_iReplayTimeManagerTimeMin) * 0.001f;
    return m_fRecordedTime >= least;
}

void ZrReplayTimeLineManager::Update(ZrUpdateContext& context, ZrCamera*, bool logicRunning)
{
    const f32 step = context.GetUpdateTimeDelta();
    // A component may leave the list while it steps; step a copy.
    const std::vector<ZrRefPtr<ZrReplayTimeLineManagerComponent>> components = m_kComponents;
    if (m_bModeChangePending) {
        if (m_iMode == MODE_PLAYING) {
            for (const ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : components) {
                component->RequestMode(MODE_PLAYING);
                component->SetSwitchStep(true);
            }
            m_kPlaybackStarted.Invoke0();
            m_iLoopRestartCountdown = 2;
        } else if (m_iMode == MODE_LIVE) {
            for (const ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : components) {
                component->RequestMode(MODE_LIVE);
                component->SetSwitchStep(false);
                component->SetRestoring(true);
                component->SetPosition(m_fPosition);
                component->Update(context);
                component->SetRestoring(false);
            }
            m_kLiveResumed.Invoke0();
        }
        m_bModeChangePending = false;
        return;
    }
    if (m_iMode == MODE_LIVE) {
        if (m_bRecording && logicRunning)
            m_fRecordedTime += step;
        return;
    }
    if (m_iMode == MODE_PLAYING) {
        const f32 window = std::min(m_fRecordedTime, GetLongestWindow());
        m_fPosition += step / (window * g_fReplayTimeManagerTimeModulation);
    }
    if (m_fPosition > 1.0f) {
        if (m_bReturnToLiveAtEnd) {
            SetMode(MODE_LIVE);
        } else {
            m_fPosition = 0.0f;
            m_iLoopRestartCountdown = 1;
        }
        return;
    }
    if (std::fabs(m_fRecordedTime) < FLOAT_EPSILON) {
        SetMode(MODE_LIVE);
        return;
    }
    for (const ZrRefPtr<ZrReplayTimeLineManagerComponent>& component : components) {
        component->SetSwitchStep(false);
        component->SetPosition(m_fPosition);
        component->Update(context);
    }
    if (m_iLoopRestartCountdown > 0 && --m_iLoopRestartCountdown == 0) {
        ZrEventsManager* events = ZrEventsManager::Instance();
        if (!events || !events->PostMessage(ZrEventMessage(&g_kEventEngineMatchReplayLoopRestart, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
        m_iLoopRestartCountdown = -1;
    }
}
