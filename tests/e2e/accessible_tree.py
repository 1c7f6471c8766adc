"""Prints what a screen reader sees on the accessibility bus, as one JSON list: each
application with its tree of accessible objects, each object as {"role", "name", "states",
"children"}. Run by an interpreter that has pyatspi (Debian's python3-pyatspi); its session bus
is the one in DBUS_SESSION_BUS_ADDRESS, whose accessibility bus it asks. Each run asks afresh,
so that nothing is read from a cache of an earlier question."""

import json

import pyatspi

# Deeper than the window's menu items and the demo app's page.
DEPTH = 20


def described(accessible, depth):
    children = []
    if depth < DEPTH:
        children = [described(child, depth + 1)
                    for child in (accessible.getChildAtIndex(i)
                                  for i in range(accessible.childCount))
                    if child is not None]
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "states": sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates()),
        "children": children,
    }


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    print(json.dumps([described(app, 0) for app in desktop if app is not None]))


if __name__ == "__main__":
    main()
