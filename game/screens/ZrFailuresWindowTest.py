# ZrFailuresWindowTest: failures a person may meet, in a window of an X server of the test's own. A driver without
# OpenGL 3.3 (BTV_GL_UNAVAILABLE, which the OpenGL device honours): btv shows no black window but a message box that
# says so, writes the same cause in one "btv: " line, and ends with 1 once the box's OK is taken (its Enter key).
# Screenshots go into the build tree as PNG files.
# python3 ZrFailuresWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

CAUSE = "btv: cannot make an OpenGL 3.3 context"


def viewable_windows():
    """The top-level windows mapped on the screen: {name: id} (xdotool's search misses the box's window)."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    found = {}
    for wid, name in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', tree, re.M):
        state = subprocess.run(["xwininfo", "-id", wid], env=env, capture_output=True, text=True).stdout
        if "IsViewable" in state:
            found[name] = wid
    return found


def message_box(seconds=60):
    """The id of the message box's window, once it is mapped."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if btv.poll() is not None:
            fail("btv ended with %d before any message box; see %s" % (btv.returncode, log.name))
        found = viewable_windows()
        if "Application message" in found:
            return found["Application message"], found
        time.sleep(0.5)
    fail("no message box within %d s" % seconds)


os.environ["BTV_GL_UNAVAILABLE"] = "1"
try:
    start_session()
finally:
    os.environ.pop("BTV_GL_UNAVAILABLE")
try:
    started = time.time()
    box, shown = message_box()
    time.sleep(1)
    # No black game window stands beside it.
    if len(shown) != 1:
        fail("windows shown beside the message box: %s" % sorted(shown))
    rows = shot("no-gl-box")
    geometry = dict(line.split("=", 1) for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", box], env=env, capture_output=True, text=True).stdout.split()
        if "=" in line)
    x, y, w, h = (int(geometry[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    # The box holds its text: more than one colour inside it (a blank window would be one).
    colours = {rows[j][i] for j in range(y, min(y + h, SCREEN_H), 2) for i in range(x, min(x + w, SCREEN_W), 2)}
    if len(colours) < 2:
        fail("the message box at %d,%d (%dx%d) is blank" % (x, y, w, h))
    print("no OpenGL 3.3: the message box shows at %d,%d, %dx%d" % (x, y, w, h), flush=True)
    xdo("mousemove", str(x + w // 2), str(y + h // 2))
    time.sleep(0.5)
    xdo("key", "--window", box, "Return")
    try:
        code = btv.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("btv did not end once the message box was taken")
    if code != 1:
        fail("btv ended with %d after the failure (1 expected)" % code)
    log.flush()
    lines = [line for line in open(log.name).read().splitlines() if line.startswith("btv: ")]
    if len(lines) != 1 or not lines[0].startswith(CAUSE):
        fail("the failure's lines: %s" % lines)
    print("the failure's one line: %s" % lines[0], flush=True)
    print("passed in %.0f s: screenshots in %s" % (time.time() - started, WORK), flush=True)
finally:
    kill_session()
