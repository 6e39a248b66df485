#!/usr/bin/python3
"""Zentrio as a screen reader user meets it: the program started with the accessibility bus on,
its tree read with pyatspi, and a whole add-switch-edit-delete round driven by key presses
alone (xdotool), with the tabs and every menu opened on the way. Runs inside the test's network
namespace and session bus (see e2e_a11y.sh); prints "ok: ..." for each step, and on a failure
the message and the tree as it was, and exits non-zero.

e2e_a11y.py <Zentrio program> <settings file> <log file> <screenshot on failure>
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import Atspi, GLib  # noqa: E402


class Failure(Exception):
    pass


EVENTS = []  # (type, source) of the events heard


def heard(event):
    EVENTS.append((event.type, event.source))


def announced(kind, match, since=0):
    """The source of the first event of kind heard since the mark that satisfies match."""
    for event_type, source in EVENTS[since:]:
        try:
            if event_type.startswith(kind) and match(source):
                return source
        except Exception:  # an object gone meanwhile tells nothing
            pass
    return None


def pump(seconds):
    """Lets the events in while time passes."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait(what, probe, timeout=10):
    """Waits for probe() to give something true and returns it."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under us: look again
            value = None
        if value:
            return value
        if time.monotonic() > end:
            raise Failure(what)
        pump(0.1)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "150", *names], check=True)
    pump(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)
    pump(0.3)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def descendants(acc):
    pending = [acc]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        yield node
        pending.extend(node.getChildAtIndex(i) for i in reversed(range(node.childCount)))


def find(root, role, name=None, showing=True):
    for node in descendants(root):
        if node.getRoleName() != role or (name is not None and node.name != name):
            continue
        if showing and "showing" not in states(node):
            continue
        return node
    return None


def children(acc, role=None):
    found = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    return [c for c in found if c is not None and (role is None or c.getRoleName() == role)]


def text(acc):
    return acc.queryText().getText(0, -1)


def dump(acc, depth=0, out=sys.stdout):
    try:
        extra = " text=%r" % text(acc)
    except NotImplementedError:
        extra = ""
    shown = sorted(states(acc) & {"focused", "selected", "checked", "showing", "expanded"})
    print("%s%s %r %r %s%s" % ("  " * depth, acc.getRoleName(), acc.name, acc.description,
                               ",".join(shown), extra), file=out)
    for child in children(acc):
        dump(child, depth + 1, out)


def focused(root, role, name=None):
    node = find(root, role, name)
    return node if node is not None and "focused" in states(node) else None


def focus_in(root):
    """Which control under root has the focus, as role and name."""
    node = next((n for n in descendants(root) if "focused" in states(n)), None)
    return None if node is None else (node.getRoleName(), node.name)


def tab_to(root, role, name=None, presses=20):
    """Presses Tab until the named control has the focus, each time once the focus has moved:
    a Tab pressed before the last one is handled would pass the control by."""
    active(window_of(root), "the window")
    for _ in range(presses):
        if focused(root, role, name):
            return
        before = focus_in(root)
        keys("Tab")
        wait("Tab did not move the focus from %r" % (before,),
             lambda: focus_in(root) not in (None, before))
    raise Failure("Tab never reached the %s %r" % (role, name))


def active(window, what):
    """Waits until the window is the active one: until then a key goes elsewhere."""
    wait("%s is not the active window" % what, lambda: "active" in states(window))
    return window


def window_of(node):
    while node is not None and node.getRoleName() not in ("frame", "dialog", "alert"):
        node = node.parent
    return node


DESKTOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                       "e2e_desktop.sh")


def open_menus():
    """The program's open popup menus, as e2e_desktop.sh finds them."""
    return subprocess.run(["bash", "-c", 'source "$0" && open_menus', DESKTOP],
                          capture_output=True, text=True, check=True).stdout.split()


def ze0_addresses():
    out = subprocess.run(["ip", "-4", "-o", "addr", "show", "dev", "ze0"], capture_output=True,
                         text=True).stdout
    return [line.split()[3] for line in out.splitlines()]


def tray_icon():
    """The centre of the tray icon: the program's window lying inside trayer's panel."""
    def geometry(window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return [int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")]

    def search(*args):
        return subprocess.run(["xdotool", "search", *args], capture_output=True,
                              text=True).stdout.split()

    panel = search("--class", "trayer")[-1]
    px, py, pw, _ = geometry(panel)
    for window in search("--class", "^Zentrio$"):
        x, y, w, h = geometry(window)
        if px <= x < px + pw and y < py + 32 and w > 4:
            return x + w // 2, y + h // 2
    return None


def unnamed_controls(root):
    roles = {"push button", "check box", "combo box", "text", "list", "list item", "link",
             "page tab", "menu item", "check menu item"}
    return [(n.getRoleName(), n.description) for n in descendants(root)
            if n.getRoleName() in roles and not n.name and {"showing", "focusable"} <= states(n)]


def main(program, settings, log, shot):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               ZENTRIO_VENDOR_SITE="https://127.0.0.1:9")  # no update check leaves the machine
    zentrio = subprocess.Popen([program], env=env, stdout=log, stderr=subprocess.STDOUT)
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait("Zentrio did not appear on the accessibility bus",
               lambda: next((a for a in desktop if a is not None and a.name == "Zentrio"), None),
               30)
    app.set_cache_mask(Atspi.Cache.NONE)  # every answer fresh from the program
    for event in ("focus:", "object:state-changed:focused", "object:text-changed"):
        pyatspi.Registry.registerEventListener(heard, event)
    try:
        run(app, settings)
    except Exception:  # a failed check, or an object gone under the reader
        # A program that ended has no tree: how it ended says more.
        if zentrio.poll() is not None:
            print("--- the program ended with status %d" % zentrio.returncode)
        else:
            print("--- the tree")
            try:
                dump(app)
            except Exception as gone:
                print("the tree cannot be read: %s" % gone)
        subprocess.run(["import", "-window", "root", shot])
        print("screenshot: %s" % shot)
        raise
    finally:
        zentrio.terminate()
        zentrio.wait(10)
    # Ended as a logout ends it: the deletion was kept.
    with open(settings, encoding="utf-8") as saved:
        if "Lab" in saved.read():
            raise Failure("Preferences.xml still holds the deleted profile")
    print("ok: the program ended and Preferences.xml holds no deleted profile")


def run(app, settings):
    main_window = wait("no main window", lambda: find(app, "frame", "Ovalith Zentrio"), 20)
    tabs = find(main_window, "page tab list")
    if tabs is None or [t.name for t in children(tabs)] != ["Profiles", "Preferences"]:
        raise Failure("the tabs are not a page tab list of Profiles and Preferences")
    if "selected" not in states(children(tabs)[0]):
        raise Failure("the Profiles tab is not the selected one")
    for link in ("Language", "Help", "Visit the Ovalith web site"):
        if find(main_window, "link", link) is None:
            raise Failure("no link %r" % link)
    profiles = find(main_window, "list", "IP Profiles")
    if profiles is None or profiles.childCount != 0:
        raise Failure("no empty list \"IP Profiles\"")
    if unnamed_controls(main_window):
        raise Failure("controls without a name: %r" % unnamed_controls(main_window))
    print("ok: the window is a frame with its tabs, links, Add button and the profile list")

    # Add, every field reached with Alt and its letter.
    active(main_window, "the main window")
    keys("alt+a")
    editor = wait("Alt+A did not open the editor", lambda: find(app, "dialog", "Profile Editor"))
    name = wait("the name field has no focus", lambda: focused(editor, "text", "Profile name"))
    type_text("Lab static")
    wait("the name is not read back", lambda: text(name) == "Lab static")
    keys("alt+a")
    adapter = wait("Alt+A did not reach the adapter box", lambda: focused(editor, "combo box"))
    if adapter.name != "Adapter":
        raise Failure("the adapter box before a choice is named %r" % adapter.name)
    keys("alt+Down")
    wait("Alt+Down did not open the list", lambda: "expanded" in states(adapter))
    choices = [c.name for c in children(children(adapter, "list")[0], "list item")]
    keys(*["Down"] * choices.index("ze0"), "Return")
    wait("the adapter box does not say ze0", lambda: adapter.name == "ze0")
    for letter, field, typed, shown in (("alt+d", "Address", "192.0.2.10", "192.0.2.10"),
                                        ("alt+m", "Mask", "", "255.255.255.0"),
                                        ("alt+g", "Gateway", "192.0.2.1", "192.0.2.1"),
                                        ("alt+n", "DNS-server", "192.0.2.54", "192.0.2.54")):
        keys(letter)
        edit = wait("%s did not reach %s" % (letter, field), lambda: focused(editor, "text", field))
        if typed:
            type_text(typed)
        wait("%s reads %r, not %r" % (field, text(edit), shown), lambda: text(edit) == shown)
    if not announced("object:text-changed:insert", lambda source: source.name == "DNS-server"):
        raise Failure("typing in the DNS field was not announced")
    ok = find(editor, "push button", "OK")
    wait("OK stays disabled", lambda: "enabled" in states(ok))
    keys("Return")
    wait("Return did not close the editor with OK", lambda: find(app, "dialog") is None)
    row = wait("the new profile is not listed",
               lambda: profiles.childCount == 1 and children(profiles)[0])
    if row.name != "Lab static, 192.0.2.10 / 255.255.255.0  -  ze0":
        raise Failure("the new row is named %r" % row.name)
    print("ok: added by keys: %r" % row.name)

    # Switch: to the list, select, Return.
    tab_to(main_window, "list", "IP Profiles")
    keys("Down")
    wait("Down did not select the row", lambda: {"selected", "focused"} <= states(row))
    if not announced("object:state-changed:focused",
                     lambda source: source.name.startswith("Lab static")):
        raise Failure("the focused row was not announced")
    for button, hint in (("Switch", "Switch to"), ("Edit", "Edit"), ("Delete", "Delete")):
        found = find(row, "push button", button)
        if found is None or "Lab static" not in found.description or hint not in found.description:
            raise Failure("the row has no button %r described with the profile" % button)
    keys("Return")
    wait("Return did not apply 192.0.2.10/24 to ze0, it has %r" % ze0_addresses(),
         lambda: "192.0.2.10/24" in ze0_addresses(), 20)
    wait("the row does not say it is in force", lambda: row.description == "In force")
    print("ok: switched by Return; the row says %r" % row.description)

    # The tray's Switch submenu checks the profile in force (the tray needs the mouse). Popup
    # menus are no part of the tree: a reader meets their items as they take the focus.
    icon = wait("no tray icon", tray_icon, 15)
    subprocess.run(["xdotool", "mousemove", *map(str, icon), "click", "3"], check=True)
    wait("the tray menu did not open", open_menus)
    mark = len(EVENTS)
    keys("Down", "Down", "Right")
    item = wait("the tray's Switch submenu does not announce the profile",
                lambda: announced("object:state-changed:focused",
                                  lambda source: source.name == "Lab static", mark))
    if "checked" not in states(item):
        raise Failure("the tray's Switch submenu does not check the profile in force")
    print("ok: the tray checks %r (%s)" % (item.name, item.getRoleName()))
    keys("Escape", "Escape")
    wait("Escape did not close the tray menu", lambda: not open_menus())
    subprocess.run(["xdotool", "search", "--name", "^Ovalith Zentrio$", "windowactivate",
                    "--sync"], check=True)
    active(main_window, "the main window")

    # Edit: F2 on the list, a new name and address.
    tab_to(main_window, "list", "IP Profiles")
    keys("F2")
    editor = wait("F2 did not open the editor", lambda: find(app, "dialog", "Profile Editor"))
    name = wait("the editor has no name field", lambda: find(editor, "text", "Profile name"))
    if text(name) != "Lab static":
        raise Failure("the editor shows %r" % text(name))
    keys("alt+p", "ctrl+a")  # the name has the focus already: select it to replace it
    type_text("Lab renamed")
    keys("alt+d", "End", "BackSpace", "BackSpace")
    type_text("20")
    address = find(editor, "text", "Address")
    wait("the address reads %r" % text(address), lambda: text(address) == "192.0.2.20")
    keys("Return")
    wait("Return did not close the editor", lambda: find(app, "dialog") is None)
    row = wait("the edited row is not listed",
               lambda: children(profiles)[0].name.startswith("Lab renamed") and
               children(profiles)[0])
    if row.name != "Lab renamed, 192.0.2.20 / 255.255.255.0  -  ze0" or row.description:
        raise Failure("after the edit the row is %r, %r" % (row.name, row.description))
    print("ok: edited by F2: %r, no longer in force" % row.name)

    # The tabs and every menu.
    active(main_window, "the main window")
    keys("ctrl+Tab")
    wait("Ctrl+Tab did not show Preferences",
         lambda: "selected" in states(children(tabs)[1]) and
         find(main_window, "check box", "Check for updates at startup"))
    keys("ctrl+shift+Tab")
    wait("Ctrl+Shift+Tab did not come back", lambda: "selected" in states(children(tabs)[0]))
    for letter, expected in (("alt+l", {"Deutsch [DE]", "Français [FR]"}),
                             ("alt+h", {"Product Page", "Support Page", "Check for Updates",
                                        "About..."})):
        mark = len(EVENTS)
        keys(letter, "Down")
        item = wait("%s opened no menu" % letter,
                    lambda: announced("object:state-changed:focused",
                                      lambda source: source.getRoleName() == "menu item", mark))
        names = {n.name for n in children(item.parent)}
        if not expected <= names:
            raise Failure("%s opened a menu of %r" % (letter, names))
        keys("Escape")
    keys("alt+h", "Up", "Return")  # Up from nothing highlighted: the last item
    about = active(wait("About... did not open", lambda: find(app, "dialog")), "About")
    keys("Return")
    wait("Return did not close %r" % about.name, lambda: find(app, "dialog") is None)
    print("ok: tabs by Ctrl+Tab, the Language and Help menus and About by keys")

    # Delete: the confirmation answered with Return.
    tab_to(main_window, "list", "IP Profiles")
    keys("Down", "Delete")
    question = wait("Delete asked nothing",
                    lambda: next((n for n in descendants(app) if "Delete IP profile?" in n.name
                                  and "showing" in states(n)), None))
    asked = "%r (%s)" % (question.name, question.getRoleName())
    active(window_of(question), "the question")
    keys("Return")
    wait("the profile was not deleted", lambda: profiles.childCount == 0)
    print("ok: deleted by Delete after %s" % asked)


if __name__ == "__main__":
    with open(sys.argv[3], "w") as program_log:
        try:
            main(sys.argv[1], sys.argv[2], program_log, sys.argv[4])
        except Exception as failure:
            print("FAIL: %s" % failure)
            sys.exit(1)
