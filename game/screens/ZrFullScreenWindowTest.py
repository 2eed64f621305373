# ZrFullScreenWindowTest: btv's window changed as a person changes it, in an X server of the test's own (no window
# manager) whose screen is larger than the window. The window starts centred. Settings -> Video: the resolution rows
# show their sizes (the window sizes under the screen's; ticked full screen, the screen's own mode); that mode
# confirmed and kept: btv's window covers the whole screen (the four corners and the edges show the game's frame, not
# black) and the hub is drawn there, fitted, its label text intact (the device's back buffer made anew through the
# device reset); the video page opens by a click at the new size; full screen unticked, 1280 x 720 confirmed: a
# centred window once more, drawn, the screen's corners black again. Then the window is resized to 800 x 600 and
# back, drawn after each. Then btv starts again with its full-screen option: the whole screen is drawn from the first
# frame and the menu answers the pointer there. No error line comes. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrFullScreenWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1600, 900
WINDOW_W, WINDOW_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The stage is fitted into btv's window wherever the window lies.
to_screen = to_window
window = (0, 0, WINDOW_W, WINDOW_H)


def full_window():
    """btv's own window when it covers the whole screen: (0, 0, width, height), else None."""
    root = subprocess.run(["xdotool", "search", "--maxdepth", "0", "--name", ".*"], env=env, capture_output=True,
                          text=True).stdout.split()
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=env, capture_output=True,
                           text=True).stdout.split()
    for wid in found:
        if wid in root:
            continue
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                               text=True).stdout
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        if (int(values.get("X", -1)), int(values.get("Y", -1)), int(values.get("WIDTH", 0)),
                int(values.get("HEIGHT", 0))) == (0, 0, SCREEN_W, SCREEN_H):
            return 0, 0, SCREEN_W, SCREEN_H
    return None


def drawn(rows):
    """The settings hub in the window as it now lies: its video button in the theme's colours with its label's ink
    (the font's texture), over a frame drawn whole (lit and varied across the window)."""
    left, top, width, height = window
    frame = [(x, y) for x in range(left + 8, left + width - 8, 24) for y in range(top + 8, top + height - 8, 24)]
    return shows(rows, "SettingsVideoButton", "Button", ("fill", "over")) and \
        inked_count(rows, "SettingsVideoButton") >= 30 and lit(rows, frame)


def inked_count(rows, name, style="Button"):
    ink = style_colours(style)["text"]
    x0, y0, w, h = node_rect(name)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    return sum(1 for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3) if close(rows[y][x], ink, 60))


def corners_drawn(rows):
    """The screen's four corners (and a band along each edge) show the game's frame, not the X server's black."""
    band = [(x, y) for x in range(2, SCREEN_W - 2, 40) for y in (2, SCREEN_H - 3)] + \
        [(x, y) for x in (2, SCREEN_W - 3) for y in range(2, SCREEN_H - 2, 40)]
    corners = [(2, 2), (SCREEN_W - 3, 2), (2, SCREEN_H - 3), (SCREEN_W - 3, SCREEN_H - 3)]
    return all(sum(rows[y][x]) > 30 for x, y in corners) and sum(1 for x, y in band if sum(rows[y][x]) > 30) == len(band)


def video_page(rows, rows_shown):
    """The video page with its first rows' sizes written in them (the caption's ink inside each row)."""
    return shows(rows, "ResolutionCheck1", "ButtonQuiet", ("fill", "over", "selected")) and \
        all(inked_count(rows, "ResolutionCheck%d" % i, "ButtonQuiet") >= 30 for i in range(1, rows_shown + 1))


def click_settled(name):
    """A click after the pointer has rested on the node for a few of the full screen's slower frames, so that the
    button is under the pointer before it is pressed."""
    x, y = node_centre(name)
    for dx in (0, 3):
        xdo("mousemove", str(x + dx), str(y))
        game_wait(0.8)
    xdo("click", "1")


def check_saved(full, width, height):
    """The settings file holds the mode, written whole (no temporary file left beside it)."""
    found = [os.path.join(folder, "AudioVideo.xml") for folder, _, files in os.walk(os.path.join(WORK, "home"))
             if "AudioVideo.xml" in files]
    if len(found) != 1:
        fail("no single settings file in %s: %s" % (WORK, found))
    text = open(found[0], encoding="utf-8-sig").read()

    def value(name):
        match = re.search(r'<symbol name="%s" type="\w+">\s*([^<\s]*)\s*<' % name, text)
        return match.group(1) if match else None
    saved = (value("ZR_RENDERER_FULLSCREEN"), value("ZR_RENDERER_SCREEN_WIDTH"), value("ZR_RENDERER_SCREEN_HEIGHT"))
    if saved != (("true" if full else "false"), str(width), str(height)):
        fail("the settings file holds %s, not the mode chosen" % (saved,))
    leftovers = [name for name in os.listdir(os.path.dirname(found[0])) if name != "AudioVideo.xml" and
                 name.startswith("AudioVideo")]
    if leftovers:
        fail("files left beside the settings: %s" % leftovers)


def error_lines():
    return [line for line in open(log.name, errors="replace").read().splitlines()
            if "ERROR" in line or line.startswith("btv: ") or "Cannot recreate" in line]


def wait_geometry(what, find, seconds=60):
    """Polls the window's place without screenshots (each takes seconds): a new full screen's keep question counts
    down meanwhile."""
    global window
    deadline = time.time() + seconds
    while True:
        time.sleep(0.3)
        if btv.poll() is not None:
            fail("btv ended with %d on the change to %s; see %s" % (btv.returncode, what, log.name))
        found = find()
        if found:
            window = found
            return found
        if time.time() > deadline:
            shot(what.replace(" ", "-") + "-not-reached")
            fail("btv's window did not become %s within %d s (it is %s)" % (what, seconds, btv_window()))


def centred_window():
    found = btv_window()
    if found and found[:2] == ((SCREEN_W - found[2]) // 2, (SCREEN_H - found[3]) // 2):
        return found
    return None


start_session(size=(WINDOW_W, WINDOW_H))
try:
    wait_window((WINDOW_W, WINDOW_H), 120)
    if window[:2] != ((SCREEN_W - WINDOW_W) // 2, (SCREEN_H - WINDOW_H) // 2):
        fail("the window does not start centred: %s" % (window,))
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "SettingsBtn", "Button"), 60, "main-menu")
    game_wait(2)
    click("SettingsBtn")
    wait_for("settings hub", lambda r: drawn(r), 30, "settings-hub")
    print("the settings hub is drawn in a %dx%d window" % window[2:], flush=True)

    # Windowed, the rows list the window sizes under the screen's: five on this screen, each with its size.
    click("SettingsVideoButton")
    wait_for("video page with its rows' sizes", lambda r: video_page(r, 5), 30, "windowed-video-page")
    game_wait(1)
    # Full screen lists the screen's own mode.
    click("FullscreenCheck")
    # Under load the page may show its first row's new text a frame before it hides the second row. The hidden row
    # is told by its caption's ink: the translucent panel over the moving stadium can match a row's fill colour.
    wait_for("the full-screen mode's row alone (a screen of one mode)",
             lambda r: video_page(r, 1) and inked_count(r, "ResolutionCheck2", "ButtonQuiet") < 30,
             20, "full-screen-rows")
    click("ResolutionCheck1")
    game_wait(1)
    shot("full-screen-chosen")
    click("confirmButton")
    started = time.time()
    wait_geometry("full screen", full_window)
    # A new full screen asks whether to keep it (the question came with the change): kept at once, by a click at the
    # full screen's own scale, before its countdown runs out.
    covered = time.time() - started
    click_settled("popupConfirmBtn")
    print("full screen %.1f s after Confirm, kept %.1f s after it" % (covered, time.time() - started), flush=True)
    rows = wait_for("the settings hub over the whole screen", lambda r: drawn(r) and corners_drawn(r), 60,
                    "full-screen")
    check_saved(True, SCREEN_W, SCREEN_H)
    print("full screen: btv's window is %dx%d at %d,%d, the hub drawn to the corners" % (window[2:] + window[:2]),
          flush=True)

    # The menu answers the pointer at the new size: the video page opens, and back to a window of 1280 x 720.
    click_settled("SettingsVideoButton")
    wait_for("video page in full screen", lambda r: video_page(r, 1), 30, "full-screen-video-page")
    game_wait(1)
    click_settled("FullscreenCheck")
    wait_for("the window sizes' rows", lambda r: video_page(r, 5), 20, "windowed-rows")
    click_settled("ResolutionCheck3")
    game_wait(1)
    shot("windowed-chosen")
    click_settled("confirmButton")
    wait_geometry("a centred window", lambda: centred_window() if (centred_window() or (0, 0, 0, 0))[2:] ==
                  (WINDOW_W, WINDOW_H) else None)
    rows = wait_for("the settings hub in the window again", drawn, 60, "windowed")
    if corners_drawn(rows):
        fail("the screen's corners are still drawn in a window of %dx%d" % window[2:])
    print("windowed: btv's window is %dx%d at %d,%d and the hub is drawn" % (window[2:] + window[:2]), flush=True)
    click("SettingsVideoButton")
    wait_for("video page in the window", lambda r: video_page(r, 5), 30, "window-video-page")
    click("backButton")
    wait_for("the settings hub after Back", drawn, 30, "window-back")

    check_saved(False, WINDOW_W, WINDOW_H)

    # A window resized by hand and back: the interface is fitted and drawn in each size.
    wid = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Btv"], env=env, capture_output=True,
                         text=True).stdout.split()[0]
    for size in ((800, 600), (WINDOW_W, WINDOW_H)):
        xdo("windowsize", wid, str(size[0]), str(size[1]))
        wait_window(size, 30)
        rows = wait_for("the hub drawn at %dx%d" % size, drawn, 60, "resized-%dx%d" % size)
        print("resized to %dx%d: drawn" % size, flush=True)

    errors = error_lines()
    if errors:
        fail("error lines in btv's output: %s" % errors[:5])
    end_session()

    # Started full screen by its option: the window covers the screen from the first frame, the frame made at the
    # size it covers, and the pointer reaches the menu there.
    first = WORK
    WORK = first + "-started"
    window = (0, 0, WINDOW_W, WINDOW_H)
    start_session(["--fullscreen"], size=(WINDOW_W, WINDOW_H))
    wait_geometry("full screen from the start", full_window, 120)
    wait_for("language question over the whole screen", lambda r: shows(r, "LanguageConfirmButton", "Button") and
             corners_drawn(r), 240, "language")
    game_wait(2)
    click_settled("LanguageConfirmButton")
    wait_for("main menu over the whole screen", lambda r: shows(r, "SettingsBtn", "Button") and corners_drawn(r), 60,
             "main-menu")
    click_settled("SettingsBtn")
    wait_for("settings hub over the whole screen", lambda r: drawn(r) and corners_drawn(r), 30, "settings-hub")
    print("started full screen: the menu is drawn over the whole screen and answers the pointer", flush=True)
    errors = error_lines()
    if errors:
        fail("error lines in btv's output: %s" % errors[:5])
    end_session()
    print("passed: screenshots in %s and %s" % (first, WORK), flush=True)
finally:
    kill_session()
