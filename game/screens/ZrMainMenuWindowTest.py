# ZrMainMenuWindowTest: btv as a person meets it. An X server of the test's own (Xvfb) gives btv a display; btv must
# draw, on the OpenGL device, the language question of the first start, then the main menu: the button column where
# the layout puts it, in its theme's colours and with its text, over a lit 3D background. Then the pointer and the
# keyboard (xdotool) walk the road of a new career: the keys alone reach New game (Down, Return) and come back
# (Escape); New game, the manager's name typed, the nation (each with its own flag), the second division's third club,
# the team hub and Confirm, which starts the career (the new squad's presentation pictures are baked). The players
# presentation shows its bar with labelled buttons over the first player's scene; Next shows the next player's
# information board; Escape leaves it, the first save is written
# and the club grounds' lit 3D scene is drawn and stays in view. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrMainMenuWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import types
import zlib

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576


def fail(text):
    print("FAIL: " + text, flush=True)
    raise SystemExit(1)


def count_frames(environment):
    """btv started with this environment writes its count of frames, which scales the waits' limits; a new start
    counts from 0 again."""
    environment["BTV_FRAME_COUNT_FILE"] = os.path.join(WORK, "frames.txt")
    if os.path.exists(environment["BTV_FRAME_COUNT_FILE"]):
        os.remove(environment["BTV_FRAME_COUNT_FILE"])


def xwd_rgb(path):
    """The root window of an xwd file as (width, height, bytes of r, g, b a pixel, row after row); with btv's window
    on this larger screen xwd may write three bytes a pixel (24 bits per pixel) instead of four. The usual layouts
    (blue, green, red in the low bytes) are copied by slices, which keeps a shot cheap on a loaded machine."""
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, version, _, _, width, height = header[:6]
    byte_order, bpp, line = header[7], header[11], header[12]
    masks = header[14:17]
    colors = header[19]
    if version != 7 or bpp not in (24, 32):
        fail("unexpected xwd layout: version %d, %d bits per pixel" % (version, bpp))
    pixels = memoryview(data)[size + colors * 12:]
    step = bpp // 8
    rgb = bytearray(width * height * 3)
    if byte_order == 0 and masks == (0xFF0000, 0xFF00, 0xFF):
        for y in range(height):
            row = pixels[y * line:y * line + width * step]
            out = y * width * 3
            for channel, at in ((0, 2), (1, 1), (2, 0)):
                rgb[out + channel:out + width * 3:3] = row[at::step]
        return width, height, bytes(rgb)
    order = "little" if byte_order == 0 else "big"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    at = 0
    for y in range(height):
        row = pixels[y * line:y * line + width * step]
        for x in range(0, width * step, step):
            value = int.from_bytes(row[x:x + step], order)
            rgb[at:at + 3] = bytes((value & m) >> s for m, s in zip(masks, shifts))
            at += 3
    return width, height, bytes(rgb)


def rgb_rows(width, height, rgb):
    """Rows of (r, g, b) tuples from packed bytes, each row made when it is first read: a check that reads a few
    points of a shot does not pay for the whole screen (on two cores the test's time is btv's)."""
    class Rows:
        def __init__(self):
            self.made = [None] * height

        def __len__(self):
            return height

        def __getitem__(self, y):
            if y < 0:
                y += height
            if not 0 <= y < height:
                raise IndexError(y)
            row = self.made[y]
            if row is None:
                data = rgb[y * width * 3:(y + 1) * width * 3]
                row = self.made[y] = list(zip(data[0::3], data[1::3], data[2::3]))
            return row

        def __iter__(self):
            return (self[y] for y in range(height))

    return Rows()


def xwd_pixels(path):
    """The root window of an xwd file as (width, height, rows of (r, g, b))."""
    width, height, rgb = xwd_rgb(path)
    return width, height, rgb_rows(width, height, rgb)


def write_png_rgb(path, width, height, rgb):
    """Packed r, g, b bytes as a PNG file (quickly compressed: the shots only show what a test saw)."""
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def layout_rect(gfx, name):
    """A node's rectangle in stage pixels: its x, y, w, h plus its parents' offsets."""
    stack = []
    for match in re.finditer(r"<(/?)node\b([^>]*?)(/?)>", open(gfx).read()):
        closing, attributes, empty = match.groups()
        if closing:
            stack.pop()
            continue
        values = dict(re.findall(r'(\w+)="([^"]*)"', attributes))
        x = float(values.get("x", 0)) + (stack[-1][0] if stack else 0.0)
        y = float(values.get("y", 0)) + (stack[-1][1] if stack else 0.0)
        if values.get("name") == name:
            return x, y, float(values["w"]), float(values["h"])
        if not empty:
            stack.append((x, y))
    fail("no node %s in %s" % (name, gfx))


def theme_colour(gfx, style, key):
    text = open(gfx).read()
    match = re.search(r'<style name="%s"[^>]*?\b%s="#([0-9A-Fa-f]{6})' % (style, key), text, re.S)
    if not match:
        fail("no %s colour for style %s" % (key, style))
    return tuple(int(match.group(1)[i:i + 2], 16) for i in (0, 2, 4))


def close(a, b, tolerance=3):
    # Called for every pixel of a screen's scans: colours of three channels without a generator (a loaded machine's
    # two cores are btv's).
    if len(a) == 3 and len(b) == 3:
        return (-tolerance <= a[0] - b[0] <= tolerance and -tolerance <= a[1] - b[1] <= tolerance and
                -tolerance <= a[2] - b[2] <= tolerance)
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def to_screen(x, y):
    # The stage fills the screen's height and is centred across it.
    scale = SCREEN_H / STAGE_H
    return int(round((SCREEN_W - STAGE_W * scale) / 2 + x * scale)), int(round(y * scale))


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "home"))
os.makedirs(os.path.join(WORK, "runtime"), mode=0o700)
shutil.copytree(GAMEDATA, os.path.join(WORK, "gamedata"))
menu_gfx = os.path.join(GAMEDATA, "Flash", "StartMainMenu.gfx")
pages_gfx = os.path.join(GAMEDATA, "Flash", "KitEditor.gfx")
theme_gfx = os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")
presentation_gfx = os.path.join(GAMEDATA, "Flash", "PlayersPresentation.gfx")
BAR_H = 160

def lock_owner(number):
    """The process id in the display's lock file, or None."""
    try:
        return int(open("/tmp/.X%d-lock" % number).read().strip())
    except (OSError, ValueError):
        return None


def start_x():
    """An X server on the first free display from :80 (or $BTV_XVFB_FIRST), ready for a client; (process, number)."""
    for number in range(int(os.environ.get("BTV_XVFB_FIRST", "80")), 200):
        if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                   "-nolisten", "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        for _ in range(40):
            time.sleep(0.25)
            if server.poll() is not None:
                break
            probe = subprocess.run(["xwd", "-root", "-silent", "-out", os.devnull],
                                   env=dict(os.environ, DISPLAY=":%d" % number), capture_output=True)
            # Window tests start side by side: the display is ours only when its lock names our server.
            if probe.returncode == 0 and server.poll() is None and lock_owner(number) == server.pid:
                return server, str(number)
            if probe.returncode == 0 and lock_owner(number) not in (None, server.pid):
                break
        if server.poll() is None:
            server.terminate()
            server.wait()
    fail("no X server could be started")


xvfb, number = start_x()
env = dict(os.environ, DISPLAY=":" + number, HOME=os.path.join(WORK, "home"), XDG_DATA_HOME=os.path.join(WORK, "home"),
           XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"),
           # Builds that count GL calls report every 30th frame's calls and the redundant state calls among them.
           BTV_GL_CALL_REPORT="30")
env.pop("WAYLAND_DISPLAY", None)
env.pop("SDL_VIDEODRIVER", None)
count_frames(env)
log = open(os.path.join(WORK, "btv.log"), "w")
btv = subprocess.Popen([BTV, "-w", WORLD, "--no-fullscreen", "--width", str(SCREEN_W), "--height", str(SCREEN_H)],
                       cwd=os.path.join(WORK, "gamedata"), env=env, stdout=log, stderr=subprocess.STDOUT)
shots = 0


def shot(name):
    """The X screen now, as rows of (r, g, b); kept as a numbered PNG in the work folder."""
    global shots
    shots += 1
    path = os.path.join(WORK, "shot.xwd")
    done = subprocess.run(["xwd", "-root", "-silent", "-out", path], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        fail("xwd on %s: %s" % (env["DISPLAY"], done.stderr.strip()))
    width, height, rgb = xwd_rgb(path)
    write_png_rgb(os.path.join(WORK, "%02d-%s.png" % (shots, name)), width, height, rgb)
    return rgb_rows(width, height, rgb)


def style_colours(style):
    """Every state colour of a theme style (fill, over, down, selected, disabled)."""
    text = open(theme_gfx).read()
    match = re.search(r'<style name="%s"(.*?)/>' % style, text, re.S)
    if not match:
        fail("no style %s" % style)
    return {key: tuple(int(value[i:i + 2], 16) for i in (0, 2, 4))
            for key, value in re.findall(r'(\w+)="#([0-9A-Fa-f]{6})', match.group(1))}


def node_rect(name):
    for gfx in (pages_gfx, menu_gfx):
        if re.search(r'<node name="%s"' % name, open(gfx).read()):
            return layout_rect(gfx, name)
    fail("no node %s" % name)


def node_point(name, dx=None):
    x, y, w, h = node_rect(name)
    return to_screen(x + (4 if dx is None else dx), y + h / 2)


def node_centre(name):
    x, y, w, h = node_rect(name)
    return to_screen(x + w / 2, y + h / 2)


def xdo(*args):
    done = subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True)
    if done.returncode != 0:
        fail("xdotool %s on %s: %s" % (" ".join(args), env["DISPLAY"], done.stderr.strip()))


def click(name):
    x, y = node_centre(name)
    xdo("mousemove", str(x), str(y))
    # Half a second of the game's own time and the frames btv has run since (its settle too, once the support's is
    # installed): a loaded btv that had not read the pointer's arrival lost the click.
    game_wait(0.5)
    if "settle" in globals():
        settle(frames=2)
    xdo("click", "1")


def shows(rows, name, style, states=("fill", "over", "selected", "down"), dx=None):
    x, y = node_point(name, dx)
    colours = style_colours(style)
    return any(close(rows[y][x], colours[s]) for s in states if s in colours)


def frames_drawn():
    """The count of frames btv has run, as its test hook last wrote it (each frame); None before the first."""
    try:
        return int(open(os.path.join(WORK, "frames.txt")).read().split()[0])
    except (OSError, ValueError, IndexError):
        return None


def game_seconds():
    """The seconds btv's frames have stepped the game by so far (their clamped times added up), as its test hook last
    wrote them; None before the first frame (or from a btv whose hook writes the count alone)."""
    try:
        return float(open(os.path.join(WORK, "frames.txt")).read().split()[1])
    except (OSError, ValueError, IndexError):
        return None


def game_wait(seconds, frames=2, limit=120):
    """Waits until btv has run at least the frames and stepped the game by the seconds from now on (an animation or
    a transition of that length has run in the game's own time, however slow its frames come); polls the count btv
    writes each frame, and fails once btv ends or the guard of the limit has expired."""
    first_frames, first_seconds = frames_drawn(), game_seconds()
    watch = guard(limit)
    while True:
        now_frames, now_seconds = frames_drawn(), game_seconds()
        if now_frames is not None and now_seconds is not None and \
                now_frames >= (first_frames or 0) + frames and now_seconds >= (first_seconds or 0.0) + seconds:
            return
        if btv.poll() is not None:
            fail("btv ended with %d while %.1f s of its frames were awaited; see %s" % (btv.returncode, seconds,
                                                                                        log.name))
        if watch.expired():
            fail("btv stepped its game by no %.1f s within %d s (%s)" % (seconds, limit, watch.tell()))
        time.sleep(0.05)


def guard(seconds, fps=10, slowest=10):
    """The last-resort limit of a wait, from now: it expires once both the seconds have passed and btv has drawn as
    many frames as it would in them at fps, so a machine that draws slower gets longer; a btv that draws nothing at
    all, after slowest times the seconds. Answers expired() and tell() (what has passed)."""
    started, first = time.time(), frames_drawn()

    def expired():
        elapsed = time.time() - started
        if elapsed <= seconds:
            return False
        if elapsed > slowest * seconds:
            return True
        now = frames_drawn()
        if now is None:
            # No count to scale by (btv runs without the hook): twice the seconds.
            return elapsed > 2 * seconds
        return now - (first or 0) >= seconds * fps

    def tell():
        now = frames_drawn()
        drawn = "%d frames" % (now - (first or 0)) if now is not None else "no frame count"
        return "%.0f s and %s, the limit %d s at %d frames a second" % (time.time() - started, drawn, seconds, fps)

    return types.SimpleNamespace(expired=expired, tell=tell)


def wait_for(what, test, seconds=60, name="waiting"):
    """Shots until test(rows) holds (its rows answered); fails once the guard of the seconds has expired."""
    limit = guard(seconds)
    while True:
        if btv.poll() is not None:
            fail("btv ended with %d while waiting for %s; see %s" % (btv.returncode, what, log.name))
        time.sleep(1)
        rows = shot(name)
        if test(rows):
            return rows
        if limit.expired():
            fail("no %s (%s; last shot in %s)" % (what, limit.tell(), WORK))


def ink_span(rows, name, ink):
    """The width in pixels from the leftmost to the rightmost ink pixel inside the node (0 without ink)."""
    x0, y0, w, h = node_rect(name)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    columns = [x for x in range(left + 3, right - 3) if any(close(rows[y][x], ink, 60) for y in range(top + 3, bottom - 3))]
    return columns[-1] - columns[0] + 1 if columns else 0


def flag_centres(path, frames=16):
    """The centre colour (r, g, b) of each frame of an uncompressed 32-bit flag strip written by the build, its bytes
    read in the order its red and blue masks give."""
    data = open(path, "rb").read()
    height, width = struct.unpack("<II", data[12:20])
    red_first = struct.unpack("<I", data[92:96])[0] == 0xFF
    centres = []
    for frame in range(frames):
        x, y = (2 * frame + 1) * width // (2 * frames), height // 2
        first, g, third = data[128 + (y * width + x) * 4:128 + (y * width + x) * 4 + 3]
        centres.append((first, g, third) if red_first else (third, g, first))
    return centres


def inked(rows, name, ink, least=30):
    x0, y0, w, h = node_rect(name)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    count = sum(1 for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3) if close(rows[y][x], ink, 60))
    if count < least:
        fail("%s holds no text (%d ink pixels)" % (name, count))
    return count


try:
    button = layout_rect(menu_gfx, "NewGameBtn")
    fill = theme_colour(theme_gfx, "Button", "fill")
    over = theme_colour(theme_gfx, "Button", "over")
    ink = theme_colour(theme_gfx, "Button", "text")
    edge = to_screen(button[0] + 4, button[1] + button[3] / 2)
    # Right of the column the 3D background shows: lit (neither black nor the renderer's white) and varied.
    scene = [to_screen(x, y) for x in range(560, 1000, 20) for y in range(60, 540, 20)]

    def lit(rows, points):
        colours = [rows[y][x] for x, y in points]
        mean = sum(sum(c) for c in colours) / (3.0 * len(colours))
        return 12 < mean < 240 and len(set(colours)) >= 20

    def menu_shown(rows):
        return close(rows[edge[1]][edge[0]], fill) and lit(rows, scene)

    # The first start asks for the language; its Confirm leads to the button column.
    rows = wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240)
    inked(rows, "LanguageConfirmButton", ink)
    game_wait(2)
    click("LanguageConfirmButton")
    rows = wait_for("main menu", menu_shown, 60)
    game_wait(2)
    rows = shot("main-menu")
    if not menu_shown(rows):
        fail("the main menu did not stay")
    count = inked(rows, "NewGameBtn", ink, 40)
    print("menu shown: button fill %s, %d ink pixels" % (rows[edge[1]][edge[0]], count), flush=True)

    # The system's pointer moved over the button (as a person's mouse moves it) lights the button in its over
    # colour; moved away, the button takes its fill again.
    centre = node_centre("NewGameBtn")
    for target, colour, name in ((centre, over, "pointer-over"), ((1200, 680), fill, "pointer-away")):
        xdo("mousemove", str(target[0]), str(target[1]))
        wait_for("button in %s" % (colour,), lambda r: close(r[edge[1]][edge[0]], colour), 20, name)
    print("the pointer lights the button", flush=True)

    # The keyboard alone: Down moves the focus through the column (the focused button in its over colour while the
    # pointer rests away), Enter on New game opens the name page and Escape goes back to the column.
    for _ in range(8):
        if close(shot("keys-focus")[edge[1]][edge[0]], over):
            break
        xdo("key", "Down")
        game_wait(0.7)
    else:
        fail("the Down key never brought the focus to New game")
    xdo("key", "Return")
    wait_for("name page by the keyboard", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "keys-name-page")
    xdo("key", "Escape")
    wait_for("the column again after Escape", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")) and
             lit(r, scene), 30, "keys-back")
    print("the keyboard walks the column: Down, Return and Escape", flush=True)

    # New game: the manager's name page takes the column's place.
    click("NewGameBtn")
    rows = wait_for("name page", lambda r: shows(r, "nameSelectText", "TextInput") and
                    not close(r[edge[1]][edge[0]], fill) and not close(r[edge[1]][edge[0]], over), 30, "name-page")
    click("nameSelectText")
    game_wait(1)
    xdo("type", "--delay", "80", "Ann Example")
    game_wait(1)
    # Typed text replaces the placeholder and enables Confirm: the whole name shows, wider than a word of it (the
    # field once kept only the last letter typed).
    text_ink = style_colours("TextInput")["text"]
    rows = wait_for("typed name", lambda r: ink_span(r, "nameSelectText", text_ink) >= 90, 20, "name-typed")
    wait_for("enabled Confirm", lambda r: shows(r, "confirmButton", "Button", ("fill", "over")), 20)
    click("confirmButton")
    rows = wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30, "nation-page")
    # The nation buttons carry their nations' names.
    game_wait(1)
    rows = shot("nation-names")
    for name in ("nationRadioButton1", "nationRadioButton2", "nationRadioButton3"):
        inked(rows, name, ink)
    # The flag beside the page's title is the chosen nation's own: the centre of one of the strip's flags, another
    # one once another nation is chosen.
    flags = flag_centres(os.path.join(WORLD, "Flash", "Strips", "NationFlags.dds"))
    flag = node_centre("NationFlagIconBack")

    def shown_flag(rows):
        found = [n for n, c in enumerate(flags) if n > 0 and close(rows[flag[1]][flag[0]], c)]
        return found[0] if found else None

    first_flag = shown_flag(rows)
    if first_flag is None:
        fail("the nation page's flag %s is none of the nations' flags" % (rows[flag[1]][flag[0]],))
    click("nationRadioButton3")
    rows = wait_for("another flag", lambda r: shown_flag(r) not in (None, first_flag), 20, "nation-flag")
    print("the nation flags: %d, then %d" % (first_flag, shown_flag(rows)), flush=True)
    click("nationRadioButton2")
    rows = wait_for("the first flag again", lambda r: shown_flag(r) == first_flag, 20, "nation-flag-back")
    click("confirmButton")
    rows = wait_for("club page", lambda r: shows(r, "team1", "Button"), 30, "club-page")
    click("divisionRightBtn")
    game_wait(1)
    click("team3")
    # A chosen club's box carries the check mark at its left.
    rows = wait_for("third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20, "club-chosen")
    click("confirmButton")
    rows = wait_for("team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "team-hub")
    # Every hub button carries its text.
    game_wait(1)
    rows = shot("hub-texts")
    # Back is the footer's (the hub's own stays hidden).
    for name in ("teamNameChangeBtn", "logoDetailsBtn", "kitBtn", "customizePlayersBtn", "customizeConfirmBtn",
                 "backButton"):
        inked(rows, name, ink)
    click("customizeConfirmBtn")
    game_wait(2)
    rows = shot("hub-confirmed")
    if shows(rows, "popupConfirmBtn", "Button"):
        click("popupConfirmBtn")

    # Confirm starts the career with the chosen club: the menu leaves and the new squad's presentation pictures are
    # baked into the saved games' folder.
    def pictures():
        found = []
        for folder, _, files in os.walk(os.path.join(WORK, "home")):
            found += [f for f in files if f.endswith(".DDS")]
        return found

    rows = wait_for("career start", lambda r: not shows(r, "customizeConfirmBtn", "Button") and
                    not shows(r, "popupConfirmBtn", "Button") and len(pictures()) > 0, 120, "career-start")
    print("the career started: %d presentation pictures" % len(pictures()), flush=True)

    # The players presentation: its bar fills the screen's width at the bottom, scaled as the stage is, with the
    # previous, next and continue buttons in their theme's colours and with their texts.
    def bar_rect(name):
        x, y, w, h = layout_rect(presentation_gfx, name)
        scale = SCREEN_H / STAGE_H
        top = SCREEN_H - BAR_H * scale
        return (int(round(x * scale)), int(round(top + y * scale)), int(round((x + w) * scale)),
                int(round(top + (y + h) * scale)))

    def bar_shows(rows, name, states=("fill", "over")):
        left, top, right, bottom = bar_rect(name)
        colours = style_colours("Button")
        return any(close(rows[(top + bottom) // 2][left + 4], colours[s]) for s in states)

    def bar_ink(rows, name):
        left, top, right, bottom = bar_rect(name)
        return sum(1 for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3)
                   if close(rows[y][x], ink, 60))

    rows = wait_for("players presentation", lambda r: bar_shows(r, "quitButton"), 120, "presentation")
    game_wait(3)
    rows = shot("presentation")
    for name in ("prevButton", "nextButton", "quitButton"):
        if not bar_shows(rows, name, ("fill", "over", "disabled")):
            fail("the presentation's %s is not drawn" % name)
        if bar_ink(rows, name) < 30:
            fail("the presentation's %s holds no text" % name)
    # The slide show's box says what it does beside it (it stood as a bare square).
    if bar_ink(rows, "playStopCheckBox") < 30:
        fail("the presentation's slide show box holds no caption")
    print("the presentation shows its bar and labelled buttons", flush=True)
    # Above the bar the first player's scene is drawn through its camera: the backdrop, lit and varied, one of the
    # trait pictures (gamedata/Art/Textures.xml: each a gradient of one hue, its channels well apart), never the
    # blank white or grey of a camera without a pose.
    above = [(x, y) for x in range(40, 1240, 40) for y in range(20, 500, 40)]
    if not lit(rows, above):
        fail("the presentation's scene above its bar is not drawn")
    backdrop = [rows[y][x] for x, y in [(200, 300), (300, 150), (640, 100)]]
    if not all(max(c) - min(c) > 15 and max(c) < 240 for c in backdrop):
        fail("the presentation's backdrop is not its picture: %s" % backdrop)
    print("the presentation's scene is drawn: backdrop %s" % backdrop, flush=True)
    # Next shows the next player: his scene comes in with the transition and the information board changes.
    board = [(x, y) for x in range(900, 1200, 6) for y in range(160, 300, 6)]
    before = [rows[y][x] for x, y in board]
    click_bar = bar_rect("nextButton")
    xdo("mousemove", str((click_bar[0] + click_bar[2]) // 2), str((click_bar[1] + click_bar[3]) // 2))
    game_wait(0.5)
    xdo("click", "1")
    rows = wait_for("the next player", lambda r: sum(1 for (x, y), c in zip(board, before)
                                                     if not close(r[y][x], c, 20)) > 20 and lit(r, above), 30,
                    "presentation-next")
    print("Next shows the next player", flush=True)

    # Escape (the presentation's cancel key) leaves it; the career goes on into the club grounds, whose first frame
    # is drawn, and the first save slot is written.
    xdo("mousemove", "640", "200")
    game_wait(1)
    xdo("key", "Escape")

    def saves():
        found = []
        for folder, _, files in os.walk(os.path.join(WORK, "home")):
            if re.search(r"Save[0-9]+$", folder) and "4135FBA4.DAT" in files:
                found.append(folder)
        return found

    rows = wait_for("presentation left and the first save", lambda r: not bar_shows(r, "quitButton") and
                    len(saves()) > 0, 180, "presentation-left")
    print("Escape left the presentation; saves: %s" % ", ".join(os.path.basename(f) for f in saves()), flush=True)

    # The club grounds' first frames: the lit 3D scene (neither black nor the renderer's blank white, and varied), and
    # the camera stays put while the pointer rests (it once drifted away towards the top left corner).
    grounds = [(x, y) for x in range(40, 1240, 40) for y in range(40, 680, 40)]
    rows = wait_for("club grounds drawn", lambda r: lit(r, grounds), 120, "grounds")
    game_wait(5)
    first = shot("grounds")
    game_wait(5)
    rows = shot("grounds-still")
    moved = sum(1 for x, y in grounds if not close(first[y][x], rows[y][x], 30))
    if not lit(rows, grounds) or moved > len(grounds) // 20:
        fail("the club grounds did not stay drawn in place (%d of %d points changed)" % (moved, len(grounds)))
    print("the club grounds are drawn and stay in view", flush=True)

    btv.send_signal(signal.SIGTERM)
    try:
        code = btv.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("btv did not end on the window's quit request")
    if code != 0:
        fail("btv ended with %d on the window's quit request" % code)
    # The OpenGL device sends GL only what it does not hold already: no reported frame, from the menu to the club
    # grounds, has a redundant state call.
    log.flush()
    reports = [l for l in open(log.name, errors="replace") if l.startswith("gl calls: frame ")]
    redundant = [l.strip() for l in reports if not l.rstrip().endswith(" 0 redundant state calls")]
    if redundant:
        fail("frames with redundant GL state calls: %s" % "; ".join(redundant[:3]))
    if reports:
        print("%d frames reported, none with a redundant GL state call; the last: %s" % (len(reports), reports[-1].strip()),
              flush=True)
    else:
        print("this build counts no GL calls", flush=True)
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    if btv.poll() is None:
        btv.kill()
        btv.wait()
    xvfb.terminate()
    xvfb.wait()
