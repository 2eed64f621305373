# ZrMatchDayWindowTest: the day after the club grounds' first day, the user's match day, as a person meets it in a
# window of an X server of the test's own. A career's first day is played to its end without a display (its save names
# the match day as the next day, and is the only one kept); the person loads that save through the main menu's load
# page; the match day opens on the pre-match panel in its stadium; the person skips the match by the pointer and
# confirms it, so it is simulated as without a display; its results show the score and their close ends the day, with
# its save written anew, and the next club-grounds day opens, drawn, with its HUD live. The window's quit request ends btv with 0. Screenshots go into the build tree as PNG
# files. With "french" after the folders the language question is turned to French first, the next day's tip title
# reads a French topic, and the French grounds are read on that day as the French road's french_grounds_checks reads
# them (the HUD's planner, the president's talk and monthly report, and the management screens with their tabs).
# python3 ZrMatchDayWindowTest.py BTV WORLD GAMEDATA WORK [french]
import os
import re
import sys
import time

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
# "french": the language question is turned to French first.
FRENCH = sys.argv[5:] == ["french"]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The French grounds' checks and the helpers they use: the road's panels, the president's talk and report.
for script in ("ZrRoadWindowTest.py", "ZrReportWindowTest.py", "ZrFrenchRoadWindowTest.py"):
    install_script(globals(), script)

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


def tip_title_french(rows):
    """The tip's title reads one of the tips' French topics: the columns of its label (2 pixels past each end) where
    a pixel is brighter than halfway from the box's ground to the heading's text colour span FreeType's columns of
    half coverage of that French text at the heading's size on this screen (+-1 px), and no English topic's."""
    gfx = os.path.join(GAMEDATA, "Flash", "WideTutorialMessage.gfx")
    x, y, w, h = layout_rect(gfx, "HeaderTitle")
    left, top = to_screen(x, y)
    right, bottom = to_screen(x + w, y + h)
    ink = max(gfx_style(theme_gfx, "Heading", "text"))
    grounds = sorted(max(rows[top + 1][c]) for c in range(left, right))
    half = (ink + grounds[len(grounds) // 2]) / 2
    columns = [c for c in range(left - 2, right + 2) if any(max(rows[r][c]) >= half for r in range(top + 2, bottom - 2))]
    inked = columns[-1] - columns[0] + 1 if columns else 0
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    size = int(round(20 * SCREEN_H / STAGE_H))
    topics = re.findall(r'Topic="(\w+)"', open(os.path.join(GAMEDATA, "Scripts", "TutorialTips", "TutorialTips.xml"))
                        .read())
    widths = {}
    for french in (True, False):
        texts = language_texts(french)
        widths[french] = {texts[t]: freetype_ink_width(font, size, texts[t], 128) for t in topics if t in texts}
    english = [t for t, width in widths[False].items() if abs(width - inked) <= 1 and t not in widths[True]]
    matched = [t for t, width in widths[True].items() if abs(width - inked) <= 1]
    if not matched or english:
        fail("the tip's title inks %d px: no French topic's width (%s)%s" % (
            inked, ", ".join("%s %d" % (t, v) for t, v in sorted(widths[True].items())),
            "; English \"%s\"" % english[0] if english else ""))
    print("the tip's title inks %d px, as FreeType inks \"%s\"" % (inked, matched[0]), flush=True)


first_day = {}
SETTINGS = {}
# The results' score figures ("Score" of the results layout).
SCORE = (0xFF, 0xD1, 0x66)


def stadium_around(rows):
    """The stadium around the pre-match panel: lit grass along the bottom, the lit and varied stand and sky along the
    top, without grass."""
    lower = [rows[y][x] for x, y in GRID if y >= 560]
    upper = [rows[y][x] for x, y in GRID if y <= 160]
    return sum(1 for c in lower if is_grass(c)) >= len(lower) * 85 // 100 and \
        not any(is_grass(c) for c in upper) and sum(1 for c in upper if max(c) > 60) >= len(upper) * 80 // 100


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
    def choose_french():
        click("LanguageRightBtn")
        settle(frames=4)

    # The newest save: the end of the first day.
    choose_newest_save(choose_french if FRENCH else None)
    before = save_times()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))

    # The match day opens on the pre-match panel in the stadium; the person skips the match by the pointer and
    # confirms it in its box.
    rows = wait_for("the pre-match panel in the stadium", lambda r: prematch_panel(r) and stadium_around(r), 240,
                    "prematch")
    print("the match day shows the pre-match panel in its stadium", flush=True)
    rows = skip_match(rows)
    score = sum(1 for y in range(100, 240, 2) for x in range(400, 880, 2) if close(rows[y][x], SCORE, 40))
    if score < 40:
        fail("the results show no score (%d pixels of its colour)" % score)
    print("the skipped match was simulated and its results closed", flush=True)

    # The day ends with its save and the grounds come back.
    def next_day(rows):
        saved = {f: t for f, t in save_times().items() if before.get(f) != t}
        return any(os.path.basename(f) == "4135FBA4.DAT" for f in saved) and not pitch_shown(rows) and \
            lit(rows, GRID) and hud_shown(rows)

    # A tip's box may open the new day; it is read and closed as a person would.
    def next_day_or_tip(rows):
        return next_day(rows) or (tip_shown(rows) and not pitch_shown(rows))

    limit = guard(300)
    tips = 0
    while True:
        rows = wait_for("the next club-grounds day with its HUD after the match day's save", next_day_or_tip, 300,
                        "next-day")
        if next_day(rows):
            break
        if limit.expired():
            fail("no next club-grounds day (%s)" % limit.tell())
        if FRENCH:
            game_wait(1)
            tip_title_french(shot("tip-french"))
            tips += 1
        close_tip()
        print("a tip of the new day showed its box; its Cancel gave the HUD back", flush=True)
    game_wait(7)
    for folder in saves():
        for name in os.listdir(folder):
            if name.endswith(".tmp") or name.startswith("~"):
                fail("a half-written file %s stays in %s" % (name, folder))
    if FRENCH and not tips:
        fail("no tip showed on the new day: its French title was not read")
    rows = shot("next-day-settled")
    if not hud_shown(rows) or pitch_shown(rows):
        fail("the grounds did not stay after the match day")
    print("the match was simulated, the day saved, and the next club-grounds day shows its HUD", flush=True)
    if FRENCH:
        french_grounds_checks()
    end_session()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    kill_session()
