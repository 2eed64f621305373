// ZrScreen: the screen's state machine, its update step with its own clock and the base load and unload.
#include "app/ZrScreen.h"

#include "app/ZrInputManager.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

namespace
{
ZrRttiEnumeratorType s_kStateType("ZrScreen::ScreenState", 4, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrScreen_ScreenState);

struct StateName
{
    ZrScreen::ScreenState m_eState;
    const char* m_pName;
};
const StateName STATE_NAMES[] = {
    {ZrScreen::CREATED, "CREATED"}, {ZrScreen::LOADING, "LOADING"},     {ZrScreen::LOADED, "LOADED"},
    {ZrScreen::SAVING, "SAVING"},   {ZrScreen::RUNNING, "RUNNING"},     {ZrScreen::PAUSED, "PAUSED"},
    {ZrScreen::UNLOADING, "UNLOADING"}, {ZrScreen::UNLOADED, "UNLOADED"}, {ZrScreen::FAILED, "FAILED"},
};

void BuildScreen(ZrRttiGenericClass* type)
{
    using C = ZrScreen;
    ZrRttiRegisterMethod<C, &C::GetScreenState>(type, "GetScreenState");
    ZrRttiRegisterMethod<C, &C::SetLogicPause>(type, "SetLogicPause");
    ZrRttiRegisterMethod<C, &C::IsLogicPaused>(type, "IsLogicPaused");
    for (const StateName& row : STATE_NAMES)
        ZrRttiRegisterConstant(type, row.m_pName, &row.m_eState, &s_kStateType);
}
} // namespace

ZrRttiGenericType* ZrRttiType<ZrScreen::ScreenState>::Get()
{
    return &s_kStateType;
}

// The class record names ZrObject, as the components target's does.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrScreen, "ZrScreen", ZrObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrScreen, 6, BuildScreen)

void ZrScreen::SetState(ScreenState state)
{
    m_eState = state;
    OnStateChanged(state);
}

bool ZrScreen::Load(ZrTaskContext*)
{
    SetState(LOADED);
    return true;
}

bool ZrScreen::Unload(bool all)
{
    DetachAllComponents(all);
    return true;
}

void ZrScreen::Update(ZrUpdateContext& context)
{
    UpdateComponents(context);
    ++m_uUpdateCount;
}

bool ZrScreen::BeginLoad(ZrTaskContext* context)
{
    if (GetState() != CREATED) {
        ZR_LOG_ERROR("Cannot load %s: unexpected screen state\n", GetDebugName().CStr());
        return false;
    }
    SetState(LOADING);
    return Load(context);
}

bool ZrScreen::StartRunning()
{
    if (GetState() != LOADED) {
        ZR_LOG_ERROR("Cannot attach %s: unexpected screen state\n", GetDebugName().CStr());
        return false;
    }
    if (!Initialize() || !Activate())
        return false;
    if (GetState() == LOADED)
        SetState(RUNNING);
    return true;
}

bool ZrScreen::BeginUnload(bool all)
{
    SetState(UNLOADING);
    if (!Unload(all))
        return false;
    SetState(UNLOADED);
    return true;
}

void ZrScreen::UpdateStep(ZrUpdateContext& context)
{
    const f32 updateTime = context.GetUpdateTime();
    const u64 updateCycles = context.GetUpdateCycles();
    m_fScreenTime += context.GetUpdateTimeDelta();
    context.SetUpdateTime(m_fScreenTime);
    // The screens read their keys through the input manager; without one (headless tools) they get null.
    HandleInput(ZrInputManager::Instance());
    Update(context);
    context.RestoreUpdateTime(updateTime, updateCycles);
}
