# ZrFullScreenWindowTest: btv's window changed as a person changes it, in an X server of the test's own whose screen is
# larger than the window. Settings -> Video -> Full screen, confirmed and kept: btv's window covers the screen and the
# menu is drawn there, fitted, over the lit 3D background, its label text intact (the device's back buffer is made
# anew through the device reset, and no texture is lost); the page again, full screen unticked and confirmed: a
# window once more, still drawn. Then the window is resized to 800 x 600 and back, drawn after each. No error line
# comes. The window's quit request ends btv with 0. Screenshots go into the build tree as PNG files.
# python3 ZrFullScreenWindowTest.py BTV WORLD GAMEDATA WORK
import os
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


def inked_count(rows, name):
    ink = style_colours("Button")["text"]
    x0, y0, w, h = node_rect(name)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    return sum(1 for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3) if close(rows[y][x], ink, 60))


def error_lines():
    return [line for line in open(log.name, errors="replace").read().splitlines()
            if "ERROR" in line or line.startswith("btv: ") or "Cannot recreate" in line]


start_session(size=(WINDOW_W, WINDOW_H))
try:
    wait_window((WINDOW_W, WINDOW_H), 120)
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    time.sleep(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "SettingsBtn", "Button"), 60, "main-menu")
    time.sleep(2)
    click("SettingsBtn")
    wait_for("settings hub", lambda r: drawn(r), 30, "settings-hub")
    print("the settings hub is drawn in a %dx%d window" % window[2:], flush=True)

    for full, name in ((True, "full-screen"), (False, "windowed")):
        click("SettingsVideoButton")
        wait_for("video page", lambda r: shows(r, "ResolutionCheck1", "ButtonQuiet", ("fill", "over", "selected")),
                 30, name + "-video-page")
        time.sleep(1)
        click("FullscreenCheck")
        time.sleep(1)
        click("ResolutionCheck1")
        time.sleep(1)
        shot(name + "-chosen")
        click("confirmButton")
        deadline = time.time() + 60
        while True:
            time.sleep(1)
            rows = shot(name + "-waiting")
            if btv.poll() is not None:
                fail("btv ended with %d on the change to %s; see %s" % (btv.returncode, name, log.name))
            found = full_window() if full else btv_window()
            if found:
                window = found
                break
            if time.time() > deadline:
                fail("btv's window did not become %s within 60 s" % name)
        # A full screen asks whether to keep it: kept.
        deadline = time.time() + (20 if full else 0)
        while time.time() < deadline:
            if shows(shot(name + "-keep"), "popupConfirmBtn", "Button", ("fill", "over")):
                click("popupConfirmBtn")
                break
            time.sleep(1)
        rows = wait_for("the settings hub drawn %s" % name, drawn, 60, name)
        print("%s: btv's window is %dx%d at %d,%d and the hub is drawn" % ((name,) + window[2:] + window[:2]),
              flush=True)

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
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    if btv.poll() is None:
        btv.kill()
        btv.wait()
    if xvfb.poll() is None:
        xvfb.terminate()
        xvfb.wait()
