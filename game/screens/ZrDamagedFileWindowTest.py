# ZrDamagedFileWindowTest: btv in a window of its own on a copy of the world whose menu movie is junk: a box titled
# "Damaged game file" shows, one "btv: " line names Flash/StartMainMenu.gfx, and a termination signal sent while the
# box is open still ends btv (within the signal's grace, not never). Started again with a script, btv shows no box,
# writes the same line and ends with the script's quit.
# python3 ZrDamagedFileWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import signal
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

CAPTION = "Damaged game file"


def box_shown():
    """True once a mapped top-level window carries the box's caption."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=env, capture_output=True, text=True).stdout
    for wid, name in re.findall(r'^\s+(0x[0-9a-f]+) "([^"]*)"', tree, re.M):
        if name == CAPTION and "IsViewable" in subprocess.run(["xwininfo", "-id", wid], env=env,
                                                             capture_output=True, text=True).stdout:
            return True
    return False


def junk_menu(world):
    with open(os.path.join(world, "Flash", "StartMainMenu.gfx"), "wb") as out:
        out.write(bytes((i * 97 + 13) % 256 for i in range(512)))


# A world of its own (the settings copy it), without the welcome movie, with its menu movie junk.
start_session(settings={"ZR_LAUNCHPAD_WELCOME_VIDEO_PATH": ("ucs2", "")}, prepare=junk_menu)
try:
    deadline = time.time() + 240
    while not box_shown():
        if btv.poll() is not None:
            fail("btv ended with %d before the box; see %s" % (btv.returncode, log.name))
        if time.time() > deadline:
            fail("no box titled %r within 240 s" % CAPTION)
        time.sleep(0.5)
    log.flush()
    lines = [line for line in open(log.name).read().splitlines() if line.startswith("btv: ")]
    if len(lines) != 1 or "Flash/StartMainMenu.gfx" not in lines[0]:
        fail("not one line naming the menu movie: %s" % lines)
    print("the box shows; %s" % lines[0], flush=True)
    btv.send_signal(signal.SIGTERM)
    try:
        code = btv.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail("btv did not end on a termination signal while the box was open")
    print("btv ended with %d on a termination signal while the box was open" % code, flush=True)

    # A scripted session answers the box itself: no box shows, the same one line is written and the script's quit
    # ends btv with 0.
    script = os.path.join(WORK, "quit.txt")
    with open(script, "w") as out:
        out.write("+20 quit\n")
    # The ended process's box leaves the screen with its connection.
    gone = time.time() + 60
    while box_shown():
        if time.time() > gone:
            fail("the ended btv's box stayed on the screen")
        time.sleep(0.5)
    lines_before = len([line for line in open(log.name).read().splitlines() if line.startswith("btv: ")])
    start_btv(["--input-script", script])
    deadline = time.time() + 240
    while btv.poll() is None:
        if box_shown():
            fail("a box showed in a scripted session")
        if time.time() > deadline:
            fail("the scripted session did not end within 240 s")
        time.sleep(0.5)
    log.flush()
    lines = [line for line in open(log.name).read().splitlines() if line.startswith("btv: ")][lines_before:]
    if btv.returncode != 0 or len(lines) != 1 or "Flash/StartMainMenu.gfx" not in lines[0]:
        fail("the scripted session ended with %d and lines %s" % (btv.returncode, lines))
    print("passed: the scripted session took the box's default and ended with 0", flush=True)
finally:
    kill_session()
