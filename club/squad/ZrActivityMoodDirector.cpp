// ZrActivityMoodDirector: the entries of the players in a mood-changing activity and their slow update.
#include "club/squad/ZrActivityMoodDirector.h"

#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/squad/ZrVicesManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>

namespace
{
constexpr u16 MOOD_DIRECTOR_FLAGS = 6;

void BuildActivityMoodDirector(ZrRttiGenericClass* type)
{
    using C = ZrActivityMoodDirector;
    ZrRttiRegisterMethod<C, &C::AddEntity>(type, "AddEntity");
    ZrRttiRegisterMethod<C, &C::RemoveEntity>(type, "RemoveEntity");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrActivityMoodDirector, "ZrActivityMoodDirector", ZrDirector, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrActivityMoodDirector, MOOD_DIRECTOR_FLAGS, BuildActivityMoodDirector)

ZrActivityMoodDirector::ZrActivityMoodDirector() : ZrDirector("ActivityMoodDirector") {}

ZrActivityMoodDirector::~ZrActivityMoodDirector() = default;

ZrActivityMoodDirector* ZrActivityMoodDirector::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrActivityMoodDirector*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrActivityMoodDirector::Entry* ZrActivityMoodDirector::FindEntry(const ZrEntity* entity) const
{
    for (const Entry& entry : m_kEntries)
        if (entry.m_kEntity.Get() == entity)
            return &entry;
    return nullptr;
}

void ZrActivityMoodDirector::AddEntity(ZrEntity* entity, bool increasing)
{
    if (!entity)
        return;
    const f32 rate = (increasing ? 1.0f : -1.0f) * g_fActivitymooddirectorIncreasePerHour / 3600.0f;
    Entry* entry = const_cast<Entry*>(FindEntry(entity));
    if (!entry) {
        m_kEntries.push_back(Entry{ZrRefPtr<ZrEntity>(entity), ZrDate(), 0.0f, 0.0f, false});
        entry = &m_kEntries.back();
    }
    entry->m_fRate = rate;
    entry->m_bActive = true;
    entry->m_kLastUpdate = ZrCurrentGameDate();
    RefreshNextDue();
}

void ZrActivityMoodDirector::RemoveEntity(ZrEntity* entity)
{
    if (Entry* entry = const_cast<Entry*>(FindEntry(entity)))
        entry->m_bActive = false;
    RefreshNextDue();
}

void ZrActivityMoodDirector::RefreshNextDue()
{
    m_iNextDueSeconds = INT64_MAX;
    for (const Entry& entry : m_kEntries) {
        if (entry.m_bActive)
            m_iNextDueSeconds = std::min(m_iNextDueSeconds,
                                         ZrSecondsOf(entry.m_kLastUpdate) + i64(g_uActivitymooddirectorUpdateSeconds));
    }
}

void ZrActivityMoodDirector::UpdateAt(const ZrDate& now)
{
    if (ZrSecondsOf(now) <= m_iNextDueSeconds)
        return;
    // An entity without a player data component is skipped.
    Entry* oldest = nullptr;
    ZrPlayerDataComponent* data = nullptr;
    for (Entry& entry : m_kEntries) {
        if (!entry.m_bActive || (oldest && !(entry.m_kLastUpdate < oldest->m_kLastUpdate)))
            continue;
        ZrPlayerBaseEntity* player = ZrPlayerBaseEntity::DynamicCast(entry.m_kEntity.Get());
        if (ZrPlayerDataComponent* component = player ? player->GetDataComponent() : nullptr) {
            oldest = &entry;
            data = component;
        }
    }
    if (!oldest)
        return;
    const i64 elapsed = oldest->m_kLastUpdate.Subtract(now).GetSeconds();
    if (elapsed <= i64(g_uActivitymooddirectorUpdateSeconds))
        return;
    oldest->m_fAccumulated += f32(elapsed) * oldest->m_fRate;
    data->ShowMoodEffects(false, true, false);
    oldest->m_kLastUpdate = now;
    RefreshNextDue();
}

void ZrActivityMoodDirector::Update(ZrUpdateContext& context)
{
    ZrDirector::Update(context);
    if (!m_kEntries.empty())
        UpdateAt(ZrCurrentGameDate());
}

bool ZrActivityMoodDirector::OnTargetAttach()
{
    m_kEntries.clear();
    m_iNextDueSeconds = INT64_MAX;
    return ZrDirector::OnTargetAttach();
}

bool ZrActivityMoodDirector::OnTargetDetach(bool bulk)
{
    m_kEntries.clear();
    m_iNextDueSeconds = INT64_MAX;
    return ZrDirector::OnTargetDetach(bulk);
}
