// ZrUserSquadDataVolatile: the run-time companion of a UserSquads record: the squad's team dynamics (a recurrent
// network with one module per player), its discipline rules' severity and coherence with their change dates, and
// the leading groups.
#include "data/ZrUserSquadDataVolatile.h"

#include "core/ZrAllocator.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrStatusData.h"

#include <cfloat>
#include <cmath>

ZrUserSquadDataVolatile::~ZrUserSquadDataVolatile()
{
    if (m_pNetwork) {
        m_pNetwork->~ZrNeuralNetRecurrent();
        ZrAllocator::Free(m_pNetwork);
    }
}

bool ZrUserSquadDataVolatile::AddModule()
{
    auto* activation = ZrNeuralNew<ZrNeuralActivationLogistic>(0.0f, 1.0f, 1.0f);
    if (!activation)
        return false;
    auto* module = ZrNeuralNew<ZrNeuralModuleStandard>(activation);
    if (!module) {
        activation->~ZrNeuralActivationLogistic();
        ZrAllocator::Free(activation);
        return false;
    }
    module->Resize(1);
    return m_pNetwork->AddModule(m_pNetwork->GetModuleCount(), module);
}

bool ZrUserSquadDataVolatile::AddLink(u32 from, u32 to)
{
    auto* link = ZrNeuralNew<ZrNeuralLinkStandard>(m_pNetwork->GetModule(from), m_pNetwork->GetModule(to));
    if (!link)
        return false;
    // An existing link for the pair is kept, and the new one dropped.
    m_pNetwork->AddLink(from, to, link);
    return true;
}

bool ZrUserSquadDataVolatile::BuildNetwork(u32 count)
{
    if (m_pNetwork)
        return true;
    m_pNetwork = ZrNeuralNew<ZrNeuralNetRecurrent>();
    if (!m_pNetwork)
        return false;
    for (u32 i = 0; i < count; ++i) {
        if (!AddModule())
            return false;
    }
    for (u32 i = 0; i < count; ++i) {
        for (u32 j = 0; j < count; ++j) {
            if (!AddLink(i, j))
                return false;
        }
    }
    return true;
}

bool ZrUserSquadDataVolatile::RebuildNetwork(u32 count)
{
    if (m_pNetwork) {
        m_pNetwork->~ZrNeuralNetRecurrent();
        ZrAllocator::Free(m_pNetwork);
        m_pNetwork = nullptr;
    }
    return BuildNetwork(count);
}

bool ZrUserSquadDataVolatile::AddPlayer(u32 newCount)
{
    if (!m_pNetwork || newCount == 0 || newCount != m_pNetwork->GetModuleCount() + 1 || !AddModule())
        return false;
    const u32 n = newCount - 1;
    for (u32 j = 0; j < newCount; ++j) {
        if (!AddLink(n, j) || !AddLink(j, n))
            return false;
    }
    return true;
}

void ZrUserSquadDataVolatile::SetBias(u32 i, f32 value)
{
    if (m_pNetwork && i < m_pNetwork->GetModuleCount())
        m_pNetwork->GetModule(i)->m_kBias.Set(0, value);
}

void ZrUserSquadDataVolatile::SetNetInput(u32 i, f32 value)
{
    if (m_pNetwork && i < m_pNetwork->GetModuleCount())
        m_pNetwork->GetModule(i)->m_kNetInput.Set(0, value);
}

void ZrUserSquadDataVolatile::SetOutput(u32 i, f32 value)
{
    if (m_pNetwork && i < m_pNetwork->GetModuleCount())
        m_pNetwork->GetModule(i)->m_kOutput.Set(0, value);
}

void ZrUserSquadDataVolatile::SetLinkWeight(u32 from, u32 to, f32 weight)
{
    if (!m_pNetwork)
        return;
    if (ZrNeuralLink* link = m_pNetwork->FindLink(from, to))
        link->SetWeight(0, 0, weight);
}

f32 ZrUserSquadDataVolatile::GetOutput(u32 i) const
{
    if (!m_pNetwork || i >= m_pNetwork->GetModuleCount())
        return 0.0f;
    return m_pNetwork->GetModule(i)->m_kOutput.GetData()[0];
}

f32 ZrUserSquadDataVolatile::Run(f32 x)
{
    return m_pNetwork ? m_pNetwork->Step(x) : 0.0f;
}

void ZrUserSquadDataVolatile::SetLists(const std::vector<std::vector<u32>>& groups, const std::vector<u32>& values)
{
    m_vGroups = groups;
    m_vLeaderCounts = values;
}

namespace
{
void SetRulesValue(f32* stored, ZrDate* changed, f32 value)
{
    if (!(std::fabs(*stored - value) < FLT_EPSILON)) {
        ZrDate now;
        if (ZrStatusData::GetCurrentDate(&now))
            *changed = now;
    }
    *stored = value;
}
} // namespace

void ZrUserSquadDataVolatile::SetRulesSeverity(f32 value)
{
    SetRulesValue(&m_fRulesSeverity, &m_kRulesSeverityDate, value);
}

void ZrUserSquadDataVolatile::SetRulesConsistency(f32 value)
{
    SetRulesValue(&m_fRulesConsistency, &m_kRulesConsistencyDate, value);
}

ZrUserSquadDataVolatile* ZrUserSquadDataVolatileCache::Make(u32)
{
    void* block = ZrAllocator::Alloc(sizeof(ZrUserSquadDataVolatile), alignof(ZrUserSquadDataVolatile));
    return block ? new (block) ZrUserSquadDataVolatile() : nullptr;
}

void ZrUserSquadDataVolatileCache::Destroy(ZrUserSquadDataVolatile* companion)
{
    companion->~ZrUserSquadDataVolatile();
    ZrAllocator::Free(companion);
}
