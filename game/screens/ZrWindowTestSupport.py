# ZrWindowTestSupport: the helpers of the window tests, which drive btv in an X server of their own as a person
# would (xdotool for the pointer and the keys, xwd for the screen) and check the screenshots' pixels against the
# layouts' rectangles and the theme's colours: the main-menu window test's helpers and the ones here. A test script
# installs them into its own namespace (install), so that they see the script's display, btv process, files and
# screen size; the script sets BTV, WORLD, GAMEDATA, WORK, SCREEN_W, SCREEN_H, STAGE_W and STAGE_H first.
import ast
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib


def install(namespace):
    """Defines the main-menu window test's helper functions, then every other function of this file (which may take
    a helper's place), and the modules they import, in the namespace (a script's globals)."""
    here = os.path.dirname(os.path.abspath(__file__))
    for path in (os.path.join(here, "ZrMainMenuWindowTest.py"), os.path.abspath(__file__)):
        tree = ast.parse(open(path).read(), path)
        nodes = [node for node in tree.body if isinstance(node, ast.Import) or
                 (isinstance(node, ast.FunctionDef) and node.name != "install")]
        exec(compile(ast.Module(body=nodes, type_ignores=[]), path, "exec"), namespace)


def fail(text):
    """The failure's line; while btv still runs (a stall), the stacks of its threads and the end of its log follow, so
    that a failure seen once on a loaded machine tells where btv stood."""
    print("FAIL: " + text, flush=True)
    process = globals().get("btv")
    if process is not None and process.poll() is None:
        threads = []
        for task in sorted(os.listdir("/proc/%d/task" % process.pid)):
            try:
                name = open("/proc/%d/task/%s/comm" % (process.pid, task)).read().strip()
                state = open("/proc/%d/task/%s/stat" % (process.pid, task)).read().rsplit(")", 1)[1].split()[0]
                wchan = open("/proc/%d/task/%s/wchan" % (process.pid, task)).read().strip()
                threads.append("%s %s %s %s" % (task, name, state, wchan))
            except OSError:
                pass
        if not print_stacks(process.pid):
            print("btv's threads (id, name, state, wait): " + "; ".join(threads), flush=True)
    if "log" in globals():
        try:
            with open(log.name, errors="replace") as lines:
                every = lines.readlines()
            print("the end of btv's log:\n" + "".join(every[-40:]), flush=True)
            print_crash_frames(every)
        except OSError:
            pass
    raise SystemExit(1)


def print_crash_frames(lines):
    """btv's own frames of a crash its log tells ("btv(+0x...)"), named with their files and lines by addr2line from
    the build's binary, so that a crash seen once on another machine tells where it stood; nothing when the log tells
    no crash or addr2line is missing."""
    crashed = [i for i, line in enumerate(lines) if line.startswith("btv: crashed with signal")]
    if not crashed or not shutil.which("addr2line"):
        return
    offsets = re.findall(r"btv\(\+(0x[0-9a-f]+)\)", "".join(lines[crashed[-1]:]))
    if not offsets:
        return
    # A frame's address is its return address: the call stands a byte before it.
    calls = ["0x%x" % (int(o, 16) - 1) for o in offsets]
    found = subprocess.run(["addr2line", "-C", "-f", "-i", "-p", "-e", BTV] + calls, capture_output=True, text=True,
                           timeout=120)
    if found.returncode == 0 and found.stdout.strip():
        print("btv's frames of the crash:\n" + found.stdout, flush=True)


def print_stacks(pid):
    """The stacks of the process's threads through gdb, threads of one stack (the idle workers) once with their ids
    and names; false when gdb is missing or cannot attach."""
    if not shutil.which("gdb"):
        return False
    try:
        stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "thread apply all bt 30"],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120, text=True)
    except (OSError, subprocess.SubprocessError) as error:
        print("no stacks of btv: %s" % error, flush=True)
        return False
    threads, groups = [], {}
    for line in stacks.stdout.splitlines():
        if line.startswith("Thread "):
            threads.append([re.sub(r".*\(LWP (\d+)\) ?(\"[^\"]*\")?.*", r"\1 \2", line)])
        elif line.startswith("#") and threads:
            # The function and its place, without the frame's number, address and arguments.
            frame = re.sub(r"^#\d+\s+(0x[0-9a-f]+ in )?", "", line)
            threads[-1].append(re.sub(r"^(\S+) \(.*\)( (at|from) |$)", r"\1\2", frame))
    for thread in threads:
        groups.setdefault("\n  ".join(thread[1:]), []).append(thread[0])
    if not groups:
        return False
    print("btv's threads when it failed:", flush=True)
    for stack, who in groups.items():
        print("%d thread(s): %s\n  %s" % (len(who), ", ".join(who[:8]), stack), flush=True)
    return True


def settle(frames=3, seconds=30):
    """Waits until btv has run the frames from now on (by its count, written each frame), so that the keys and clicks
    sent before have been read and their answer drawn; a second without the count."""
    first = frames_drawn()
    if first is None:
        time.sleep(1)
        return
    limit = guard(seconds)
    while (frames_drawn() or 0) < first + frames:
        if btv.poll() is not None:
            fail("btv ended with %d while its frames were awaited; see %s" % (btv.returncode, log.name))
        if limit.expired():
            fail("btv ran no %d frames within %d s (%s)" % (frames, seconds, limit.tell()))
        time.sleep(0.05)


def wait_exit(what, seconds):
    """btv's exit code once it ended by itself; fails once the guard of the seconds has expired."""
    limit = guard(seconds)
    while btv.poll() is None:
        if limit.expired():
            fail("%s did not end within %d s (%s)" % (what, seconds, limit.tell()))
        time.sleep(1)
    return btv.returncode


def start_session(arguments=(), size=None, settings=None, prepare=None):
    """A fresh work folder holding a copy of the game data, an X server of the test's own and btv started on it in a
    window of the size (width, height; the screen's by default), with the extra arguments. Settings ({name: (type,
    value)}) play a copy of the world with them in a settings file of its own; prepare(world folder), when given, is
    called once the work folder (and that copy) is made, before the X server starts."""
    global xvfb, number, env, log, btv, shots, menu_gfx, pages_gfx, theme_gfx, presentation_gfx, WORLD
    # A test stopped from outside (a timeout) still runs its clean-up, which stops btv and the X server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped from outside"))
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(os.path.join(WORK, "home"))
    os.makedirs(os.path.join(WORK, "runtime"), mode=0o700)
    shutil.copytree(GAMEDATA, os.path.join(WORK, "gamedata"))
    globals().pop("shots", None)
    # A session has an X server of its own; start_btv alone starts btv again on the session's.
    globals().pop("xvfb", None)
    if settings:
        world = os.path.join(WORK, "world")
        shutil.copytree(WORLD, world)
        WORLD = world
        symbols = "".join('<symbol name="%s" type="%s">%s</symbol>' % (name, kind, value)
                          for name, (kind, value) in sorted(settings.items()))
        with open(os.path.join(world, "Settings", "Btv", "Application", "WindowTest.xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="utf-8"?><config><parameters>%s</parameters></config>' % symbols)
    if prepare:
        prepare(WORLD)
    start_btv(arguments, size)


def start_btv(arguments=(), size=None):
    """btv started again on the session's X server, data and home (a fresh process that finds the saves)."""
    global xvfb, number, env, log, btv, shots, menu_gfx, pages_gfx, theme_gfx, presentation_gfx
    menu_gfx = os.path.join(GAMEDATA, "Flash", "StartMainMenu.gfx")
    pages_gfx = os.path.join(GAMEDATA, "Flash", "KitEditor.gfx")
    theme_gfx = os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")
    presentation_gfx = os.path.join(GAMEDATA, "Flash", "PlayersPresentation.gfx")
    if "xvfb" not in globals():
        xvfb, number = start_x()
    env = dict(os.environ, DISPLAY=":" + number, HOME=os.path.join(WORK, "home"),
               XDG_DATA_HOME=os.path.join(WORK, "home"), XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    count_frames(env)
    log = open(os.path.join(WORK, "btv.log"), "a")
    width, height = size or (SCREEN_W, SCREEN_H)
    btv = subprocess.Popen([BTV, "-w", WORLD, "--no-fullscreen", "--width", str(width), "--height", str(height)] +
                           list(arguments), cwd=os.path.join(WORK, "gamedata"), env=env, stdout=log,
                           stderr=subprocess.STDOUT)
    # A second start goes on numbering the screenshots.
    if "shots" not in globals():
        shots = 0


def stop_btv():
    """btv asked to quit as the window's close does; it must end with 0. The X server stays."""
    if btv.poll() is None:
        btv.send_signal(signal.SIGTERM)
        try:
            code = btv.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("btv did not end on the window's quit request")
        if code != 0:
            fail("btv ended with %d on the window's quit request" % code)


def end_session():
    """btv asked to quit as the window's close does (it must end with 0), then the X server stopped."""
    try:
        stop_btv()
    finally:
        if btv.poll() is None:
            btv.kill()
            btv.wait()
        xvfb.terminate()
        xvfb.wait()


def kill_session():
    """The clean-up after a test, passed or not: btv killed if it still runs, the X server stopped if it still runs."""
    if btv.poll() is None:
        btv.kill()
        btv.wait()
    if xvfb.poll() is None:
        xvfb.terminate()
        xvfb.wait()


def press(key, seconds=0.4):
    """A key held as a person holds it: down, a moment (longer than a slow frame), up."""
    xdo("keydown", key)
    time.sleep(seconds)
    xdo("keyup", key)


def lit(rows, points):
    """The points show a lit, varied 3D scene: neither black nor the renderer's blank white."""
    colours = [rows[y][x] for x, y in points]
    mean = sum(sum(c) for c in colours) / (3.0 * len(colours))
    return 12 < mean < 240 and len(set(colours)) >= 20


def saves():
    """The save slot folders written so far."""
    found = []
    for folder, _, files in os.walk(os.path.join(WORK, "home")):
        if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files:
            found.append(folder)
    return found


def walk_to_grounds(at_presentation=None):
    """A new career as a person starts it with the pointer, checked only as far as each step needs: the language,
    New game, a typed name, the first nation, the second division's third club, the hub's Confirm, then Escape from the players
    presentation (after at_presentation(), when given, has looked at it); ends once the first save is written and the
    club grounds are drawn."""
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, "language")
    game_wait(2)
    click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    click("NewGameBtn")
    wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "name-page")
    click("nameSelectText")
    game_wait(1)
    xdo("type", "--delay", "80", "Ann Example")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "name-typed")
    click("confirmButton")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30, "nation-page")
    game_wait(1)
    click("confirmButton")
    wait_for("club page", lambda r: shows(r, "team1", "Button"), 30, "club-page")
    game_wait(1)
    click("divisionRightBtn")
    game_wait(1)
    click("team3")
    wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20, "club-chosen")
    click("confirmButton")
    wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "team-hub")
    game_wait(1)
    click("customizeConfirmBtn")
    game_wait(2)
    if shows(shot("hub-confirmed"), "popupConfirmBtn", "Button"):
        click("popupConfirmBtn")
    # The presentation's bar lies across the screen's bottom, scaled as the stage is.
    x, y, w, h = layout_rect(presentation_gfx, "quitButton")
    scale = SCREEN_H / STAGE_H
    quit_point = (int(round((x + 4) * scale)), int(round(SCREEN_H - (160 - y - h / 2) * scale)))
    quit_colours = style_colours("Button")

    def presentation(rows):
        return any(close(rows[quit_point[1]][quit_point[0]], quit_colours[s]) for s in ("fill", "over"))

    # Escape leaves the presentation at any moment (asked during the last steps of the switch that brought it, it
    # waits for their end); the walk presses it once the first player stands on the board, for at_presentation to see.
    board = [(x, y) for x in range(40, SCREEN_W - 40, 40) for y in range(40, SCREEN_H * 2 // 3, 40)]
    wait_for("players presentation", lambda r: presentation(r) and lit(r, board), 240, "presentation")
    if at_presentation:
        at_presentation()
    game_wait(2)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))
    press("Escape")
    grounds = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]
    return wait_for("club grounds and the first save", lambda r: not presentation(r) and lit(r, grounds) and
                    len(saves()) > 0, 240, "grounds")


def to_window(x, y):
    # The stage is fitted into btv's window and centred in it; the window lies somewhere on the X screen.
    left, top, width, height = window
    scale = min(width / STAGE_W, height / STAGE_H)
    return (int(round(left + (width - STAGE_W * scale) / 2 + x * scale)),
            int(round(top + (height - STAGE_H * scale) / 2 + y * scale)))


def btv_window():
    """The client area of btv's visible window on the X screen: (x, y, width, height)."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ".*"], env=env, capture_output=True,
                           text=True).stdout.split()
    for wid in found:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=env, capture_output=True,
                               text=True).stdout
        values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
        # The root window also answers the search.
        if 200 < int(values.get("WIDTH", 0)) < SCREEN_W:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
    return None


def wait_window(size, seconds=30):
    global window
    deadline = time.time() + seconds
    while time.time() < deadline:
        if btv.poll() is not None:
            fail("btv ended with %d while waiting for its window; see %s" % (btv.returncode, log.name))
        found = btv_window()
        if found and (size is None or found[2:] == size):
            window = found
            return found
        time.sleep(0.5)
    fail("no btv window of %s within %d s (last %s)" % (size, seconds, btv_window()))


def hud_point(name, dx=4):
    """A point of the club grounds' HUD widget: its stage is the window's size, so its rectangles are screen
    pixels."""
    x, y, w, h = layout_rect(os.path.join(GAMEDATA, "Flash", "GuiHUDPhaseControl.gfx"), name)
    return int(x + dx), int(y + h / 2)


def hud_button_live(rows, name):
    """A HUD button that can be pressed: in its fill or over colour, or pressed down (the time speed in use)."""
    buttons = style_colours("Button")
    x, y = hud_point(name)
    return any(close(rows[y][x], buttons[s]) for s in ("fill", "over", "down", "selected") if s in buttons)


def hud_shown(rows):
    """The HUD's time buttons drawn: the speed in use is disabled, the other can be pressed."""
    x, y = hud_point("PlayBtn")
    return (hud_button_live(rows, "PlayBtn") or close(rows[y][x], style_colours("Button")["disabled"])) and \
        (hud_button_live(rows, "PlayBtn") or hud_button_live(rows, "FastBtn"))


def headless_career(days, seed=None):
    """A new career played for days without a display in the session's home and game data (as the career runs
    do), from the seed when given; ends with its summary's last save slot."""
    output = headless_career_text(days, seed=seed)
    found = re.search(r"Last save: slot ([0-9])", output)
    if not found:
        fail("the headless career of %d days names no last save:\n%s" % (days, output[-2000:]))
    return int(found.group(1))


def tip_cancel_points():
    """The edge and the centre of the tips' box's Cancel on the screen (the box is fitted as the menus are)."""
    x, y, w, h = layout_rect(os.path.join(GAMEDATA, "Flash", "WideTutorialMessage.gfx"), "Cancel")
    return to_screen(x + 4, y + h / 2), to_screen(x + w / 2, y + h / 2)


def tip_shown(rows):
    """A tip's box over the grounds (it hides the HUD and holds the day while it shows): its Cancel drawn."""
    edge = tip_cancel_points()[0]
    buttons = style_colours("Button")
    return any(close(rows[edge[1]][edge[0]], buttons[s]) for s in ("fill", "over"))


def close_tip():
    """The tip's Cancel clicked as a person clicks it; then the box is gone and the HUD is back."""
    centre = tip_cancel_points()[1]
    # The pointer stays for frames btv has run (its arrival and the click read), not a time.
    xdo("mousemove", str(centre[0]), str(centre[1]))
    settle()
    xdo("click", "1")
    settle()
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 4))
    wait_for("the HUD after the tip", lambda r: not tip_shown(r) and hud_shown(r), 60, "tip-closed")


def save_times():
    """Every file of the save slot folders with its modification time."""
    found = {}
    for folder in saves():
        for name in os.listdir(folder):
            found[os.path.join(folder, name)] = os.path.getmtime(os.path.join(folder, name))
    return found


def headless_twin(home, arguments):
    """btv with the arguments (a career run) on the recording device with no display, in the home (made here) and the
    session's game data; its output once it ended with 0 and its summary."""
    os.makedirs(home, exist_ok=True)
    run_env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        run_env.pop(name, None)
    done = subprocess.run([BTV, "-w", WORLD, "--renderer", "recording"] + list(arguments),
                          cwd=os.path.join(WORK, "gamedata"), env=run_env, capture_output=True, text=True, timeout=900)
    if done.returncode != 0 or "Career summary\n" not in done.stdout:
        fail("the headless twin ended with %d:\n%s\n%s" % (done.returncode, done.stdout[-3000:], done.stderr[-3000:]))
    return done.stdout



def save_without_date(part, data):
    """A save part's bytes with the real-world date's masked: the header's date (its third record, the first of eight
    bytes; a record is a three-byte size, a flag byte and the value) and the footer's hash of the header (the record
    of eight bytes after the header's path in the footer)."""
    record = b"\x08\x00\x00\xa0"
    if part == "E737DA3E.DAT":
        start = 0
    elif part == "4135FBA4.DAT":
        start = data.find("user:\\E737DA3E.DAT".encode("utf-16-le"))
    else:
        return data
    at = data.find(record, start) if start >= 0 else -1
    if at < 0:
        fail("the save part %s holds no record of the real-world date" % part)
    at += len(record)
    return data[:at] + b"\0" * 8 + data[at + 8:]


def save_slots(home):
    """Every save slot folder of a home by its name (Save0, Save1, ...)."""
    found = {}
    for folder, _, files in os.walk(home):
        if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files:
            found[os.path.basename(folder)] = folder
    return found


def compare_homes(window_home, headless_home):
    """The two homes' save slots hold the same files with the same bytes, the header's real-world date aside; the
    count of slots compared."""
    window, headless = save_slots(window_home), save_slots(headless_home)
    if not window or sorted(window) != sorted(headless):
        fail("the homes hold other save slots: window %s, headless %s" % (sorted(window), sorted(headless)))
    differing = []
    for name in sorted(window):
        files, others = sorted(os.listdir(window[name])), sorted(os.listdir(headless[name]))
        if files != others:
            fail("the slot %s holds other files: window only %s, headless only %s" %
                 (name, sorted(set(files) - set(others)), sorted(set(others) - set(files))))
        for part in files:
            a = save_without_date(part, open(os.path.join(window[name], part), "rb").read())
            b = save_without_date(part, open(os.path.join(headless[name], part), "rb").read())
            if a != b:
                first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
                differing.append("%s/%s (%d and %d bytes, first difference at %d)" % (name, part, len(a), len(b),
                                                                                    first))
    if differing:
        fail("the window's saves differ from the headless twin's:\n  " + "\n  ".join(differing))
    return len(window)

def gfx_style(gfx, style, key):
    """A style's colour of the movie, or of its theme when the movie has no such style."""
    for path in (gfx, os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")):
        match = re.search(r'<style name="%s"[^>]*?\b%s="#([0-9A-Fa-f]{6})' % (style, key), open(path).read(), re.S)
        if match:
            return tuple(int(match.group(1)[i:i + 2], 16) for i in (0, 2, 4))
    fail("no %s colour for the style %s of %s" % (key, style, gfx))


def window_style(gfx):
    """The style of the movie's top window node."""
    match = re.search(r'<node name="\w+" kind="Window"[^>]*style="(\w+)"', open(gfx).read())
    if not match:
        fail("no window node in %s" % gfx)
    return match.group(1)


def button_centre(rows, colour, least=None):
    """The centre of a world button of the colour: its colour's widest run across a row (the buttons' edges may share
    the colour, but they are narrow), then that column's run through the row; None when no run is wide enough (a
    twentieth of the screen's height by default)."""
    best = None
    for y in range(0, len(rows), 2):
        x = 0
        while x < len(rows[y]):
            if close(rows[y][x], colour):
                begin = x
                while x < len(rows[y]) and close(rows[y][x], colour):
                    x += 1
                if best is None or x - begin > best[0]:
                    best = (x - begin, (begin + x) // 2, y)
            x += 1
    if best is None or best[0] < (least or len(rows) // 20):
        return None
    x, top, bottom = best[1], best[2], best[2]
    while top > 0 and close(rows[top - 1][x], colour):
        top -= 1
    while bottom + 1 < len(rows) and close(rows[bottom + 1][x], colour):
        bottom += 1
    return x, (top + bottom) // 2


def freetype_ink_width(font, pixels, text, coverage=0):
    """The ink width in pixels of a one-line text as the game's text engine lays it out through FreeType: hinted
    glyphs rendered in normal mode, advances and kerning rounded to whole pixels, from the first ink column to the
    last; with a coverage (0 to 255), from the first column to the last where a pixel's coverage reaches it."""
    class Vector(ctypes.Structure):
        _fields_ = [("x", ctypes.c_long), ("y", ctypes.c_long)]

    class Bitmap(ctypes.Structure):
        _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                    ("buffer", ctypes.c_void_p), ("num_grays", ctypes.c_ushort), ("pixel_mode", ctypes.c_ubyte),
                    ("palette_mode", ctypes.c_ubyte), ("palette", ctypes.c_void_p)]

    class GlyphSlot(ctypes.Structure):
        _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p), ("next", ctypes.c_void_p),
                    ("glyph_index", ctypes.c_uint), ("generic", ctypes.c_void_p * 2), ("metrics", ctypes.c_long * 8),
                    ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long), ("advance", Vector),
                    ("format", ctypes.c_uint), ("bitmap", Bitmap), ("bitmap_left", ctypes.c_int),
                    ("bitmap_top", ctypes.c_int)]

    class Face(ctypes.Structure):
        _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long), ("face_flags", ctypes.c_long),
                    ("style_flags", ctypes.c_long), ("num_glyphs", ctypes.c_long), ("family_name", ctypes.c_char_p),
                    ("style_name", ctypes.c_char_p), ("num_fixed_sizes", ctypes.c_int),
                    ("available_sizes", ctypes.c_void_p), ("num_charmaps", ctypes.c_int), ("charmaps", ctypes.c_void_p),
                    ("generic", ctypes.c_void_p * 2), ("bbox", ctypes.c_long * 4), ("units_per_EM", ctypes.c_ushort),
                    ("ascender", ctypes.c_short), ("descender", ctypes.c_short), ("height", ctypes.c_short),
                    ("max_advance_width", ctypes.c_short), ("max_advance_height", ctypes.c_short),
                    ("underline_position", ctypes.c_short), ("underline_thickness", ctypes.c_short),
                    ("glyph", ctypes.POINTER(GlyphSlot)), ("size", ctypes.c_void_p)]

    ft = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
    library = ctypes.c_void_p()
    face = ctypes.POINTER(Face)()
    if ft.FT_Init_FreeType(ctypes.byref(library)) != 0:
        fail("FreeType did not start")
    try:
        if ft.FT_New_Face(library, font.encode(), ctypes.c_long(0), ctypes.byref(face)) != 0:
            fail("FreeType cannot read %s" % font)
        ft.FT_Set_Pixel_Sizes(face, ctypes.c_uint(0), ctypes.c_uint(pixels))
        kerning = face.contents.face_flags & (1 << 6)
        pen, left, right, previous = 0, None, None, 0
        for character in text:
            index = ft.FT_Get_Char_Index(face, ctypes.c_ulong(ord(character)))
            if kerning and previous and index:
                delta = Vector()
                if ft.FT_Get_Kerning(face, ctypes.c_uint(previous), ctypes.c_uint(index), ctypes.c_uint(0),
                                     ctypes.byref(delta)) == 0:
                    pen += (delta.x + 32) >> 6
            if ft.FT_Load_Glyph(face, ctypes.c_uint(index), ctypes.c_int(0)) != 0:
                continue
            slot = face.contents.glyph
            if ft.FT_Render_Glyph(slot, ctypes.c_uint(0)) != 0:
                continue
            glyph = slot.contents
            columns = list(range(glyph.bitmap.width))
            if coverage and columns:
                cells = ctypes.string_at(glyph.bitmap.buffer, abs(glyph.bitmap.pitch) * glyph.bitmap.rows)
                columns = [c for c in columns if any(cells[r * abs(glyph.bitmap.pitch) + c] >= coverage
                                                     for r in range(glyph.bitmap.rows))]
            if columns:
                start = pen + glyph.bitmap_left + columns[0]
                end = pen + glyph.bitmap_left + columns[-1] + 1
                left = start if left is None else min(left, start)
                right = end if right is None else max(right, end)
            pen += (glyph.advance.x + 32) >> 6
            previous = index
        return 0 if left is None else right - left
    finally:
        if face:
            ft.FT_Done_Face(face)
        ft.FT_Done_FreeType(library)



def prematch_colours():
    """The pre-match panel's and its box's buttons: "Button" (play, confirm) and "ButtonQuiet" (tactics, skip,
    cancel) of the theme, and a quiet one's focused look."""
    return (0x2D, 0x6A, 0x4F), (0x26, 0x32, 0x3E), (0x33, 0x41, 0x4F)


def prematch_runs(rows, y, least):
    """The centres of the row's runs of a quiet button (or its focused look) at least that wide, left to right."""
    _, quiet, focused = prematch_colours()
    found, x, row = [], 0, rows[y]
    while x < len(row):
        if close(row[x], quiet) or close(row[x], focused):
            begin = x
            while x < len(row) and (close(row[x], quiet) or close(row[x], focused)):
                x += 1
            if x - begin >= least:
                found.append((begin + x) // 2)
        x += 1
    return found


def open_prematch_panel():
    """The career's first day, played without a display (its slot in first_day), loaded through the main menu's
    newest save, the pointer moved off the buttons: the window's rows once the match day shows its pre-match
    panel."""
    print("the career's first day was played without a display; its save is in slot %d" % first_day["slot"],
          flush=True)
    choose_newest_save()
    click("confirmButton")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    return wait_for("the pre-match panel's three buttons", prematch_panel, 240, "prematch")


def prematch_panel(rows):
    """The pre-match panel's three buttons on one row, a quiet one each side of the green one: their centres (tactics,
    play, skip), else None."""
    centre = button_centre(rows, prematch_colours()[0])
    if not centre:
        return None
    x, y = centre
    quiet = prematch_runs(rows, y, SCREEN_W // 40)
    left = [q for q in quiet if q < x]
    right = [q for q in quiet if q > x]
    if not left or not right:
        return None
    return (left[-1], y), centre, (right[0], y)


def prematch_box(rows):
    """The skip box's two buttons on one row: the green confirm and a quiet cancel right of it, alone (no panel)."""
    centre = button_centre(rows, prematch_colours()[0])
    if not centre:
        return None
    x, y = centre
    quiet = prematch_runs(rows, y, SCREEN_W // 40)
    if [q for q in quiet if q < x] or not [q for q in quiet if q > x]:
        return None
    return centre, ([q for q in quiet if q > x][0], y)


def click_point(point):
    """The pointer onto the point, pressed and let go, each step read by btv (its frames counted) before the next."""
    xdo("mousemove", str(point[0]), str(point[1]))
    settle(frames=3)
    xdo("mousedown", "1")
    settle(frames=3)
    xdo("mouseup", "1")
    settle(frames=3)


def results_cancel():
    """The match results page's Cancel: its rectangle in stage pixels."""
    return layout_rect(os.path.join(GAMEDATA, "Flash", "ZrGuiMatchResult2d.gfx"), "Cancel")


def results_shown(rows):
    """The match's results page: its quiet Cancel button where the layout puts it."""
    x, y, w, h = results_cancel()
    px, py = to_screen(x + 6, y + h / 2)
    colours = style_colours("ButtonQuiet")
    return any(close(rows[py][px], colours[s]) for s in ("fill", "over") if s in colours)


def skip_match(rows):
    """On the pre-match panel (read in the rows), the person skips the match by the pointer and confirms it in its
    box; the simulated match's results show, and their Cancel closes them, which ends the day. The results' rows."""
    _, _, skip = prematch_panel(rows)
    click_point(skip)
    confirm, _ = wait_and_read("the skip box", prematch_box, 60, "skip-box")
    click_point(confirm)
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    results = wait_for("the match's results", results_shown, 240, "results")
    x, y, w, h = results_cancel()
    click_point(to_screen(x + w / 2, y + h / 2))
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H // 8))
    return results


def wait_and_read(what, reader, seconds, name):
    """What the reader reads in the first shot where it reads something."""
    return reader(wait_for(what, reader, seconds, name))


def install_script(namespace, script):
    """Another window script's helpers defined in the namespace (a script's globals): its imports, functions,
    classes and plain assignments, but not the line that reads its arguments nor its run, so that a script reuses
    what another one measures without copying it. The namespace sets BTV, WORLD, GAMEDATA, WORK and the screen and
    stage sizes first."""
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, script)
    tree = ast.parse(open(path).read(), path)
    nodes = []
    for node in tree.body:
        if isinstance(node, (ast.Import, ast.ImportFrom, ast.ClassDef)) or \
                (isinstance(node, ast.FunctionDef) and node.name != "install"):
            nodes.append(node)
        elif isinstance(node, ast.Assign) and all(isinstance(t, ast.Name) for t in node.targets) and \
                not any(t.id in namespace for t in node.targets):
            nodes.append(node)
    exec(compile(ast.Module(body=nodes, type_ignores=[]), path, "exec"), namespace)


def headless_career_text(days, continued=False, seed=None):
    """A new career (or, continued, the latest saved one) played for days without a display in the session's home
    and game data, as headless_career plays it, its generators seeded from the seed when given; its output (the
    summary with the season engine's table) once it ended with 0."""
    run_env = dict(os.environ, HOME=os.path.join(WORK, "home"), XDG_DATA_HOME=os.path.join(WORK, "home"),
                   XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        run_env.pop(name, None)
    seeded = [] if seed is None else ["--seed", str(seed)]
    done = subprocess.run([BTV, "-w", WORLD, "--continue" if continued else "--new-career", "--days", str(days)] +
                          seeded,
                          cwd=os.path.join(WORK, "gamedata"),
                          env=run_env, capture_output=True, text=True, timeout=900)
    if done.returncode != 0 or "Career summary\n" not in done.stdout:
        fail("the headless career of %d days ended with %d:\n%s\n%s" % (days, done.returncode, done.stdout[-2000:],
                                                                       done.stderr[-2000:]))
    return done.stdout


def load_newest_save():
    """From the main menu through the load page's first row (the newest save) to its club grounds, as a person
    clicks them (the language question first, when it shows; a match day skipped on its pre-match panel); a tip over
    the grounds is closed. Answers the settled shot of the grounds."""
    rows = wait_for("the language question or the main menu", lambda r: shows(r, "LanguageConfirmButton", "Button") or
                    shows(r, "LoadBtn", "Button", ("fill", "over")), 240, "start")
    if shows(rows, "LanguageConfirmButton", "Button"):
        game_wait(2)
        click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    click("LoadBtn")
    career_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMainMenuCareerPages.gfx")
    x, y, w, h = layout_rect(career_gfx, "loadButton1")
    slot, edge = to_screen(x + w / 2, y + h / 2), to_screen(x + w - 10, y + h / 2)
    colours = style_colours("Button")
    wait_for("the load page", lambda r: any(close(r[edge[1]][edge[0]], colours[s])
                                            for s in ("fill", "over", "selected")), 30, "load-page")
    # The pointer stays for frames btv has run, not a time; Confirm is clicked once the chosen slot enabled it.
    xdo("mousemove", str(slot[0]), str(slot[1]))
    settle()
    xdo("click", "1")
    settle()
    wait_for("the load page's Confirm enabled by the chosen slot", lambda r: shows(r, "confirmButton", "Button",
                                                                                ("fill", "over")), 30, "slot-chosen")
    click("confirmButton")
    hud_gfx = os.path.join(GAMEDATA, "Flash", "GuiHUDPhaseControl.gfx")
    px, py, pw, ph = layout_rect(hud_gfx, "PlayBtn")
    play = (int(px + 4), int(py + ph / 2))

    def on_page(r):
        return any(close(r[edge[1]][edge[0]], colours[s]) for s in ("fill", "over", "selected"))

    def loaded(r):
        return not on_page(r) and (tip_shown(r) or any(close(r[play[1]][play[0]], c) for c in colours.values()))

    # Confirm stands in the grounds' bottom scrolling margin: a pointer left there scrolls the camera away once the
    # grounds show, as a person's would. It leaves once the page has taken the click (a slow frame would otherwise
    # read the click where the pointer has gone).
    wait_for("the load page taking Confirm", lambda r: not on_page(r), 120, "confirmed")
    xdo("mousemove", str(SCREEN_W // 2), str(SCREEN_H * 3 // 4))

    rows = wait_for("the grounds of the newest save", lambda r: loaded(r) or prematch_panel(r), 240, "loaded")
    # A save made on the eve of a match day opens on that day's pre-match panel: the person skips the match.
    if not loaded(rows):
        skip_match(rows)
        rows = wait_for("the grounds after the skipped match day", loaded, 300, "loaded")
    if tip_shown(rows):
        close_tip()
    game_wait(3)
    return shot("loaded-grounds")


def choose_newest_save(at_language=None):
    """From the language question (answered after at_language, when given) and the main menu to the load page's
    first row (the newest save) chosen, its Confirm enabled; the caller clicks Confirm. A later start of btv in the
    same home asks no language and opens on the main menu, unless at_language is given."""
    rows = wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button") or
                    (at_language is None and shows(r, "LoadBtn", "Button", ("fill", "over"))), 240, "language")
    if shows(rows, "LanguageConfirmButton", "Button"):
        game_wait(2)
        if at_language:
            at_language()
        click("LanguageConfirmButton")
    wait_for("main menu", lambda r: shows(r, "LoadBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    click("LoadBtn")
    # The newest save comes first. Its row is sampled right of its texts.
    wait_for("load page", lambda r: shows(r, "loadButton1", "Button", dx=720), 30, "load-page")
    game_wait(1)
    click("loadButton1")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20, "slot-chosen")


def headless_session(home, arguments):
    """btv with the arguments (a scripted session) on the recording device with no display, in the home (made here)
    and the session's game data; its output once it ended with 0."""
    os.makedirs(home, exist_ok=True)
    run_env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        run_env.pop(name, None)
    done = subprocess.run([BTV, "-w", WORLD, "--renderer", "recording", "--no-fullscreen", "--width", str(SCREEN_W),
                           "--height", str(SCREEN_H)] + list(arguments), cwd=os.path.join(WORK, "gamedata"),
                          env=run_env, capture_output=True, text=True, timeout=900)
    if done.returncode != 0:
        fail("the headless session ended with %d:\n%s\n%s" % (done.returncode, done.stdout[-3000:], done.stderr[-3000:]))
    return done.stdout + done.stderr


def dds_shape(data):
    """A DDS picture's format, size and levels: (four-character code or bit count, width, height, mip levels)."""
    if len(data) < 128 or data[:4] != b"DDS ":
        return None
    height, width = struct.unpack("<II", data[12:20])
    levels = struct.unpack("<I", data[28:32])[0]
    flags, bits = struct.unpack("<I", data[80:84])[0], struct.unpack("<I", data[88:92])[0]
    code = data[84:88]
    return (code if flags & 0x4 else bits, width, height, max(levels, 1))


def index_without_picture_hashes(data):
    """The slot index's bytes with the hash of every picture's file masked (the record of eight bytes after each DDS
    file's path), so that the index compares byte for byte where only the pictures' texels differ."""
    record, suffix = b"\x08\x00\x00\xa0", ".DDS".encode("utf-16-le")
    data = bytearray(data)
    at = data.find(suffix)
    while at >= 0:
        hashed = data.find(record, at)
        if hashed < 0:
            fail("the slot index holds no hash after a picture's path")
        data[hashed + len(record):hashed + len(record) + 8] = b"\0" * 8
        at = data.find(suffix, at + len(suffix))
    return bytes(data)


def compare_session_homes(window_home, headless_home):
    """The two homes' save slots hold the same files: the pictures (DDS) of the same format, size and levels (their
    texels are the device's: the recording device reads back its clear colour), every other file with the same bytes,
    the header's real-world date and the pictures' hashes in the index aside; the count of slots, of pictures, and
    the pictures' shapes."""
    window, headless = save_slots(window_home), save_slots(headless_home)
    if not window or sorted(window) != sorted(headless):
        fail("the homes hold other save slots: window %s, headless %s" % (sorted(window), sorted(headless)))
    differing, pictures, sizes = [], 0, set()
    for name in sorted(window):
        files, others = sorted(os.listdir(window[name])), sorted(os.listdir(headless[name]))
        if files != others:
            fail("the slot %s holds other files: window only %s, headless only %s" %
                 (name, sorted(set(files) - set(others)), sorted(set(others) - set(files))))
        for part in files:
            a = open(os.path.join(window[name], part), "rb").read()
            b = open(os.path.join(headless[name], part), "rb").read()
            if part.upper().endswith(".DDS"):
                pictures += 1
                shapes = dds_shape(a), dds_shape(b)
                if None in shapes or shapes[0] != shapes[1]:
                    differing.append("%s/%s (pictures %s and %s)" % (name, part, shapes[0], shapes[1]))
                else:
                    sizes.add(shapes[0])
                continue
            a, b = save_without_date(part, a), save_without_date(part, b)
            if part == "4135FBA4.DAT":
                a, b = index_without_picture_hashes(a), index_without_picture_hashes(b)
            if a != b:
                first = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
                differing.append("%s/%s (%d and %d bytes, first difference at %d)" % (name, part, len(a), len(b),
                                                                                    first))
    if differing:
        fail("the window's session saved otherwise than its headless twin:\n  " + "\n  ".join(differing))
    return len(window), pictures, sorted(sizes)



def language_texts(french=False):
    """The bundled language files' texts of English (what no French block holds) or of French: {key: text}."""
    texts = {}
    for folder in (os.path.join(GAMEDATA, "Settings", "Language"), os.path.join(GAMEDATA, "Settings", "Btv", "Language")):
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".xml"):
                continue
            block = None
            for line in open(os.path.join(folder, name), encoding="utf-8-sig"):
                if '<ifnot language="FR">' in line:
                    block = "en"
                elif '<if language="FR">' in line:
                    block = "fr"
                elif "</if" in line:
                    block = None
                found = re.search(r'<symbol name="([A-Z0-9_]+)" type="ucs2">([^<]*)</symbol>', line)
                if found and block != ("en" if french else "fr"):
                    texts[found.group(1)] = found.group(2).replace("&lt;", "<").replace("&gt;", ">") \
                        .replace("&amp;", "&")
    return texts


def clip_nodes(gfx, clip):
    """The nodes inside the clip, in stage pixels: [(name, kind, x, y, w, h, attributes)]; the attributes' "_group"
    names the unstyled panel inside the clip that holds the node ("" for none)."""
    found, stack, depth = [], [], None
    for match in re.finditer(r"<(/?)node\b([^>]*?)(/?)>", open(gfx).read()):
        closing, attributes, empty = match.groups()
        if closing:
            stack.pop()
            if depth is not None and len(stack) < depth:
                return found
            continue
        values = dict(re.findall(r'(\w+)="([^"]*)"', attributes))
        x = float(values.get("x", 0)) + (stack[-1][0] if stack else 0.0)
        y = float(values.get("y", 0)) + (stack[-1][1] if stack else 0.0)
        if depth is not None:
            # The panel it stands in: an unstyled one inside the clip holds controls the page shows in turn.
            values["_group"] = stack[-1][2] if len(stack) > depth else ""
            found.append((values.get("name", ""), values.get("kind", ""), x, y, float(values.get("w", 0)),
                          float(values.get("h", 0)), values))
        elif values.get("name") == clip and not empty:
            depth = len(stack) + 1
        if not empty:
            stack.append((x, y, values.get("name", "") if values.get("kind") == "Panel" and "style" not in values
                          else (stack[-1][2] if stack else "")))
    fail("no clip %s in %s" % (clip, gfx))


def labels_inked(rows, gfx, texts, what):
    """Each label given ({name: key or text}) shows its text where it stands: the columns in its rectangle (2 pixels
    past each end) where a pixel is brighter than halfway from the ground (the median of the rectangle's top row) to
    its style's text colour span FreeType's columns of half coverage of its English text at its style's size on this
    screen (+-1 px). Answers how many labels were measured."""
    english = language_texts()
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    scale = SCREEN_H / STAGE_H
    sources = open(gfx).read() + open(theme_gfx).read()
    wrong = []
    for name, key in sorted(texts.items()):
        x, y, w, h = layout_rect(gfx, name)
        left, top = to_screen(x, y)
        right, bottom = to_screen(x + w, y + h)
        style = re.search(r'<node name="%s"[^>]*style="(\w+)"' % name, open(gfx).read()).group(1)
        found = re.search(r'<style name="%s"[^>]*text="#([0-9A-Fa-f]{6})"[^>]*size="(\d+)"' % style, sources)
        ink_colour, size = max(int(found.group(1)[i:i + 2], 16) for i in (0, 2, 4)), int(found.group(2))
        grounds = sorted(max(rows[top + 1][c]) for c in range(left, right))
        half = (ink_colour + grounds[len(grounds) // 2]) / 2
        columns = [c for c in range(left - 2, right + 2)
                   if any(max(rows[r][c]) >= half for r in range(top + 2, bottom - 2))]
        inked = columns[-1] - columns[0] + 1 if columns else 0
        text = english.get(key, key)
        expected = freetype_ink_width(font, int(round(size * scale)), text, 128)
        if abs(inked - expected) > 1:
            wrong.append("%s \"%s\" inks %d px, FreeType %d" % (name, text, inked, expected))
    if wrong:
        fail("the %s's labels: %s" % (what, "; ".join(wrong)))
    print("the %s: %d labels inked as wide as FreeType inks them" % (what, len(texts)), flush=True)
    return len(texts)


def caption_span(rows, rect, fill):
    """The screen columns of the rectangle (left, top, right, bottom) where a pixel stands off its fill (its channels
    16 apart together: a glyph's faintest edge counts, as FreeType's ink width counts it): from the first to the last,
    as a width (0 for none). The rectangle's outer 5 pixels are left out (its edge and the keys' focus
    ring, 3 stage pixels wide)."""
    left, top, right, bottom = rect
    columns = [x for x in range(left + 5, right - 5)
               if any(sum(abs(a - b) for a, b in zip(rows[y][x], fill)) >= 16 for y in range(top + 5, bottom - 5))]
    return columns[-1] - columns[0] + 1 if columns else 0


def node_style_colours(gfx, style):
    """The state colours of a style of the movie or of its theme (fill, over, down, selected, disabled; not its text
    colour)."""
    for path in (gfx, theme_gfx):
        match = re.search(r'<style name="%s"(.*?)/>' % style, open(path).read(), re.S)
        if match:
            return {key: tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
                    for key, value in re.findall(r'(\w+)="#([0-9A-Fa-f]{6})', match.group(1)) if key != "text"}
    return {}


def captions_inked(rows, gfx, clip, what, texts=None, french=False):
    """Every captioned button of the page's clip (its text key in the movie or in its layout, or texts[name] for a
    caption the page gives) that is drawn (its style's colour just inside its left end) carries its caption where it
    stands: the inked columns in its rectangle span FreeType's ink width of its English (or French) text at its
    style's size on this screen (+-1 px); no two of the clip's drawn buttons and its labels overlap. Answers how many
    captions were measured."""
    # The movie's layout, wherever it lies under Flash/Gui (the main menu's is in Gui/MainMenu).
    keys = {}
    for folder, _, files in os.walk(os.path.join(os.path.dirname(gfx), "Gui")):
        if os.path.basename(gfx)[:-4] + ".xml" in files:
            keys.update(re.findall(r'<object class="\w+" name="(\w+)" text="([^"]+)"',
                                   open(os.path.join(folder, os.path.basename(gfx)[:-4] + ".xml")).read()))
    english = language_texts(french)
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    # Stage pixels to screen pixels as the test maps them (a window smaller than the screen draws the stage smaller).
    scale = (to_screen(0, STAGE_H)[1] - to_screen(0, 0)[1]) / STAGE_H
    measured, wrong, boxes = 0, [], []
    for name, kind, x, y, w, h, values in clip_nodes(gfx, clip):
        left, top = to_screen(x, y)
        right, bottom = to_screen(x + w, y + h)
        if kind == "Label" and w > 1:
            boxes.append((name, x, y, x + w, y + h, values["_group"]))
        if kind not in ("Button", "RadioButton", "CheckBox"):
            continue
        # The fill as drawn (its state's colour), inside the rectangle's left end past a focus ring; none: not shown.
        fill = rows[(top + bottom) // 2][left + 5]
        style = values.get("style", "Button")
        if not any(close(fill, c, 4) for c in node_style_colours(gfx, style).values()):
            continue
        boxes.append((name, x, y, x + w, y + h, values["_group"]))
        key = (texts or {}).get(name) or values.get("text") or keys.get(name)
        if kind == "CheckBox" or not key:
            continue
        text = english.get(key, key.replace("&lt;", "<").replace("&gt;", ">"))
        size = int(re.search(r'<style name="%s"[^>]*size="(\d+)"' % style,
                             open(gfx).read() + open(theme_gfx).read()).group(1))
        inked = caption_span(rows, (left, top, right, bottom), fill)
        expected = freetype_ink_width(font, int(round(size * scale)), text)
        measured += 1
        if abs(inked - expected) > 1:
            wrong.append("%s \"%s\" inks %d px, FreeType %d" % (name, text, inked, expected))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            # Two unstyled panels' controls are alternatives (the nation page's continents).
            alternatives = a[5] and b[5] and a[5] != b[5]
            if not alternatives and a[1] < b[3] and b[1] < a[3] and a[2] < b[4] and b[2] < a[4]:
                wrong.append("%s over %s" % (a[0], b[0]))
    if wrong:
        fail("the %s: %s" % (what, "; ".join(wrong)))
    print("the %s: %d captions inked as wide as FreeType inks them, no two controls over each other" % (what, measured),
          flush=True)
    return measured
