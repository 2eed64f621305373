// ZrGuiMatchRadar: the layout of the small top-down view of the pitch in a corner of the match screen: its rectangle
// and frame as fractions of the window, computed once per attach to keep the pitch's proportions, the colours, the
// marker sizes, and the teams and ball it shows. The camera manager owns it and shows it through its running flag.
// It draws through an overlay movie of shapes (frame, pitch, 22 player markers, ball) whose rectangles it sets each
// step, mapping the pitch's coordinates linearly into its rectangle.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrBallEntity;
class ZrFlashOverlayMovie;
class ZrTeamComponent;

class ZrGuiMatchRadar : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // x, y, width, height as fractions of the window.
    struct Rectangle
    {
        f32 m_fX = 0.0f;
        f32 m_fY = 0.0f;
        f32 m_fWidth = 0.0f;
        f32 m_fHeight = 0.0f;
    };

    // The movie's shapes: the frame, the pitch, the home then the away markers, the ball.
    enum EShape : u32
    {
        SHAPE_FRAME = 0,
        SHAPE_PITCH = 1,
        SHAPE_HOME_FIRST = 2,
        SHAPE_AWAY_FIRST = 13,
        SHAPE_BALL = 24,
        MARKERS_PER_TEAM = 11,
    };

    ZrGuiMatchRadar();
    ~ZrGuiMatchRadar() override;

    // The layout from the match pitch and the window, then the match activity's teams and ball.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Places the markers of the players on the pitch and of the ball.
    void Update(ZrUpdateContext& context) override;

    // Shows or hides the drawn radar (the manager's radar flag); attached without a Flash manager nothing is drawn.
    void SetMovieShown(bool shown);
    // The radar is a part of the HUD: while the match's windows are hidden (a replay, a camera cut) it is not drawn,
    // whatever its running flag; on by default, so a radar without the match's windows draws by its flag alone.
    void SetHudShown(bool shown);
    bool IsHudShown() const { return m_bHudShown; }
    // Whether the radar is drawn: its running flag with the HUD shown.
    bool IsDrawn() const { return IsRunning() && m_bHudShown; }
    ZrFlashOverlayMovie* GetMovie() const { return m_pMovie; }
    // A point of the pitch (ground plane x, y) as a point of the window (fractions, y down), inside the radar's
    // rectangle for a point on the pitch: the first goal line on the left, the pitch's left touch line (seen from
    // it) at the top.
    void MapToWindow(const ZrVec3& point, f32& x, f32& y) const;
    // Draws the frame and the pitch, then a marker at a pitch point (a home or away player's slot 0-10, or the ball).
    void DrawBackground();
    void DrawMarker(u32 shape, const ZrVec3& point);
    void HideMarker(u32 shape);

    // The window's width over its height at the next attach; 0 (the default) reads the renderer's, 16:9 without one.
    void SetWindowAspect(f32 aspect) { m_fWindowAspect = aspect; }
    // The window's size in pixels, over which the movie's stage is stretched at the next attach (so the layout's
    // fractions are fractions of the window); 0 reads the renderer manager's screen, and without one the movie
    // keeps its own size.
    void SetWindowSize(u32 width, u32 height)
    {
        m_uWindowWidth = width;
        m_uWindowHeight = height;
    }
    // The pitch's size when the level's match has no known pitch (105 x 68 by default).
    void SetPitchSize(f32 length, f32 width);
    // The layout for a pitch aspect (length over width) and a window aspect (width over height).
    void ComputeLayout(f32 pitchAspect, f32 windowAspect);

    const Rectangle& GetRadarRectangle() const { return m_kRadar; }
    const Rectangle& GetFrameRectangle() const { return m_kFrame; }
    f32 GetPitchAspect() const { return m_fPitchAspect; }
    f32 GetPlayerMarkerSize() const { return m_fPlayerMarkerSize; }
    f32 GetBallMarkerSize() const { return m_fBallMarkerSize; }
    const ZrColorAlpha& GetFrameColour() const { return m_kFrameColour; }
    const ZrColorAlpha& GetPitchColour() const { return m_kPitchColour; }
    const ZrColorAlpha& GetHomeColour() const { return m_kHomeColour; }
    const ZrColorAlpha& GetAwayColour() const { return m_kAwayColour; }
    const ZrColorAlpha& GetBallColour() const { return m_kBallColour; }
    ZrTeamComponent* GetHomeTeam() const { return m_pHomeTeam; }
    ZrTeamComponent* GetAwayTeam() const { return m_pAwayTeam; }
    ZrBallEntity* GetBall() const { return m_pBall; }

private:
    void FitMovieToWindow();
    bool Place(u32 shape, const Rectangle& rect, const ZrColorAlpha& colour);

    ZrFlashOverlayMovie* m_pMovie = nullptr;
    bool m_bHudShown = true;
    ZrVec3 m_vPitchCentre{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vPitchDirection{1.0f, 0.0f, 0.0f}; // from the first goal line to the second, level, unit
    f32 m_fPitchAspect = 0.0f;
    f32 m_fPitchLength = 105.0f;
    f32 m_fPitchWidth = 68.0f;
    f32 m_fWindowAspect = 0.0f;
    u32 m_uWindowWidth = 0;
    u32 m_uWindowHeight = 0;
    f32 m_fWindowUsed = 0.0f; // the window aspect of the last attach
    Rectangle m_kFrame;
    ZrColorAlpha m_kFrameColour{0.0f, 0.8f, 0.0f, 0.2f};
    Rectangle m_kRadar;
    ZrColorAlpha m_kPitchColour{0.0f, 0.8f, 0.0f, 0.3f};
    ZrTeamComponent* m_pHomeTeam = nullptr;
    ZrColorAlpha m_kHomeColour{0.8f, 0.0f, 0.0f, 0.5f};
    ZrTeamComponent* m_pAwayTeam = nullptr;
    ZrColorAlpha m_kAwayColour{0.0f, 0.0f, 0.8f, 0.5f};
    f32 m_fPlayerMarkerSize = 0.0f;
    ZrBallEntity* m_pBall = nullptr;
    ZrColorAlpha m_kBallColour{0.9f, 0.9f, 0.9f, 0.5f};
    f32 m_fBallMarkerSize = 0.0f;
};
