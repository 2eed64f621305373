# ZrTwinWindowTest: a career played in a window and the same career played without a display give the same saves.
# The window's career runs on the OpenGL device in an X server of the test's own (drawn while it plays itself, seen
# lit in a screenshot); its twin runs on the recording device with no display at all. Both start a new career with
# the same club and seed and end the same days, a match day among them: every save slot of the two homes must hold
# the same files with the same bytes (the header's real-world date aside), and the two summaries must tell the same
# table and results. Then a person's short session, scripted (New game, a name typed, the first nation, the second
# division's third club, the market opened by the keys and clicked on its panel: a purchase wish for a regular centre
# back and the first player by name marked for sale; the newspaper opened by the keys, two days ended by the
# phase-skip key), plays once in a window and once without a display from the same script and seed: the slots hold
# the same files, the pictures of the same format, size and levels (the recording device's texels its clear colour),
# every other file with the same bytes (the header's real-world date and the pictures' hashes in the slot index
# aside), and the last day's save holds the wish and the player on sale in both homes.
# python3 ZrTwinWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import subprocess
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
# The checks read saves and summaries, and the screen only to see it lit: a window of a quarter of 1280 x 720
# draws the same days with a quarter of the software renderer's pixels.
SCREEN_W, SCREEN_H = 640, 360
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

ZRDB = os.path.join(os.path.dirname(BTV), "zrdb")
CLUB = "Norlund Club"
DAYS = 4
CAREER = ["--new-career", "--club", CLUB, "--days", str(DAYS)]
GRID = [(x, y) for x in range(20, SCREEN_W - 20, 20) for y in range(SCREEN_H // 6, SCREEN_H - 20, 20)]
# The session's actions name widgets and keys; time stamps are game seconds. A scripted run advances by fixed steps,
# so that each second of a stamp is 25 frames drawn in the window (about three seconds on two cores): the stamps are
# short, since each click waits for its widget and each phase skip for its day.
SESSION = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testdata",
                            "ZrScriptedNewspaperSession.txt")).read() + """+1 key ESCAPE
+1 key-until-day N
+1 key-until-day N
+3 quit
"""



start_session(arguments=CAREER)
try:
    started = time.time()
    # The window's career draws its days: a lit scene before it ends by itself.
    wait_for("a drawn day of the window's career", lambda r: lit(r, GRID), 300, "drawn-day")
    code = wait_exit("the window's career", 900)
    if code != 0:
        fail("the window's career ended with %d; see %s" % (code, log.name))
    print("the window's career of %d days ended after %.0f s" % (DAYS, time.time() - started), flush=True)
    window_output = open(log.name).read()
    if "Career summary\n" not in window_output:
        fail("the window's career printed no summary; see %s" % log.name)
    if "no display here" in window_output:
        fail("the window's career ran without its display; see %s" % log.name)
    headless_output = headless_twin(os.path.join(WORK, "headless"), CAREER)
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
finally:
    kill_session()


def write_session(world):
    with open(os.path.join(WORK, "session.txt"), "w") as out:
        out.write(SESSION)


SCRIPTED = ["--seed", "5", "--input-script", os.path.join(WORK, "session.txt")]
# The script presses N through its days as an unattended career does: the pre-match panel (on by default) would hold
# its match day for a person's choice, so both twins play with it off.
start_session(arguments=SCRIPTED, prepare=write_session,
              settings={"ZR_GAME_MATCH_PREMATCH_PANEL": ("bool", "false")})
try:
    started = time.time()
    # The window draws from the start: the front end's pages over their lit scene while the script plays them.
    wait_for("the window's session drawn", lambda r: lit(r, GRID), 300, "session-menu")
    # The window loads each screen's layout in the step that asks for it: a loaded machine takes its time.
    code = wait_exit("the window's session", 1500)
    if code != 0:
        fail("the window's session ended with %d; see %s" % (code, log.name))
    print("the window's session ended after %.0f s" % (time.time() - started), flush=True)
    headless_session(os.path.join(WORK, "headless"), SCRIPTED)
    print("its headless twin ended after %.0f s" % (time.time() - started), flush=True)
    slots, pictures, sizes = compare_session_homes(os.path.join(WORK, "home"), os.path.join(WORK, "headless"))
    if slots < 3:
        fail("the session saved %d slots, not the start's and two days'" % slots)
    print("the two homes hold the same %d save slots: the databases and records byte for byte, %d pictures of the "
          "same format, size and levels (%s)" % (slots, pictures, sizes), flush=True)

    def market_rows(home):
        """The newest save's purchase wishes ((importance, role) of each MarketPreference row) and players on sale
        (the OnSellPlayer rows' players)."""
        folders = [folder for folder, _, files in os.walk(home) if re.search(r"Save[0-9]+$", folder)
                   and "MAINDB.GDB" in files]
        if not folders:
            fail("no save in %s" % home)
        newest = max(folders, key=lambda f: os.path.getmtime(os.path.join(f, "MAINDB.GDB")))
        done = subprocess.run([ZRDB, "dump", os.path.join(newest, "MAINDB.GDB")], capture_output=True, text=True)
        if done.returncode != 0:
            fail("zrdb could not dump %s: %s" % (newest, done.stderr[-500:]))

        def table(name):
            return done.stdout.split("table %s:" % name, 1)[-1].split("\ntable ", 1)[0]

        return (re.findall(r"row \d+: .*?iImportance=(\d+).*?pRole=(\S+)", table("MarketPreference")),
                re.findall(r"row \d+: pPlayer=(\S+)", table("OnSellPlayer")))

    window_market = market_rows(os.path.join(WORK, "home"))
    headless_market = market_rows(os.path.join(WORK, "headless"))
    if not window_market[0] or not window_market[1] or window_market != headless_market:
        fail("the market's wish and sale mark are not in both homes' last saves: window %s, headless %s" %
             (window_market, headless_market))
    print("both homes' last saves hold the market's wish %s and the player on sale %s" % window_market, flush=True)
    xvfb.terminate()
    xvfb.wait()
    print("passed in %.0f s" % (time.time() - started), flush=True)
finally:
    kill_session()
