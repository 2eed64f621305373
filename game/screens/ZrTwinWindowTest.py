# ZrTwinWindowTest: a career played in a window and the same career played without a display give the same saves.
# The window's career runs on the OpenGL device in an X server of the test's own (drawn while it plays itself, seen
# lit in a screenshot); its twin runs on the recording device with no display at all. Both start a new career with
# the same club and seed and end the same days, a match day among them: every save slot of the two homes must hold
# the same files with the same bytes (the header's real-world date aside), and the two summaries must tell the same
# table and results.
# python3 ZrTwinWindowTest.py BTV WORLD GAMEDATA WORK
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

CLUB = "Norlund Club"
DAYS = 4
CAREER = ["--new-career", "--club", CLUB, "--days", str(DAYS)]
GRID = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]


# The header's real-world date: its third record, the first of eight bytes (a record is a three-byte size, a flag
# byte and the value).
DATE_RECORD = b"\x08\x00\x00\xa0"
HEADER = "E737DA3E.DAT"


FOOTER = "4135FBA4.DAT"
# The footer's entry of the header: the part's path, then its record of eight bytes holds the header's hash.
HEADER_PATH = "user:\\E737DA3E.DAT".encode("utf-16-le")


def masked(data, start, what):
    at = data.find(DATE_RECORD, start)
    if start < 0 or at < 0:
        fail("a save's %s holds no %s record" % ("header" if what == "date" else "footer", what))
    at += len(DATE_RECORD)
    return data[:at] + b"\0" * 8 + data[at + 8:]


def without_date(part, data):
    """The part's bytes with the real-world date's: the header's date and the footer's hash of the header."""
    if part == HEADER:
        return masked(data, 0, "date")
    if part == FOOTER:
        return masked(data, data.find(HEADER_PATH), "header hash")
    return data


def slots(home):
    """Every save slot folder of a home by its name (Save0, Save1, ...)."""
    found = {}
    for folder, _, files in os.walk(home):
        if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files:
            found[os.path.basename(folder)] = folder
    return found


def compare_homes(window_home, headless_home):
    """The two homes' save slots hold the same files with the same bytes, the header's real-world date aside; the
    count of slots compared."""
    window, headless = slots(window_home), slots(headless_home)
    if not window or sorted(window) != sorted(headless):
        fail("the homes hold other save slots: window %s, headless %s" % (sorted(window), sorted(headless)))
    differing = []
    for name in sorted(window):
        files = sorted(os.listdir(window[name]))
        if files != sorted(os.listdir(headless[name])):
            fail("the slot %s holds other files: window %s, headless %s" % (name, files,
                                                                          sorted(os.listdir(headless[name]))))
        for part in files:
            a = open(os.path.join(window[name], part), "rb").read()
            b = open(os.path.join(headless[name], part), "rb").read()
            a, b = without_date(part, a), without_date(part, b)
            if a != b:
                first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
                differing.append("%s/%s (%d and %d bytes, first difference at %d)" % (name, part, len(a), len(b),
                                                                                    first))
    if differing:
        fail("the window's saves differ from the headless twin's:\n  " + "\n  ".join(differing))
    return len(window)


def run_headless(home):
    """The twin: the same career on the recording device, with no display, in a home of its own."""
    os.makedirs(home, exist_ok=True)
    run_env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        run_env.pop(name, None)
    done = subprocess.run([BTV, "-w", WORLD, "--renderer", "recording"] + CAREER, cwd=os.path.join(WORK, "gamedata"),
                          env=run_env, capture_output=True, text=True, timeout=900)
    if done.returncode != 0 or "Career summary\n" not in done.stdout:
        fail("the headless career ended with %d:\n%s\n%s" % (done.returncode, done.stdout[-3000:], done.stderr[-3000:]))
    return done.stdout


start_session(arguments=CAREER)
try:
    started = time.time()
    # The window's career draws its days: a lit scene before it ends by itself.
    wait_for("a drawn day of the window's career", lambda r: lit(r, GRID), 300, "drawn-day")
    try:
        code = btv.wait(timeout=900)
    except subprocess.TimeoutExpired:
        fail("the window's career did not end within 900 s")
    if code != 0:
        fail("the window's career ended with %d; see %s" % (code, log.name))
    print("the window's career of %d days ended after %.0f s" % (DAYS, time.time() - started), flush=True)
    window_output = open(log.name).read()
    if "Career summary\n" not in window_output:
        fail("the window's career printed no summary; see %s" % log.name)
    if "no display here" in window_output:
        fail("the window's career ran without its display; see %s" % log.name)
    headless_output = run_headless(os.path.join(WORK, "headless"))
    print("the headless twin ended after %.0f s" % (time.time() - started), flush=True)

    def summary(text):
        # The run's counts of frames and the slot numbers aside, the summary tells the career's state.
        text = text[text.index("Career summary\n"):]
        return [line for line in text.splitlines() if "in this run" not in line and not line.startswith("btv:")]

    if summary(window_output) != summary(headless_output):
        fail("the summaries differ:\n%s\n--- headless:\n%s" % ("\n".join(summary(window_output)),
                                                               "\n".join(summary(headless_output))))
    found = compare_homes(os.path.join(WORK, "home"), os.path.join(WORK, "headless"))
    print("the two homes hold the same %d save slots, byte for byte (the header's real-world date aside)" % found,
          flush=True)
    end_session()
    print("passed in %.0f s" % (time.time() - started), flush=True)
finally:
    kill_session()
