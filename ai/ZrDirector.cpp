// ZrDirector: the named level component the directors share, its planner's labels and its paused update.
#include "ai/ZrDirector.h"

#include "ai/ZrGomapStatusEffects.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 DIRECTOR_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDirector, "ZrDirector", ZrLevelComponent, RTTI_MODULE_GAME, CLASS_INDEX_ZrDirector,
                             DIRECTOR_FLAGS, nullptr)

ZrDirector::ZrDirector() : m_kGomap(ZrGomapFactory::MakeGomap("DirectorGomap"))
{
    m_kGomap->Start(this, 0.0f, ZrLabel8());
}

ZrDirector::ZrDirector(const char* name) : ZrDirector()
{
    SetName(ZrString8(name));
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
    if (m_kTimer && m_kTimer->IsPaused())
        return;
    ++m_uGomapUpdates;
}

bool ZrDirector::SetNextDaySpecification(ZrLabel8)
{
    return false;
}
