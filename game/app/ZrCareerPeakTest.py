# ZrCareerPeakTest: a long career's memory stays flat after its first season. Without a display, btv plays a new
# career of the build's world for one season, then another new career for two seasons in one process; each run's
# peak resident memory (the kernel's count for the ended process) is read, and the two seasons' peak may pass the
# one season's by a small share only (a season that kept what the last one loaded would add a season's worth).
# python3 ZrCareerPeakTest.py BTV WORLD WORK
import os
import shutil
import subprocess
import sys

BTV, WORLD, WORK = (os.path.abspath(a) for a in sys.argv[1:4])
SEASONS = 2
# What the later seasons may add to the first one's peak: allocator and cache noise, not a season's leftovers.
SHARE = 0.08


def career(name, seasons):
    """The peak resident memory in MiB of a new career played for the seasons in a home of its own."""
    home = os.path.join(WORK, name)
    os.makedirs(home)
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
    for variable in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(variable, None)
    with open(os.path.join(WORK, name + ".log"), "w+") as log:
        btv = subprocess.Popen([BTV, "-w", WORLD, "--new-career", "--seasons", str(seasons)], cwd=WORLD, env=env,
                               stdout=log, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(btv.pid, 0)
        btv.returncode = os.waitstatus_to_exitcode(status)
        log.seek(0)
        output = log.read()
    if btv.returncode != 0 or "Career summary\n" not in output:
        sys.exit("FAIL: the career of %d seasons ended with %d:\n%s" % (seasons, btv.returncode, output[-3000:]))
    # ru_maxrss counts KiB on Linux.
    return usage.ru_maxrss / 1024.0


shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(os.path.join(WORK, "runtime"), mode=0o700)
one = career("one", 1)
many = career("many", SEASONS)
print("peak after one season %.0f MiB, after %d seasons %.0f MiB (%+.1f %%)" %
      (one, SEASONS, many, 100.0 * (many - one) / one), flush=True)
if many > one * (1 + SHARE):
    sys.exit("FAIL: the peak grew from %.0f MiB after one season to %.0f MiB after %d (more than %.0f %%)" %
             (one, many, SEASONS, 100 * SHARE))
print("passed", flush=True)
