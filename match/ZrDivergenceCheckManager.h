// ZrDivergenceCheckManager: a developer's proof that a run repeats exactly. Each update it takes a snapshot of what
// an identical run must repeat (the update's number and time, one draw of the game and script generators, the
// tracked agents and the ball's transform); in record mode it appends the snapshot to a file, in replay mode it reads
// the snapshot of the same update back and logs each difference. Agents are tracked once the club-world agents join
// the match's activities; until then every snapshot holds none.
#pragma once

#include "core/ZrPath.h"

#include "core/ZrMat3.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

#include <map>
#include <vector>

class ZrFileStream;

class ZrDivergenceCheckManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EMode : u32
    {
        MODE_RECORD = 0,
        MODE_REPLAY = 1,
    };

    struct Transform
    {
        ZrMat3 m_kRotation = ZrMat3::IDENTITY;
        ZrVec3 m_kTranslation{0.0f, 0.0f, 0.0f};
        f32 m_fScale = 1.0f;
    };
    struct Agent
    {
        u32 m_uPlace = 0;
        u32 m_uBehaviour = 0;
        u32 m_uAnimation = 0;
        u32 m_uAnimationState = 0;
        Transform m_kTransform;
        u32 m_uGomapStep = 0;
        std::vector<u32> m_kOwned;
        std::vector<u32> m_kRoute;
    };
    struct Snapshot
    {
        u32 m_uUpdate = 0;
        f32 m_fTime = 0.0f;
        u32 m_uGameRandom = 0;
        u32 m_uScriptRandom = 0;
        std::map<u32, Agent> m_kAgents;
        Transform m_kBall;
    };

    // Counts a file may hold; a larger one is a corrupt file.
    static constexpr u32 MAX_AGENTS = 4096;
    static constexpr u32 MAX_LIST = 65536;

    ZrDivergenceCheckManager();
    ~ZrDivergenceCheckManager() override;

    // Takes the mode from its setting and opens the file for writing (record) or reads it whole (replay).
    bool OnTargetAttach() override;
    // Closes the file.
    bool OnTargetDetach(bool bulk) override;
    void Update(ZrUpdateContext& context) override;

    u32 GetMode() const { return m_uMode; }
    const std::vector<Snapshot>& GetHistory() const { return m_kHistory; }
    // The replayed snapshots found diverging (a count beside the log, whose ring a long run overwrites).
    u32 GetDivergedSnapshots() const { return m_uDiverged; }

    // The file's layout: little-endian, no header, one snapshot after the other.
    // The file the setting names, in the user's folder; a ".." or an absolute path is refused for the default.
    static ZrPath ResolveFilePath();
    static void WriteSnapshot(const Snapshot& snapshot, std::vector<u8>& out);
    // False (nothing kept) when the bytes end early or a count is beyond its bound.
    static bool ReadSnapshot(const u8* data, size_t size, size_t& offset, Snapshot& out);
    // Logs each difference; true when any was found.
    static bool Compare(const Snapshot& old, const Snapshot& now);

private:
    void TakeSnapshot(ZrUpdateContext& context, Snapshot& out);

    u32 m_uMode = MODE_RECORD;
    ZrRefPtr<ZrFileStream> m_kStream;
    // Replay: the recorded file and the reading position.
    std::vector<u8> m_kRecorded;
    size_t m_uReadOffset = 0;
    u32 m_uDiverged = 0;
    std::vector<Snapshot> m_kHistory;
    u32 m_uUpdates = 0;
};
