# ZrDamagedFileWindowTest: btv in a window of its own on copies of the world with game files damaged. First its
# menu movie is junk: a box titled "Damaged game file" shows, one "btv: " line names Flash/StartMainMenu.gfx, and a
# termination signal sent while the box is open still ends btv (within the signal's grace, not never). Started again
# with a script, btv shows no box (the session takes its default), writes the same line and goes on drawing until it
# is asked to quit. Then the files only a drawn game reads (pictures, the welcome movie) and one of each other kind,
# junk, cut, empty or a folder in their place, under a new career's first day: several files are damaged in one copy
# of the world (never a file whose reader another damaged file would keep from reading), each box shows in turn with
# one more line naming a file of the copy, its button is pressed, and once every file of the copy was told, once
# each, the career goes on to its summary and exit 0. Every wait ends on what the game reports (its box, its line,
# its frame count, its end), never on a fixed time.
import os
import re
import shutil
import signal
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
# It checks no pixels: the smallest window the boxes fit beside draws the first day quickest.
SCREEN_W, SCREEN_H = 640, 360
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
PICTURES = ["Character/Player/Kit/KitBase.dds", "Environment/Ground/PitchGrass.dds", "Forests/Club/BroadLeaf.dds",
            "Videos/welcome.ogv"]
TABLE = [(path, kind) for path in PICTURES for kind in KINDS] + [
    ("Shaders/Gamma.fx", "junk"),
    ("Shaders/FXAA_High.fx", "cut"),
    ("Character/Player/Common/Models/KitModels.esf", "empty"),
    ("Level/Playground_Riverside/Trees.xml", "folder"),
    ("Forests/Club/Riverside.stf", "cut"),
]
# The copies of the world, each a btv start: each picture in another kind a copy, the shaders beside them; the kit
# models (which the kit's picture is read for), the trees' settings and the forest (which the leaves are read for)
# in copies without the file they lead to.
COPIES = [[(path, KINDS[(copy + i) % len(KINDS)]) for i, path in enumerate(PICTURES)] for copy in range(len(KINDS))]
COPIES[0] += [("Shaders/Gamma.fx", "junk"), ("Shaders/FXAA_High.fx", "cut")]
COPIES += [[("Character/Player/Common/Models/KitModels.esf", "empty"), ("Level/Playground_Riverside/Trees.xml", "folder")],
           [("Forests/Club/Riverside.stf", "cut")]]
if sorted(sum(COPIES, [])) != sorted(TABLE):
    sys.exit("the copies do not damage each file of the table once")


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

    # Several damaged files a run, each copy made afresh from the built world (the welcome movie as the game plays it).
    world = os.path.join(WORK, "damaged")
    for copy in COPIES:
        shutil.rmtree(world, ignore_errors=True)
        shutil.copytree(BUILT_WORLD, world)
        for relative, kind in copy:
            damage(os.path.join(world, relative), kind)
        WORLD = world
        shutil.rmtree(os.path.join(WORK, "home"))
        os.makedirs(os.path.join(WORK, "home"))
        before = len(told())
        start_btv(["--new-career", "--days", "1"])
        what = ", ".join("%s %s" % row for row in copy)
        expected = [relative for relative, _ in copy]

        def named(lines):
            """The file of the copy each line names; fails on a line naming none or a file named twice."""
            files = []
            for line in lines:
                found = [r for r in expected if re.search(r"\b" + re.escape(r) + r": ", line)]
                if len(found) != 1 or found[0] in files:
                    fail("%s: a line that names no damaged file of the copy, or one told again: %s" % (what, lines))
                files.append(found[0])
            return files

        answered = []
        while len(answered) < len(copy):
            box = wait_box("%s (%d answered)" % (what, len(answered)))
            # The box's file was told before the box showed: one line more than the boxes answered (a reader on
            # another thread may have told its own already).
            files = named(told(before))
            if not answered:
                shot("box-%d" % COPIES.index(copy))
            if len(files) <= len(answered):
                fail("%s: a box shows with no line more than the %d answered: %s" % (what, len(answered), files))
            xdo("key", "--window", box, "Return")
            answered.append(box)
            limit = guard(60)
            while box in boxes():
                if btv.poll() is not None:
                    break
                if limit.expired():
                    fail("%s: the box stayed after its button (%s)" % (what, limit.tell()))
                time.sleep(0.3)
        code = wait_exit("the career after the boxes for %s" % what, 300)
        output = open(log.name).read()
        lines = told(before)
        files = named(lines)
        if code != 0 or sorted(files) != sorted(expected) or "Days played in this run: 1\n" not in \
                output.split(lines[-1])[-1]:
            fail("%s: after the boxes the career ended with %d and lines %s; see %s" % (what, code, lines, log.name))
        for relative, kind in copy:
            print("%s %s: %s" % (relative, kind, next(line for line in lines if relative + ": " in line)), flush=True)
    print("passed in %.0f s: %d damaged files each told in a box and one line, the game going on (%d starts)" %
          (time.time() - started, len(TABLE) + 1, len(COPIES) + 2), flush=True)
finally:
    kill_session()
