// ZrJournalistAnimationComponent: a press-conference cameraman's person animation, which aims his camcorder at
// whoever speaks: a requested angle is cut into ZR_CAMERAMAN_ROTATION_STEPS steps a side, and each change of step
// plays the part of a turn file that ends at that step's pose. The big camcorder turns to both sides, the small one
// to one. Until the sequences land, each play is kept (file, start, length) for the sequences to run.
#pragma once

#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <map>
#include <string>
#include <vector>

class ZrJournalistAnimationComponent : public ZrPersonAnimationComponent
{
public:
    enum ECamcorder : u32
    {
        CAMCORDER_NONE = 0,
        CAMCORDER_BIG = 1,   // "use camcoder"
        CAMCORDER_SMALL = 2, // "use small camcoder"
    };
    // One play of a turn file: from start seconds, for length seconds (-1: the whole file).
    struct Play
    {
        std::string m_strFile;
        f32 m_fStart;
        f32 m_fLength;
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The step of an angle for a camcorder: ceil(angle / step - 0.5), within -N..N (the small one 0..N).
    static i32 StepOfAngle(f32 angle, bool small);
    static f32 GetStepAngle();

    // Aims the camcorder; enters its state first when not in it. False, doing nothing, while the animation is busy
    // or when its person is no man (a component without a person owner has no one to ask).
    bool AimBig(f32 angle) { return MayAim() && Aim(angle, CAMCORDER_BIG); }
    bool AimSmall(f32 angle) { return MayAim() && Aim(angle, CAMCORDER_SMALL); }
    // The camcorder state's update: a pending leave ends the state; a pending second half of a turn is played once
    // its time has come.
    void UpdateCamcorderState();
    // The person animation's step, then the camcorder state's update on the step's time.
    void Update(ZrUpdateContext& context) override;
    void RequestLeave() { m_bLeaveRequested = true; }

    // The component's animation clock (seconds).
    void SetAnimationTime(f32 now) { m_fNow = now; }
    // A turn file's length in seconds at its own frequency, as the sequences read it; 0 until told.
    void SetTurnFileLength(const char* file, f32 seconds) { m_kLengths[file] = seconds; }

    i32 GetStep() const { return m_iStep; }
    u32 GetCamcorder() const { return m_eCamcorder; }
    const std::vector<Play>& GetPlays() const { return m_kPlays; }
    u32 GetStops() const { return m_uStops; }

private:
    bool MayAim() const;
    bool Aim(f32 angle, u32 camcorder);
    void PlayFile(const char* file, f32 start, f32 length);
    f32 LengthOf(const std::string& file) const;
    // Where the playing turn is in its file now.
    f32 CurrentTurnTime() const;

    u32 m_eCamcorder = CAMCORDER_NONE;
    i32 m_iStep = 0;
    f32 m_fNow = 0.0f;
    f32 m_fTurnStart = 0.0f;
    f32 m_fPendingTurn = 0.0f;
    bool m_bLeaveRequested = false;
    std::vector<Play> m_kPlays;
    u32 m_uStops = 0;
    std::map<std::string, f32> m_kLengths;
};
