# ZrPreMatchWindowTest: the user's match day with the pre-match panel on ("ZR_GAME_MATCH_PREMATCH_PANEL"), as a
# person meets it in a window of an X server of the test's own. A career's first day is played without a display; the
# person loads its save through the main menu; the match day opens on the panel in the stadium with its three buttons
# (tactics, play, skip); by the keys alone (the focus moved with the arrows, pressed with Return) Skip shows the box
# that confirms it (and that press does not confirm it too), whose Cancel brings the panel back; then by the pointer
# where the buttons are drawn, Skip shows the box again, its Cancel brings the panel back and Play starts the 3D
# match, which runs with the commands bar at the bottom centre. The window's quit request then ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrPreMatchWindowTest.py BTV WORLD GAMEDATA WORK
import os
import shutil
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The commands bar's reading.
install_script(globals(), "ZrMatchCommandsWindowTest.py")

# The panel's and the box's buttons: "Button" (play, confirm) and "ButtonQuiet" (tactics, skip, cancel) of the theme,
# a quiet one also in its focused look.
GREEN, QUIET, QUIET_FOCUSED = (0x2D, 0x6A, 0x4F), (0x26, 0x32, 0x3E), (0x33, 0x41, 0x4F)
SETTINGS = {"ZR_GAME_MATCH_PREMATCH_PANEL": ("bool", "true")}
first_day = {}


def play_first_day(world):
    """The first day without a display; only its save stays, so that the load page lists the match day alone."""
    first_day["slot"] = headless_career(1)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)


def runs(rows, y, colour, least):
    """The centres of the row's runs of a quiet button (of the colour or its focused look) at least that wide, left to
    right."""
    found, x, row = [], 0, rows[y]
    while x < len(row):
        if close(row[x], colour) or close(row[x], QUIET_FOCUSED):
            begin = x
            while x < len(row) and (close(row[x], colour) or close(row[x], QUIET_FOCUSED)):
                x += 1
            if x - begin >= least:
                found.append((begin + x) // 2)
        x += 1
    return found


def panel(rows):
    """The panel's three buttons on one row, a quiet one each side of the green one: their centres, else None."""
    centre = button_centre(rows, GREEN)
    if not centre:
        return None
    x, y = centre
    quiet = runs(rows, y, QUIET, SCREEN_W // 40)
    left = [q for q in quiet if q < x]
    right = [q for q in quiet if q > x]
    if not left or not right:
        return None
    return (left[-1], y), centre, (right[0], y)


def box(rows):
    """The skip box's two buttons on one row: the green confirm and a quiet cancel right of it, alone (no panel)."""
    centre = button_centre(rows, GREEN)
    if not centre:
        return None
    x, y = centre
    quiet = runs(rows, y, QUIET, SCREEN_W // 40)
    if [q for q in quiet if q < x] or not [q for q in quiet if q > x]:
        return None
    return centre, ([q for q in quiet if q > x][0], y)


def click_at(point):
    """The pointer onto the point, pressed and let go, each step read by btv (its frames counted) before the next."""
    xdo("mousemove", str(point[0]), str(point[1]))
    settle(frames=3)
    xdo("mousedown", "1")
    settle(frames=3)
    xdo("mouseup", "1")
    settle(frames=3)


start_session(settings=SETTINGS, prepare=play_first_day)
try:
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    time.sleep(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "main-menu")
    time.sleep(2)
    click("LoadBtn")
    wait_for("load page", lambda r: shows(r, "loadButton1", "Button", dx=720), 30, "load-page")
    time.sleep(1)
    click("loadButton1")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "slot-chosen")
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))

    rows = wait_for("the pre-match panel's three buttons", panel, 240, "prematch")
    tactics, play, skip = panel(rows)
    print("the pre-match panel shows tactics at %s, play at %s and skip at %s" % (tactics, play, skip), flush=True)
    press("Right")
    press("Right")
    press("Return")
    rows = wait_for("the skip box", box, 60, "skip-box")
    confirm, cancel = box(rows)
    print("Skip showed its box: confirm at %s, cancel at %s" % (confirm, cancel), flush=True)
    press("Right")
    press("Return")
    rows = wait_for("the panel back after Cancel", panel, 60, "prematch-again")
    tactics, play, skip = panel(rows)
    print("Cancel brought the panel back", flush=True)
    # The pointer: where the plane draws Skip, then its box's Cancel, then Play.
    click_at(skip)
    rows = wait_for("the skip box after a click on Skip", box, 60, "skip-box-pointer")
    confirm, cancel = box(rows)
    print("a click on Skip showed its box", flush=True)
    click_at(cancel)
    rows = wait_for("the panel back after a click on Cancel", panel, 60, "prematch-pointer")
    tactics, play, skip = panel(rows)
    print("a click on Cancel brought the panel back", flush=True)
    click_at(play)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    rows = wait_for("the 3D match with its commands bar", bar_shown, 300, "match")
    print("Play started the 3D match: the commands bar shows its eight command icons", flush=True)
    if not charge_full(rows):
        fail("the charge bar is not full at the match's start")
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
