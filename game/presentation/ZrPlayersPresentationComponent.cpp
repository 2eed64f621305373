// ZrPlayersPresentationComponent: the squad's players, their pictures for the save slot and the presented player.
#include "game/presentation/ZrPlayersPresentationComponent.h"

#include "career/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationComponent, "ZrPlayersPresentationComponent", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationComponent, 6, nullptr)

namespace
{
// Filter 1 presents the players whose user record carries the notice flag: the newly arrived.
bool PassesFilter(const ZrPlayerData& player, i32 filter)
{
    return filter != 1 || (player.GetUserPlayerRecord() && player.GetUserPlayerData().IsNoticeFlagSet());
}
} // namespace

void ZrPlayersPresentationComponent::CollectPlayers()
{
    m_vPlayers.clear();
    ZrGameApplication* app = ZrGameApplication::Instance();
    const ZrDbRowRef squad = app ? app->GetUserCurrentSquad() : ZrDbRowRef{0, 0};
    if (!squad.IsEmpty())
        ZrSquadData(squad.m_uRecord).GetPlayers(m_vPlayers);
}

u32 ZrPlayersPresentationComponent::PrepareBaking(ZrTaskContext* context)
{
    ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance();
    if (!baking)
        return 0;
    u32 queued = 0;
    for (const ZrPlayerData& player : m_vPlayers) {
        const u32 presentation = player.GetOrCreatePresentation();
        if (!presentation)
            continue;
        ZrPlayersPresentationBakingManager::PresentationData data;
        data.m_kDescription.m_strScene = ZrString16(u"Level\\PlayerPresentation\\PresentationCharacter.xml");
        data.m_kDescription.m_kParameters.emplace_back(
            ZrString8("playerRowId"), ZrString16(u"0x%1").Arg(player.GetRecord(), 8, 16, u'0'));
        data.m_uFileIndex = ZrPlayersPresentationDataTable::GetFileIndex(presentation);
        queued += baking->BakePresentation(data, context);
    }
    return queued;
}

bool ZrPlayersPresentationComponent::Present(i32 filter)
{
    m_iFilter = filter;
    for (u32 i = 0; i < m_vPlayers.size(); ++i) {
        if (PassesFilter(m_vPlayers[i], filter)) {
            m_iCurrent = i32(i);
            m_bSlideShow = true;
            return true;
        }
    }
    ZR_LOG_WARNING("ZrPlayersPresentationComponent::Present: no player to present with filter %d\n", filter);
    return false;
}

void ZrPlayersPresentationComponent::Move(i32 step)
{
    if (m_iCurrent == NO_PLAYER || m_vPlayers.empty())
        return;
    const i32 count = i32(m_vPlayers.size());
    for (i32 tried = 1; tried <= count; ++tried) {
        const i32 index = ((m_iCurrent + step * tried) % count + count) % count;
        if (PassesFilter(m_vPlayers[u32(index)], m_iFilter)) {
            m_iCurrent = index;
            return;
        }
    }
}
