// ZrUpdateContext: the context's update process, the filling of one sub-step and the class's reflection.
#include "scene/ZrUpdateContext.h"

#include "app/ZrCamera.h"
#include "core/ZrAllocator.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrClock.h"
#include "scene/ZrSceneClassIndex.h"

#include <new>

namespace
{
// Never created, copied or destroyed through its descriptor: the application owns the one context.
constexpr u16 FLAGS_NOT_COPYABLE = 15;

void BuildUpdateContext(ZrRttiGenericClass* type)
{
    using C = ZrUpdateContext;
    ZrRttiRegisterMethod<C, &C::GetUpdateTime>(type, "GetUpdateTime");
    ZrRttiRegisterMethod<C, &C::SetUpdateTime>(type, "SetUpdateTime");
    ZrRttiRegisterMethod<C, &C::GetUpdateTimeDelta>(type, "GetUpdateTimeDelta");
    ZrRttiRegisterMethod<C, &C::SetUpdateTimeDelta>(type, "SetUpdateTimeDelta");
    ZrRttiRegisterMethod<C, &C::GetRealTime>(type, "GetRealTime");
    ZrRttiRegisterMethod<C, &C::SetRealTime>(type, "SetRealTime");
    ZrRttiRegisterMethod<C, &C::GetRealTimeDelta>(type, "GetRealTimeDelta");
    ZrRttiRegisterMethod<C, &C::SetRealTimeDelta>(type, "SetRealTimeDelta");
    ZrRttiRegisterMethod<C, &C::GetFrameId>(type, "GetFrameId");
    ZrRttiRegisterMethod<C, &C::IncFrameId>(type, "IncFrameId");
    ZrRttiRegisterMethod<C, &C::SetCamera>(type, "SetCamera");
    ZrRttiRegisterMethod<C, &C::GetCamera>(type, "GetCamera");
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrUpdateContext, "ZrUpdateContext", ZrRttiObject, RTTI_MODULE_ENGINE, CLASS_INDEX_ZrUpdateContext,
                     FLAGS_NOT_COPYABLE, BuildUpdateContext)

ZrUpdateContext::ZrUpdateContext()
{
    void* block = ZrAllocator::AllocNoFail(sizeof(UpdateProcess), alignof(UpdateProcess));
    m_pUpdateProcess = new (block) UpdateProcess();
}

ZrUpdateContext::~ZrUpdateContext()
{
    m_pUpdateProcess->~UpdateProcess();
    ZrAllocator::Free(m_pUpdateProcess);
}

void ZrUpdateContext::SetUpdateTime(float time)
{
    m_pUpdateProcess->SetTime(time);
    m_uUpdateCycles = ZrClock::CyclesOf(time);
}

void ZrUpdateContext::RestoreUpdateTime(float time, u64 cycles)
{
    m_pUpdateProcess->SetTime(time);
    m_uUpdateCycles = cycles;
}

void ZrUpdateContext::SetRealTime(float time)
{
    m_fRealTime = time;
    m_uRealCycles = ZrClock::CyclesOf(time);
}

void ZrUpdateContext::AdvanceSubStep(ZrClock& gameClock, ZrClock& realClock, float step)
{
    gameClock.Advance(step);
    realClock.Advance(step);
    m_pUpdateProcess->SetTime(gameClock.GetSeconds());
    m_uUpdateCycles = gameClock.GetCycles();
    m_fUpdateTimeDelta = gameClock.GetDeltaSec();
    m_fRealTime = realClock.GetSeconds();
    m_fRealTimeDelta = realClock.GetDeltaSec();
    m_uRealCycles = realClock.GetCycles();
}
