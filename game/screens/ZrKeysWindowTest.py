# ZrKeysWindowTest: a person without a mouse, in a window of an X server of the test's own. The pointer rests in the
# window's corner and is never moved or clicked: the arrow keys move the focus (the focused button in its over colour),
# Enter presses it and Escape goes back. The road runs from the language question through the main menu, New game,
# the manager's name (typed, the one place where letters are keys, and taken by Enter), the nation, the
# second division's third club, the team hub and its question, and Escape out of the players presentation, to the
# club grounds with their HUD. The same road is then walked with the virtual pad (SDL's virtual game controller, fed
# through BTV_VIRTUAL_PAD): its directions are the arrows, A is Enter and B is Escape. On the grounds Right chooses the
# next building's button and Enter opens its screen; Escape closes a screen that is not the market, until the market's
# pitch shows. On the market the arrows move its focus to the Buy tab and Enter opens it; there a purchase wish for
# a regular centre back is recorded by the keys alone (the roles list, three skills, Regular, the buy box) and shows
# in the wish list; Escape closes the market.
# Screenshots go into the build tree as PNG files.
# python3 ZrKeysWindowTest.py BTV WORLD GAMEDATA WORK
import os
import sys
import time

BTV, WORLD, GAMEDATA, WORK = (os.path.abspath(a) for a in sys.argv[1:5])
SCREEN_W, SCREEN_H = 1280, 720
STAGE_W, STAGE_H = 1024, 576

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ZrWindowTestSupport  # noqa: E402

ZrWindowTestSupport.install(globals())

REST = (SCREEN_W - 2, SCREEN_H - 2)


class Keyboard:
    """The keys of the road: arrows, Enter and Escape."""
    name = "keys"

    def start(self):
        start_session()

    def press(self, key):
        press({"up": "Up", "down": "Down", "left": "Left", "right": "Right", "enter": "Return",
               "back": "Escape"}[key], 0.2)


class Pad:
    """The virtual pad: btv reads its button changes from a feed file, one "button 0|1" line each (SDL's names)."""
    name = "pad"

    def start(self):
        self.feed = os.path.join(WORK, "pad.feed")
        os.environ["BTV_VIRTUAL_PAD"] = self.feed
        try:
            start_session(prepare=lambda world: open(self.feed, "w").close())
        finally:
            os.environ.pop("BTV_VIRTUAL_PAD")

    def press(self, key):
        button = {"up": "dpup", "down": "dpdown", "left": "dpleft", "right": "dpright", "enter": "a",
                  "back": "b"}[key]
        for state in (1, 0):
            with open(self.feed, "a") as out:
                out.write("%s %d\n" % (button, state))
            settle(frames=2)


market_gfx = os.path.join(GAMEDATA, "Flash", "ZrGuiMarket.gfx")
MARKET_W, MARKET_H = 1280, 720


def market_frame(rows):
    """The market's frame on screen (left, top, right, bottom) by its border colour; the panel faces the camera, so
    its stage maps onto the frame linearly."""
    border = theme_colour(market_gfx, "Back", "border")
    xs, ys = [], []
    for y in range(0, SCREEN_H, 2):
        for x in range(0, SCREEN_W, 2):
            if close(rows[y][x], border, 6):
                xs.append(x)
                ys.append(y)
    if len(xs) < 200:
        fail("the market's frame does not show (%d border pixels)" % len(xs))
    return min(xs), min(ys), max(xs), max(ys)


def market_share(rows, frame, name, colour, tolerance=6):
    """The share of the node's inner half (on screen) in the colour."""
    left, top, right, bottom = frame
    x, y, w, h = layout_rect(market_gfx, name)
    sx, sy = (right - left) / MARKET_W, (bottom - top) / MARKET_H
    points = [(int(left + (x + w * fx) * sx), int(top + (y + h * fy) * sy))
              for fx in (0.3, 0.4, 0.5, 0.6, 0.7) for fy in (0.25, 0.5, 0.75)]
    return sum(1 for px, py in points if close(rows[py][px], colour, tolerance)) / len(points)


def market_focus(device, frame, name, keys, style="Button"):
    """Presses the keys in turn until the market's node shows its over colour (the focus)."""
    over = theme_colour(market_gfx, style, "over")
    for key in keys:
        rows = shot("%s-market-focus-%s" % (device.name, name))
        if market_share(rows, frame, name, over) >= 0.6:
            return rows
        device.press(key)
        # Read and drawn before the next key or shot.
        settle()
    # The last key's step shows once the game has drawn it: a slow frame takes its time.
    return wait_for("%s: the market's focus on %s after the keys %s" % (device.name, name, " ".join(keys)),
                    lambda r: market_share(r, frame, name, over) >= 0.6, 20,
                    "%s-market-focus-%s" % (device.name, name))


def count_of(rows, colour, tolerance=3):
    return sum(1 for y in range(0, len(rows), 2) for x in range(0, len(rows[y]), 2) if close(rows[y][x], colour, tolerance))


def focused(rows, name, style="Button"):
    return shows(rows, name, style, ("over",))


def focus_by(device, name, keys, style="Button"):
    """Presses the keys in turn (a key repeated stops where nothing lies that way) until the node shows the focus (its
    over colour)."""
    for key in keys:
        rows = shot("%s-focus-%s" % (device.name, name))
        if focused(rows, name, style):
            return rows
        device.press(key)
        # Read and drawn before the next key or shot.
        settle()
    return wait_for("%s: the focus on %s after the keys %s" % (device.name, name, " ".join(keys)),
                    lambda r: focused(r, name, style), 20, "%s-focus-%s" % (device.name, name))


def still_view(what, tag, before, also=lambda rows: True, seconds=60):
    """Shots until the view below the HUD (a grid of points) has left the one of the rows before, then stands still
    (two shots in a row alike within a small tolerance) and also(rows) holds: a camera's flight has ended and the
    screen it reached is drawn. Answers the last shot."""
    points = [(x, y) for x in range(6, SCREEN_W, 20) for y in range(110, SCREEN_H, 20)]

    def view(rows):
        return [rows[y][x] for x, y in points]

    def alike(a, b):
        return sum(1 for p, q in zip(a, b) if close(p, q, 8)) >= 0.97 * len(points)

    start, last = view(before), []

    def steady(rows):
        now = view(rows)
        left = last[-1][1] if last else False
        left = left or not alike(now, start)
        same = bool(last) and last[-1][1] and alike(now, last[-1][0])
        last.append((now, left))
        return same and also(rows)

    return wait_for(what, steady, seconds, tag)


def enter(device, what, test, seconds=30, tag="enter"):
    device.press("enter")
    return wait_for(what, test, seconds, "%s-%s" % (device.name, tag))


def market_rect(frame, name):
    """The node's rectangle on screen (left, top, right, bottom)."""
    left, top, right, bottom = frame
    x, y, w, h = layout_rect(market_gfx, name)
    sx, sy = (right - left) / MARKET_W, (bottom - top) / MARKET_H
    return int(left + x * sx), int(top + y * sy), int(left + (x + w) * sx), int(top + (y + h) * sy)


def market_ink(rows, frame, name, colour, tolerance=40):
    """The pixels inside the node's rectangle on screen in the text colour."""
    left, top, right, bottom = market_rect(frame, name)
    return sum(1 for y in range(top + 1, bottom - 1) for x in range(left + 1, right - 1)
               if close(rows[y][x], colour, tolerance))


def market_bright(rows, frame, name):
    """The light pixels inside the node's rectangle on screen: a cell's small text over the dark panel."""
    left, top, right, bottom = market_rect(frame, name)
    return sum(1 for y in range(top + 1, bottom - 1) for x in range(left + 1, right - 1) if min(rows[y][x]) >= 0x90)


def role_row_colour(rows, frame, row):
    """The roles list's row at its right end, where no text lies (rows stand 28 stage pixels apart)."""
    left, top, right, bottom = market_rect(frame, "RolesScrollingList")
    sy = (bottom - top) / 192
    return rows[int(top + (14 + 28 * row) * sy)][int(right - 6)]


def role_marked(rows, frame, row, plain):
    """The keys' mark on the row: its bar's selected colour laid over the list, greener than the plain row."""
    colour = role_row_colour(rows, frame, row)
    return colour[1] - plain[1] >= 15 and colour[1] - colour[0] >= plain[1] - plain[0] + 15


def record_wish(device, frame):
    """A purchase wish for a regular defender by the keys alone: Down into the roles list (its first row marked),
    Down twice to the centre back (after the goalkeeper and the sweeper) and Enter; Down past the last role into
    the skills, three of them by Right and Enter; Down and Left to Regular and Enter; Right to the buy box and Enter.
    The wish list's first row then holds the wish."""
    name = device.name
    rows = shot(name + "-wish-start")
    plain = role_row_colour(rows, frame, 0)
    if market_bright(rows, frame, "rolePlayer1") or market_bright(rows, frame, "namePlayer1"):
        fail("%s: the wish list's first row holds a wish before any was recorded" % name)
    for _ in range(4):
        device.press("down")
        settle(frames=5)
        rows = shot(name + "-roles-entered")
        if role_marked(rows, frame, 0, plain):
            break
    else:
        fail("%s: the keys never brought the focus into the roles list (its first row %s, plain %s)" %
             (name, role_row_colour(rows, frame, 0), plain))
    for _ in range(2):
        device.press("down")
        settle(frames=5)
    rows = shot(name + "-centre-back")
    if not role_marked(rows, frame, 2, plain) or role_marked(rows, frame, 0, plain):
        fail("%s: Down twice did not move the roles list's mark to its third row" % name)
    title = theme_colour(market_gfx, "Title", "text")
    device.press("enter")
    rows = wait_for("the chosen role's name", lambda r: market_ink(r, frame, "SelectedRoleLabel", title) >= 30, 20,
                    name + "-role-chosen")
    # Each skill's name stands after its box, so that a person sees what he ticks.
    left, top, right, bottom = market_rect(frame, "attribute1")
    named = sum(1 for y in range(top + 1, bottom - 1) for x in range(left + bottom - top + 2, right - 1)
                if min(rows[y][x]) >= 0x90)
    if named < 10:
        fail("%s: the first skill's box shows no name beside it (%d ink pixels)" % (name, named))
    print("%s: the centre back chosen in the roles list by the keys" % name, flush=True)
    check = "CheckBox"
    mark = style_colours("CheckMark")["fill"]
    over = style_colours(check)["over"]

    def box_share(rows, box, colour, tolerance):
        """The share of the check box's square (its height's, at its left; its text stands after it) in the colour."""
        left, top, right, bottom = market_rect(frame, box)
        side = bottom - top
        points = [(int(left + side * fx), int(top + side * fy)) for fx in (0.35, 0.5, 0.65) for fy in (0.35, 0.5, 0.65)]
        return sum(1 for px, py in points if close(rows[py][px], colour, tolerance)) / len(points)

    def box_focused(rows, box):
        return box_share(rows, box, over, 4) >= 0.6

    def box_ticked(rows, box):
        return box_share(rows, box, mark, 12) >= 0.6

    for box, keys in (("attribute1", ["down"] * 12), ("attribute2", ["right"] * 2), ("attribute3", ["right"] * 2)):
        for key in keys + [None]:
            rows = shot("%s-focus-%s" % (name, box))
            if box_focused(rows, box):
                break
            if key is None:
                fail("%s: the keys never brought the focus to the skill %s" % (name, box))
            device.press(key)
            settle(frames=5)
        device.press("enter")
        wait_for("the skill %s ticked" % box, lambda r: box_ticked(r, box), 10, "%s-%s-ticked" % (name, box))
    print("%s: three skills ticked by the keys" % name, flush=True)
    market_focus(device, frame, "RegularButton", ["down", "left", "left", "left"])
    device.press("enter")
    # Regular chosen: the buy box waits no more (its disabled colour goes).
    waiting = style_colours(check)["disabled"]
    wait_for("Regular chosen", lambda r: market_share(r, frame, "buyButton", waiting, 4) < 0.3, 10, name + "-regular")
    for key in ["right"] * 3 + [None]:
        rows = shot(name + "-focus-buy")
        if box_focused(rows, "buyButton"):
            break
        if key is None:
            fail("%s: the keys never brought the focus to the buy box" % name)
        device.press(key)
        # Read and drawn before the next key or shot.
        settle()
    device.press("enter")
    rows = wait_for("the wish in the wish list", lambda r: market_bright(r, frame, "rolePlayer1") >= 6 and
                    market_bright(r, frame, "namePlayer1") >= 15, 20, name + "-wished")
    if box_ticked(rows, "attribute1"):
        fail("%s: the skills stay shown after the buy box" % name)
    print("%s: the wish for a regular centre back stands in the wish list (%d, %d ink pixels)" %
          (name, market_bright(rows, frame, "rolePlayer1"), market_bright(rows, frame, "namePlayer1")),
          flush=True)


BASE = WORK


def walk(device):
    # Each device's session keeps its own folder of shots.
    global WORK
    WORK = os.path.join(BASE, device.name)
    device.start()
    started = time.time()
    xdo("mousemove", str(REST[0]), str(REST[1]))
    wait_for("language question", lambda r: shows(r, "LanguageConfirmButton", "Button"), 240, device.name + "-language")
    game_wait(2)
    focus_by(device, "LanguageConfirmButton", ["down"] * 3)
    enter(device, "main menu", lambda r: shows(r, "NewGameBtn", "Button", ("fill", "over")), 60, "main-menu")
    game_wait(2)
    focus_by(device, "NewGameBtn", ["down"] * 6)
    enter(device, "name page", lambda r: shows(r, "nameSelectText", "TextInput"), 30, "name-page")
    game_wait(1)
    # The first arrow brings the focus to the name's field, which then takes the typing.
    device.press("down")
    game_wait(1)
    xdo("type", "--delay", "80", "Ann Example")
    text_ink = style_colours("TextInput")["text"]
    wait_for("typed name", lambda r: ink_span(r, "nameSelectText", text_ink) >= 90, 20, device.name + "-name-typed")
    # The typing ends with the device's Enter (the pad's A), which takes the text.
    device.press("enter")
    wait_for("nation page", lambda r: shows(r, "nationRadioButton2", "Button"), 30, device.name + "-nation-page")
    game_wait(1)
    print("%s: the name typed and taken after %.0f s" % (device.name, time.time() - started), flush=True)
    # The footer's Confirm lies right of Back, which the arrows reach from the nations above.
    focus_by(device, "confirmButton", ["down"] * 5 + ["right"])
    enter(device, "club page", lambda r: shows(r, "team1", "Button"), 30, "club-page")
    game_wait(1)
    print("%s: the nation confirmed" % device.name, flush=True)
    # The second division: its arrow right of the division's name, then the third club of the grid below.
    focus_by(device, "divisionRightBtn", ["up"] * 3 + ["right"] * 3, "ButtonQuiet")
    device.press("enter")
    game_wait(1.5)
    focus_by(device, "team3", ["down", "left", "left", "right", "right"])
    enter(device, "third club chosen", lambda r: shows(r, "team3", "CheckMark", ("fill",), 12), 20, "club-chosen")
    focus_by(device, "confirmButton", ["down"] * 8 + ["right"])
    enter(device, "team hub", lambda r: shows(r, "customizeConfirmBtn", "Button"), 30, "team-hub")
    game_wait(1)
    print("%s: the club chosen" % device.name, flush=True)
    focus_by(device, "customizeConfirmBtn", ["down"] * 5)
    device.press("enter")
    game_wait(2)
    if shows(shot(device.name + "-hub-confirmed"), "popupConfirmBtn", "Button"):
        focus_by(device, "popupConfirmBtn", ["right", "left", "right"])
        device.press("enter")
    # The players presentation (its bar across the screen's bottom, scaled as the stage is); Escape leaves it.
    x, y, w, h = layout_rect(presentation_gfx, "quitButton")
    scale = SCREEN_H / STAGE_H
    quit_point = (int(round((x + 4) * scale)), int(round(SCREEN_H - (160 - y - h / 2) * scale)))
    quit_colours = style_colours("Button")

    def presentation(rows):
        return any(close(rows[quit_point[1]][quit_point[0]], quit_colours[s]) for s in ("fill", "over"))

    # Escape (the pad's B) leaves it once its first player stands on the board (before, it only hides the bar).
    board = [(x, y) for x in range(40, SCREEN_W - 40, 40) for y in range(40, SCREEN_H * 2 // 3, 40)]
    wait_for("players presentation", lambda r: presentation(r) and lit(r, board), 240, device.name + "-presentation")
    game_wait(2)
    print("%s: the career started: the players presentation shows" % device.name, flush=True)
    device.press("back")
    grounds = [(x, y) for x in range(40, 1240, 40) for y in range(120, 680, 40)]
    wait_for("club grounds and the first save", lambda r: not presentation(r) and lit(r, grounds) and
             len(saves()) > 0, 240, device.name + "-grounds")
    wait_for("the HUD", lambda r: tip_shown(r) or hud_shown(r), 60, device.name + "-hud")
    print("%s: the club grounds show after %.0f s" % (device.name, time.time() - started), flush=True)
    # The day's first tip: the arrows reach its buttons and Enter closes it.
    for _ in range(6):
        rows = shot(device.name + "-tip")
        if not tip_shown(rows):
            break
        device.press("down")
        settle(frames=5)
        device.press("enter")
        game_wait(2)
    else:
        fail("%s: the day's tip did not close by the keys" % device.name)
    # The buildings' buttons: Right chooses the next, Enter opens it; Escape closes a screen that is not the market.
    # Each step waits for the camera's flight to end: the view standing still, whatever the frame rate.
    pitch = theme_colour(market_gfx, "Pitch", "fill")
    for attempt in range(8):
        device.press("right")
        settle()
        rows = shot("%s-building-%d" % (device.name, attempt))
        device.press("enter")
        rows = still_view("%s: the view after Enter on a building" % device.name,
                          "%s-opened-%d" % (device.name, attempt), rows)
        if count_of(rows, pitch) >= 3000:
            break
        device.press("back")
        still_view("%s: the grounds after Escape" % device.name, "%s-closed-%d" % (device.name, attempt), rows,
                   hud_shown)
    else:
        fail("%s: no building's button opened the market" % device.name)
    print("%s: the market opened by the keys after %d moves" % (device.name, attempt + 1), flush=True)
    # The Buy tab by the keys: the first Right brings the focus to Close, Left goes along the tabs.
    frame = market_frame(rows)
    market_focus(device, frame, "InboundTabBtn", ["right", "left", "left", "left"])
    device.press("enter")
    # The Buy tab's first step: the role list, and the wish's buttons waiting for a role (their disabled colour).
    waiting = theme_colour(market_gfx, "Button", "disabled")
    wait_for("the Buy tab", lambda r: market_share(r, frame, "RegularButton", waiting) >= 0.6, 20,
             device.name + "-buy-tab")
    print("%s: the Buy tab opened by the keys" % device.name, flush=True)
    record_wish(device, frame)
    device.press("back")
    wait_for("the grounds after the market", lambda r: count_of(r, pitch) < 500, 60, device.name + "-market-closed")
    print("%s: Escape closed the market" % device.name, flush=True)


DEVICES = [d for d in (Keyboard(), Pad()) if d.name in os.environ.get("BTV_KEYS_DEVICES", "keys pad").split()]
try:
    for device in DEVICES:
        walk(device)
        end_session()
    print("passed", flush=True)
finally:
    kill_session()
