// ZrInputScript: a person's session written as lines of actions on named widgets and keys (a test hook, the option
// "--input-script"): the reader of the lines, and the player that feeds them, frame by frame, to the input door as
// the devices would deliver them, so that one script plays the same session in a window and on the recording device.
#pragma once

#include "platform/ZrTypes.h"

#include <string>
#include <vector>

class ZrEventMessage;

// The script's text, one action a line ('#' starts a comment, blank lines are skipped). A line may begin with a
// stamp "+<seconds>": the game seconds to let pass after the previous action is done before this one starts.
//   click <movie>/<widget>   the widget's centre pointed at, the left button pressed and released there; waits until
//                            the widget shows in a shown movie (<movie> is its file's name without folder or type)
//   key <name>               a key pressed and released ("KEY_RETURN", or "RETURN": the triggers file's names)
//   type <text>              the text as typed characters (UTF-8, the rest of the line)
//   wait-for <movie>/<widget> until the widget shows
//   dismiss <movie>/<widget> from then on the widget is clicked whenever it shows between actions (a tip's box)
//   wait <seconds>           game seconds
//   wait-day                 until the next club day or match day has begun
//   key-until-day <name>     the key pressed every REPEAT_SECONDS game seconds until the next day has begun (a day
//                            of several phases ends after as many phase skips)
//   quit                     the application asked to quit (the script's end asks it too)
//   click-at <place>         a place of the shown level pointed at through its camera and clicked as a widget is;
//                            waits until the place shows on the screen (a person walking: the pointer follows him)
//   point-at <place>         the pointer moved onto the place and left there, nothing pressed
// A place is "<x> <y> <z>" (metres in the level), or an entity's name, "<name> <dx> <dy> <dz>" for a point that far
// from where he stands, or "<parent>/<name>" for one his parent holds; a name's last '*' matches any rest
// ("SuperDefuseBombExercise_Id*/TrainingExerciseHotSpot01").
// A scripted run advances by fixed update steps, loads the interfaces' pages at once instead of on workers (the game
// application's part), and the recording device takes the window's shape, so that a script plays the same game hours
// and pixels in a window and without one, on an idle machine or a loaded one.
class ZrInputScript
{
public:
    enum EAction : u32
    {
        ACTION_CLICK = 0,
        ACTION_KEY = 1,
        ACTION_TYPE = 2,
        ACTION_WAIT = 3,
        ACTION_WAIT_DAY = 4,
        ACTION_QUIT = 5,
        ACTION_WAIT_FOR = 6,
        ACTION_DISMISS = 7,
        ACTION_KEY_UNTIL_DAY = 8,
        ACTION_CLICK_AT = 9,
        ACTION_POINT_AT = 10,
    };
    // Game seconds between the presses of a key-until-day.
    static constexpr f32 REPEAT_SECONDS = 3.0f;
    // Bounds of outside input.
    static constexpr u32 MAX_LINE = 512;
    static constexpr u32 MAX_STEPS = 4096;
    static constexpr u32 MAX_BYTES = MAX_LINE * MAX_STEPS;
    static constexpr f32 MAX_SECONDS = 3600.0f;
    static constexpr f32 MAX_METRES = 100000.0f;

    struct Step
    {
        EAction m_eAction = ACTION_WAIT;
        f32 m_fDelay = 0.0f; // the stamp, or a wait's length
        std::string m_strMovie;
        std::string m_strWidget;
        u32 m_uKey = 0;
        std::string m_strText;
        // A place: the entity's name or path (empty: the point itself), and the point or the offset from him.
        std::string m_strPlace;
        f32 m_afPlace[3] = {0.0f, 0.0f, 0.0f};
        u32 m_uLine = 0; // 1-based, for the lines that report a step
    };

    // Reads the text; every bad line gets one log line with its number and reason. False when a line was bad, the
    // text is too long or holds no action; the steps are then empty.
    bool Parse(const char* text, u32 length, const char* source);
    // Parse of a file's bytes; false (logged) when it cannot be read.
    bool Load(const char16_t* path);
    const std::vector<Step>& GetSteps() const { return m_aSteps; }
    // The reason of one line, empty when it is good; *step receives the action (none for a comment or blank line).
    static std::string ParseLine(const char* line, u32 length, Step* step, bool* hasAction);

private:
    std::vector<Step> m_aSteps;
};

// Plays a script: Update runs once a frame before the input devices are read. A click points the cursor at the
// widget, then presses and releases the left button, each a few frames apart (a frame sees each edge); a key goes
// down and up the same way. A widget that does not show within the wait's bound ends the run as failed.
class ZrInputScriptPlayer
{
public:
    // Frames an action waits for its widget before the run fails; frames between the pointer's moves and edges.
    static constexpr u32 WAIT_FRAMES = 20000;
    static constexpr u32 EDGE_FRAMES = 3;

    explicit ZrInputScriptPlayer(const ZrInputScript& script);
    ~ZrInputScriptPlayer();
    ZrInputScriptPlayer(const ZrInputScriptPlayer&) = delete;
    ZrInputScriptPlayer& operator=(const ZrInputScriptPlayer&) = delete;

    // seconds: the game time the previous frame ran; loading: a screen loads, so frames pass without the interfaces
    // moving on (undrawn frames pass in microseconds) and do not count against a widget's wait.
    void Update(f32 seconds, bool loading = false);
    bool IsFinished() const { return m_uStep >= m_aSteps.size(); }
    bool HasFailed() const { return m_bFailed; }
    u32 GetStepIndex() const { return m_uStep; }
    u32 GetDaysBegun() const { return m_uDaysBegun; }

    // Where a movie's widget stands for the pointer, in client pixels: a shown movie whose file is named so, holding
    // a shown node of that path or name (and enabled, when asked); false when none shows now. The interfaces' layer
    // fills it when it starts; none: no widget is ever found.
    using FindWidgetFunction = bool (*)(const std::string& movie, const std::string& widget, f32* x, f32* y,
                                        bool enabled);
    static FindWidgetFunction s_pFindWidget;
    // " name name ..." of the shown movies, for the line of a widget that never showed.
    using DescribeMoviesFunction = std::string (*)();
    static DescribeMoviesFunction s_pDescribeMovies;
    // Where a place of the shown level stands for the pointer, in client pixels: the entity of that name or path
    // (empty: the point alone) moved by the point, seen through the level's camera; false when no level shows it
    // now (no such entity, behind the camera or outside the screen). The level's picking fills it.
    using FindPlaceFunction = bool (*)(const std::string& place, const f32 point[3], f32* x, f32* y);
    static FindPlaceFunction s_pFindPlace;

private:
    // A press in progress: its stage (0 waiting for the widget or the first edge), frames since it began and since
    // its last edge.
    struct Press
    {
        u32 m_uStage = 0;
        u32 m_uFrames = 0;
        u32 m_uEdgeFrames = 0;
    };
    bool UpdateClick(const ZrInputScript::Step& step, Press& press);
    // Where the step's widget or place stands now, in client pixels; false when it does not show.
    bool Locate(const ZrInputScript::Step& step, f32* x, f32* y) const;
    // The line of a widget or place that never showed.
    static std::string Describe(const ZrInputScript::Step& step);
    bool UpdateKey(const ZrInputScript::Step& step, Press& press);
    static void TypeText(const std::string& text);
    // A standing dismissal's click in progress, or one begun now: true while it holds the frame.
    bool UpdateStanding();
    void Next();
    void Fail(const ZrInputScript::Step& step, const std::string& reason);
    void Subscribe(bool subscribe);
    static void OnDayBegun(void* object, const ZrEventMessage& message);

    std::vector<ZrInputScript::Step> m_aSteps;
    u32 m_uStep = 0;
    // Game seconds since the step began (its stamp's wait).
    f32 m_fElapsed = 0.0f;
    Press m_kState;
    // Game seconds since a key-until-day's last press.
    f32 m_fSincePress = 0.0f;
    bool m_bPressed = false;
    bool m_bStamped = false;
    // The widgets clicked whenever they show, and the one being clicked (-1 none).
    std::vector<ZrInputScript::Step> m_aStanding;
    i32 m_iStanding = -1;
    Press m_kStandingPress;
    u32 m_uDaysBegun = 0;
    u32 m_uDaysAtStep = 0;
    bool m_bSizeChecked = false;
    bool m_bSubscribed = false;
    bool m_bFailed = false;
    bool m_bLoading = false;
};
