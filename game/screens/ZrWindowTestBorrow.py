# ZrWindowTestBorrow: lends a window test the named helpers of a sibling test script (the in-game menu's column, the
# message box's window, the building buttons' colours), defined in the borrower's namespace so that they see its
# display, btv process and screen size.
import ast
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# The in-game menu's column from the top, as the in-game menu's test reads it: each button's layout name and style.
IN_GAME_COLUMN = [("NewGameBtn", "Button"), ("LoadBtn", "Button"), ("SaveBtn", "Button"), ("SettingsBtn", "Button"),
                  ("QuitBtn", "ButtonQuiet")]


def borrow(namespace, script, names):
    """The named functions of the sibling script, defined in the namespace (a script's globals)."""
    path = os.path.join(HERE, script)
    tree = ast.parse(open(path).read(), path)
    nodes = [node for node in tree.body if isinstance(node, ast.FunctionDef) and node.name in names]
    exec(compile(ast.Module(body=nodes, type_ignores=[]), path, "exec"), namespace)


def borrow_in_game_menu(namespace):
    """The in-game menu's column helpers and its rows (COLUMN), as its window test has them."""
    borrow(namespace, "ZrInGameMenuWindowTest.py", {"column_rect", "column_point", "column_shown", "menu_shown"})
    namespace["COLUMN"] = IN_GAME_COLUMN
