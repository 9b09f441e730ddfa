#!/usr/bin/python3
"""Reads and drives the program's accessibility tree over AT-SPI, for accessibility.sh.

    accessibility.py PID tree                   # checks the main window's tree
    accessibility.py PID press NAME             # the board button NAME's default action
    accessibility.py PID popup TITLE            # "Role 'name' [checked] [focused]" per object
    accessibility.py PID extents TITLE NAME     # "x y w h" of NAME in the window TITLE
    accessibility.py PID focus TITLE            # the focused object's "Role 'name'" in TITLE
    accessibility.py PID shown TITLE            # "yes" or "no": a shown window named TITLE

Exit status 1 with a message on standard error when something is not as expected.
"""
import sys
import time

import pyatspi


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def application(pid, timeout=15):
    """The program's accessible application; it registers a moment after it starts."""
    deadline = time.time() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that went away meanwhile
                pass
        if time.time() > deadline:
            fail(f"no accessible application with process id {pid} on the accessibility bus")
        time.sleep(0.2)


def window(app, title, timeout=10):
    deadline = time.time() + timeout
    while True:
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        if time.time() > deadline:
            names = [app.getChildAtIndex(i).name for i in range(app.childCount)]
            fail(f"no shown window named {title!r}; the application lists {names}")
        time.sleep(0.2)


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def walk(obj, depth=0):
    yield obj, depth
    for c in children(obj):
        if c is not None:
            yield from walk(c, depth + 1)


def describe(obj):
    states = obj.getState()
    line = f"{obj.getRoleName()} '{obj.name}'"
    if states.contains(pyatspi.STATE_CHECKED):
        line += " checked"
    if states.contains(pyatspi.STATE_FOCUSED):
        line += " focused"
    if obj.description and obj.getRole() != pyatspi.ROLE_FRAME:
        line += f" [{obj.description}]"
    return line


BOARD_BUTTONS = [
    ("Pull-Up Configuration", "Each port's digital bits can be pulled up or down"),
    ("USB Connector", "The USB connector on this board"),
    ("Digital Connector", "The digital pins are on these"),
    ("LED Light", "The LED indicates power"),
]


def board(main):
    groups = [c for c in children(main) if c.getRole() == pyatspi.ROLE_PANEL and c.name]
    if len(groups) != 1:
        fail(f"expected one named group (the board) in 'Setup', saw {[describe(c) for c in children(main)]}")
    return groups[0]


def check_tree(app):
    main = window(app, "Setup")
    if main.getRole() != pyatspi.ROLE_FRAME:
        fail(f"'Setup' is a {main.getRoleName()}, expected a frame")
    group = board(main)
    got = [(c.getRoleName(), c.name) for c in children(group)]
    want = [("push button", name) for name, _ in BOARD_BUTTONS]
    if got != want:
        fail(f"the board group {group.name!r} lists {got}, expected {want}")
    for button, (name, start) in zip(children(group), BOARD_BUTTONS):
        if not button.description.startswith(start):
            fail(f"button {name!r}: description {button.description!r}, expected it to start {start!r}")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names and "press" not in names:
            fail(f"button {name!r}: actions {names}, expected a press action")
    # Hidden panels' controls are not there; nothing is an unnamed filler.
    for obj, _ in walk(main):
        role = obj.getRole()
        if role in (pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX):
            fail(f"'Setup' lists {describe(obj)}: a hidden panel's control")
        if role in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL) and not obj.name:
            fail(f"'Setup' lists an unnamed {obj.getRoleName()}")
    print(f"'Setup': board group {group.name!r} with {', '.join(n for _, n in got)}")


def press(app, name):
    group = board(window(app, "Setup"))
    for button in children(group):
        if button.name == name:
            action = button.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() == "press":
                    action.doAction(i)
                    return
    fail(f"no board button {name!r} with a press action")


def popup(app, title):
    for obj, depth in walk(window(app, title)):
        print("  " * depth + describe(obj))


def find(app, title, name):
    for obj, _ in walk(window(app, title)):
        if obj.name == name:
            return obj
    fail(f"nothing named {name!r} in the window {title!r}")


def extents(app, title, name):
    e = find(app, title, name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    print(e.x, e.y, e.width, e.height)


def focus(app, title):
    for obj, _ in walk(window(app, title)):
        if obj.getState().contains(pyatspi.STATE_FOCUSED) and obj.getRole() != pyatspi.ROLE_FRAME:
            print(describe(obj))
            return
    print("none")


def shown(app, title):
    for w in children(app):
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            print("yes")
            return
    print("no")


def main(argv):
    pid, command, args = int(argv[1]), argv[2], argv[3:]
    app = application(pid)
    commands = {"tree": check_tree, "press": press, "popup": popup, "extents": extents,
                "focus": focus, "shown": shown}
    if command not in commands:
        fail(f"unknown command {command!r}")
    commands[command](app, *args)


if __name__ == "__main__":
    main(sys.argv)
