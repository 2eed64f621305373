# ZrMatchPlayedWindowTest: a user's match day played in 3D in a window of an X server of the test's own, from the load
# page to the next club day, as a person watches it. A career's first day is played without a display (from a fixed
# seed); the person loads its save through the main menu; the match day's pre-match panel offers the 3D match and its
# Play starts it; the match runs with its commands bar and its clock bar reading 0 and 0; the first goal turns the
# scoring side's figure from 0 to 1 and its replay follows, which Escape ends, and play resumes; half time comes, then
# the second half's kick-off; full time opens the results page, whose Cancel ends the day, and the next club-grounds day
# opens with its HUD; the day's save, read by the project's dump tool, holds the shown score, each goal in the minute
# the trace saw it scored, eleven starters and the bench. The first goal's announcement shows the scorer's shirt number
# and short name and the goal's text, each as wide as FreeType inks it. On the next day club information's row of a
# user's scorer (of a starter when the user's side scored none) opens his statistics over it: his live portrait drawn in
# its picture, and the history's season row with his one cap and his goals. With "keys" or "pad" the same road runs
# without the pointer: the load page, the panel's Play, the replays' end and the results' Cancel by the arrows, Return
# and Escape, or by the virtual pad's directions, A, B and Start (the next day's statistics are the pointer's road). In
# play the ball's window place (the trace's projection through the active camera) stands in the window's middle 60 % in
# at least nine frames of ten. A match day that ends without a goal is followed by the next one: btv quits, the club day
# between is lived without a display, and the person loads its save and plays that match day the same way, up to five
# match days, until a goal has been followed to its replay. The match runs at ZR_GAME_MATCH_TIME_SCALE 16 on fixed steps
# of 0.04 s of game time, so that a whole match fits in the test's minutes and its course does not follow the frame
# rate; the test waits on the match screen's trace (ZR_GAME_MATCH_TRACE_FILE: a line each drawn frame), never on times.
# Screenshots go into the build tree as PNG files.
# python3 ZrMatchPlayedWindowTest.py BTV WORLD GAMEDATA WORK [keys|pad]
import os
import re
import sys

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
# "keys" or "pad": the same road without the pointer (the pointer rests in the window's corner): the arrows, Return
# and Escape, or the virtual pad's directions, A, B and Start (BTV_VIRTUAL_PAD's feed).
DEVICE = sys.argv[5] if len(sys.argv) > 5 else "pointer"
BY_KEYS = DEVICE in ("keys", "pad")
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

TRACE = os.path.join(WORK, "match-trace.txt")
SETTINGS = {
    "ZR_GAME_MATCH_TIME_SCALE": ("float", "16"),
    "ZR_ENGINE_APP_ENABLE_FIXED_TIME_STEP_MODE": ("bool", "true"),
    "ZR_ENGINE_APP_SUBSTEP_TIME_LIMIT": ("float", "0.04"),
    "ZR_GAME_MATCH_TRACE_FILE": ("ucs2", TRACE),
}
first_day = {}

ZrWindowTestSupport.install(globals())
# The commands bar's reading, the clock bar's labels and the first day played without a display.
install_script(globals(), "ZrMatchCommandsWindowTest.py")
install_script(globals(), "ZrPreMatchWindowTest.py")
# The saves' tables through the project's dump tool.
install_script(globals(), "ZrRoadWindowTest.py")
# The keys' walk: a key pressed until a node shows the focus.
install_script(globals(), "ZrKeysWindowTest.py")
# The match days the road plays at most until one of them has scored.
MATCH_DAYS = 5
# The first day's career seed: its first match day has scored within its first minutes in the window by every
# device (later goals came on one device and not on another), which spares the road a whole match day; a change to
# the match's play may end it without a goal, and the next match day follows then.
FIRST_DAY_SEED = 5


def play_first_day(world):
    """The first day from the seed without a display; only its save stays, so that the load page lists the match
    day alone."""
    first_day["slot"] = headless_career(1, seed=FIRST_DAY_SEED)
    for folder in saves():
        if not folder.endswith("Save%d" % first_day["slot"]):
            shutil.rmtree(folder)

# The screen's states and the match's codes the trace names.
PLAYING = 6
REPLAY = 11
AUTO_REPLAY = 12
RESULT = 9
HALF_TIME_BREAK = 34
MATCH_OVER = 44
FIRST_HALF_END = 2700.0


class Line(object):
    """One trace line: frame, screen state, pending state, match state, period, clock, score, ball's window place, the
    fourth official's change (0 none, 1 waiting, 2 under way), who holds the ball (0 nobody, 1 the user's team, 2 an
    opponent), whether a command of the user's has been carried out (0, 1)."""

    def __init__(self, words):
        self.frame, self.state, self.pending, self.code, self.period = [int(w) for w in words[:5]]
        self.clock = float(words[5])
        self.home, self.away = int(words[6]), int(words[7])
        self.ball = (float(words[8]), float(words[9]))
        self.substitution = int(words[10])
        self.holder = int(words[11])
        self.given = int(words[12])

    def __str__(self):
        return "frame %d, state %d, code %d, period %d, clock %.0f s, score %d-%d, ball held by %s" % (
            self.frame, self.state, self.code, self.period, self.clock, self.home, self.away,
            ("nobody", "the user's team", "an opponent")[self.holder] if self.holder < 3 else self.holder)


trace_read = {"lines": [], "offset": 0}


def trace_lines():
    """The trace's complete lines so far (a line being written waits for its end)."""
    try:
        with open(TRACE) as source:
            source.seek(trace_read["offset"])
            text = source.read()
    except OSError:
        return trace_read["lines"]
    end = text.rfind("\n") + 1
    for words in (line.split() for line in text[:end].splitlines()):
        if len(words) == 13:
            trace_read["lines"].append(Line(words))
    trace_read["offset"] += len(text[:end].encode())
    return trace_read["lines"]


def wait_trace(what, test, seconds, name, since=0, end_replays=True):
    """The first traced frame from the index since on where test(line) holds, and a shot taken then; fails once the
    guard of the seconds has expired (the guard follows the frames drawn). A goal's replay met meanwhile loops until
    a person ends it: the menu key ends it once it has run a few frames (once per replay)."""
    limit = guard(seconds)
    ended = None
    while True:
        lines = trace_lines()
        for index in range(since, len(lines)):
            if test(lines[index]):
                print("%s: %s" % (what, lines[index]), flush=True)
                return index, shot(name)
        since = len(lines)
        recent = lines[-10:]
        if end_replays and len(recent) == 10 and all(l.state == REPLAY for l in recent) and ended is None:
            print("a replay runs (%s): the menu key ends it" % recent[-1], flush=True)
            ended = len(lines)
            menu_key()
        if ended is not None and any(l.state != REPLAY for l in lines[ended:]):
            ended = None
        if btv.poll() is not None:
            fail("btv ended with %d while waiting for %s; see %s" % (btv.returncode, what, log.name))
        if limit.expired():
            last = lines[-1] if lines else "no trace line"
            fail("no %s (%s; last traced %s)" % (what, limit.tell(), last))
        time.sleep(0.3)


def ink_width(ink):
    xs = [p[0] for p in ink]
    return max(xs) - min(xs) + 1 if xs else 0


def score_inks(rows):
    return label_ink(rows, "InfoHomeTeamScore", DIGITS_INK), label_ink(rows, "InfoAwayTeamScore", DIGITS_INK)


# The match HUD's announcement of an event: its movie's number box in its own fill, placed and scaled by the HUD.
EVENTS_GFX = os.path.join(GAMEDATA, "Flash", "ZrGuiMatchPlayerLabelEvents.gfx")


def announcement_box(rows):
    """The announcement's place on the screen: its origin and scale, found by its number box (its fill, below the
    clock bar, which shares the colour, and in the upper half): the widest run of the fill across a row that the most
    rows share, standing at least half its width high; None while none shows."""
    fill = gfx_style(EVENTS_GFX, "EventNumber", "fill")
    runs = {}
    for y in range(60, SCREEN_H // 2):
        x = 0
        while x < SCREEN_W:
            if not close(rows[y][x], fill, 4):
                x += 1
                continue
            start = x
            while x < SCREEN_W and close(rows[y][x], fill, 4):
                x += 1
            if x - start >= 24:
                runs.setdefault((start, x - 1), []).append(y)
    if not runs:
        return None
    (left, right), ys = max(runs.items(), key=lambda item: len(item[1]))
    if len(ys) < (right - left) // 2:
        return None
    bx, by, bw, bh = layout_rect(EVENTS_GFX, "playerNumberLabel")
    scale = (right - left + 1) / bw
    return left - bx * scale, min(ys) - by * scale, scale


def announced_texts(shots, texts):
    """The announcement's labels ({name: text}) each inked as wide as FreeType inks the text at its style's size (+-1
    px) in one of the shots: the columns where a pixel passes halfway from the label's ground to its ink."""
    for rows in shots[:-1]:
        wrong, measured = announcement_read(rows, texts)
        if not wrong:
            return measured
    wrong, measured = announcement_read(shots[-1], texts)
    if wrong:
        fail("the goal's announcement in %d shots: %s" % (len(shots), "; ".join(wrong)))
    return measured


def announcement_read(rows, texts):
    """The announcement's labels read on one screen: (the labels not as wide as FreeType inks them, all read)."""
    found = announcement_box(rows)
    if found is None:
        return ["no announcement shows"], []
    ox, oy, scale = found
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    source = open(EVENTS_GFX).read()
    wrong, measured = [], []
    for name, text in sorted(texts.items()):
        x, y, w, h = layout_rect(EVENTS_GFX, name)
        left, top = int(round(ox + x * scale)), int(round(oy + y * scale))
        right, bottom = int(round(ox + (x + w) * scale)), int(round(oy + (y + h) * scale))
        style = re.search(r'<node name="%s"[^>]*style="(\w+)"' % name, source).group(1)
        ink, size = gfx_style(EVENTS_GFX, style, "text"), int(
            re.search(r'<style name="%s"[^>]*size="(\d+)"' % style, source).group(1))
        ground = sorted(max(rows[top + 1][c]) for c in range(left, right))[(right - left) // 2]
        half = (max(ink) + ground) / 2
        columns = [c for c in range(left, right) if any(max(rows[r][c]) >= half for r in range(top + 2, bottom - 2))]
        inked = columns[-1] - columns[0] + 1 if columns else 0
        # The box's whole pixels give the scale to a pixel in 48: a size half-way between two whole pixels (22 at
        # 1.25) may be either.
        sizes = sorted({int(size * scale), int(round(size * scale))})
        widths = [freetype_ink_width(font, px, text, 128) for px in sizes]
        expected = min(widths, key=lambda w: abs(w - inked))
        measured.append("%s \"%s\" %d px (FreeType %s at %s px)" % (name, text, inked, widths, sizes))
        if abs(inked - expected) > 1:
            wrong.append(measured[-1])
    return wrong, measured


def history_runs(panel, rows, row):
    """The light ink runs across a row of the statistics panel's history list, left to right: (first, last) screen
    columns, split where 8 or more columns without ink lie between (a text's own spaces are narrower)."""
    x, y, w, h = layout_rect(panel.gfx, "HistoryScrollingList")
    top, bottom = y + row * ROW_H + 2, y + (row + 1) * ROW_H - 2
    box = (int(panel.ox + x * panel.scale) + 2, int(round(panel.oy + top * panel.scale)),
           int(round(panel.ox + (x + w) * panel.scale)) - 2, int(round(panel.oy + bottom * panel.scale)))
    # The ground is the row's most common brightness (the texts are thin); ink stands 30 above it.
    left, top, right, bottom = box
    ground = sorted(sum(rows[(top + bottom) // 2][c]) for c in range(left, right))[(right - left) // 2]
    runs = []
    for c in (c for c in range(left, right) if any(sum(rows[r][c]) > ground + 30 for r in range(top, bottom))):
        if runs and c - runs[-1][1] < 8:
            runs[-1][1] = c
        else:
            runs.append([c, c])
    return runs


def portrait_drawn(rows, panel):
    """The live portrait in the statistics panel's picture: (pixels unlike the panel's own fill, pixels 40 or more
    off the picture's median colour, the picture's pixel count). While it loads, the loading panel covers the
    picture evenly in that fill."""
    left, top, right, bottom = panel.rect("PlayerPicture")
    fill = gfx_style(panel.gfx, "Panel", "fill")
    picture = [rows[y][x] for y in range(top + 2, bottom - 2) for x in range(left + 2, right - 2)]
    median = sorted(picture, key=sum)[len(picture) // 2]
    varied = sum(1 for p in picture if max(abs(a - b) for a, b in zip(p, median)) >= 40)
    return sum(1 for p in picture if not close(p, fill, 12)), varied, len(picture)


def menu_key():
    """The match's menu trigger, which ends a replay: Escape, or the pad's Start."""
    if DEVICE == "pad":
        for state in (1, 0):
            with open(PAD_FEED, "a") as out:
                out.write("start %d\n" % state)
            settle(frames=2)
    else:
        press("Escape")


def keys_choose_newest_save(device):
    """By the keys from the language question (when asked) and the main menu's Load game to the load page's first row
    (the newest save), whose Return enables Confirm, which Return takes."""
    rows = wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button") or
                    shows(r, "LoadBtn", "Button", ("fill", "over")), 240, "language")
    # A later start of btv in the same home asks no language and opens on the main menu.
    if shows(rows, "LanguageConfirmButton", "Button"):
        game_wait(2)
        focus_by(device, "LanguageConfirmButton", ["down"] * 3)
        enter(device, "main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    focus_by(device, "LoadBtn", ["down"] * 6)
    enter(device, "load page", lambda r: shows(r, "loadButton1", "Button", dx=720), 30, "load-page")
    game_wait(1)
    # The focus ring stands over a node's edge: its over colour is read inside it.
    focus_at(device, "loadButton1", ["up"] * 5, 720)
    enter(device, "enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20,
          "slot-chosen")
    focus_at(device, "confirmButton", ["down"] * 6 + ["right"] * 3, 12)
    device.press("enter")


def focus_at(device, name, keys, dx):
    """Presses the keys in turn until the main menu's node shows its over colour dx pixels into it (the focus)."""
    def focused_at(rows):
        return shows(rows, name, "Button", ("over",), dx=dx)

    for key in keys:
        if focused_at(shot("%s-focus-%s" % (device.name, name))):
            return
        device.press(key)
        settle()
    wait_for("%s: the focus on %s after the keys %s" % (device.name, name, " ".join(keys)), focused_at, 20,
             "%s-focus-%s" % (device.name, name))


def results_cancel_focused(rows):
    """The results page's Cancel in its over colour: the keys' focus."""
    x, y, w, h = results_cancel()
    px, py = to_screen(x + 6, y + h / 2)
    return close(rows[py][px], style_colours("ButtonQuiet")["over"])


def scorers_statistics_checked(tables, match):
    """The next club day: club information's row of a user's scorer (else of a starter) opens his statistics panel
    where club information stands; the panel draws his live portrait and its history tab shows the season's matches
    in his season's row: his caps (one a match he started) and his goals."""
    club, players = squad_of(tables)
    by_slot = {"Players:" + r["_slot"]: r for r in players.values()}
    stats = [r for r in tables["MatchesStatistics"] if r["pCalendarMatch"] == "CalendarMatches:" + match["_slot"] and
             r["pSquad"] == club]
    scorers = [r["pPlayer"] for r in stats if r["eAction"] in ("0", "5") and r["pPlayer"] in by_slot]
    starters = [r["pPlayer"] for r in stats if r["eAction"] == "8" and r["pPlayer"] in by_slot]
    chosen = by_slot[scorers[0] if scorers else starters[0]]
    season = [r for r in tables["MatchesStatistics"] if r["pSquad"] == club and r["pPlayer"] in by_slot and
              by_slot[r["pPlayer"]] is chosen]
    goals = sum(1 for r in season if r["eAction"] in ("0", "5"))
    caps = len({r["pCalendarMatch"] for r in season if r["eAction"] == "8"})
    what = "the next day, %s %s" % ("the scorer" if scorers else "the starter (the user's side scored none)",
                                    full_name(chosen))
    panel, rows = open_screen("club information")
    numbers = [int(r["uShirtNumber"]) for r in players.values()]
    number = int(chosen["uShirtNumber"])
    # His row of the squad list (sorted by ascending shirt numbers); one below the visible part is brought up by a
    # click on the number column, which sorts the list the other way.
    x, y, w, h = layout_rect(club_gfx, "PlayersScrollingList")
    index = sorted(numbers).index(number)
    if index >= int(h // ROW_H):
        press_point(panel.point("Column0"), 2)
        rest_pointer()
        game_wait(1)
        index = len(numbers) - 1 - index
    press_point((int(round(panel.ox + (x + w * 1.5 / 6) * panel.scale)),
                 int(round(panel.oy + (y + (index + 0.5) * ROW_H) * panel.scale))), 2)
    rest_pointer()
    stats_gfx = os.path.join(GAMEDATA, "Flash", "GuiPlayerStats3d.gfx")
    sheet = Panel(stats_gfx, projected_panel("ClubInfoPanelVolume", "ClubInfoPanelCamera",
                                             layout_file("GuiPlayerStats3d.xml")))

    def portrait_shown(r):
        unlike, varied, count = portrait_drawn(r, sheet)
        return unlike >= count // 5 and varied >= count // 5

    rows = wait_for("%s: his statistics with his live portrait" % what, portrait_shown, 120, "statistics")
    unlike, varied, count = portrait_drawn(rows, sheet)
    print("%s: his statistics panel draws his portrait (of its %d pixels %d unlike the panel's fill, %d off its "
          "median colour)" % (what, count, unlike, varied), flush=True)
    press_point(sheet.point("RightButton"), 2)
    rest_pointer()
    game_wait(1)
    rows = shot("statistics-history")
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    size = int(re.search(r'<style name="ListLabel"[^>]*size="(\d+)"',
                         open(os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")).read()).group(1))
    # The season's row: the season, his club, his caps, the assists, his goals and the rating, each as wide as
    # FreeType inks it at the list's size projected by the panel's scale (+-1 px); nothing in the row below.
    # (Club information's kit picture behind shows through at the rating column's right: the row below is read left
    # of the rating.)
    runs = history_runs(sheet, rows, 0)
    below = [r for r in history_runs(sheet, rows, 1) if len(runs) >= 6 and r[0] < runs[5][0]]
    if len(runs) < 6 or below:
        fail("%s: the history shows %d texts in its first row and %d in the second" % (what, len(runs), len(below)))
    for cell, text in ((0, "2013/2014"), (2, str(caps)), (4, str(goals))):
        measured = runs[cell][1] - runs[cell][0] + 1
        expected = int(round(freetype_ink_width(font, size, text) * sheet.scale))
        if abs(measured - expected) > 1:
            fail("%s: the history's text %d spans %d pixels, FreeType's ink of \"%s\" is %d" %
                 (what, cell + 1, measured, text, expected))
        print("%s: the history's row reads \"%s\" in its text %d (%d pixels, FreeType's %d)" %
              (what, text, cell + 1, measured, expected), flush=True)


def choose_save_and_play(device):
    """From btv's first screen to the newest save loaded, its match day's pre-match panel, and its Play pressed:
    by the pointer, or by the device's keys."""
    if BY_KEYS:
        xdo("mousemove", str(REST[0]), str(REST[1]))
        keys_choose_newest_save(device)
    else:
        choose_newest_save()
        click("confirmButton")
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    rows = wait_for("the pre-match panel's three buttons", prematch_panel, 240, "prematch")
    tactics, play, skip = prematch_panel(rows)
    print("the pre-match panel shows tactics at %s, play at %s and skip at %s" % (tactics, play, skip), flush=True)
    if BY_KEYS:
        # The focus comes on the tactics button: Play is the next one right.
        device.press("right")
        device.press("enter")
    else:
        click_point(play)
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))


def play_match_day(day, device):
    """One match day from its pre-match panel to the next club-grounds day and the check of its save (the day-th
    match of the user's squad in it). The match's first goal is followed to its announcement and its replay, ended by
    the menu key, and the clock bar's 1; a match without a goal goes on to full time all the same. Answers whether a
    goal was scored."""
    since = len(trace_lines())
    choose_save_and_play(device)
    rows = wait_for("the 3D match with its commands bar", bar_shown, 300, "match")
    home, away = score_inks(rows)
    if not (reads_nought(home) and home == away):
        fail("the score does not read 0 and 0 (%d and %d ink pixels)" % (len(home), len(away)))
    nought_width = ink_width(home)
    print("Play started the 3D match: the commands bar shows, the clock bar reads 0 and 0 (%d px wide)" %
          nought_width, flush=True)
    kick_off, _ = wait_trace("the kick-off", lambda l: l.state == PLAYING and l.clock > 0, 300, "kick-off", since)

    # The first goal (the scoring side's figure is no ring any more and narrower than the 0, a 1), or full time
    # without one.
    goal, rows = wait_trace("the first goal or full time without one",
                            lambda l: l.home + l.away == 1 or l.code == MATCH_OVER or l.state == RESULT, 1800, "goal",
                            kick_off)
    scored = trace_lines()[goal].home + trace_lines()[goal].away == 1
    resumed = kick_off
    if scored:
        # Its announcement over the play, read once the day's save names the scorer.
        announced = [rows if announcement_box(rows) else wait_for("the goal's announcement", announcement_box, 30,
                                                                   "goal-announcement")]
        # At the goal's frame the announcement may still be an earlier event's: shots of the frames after it while
        # one shows, one of which must read the goal's.
        for count in range(30):
            settle(frames=1)
            later = shot("goal-announcement-%d" % count)
            if announcement_box(later) is not None:
                announced.append(later)
        scorer = "InfoHomeTeamScore" if trace_lines()[goal].home == 1 else "InfoAwayTeamScore"

        def reads_one(r):
            ink = label_ink(r, scorer, DIGITS_INK)
            return len(ink) >= 8 and not reads_nought(ink) and ink_width(ink) < nought_width

        # Its replay: the interactive one loops until the person ends it, which the menu key does.
        replay, rows = wait_trace("the goal's replay", lambda l: l.state in (REPLAY, AUTO_REPLAY), 600, "replay",
                                  goal, end_replays=False)
        if bar_shown(rows):
            fail("the commands bar stands over the replay")
        if trace_lines()[replay].state == REPLAY:
            settle(frames=10)
            shot("replay-running")
            menu_key()
        resumed, rows = wait_trace("play resumed after the replay",
                                   lambda l: l.state not in (REPLAY, AUTO_REPLAY) and l.code != 0, 300, "resumed",
                                   replay, end_replays=False)
        rows = wait_for("the clock bar reading the goal after the replay", reads_one, 300, "goal-score")
        print("the clock bar reads the goal: %s shows a 1 (%d px wide against the 0's %d)" %
              (scorer, ink_width(label_ink(rows, scorer, DIGITS_INK)), nought_width), flush=True)
        wait_for("the commands bar back after the replay", bar_shown, 300, "resumed-bar")
    else:
        print("match day %d came to full time without a goal" % day, flush=True)

    # Half time and the second half (already traced when the match ran to full time above).
    half, rows = wait_trace("half time", lambda l: l.code == HALF_TIME_BREAK or l.period >= 1, 1800, "half-time",
                            resumed)
    second, rows = wait_trace("the second half's kick-off", lambda l: l.period == 1 and l.clock > FIRST_HALF_END and
                              l.state == PLAYING, 900, "second-half", half)

    # Full time: the results page, whose Cancel ends the day.
    over, _ = wait_trace("full time", lambda l: l.code == MATCH_OVER or l.state == RESULT, 1800, "full-time", second)
    final = trace_lines()[-1]
    rows = wait_for("the match's results", results_shown, 300, "results")
    print("full time %d-%d; the results page shows" % (final.home, final.away), flush=True)
    in_play = [l for l in trace_lines()[kick_off:over] if l.state == PLAYING and 4 <= l.code <= 33]
    inside = [l for l in in_play if 0.0 <= l.ball[0] <= 1.0 and 0.0 <= l.ball[1] <= 1.0]
    middle = [l for l in in_play if 0.2 <= l.ball[0] <= 0.8 and 0.2 <= l.ball[1] <= 0.8]
    print("the ball in play: %d traced frames, %d inside the window, %d in its middle 60 %%" %
          (len(in_play), len(inside), len(middle)), flush=True)
    if len(middle) < len(in_play) * 9 // 10:
        fail("the camera kept the ball in the window's middle in %d of %d frames of play" % (len(middle), len(in_play)))
    # The goals as the trace saw them: the side and the clock of each frame whose score went up.
    goals, previous = [], (0, 0)
    for l in trace_lines()[kick_off:over + 1]:
        if l.home > previous[0]:
            goals.append((0, l.clock))
        if l.away > previous[1]:
            goals.append((1, l.clock))
        previous = (l.home, l.away)
    if BY_KEYS:
        for _ in range(4):
            if results_cancel_focused(shot("results-focus")):
                break
            device.press("right")
            settle()
        wait_for("the results' Cancel focused", results_cancel_focused, 20, "results-cancel-focus")
        device.press("enter")
    else:
        x, y, w, h = results_cancel()
        click_point(to_screen(x + w / 2, y + h / 2))
        xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))
    rows = wait_for("the next club-grounds day with its HUD", lambda r: hud_shown(r) or tip_shown(r), 600,
                    "next-day")
    if tip_shown(rows):
        if BY_KEYS:
            # The box is drawn a few frames before it reads keys: a press it has not read is pressed again, and only
            # while the box still shows after the game's own wait, so no press reaches the grounds behind it.
            for attempt in range(6):
                device.press("back")
                game_wait(2)
                rows = shot("next-day-tip-%d" % attempt)
                if not tip_shown(rows):
                    break
                print("the tip still shows after Escape %d" % (attempt + 1), flush=True)
            rows = wait_for("the HUD of the next day after Escape closed the tip",
                            lambda r: not tip_shown(r) and hud_shown(r), 120, "next-day-hud")
        else:
            close_tip()
            rows = wait_for("the HUD of the next day", hud_shown, 120, "next-day-hud")
    print("the results' Cancel ended the day: the next club-grounds day shows its HUD", flush=True)

    # The day's save, read by the dump tool in a process of its own: the match's score as shown, a goal row of each
    # goal in the minute it was scored (its clock's minute, counted from 1), eleven starters and the bench.
    tables = save_tables(newest_save())
    squad = tables["UserSquads"][0]["pSquad"]
    played = [m for m in tables["CalendarMatches"] if squad in (m["pSquadHome"], m["pSquadAway"]) and
              any(r["pCalendarMatch"] == "CalendarMatches:" + m["_slot"] and r["pSquad"] == squad and
                  r["eAction"] == "8" for r in tables["MatchesStatistics"])]
    if len(played) != day:
        fail("the save holds %d matches of the user's squad with starters after %d match days" % (len(played), day))
    match = max(played, key=lambda m: m["kDate"])
    if (int(match["uHomeScore"]), int(match["uAwayScore"])) != (final.home, final.away):
        fail("the save's score %s-%s is not the shown %d-%d" % (match["uHomeScore"], match["uAwayScore"], final.home,
                                                                final.away))
    rows = [r for r in tables["MatchesStatistics"] if r["pCalendarMatch"] == "CalendarMatches:" + match["_slot"]]
    sides = (match["pSquadHome"], match["pSquadAway"])
    saved_goals = sorted((sides.index(r["pSquad"]), int(r["uTime"])) for r in rows if r["eAction"] in ("0", "5"))
    traced_goals = sorted((side, int(clock // 60) + 1) for side, clock in goals)
    if saved_goals != traced_goals:
        fail("the save's goals %s are not the match's %s (side, minute)" % (saved_goals, traced_goals))
    starters = sum(1 for r in rows if r["pSquad"] == squad and r["eAction"] == "8")
    bench = sum(1 for r in rows if r["pSquad"] == squad and r["eAction"] == "9")
    if starters != 11 or not 1 <= bench <= 7:
        fail("the save holds %d starters and %d on the bench of the user's squad" % (starters, bench))
    print("the day's save holds the match: %s-%s, goals (side, minute) %s, 11 starters and %d on the bench" %
          (match["uHomeScore"], match["uAwayScore"], saved_goals, bench), flush=True)
    if not scored:
        return False
    # The first goal's announcement: the scorer's shirt number and short name and the goal's text.
    first_goal = min((r for r in rows if r["eAction"] in ("0", "5")), key=lambda r: int(r["uTime"]))
    scorer_row = next(r for r in tables["Players"] if "Players:" + r["_slot"] == first_goal["pPlayer"])
    goal_text = re.search(r'name="ZR_GUI_TEXT_MATCH_EVENT_GOAL" type="ucs2">([^<]+)<', open(
        os.path.join(GAMEDATA, "Settings", "Language", "MatchHud.xml")).read()).group(1)
    texts = {"playerNumberLabel": str(int(scorer_row["uShirtNumber"])), "playerNameLabel": short_name(scorer_row),
             "minuteLabel": goal_text}
    for line in announced_texts(announced, texts):
        print("the goal's announcement: %s" % line, flush=True)
    if not BY_KEYS:
        scorers_statistics_checked(tables, match)
    return True


def to_next_match_day():
    """From the club-grounds day after a match day to the next match day: btv quits and the club day between is
    lived without a display; a fresh btv opens for the person to load its save."""
    stop_btv()
    output = headless_career_text(1, continued=True)
    print("the club day was lived without a display: %s" % re.search(r"Next day: [^\n]*", output).group(0),
          flush=True)
    start_pad_btv() if DEVICE == "pad" else start_btv()


PAD_FEED = os.path.join(WORK, "pad.feed")


def start_pad_btv():
    """btv reading the virtual pad's feed, emptied first."""
    open(PAD_FEED, "w").close()
    os.environ["BTV_VIRTUAL_PAD"] = PAD_FEED
    try:
        start_btv()
    finally:
        os.environ.pop("BTV_VIRTUAL_PAD")


if DEVICE == "pad":
    os.environ["BTV_VIRTUAL_PAD"] = PAD_FEED
    try:
        start_session(settings=SETTINGS, prepare=lambda world: (play_first_day(world), open(PAD_FEED, "w").close()))
    finally:
        os.environ.pop("BTV_VIRTUAL_PAD")
else:
    start_session(settings=SETTINGS, prepare=play_first_day)
try:
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    device = Keyboard() if DEVICE == "keys" else Pad() if DEVICE == "pad" else None
    if DEVICE == "pad":
        device.feed = PAD_FEED
    day = 1
    while not play_match_day(day, device):
        if day == MATCH_DAYS:
            fail("none of %d match days scored a goal to follow to its replay" % MATCH_DAYS)
        day += 1
        to_next_match_day()
    end_session()
    print("passed after %d match days: screenshots in %s" % (day, WORK), flush=True)
finally:
    kill_session()
