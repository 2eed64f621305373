# ZrSettingsWindowTest: the settings pages as a person uses them, in a window of an X server of the test's own. The
# first start confirms the language; then Settings -> Audio: the music slider dragged to half and confirmed (the menu
# music the wave writer records falls to that share); Settings -> Game: the second language (the labels change at
# once) and Confirm; Settings -> Video: 1024 x 768 in a window, confirmed (the window's client area takes that size
# and the interface is fitted into it anew; the pointer lights and clicks its buttons there). The user's "AudioVideo.xml" then holds the three, written through a temporary file that was flushed and
# renamed (the system calls are traced), and a second start shows them: no language question, the French column, a
# 1024 x 768 window and the menu music at half. Screenshots go into the build tree as PNG files.
# python3 ZrSettingsWindowTest.py BTV WORLD GAMEDATA WORK
import ast
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
# The X screen is larger than the window, so the video page offers 1024 x 768 in a window (only sizes smaller than
# the desktop are listed there).
SCREEN_W, SCREEN_H = 1600, 900
WINDOW_W, WINDOW_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576


sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "home"))
os.makedirs(os.path.join(WORK, "runtime"), mode=0o700)
shutil.copytree(GAMEDATA, os.path.join(WORK, "gamedata"))
menu_gfx = os.path.join(GAMEDATA, "Flash", "StartMainMenu.gfx")
pages_gfx = os.path.join(GAMEDATA, "Flash", "KitEditor.gfx")
theme_gfx = os.path.join(GAMEDATA, "Flash", "ZrTheme.gfx")
window = (0, 0, WINDOW_W, WINDOW_H)


# The stage fitted into btv's window wherever the window lies (the shared helpers' to_window).
to_screen = to_window


def start_btv(name, arguments, extra):
    global btv, log, traced
    traced = arguments[0] == "strace"
    log = open(os.path.join(WORK, name + ".log"), "w")
    # btv writes its frames and the game's seconds, which the waits between the steps follow.
    count_frames(env)
    btv = subprocess.Popen(arguments, cwd=os.path.join(WORK, "gamedata"), env=dict(env, **extra), stdout=log,
                           stderr=subprocess.STDOUT)


def btv_pid():
    """btv's own process: the first run's is the tracer's child."""
    if not traced:
        return btv.pid
    children = open("/proc/%d/task/%d/children" % (btv.pid, btv.pid)).read().split()
    return int(children[0]) if children else btv.pid


def stop_btv():
    os.kill(btv_pid(), signal.SIGTERM)
    try:
        code = btv.wait(timeout=60)
    except subprocess.TimeoutExpired:
        fail("btv did not end on the window's quit request")
    if code != 0:
        fail("btv ended with %d on the window's quit request; see %s" % (code, log.name))


def ink_mask(rows, name, ink):
    """The ink pixels inside a node, relative to its corner: a text's shape."""
    x0, y0, w, h = node_rect(name)
    left, top = to_screen(x0, y0)
    right, bottom = to_screen(x0 + w, y0 + h)
    return frozenset((x - left, y - top) for y in range(top + 3, bottom - 3) for x in range(left + 3, right - 3)
                     if close(rows[y][x], ink, 60))


def drag(start, end):
    xdo("mousemove", str(start[0]), str(start[1]))
    game_wait(0.4)
    xdo("mousedown", "1")
    game_wait(0.3)
    steps = 8
    for i in range(1, steps + 1):
        xdo("mousemove", str(int(start[0] + (end[0] - start[0]) * i / steps)), str(end[1]))
        game_wait(0.1)
    game_wait(0.3)
    xdo("mouseup", "1")


def slider_thumb(rows, name):
    """Where the slider's thumb stands as a share of its travel, from the thumb colour along the track's middle."""
    x0, y0, w, h = node_rect(name)
    thumb = style_colours("SliderThumb")["fill"]
    y = to_screen(x0, y0 + h / 2)[1]
    left, right = to_screen(x0, y0)[0], to_screen(x0 + w, y0)[0]
    columns = [x for x in range(left, right) if close(rows[y][x], thumb, 12)]
    if not columns:
        return None
    # The thumb is 14 stage pixels wide; its left edge travels over the track's width less that.
    scale = (right - left) / w
    return (columns[0] - left) / ((w - 14) * scale)


def wave_samples(path):
    """The float stereo samples the wave writer wrote so far, as one list of (left + right) / 2 magnitudes."""
    data = open(path, "rb").read()
    at = data.find(b"data", 12)
    if at < 0:
        return []
    body = data[at + 8:]
    count = len(body) // 8
    values = struct.unpack("<%df" % (count * 2), body[:count * 8])
    return [max(abs(values[2 * i]), abs(values[2 * i + 1])) for i in range(count)]


def peak(samples, first, last):
    window_samples = samples[max(0, first):max(0, last)]
    return max(window_samples) if window_samples else 0.0


RATE = 48000


def saved_settings():
    for folder, _, files in os.walk(os.path.join(WORK, "home")):
        if "AudioVideo.xml" in files:
            return os.path.join(folder, "AudioVideo.xml")
    return None


def saved_value(path, key):
    match = re.search(r'<symbol name="%s"[^>]*>([^<]*)</symbol>' % key, open(path, encoding="utf-8").read())
    return match.group(1).strip() if match else None


xvfb, number = start_x()
env = dict(os.environ, DISPLAY=":" + number, HOME=os.path.join(WORK, "home"), XDG_DATA_HOME=os.path.join(WORK, "home"),
           XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
env.pop("WAYLAND_DISPLAY", None)
env.pop("SDL_VIDEODRIVER", None)
btv = None
log = None
traced = False
shots = 0
wave = os.path.join(WORK, "menu.wav")
alsoft = os.path.join(WORK, "alsoft-wave.conf")
with open(alsoft, "w") as conf:
    conf.write("[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\nfrequency = %d\n"
               "output-limiter = false\ndither = false\nhrtf = false\n[wave]\nfile = %s\n" % (RATE, wave))
trace = os.path.join(WORK, "files.trace")

try:
    ink = style_colours("Button")["text"]
    # The first start, traced for the settings file's writes: open, flush and rename.
    start_btv("first", ["strace", "--seccomp-bpf", "-f", "-qq", "-o", trace,
                        "-e", "trace=openat,fsync,fdatasync,rename,renameat,renameat2", BTV, "-w", WORLD, "--no-fullscreen", "--width", str(WINDOW_W), "--height", str(WINDOW_H)],
              {"ALSOFT_CONF": alsoft})
    wait_window((WINDOW_W, WINDOW_H), 120)
    rows = wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240)
    game_wait(2)
    click("LanguageConfirmButton")
    rows = wait_for("main menu", lambda r: shows(r, "SettingsBtn", "Button"), 60, "main-menu")
    game_wait(2)
    english_column = ink_mask(shot("main-menu-english"), "NewGameBtn", ink)
    if len(english_column) < 40:
        fail("the column's first button holds no text")

    # Settings -> Audio: the music slider starts at the saved full volume; dragged to its middle and confirmed.
    click("SettingsBtn")
    wait_for("settings hub", lambda r: shows(r, "SettingsAudioButton", "Button"), 30, "settings-hub")
    click("SettingsAudioButton")
    # The page slides in: under load the first frames may still show the thumb on its way.
    rows = wait_for("audio page with the music slider at full volume",
                    lambda r: (slider_thumb(r, "MusicSlider") or 0) >= 0.97, 30, "audio-page")
    at = slider_thumb(rows, "MusicSlider")
    if at is None or at < 0.97:
        fail("the music slider does not start at full volume (%s)" % at)
    x0, y0, w, h = node_rect("MusicSlider")
    game_wait(2)
    before = len(wave_samples(wave))
    drag(to_screen(x0 + w - 7, y0 + h / 2), to_screen(x0 + 7 + (w - 14) * 0.5, y0 + h / 2))
    rows = wait_for("music slider at half", lambda r: abs((slider_thumb(r, "MusicSlider") or 9) - 0.5) < 0.03, 20,
                    "music-half")
    click("confirmButton")
    wait_for("settings hub after audio", lambda r: shows(r, "SettingsVideoButton", "Button"), 30, "audio-confirmed")
    game_wait(2)
    samples = wave_samples(wave)
    full, half = peak(samples, before - RATE * 3 // 2, before), peak(samples, len(samples) - RATE, len(samples))
    settings = saved_settings()
    if not settings:
        fail("no AudioVideo.xml in the user's folder after the audio page's Confirm")
    music = float(saved_value(settings, "ZR_AUDIO_MUSIC_VOLUME") or "nan")
    print("music volume saved %.3f; menu music peak %.4f at full, %.4f after" % (music, full, half), flush=True)
    if not abs(music - 0.5) <= 0.05:
        fail("AudioVideo.xml holds ZR_AUDIO_MUSIC_VOLUME %s, not half" % music)
    if full < 0.02 or not abs(half / full - music) <= 0.05:
        fail("the menu music peaks at %.4f of %.4f after the slider, not %.2f of it" % (half, full, music))

    # Settings -> Game: the second language changes the labels at once; Confirm keeps it.
    click("SettingsGameOptionsButton")
    rows = wait_for("game page", lambda r: shows(r, "gameOptionsRadioButton3", "ButtonQuiet"), 30, "game-page")
    english_footer = ink_mask(rows, "confirmButton", ink)
    click("gameOptionsRadioButton3")
    rows = wait_for("French labels", lambda r: len(ink_mask(r, "confirmButton", ink) ^ english_footer) > 40, 20,
                    "game-french")
    click("confirmButton")
    wait_for("settings hub in French", lambda r: shows(r, "SettingsVideoButton", "Button"), 30, "game-confirmed")
    game_wait(2)
    # The hub's buttons carry their French captions, each as wide as FreeType inks it.
    if captions_inked(shot("settings-hub-french"), pages_gfx, "SettingsClip", "settings hub in French",
                      french=True) < 6:
        fail("the settings hub shows fewer than its five page buttons and Back with French captions")

    # Settings -> Video: the second row is 1024 x 768 (the window sizes under the desktop, smallest first).
    click("SettingsVideoButton")
    wait_for("video page", lambda r: shows(r, "ResolutionCheck2", "ButtonQuiet"), 30, "video-page")
    click("ResolutionCheck2")
    game_wait(1)
    click("confirmButton")
    wait_window((1024, 768), 30)
    rows = wait_for("settings hub at 1024 x 768", lambda r: shows(r, "SettingsGameOptionsButton", "Button"), 30,
                    "video-confirmed")
    print("the window's client area is %dx%d at %d,%d" % (window[2], window[3], window[0], window[1]), flush=True)
    game_wait(1)
    # The pointer reaches the menu in the new size: over the game button it lights it, and its click opens the page.
    x, y = node_centre("SettingsGameOptionsButton")
    xdo("mousemove", str(x), str(y))
    wait_for("the pointer's light on the game button at 1024 x 768",
             lambda r: shows(r, "SettingsGameOptionsButton", "Button", ("over",)), 20, "resized-pointer")
    xdo("click", "1")
    wait_for("game page opened by the pointer at 1024 x 768",
             lambda r: shows(r, "gameOptionsRadioButton3", "ButtonQuiet"), 30, "resized-click")
    print("the pointer reaches the menu at 1024 x 768", flush=True)
    stop_btv()

    # The file holds the three, and its writes went through a flushed temporary file renamed over it.
    settings = saved_settings()
    values = {key: saved_value(settings, key) for key in ("ZR_AUDIO_MUSIC_VOLUME", "ZR_RENDERER_SCREEN_WIDTH",
                                                          "ZR_RENDERER_SCREEN_HEIGHT", "ZR_RENDERER_FULLSCREEN",
                                                          "ZR_CORE_LANGUAGE")}
    print("AudioVideo.xml: %s" % values, flush=True)
    if values["ZR_RENDERER_SCREEN_WIDTH"] != "1024" or values["ZR_RENDERER_SCREEN_HEIGHT"] != "768" or \
            values["ZR_RENDERER_FULLSCREEN"] != "false" or values["ZR_CORE_LANGUAGE"] != "FR" or \
            not abs(float(values["ZR_AUDIO_MUSIC_VOLUME"]) - 0.5) <= 0.05:
        fail("AudioVideo.xml does not hold the three settings: %s" % values)
    if os.path.exists(settings + ".tmp"):
        fail("a temporary settings file was left behind")
    calls = open(trace).read().splitlines()
    temporary = re.escape(settings + ".tmp")
    writes = 0
    for i, line in enumerate(calls):
        opened = re.search(r'openat\(.*"%s", [^)]*O_CREAT[^)]*\) = (\d+)' % temporary, line)
        if not opened:
            continue
        pid, fd = line.split()[0], opened.group(1)
        rest = [c for c in calls[i + 1:] if c.split()[0] == pid]
        synced = next((j for j, c in enumerate(rest) if re.search(r"f(data)?sync\(%s\)" % fd, c)), None)
        renamed = next((j for j, c in enumerate(rest) if re.search(r'rename(at2?)?\(.*"%s".*"%s"' %
                                                                    (temporary, re.escape(settings)), c)), None)
        if synced is None or renamed is None or renamed < synced:
            fail("a settings write was not flushed before its rename: %s" % line)
        writes += 1
    if writes < 4:
        fail("%d settings writes traced through the temporary file, for four confirms" % writes)
    print("%d settings writes, each flushed then renamed" % writes, flush=True)

    # The second start: no language question, the column in French, the saved window size, and the menu music at
    # the saved share of the first start's full volume.
    wave = os.path.join(WORK, "menu-second.wav")
    with open(alsoft, "w") as conf:
        conf.write("[general]\ndrivers = wave\nchannels = stereo\nsample-type = float32\nfrequency = %d\n"
                   "output-limiter = false\ndither = false\nhrtf = false\n[wave]\nfile = %s\n" % (RATE, wave))
    start_btv("second", [BTV, "-w", WORLD], {"ALSOFT_CONF": alsoft})
    wait_window((1024, 768), 120)
    rows = wait_for("main menu at the second start", lambda r: shows(r, "SettingsBtn", "Button"), 240, "second-menu")
    if shows(rows, "LanguageConfirmButton", "Button"):
        fail("the second start asked for the language again")
    game_wait(3)
    rows = shot("second-menu")
    french_column = ink_mask(rows, "NewGameBtn", ink)
    if len(french_column) < 40 or len(french_column ^ english_column) < 40:
        fail("the second start's column is not in the chosen language")
    samples = wave_samples(wave)
    again = peak(samples, len(samples) - RATE * 3 // 2, len(samples))
    print("the second start: a %dx%d window, the French column, the menu music peak %.4f (%.3f of full)" %
          (window[2], window[3], again, again / full), flush=True)
    if not abs(again / full - music) <= 0.05:
        fail("the second start plays the menu music at %.3f of full, not the saved %.2f" % (again / full, music))
    stop_btv()
    print("passed: screenshots in %s" % WORK, flush=True)
finally:
    if btv is not None and btv.poll() is None:
        if btv_pid() != btv.pid:
            os.kill(btv_pid(), signal.SIGKILL)
        btv.kill()
        btv.wait()
    xvfb.terminate()
    xvfb.wait()
