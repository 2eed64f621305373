// ZrPitchUtility: the pitches of the match and of training (records by pitch id: centre, corners, goals, boxes,
// penalty spots, the restart point) and the ball-flight records per weather, read from the pitches file. The game
// module creates it at start and destroys it at exit; the screens load the file while they load. The derived points
// are computed once at load, so a lookup is one hash probe. The geometric queries of the match grow here.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "rtti/ZrRttiObject.h"

#include <unordered_map>
#include <unordered_set>

class ZrPath;
class ZrXmlNode;

// One pitch: its names and its points, derived from the few authored dimensions.
struct ZrPitchInfo
{
    // The points in record order; each side block holds SIDE_BLOCK_POINTS of them.
    enum EPoint : u32
    {
        POINT_CENTRE = 0,
        POINT_TOUCH_LINE_A = 1,
        POINT_TOUCH_LINE_B = 2,
        POINT_CORNER_1 = 3,
        POINT_CORNER_2 = 4,
        POINT_CORNER_3 = 5,
        POINT_CORNER_4 = 6,
        POINT_RESTART = 7,
        POINT_SIDE_0 = 8,
        POINT_SIDE_1 = 23,
        POINT_COUNT = 38,
    };
    // Offsets within a side block; "right" as seen from the goal line looking into the pitch.
    enum ESidePoint : u32
    {
        SIDE_GOAL_LINE_CENTRE = 0,
        SIDE_DIRECTION = 1,
        SIDE_RIGHT_POST = 2,
        SIDE_LEFT_POST = 3,
        SIDE_PENALTY_SPOT = 4,
        SIDE_BOX_RIGHT_LINE = 5,
        SIDE_BOX_RIGHT_FRONT = 6,
        SIDE_BOX_LEFT_LINE = 7,
        SIDE_BOX_LEFT_FRONT = 8,
        SIDE_BOX_FRONT_SIX_YARD_LEFT = 9,
        SIDE_BOX_FRONT_SIX_YARD_RIGHT = 10,
        SIDE_SIX_YARD_RIGHT_LINE = 11,
        SIDE_SIX_YARD_RIGHT_FRONT = 12,
        SIDE_SIX_YARD_LEFT_LINE = 13,
        SIDE_SIX_YARD_LEFT_FRONT = 14,
        SIDE_BLOCK_POINTS = 15,
    };
    // The authored dimensions in record order.
    enum EDimension : u32
    {
        BOX_LENGTH = 0,
        BOX_WIDTH,
        SIX_YARDS_BOX_LENGTH,
        SIX_YARDS_BOX_WIDTH,
        WIDTH,
        LENGTH,
        CENTER_CIRCLE_RADIUS,
        ROTATION_DEGREE,
        GOAL_WIDTH,
        GOAL_LENGTH,
        GOAL_HIGH,
        DIMENSION_COUNT,
    };

    const ZrVec3& GetSidePoint(u32 side, u32 offset) const
    {
        return m_akPoints[(side == 0 ? POINT_SIDE_0 : POINT_SIDE_1) + offset];
    }

    ZrLabel8 m_kId;
    ZrString8 m_strName;
    ZrString16 m_strWideName;
    ZrString8 m_strPhysicsScene;
    ZrVec3 m_akPoints[POINT_COUNT];
    f32 m_afDimensions[DIMENSION_COUNT] = {};
};

// Ball-flight parameters of one weather, stored for the pass calculation.
struct ZrPitchWeather
{
    static constexpr u32 VALUE_COUNT = 18;
    static const char16_t* const VALUE_NAMES[VALUE_COUNT];

    ZrLabel8 m_kId;
    f32 m_afValues[VALUE_COUNT] = {};
};

class ZrRttiGenericClass;

class ZrPitchUtility
{
public:
    // Scripts reach the instance and its loading through the descriptor.
    ZR_RTTI_DECLARE_GENERIC_CLASS();

    // Creates the utility when there is none and returns it; null (nothing changed) when one exists.
    static ZrPitchUtility* CreateInstance();
    static void DestroyInstance();
    static ZrPitchUtility* Instance();

    // Empties both tables and reads the file of the path setting; true when the whole file was read. A failed read
    // keeps the records stored before the failing element.
    bool LoadPitches();
    bool LoadPitches(const ZrPath& path);
    // The same over a parsed document (root "config"), last element first.
    bool LoadPitchesRoot(const ZrXmlNode* root);
    // True once a load has run.
    bool IsInitialized() const { return m_bLoaded; }

    // Reads one "pitch" element into out (id, names, derived points); false with one error line.
    static bool ParsePitch(const ZrXmlNode* node, ZrPitchInfo& out);
    static bool ParseWeather(const ZrXmlNode* node, ZrPitchWeather& out);

    // Null for an id not in the table.
    const ZrPitchInfo* FindPitch(ZrLabel8 id) const;
    u32 GetPitchCount() const { return u32(m_kPitches.size()); }
    u32 GetWeatherCount() const { return u32(m_kWeathers.size()); }

    // The first point of the first (A) and of the second (B) side block: the two goal-line centres. An id not in
    // the table answers the origin.
    static const ZrVec3* GetPitchPointA(ZrLabel8 id, const ZrPitchUtility* pitches);
    static const ZrVec3* GetPitchPointB(ZrLabel8 id, const ZrPitchUtility* pitches);
    f32 GetPitchCenterX(ZrLabel8 id) const;
    f32 GetPitchCenterY(ZrLabel8 id) const;
    // The goal lines' coordinate along the length (x on "BigPitch", y elsewhere), sides 0 and 1.
    f32 GetPitchFloatA(ZrLabel8 id) const;
    f32 GetPitchFloatB(ZrLabel8 id) const;
    // The touch lines' coordinate across the width (y on "BigPitch", x elsewhere), lines B and A.
    f32 GetPitchFloatG(ZrLabel8 id) const;
    f32 GetPitchFloatH(ZrLabel8 id) const;
    // The point brought inside the pitch's goal and touch lines by the margin (along x and y on "BigPitch", swapped
    // elsewhere); untouched for an unknown pitch.
    void MoveInside(ZrLabel8 id, ZrVec3& point, f32 margin) const;
    // The front corners of the penalty boxes, right (A) and left (B) as seen from each goal line, sides 0 and 1;
    // the origin for an id not in the table.
    const ZrVec3& GetBoxFrontCornerA0(ZrLabel8 id) const;
    const ZrVec3& GetBoxFrontCornerB0(ZrLabel8 id) const;
    const ZrVec3& GetBoxFrontCornerA1(ZrLabel8 id) const;
    const ZrVec3& GetBoxFrontCornerB1(ZrLabel8 id) const;
    // Nothing for an id not in the table.
    void SetRestartPoint(ZrLabel8 id, const ZrVec3& point);
    // Whether the point (x and y, in the pitch's own turned frame) lies inside the pitch rectangle grown by the
    // margin; a negative margin shrinks it.
    static bool IsInsidePitch(const ZrPitchInfo& pitch, const ZrVec3& point, f32 margin);
    // Behind either goal line by more than the margin (the second side tested first), whatever the distance across.
    static bool IsInsideRestrictedArea(const ZrPitchInfo& pitch, const ZrVec3& point, f32 margin);
    // The same for the penalty box of the side (0 or 1), from its goal line to its front line.
    static bool IsInsideBox(const ZrPitchInfo& pitch, u32 side, const ZrVec3& point, f32 margin);
    // The record of the weather, else that of "normal", else null.
    const ZrPitchWeather* GetWeather(ZrLabel8 id) const;

    // The queries by pitch id. A side flag f true selects side 0 (its goal line, box, spot) and touch line B; false
    // side 1 and touch line A. An id not in the table answers from a zero record and is logged once.
    static f32 DistanceXY(const ZrVec3& a, const ZrVec3& b);
    static f32 SquaredDistanceXY(const ZrVec3& a, const ZrVec3& b);
    // In x and y: 0 <= (p - b).u <= u.u and 0 <= (p - b).v <= v.v with u = a - b, v = c - b.
    static bool IsInsideRectangle(const ZrVec3& b, const ZrVec3& a, const ZrVec3& c, const ZrVec3& p);
    bool IsInsidePitch(ZrLabel8 id, const ZrVec3& p, f32 margin) const;
    bool IsInsideStadium(ZrLabel8 id, const ZrVec3& p) const;
    bool IsInsideBox(ZrLabel8 id, bool f, const ZrVec3& p, f32 margin, bool behind) const;
    bool IsInsideAnyBox(ZrLabel8 id, const ZrVec3& p, f32 margin, bool behind) const;
    bool IsInsideSixYardBox(ZrLabel8 id, bool f, const ZrVec3& p, f32 margin, bool behind) const;
    bool IsInsideAnySixYardBox(ZrLabel8 id, const ZrVec3& p, f32 margin, bool behind) const;
    bool IsInCentralCorridor(ZrLabel8 id, const ZrVec3& p) const;
    // The foot of p on side f's goal line moved d into the pitch / on the selected touch line moved d inward.
    ZrVec3 ProjectOnGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const;
    ZrVec3 ProjectOnTouchLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const;
    // Strictly closer than d to the line, measured in 3D.
    bool IsNearGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const;
    bool IsNearTouchLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const;
    bool IsBeyondGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 m) const;
    bool IsBeyondAnyGoalLine(ZrLabel8 id, const ZrVec3& p, f32 m) const;
    bool IsBeyondTouchLine(ZrLabel8 id, bool f, const ZrVec3& p) const;
    // Moves a point closer than d to a line, or beyond it, onto the line d inside; z stays.
    void ClampInsidePitch(ZrLabel8 id, ZrVec3& p, f32 d) const;
    // 0 in the box the flag's team attacks (side !f) to 7 in its own; a small pitch answers 0, 3, 4 or 7.
    u32 GetPitchZone(ZrLabel8 id, bool f, const ZrVec3& p) const;
    bool IsInZoneZero(ZrLabel8 id, bool f, const ZrVec3& p) const { return GetPitchZone(id, f, p) == 0; }
    bool IsInZoneSeven(ZrLabel8 id, bool f, const ZrVec3& p) const { return GetPitchZone(id, f, p) == 7; }
    bool IsInLowZone(bool f, const ZrVec3& p) const;
    bool IsBeyondGoalLineX(ZrLabel8 id, bool f, const ZrVec3& p) const;
    bool IsShortOfGoal(ZrLabel8 id, bool f, const ZrVec3& p) const;
    f32 GetDistanceFromGoalAxis(ZrLabel8 id, const ZrVec3& p) const;
    f32 GetCentralityFactor(ZrLabel8 id, const ZrVec3& p) const;
    // The whole ball (radius r) crossed side f's goal line between the posts, not above the bar, on the step from
    // previous to current.
    bool HasBallCrossedGoalLine(ZrLabel8 id, bool f, const ZrVec3& current, const ZrVec3& previous, f32 r) const;
    // 0 not heading out through side f's line; else out is the crossing, 1 inside the goal frame, 2 outside.
    u32 IntersectGoalMouth(ZrLabel8 id, const ZrVec3& start, const ZrVec3& direction, bool f, ZrVec3& out) const;
    // The unit direction from the pitch into side f's goal (against that side's direction into the pitch).
    ZrVec3 GetGoalVector(ZrLabel8 id, bool f) const;
    // Restart positions at the ball's radius in height, from the pitch's restart point.
    void GetKickOffPosition(ZrLabel8 id, ZrVec3& out) const;
    void GetPenaltyKickPosition(ZrLabel8 id, bool f, ZrVec3& out) const;
    void GetCornerKickPosition(ZrLabel8 id, ZrVec3& out) const;
    void GetGoalKickPosition(ZrLabel8 id, ZrVec3& out) const;
    void GetThrowInPosition(ZrLabel8 id, ZrVec3& out) const;
    // May move the stored restart point out of a six-yard box onto its line ("BigPitch", f true).
    void GetFreeKickPosition(ZrLabel8 id, bool f, ZrVec3& out);
    // Whether the restart point counts on touch line B's side / at side 0 (ties go to A and to side 1).
    bool IsRestartOnTouchLineB(ZrLabel8 id) const;
    bool IsRestartAtSide0(ZrLabel8 id) const;

private:
    // The record of the id, else the zero record after one log line per id.
    const ZrPitchInfo& Pitch(ZrLabel8 id) const;
    const ZrVec3& BoxFrontCorner(ZrLabel8 id, u32 side, u32 corner) const;

    // Answered for ids not in the table.
    static const ZrVec3 s_kOrigin;

    std::unordered_map<u32, ZrPitchInfo> m_kPitches;
    std::unordered_map<u32, ZrPitchWeather> m_kWeathers;
    mutable std::unordered_set<u32> m_kUnknownIds;
    bool m_bLoaded = false;
};
