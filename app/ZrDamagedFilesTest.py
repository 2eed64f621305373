# ZrDamagedFilesTest: starts btv without a display on a copy of the build's game data with one file damaged at a time
# (junk, cut in half, empty, or a folder in its place) and checks that the start says so in exactly one "btv: " line
# naming that file, and goes on (exit 0) or ends (exit 1) as the table says; nothing hangs or crashes. A file only a
# club day reads is damaged under a new career's first day; the user's own settings file last. Pictures and the welcome
# movie are read only where the game is drawn: the window test damages those.
# python3 ZrDamagedFilesTest.py BTV WORLD WORK
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from ZrDamagedFile import KINDS, damage, restore  # noqa: E402

BTV, WORLD, WORK = sys.argv[1:4]

# The file, relative to the data folder, whether the start goes on without it, and the run: the menu's frames, or a
# new career's first day for the files only the club day reads.
MENU = []
DAY = ["--new-career", "--days", "1"]
CASES = [
    ("Flash/StartMainMenu.gfx", True),
    ("Flash/KitEditor.gfx", True),
    ("Flash/ZrTheme.gfx", True),
    ("Flash/ZrGuiCursor.gfx", True),
    ("Flash/Gui/MainMenu/StartMainMenu.xml", True),
    ("Flash/Fonts/DejaVuSans.ttf", False),
    ("Flash/ZrFontLibrary.gfx", False),
    ("Flash/Fonts/ZrFonts.xml", False),
    ("Audio/SoundDefs/Gui/ZrSoundDefGui.xml", False),
    ("Flash/Strips/NationFlags.dds", True),
    ("Shaders/Gamma.fx", True),
    ("Shaders/FXAA_High.fx", True),
    ("Character/Player/Common/Models/KitModels.esf", True),
    ("Audio/AudioDirectorConfig.xml", True, DAY),
    ("Level/Playground_Riverside/Trees.xml", True, DAY),
    ("Forests/Club/Riverside.stf", True, DAY),
]


def start(arguments, path, original):
    """btv's exit code (or "a hang") and its "btv: " lines, the damaged file restored afterwards."""
    try:
        run = subprocess.run([BTV, "-w", copy] + arguments, cwd=copy, env=env, capture_output=True, text=True,
                             timeout=300)
        code, errors = run.returncode, run.stderr
    except subprocess.TimeoutExpired:
        code, errors = "a hang", ""
    finally:
        restore(path, original)
    return code, [line for line in errors.splitlines() if line.startswith("btv: ")]


shutil.rmtree(WORK, ignore_errors=True)
copy = os.path.join(WORK, "world")
shutil.copytree(WORLD, copy)
home = os.path.join(WORK, "home")
runtime = os.path.join(WORK, "runtime")
os.makedirs(home)
os.makedirs(runtime)
env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_RUNTIME_DIR=runtime)
env.pop("DISPLAY", None)
env.pop("WAYLAND_DISPLAY", None)

failures = []
for case in CASES:
    relative, goes_on = case[:2]
    run_arguments = case[2] if len(case) > 2 else MENU
    path = os.path.join(copy, relative)
    for kind in KINDS:
        original = damage(path, kind)
        code, lines = start(run_arguments, path, original)
        expected = 0 if goes_on else 1
        named = len(lines) == 1 and re.search(r"\b" + re.escape(relative) + r"\b", lines[0])
        if code != expected or not named:
            failures.append("%s %s: exit %s (expected %d), lines:\n  %s" %
                            (relative, kind, code, expected, "\n  ".join(lines) or "(none)"))
        else:
            print("%s %s: %s" % (relative, kind, lines[0]), flush=True)

# The user's own settings file, beside the game's data: the start tells it and goes on with the game's settings.
user_settings = os.path.join(home, "Zorvane", "Btv", "Settings")
os.makedirs(user_settings, exist_ok=True)
audio_video = os.path.join(user_settings, "AudioVideo.xml")
whole = b'<?xml version="1.0" encoding="utf-8"?><config><parameters></parameters></config>\n'
for kind in KINDS:
    with open(audio_video, "wb") as f:
        f.write(whole)
    damage(audio_video, kind)
    code, lines = start(MENU, audio_video, whole)
    if code != 0 or len(lines) != 1 or "Settings/AudioVideo.xml" not in lines[0]:
        failures.append("AudioVideo.xml %s: exit %s, lines:\n  %s" % (kind, code, "\n  ".join(lines) or "(none)"))
    else:
        print("AudioVideo.xml %s: %s" % (kind, lines[0]), flush=True)
os.remove(audio_video)

if failures:
    sys.exit("damaged files not told in one line:\n" + "\n".join(failures))
print("passed: %d damaged files each told in one line" % ((len(CASES) + 1) * len(KINDS)))
