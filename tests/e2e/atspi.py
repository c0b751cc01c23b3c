#!/usr/bin/python3
"""What a screen reader finds of the running game, over the real
accessibility bus (AT-SPI), as Orca would read it.

    atspi.py tree           the main window's controls, one a line:
                            role<TAB>name<TAB>states<TAB>text<TAB>actions
    atspi.py press NAME     presses the push button named NAME
    atspi.py watch NAME S   for S seconds, prints the whole text of the
                            object named NAME each time a text change is
                            announced on it
"""

import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "Stakari"


def application():
    """The game on the bus, once it has registered there."""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APPLICATION:
                return app
        time.sleep(0.1)
    sys.exit("atspi.py: no application named %s on the accessibility bus" % APPLICATION)


def main_window(app):
    for child in app:
        if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == APPLICATION:
            return child
    sys.exit("atspi.py: the game has no main window on the bus")


def controls(node):
    """Every object below node, the menus aside (they are lists of commands)."""
    for child in node:
        if child is None or child.getRole() == pyatspi.ROLE_MENU_BAR:
            continue
        yield child
        yield from controls(child)


def text_of(node):
    if "Text" not in pyatspi.listInterfaces(node):
        return ""
    return node.queryText().getText(0, -1)


def actions_of(node):
    if "Action" not in pyatspi.listInterfaces(node):
        return []
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def named(name):
    for node in controls(main_window(application())):
        if node.name == name:
            return node
    sys.exit("atspi.py: nothing named %r in the main window" % name)


def tree():
    for node in controls(main_window(application())):
        states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
        print("\t".join([node.getRoleName(), node.name, ",".join(states), text_of(node),
                         ",".join(actions_of(node))]))


def press(name):
    node = named(name)
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return
    sys.exit("atspi.py: %r cannot be pressed" % name)


def watch(name, seconds):
    node = named(name)

    def changed(event):
        if event.source == node and event.type.startswith("object:text-changed:insert"):
            print(text_of(event.source), flush=True)

    pyatspi.Registry.registerEventListener(changed, "object:text-changed")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    print("watching", flush=True)
    pyatspi.Registry.start()


if __name__ == "__main__":
    command = sys.argv[1:2]
    if command == ["tree"]:
        tree()
    elif command == ["press"] and len(sys.argv) == 3:
        press(sys.argv[2])
    elif command == ["watch"] and len(sys.argv) == 4:
        watch(sys.argv[2], float(sys.argv[3]))
    else:
        sys.exit(__doc__)
