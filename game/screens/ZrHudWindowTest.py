# ZrHudWindowTest: the club grounds' HUD and in-game menu as a person uses them, in a window of an X server of the
# test's own. A new career reaches the grounds, where one btv runs the checks of four scripts, each in its turn: the
# president's talk and the monthly report (ZrReportWindowTest), the keys' focus (ZrFocusWindowTest), the in-game
# menu's column and save page (ZrInGameMenuWindowTest), then the HUD's own, which end the day. The HUD's: the
# planner button is live and opens the coming matches (the slots hold the coming matches, with their competitions);
# Escape opens the in-game menu over the grounds and Escape
# closes it again; fast forward (quickened by the test's settings) runs the day: the day bar fills, a tip shows its
# box and its Cancel brings the HUD back, the evening comes (the bar afresh) and at midnight the day ends by itself:
# its save is written anew, whole, with no half-written file left beside it. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrHudWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
ZrWindowTestSupport.install_script(globals(), "ZrReportWindowTest.py")
ZrWindowTestSupport.install_script(globals(), "ZrFocusWindowTest.py")
ZrWindowTestSupport.install_script(globals(), "ZrInGameMenuWindowTest.py")

# The HUD's stage is the window's size: its layout rectangles are screen pixels.
hud_gfx = os.path.join(GAMEDATA, "Flash", "GuiHUDPhaseControl.gfx")
BAR_BACK = (0x1E, 0x3A, 0x5F)
TEXT = (0xD5, 0xDC, 0xE2)
# The slot panels' fill, nearly opaque over the grounds.
PANEL = (27, 38, 47)


def hud_click(name):
    x, y, w, h = layout_rect(hud_gfx, name)
    # The pointer stays over the button for frames btv has run (its arrival and the click read), not a time.
    xdo("mousemove", str(int(x + w / 2)), str(int(y + h / 2)))
    settle()
    xdo("click", "1")
    # Away again, so that the button's over colour does not stay.
    settle()
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 2))


def hud_ink(rows, name):
    x, y, w, h = (int(v) for v in layout_rect(hud_gfx, name))
    return sum(1 for j in range(y + 2, y + h - 2) for i in range(x + 2, x + w - 2) if close(rows[j][i], TEXT, 60))


def planner_shown(rows):
    """The four slot panels show: their left edges in the theme panel's border, which is opaque, and their margins
    near the panel's fill, which lets a tenth of the grounds through (a bright building button behind a slot moves
    it by about 20)."""
    border = style_colours("Panel")["border"]
    points = []
    for n in range(1, 5):
        x, y, w, h = (int(v) for v in layout_rect(hud_gfx, "panel%d" % n))
        points += [(x, x + 2, y + k) for k in range(4, h - 4, 8)]
    shown = sum(1 for edge, margin, y in points if close(rows[y][edge], border, 8) and close(rows[y][margin], PANEL, 24))
    return shown >= len(points) * 3 // 4


def bar_share(rows):
    """The day bar's filled share: the pixels of its middle row that are not its background."""
    x, y, w, h = (int(v) for v in layout_rect(hud_gfx, "IndicatorBlue"))
    row = rows[y + h // 2]
    return sum(1 for i in range(x + 1, x + w - 1) if not close(row[i], BAR_BACK, 12)) / float(w - 2)


def hud_checks():
    """On the grounds after walk_to_grounds: the planner, Escape's menu, then the day run by fast forward to its
    save."""
    buttons = style_colours("Button")
    rows = wait_for("the HUD's buttons", hud_shown, 60, "hud")
    print("the HUD shows over the grounds; day bar at %.2f" % bar_share(rows), flush=True)

    # The planner: its button is live (it is disabled when nothing lies ahead) and opens the coming matches; the
    # bottom slot holds the first one, with its competition's name.
    x, y = hud_point("TimeControlButton")
    if not hud_button_live(rows, "TimeControlButton"):
        fail("the planner's button is disabled at the season's start (colour %s)" % (rows[y][x],))
    hud_click("TimeControlButton")
    rows = wait_for("the planner's slots", lambda r: planner_shown(r) and
                    all(hud_ink(r, "PlannerSingleLine%d" % n) >= 30 for n in range(1, 5)), 30, "planner")
    print("the planner shows its four slots: %d ink pixels in the bottom one's competition" %
          hud_ink(rows, "PlannerSingleLine4"), flush=True)
    hud_click("TimeControlButton")
    wait_for("the planner closed", lambda r: not planner_shown(r), 30, "planner-closed")

    # Escape opens the in-game menu over the grounds (its button column in the theme's colours), Escape closes it.
    game_wait(2)
    press("Escape")
    rows = wait_for("in-game menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 30, "menu")
    inked(rows, "LoadBtn", buttons["text"])
    print("Escape opened the in-game menu", flush=True)
    game_wait(2)
    press("Escape")
    wait_for("the grounds again", lambda r: not shows(r, "LoadBtn", "Button", ("fill", "over")) and hud_shown(r), 30,
             "menu-closed")
    print("Escape closed it", flush=True)

    # Fast forward runs the day: the bar fills; a tip that comes is read and closed with its Cancel, which gives the
    # HUD back; the evening's phase starts the bar afresh; at midnight the day ends by itself and writes its save.
    before = save_times()
    start = bar_share(shot("before-day"))
    hud_click("FastBtn")
    most, tips, share, evening = start, 0, start, False
    limit = guard(1000)
    while True:
        time.sleep(3)
        if btv.poll() is not None:
            fail("btv ended with %d while the day ran; see %s" % (btv.returncode, log.name))
        saved = {f: t for f, t in save_times().items() if before.get(f) != t}
        # The footer is written last: the save is whole once it is written anew.
        if any(os.path.basename(f) == "4135FBA4.DAT" for f in saved):
            break
        if limit.expired():
            fail("the day did not end with a save (%s; bar from %.2f up to %.2f, now %.2f; evening %s)" %
                 (limit.tell(), start, most, share, evening))
        rows = shot("day")
        if tip_shown(rows):
            tips += 1
            close_tip()
            print("a tip showed its box; its Cancel gave the HUD back", flush=True)
            # The tip set the time back to its normal speed.
            hud_click("FastBtn")
            continue
        if not hud_shown(rows):
            continue
        share = bar_share(rows)
        most = max(most, share)
        if most > start + 0.2 and share < most - 0.3:
            evening = True
    # Every file of the slot is written by then (its files and their times stand still over a few frames); no staged
    # or half-written file stays beside it.
    limit = guard(120)
    seen = None
    while seen != save_times():
        if limit.expired():
            fail("the day's save folders kept changing (%s)" % limit.tell())
        seen = save_times()
        settle(frames=10)
        game_wait(1)
    saved = {f: t for f, t in save_times().items() if before.get(f) != t}
    if not evening:
        fail("the day ended before its evening (bar from %.2f up to %.2f)" % (start, most))
    for folder in saves():
        for name in os.listdir(folder):
            if name.endswith(".tmp") or name.startswith("~"):
                fail("a half-written file %s stays in %s" % (name, folder))
    shot("day-ended")
    if btv.poll() is not None:
        fail("btv ended with %d after the day's save; see %s" % (btv.returncode, log.name))
    print("fast forward ran the day: bar %.2f -> %.2f, the evening afresh, then the day ended by itself at midnight; "
          "%d save files written anew; %d tips" % (start, most, len(saved), tips), flush=True)


def check(what, checks):
    """One script's checks in the shared walk; a failure's line says whose it is."""
    print("== %s" % what, flush=True)
    started = time.time()
    checks()
    print("== %s: passed in %.0f s" % (what, time.time() - started), flush=True)


# Fast forward at six times its usual speed: the day's clock runs to midnight in about a minute where the frames keep
# up, in the same sub-steps of the world, and every poll below still sees the bar between its phases.
HUD_SETTINGS = dict(WALK_SETTINGS, ZR_GAME_PHASECONTROLLER_FASTFORWARDSPEED=("uint", "48"))
start_session(settings=HUD_SETTINGS)
try:
    walk_to_grounds()
    # The talk first: it reads the grounds' starting view, which its Goodbye gives back.
    check("the president's talk and the monthly report", report_checks)
    check("the keys' focus on the grounds", focus_checks)
    check("the in-game menu", in_game_menu_checks)
    check("the HUD", hud_checks)
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
