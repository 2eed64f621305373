// ZrGomapDefinitionManagers: the four definition slots and the planner caches.
#include "ai/ZrGomapDefinitionManagers.h"

#include "core/ZrMutex.h"

namespace
{
// The preloading task loads while the main thread may ask for the folders.
ZrMutex s_kLock;
u32 s_auState[ZrGomapDefinitionManagers::MANAGER_COUNT] = {};
std::vector<ZrPath> s_akFolders[ZrGomapDefinitionManagers::MANAGER_COUNT];
} // namespace

u32 ZrGomapDefinitionManagers::s_uGraphBudget = 0;
u32 ZrGomapDefinitionManagers::s_uPlannerClears = 0;

void ZrGomapDefinitionManagers::Construct(EManager manager)
{
    if (manager >= MANAGER_COUNT)
        return;
    ZrMutexScope lock(s_kLock);
    s_auState[manager] = STATE_CONSTRUCTING;
    s_akFolders[manager].clear();
    s_auState[manager] = STATE_CONSTRUCTED;
}

void ZrGomapDefinitionManagers::Destroy(EManager manager)
{
    if (manager >= MANAGER_COUNT)
        return;
    ZrMutexScope lock(s_kLock);
    if (s_auState[manager] != STATE_CONSTRUCTED)
        return;
    s_auState[manager] = STATE_DESTROYING;
    std::vector<ZrPath>().swap(s_akFolders[manager]);
    s_auState[manager] = STATE_DESTROYED;
}

u32 ZrGomapDefinitionManagers::GetState(EManager manager)
{
    ZrMutexScope lock(s_kLock);
    return manager < MANAGER_COUNT ? s_auState[manager] : STATE_NONE;
}

bool ZrGomapDefinitionManagers::Load(EManager manager, const ZrPath& folder)
{
    ZrMutexScope lock(s_kLock);
    if (manager >= MANAGER_COUNT || s_auState[manager] != STATE_CONSTRUCTED)
        return false;
    s_akFolders[manager].push_back(folder);
    return true;
}

const std::vector<ZrPath>& ZrGomapDefinitionManagers::GetLoadedFolders(EManager manager)
{
    return s_akFolders[manager < MANAGER_COUNT ? static_cast<u32>(manager) : 0u];
}
