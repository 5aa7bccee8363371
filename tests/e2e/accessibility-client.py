#!/usr/bin/python3
"""What a screen reader meets of a running kopfquiz, read from the accessibility bus.

  accessibility-client.py tree               one JSON line per object below the application
  accessibility-client.py do NAME ACTION     runs the action of the object spoken NAME
  accessibility-client.py listen SECONDS     one JSON line per object that shows or is renamed,
                                             after a line "ready"; ends at the first
                                             notification that shows, or after SECONDS
  accessibility-client.py listen SECONDS focus
                                             one JSON line, for the first object that takes
                                             the focus within SECONDS
  accessibility-client.py window-name        after a line "ready", waits for a line on its
                                             input, then reads the window's name and prints
                                             it with the seconds the reading took

Each JSON line holds the object's role, name, description, states and actions, and the text
of a text object. The program is looked for by its application name for up to 20 seconds.
"""

import json
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION = "kopfquiz"


def application():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APPLICATION:
                return app
        time.sleep(0.1)
    sys.exit("no application %r on the accessibility bus" % APPLICATION)


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def text(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def describe(obj):
    return {
        "role": obj.getRoleName(),
        "name": obj.name,
        "description": obj.description,
        "states": sorted(pyatspi.stateToString(s) for s in obj.getState().getStates()),
        "actions": actions(obj),
        "text": text(obj),
    }


def below(obj):
    for child in obj:
        yield child
        yield from below(child)


def tree():
    for obj in below(application()):
        print(json.dumps(describe(obj), ensure_ascii=False))


def do(name, action_name):
    for obj in below(application()):
        if obj.name == name:
            names = actions(obj)
            if action_name not in names:
                sys.exit("%r offers %r, not %r" % (name, names, action_name))
            if not obj.queryAction().doAction(names.index(action_name)):
                sys.exit("%r refused %r" % (name, action_name))
            return
    sys.exit("no object named %r" % name)


def listen(seconds):
    application()

    def heard(event):
        line = describe(event.source)
        line["event"] = event.type
        line["detail"] = event.detail1
        print(json.dumps(line, ensure_ascii=False), flush=True)
        if line["role"] == "notification" and event.detail1 == 1:
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(
        heard, "object:state-changed:showing", "object:property-change:accessible-name")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def listen_for_focus(seconds):
    application()

    def heard(event):
        if event.detail1 == 1:
            print(json.dumps(describe(event.source), ensure_ascii=False), flush=True)
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def window_name():
    app = application()
    print("ready", flush=True)
    sys.stdin.readline()
    start = time.monotonic()
    name = app.getChildAtIndex(0).name
    print(json.dumps({"name": name, "seconds": time.monotonic() - start}, ensure_ascii=False))


if __name__ == "__main__":
    command = sys.argv[1:]
    if command == ["tree"]:
        tree()
    elif len(command) == 3 and command[0] == "do":
        do(command[1], command[2])
    elif len(command) == 2 and command[0] == "listen":
        listen(float(command[1]))
    elif len(command) == 3 and command[0] == "listen" and command[2] == "focus":
        listen_for_focus(float(command[1]))
    elif command == ["window-name"]:
        window_name()
    else:
        sys.exit(__doc__)
