# ZrMainMenuWindowTest: btv as a person meets it. An X server of the test's own (Xvfb) gives btv a display; btv must
# draw the main menu on the OpenGL device: the button column where the layout puts it, in its theme's colours and
# with its text, over a lit 3D background; the window's quit request ends btv with 0. Screenshots go into the build
# tree as PNG files.
# python3 ZrMainMenuWindowTest.py BTV WORLD GAMEDATA WORK
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576


def fail(text):
    print("FAIL: " + text, flush=True)
    raise SystemExit(1)


def xwd_pixels(path):
    """The root window of an xwd file as (width, height, rows of (r, g, b))."""
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    size, version, _, _, width, height = header[:6]
    byte_order, bpp, line = header[7], header[11], header[12]
    masks = header[14:17]
    colors = header[19]
    if version != 7 or bpp != 32:
        fail("unexpected xwd layout: version %d, %d bits per pixel" % (version, bpp))
    pixels = data[size + colors * 12:]
    fmt = "<I" if byte_order == 0 else ">I"
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    rows = []
    for y in range(height):
        row = pixels[y * line:y * line + width * 4]
        values = struct.unpack(fmt[0] + "%dI" % width, row)
        rows.append([tuple((v & m) >> s for m, s in zip(masks, shifts)) for v in values])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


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
theme_gfx = os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")

def start_x():
    """An X server on the first free display from :80, ready for a client; (process, number)."""
    for number in range(80, 200):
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
            if probe.returncode == 0:
                return server, str(number)
        if server.poll() is None:
            server.terminate()
            server.wait()
    fail("no X server could be started")


xvfb, number = start_x()
env = dict(os.environ, DISPLAY=":" + number, HOME=os.path.join(WORK, "home"), XDG_DATA_HOME=os.path.join(WORK, "home"),
           XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
env.pop("WAYLAND_DISPLAY", None)
env.pop("SDL_VIDEODRIVER", None)
log = open(os.path.join(WORK, "btv.log"), "w")
btv = subprocess.Popen([BTV, "-w", WORLD, "--no-fullscreen", "--width", str(SCREEN_W), "--height", str(SCREEN_H)],
                       cwd=os.path.join(WORK, "gamedata"), env=env, stdout=log, stderr=subprocess.STDOUT)
shots = 0


def shot(name):
    global shots
    shots += 1
    path = os.path.join(WORK, "shot.xwd")
    done = subprocess.run(["xwd", "-root", "-silent", "-out", path], env=env, capture_output=True, text=True)
    if done.returncode != 0:
        fail("xwd on %s: %s" % (env["DISPLAY"], done.stderr.strip()))
    width, height, rows = xwd_pixels(path)
    write_png(os.path.join(WORK, "%02d-%s.png" % (shots, name)), width, height, rows)
    return rows


try:
    button = layout_rect(menu_gfx, "NewGameBtn")
    fill = theme_colour(theme_gfx, "Button", "fill")
    ink = theme_colour(theme_gfx, "Button", "text")
    edge = to_screen(button[0] + 4, button[1] + button[3] / 2)
    left, top = to_screen(button[0], button[1])
    right, bottom = to_screen(button[0] + button[2], button[1] + button[3])
    # Right of the column the 3D background shows: lit (neither black nor the renderer's white) and varied.
    scene = [to_screen(x, y) for x in range(560, 1000, 20) for y in range(60, 540, 20)]

    def menu_shown(rows):
        if not close(rows[edge[1]][edge[0]], fill):
            return False
        colours = [rows[y][x] for x, y in scene]
        mean = sum(sum(c) for c in colours) / (3.0 * len(colours))
        return 12 < mean < 240 and len(set(colours)) >= 20

    deadline = time.time() + 240
    rows = None
    while time.time() < deadline:
        if btv.poll() is not None:
            fail("btv ended with %d before the menu showed; see %s" % (btv.returncode, log.name))
        time.sleep(2)
        rows = shot("waiting")
        if menu_shown(rows):
            break
    else:
        fail("no main menu within 240 s (button edge %s, last shot in %s)" % (rows[edge[1]][edge[0]], WORK))
    time.sleep(3)
    rows = shot("main-menu")
    if not menu_shown(rows):
        fail("the main menu did not stay")
    # The label's text is drawn in the style's ink, centred in the button.
    inked = sum(1 for y in range(top + 4, bottom - 4) for x in range(left + 4, right - 4)
                if close(rows[y][x], ink, 60))
    if inked < 40:
        fail("the button holds no text (%d ink pixels)" % inked)
    colours = [rows[y][x] for x, y in scene]
    print("menu shown: button fill %s, %d ink pixels, %d background colours" % (rows[edge[1]][edge[0]], inked,
          len(set(colours))), flush=True)

    btv.send_signal(signal.SIGTERM)
    try:
        code = btv.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("btv did not end on the window's quit request")
    if code != 0:
        fail("btv ended with %d on the window's quit request" % code)
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    if btv.poll() is None:
        btv.kill()
        btv.wait()
    xvfb.terminate()
    xvfb.wait()
