# ZrReportWindowTest: the president's talk and the monthly report, as a person reaches them in a window of an X
# server of the test's own. On a new career's club grounds the president stands in front of the lounge (his purple
# jacket found on the screen); the pointer rests on him and clicks: the camera flies in front of him and his talk's
# option menus stand beside him, the monthly report's at his bottom left (the buttons' flat fill within 2/255 of the
# theme's inside the menu's rectangle, its caption's white ink). That menu's click flies the camera to the report:
# its Cancel button's flat fill within 2/255 and the title's ink spanning FreeType's width of "Monthly report" at the
# size the panel's scale projects it to (+-1 px). Cancel gives the talk's view back, the talk's Goodbye the grounds
# and their HUD. Before the report, Ask shows the answer list beside him where the sentence anchor's offset projects
# it (its answer buttons' flat fill inside their projected rectangles, clear of his jacket), and its Back gives the
# menus again. The window's quit request ends btv with 0. Screenshots go into the build tree as PNG files.
# python3 ZrReportWindowTest.py BTV WORLD GAMEDATA WORK
import math
import os
import sys
import time
from xml.etree import ElementTree

BTV, WORLD, GAMEDATA, WORK = sys.argv[1:5]
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())


def jacket_points(rows, area=(0, 40, SCREEN_W, SCREEN_H - 40)):
    """The screen points of the president's jacket inside the area: its own purple, far from the grounds' greens,
    browns and sky (the buildings' buttons, some of them purple too, stand elsewhere)."""
    found = []
    left, top, right, bottom = area
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = rows[y][x]
            if r > 60 and b > 80 and r > 2 * g and b > 2 * g:
                found.append((x, y))
    return found


def boxes_of(rows, colour, area, tolerance=2):
    """The bounding boxes (left, top, right, bottom) of the patches of the colour inside the screen area: bands of
    rows holding the colour, each split where a band's columns leave a gap; small specks are dropped."""
    left, top, right, bottom = area
    bands, band = [], None
    for y in range(max(0, top), min(SCREEN_H, bottom)):
        row = rows[y]
        xs = [x for x in range(max(0, left), min(SCREEN_W, right)) if close(row[x], colour, tolerance)]
        if len(xs) >= 12:
            band = band or [y, y, set()]
            band[1] = y
            band[2].update(xs)
        elif band:
            bands.append(band)
            band = None
    if band:
        bands.append(band)
    boxes = []
    for y0, y1, xs in bands:
        xs = sorted(xs)
        start = previous = xs[0]
        for x in xs[1:] + [None]:
            if x is None or x > previous + 10:
                if previous - start >= 20 and y1 - y0 >= 8:
                    boxes.append((start, y0, previous, y1))
                if x is not None:
                    start = x
            if x is not None:
                previous = x
    return boxes


def talk_menus(rows):
    """The talk's three option menus of a president, by where their button patches stand: questions at the top left,
    the monthly report at the bottom left, leave at the bottom right; None when they are not all there."""
    found = boxes_of(rows, style_colours("Button")["fill"], (0, 110, SCREEN_W, SCREEN_H - 40))
    left = sorted((b for b in found if (b[0] + b[2]) / 2 < SCREEN_W / 2), key=lambda b: b[1])
    right = [b for b in found if (b[0] + b[2]) / 2 > SCREEN_W / 2]
    if len(left) != 2 or len(right) != 1:
        return None
    return {"questions": left[0], "report": left[1], "leave": right[0]}


def runs_of(rows, colour, area, tolerance=2):
    """The bounding box (left, top, right, bottom) of the pixels of the colour (within the tolerance) inside the
    screen area, or None."""
    left, top, right, bottom = area
    xs, ys = [], []
    for y in range(max(0, top), min(SCREEN_H, bottom)):
        for x in range(max(0, left), min(SCREEN_W, right)):
            if close(rows[y][x], colour, tolerance):
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def flat_inside(rows, box, colour):
    """The box's middle row, away from its edges and its caption: left and right quarters hold the flat fill."""
    left, top, right, bottom = box
    y = (top + bottom) // 2
    points = [(x, y) for x in range(left + 3, left + (right - left) // 6)] + \
             [(x, y) for x in range(right - (right - left) // 6, right - 2)]
    off = [(p, rows[p[1]][p[0]]) for p in points if not close(rows[p[1]][p[0]], colour, 2)]
    return points and not off, off[:3]


def box_ink_span(rows, box, ink, tolerance=60):
    """The columns of the screen box holding pixels near the ink colour: (first, last) or None."""
    left, top, right, bottom = box
    columns = [x for x in range(max(0, left), min(SCREEN_W, right))
               if any(close(rows[y][x], ink, tolerance) for y in range(max(0, top), min(SCREEN_H, bottom)))]
    return (columns[0], columns[-1]) if columns else None


def level_place(name):
    """The translation the grounds' level document gives the object."""
    level = os.path.join(GAMEDATA, "Level", "Playground_Riverside", "Playground_Riverside.xml")
    match = re.search(r'name="%s"[^>]*><translation value="([-0-9. ]+)"/>(<rotation value="([^"]*)"/>)?' % name,
                      open(level).read())
    if not match:
        fail("no %s in the level document" % name)
    return [float(v) for v in match.group(1).split()], match.group(3)


def neck_height():
    """The height of the president's "Bip01 Neck" in his figure file's bind pose: the sum of the heights along its
    chain of nodes, in the skeleton file his figure includes (the figure turns it about the vertical only)."""
    folder = os.path.join(GAMEDATA, "Art", "Character")
    figure = ElementTree.parse(os.path.join(folder, "President.xml")).getroot()
    skeleton = figure.find(".//skeleton")
    tree = ElementTree.parse(os.path.join(folder, skeleton.get("file"))).getroot() if skeleton is not None else figure

    def height(node):
        if node.get("name") == "Bip01 Neck":
            return 0.0
        for child in node:
            below = height(child)
            if below is not None:
                return below + (float(child.get("translation", "0 0 0").split()[2]))
        return None

    found = height(tree)
    if found is None:
        fail("the president's figure has no \"Bip01 Neck\"")
    return found


def projected_button(anchor, gfx, button, width=0.8, drop=0.0):
    """The screen rectangle (left, top, right, bottom) of a talk menu's button as the talk's camera shows it: the
    camera 5 m in front of the president and 2 m up (ZR_DIALOGUE_CAM_OFFSET, ZR_DIALOGUE_CAM_HEIGHT), looking at his
    neck, with the level screen's 34.5 degrees of height (ZR_LEVEL_SCREEN_CAMERA_FOVY); the menu's plane at the
    anchor's offset from him (across to his left, behind him, up), the width its layout gives (a menu's 0.8 m), the
    button where its movie puts it. The camera looks at the neck as the president's animation poses it, the drop
    (metres) below where his figure file stands it."""
    (px, py, pz), rotation = level_place("President")
    if rotation != "x:0, y:0, z:90":
        fail("the projection takes the president facing south, not %s" % rotation)
    (a, b, c), _ = level_place(anchor)
    neck = neck_height()
    # Facing south: his left is east (+x), behind him north (+y).
    centre = (px + a, py + b, pz + c)
    eye = (px, py - 5.0, pz + 2.0)
    look = (px, py, pz + neck - drop)
    f = [look[i] - eye[i] for i in range(3)]
    length = sum(v * v for v in f) ** 0.5
    f = [v / length for v in f]
    r = (1.0, 0.0, 0.0)
    u = (0.0, -f[2], f[1])
    tan_half = math.tan(math.radians(34.5) / 2)
    movie = open(gfx).read()
    mw, mh = (float(v) for v in re.search(r'<movie width="(\d+)" height="(\d+)"', movie).groups())
    bx, by, bw, bh = layout_rect(gfx, button)
    height = width * mh / mw
    xs, ys = [], []
    for sx in (bx, bx + bw):
        for sy in (by, by + bh):
            point = (centre[0] + (sx / mw - 0.5) * width, centre[1], centre[2] - (sy / mh - 0.5) * height)
            d = [point[i] - eye[i] for i in range(3)]
            z = sum(d[i] * f[i] for i in range(3))
            x = sum(d[i] * r[i] for i in range(3)) / (z * tan_half * SCREEN_W / SCREEN_H)
            y = sum(d[i] * u[i] for i in range(3)) / (z * tan_half)
            xs.append(SCREEN_W / 2 * (1 + x))
            ys.append(SCREEN_H / 2 * (1 - y))
    return min(xs), min(ys), max(xs), max(ys)


# Where the pointer rests: off the menus and the window's scrolling edges.
REST = (SCREEN_W // 2, SCREEN_H // 2 + 60)


def press_and_rest(point, rest=True):
    # The pointer stays over the button for frames the game has run, not a time: at two frames a second a click
    # whose pointer left half a second later was lost.
    xdo("mousemove", str(point[0]), str(point[1]))
    settle()
    xdo("click", "1")
    settle()
    if rest:
        xdo("mousemove", str(REST[0]), str(REST[1]))


def report_checks():
    """On the grounds after walk_to_grounds, in their starting view: the president's talk, Ask's answers, the monthly
    report and Goodbye, which gives the starting view back."""
    wait_for("the HUD's buttons", hud_shown, 60, "hud")
    button = style_colours("Button")
    rows = shot("grounds")

    # The president found by his jacket, the pointer rested on him (he is highlighted), then clicked.
    # The starting view: the president on the grass south of the buildings, right of the infirmary's and the news
    # kiosk's buttons, below the buildings' own.
    grass = (SCREEN_W * 2 // 5, SCREEN_H * 3 // 5, SCREEN_W, SCREEN_H - 40)
    jacket = jacket_points(rows, grass)
    if len(jacket) < 6:
        fail("the president's jacket shows in %d pixels of the grounds" % len(jacket))
    cx = sorted(p[0] for p in jacket)[len(jacket) // 2]
    cy = sorted(p[1] for p in jacket)[len(jacket) // 2]
    print("the president's jacket: %d pixels around %s" % (len(jacket), (cx, cy)), flush=True)
    xdo("mousemove", str(cx), str(cy))
    game_wait(1.0)
    xdo("click", "1")
    game_wait(0.5)
    xdo("mousemove", str(REST[0]), str(REST[1]))

    # The talk: the camera in front of him, his menus beside him; the report's at the bottom left.
    wait_for("the president's talk", talk_menus, 40, "talk")
    game_wait(3)
    rows = shot("talk-still")
    menus = talk_menus(rows)
    if not menus:
        fail("the talk's menus moved away")
    menu, question = menus["report"], menus["questions"]
    # The camera looks at his posed neck: the drop below his figure file's neck that puts the questions' menu's top
    # edge where it stands; every other menu must then stand where that look projects it.
    questions_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiDialogueOptionTopLeft.gfx")
    low, high = -0.5, 0.5
    for _ in range(40):
        mid = (low + high) / 2
        # A lower look raises what the camera shows.
        if projected_button("Dialogue_OptionTopLeft", questions_gfx, "Button1", drop=mid)[1] < question[1]:
            high = mid
        else:
            low = mid
    drop = (low + high) / 2
    # His animations pose him in his figure's bind pose: the look stands within a few centimetres of its neck.
    if abs(drop) > 0.03:
        fail("the talk's camera looks %.2f m away from the president's neck" % drop)
    print("the talk's camera looks %.3f m below the neck of his figure file" % drop, flush=True)
    if not menu[1] > question[3]:
        fail("the report's menu %s does not stand below the questions' %s" % (menu, question))
    # The menu stands where the anchor's offset from the president projects it (+-3 px at each edge).
    expected_menu = projected_button("Dialogue_OptionBotLeft",
                                     os.path.join(GAMEDATA, "Flash", "ZrGuiDialogueMonthlyReportBottomLeft.gfx"),
                                     "Button1", drop=drop)
    if any(abs(got - want) > 3 for got, want in zip(menu, expected_menu)):
        fail("the report's menu %s stands away from its projected rectangle %s" %
             (menu, tuple(round(v, 1) for v in expected_menu)))
    flat, off = flat_inside(rows, menu, button["fill"])
    if not flat:
        fail("the report's menu %s is not the button's flat fill: %s" % (menu, off))
    caption = box_ink_span(rows, (menu[0] + 3, menu[1] + 3, menu[2] - 2, menu[3] - 2), button["text"], 40)
    if not caption or caption[1] - caption[0] < 20:
        fail("the report's menu %s holds no caption (%s)" % (menu, caption))
    print("the talk: the report's menu %s (projected %s) below the questions' %s, the leave menu %s, caption ink %s" %
          (menu, tuple(round(v, 1) for v in expected_menu), question, menus["leave"], caption), flush=True)

    # Ask: the answer list beside him, each answer button's flat fill inside its projected rectangle (+-3 px at each
    # edge), none of them over his jacket; its Back gives the menus again.
    options_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiDialogueOptions.gfx")
    answer = tuple(int(v, 16) for v in re.findall(r'([0-9A-Fa-f]{2})', re.search(
        r'<style name="Answer" fill="#([0-9A-Fa-f]{6})"', open(options_gfx).read()).group(1)))
    projected = {name: projected_button("Dialogue_SentencesBoard", options_gfx, name, 1.6, drop)
                 for name in ("Button1", "Button2", "Button3", "ButtonBack")}

    def answers(r):
        """The three answer buttons' patches of the answer fill where the list's projection puts them; None while
        one is missing."""
        found = []
        for name in ("Button1", "Button2", "Button3"):
            left, top, right, bottom = (int(round(v)) for v in projected[name])
            # Two pixels round it: the next button stands four below.
            box = runs_of(r, answer, (left - 2, top - 2, right + 3, bottom + 3))
            if not box or any(abs(got - want) > 3 for got, want in zip(box, projected[name])):
                return None
            found.append(box)
        return found

    ask = ((question[0] + question[2]) // 2, (question[1] + question[3]) // 2)
    press_and_rest(ask)
    limit = guard(20)
    while not answers(shot("answers")):
        if limit.expired():
            # Under a load of about 90 one click on Ask got no reaction in one run of several: a second press, said.
            print("the talk: no answer list 20 s after the click on Ask; Ask pressed again", flush=True)
            press_and_rest(ask)
            break
        time.sleep(1)
    wait_for("the answer list", answers, 40, "answers")
    game_wait(2)
    rows = shot("answers-still")
    listed = answers(rows)
    if not listed:
        fail("the answer list left its projected place %s" % projected)
    if talk_menus(rows):
        fail("the menus stand beside the answer list")
    him = jacket_points(rows, (0, 40, SCREEN_W, SCREEN_H - 40))
    if len(him) < 6:
        fail("the president's jacket does not show beside his answer list (%d pixels)" % len(him))
    inside = [p for p in him for b in listed if b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]]
    if inside:
        fail("the answer list stands over his jacket at %s" % inside[:3])
    print("Ask: the answers %s beside his jacket (%d pixels, columns %d..%d)" %
          (listed, len(him), min(p[0] for p in him), max(p[0] for p in him)), flush=True)
    back = projected["ButtonBack"]
    press_and_rest((int((back[0] + back[2]) / 2), int((back[1] + back[3]) / 2)))
    wait_for("the talk's menus after Back", lambda r: talk_menus(r) and not answers(r), 40, "menus-again")
    game_wait(2)
    menus = talk_menus(shot("menus-again-still"))
    if not menus:
        fail("the talk's menus are gone after the answer list's Back")
    menu, question = menus["report"], menus["questions"]

    # The report: the camera flies to its panel; Cancel's flat fill and the title's ink.
    press_and_rest(((menu[0] + menu[2]) // 2, (menu[1] + menu[3]) // 2))
    report_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMonthlyReport.gfx")
    cx0, cy0, cw, ch = layout_rect(report_gfx, "Close")
    tab = layout_rect(report_gfx, "RightTabButton")

    def cancel(r):
        """Cancel's box: a button patch with a tab's patch (in any of the button's states) where the layout puts the
        right tab at the scale Cancel's width gives (the HUD's buttons have no such neighbour); None while the report
        is not shown."""
        found = boxes_of(r, button["fill"], (0, 0, SCREEN_W, SCREEN_H))
        tabs = [b for state in ("fill", "over", "selected", "down") if state in button
                for b in boxes_of(r, button[state], (0, 0, SCREEN_W, SCREEN_H))]
        for box in found:
            scale = (box[2] - box[0] + 1) / cw
            if scale < 0.3:
                continue
            x = box[0] + (tab[0] - cx0) * scale
            y = box[1] + (tab[1] - cy0) * scale
            if any(abs(b[0] - x) <= 4 and abs(b[1] - y) <= 4 and abs((b[2] - b[0] + 1) - tab[2] * scale) <= 4
                   for b in tabs):
                return box
        return None

    rows = wait_for("the monthly report", cancel, 40, "report")
    game_wait(3)
    rows = shot("report-still")
    box = cancel(rows)
    if not box:
        fail("the report's Cancel button left the screen")
    flat, off = flat_inside(rows, box, button["fill"])
    if not flat:
        fail("the report's Cancel %s is not the button's flat fill: %s" % (box, off))
    # The panel's scale and origin from Cancel's rectangle; the title's ink where the layout puts it.
    scale = (box[2] - box[0] + 1) / cw
    ox, oy = box[0] - cx0 * scale, box[1] - cy0 * scale
    tx, ty, tw, th = layout_rect(report_gfx, "OverallTitle")
    title = style_colours("Title")["text"]
    span = box_ink_span(rows, (int(ox + tx * scale) - 1, int(oy + ty * scale), int(ox + (tx + tw) * scale) + 1,
                           int(oy + (ty + th) * scale)), title)
    size = int(re.search(r'<style name="Title"[^>]*size="(\d+)"', open(theme_gfx).read()).group(1))
    font = os.path.join(WORLD, "Flash", "Fonts", "DejaVuSans.ttf")
    # The title in the game's language (a French walk sets REPORT_FRENCH).
    title_text = language_texts(globals().get("REPORT_FRENCH", False))["ZR_GUI_REPORT_TITLE"]
    expected = int(round(freetype_ink_width(font, size, title_text) * scale))
    if not span:
        fail("the report shows no title")
    measured = span[1] - span[0] + 1
    if abs(measured - expected) > 1:
        fail("the title's ink spans %d pixels (%d..%d), FreeType's ink of \"%s\" at %d px projected by "
             "%.4f is %d" % (measured, span[0], span[1], title_text, size, scale, expected))
    print("the report: Cancel %s flat, the title's ink %d px against FreeType's %d (scale %.4f)" %
          (box, measured, expected, scale), flush=True)

    # Cancel: the talk's view again, then the talk's Goodbye: the grounds and their HUD.
    press_and_rest(((box[0] + box[2]) // 2, (box[1] + box[3]) // 2))
    wait_for("the talk after the report", lambda r: talk_menus(r) and not cancel(r), 40, "talk-again")
    game_wait(2)
    menus = talk_menus(shot("talk-again-still"))
    if not menus:
        fail("the talk's menus are gone after the report")
    leave = menus["leave"]
    press_and_rest(((leave[0] + leave[2]) // 2, (leave[1] + leave[3]) // 2))
    rows = wait_for("the grounds after the talk", lambda r: hud_shown(r) and not talk_menus(r), 40, "grounds-again")
    # The camera flies back over frames of its own: a loaded machine draws them later.
    rows = wait_for("the grounds' view back on the president", lambda r: hud_shown(r) and not talk_menus(r) and
                    len(jacket_points(r, grass)) >= 6, 30, "grounds-again-still")
    print("Goodbye: the talk closed, the grounds and their HUD back", flush=True)


# Alone, this script walks a new career to the grounds for its checks; the HUD's window test runs them in its own walk.
if __name__ == "__main__":
    start_session()
    try:
        walk_to_grounds()
        report_checks()
        end_session()
    finally:
        kill_session()
    print("report window test passed", flush=True)
