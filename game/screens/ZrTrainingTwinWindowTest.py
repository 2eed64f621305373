# ZrTrainingTwinWindowTest: a first club day's training by the pointer's places, scripted, played once in a window
# of an X server of the test's own (the OpenGL device) and once without a display (the recording device) from the
# same script and seed. The script walks a new career to the grounds, opens the main pitch's screen by the keys,
# places the bomb defusing through its super trainings' menus and a click on the pitch's grass, carries the first
# squad player the camera shows onto the exercise's spot by clicks at his waist and at the spot (places of the level
# seen through its camera, so the window's drawn camera and the headless one must agree), lets the day run and ends
# it by the phase-skip key. Both runs must carry the same player onto the spot, say the same bomb rounds of the
# mini-game report, his among them, and save the same slots (the databases and records byte for byte). The world's
# copy offers every exercise (a new club's super trainings wait for an upgrade).
# python3 ZrTrainingTwinWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
# The checks read the runs' lines and saves, and the screen only to see it lit: a quarter of 1280 x 720.
SCREEN_W, SCREEN_H = 640, 360
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

GRID = [(x, y) for x in range(20, SCREEN_W - 20, 20) for y in range(SCREEN_H // 6, SCREEN_H - 20, 20)]
TESTDATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testdata")
# The newspaper session's new career up to the players' presentation, closed by Escape; then the training.
FRONT = []
for line in open(os.path.join(TESTDATA, "ZrScriptedNewspaperSession.txt")):
    FRONT.append(line)
    if "PlayersPresentation/quitButton" in line:
        break
SESSION = "".join(FRONT) + "+0.5 key ESCAPE\n" + open(os.path.join(TESTDATA, "ZrScriptedDefuseSession.txt")).read() + \
    "+20 key-until-day N\n+3 quit\n"
PUT_DOWN = re.compile(r"btv pick: frame \d+: the click on [^\n]*\(TrainingExerciseHotSpot01\) puts down "
                      r"[^\n]*\(UserPlayer(\d+)\)\n")


def write_session(world):
    with open(os.path.join(WORK, "session.txt"), "w") as out:
        out.write(SESSION)


def carried_and_rounds(text, where):
    """The player the run put down on the exercise's spot and its mini-game lines, his rounds among them."""
    found = PUT_DOWN.search(text)
    if not found:
        fail("the %s run put nobody down on the exercise's spot" % where)
    lines = re.findall(r"btv minigame: [^\n]*\n", text)
    if not any(re.search(r": player %s[ (]" % found.group(1), line) for line in lines):
        fail("player %s put down at the bombs by the %s run played no round:\n%s" % (found.group(1), where,
                                                                                  "".join(lines)))
    return found.group(1), lines


os.environ["BTV_PICK_REPORT"] = os.path.join(WORK, "pick.txt")
os.environ["BTV_MINIGAME_REPORT"] = "1"
SCRIPTED = ["--seed", "5", "--input-script", os.path.join(WORK, "session.txt")]
start_session(arguments=SCRIPTED, prepare=write_session,
              settings={"ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_EXERCISES_AVAILABLE": ("bool", "true")})
try:
    started = time.time()
    wait_for("the window's session drawn", lambda r: lit(r, GRID), 300, "training-menu")
    code = wait_exit("the window's session", 1500)
    if code != 0:
        fail("the window's session ended with %d; see %s" % (code, log.name))
    print("the window's session ended after %.0f s" % (time.time() - started), flush=True)
    window_player, window_lines = carried_and_rounds(open(log.name, errors="replace").read(), "window's")
    headless_output = headless_session(os.path.join(WORK, "headless"), SCRIPTED)
    print("its headless twin ended after %.0f s" % (time.time() - started), flush=True)
    headless_player, headless_lines = carried_and_rounds(headless_output, "headless")
    if window_player != headless_player or window_lines != headless_lines:
        fail("the twins carried players %s and %s onto the bombs and said unlike rounds:\n%s\n--- headless:\n%s" %
             (window_player, headless_player, "".join(window_lines), "".join(headless_lines)))
    print("both carried player %s onto the bombs and said the same %d bomb rounds" %
          (window_player, len(window_lines)), flush=True)
    slots, pictures, sizes = compare_session_homes(os.path.join(WORK, "home"), os.path.join(WORK, "headless"))
    if slots < 2:
        fail("the session saved %d slots, not the start's and the training day's" % slots)
    print("the two homes hold the same %d save slots: the databases and records byte for byte, %d pictures of the "
          "same format, size and levels (%s)" % (slots, pictures, sizes), flush=True)
    xvfb.terminate()
    xvfb.wait()
    print("passed in %.0f s" % (time.time() - started), flush=True)
finally:
    kill_session()
