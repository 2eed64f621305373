// ZrTrainingMatchComponent: a training match. Its players join the home or the away side; once both sides hold the
// side size of the match type, a match of the 3D match engine starts in a match activity of its own and they move
// into it, and their rounds run while it lasts. Pausing, detaching or a player leaving ends it and brings them back
// to their waiting zones. Its result is no fixture's: nothing is written into the career. The three sizes are
// subclasses. Sides keep the order players joined in.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrMatchActivity;

extern f32 g_fTrainingMatchComponent11Vs11Length;
extern f32 g_fTrainingMatchComponent5Vs5Length;
extern f32 g_fTrainingMatchComponent3Vs3Length;

class ZrTrainingMatchComponent : public ZrTrainingExerciseComponent
{
public:
    enum EMatchType : u32
    {
        MATCH_3_VS_3 = 0,
        MATCH_5_VS_5 = 1,
        MATCH_11_VS_11 = 2,
    };

    explicit ZrTrainingMatchComponent(u32 matchType = MATCH_3_VS_3);
    ~ZrTrainingMatchComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Nothing while paused; the rounds while a match runs; otherwise the match starts once both sides are complete.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused for a player already in it, while a match runs, for a label other than "Home" or "Away" and for a
    // full side. An away player wears the scrimmage vest; each goes to his side's waiting zone.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 side) override;
    // A running match ends for everybody; the player leaves his side in his training kit.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // Unpaused, the match starts at once when both sides are complete.
    void RestartExercise() override;
    // A running match ends.
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;
    // While a match runs, every player of both sides and the match's ball take the flag too.
    void SetVisible(bool visible) override;

    u32 GetMatchType() const { return m_uMatchType; }
    // 3, 5 or 11.
    u32 GetSideSize() const;
    bool AreSidesComplete() const;
    bool IsRunning() const { return m_bRunning; }
    f32 GetStartTime() const { return m_fStartTime; }
    const std::vector<ZrPlayerBaseEntity*>& GetHome() const { return m_kHome; }
    const std::vector<ZrPlayerBaseEntity*>& GetAway() const { return m_kAway; }
    ZrMatchActivity* GetMatchActivity() const { return m_kMatch.Get(); }
    // Starts the match when nothing stands in the way; false when it did not start (the next update tries again).
    bool StartMatch();
    // Ends a running match and brings every player back; false when there was none or the engine kept it running.
    bool EndMatch();

protected:
    //--- the match engine's side, which tests replace
    // A match activity in the level with the sides' players' ids, started by the level's match manager; null when
    // it refuses.
    virtual ZrRefPtr<ZrMatchActivity> OpenMatch();
    // Stops the match in the match manager; false when it keeps the match running. Its activity stays in the level
    // until the players are back.
    virtual bool CloseMatch(ZrMatchActivity* match);
    // Moves the player between the training activity and the match activity; false when the move fails.
    virtual bool MovePlayer(ZrPlayerBaseEntity* player, ZrMatchActivity* match, bool intoMatch);

private:
    bool IsOnSide(const ZrPlayerBaseEntity* player) const;
    void SendToWaitingZone(ZrPlayerBaseEntity* player, bool home);

    u32 m_uMatchType;
    std::vector<ZrPlayerBaseEntity*> m_kHome;
    std::vector<ZrPlayerBaseEntity*> m_kAway;
    bool m_bRunning = false;
    f32 m_fStartTime = 0.0f;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
};

class ZrTraining3Vs3MatchComponent : public ZrTrainingMatchComponent
{
public:
    ZrTraining3Vs3MatchComponent() : ZrTrainingMatchComponent(MATCH_3_VS_3) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Always the empty label: a small side has no keeper's role.
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity*) const override { return ZrLabel8(); }
};

class ZrTraining5Vs5MatchComponent : public ZrTrainingMatchComponent
{
public:
    ZrTraining5Vs5MatchComponent() : ZrTrainingMatchComponent(MATCH_5_VS_5) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // "Goalkeeping" for a player whose first role is goalkeeper.
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
};

class ZrTraining11Vs11MatchComponent : public ZrTrainingMatchComponent
{
public:
    ZrTraining11Vs11MatchComponent() : ZrTrainingMatchComponent(MATCH_11_VS_11) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
};
