// ZrTrainingSprintComponent: the sprint exercise. Players stand in lines of up to ZR_SPRINT_LINE_LIMIT side by side
// behind the start; when every player of the front line is in place the line sprints the level's distance, slows
// down in two stages and walks back along a lane beside the track to join the lines again. Its rounds are the
// base's. Lines keep their players in the order they joined, so that every walk is the same in every run.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <utility>
#include <vector>

class ZrTrainingSprintComponent : public ZrTrainingExerciseComponent
{
public:
    // A player and his flag: ready at his spot in a waiting line, finished in the running line, arrived in a
    // coming-back line.
    using Runner = std::pair<ZrPlayerBaseEntity*, bool>;
    struct RunLine
    {
        std::vector<Runner> m_kRunners;
        bool m_bFull = false;
    };

    ZrTrainingSprintComponent();
    ~ZrTrainingSprintComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The rounds while it has players; the paused flag is not looked at.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // A player already in it is refused; a new one joins a line and the lines are laid out.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    void RestartExercise() override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    void OnPause() override;

    //--- its own operations, which a run-and-drag punishment replaces in part
    virtual void OnRunnerFinished(ZrPlayerBaseEntity* runner);
    virtual void StartRun(ZrPlayerBaseEntity* runner);
    virtual bool RemoveRunner(ZrPlayerBaseEntity* player);
    virtual f32 GetRunLength() const;
    virtual f32 GetSlowDownLength() const;
    virtual f32 GetFirstLineGap() const;

    const std::vector<RunLine>& GetLines() const { return m_aLines; }
    const std::vector<Runner>& GetRunningLine() const { return m_kRunningLine; }
    bool IsRunningLineFull() const { return m_bRunningLineFull; }
    bool IsLineRunning() const { return m_bLineRunning; }
    const std::vector<RunLine>& GetComingBack() const { return m_aComingBack; }
    // The return lane's side T and offset b from the exercise's first slot.
    void GetReturnLane(ZrVec3& side, ZrVec3& offset) const;

private:
    ZrVec3 Side() const;
    void PutInLine(ZrPlayerBaseEntity* player);
    void LayOutLines();
    void StartFrontLine();
    void SendRunningLineBack();
    void SendComingBackAgain();
    static Runner* Find(std::vector<Runner>& runners, const ZrPlayerBaseEntity* player);
    static bool AllFlagged(const std::vector<Runner>& runners);

    std::vector<RunLine> m_aLines;
    std::vector<Runner> m_kRunningLine;
    bool m_bRunningLineFull = false;
    bool m_bLineRunning = false;
    std::vector<RunLine> m_aComingBack;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
};
