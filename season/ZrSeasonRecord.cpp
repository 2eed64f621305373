// ZrSeasonRecord: a little-endian record: magic, version, the named generators by name, the shuffle state, then
// per division its label, year, finished flag and own generators.
#include "season/ZrSeasonRecord.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "io/ZrStream.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "season/simulation/ZrMatchSimulator.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
class RecordWriter
{
public:
    explicit RecordWriter(ZrStream* out) : m_pOut(out) {}
    void U32(u32 v)
    {
        u8 b[4] = {u8(v), u8(v >> 8), u8(v >> 16), u8(v >> 24)};
        m_bOk = m_bOk && m_pOut->Write(b, 4) == 4;
    }
    void Text(const char* text)
    {
        const u32 n = u32(std::strlen(text));
        U32(n);
        m_bOk = m_bOk && m_pOut->Write(text, n) == n;
    }
    bool Ok() const { return m_bOk; }

private:
    ZrStream* m_pOut;
    bool m_bOk = true;
};

class RecordReader
{
public:
    explicit RecordReader(ZrStream* in) : m_pIn(in) {}
    u32 U32()
    {
        u8 b[4] = {0, 0, 0, 0};
        m_bOk = m_bOk && m_pIn->Read(b, 4) == 4;
        return m_bOk ? u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24 : 0;
    }
    std::string Text(u32 limit)
    {
        const u32 n = U32();
        if (!m_bOk || n > limit) {
            m_bOk = false;
            return std::string();
        }
        std::string text(n, '\0');
        m_bOk = n == 0 || m_pIn->Read(text.data(), n) == n;
        return text;
    }
    bool Ok() const { return m_bOk; }

private:
    ZrStream* m_pIn;
    bool m_bOk = true;
};

// The generators of a division whose states the record keeps, in record order.
constexpr u32 DIVISION_GENERATORS = 2 + ZrDivision::HALF_ROUNDS;

void CollectGenerators(ZrDivision* division, i32* states[DIVISION_GENERATORS])
{
    static i32 none = 0;
    states[0] = &division->m_kRandom.m_iState;
    for (u32 h = 0; h < ZrDivision::HALF_ROUNDS; ++h)
        states[1 + h] = &division->m_akHalfRounds[h].m_kRandom.m_iState;
    ZrMatchSimulator* simulator = division->m_pkMatchSimulator;
    none = 0;
    states[1 + ZrDivision::HALF_ROUNDS] = simulator ? &simulator->m_kPoisson.m_kGenerator.m_iState : &none;
}

struct DivisionEntry
{
    std::string m_strLabel;
    u32 m_uYear;
    bool m_bFinished;
    i32 m_aiStates[DIVISION_GENERATORS];
};
} // namespace

bool ZrSeasonRecord::Save(const ZrDivisionManager& manager, ZrStream* out)
{
    RecordWriter w(out);
    w.U32(MAGIC);
    w.U32(VERSION);
    u32 named = 0;
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext())
        ++named;
    w.U32(named);
    for (ZrRandomizer* r = ZrRandomizer::GetFirst(); r; r = r->GetNext()) {
        w.Text(r->GetName());
        w.U32(u32(r->GetState()));
    }
    w.U32(ZrShuffleRandom::GetState());
    w.U32(manager.GetDivisionCount());
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        ZrDivision* division = manager.GetDivisionAt(i);
        w.Text(division->m_szDivisionLabel.CStr());
        w.U32(division->m_uiYear);
        w.U32(division->m_bIsFinished ? 1 : 0);
        i32* states[DIVISION_GENERATORS];
        CollectGenerators(division, states);
        for (i32* s : states)
            w.U32(u32(*s));
    }
    if (!w.Ok())
        ZR_LOG_ERROR("ZrSeasonRecord::Save: the season record could not be written\n");
    return w.Ok();
}

bool ZrSeasonRecord::Load(ZrDivisionManager* manager, ZrStream* in)
{
    manager->ClearDivisions();
    RecordReader r(in);
    const char* problem = nullptr;
    if (r.U32() != MAGIC || r.U32() != VERSION)
        problem = "not a season record of this version";
    std::vector<std::pair<std::string, i32>> named;
    const u32 namedCount = problem ? 0 : r.U32();
    if (!problem && namedCount > MAX_GENERATORS)
        problem = "too many generators";
    for (u32 i = 0; !problem && r.Ok() && i < namedCount; ++i) {
        std::string name = r.Text(MAX_LABEL);
        named.emplace_back(name, i32(r.U32()));
    }
    const u32 shuffle = problem ? 0 : r.U32();
    const u32 count = problem ? 0 : r.U32();
    if (!problem && count > MAX_DIVISIONS)
        problem = "too many divisions";
    std::vector<DivisionEntry> entries;
    for (u32 i = 0; !problem && r.Ok() && i < count; ++i) {
        DivisionEntry e;
        e.m_strLabel = r.Text(MAX_LABEL);
        e.m_uYear = r.U32();
        const u32 finished = r.U32();
        for (i32& s : e.m_aiStates)
            s = i32(r.U32());
        if (e.m_uYear > 0xFFFF || finished > 1) {
            problem = "a division's year or flag is out of range";
            break;
        }
        e.m_bFinished = finished != 0;
        entries.push_back(e);
    }
    if (!problem && !r.Ok())
        problem = "the record ends early";
    if (problem) {
        ZR_LOG_ERROR("ZrSeasonRecord::Load: %s\n", problem);
        return false;
    }

    for (const DivisionEntry& e : entries) {
        ZrRefPtr<ZrDivision> division = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        division->m_szDivisionLabel = ZrString8(e.m_strLabel.c_str());
        division->m_uiYear = u16(e.m_uYear);
        division->m_bIsFinished = e.m_bFinished;
        manager->m_kDivisions.push_back(division);
    }
    // Re-binds each division to its row by label; Init finds the season's calendar from the year.
    manager->LoadDivisions();
    for (size_t i = 0; i < entries.size(); ++i) {
        i32* states[DIVISION_GENERATORS];
        CollectGenerators(manager->GetDivisionAt(u32(i)), states);
        for (u32 k = 0; k < DIVISION_GENERATORS; ++k)
            *states[k] = entries[i].m_aiStates[k];
    }
    for (const auto& [name, state] : named)
        if (ZrRandomizer* generator = ZrRandomizer::Find(name.c_str()))
            generator->SetState(state);
    ZrShuffleRandom::SetState(shuffle);
    return true;
}
