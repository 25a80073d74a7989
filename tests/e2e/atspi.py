"""Drives the real client window through the accessibility bus, as a person would:
controls are found by their visible text, clicked at their positions, typed into."""
import time

import pyatspi

DEFAULT_TIMEOUT = 15.0


class JourneyFailure(AssertionError):
    pass


def application(name="Tolvara", timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.1)
    raise JourneyFailure(f"no application named {name!r} on the accessibility bus")


def _showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def _walk(acc):
    stack = [acc]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            if not _showing(node) and node.getRoleName() not in ("application",):
                continue
            stack.extend(node.getChildAtIndex(i) for i in range(node.childCount - 1, -1, -1))
        except Exception:
            continue


def all_named(app, name, role=None):
    found = []
    for node in _walk(app):
        try:
            if node.name == name and _showing(node) and (role is None or node.getRoleName() == role):
                found.append(node)
        except Exception:
            continue
    return found


def find(app, name, role=None, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        nodes = all_named(app, name, role)
        if nodes:
            return nodes[-1]  # the newest screen is the last in the tree
        time.sleep(0.1)
    raise JourneyFailure(f"nothing showing named {name!r}" + (f" ({role})" if role else ""))


def wait_gone(app, name, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not all_named(app, name):
            return
        time.sleep(0.1)
    raise JourneyFailure(f"{name!r} is still showing")


def texts(app):
    out = []
    for node in _walk(app):
        try:
            if _showing(node) and node.name:
                out.append(node.name)
        except Exception:
            continue
    return out


def wait_text(app, text, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if text in texts(app):
            return
        time.sleep(0.1)
    raise JourneyFailure(f"never showed {text!r}; showing: {texts(app)[:60]}")


def wait_text_matching(app, predicate, what, timeout=DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for t in texts(app):
            if predicate(t):
                return t
        time.sleep(0.1)
    raise JourneyFailure(f"never showed {what}")


def centre(acc):
    ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return ext.x + ext.width // 2, ext.y + ext.height // 2


def click(acc):
    x, y = centre(acc)
    pyatspi.Registry.generateMouseEvent(x, y, "b1c")
    time.sleep(0.15)


def type_text(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
    time.sleep(0.15)


RETURN = 0xFF0D
TAB = 0xFF09


def press_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    time.sleep(0.15)
