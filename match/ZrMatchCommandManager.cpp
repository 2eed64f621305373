// ZrMatchCommandManager: the command definitions' queries and running a command.
#include "match/ZrMatchCommandManager.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCommandManager, "ZrMatchCommandManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCommandManager, 6, nullptr)

ZrMatchCommandManager::ZrMatchCommandManager()
{
    SetName(ZrString8("MatchCommandManager"));
}

ZrMatchCommandManager::~ZrMatchCommandManager() = default;

bool ZrMatchCommandManager::HasTarget(const ZrString8&) const
{
    return false;
}

bool ZrMatchCommandManager::IsCommandToPlayer(const ZrString8&) const
{
    return false;
}

bool ZrMatchCommandManager::GetCommandText(const ZrString8&, ZrString8&) const
{
    return false;
}

void ZrMatchCommandManager::Execute(const ZrString8&)
{
}
