// ZrGuiInterfacePenaltyKickers: the kickers' choice over the side's players.
#include "screens/match/ZrGuiInterfacePenaltyKickers.h"

#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"

#include <algorithm>
#include <cstddef>

namespace
{
// The shoot-out value: nothing for a player off the pitch, else the truncated free-kick percentage.
i32 ShootOutValue(const ZrPlayerEntity* player)
{
    const u32 line = player->GetLine();
    if (line == 4 || line == 5 || line == 6)
        return 0;
    return i32(player->GetAttributePercent(5));
}
} // namespace

ZrGuiInterfacePenaltyKickers::ZrGuiInterfacePenaltyKickers(u32 team) : m_uTeam(team) {}

ZrGuiInterfacePenaltyKickers::ZrGuiInterfacePenaltyKickers(ZrTeamComponent* team)
    : m_uTeam(team ? team->GetSide() : 0), m_kTeam(team)
{
    if (team)
        team->PrepareShootOutOrder();
}

ZrGuiInterfacePenaltyKickers::~ZrGuiInterfacePenaltyKickers() = default;

void ZrGuiInterfacePenaltyKickers::FillPlayerList()
{
    m_apListed.clear();
    for (u32 i = 0; m_kTeam && i < m_kTeam->GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = m_kTeam->GetPlayer(i);
        const u32 line = player ? player->GetLine() : 4;
        if (line != 4 && line != 5 && line != 6)
            m_apListed.push_back(player);
    }
    m_apAvailable = m_apListed;
}

bool ZrGuiInterfacePenaltyKickers::IsRowEnabled(u32 row) const
{
    return row < m_apListed.size() &&
           std::find(m_apAvailable.begin(), m_apAvailable.end(), m_apListed[row]) != m_apAvailable.end();
}

void ZrGuiInterfacePenaltyKickers::OnPlayerRowChosen(u32 row)
{
    // A disabled row cannot be chosen.
    if (IsRowEnabled(row))
        ChoosePlayer(m_apListed[row]);
}

void ZrGuiInterfacePenaltyKickers::ChoosePlayer(ZrPlayerEntity* player)
{
    const auto found = std::find(m_apAvailable.begin(), m_apAvailable.end(), player);
    if (found != m_apAvailable.end())
        m_apAvailable.erase(found);
    if (m_iSelectedSlot >= 0 && size_t(m_iSelectedSlot) < m_apChosen.size())
        m_apChosen.insert(m_apChosen.begin() + m_iSelectedSlot, player);
    else
        m_apChosen.push_back(player);
    m_iSelectedSlot = -1;
}

void ZrGuiInterfacePenaltyKickers::OnSlotButton(u32 slot)
{
    const i32 index = i32(m_uScrollOffset + std::min(slot, VISIBLE_SLOTS));
    m_iSelectedSlot = m_iSelectedSlot == index ? -1 : index;
}

void ZrGuiInterfacePenaltyKickers::OnCloseButton(u32 slot)
{
    const size_t index = m_uScrollOffset + slot;
    if (slot >= VISIBLE_SLOTS || index >= m_apChosen.size())
        return;
    m_apAvailable.push_back(m_apChosen[index]);
    m_apChosen.erase(m_apChosen.begin() + std::ptrdiff_t(index));
}

ZrPlayerEntity* ZrGuiInterfacePenaltyKickers::GetSlotKicker(u32 slot) const
{
    const size_t index = m_uScrollOffset + slot;
    return slot < VISIBLE_SLOTS && index < m_apChosen.size() ? m_apChosen[index] : nullptr;
}

bool ZrGuiInterfacePenaltyKickers::IsSlotEnabled(u32 slot) const
{
    return slot < VISIBLE_SLOTS && m_uScrollOffset + slot <= m_apChosen.size();
}

void ZrGuiInterfacePenaltyKickers::CompleteOrder()
{
    std::vector<ZrPlayerEntity*> rest = m_apAvailable;
    // Stable: equal values keep the list's order, one of the orders allowed.
    std::stable_sort(rest.begin(), rest.end(), [](const ZrPlayerEntity* a, const ZrPlayerEntity* b) {
        return ShootOutValue(a) > ShootOutValue(b);
    });
    m_apChosen.insert(m_apChosen.end(), rest.begin(), rest.end());
    m_apAvailable.clear();
    if (m_kTeam)
        m_kTeam->SetShootOutOrder(m_apChosen);
    m_kDone.Invoke0();
}
