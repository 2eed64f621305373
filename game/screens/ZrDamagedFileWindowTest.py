# ZrDamagedFileWindowTest: btv in a window of its own on copies of the world with one game file damaged. First its
# menu movie is junk: a box titled "Damaged game file" shows, one "btv: " line names Flash/StartMainMenu.gfx, and a
# termination signal sent while the box is open still ends btv (within the signal's grace, not never). Started again
# with a script, btv shows no box (the session takes its default), writes the same line and goes on drawing until it
# is asked to quit. Then the files only a drawn game reads (pictures, the welcome movie) and one of each other kind,
# junk, cut, empty or a folder in their place, each under a new career's first day: the box shows, one line names the
# file, the box's button is pressed and the career goes on to its summary and exit 0. Every wait ends on what the game
# reports (its box, its line, its frame count, its end), never on a fixed time.
# python3 ZrDamagedFileWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import signal
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from ZrDamagedFile import KINDS, damage  # noqa: E402

ZrWindowTestSupport.install(globals())

CAPTION = "Damaged game file"
BUILT_WORLD = WORLD
# The file, relative to the data folder, and how it is damaged. Pictures and the welcome movie are read only where
# the game is drawn, so every kind is tried here; the others are tried in every kind without a display and here once.
TABLE = [(path, kind) for path in ("Character/Player/Kit/KitBase.dds", "Environment/Ground/PitchGrass.dds",
                                   "Forests/Club/BroadLeaf.dds", "Videos/welcome.ogv") for kind in KINDS] + [
    ("Shaders/Gamma.fx", "junk"),
    ("Shaders/FXAA_High.fx", "cut"),
    ("Character/Player/Common/Models/KitModels.esf", "empty"),
    ("Level/Playground_Riverside/Trees.xml", "folder"),
    ("Forests/Club/Riverside.stf", "cut"),
]


def boxes():
    """The mapped top-level windows that carry the box's caption."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    return [wid for wid, name in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', tree, re.M)
            if name == CAPTION and "IsViewable" in subprocess.run(["xwininfo", "-id", wid], env=env,
                                                                  capture_output=True, text=True).stdout]


def told(after=0):
    """The "btv: " lines of the log from the after-th on."""
    log.flush()
    return [line for line in open(log.name).read().splitlines() if line.startswith("btv: ")][after:]


def wait_box(what, seconds=240):
    """The box's window once it shows; fails when btv ends first or the guard expires."""
    limit = guard(seconds)
    while True:
        shown = boxes()
        if shown:
            return shown[0]
        if btv.poll() is not None:
            fail("btv ended with %d before the box for %s; see %s" % (btv.returncode, what, log.name))
        if limit.expired():
            fail("no box titled %r for %s (%s)" % (CAPTION, what, limit.tell()))
        time.sleep(0.3)


def junk_menu(world):
    with open(os.path.join(world, "Flash", "StartMainMenu.gfx"), "wb") as out:
        out.write(bytes((i * 97 + 13) % 256 for i in range(512)))


# A world of its own (the settings copy it), without the welcome movie, with its menu movie junk.
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")}, prepare=junk_menu)
try:
    started = time.time()
    wait_box("the menu movie")
    lines = told()
    if len(lines) != 1 or "Flash/StartMainMenu.gfx" not in lines[0]:
        fail("not one line naming the menu movie: %s" % lines)
    print("the box shows; %s" % lines[0], flush=True)
    btv.send_signal(signal.SIGTERM)
    try:
        code = btv.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail("btv did not end on a termination signal while the box was open")
    print("btv ended with %d on a termination signal while the box was open" % code, flush=True)

    # The ended process's box leaves the screen with its connection.
    limit = guard(60)
    while boxes():
        if limit.expired():
            fail("the ended btv's box stayed on the screen (%s)" % limit.tell())
        time.sleep(0.3)

    # A scripted session answers the box itself: no box shows, the same one line is written, the game goes on drawing
    # and a quit request ends it with 0. Its one action waits for the menu's button, which never shows.
    script = os.path.join(WORK, "session.txt")
    with open(script, "w") as out:
        out.write("wait-for StartMainMenu/NewGameBtn\n")
    before = len(told())
    start_btv(["--input-script", script])
    limit = guard(240)
    while not told(before):
        if boxes():
            fail("a box showed in a scripted session")
        if btv.poll() is not None:
            fail("the scripted session ended with %d before its line; see %s" % (btv.returncode, log.name))
        if limit.expired():
            fail("the scripted session told no damaged file (%s)" % limit.tell())
        time.sleep(0.3)
    # Frames drawn after the line: the box's default was taken and the session goes on.
    settle(frames=20, seconds=120)
    if boxes():
        fail("a box showed in a scripted session")
    stop_btv()
    lines = told(before)
    if len(lines) != 1 or "Flash/StartMainMenu.gfx" not in lines[0]:
        fail("the scripted session's lines: %s" % lines)
    print("the scripted session took the box's default, went on drawing and ended with 0 on a quit request",
          flush=True)

    # One damaged file a run, each in a fresh copy of the built world (the welcome movie as the game plays it).
    world = os.path.join(WORK, "damaged")
    for relative, kind in TABLE:
        shutil.rmtree(world, ignore_errors=True)
        shutil.copytree(BUILT_WORLD, world)
        damage(os.path.join(world, relative), kind)
        WORLD = world
        shutil.rmtree(os.path.join(WORK, "home"))
        os.makedirs(os.path.join(WORK, "home"))
        before = len(told())
        start_btv(["--new-career", "--days", "1"])
        box = wait_box("%s %s" % (relative, kind))
        lines = told(before)
        if len(lines) != 1 or not re.search(r"\b" + re.escape(relative) + r": ", lines[0]):
            fail("%s %s: not one line naming it while its box shows: %s" % (relative, kind, lines))
        xdo("key", "--window", box, "Return")
        code = wait_exit("the career after the box for %s %s" % (relative, kind), 300)
        output = open(log.name).read()
        if code != 0 or len(told(before)) != 1 or "Days played in this run: 1\n" not in output.split(lines[0])[-1]:
            fail("%s %s: after the box the career ended with %d and lines %s; see %s" %
                 (relative, kind, code, told(before), log.name))
        print("%s %s: %s" % (relative, kind, lines[0]), flush=True)
    print("passed in %.0f s: %d damaged files each told in a box and one line, the game going on" %
          (time.time() - started, len(TABLE) + 1), flush=True)
finally:
    kill_session()
