// ZrDirector: the named level component the directors share, its planner's labels and its paused update.
#include "ai/ZrDirector.h"

#include "ai/ZrGomapStatusEffects.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "scene/ZrActivity.h"
#include "app/ZrScreen.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrGameplayInterpreter.h"

namespace
{
constexpr u16 DIRECTOR_FLAGS = 6;

void BuildDirector(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrDirector, &ZrDirector::GetLevelScreen>(type, "GetLevelScreen");
    ZrRttiRegisterMethod<ZrDirector, &ZrDirector::GetActivity>(type, "GetActivity");
    ZrRttiRegisterMethod<ZrDirector, &ZrDirector::GetGomap>(type, "GetGomap");
    ZrRttiRegisterMethod<ZrDirector, &ZrDirector::GetGameplayInterpreter>(type, "GetGameplayInterpreter");
    ZrRttiRegisterMethod<ZrDirector, &ZrDirector::SetGomapSchedule>(type, "SetGomapSchedule");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDirector, "ZrDirector", ZrLevelComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrDirector,
                             DIRECTOR_FLAGS, BuildDirector)

ZrDirector::ZrDirector() : m_kGomap(ZrGomapFactory::MakeGomap("DirectorGomap"))
{
    m_kGomap->Start(this, 0.0f, ZrLabel8());
}

ZrDirector::ZrDirector(const char* name) : m_kGomap(ZrGomapFactory::MakeGomap(name))
{
    SetName(ZrString8(name));
    m_kGomap->Start(this, 0.0f, ZrLabel8());
}

void ZrDirector::StartGomap(ZrLabel8 behaviour)
{
    m_kBehaviour = behaviour;
    if (!m_kGomap)
        return;
    ZrGameTimer* timer = FindClock();
    if (timer)
        m_kGomap->Start(timer->GetDate(), this, timer->GetSeconds(), behaviour);
    else
        m_kGomap->Start(ZrDate(), this, 0.0f, behaviour);
}

void ZrDirector::ResetGomap()
{
    if (!m_kGomap)
        return;
    m_kGomap->ClearStatus();
    m_kGomap->Restart();
}

ZrScreen* ZrDirector::GetLevelScreen() const
{
    const ZrLevel* level = GetLevel();
    ZrScreen* screen = level ? level->GetScreen() : nullptr;
    // The level screen's class lives in a higher folder: it is found by name.
    const ZrRttiGenericType* levelScreen = screen ? ZrRttiManager::GetRttiByName("ZrLevelScreen") : nullptr;
    if (!levelScreen)
        return nullptr;
    return ZrRttiClass::IsKindOf(screen->GetRtti(), static_cast<const ZrRttiGenericClass*>(levelScreen)) ? screen
                                                                                                       : nullptr;
}

ZrGameplayInterpreter* ZrDirector::GetGameplayInterpreter() const
{
    const ZrLevel* level = GetLevel();
    return level ? level->GetGameplayInterpreter() : nullptr;
}

bool ZrDirector::OnTargetAttach()
{
    if (!ZrLevelComponent::OnTargetAttach())
        return false;
    // Scripts find a director by its name, as any named object of the level.
    if (ZrGameplayInterpreter* interpreter = GetGameplayInterpreter())
        interpreter->RegisterObject(this, nullptr);
    return true;
}

bool ZrDirector::OnTargetDetach(bool bulk)
{
    if (ZrGameplayInterpreter* interpreter = GetGameplayInterpreter())
        interpreter->UnregisterObject(this, nullptr);
    return ZrLevelComponent::OnTargetDetach(bulk);
}

ZrGameTimer* ZrDirector::FindClock() const
{
    if (m_kTimer)
        return m_kTimer.Get();
    const ZrLevel* level = GetLevel();
    return level ? level->GetGameTimer() : nullptr;
}

ZrDirector::~ZrDirector() = default;

const ZrGomapSchedule* ZrDirector::GetActiveSchedule() const
{
    return ZrGomapSchedulesLibrary::Get().Find(m_kSchedule);
}

void ZrDirector::RequestReplan(u32)
{
    ++m_uReplans;
}

void ZrDirector::SetGameTimer(ZrGameTimer* timer)
{
    m_kTimer = timer;
}

void ZrDirector::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    if (ZrScreen* screen = GetLevelScreen(); screen && screen->GetState() != ZrScreen::RUNNING)
        return;
    ZrGameTimer* timer = FindClock();
    if (timer && timer->IsPaused())
        return;
    ++m_uGomapUpdates;
    // A director whose behaviour has no definition has nothing to plan: its planner waits, silent, for a push.
    if (!m_kGomap || !timer || !m_kGomap->HasBehaviour())
        return;
    m_kGomap->Update(timer->GetDate(), timer->GetSeconds(), timer->GetTimeFactor());
}

bool ZrDirector::SetNextDaySpecification(ZrLabel8)
{
    return false;
}
