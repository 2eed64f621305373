// ZrFxTestDriver: drives an instance as a user and a host would, for tests and tools: pointer and key input at node
// paths, time steps, node read-back, the log of the "0".."4" calls and fscommands the movie made, and the draw list.
// In game mode the pointer goes through the game instead: the driver places the input system's mouse and runs the
// game's passes, whose input router feeds the movie, and the game keeps its own handlers on the instance.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/flash/ZrFxMovieView.h"

#include <functional>
#include <string>
#include <vector>

class ZrFxTestDriver
{
public:
    // The game's side of game mode: the mouse in screen pixels with its left button, and one pass of the game.
    struct GameMode
    {
        std::function<void(f32 x, f32 y, bool leftDown)> m_fnSetMouse;
        std::function<void()> m_fnStep;
        // Turns the wheel for the next pass (notches, negative towards the user); none: no wheel in game mode.
        std::function<void(f32 delta)> m_fnWheel;
    };

    // Installs recording handlers (states 8 and 9) on the view; onCall, when given, answers each call as a host.
    explicit ZrFxTestDriver(ZrFxMovieView* view);
    // Game mode: no handlers of its own (the call log stays empty); pointer input takes the game's road.
    ZrFxTestDriver(ZrFxMovieView* view, GameMode game);
    ~ZrFxTestDriver();

    // Each is false when the path names no node; they return whether the movie handled the last event.
    bool Click(const char* path);
    bool Hover(const char* path);
    bool Press(const char* path);
    bool Release(const char* path);
    bool Drag(const char* from, const char* to);
    bool Wheel(const char* path, f32 delta);
    bool HoverPoint(f32 x, f32 y);
    bool Key(u32 flashKey, u8 specialKeys = 0);
    bool Type(const std::string& utf8);
    void Step(f32 seconds);
    bool Node(const char* path, ZrFxNodeInfo& info) const;

    // "0 [1, 0, \"Menu\", \"\"]" per call, oldest first; Take empties the log.
    const std::vector<std::string>& GetCalls() const { return m_aCalls; }
    std::vector<std::string> TakeCalls();
    const std::vector<std::string>& GetFsCommands() const { return m_aFsCommands; }
    // Displays the movie and returns its draw list's lines.
    std::string DrawList();

    std::function<void(ZrFxMovieView*, const std::string&, const std::vector<ZrFxValue>&)> m_fnOnCall;

private:
    bool Mouse(u32 type, f32 x, f32 y, f32 wheel = 0.0f);
    friend class ZrFxDriverHandler;
    ZrFxMovieView* m_pView;
    std::vector<std::string> m_aCalls;
    std::vector<std::string> m_aFsCommands;
    GameMode m_kGame;
    bool m_bGameMode = false;
    bool m_bLeftDown = false;
};
