// ZrPlayerSupportRunsComponent: a footballer's support-run target, a point near him to which he can run to offer
// himself for a pass. He keeps a grid of candidate points around him, 4 rings by 8 directions shaped by his
// formation position; one candidate is placed and scored per update, and every fourth update the selection keeps,
// replaces or drops the target against a threshold with hysteresis. Built so far: the grid, its placement families,
// the threshold and the selection, and of the scoring the excluded points, the distance from his movement target,
// the facing checks, the pitch edge and the offside; the position terms (ball side, goal zone, depth, pass option,
// flank, progress) are not scored yet. Main thread only.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrPlayerSupportRunsComponent : public ZrEntityComponent
{
public:
    static constexpr u32 RING_COUNT = 4;
    static constexpr u32 COLUMN_COUNT = 8;
    // The selected cell's ring and column when there is none.
    static constexpr u32 NO_CELL = 99;
    // A point that can never be a run (outside the pitch, too near the focus).
    static constexpr f32 EXCLUDED_SCORE = -999.9f;
    // A point unfit for the player (an unplaced cell, an offside point out of attacking mood).
    static constexpr f32 UNFIT_SCORE = -99.9f;
    // The threshold never starts below this.
    static constexpr f32 MINIMUM_THRESHOLD = 5.0f;

    ZrPlayerSupportRunsComponent();
    ~ZrPlayerSupportRunsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Null without one.
    static ZrPlayerSupportRunsComponent* FindIn(const ZrComponentsTarget* entity);

    void SetMatch(ZrMatchActivity* match) { m_pMatch = match; }
    ZrMatchActivity* GetMatch() const { return m_pMatch; }
    // No selection, threshold 5, both counters 0, every cell (0, 0, 0) at -99.9 of kind 0, the rings 0; the score
    // remembered at the last selection stays.
    virtual void Reset();
    u32 GetResetCount() const { return m_uResets; }

    // Places and scores the next candidate for the player of the team, then refreshes the threshold. Nothing while
    // the player waits to receive, nor for a player without a placement family (goalkeeper, first centre back).
    void UpdateCandidate(ZrTeamComponent* team, ZrPlayerEntity* player);
    // Once the ring counter is back at 0: a selected target is kept unless a cell beats its remembered score by 5 %
    // (strictly), a target whose live score falls below 30 % of the bar lowers the bar to it, and the target is
    // dropped when no cell reaches 30 % of the bar.
    void UpdateSelection();
    void ClearSelection();
    // The selected candidate at height 0; false (the output untouched) without one.
    bool GetRunTarget(ZrVec3& out) const;
    // The score of the point for the player, base included; the kind the scoring gives the point.
    f32 ScoreCandidate(ZrTeamComponent* team, ZrPlayerEntity* player, f32 base, const ZrVec3& point, u8& kind) const;

    bool IsRunSelected() const { return m_bRunSelected; }
    f32 GetThreshold() const { return m_fThreshold; }
    f32 GetSelectedScore() const { return m_fSelectedScore; }
    u8 GetRunKind() const { return m_uRunKind; }
    u32 GetSelectedRing() const { return m_uSelectedRing; }
    u32 GetSelectedColumn() const { return m_uSelectedColumn; }
    u32 GetRing() const { return m_uRing; }
    u32 GetColumn() const { return m_uColumn; }
    const ZrVec3& GetCandidate(u32 ring, u32 column) const { return m_avCandidates[ring][column]; }
    f32 GetScore(u32 ring, u32 column) const { return m_afScores[ring][column]; }
    // Tests set a cell's score to drive the selection.
    void SetScore(u32 ring, u32 column, f32 score) { m_afScores[ring][column] = score; }
    f32 GetRingRadius(u32 ring) const { return m_afRingRadius[ring]; }
    f32 GetRingWeight(u32 ring) const { return m_afRingWeight[ring]; }

    // The team's per-update bookkeeping of runs under way: a run is under way while a target is selected.
    bool IsRunning() const { return m_bRunSelected; }
    void SetRunning(bool running) { m_bRunSelected = running; }
    // The run ends: the selection cleared.
    void StopRun()
    {
        ClearSelection();
        ++m_uStops;
    }
    // One team update of the run (counted; the team's drive of the candidates grows here).
    void UpdateRun() { ++m_uUpdates; }
    u32 GetStopCount() const { return m_uStops; }
    u32 GetUpdateCount() const { return m_uUpdates; }

private:
    bool m_bRunSelected = false;
    // Point into the grids: the selected candidate and its score cell (rescored while selected).
    const ZrVec3* m_pvRunTarget = nullptr;
    const f32* m_pfRunScore = nullptr;
    f32 m_fSelectedScore = EXCLUDED_SCORE;
    u8 m_uRunKind = 0;
    u32 m_uSelectedColumn = NO_CELL;
    u32 m_uSelectedRing = NO_CELL;
    u32 m_uColumn = 0;
    u32 m_uRing = 0;
    ZrVec3 m_avCandidates[RING_COUNT][COLUMN_COUNT];
    f32 m_afScores[RING_COUNT][COLUMN_COUNT];
    u8 m_auKinds[RING_COUNT][COLUMN_COUNT];
    f32 m_afRingRadius[RING_COUNT];
    f32 m_afRingWeight[RING_COUNT];
    f32 m_fThreshold = MINIMUM_THRESHOLD;
    ZrMatchActivity* m_pMatch = nullptr;
    u32 m_uResets = 0;
    u32 m_uStops = 0;
    u32 m_uUpdates = 0;
};
