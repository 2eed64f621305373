# ZrTrainingBuildingWindowTest: the gymnasium's training screen as a person uses it, in a window of an X server of
# the test's own. A career plays its first days headless; btv then continues the latest save by itself into the club
# grounds, where the gymnasium's button (its frame of the building buttons' strip) is clicked where it stands: the
# camera flies to the gymnasium's panel camera and the category menu stands where its panel volume, seen from that
# camera, puts it, its first category's button in the buttons' fill. A click on that button chooses the category's
# exercise and the first free slot's selection frame shows on the yard in the choosing colour; a click inside the
# frame places the exercise there and its cube shows the intensity bar's fill where the frame stood; Escape closes the
# screen and the grounds come back with the gymnasium's button. The window's quit request ends btv with 0.
# Screenshots go into the build tree as PNG files.
# python3 ZrTrainingBuildingWindowTest.py BTV WORLD GAMEDATA WORK
import math
import os
import re
import sys

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576
SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ZRDB = os.path.join(os.path.dirname(BTV), "zrdb")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())
# The road's helpers (building_button, press_point, rest_pointer, border_box, level_translation, ...).
ZrWindowTestSupport.install_script(globals(), "ZrRoadWindowTest.py")

flash = os.path.join(GAMEDATA, "Flash")
# The gymnasium's menu keeps its own categories of the shared definitions (their hints name the gymnasium); their
# count chooses the menu movie as the screen does.
gym_categories = len(re.findall(r'<category [^>]*hint="ZR_GUI_TRAINING_CATEGORY_GYM_',
                                open(os.path.join(GAMEDATA, "Scripts", "GUI",
                                                  "TrainingExerciseGuiDefinitions.xml")).read()))
training_menu_gfx = os.path.join(flash, "ZrGui3DTrainingMainMenu%s.gfx" %
                                 ("41" if gym_categories < 5 else "42" if gym_categories < 9 else "52"))
level_xml = os.path.join(GAMEDATA, "Level", "Playground_Riverside", "Playground_Riverside.xml")
SETTINGS = {"ZR_LAUNCHPAD_AUTO_CONTINUE": ("bool", "true")}


def level_rotation(name):
    """A level object's rotation as nine numbers, row by row."""
    match = re.search(r'name="%s"><translation value="[-0-9. ]+"/><rotation value="([-0-9. ]+)"' % name,
                      open(level_xml).read())
    if not match:
        fail("no rotation of %s in %s" % (name, level_xml))
    return [float(v) for v in match.group(1).split()]


def settings_colour(name):
    text = open(os.path.join(GAMEDATA, "Settings", "Btv", "Application", "ClubGrounds.xml")).read()
    match = re.search(r'<symbol name="%s" type="rgb">([0-9. ]+)<' % name, text)
    if not match:
        fail("no colour %s in the grounds' settings" % name)
    return tuple(int(round(float(v) * 255)) for v in match.group(1).split())


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def style_colour(gfx, style, key):
    for source in (gfx, os.path.join(flash, "ZrTheme.gfx")):
        match = re.search(r'<style name="%s"[^>]*?\b%s="#([0-9A-Fa-f]{6})' % (style, key), open(source).read())
        if match:
            return hex_colour(match.group(1))
    fail("no %s colour for the style %s" % (key, style))


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(a):
    length = math.sqrt(dot(a, a))
    return [v / length for v in a]


class PanelView:
    """The gymnasium's menu seen from its panel camera: the camera looks along its rotation's first column (the
    level screens' vertical field of view, the world's up), the 1.6 x 0.9 m menu hangs by its top edge's middle from
    the panel volume, turned as the volume is."""

    def __init__(self):
        code = open(os.path.join(SOURCE, "game", "screens", "ZrLevelScreen.cpp")).read()
        fov = float(re.search(r'"ZR_LEVEL_SCREEN_CAMERA_FOVY", ZrSettings::CATEGORY_TUNABLE, ([0-9.]+)f\)',
                              code).group(1))
        self.focal = (SCREEN_H / 2) / math.tan(math.radians(fov) / 2)
        self.eye = level_translation("GymnasiumPanelCamera")
        r = level_rotation("GymnasiumPanelCamera")
        self.forward = unit([r[0], r[3], r[6]])
        self.right = unit(cross(self.forward, [0.0, 0.0, 1.0]))
        self.up = cross(self.right, self.forward)
        self.top = level_translation("GymnasiumActivityPanel")
        self.turn = level_rotation("GymnasiumActivityPanel")

    def project(self, world):
        d = sub(world, self.eye)
        depth = dot(d, self.forward)
        return (SCREEN_W / 2 + self.focal * dot(d, self.right) / depth,
                SCREEN_H / 2 - self.focal * dot(d, self.up) / depth)

    def stage(self, mx, my):
        """A point of the menu's 1024 x 576 stage on the screen."""
        local = [(mx / STAGE_W - 0.5) * 1.6, 0.0, -my / STAGE_H * 0.9]
        t = self.turn
        w = [t[0] * local[0] + t[1] * local[1] + t[2] * local[2], t[3] * local[0] + t[4] * local[1] + t[5] * local[2],
             t[6] * local[0] + t[7] * local[1] + t[8] * local[2]]
        x, y = self.project([self.top[i] + w[i] for i in range(3)])
        return int(round(x)), int(round(y))

    def box(self):
        corners = [self.stage(x, y) for x in (0, STAGE_W) for y in (0, STAGE_H)]
        return (min(c[0] for c in corners), min(c[1] for c in corners), max(c[0] for c in corners),
                max(c[1] for c in corners))


def colour_points(rows, colour, tolerance, top=0):
    return [(x, y) for y in range(top, len(rows), 2) for x in range(0, len(rows[y]), 2)
            if close(rows[y][x], colour, tolerance)]


def bounds(points):
    return (min(p[0] for p in points), min(p[1] for p in points), max(p[0] for p in points),
            max(p[1] for p in points))


start_session(settings=SETTINGS, prepare=lambda world: headless_career(2))
try:
    grounds = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]
    wait_for("the continued career's club grounds", lambda r: lit(r, grounds), 300, "grounds")
    game_wait(3)
    gym = building_button("ZR_GUI_MI_WORLD_ICON_GYMNASIUM")
    rest_pointer()
    while True:
        rows = wait_for("the gymnasium's button over the grounds", lambda r: tip_shown(r) or
                        button_centre(r, gym) is not None, 120, "grounds-gymnasium")
        if not tip_shown(rows):
            break
        close_tip()
        rest_pointer()
    target = button_centre(rows, gym)
    print("the gymnasium's button stands at %s" % (target,), flush=True)
    press_point(target)
    rest_pointer()

    # The flight ends at the panel camera: the menu's frame stands where the volume seen from the camera puts it.
    view = PanelView()
    expected = view.box()
    edge = style_colour(training_menu_gfx, "Window", "border")

    def placed(r):
        box = border_box(r, edge)
        return box is not None and all(abs(a - b) <= 6 for a, b in zip(box, expected))

    wait_for("the gymnasium's menu at %s" % (expected,), placed, 60, "gymnasium-menu")
    game_wait(2)
    rows = shot("gymnasium-menu-settled")
    box = border_box(rows, edge)
    if box is None or not all(abs(a - b) <= 6 for a, b in zip(box, expected)):
        fail("the gymnasium's menu did not stay at %s (%s)" % (expected, box))
    print("the gymnasium's menu shows at %s (projected %s)" % (box, expected), flush=True)
    x, y, w, h = layout_rect(training_menu_gfx, "Button01")
    first = view.stage(x + w * 0.75, y + h / 2)
    fill = style_colour(training_menu_gfx, "Button", "fill")
    if not close(rows[first[1]][first[0]], fill, 8):
        fail("the first category's button at %s shows %s, not its fill %s" % (first, rows[first[1]][first[0]], fill))

    # The first category chosen: its exercise's first free slot shows its selection frame on the yard.
    choose = settings_colour("ZR_COLOUR_TRAINING_SELECT")
    press_point(first, 2)
    rest_pointer()
    rows = wait_for("the first free slot's selection frame", lambda r: len(colour_points(r, choose, 12, box[3])) > 60,
                    30, "slot-frame")
    frame = bounds(colour_points(rows, choose, 12, box[3]))
    print("the selection frame shows at %s" % (frame,), flush=True)
    # A click inside the frame places the exercise: its cube stands there, its intensity bar filled.
    press_point(((frame[0] + frame[2]) // 2, (frame[1] + frame[3]) // 2), 2)
    rest_pointer()
    # The status bars' fill (the theme's selected green), which the cube's intensity bar shows.
    bar = hex_colour("52B788")
    around = (frame[0] - 40, frame[1] - 160, frame[2] + 40, frame[3])

    def cube_shown(r):
        return any(around[0] <= p[0] <= around[2] and around[1] <= p[1] <= around[3]
                   for p in colour_points(r, bar, 8, max(0, around[1])))

    wait_for("the placed exercise's cube", cube_shown, 30, "slot-cube")
    game_wait(1)
    shot("slot-cube-settled")
    print("the exercise's cube stands in the slot with its intensity bar", flush=True)

    # Escape closes the screen: the menu goes and the grounds show the gymnasium's button again.
    xdo("key", "Escape")
    wait_for("the grounds after the gymnasium", lambda r: border_box(r, edge) is None and
             button_centre(r, gym) is not None, 60, "gymnasium-closed")
    print("Escape closed the gymnasium's screen", flush=True)
    end_session()
finally:
    kill_session()
print("training building window test passed")
