# ZrMatchPlayedWindowTest: a user's match day played in 3D in a window of an X server of the test's own, from the load
# page to the next club day, as a person watches it. A career's first day is played without a display; the person loads
# its save through the main menu; the match day's pre-match panel offers the 3D match and its Play starts it; the match
# runs with its commands bar and its clock bar reading 0 and 0; the first goal turns the scoring side's figure from 0 to
# 1 and its replay follows, which Escape ends, and play resumes; half time comes, then the second half's kick-off; full
# time opens the results page, whose Cancel ends the day, and the next club-grounds day opens with its HUD; the day's
# save, read by the project's dump tool, holds the shown score, each goal in the minute the trace saw it scored, eleven
# starters and the bench. In play the ball's window place (the trace's projection through the active camera) stands in
# the window's middle 60 % in at least nine frames of ten. A match day that ends without a goal is followed by the next
# one: btv quits, the club day between is lived without a display, and the person loads its save and plays that match
# day the same way, up to five match days, until a goal has been followed to its replay. The match runs at
# ZR_GAME_MATCH_TIME_SCALE 16 on fixed steps of 0.04 s of game time, so that a whole match fits in the test's minutes and
# its course does not follow the frame rate; the test waits on the match screen's trace (ZR_GAME_MATCH_TRACE_FILE: a
# line each drawn frame), never on times.
# Screenshots go into the build tree as PNG files.
# python3 ZrMatchPlayedWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import sys

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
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

# The screen's states and the match's codes the trace names.
PLAYING = 6
REPLAY = 11
AUTO_REPLAY = 12
RESULT = 9
HALF_TIME_BREAK = 34
MATCH_OVER = 44
FIRST_HALF_END = 2700.0
# The match days the road plays at most until one of them has scored.
MATCH_DAYS = 5


class Line(object):
    """One trace line: frame, screen state, pending state, match state, period, clock, score, ball's window place, the
    fourth official's change (0 none, 1 waiting, 2 under way)."""

    def __init__(self, words):
        self.frame, self.state, self.pending, self.code, self.period = [int(w) for w in words[:5]]
        self.clock = float(words[5])
        self.home, self.away = int(words[6]), int(words[7])
        self.ball = (float(words[8]), float(words[9]))
        self.substitution = int(words[10])

    def __str__(self):
        return "frame %d, state %d, code %d, period %d, clock %.0f s, score %d-%d" % (
            self.frame, self.state, self.code, self.period, self.clock, self.home, self.away)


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
        if len(words) == 11:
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
            press("Escape")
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


def play_match_day(day):
    """One match day from its pre-match panel to the next club-grounds day and the check of its save (the day-th
    match of the user's squad in it). The match's first goal is followed to its replay, ended by Escape, and the
    clock bar's 1; a match without a goal goes on to full time all the same. Answers whether a goal was scored."""
    rows = wait_for("the pre-match panel's three buttons", prematch_panel, 240, "prematch")
    tactics, play, skip = prematch_panel(rows)
    print("match day %d: the pre-match panel shows tactics at %s, play at %s and skip at %s" % (day, tactics, play,
                                                                                               skip), flush=True)
    since = len(trace_lines())
    click_point(play)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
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
            press("Escape")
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
    x, y, w, h = results_cancel()
    click_point(to_screen(x + w / 2, y + h / 2))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))
    rows = wait_for("the next club-grounds day with its HUD", lambda r: hud_shown(r) or tip_shown(r), 600,
                    "next-day")
    if tip_shown(rows):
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
    return scored


def to_next_match_day():
    """From the club-grounds day after a match day to the next match day's pre-match panel: btv quits, the club day
    between is lived without a display, and a fresh btv loads its save."""
    stop_btv()
    output = headless_career_text(1, continued=True)
    print("the club day was lived without a display: %s" % re.search(r"Next day: [^\n]*", output).group(0),
          flush=True)
    start_btv()
    choose_newest_save()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))


start_session(settings=SETTINGS, prepare=play_first_day)
try:
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    choose_newest_save()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    day = 1
    while not play_match_day(day):
        if day == MATCH_DAYS:
            fail("none of %d match days scored a goal to follow to its replay" % MATCH_DAYS)
        day += 1
        to_next_match_day()
    end_session()
    print("passed after %d match days: screenshots in %s" % (day, WORK), flush=True)
finally:
    kill_session()
