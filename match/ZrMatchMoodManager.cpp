// ZrMatchMoodManager: mood facts from the match's goals and cards.
#include "match/ZrMatchMoodManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "match/ZrMatchActivity.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchMoodManager, "ZrMatchMoodManager", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchMoodManager, 6, nullptr)

ZrMatchMoodManager::ZrMatchMoodManager()
{
    SetName(ZrString8("MatchMoodManager"));
}

ZrMatchMoodManager::~ZrMatchMoodManager() = default;

bool ZrMatchMoodManager::OnTargetAttach()
{
    m_kActions.Take(GetLevel());
    m_kActivity = ZrMatchActivity::FindInLevel(GetLevel());
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrMatchMoodManager::OnTargetDetach(bool bulk)
{
    m_kActions.Drop();
    m_kActivity = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrMatchMoodManager::OnMatchActionDelegate(void* object, void*, void* action)
{
    static_cast<ZrMatchMoodManager*>(object)->OnMatchAction(*static_cast<const ZrMatchAction*>(action));
}

bool ZrMatchMoodManager::IsUserPlayer(const ZrPlayerEntity* player) const
{
    return m_kActivity && player && m_kActivity->GetTeam(player->GetTeam()).m_bUser;
}

void ZrMatchMoodManager::AddFact(ZrPlayerEntity* player, u32 fact, ZrPlayerEntity* second)
{
    // A player outside the activity's teams has no team to take the fact.
    if (!player || !m_kActivity)
        return;
    m_akFacts.push_back(
        MoodFact{ZrRefPtr<ZrPlayerEntity>(player), fact, IsUserPlayer(player), ZrRefPtr<ZrPlayerEntity>(second)});
    // His data component tells its listeners (the HUD): the fact, the second player's record, his mood then.
    if (ZrPlayerDataComponent* data = player->GetDataComponent())
        data->ReportMoodFact(fact, second ? second->GetPlayerRecord() : 0u, data->GetMood());
}

u32 ZrMatchMoodManager::CountYellowCards(const ZrPlayerEntity* player) const
{
    const ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(GetLevel());
    u32 count = 0;
    if (log && player)
        for (const ZrMatchAction& action : log->GetActions())
            count += action.m_uKind == FACT_YELLOW_CARD && action.m_kPlayer.Get() == player ? 1u : 0u;
    return count;
}

void ZrMatchMoodManager::OnMatchAction(const ZrMatchAction& action)
{
    ZrPlayerEntity* player = action.m_kPlayer.Get();
    const ZrMatchActionManager* log = ZrMatchActionManager::FindInLevel(GetLevel());
    // The action told is the log's newest record.
    const u32 index = log && !log->GetActions().empty() ? u32(log->GetActions().size() - 1) : 0u;
    switch (action.m_uKind) {
    case ZrMatchAction::KIND_GOAL: {
        // The success flag is the scorer flag: clear for an own goal, which pleases the other side.
        const bool scorer = action.m_bSuccessful;
        const bool user = IsUserPlayer(player);
        ZrMatchAction assist;
        ZrPlayerEntity* assister = log && log->GetAssist(index, assist) ? assist.m_kPlayer.Get() : nullptr;
        AddFact(player, user == scorer ? FACT_GOAL_FOR : FACT_GOAL_AGAINST, assister);
        break;
    }
    case FACT_YELLOW_CARD:
        // The second yellow of the match sends him off.
        AddFact(player, CountYellowCards(player) == 2 ? u32(FACT_RED_CARD) : u32(FACT_YELLOW_CARD));
        break;
    case FACT_RED_CARD:
        AddFact(player, action.m_uKind);
        break;
    case ZrMatchAction::KIND_PENALTY: {
        // The player whose foul gave the penalty; none when no foul is recorded behind it.
        ZrMatchAction foul;
        if (log && log->FindFoulBehindPenalty(index, foul))
            AddFact(foul.m_kPlayer.Get(), FACT_PENALTY_CONCEDED);
        break;
    }
    default:
        break;
    }
}
