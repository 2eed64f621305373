# ZrMatchDayWindowTest: the day after the club grounds' first day, the user's match day, as a person meets it in a
# window of an X server of the test's own. A career's first day is played to its end without a display (its save names
# the match day as the next day, and is the only one kept); the person loads that save through the main menu's load
# page; the match day shows its stadium, the pitch lit, the team benches in their colours; nobody can choose before the
# match, so it is simulated as without a display, the day ends with its save written anew and the next club-grounds day
# opens, drawn, with its HUD live. The window's quit request ends btv with 0. Screenshots go into the build tree as PNG
# files.
# python3 ZrMatchDayWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

GRID = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]


def is_grass(colour):
    r, g, b = colour
    return g > 60 and g > r + 25 and g > b + 25


def pitch_shown(rows):
    """The match camera's default shot from the stand's side, over the near touchline towards the centre spot: lit
    grass fills the lower part, all but its white lines; the far stand's crowd and the sky fill the top, lit and
    varied, with no grass."""
    lower = [rows[y][x] for x, y in GRID if y >= 440]
    upper = [rows[y][x] for x, y in GRID if y <= 200]
    grass_low = sum(1 for c in lower if is_grass(c))
    grass_top = sum(1 for c in upper if is_grass(c))
    lit_top = sum(1 for c in upper if max(c) > 60)
    return lit(rows, GRID) and grass_low >= len(lower) * 85 // 100 and grass_top <= len(upper) // 10 and \
        lit_top >= len(upper) * 80 // 100 and len(set(upper)) >= 5


def benches_lit(rows):
    """The two team benches beside the near touchline, seen from the default camera point behind them: each shows its
    frame's colour, team 0's blue west of the halfway line (left), team 1's red east of it (right), and nothing on the
    pitch's lower part is black (the benches drew black boxes while the stadium's lights reached its scene alone).
    Answers the counts of blue, red and black pixels."""
    blue = red = black = 0
    for y in range(440, SCREEN_H):
        row = rows[y]
        for x in range(0, SCREEN_W):
            r, g, b = row[x]
            if max(r, g, b) < 20:
                black += 1
            elif 340 <= x < SCREEN_W // 2 and b > 90 and b > r + 40 and b > g + 30:
                blue += 1
            elif SCREEN_W // 2 <= x < 940 and r > 90 and r > g + 40 and r > b + 40:
                red += 1
    return blue, red, black


first_day = {}
# The unattended match day shows its stadium for seconds of real time before it simulates the match: long enough here
# for a screenshot to find it on a loaded machine, where one shot and its reading take seconds.
SETTINGS = {"ZR_MATCH_UNATTENDED_SHOW_SECONDS": ("float", "45")}


def play_first_day(world):
    """The first day without a display; only its save stays, so that the load page lists the match day alone (the
    career's start and its end of day may bear one time)."""
    first_day["slot"] = headless_career(1)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)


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
    # The newest save comes first: the end of the first day. Its row is sampled right of its texts.
    wait_for("load page", lambda r: shows(r, "loadButton1", "Button", dx=720), 30, "load-page")
    time.sleep(1)
    click("loadButton1")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "slot-chosen")
    before = save_times()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))

    # The match day: the stadium drawn, not a black window.
    wait_for("the match day's stadium", lambda r: pitch_shown(r) and not shows(r, "confirmButton", "Button"), 240,
             "stadium")
    print("the match day shows its stadium's lit pitch", flush=True)
    blue, red, black = benches_lit(shot("stadium-benches"))
    print("the benches: %d blue and %d red pixels, %d black ones on the pitch's lower part" % (blue, red, black),
          flush=True)
    if blue < 300 or red < 300 or black > 200:
        fail("the team benches are not shown lit in their colours (%d blue, %d red, %d black pixels)" % (blue, red,
                                                                                                      black))

    # Nobody chooses before the match: it is simulated, the day ends with its save and the grounds come back.
    def next_day(rows):
        saved = {f: t for f, t in save_times().items() if before.get(f) != t}
        return any(os.path.basename(f) == "4135FBA4.DAT" for f in saved) and not pitch_shown(rows) and \
            lit(rows, GRID) and hud_shown(rows)

    # A tip's box may open the new day; it is read and closed as a person would.
    def next_day_or_tip(rows):
        return next_day(rows) or (tip_shown(rows) and not pitch_shown(rows))

    limit = guard(300)
    while not next_day(wait_for("the next club-grounds day with its HUD after the match day's save",
                                next_day_or_tip, 300, "next-day")):
        if limit.expired():
            fail("no next club-grounds day (%s)" % limit.tell())
        close_tip()
        print("a tip of the new day showed its box; its Cancel gave the HUD back", flush=True)
    time.sleep(7)
    for folder in saves():
        for name in os.listdir(folder):
            if name.endswith(".tmp") or name.startswith("~"):
                fail("a half-written file %s stays in %s" % (name, folder))
    rows = shot("next-day-settled")
    if not hud_shown(rows) or pitch_shown(rows):
        fail("the grounds did not stay after the match day")
    print("the match was simulated, the day saved, and the next club-grounds day shows its HUD", flush=True)
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
