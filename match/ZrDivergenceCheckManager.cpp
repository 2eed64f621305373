// ZrDivergenceCheckManager: the snapshot, its file layout and the comparison of a replayed run.
#include "match/ZrDivergenceCheckManager.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchNames.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDivergenceCheckManager, "ZrDivergenceCheckManager", ZrLevelComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrDivergenceCheckManager, 6, nullptr)

ZR_SETTING_BOOL(g_bGameDivergenceReplayMode, "ZR_GAME_DIVERGENCE_REPLAY_MODE", ZrSettings::CATEGORY_TUNABLE, false);
// Writable by key: the reader keeps it inside the user's folder.
ZR_SETTING_UCS2(g_kGameDivergenceFilePath, "ZR_GAME_DIRVERGENCE_FILE_PATH", ZrSettings::CATEGORY_TUNABLE,
                u"DivergenceData.bin");

namespace
{
// A replay file larger than this is not read.
constexpr u64 MAX_FILE_SIZE = u64(1) << 30;

void PutU32(std::vector<u8>& out, u32 value)
{
    for (u32 i = 0; i < 4; ++i)
        out.push_back(u8(value >> (8 * i)));
}

void PutF32(std::vector<u8>& out, f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    PutU32(out, bits);
}

void PutTransform(std::vector<u8>& out, const ZrDivergenceCheckManager::Transform& transform)
{
    for (f32 value : transform.m_kRotation.m.m_aMatrix)
        PutF32(out, value);
    PutF32(out, transform.m_kTranslation.m_fX);
    PutF32(out, transform.m_kTranslation.m_fY);
    PutF32(out, transform.m_kTranslation.m_fZ);
    PutF32(out, transform.m_fScale);
}

class Reader
{
public:
    Reader(const u8* data, size_t size, size_t offset) : m_pData(data), m_uSize(size), m_uOffset(offset) {}
    bool U32(u32& value)
    {
        if (m_uOffset > m_uSize || m_uSize - m_uOffset < 4)
            return false;
        value = u32(m_pData[m_uOffset]) | u32(m_pData[m_uOffset + 1]) << 8 | u32(m_pData[m_uOffset + 2]) << 16 |
                u32(m_pData[m_uOffset + 3]) << 24;
        m_uOffset += 4;
        return true;
    }
    bool F32(f32& value)
    {
        u32 bits;
        if (!U32(bits))
            return false;
        std::memcpy(&value, &bits, 4);
        return true;
    }
    bool Transform(ZrDivergenceCheckManager::Transform& transform)
    {
        for (f32& value : transform.m_kRotation.m.m_aMatrix) {
            if (!F32(value))
                return false;
        }
        return F32(transform.m_kTranslation.m_fX) && F32(transform.m_kTranslation.m_fY) &&
               F32(transform.m_kTranslation.m_fZ) && F32(transform.m_fScale);
    }
    bool List(std::vector<u32>& list)
    {
        u32 count;
        // Each entry takes four bytes: a count beyond what is left is corrupt.
        if (!U32(count) || count > ZrDivergenceCheckManager::MAX_LIST || count > (m_uSize - m_uOffset) / 4)
            return false;
        list.resize(count);
        for (u32& value : list)
            U32(value);
        return true;
    }
    size_t GetOffset() const { return m_uOffset; }

private:
    const u8* m_pData;
    size_t m_uSize;
    size_t m_uOffset;
};

ZrDivergenceCheckManager::Transform TransformOf(const ZrEntity* entity)
{
    ZrDivergenceCheckManager::Transform transform;
    transform.m_kRotation = entity->GetRotation();
    transform.m_kTranslation = entity->GetTranslation();
    transform.m_fScale = entity->GetScale();
    return transform;
}
} // namespace

ZrDivergenceCheckManager::ZrDivergenceCheckManager()
{
    SetName(ZrString8("DivergenceCheckManager"));
}

ZrDivergenceCheckManager::~ZrDivergenceCheckManager() = default;

ZrPath ZrDivergenceCheckManager::ResolveFilePath()
{
    ZrPath path = ZrFileSystem::GetUserSavesRoot();
    path.Append(ZrPath::FromSetting("ZR_GAME_DIRVERGENCE_FILE_PATH", g_kGameDivergenceFilePath, u"DivergenceData.bin"));
    return path;
}

bool ZrDivergenceCheckManager::OnTargetAttach()
{
    m_uMode = g_bGameDivergenceReplayMode ? MODE_REPLAY : MODE_RECORD;
    const ZrPath path = ResolveFilePath();
    m_kStream = new ZrFileStream(path, m_uMode == MODE_RECORD ? ZrFileStream::WRITE_ONLY : ZrFileStream::READ_ONLY);
    if (!m_kStream->IsOpened()) {
        // The snapshots are still taken.
        ZR_LOG_ERROR("%s", "Cannot open the divergence file\n");
        m_kStream = nullptr;
    } else if (m_uMode == MODE_REPLAY) {
        const u64 size = m_kStream->GetSize();
        if (size <= MAX_FILE_SIZE) {
            m_kRecorded.resize(size_t(size));
            m_kRecorded.resize(size_t(m_kStream->Read(m_kRecorded.data(), size)));
        }
    }
    m_uReadOffset = 0;
    return ZrLevelComponent::OnTargetAttach();
}

bool ZrDivergenceCheckManager::OnTargetDetach(bool bulk)
{
    if (m_kStream)
        m_kStream->Close();
    m_kStream = nullptr;
    return ZrLevelComponent::OnTargetDetach(bulk);
}

void ZrDivergenceCheckManager::TakeSnapshot(ZrUpdateContext& context, Snapshot& out)
{
    out.m_uUpdate = m_uUpdates++;
    out.m_fTime = context.GetUpdateTime();
    out.m_uGameRandom = g_kRandomizerGame.Draw();
    out.m_uScriptRandom = g_kRandomizerScript.Draw();
    const ZrMatchActivity* activity = ZrMatchActivity::FindInLevel(GetLevel());
    if (const ZrBallEntity* ball = activity ? activity->GetBall() : nullptr) {
        out.m_kBall = TransformOf(ball);
    } else {
        out.m_kBall = Transform();
        out.m_kBall.m_fScale = 0.0f;
    }
}

void ZrDivergenceCheckManager::Update(ZrUpdateContext& context)
{
    ZrLevelComponent::Update(context);
    Snapshot now;
    TakeSnapshot(context, now);
    m_kHistory.push_back(now);
    if (m_uMode == MODE_RECORD) {
        if (m_kStream) {
            std::vector<u8> bytes;
            WriteSnapshot(now, bytes);
            m_kStream->Write(bytes.data(), bytes.size());
        }
        return;
    }
    if (m_uMode != MODE_REPLAY) {
        ZR_LOG_ERROR("%s", "Invalid divergence check mode");
        return;
    }
    Snapshot old;
    if (m_uReadOffset >= m_kRecorded.size() ||
        !ReadSnapshot(m_kRecorded.data(), m_kRecorded.size(), m_uReadOffset, old)) {
        ZR_LOG_ERROR("%s", "Divergence file completed");
        // A corrupt rest ends the file too.
        m_uReadOffset = m_kRecorded.size();
        return;
    }
    if (Compare(old, now))
        ++m_uDiverged;
}

void ZrDivergenceCheckManager::WriteSnapshot(const Snapshot& snapshot, std::vector<u8>& out)
{
    PutU32(out, snapshot.m_uUpdate);
    PutF32(out, snapshot.m_fTime);
    PutU32(out, snapshot.m_uGameRandom);
    PutU32(out, snapshot.m_uScriptRandom);
    PutU32(out, u32(snapshot.m_kAgents.size()));
    for (const auto& [label, agent] : snapshot.m_kAgents) {
        PutU32(out, label);
        PutU32(out, agent.m_uPlace);
        PutU32(out, agent.m_uBehaviour);
        PutU32(out, agent.m_uAnimation);
        PutU32(out, agent.m_uAnimationState);
        PutTransform(out, agent.m_kTransform);
        PutU32(out, agent.m_uGomapStep);
        PutU32(out, u32(agent.m_kOwned.size()));
        for (u32 owned : agent.m_kOwned)
            PutU32(out, owned);
        PutU32(out, u32(agent.m_kRoute.size()));
        for (u32 id : agent.m_kRoute)
            PutU32(out, id);
    }
    PutTransform(out, snapshot.m_kBall);
}

bool ZrDivergenceCheckManager::ReadSnapshot(const u8* data, size_t size, size_t& offset, Snapshot& out)
{
    if (!data || offset > size)
        return false;
    Reader in(data, size, offset);
    Snapshot snapshot;
    u32 agents = 0;
    if (!in.U32(snapshot.m_uUpdate) || !in.F32(snapshot.m_fTime) || !in.U32(snapshot.m_uGameRandom) ||
        !in.U32(snapshot.m_uScriptRandom) || !in.U32(agents) || agents > MAX_AGENTS)
        return false;
    for (u32 i = 0; i < agents; ++i) {
        u32 label = 0;
        Agent agent;
        if (!in.U32(label) || !in.U32(agent.m_uPlace) || !in.U32(agent.m_uBehaviour) || !in.U32(agent.m_uAnimation) ||
            !in.U32(agent.m_uAnimationState) || !in.Transform(agent.m_kTransform) || !in.U32(agent.m_uGomapStep) ||
            !in.List(agent.m_kOwned) || !in.List(agent.m_kRoute))
            return false;
        snapshot.m_kAgents[label] = std::move(agent);
    }
    if (!in.Transform(snapshot.m_kBall))
        return false;
    offset = in.GetOffset();
    out = std::move(snapshot);
    return true;
}

bool ZrDivergenceCheckManager::Compare(const Snapshot& old, const Snapshot& now)
{
    bool diverged = false;
    if (old.m_uUpdate != now.m_uUpdate) {
        ZR_LOG_ERROR("Divergence: update number. Old = %d New = %d", i32(old.m_uUpdate), i32(now.m_uUpdate));
        diverged = true;
    }
    if (old.m_fTime != now.m_fTime) {
        ZR_LOG_ERROR("Divergence: update time. Old = %.6f New = %.6f", double(old.m_fTime), double(now.m_fTime));
        diverged = true;
    }
    if (old.m_uGameRandom != now.m_uGameRandom) {
        ZR_LOG_ERROR("Divergence: Game Random Seed. Old = %d New = %d", i32(old.m_uGameRandom), i32(now.m_uGameRandom));
        diverged = true;
    }
    if (old.m_uScriptRandom != now.m_uScriptRandom) {
        ZR_LOG_ERROR("Divergence: Script Random Seed. Old = %d New = %d", i32(old.m_uScriptRandom),
                     i32(now.m_uScriptRandom));
        diverged = true;
    }
    for (const auto& [label, agent] : now.m_kAgents) {
        const auto found = old.m_kAgents.find(label);
        if (found == old.m_kAgents.end()) {
            diverged = true;
            continue;
        }
        const Agent& before = found->second;
        bool differs = before.m_uPlace != agent.m_uPlace || before.m_uBehaviour != agent.m_uBehaviour ||
                       before.m_uAnimation != agent.m_uAnimation || before.m_uAnimationState != agent.m_uAnimationState;
        // Out of the grounds an agent may move freely.
        if (agent.m_uPlace != ZrDivergenceCheckNames::g_kLabelOutOfPlayground.m_uValue)
            differs = differs || !before.m_kTransform.m_kTranslation.IsEqual(agent.m_kTransform.m_kTranslation) ||
                      !before.m_kTransform.m_kRotation.IsEqual(agent.m_kTransform.m_kRotation) ||
                      before.m_uGomapStep != agent.m_uGomapStep;
        differs = differs || before.m_kOwned != agent.m_kOwned || before.m_kRoute != agent.m_kRoute;
        diverged = diverged || differs;
    }
    if (old.m_kAgents.size() != now.m_kAgents.size()) {
        ZR_LOG_ERROR("Divergence: number of agents doesn't match. Old = %d New = %d", i32(old.m_kAgents.size()),
                     i32(now.m_kAgents.size()));
        diverged = true;
    }
    if (!old.m_kBall.m_kTranslation.IsEqual(now.m_kBall.m_kTranslation)) {
        const ZrVec3& o = old.m_kBall.m_kTranslation;
        const ZrVec3& n = now.m_kBall.m_kTranslation;
        ZR_LOG_ERROR("Divergence: Translation. Ball\nOld = %.6f %.6f %.6f\nNew = %.6f %.6f %.6f", double(o.m_fX),
                     double(o.m_fY), double(o.m_fZ), double(n.m_fX), double(n.m_fY), double(n.m_fZ));
        diverged = true;
    } else if (!old.m_kBall.m_kRotation.IsEqual(now.m_kBall.m_kRotation)) {
        ZR_LOG_ERROR("%s", "Divergence: Rotation. Ball");
        diverged = true;
    }
    return diverged;
}
