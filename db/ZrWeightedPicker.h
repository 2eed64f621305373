// ZrWeightedPicker: a weighted choice among items with its own generator, drawn with or without replacement; the
// match simulation picks its players and the ban draws their outcomes with it.
#pragma once

#include "core/ZrAssert.h"
#include "core/ZrRandomizer.h"

#include <utility>
#include <vector>

// The state every random object of the season simulation starts from: the next simulation draw, XOR the fixed
// mask the season logic has always applied (not ZrRandUint::SetSeed's own mask).
constexpr u32 ZR_SIMULATION_SEED_MASK = 0x075BD924u;
inline i32 ZrSimulationRandomState()
{
    return static_cast<i32>(g_kRandomizerSimulation.Draw() ^ ZR_SIMULATION_SEED_MASK);
}

template <class Item>
class ZrWeightedPicker
{
public:
    // Seeded from the simulation generator, as every picker of the season logic is.
    ZrWeightedPicker() : m_fTotal(0.0f), m_kGenerator(ZrSimulationRandomState()) {}
    explicit ZrWeightedPicker(i32 state) : m_fTotal(0.0f), m_kGenerator(state) {}

    // Negative and NaN weights count as 0, so the running sums never decrease.
    void Add(const Item& item, f32 weight)
    {
        if (!(weight > 0.0f))
            weight = 0.0f;
        m_fTotal += weight;
        m_vEntries.emplace_back(m_fTotal, item);
    }
    void Clear()
    {
        m_fTotal = 0.0f;
        m_vEntries.clear();
    }
    bool IsEmpty() const { return m_vEntries.empty(); }
    u32 GetCount() const { return static_cast<u32>(m_vEntries.size()); }
    f32 GetTotal() const { return m_fTotal; }
    const Item& GetItem(u32 index) const { return m_vEntries[index].second; }

    // The item of the first entry whose running sum exceeds u = uniform x total (0 when that reaches the total);
    // the last entry when none does. The picker must not be empty.
    const Item& Pick() { return m_vEntries[PickIndex()].second; }

    // Picks as Pick does and removes the entry; its weight leaves the total and the later running sums.
    Item PickAndRemove()
    {
        u32 index = PickIndex();
        f32 weight = m_vEntries[index].first - (index ? m_vEntries[index - 1].first : 0.0f);
        Item item = m_vEntries[index].second;
        for (u32 i = index + 1; i < m_vEntries.size(); ++i)
            m_vEntries[i].first -= weight;
        m_fTotal -= weight;
        m_vEntries.erase(m_vEntries.begin() + index);
        return item;
    }

    f32 m_fTotal;
    std::vector<std::pair<f32, Item>> m_vEntries; // (running sum, item)
    ZrRandUint m_kGenerator;

private:
    u32 PickIndex()
    {
        ZR_ASSERT(!m_vEntries.empty());
        f32 u = m_kGenerator.GetRandomFloat() * m_fTotal;
        if (!(u < m_fTotal))
            u = 0.0f;
        u32 lo = 0;
        u32 hi = static_cast<u32>(m_vEntries.size());
        while (lo < hi) {
            u32 mid = lo + (hi - lo) / 2;
            if (m_vEntries[mid].first > u)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo < m_vEntries.size() ? lo : static_cast<u32>(m_vEntries.size() - 1);
    }
};
