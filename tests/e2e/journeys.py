#!/usr/bin/env python3
"""End-to-end journeys through the real window, run by run-e2e.sh inside its namespace.

Each journey starts the real client (or reuses the running one), finds controls by their
visible text on the accessibility bus, clicks and types at their positions, and checks
what the window shows and what the client stored."""
import argparse
import configparser
import os
import re
import subprocess
import sys
import time
import traceback

import atspi
import pyatspi
from atspi import JourneyFailure, click, find, press_key, type_text, wait_gone, wait_text

EMAIL = "demo@tolvara.test"
SOLO = "solo@tolvara.test"
PASSWORD = "demo1234"


class Client:
    def __init__(self, args):
        self.args = args
        self.proc = None
        self.config_dir = os.path.join(args.work, "home", "config")
        self.settings = os.path.join(self.config_dir, "Tolvara", "Tolvara.conf")

    def start(self, language=None):
        env = dict(os.environ)
        if language:
            # The desktop's language, as a German or Japanese session sets it.
            env["LANGUAGE"] = language
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": self.config_dir,
            "TOLVARA_TEMP_DIR": os.path.join(self.args.work, "private"),
            "TOLVARA_FLAG_SCHEME": "http:",
            # The product's own delays where a journey is not about them.
            "TOLVARA_TIMINGS": "splash=400,reconnect=800,notice=2500",
        })
        self.log = open(os.path.join(self.args.work, "client.log"), "ab")
        self.proc = subprocess.Popen([self.args.client, "--env-file", self.args.env_file],
                                     env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.app = atspi.application()
        return self.app

    def stop(self, kill=False):
        if self.proc is None:
            return
        if kill:
            self.proc.kill()
        else:
            # A window-manager close: the client ends, the session stays stored.
            self.proc.terminate()
        self.proc.wait(timeout=10)
        self.proc = None
        time.sleep(0.3)

    def stored(self):
        cfg = configparser.ConfigParser()
        cfg.read(self.settings)
        return dict(cfg["General"]) if cfg.has_section("General") else {}


# The client's own OpenVPN, told apart from the demo's VPN server (also "openvpn") and
# from any other OpenVPN of the machine by its configuration in the client's private
# folder (set in main()).
CLIENT_OPENVPN = ["-f", "--", "--management-query-passwords"]


def openvpn_running():
    return subprocess.run(["pgrep", *CLIENT_OPENVPN], capture_output=True).returncode == 0


def end_client_openvpn():
    subprocess.run(["pkill", "-KILL", *CLIENT_OPENVPN], capture_output=True)


def field(app, hint, timeout=atspi.DEFAULT_TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        nodes = [n for n in atspi.all_named(app, hint) if n.getRoleName() in ("text", "password text")]
        if nodes:
            return nodes[-1]
        time.sleep(0.1)
    raise JourneyFailure(f"no field {hint!r}")


def button(app, label):
    return find(app, label, "push button")


def sign_in(app, email, password):
    click(field(app, "Enter your email"))
    type_text(email)
    click(field(app, "Enter your password"))
    type_text(password)
    press_key(atspi.RETURN)  # Enter in a field submits


def clear_field(app, hint):
    click(field(app, hint))
    press_key(0xFF57)  # End
    for _ in range(40):
        press_key(0xFF08)  # BackSpace


def journey_sign_in(client):
    """Sign-in failure, then success with two services: "My Services"."""
    app = client.start()
    find(app, "Enter your email", "text", timeout=20)
    sign_in(app, EMAIL, "wrong password")
    wait_text(app, "Username or Password is incorrect")
    clear_field(app, "Enter your password")
    click(field(app, "Enter your password"))
    type_text(PASSWORD)
    click(button(app, "Login"))
    wait_text(app, "My Services")
    find(app, "VPN Premium")
    find(app, "VPN Family")
    stored = client.stored()
    assert stored.get("email") == EMAIL, stored
    assert stored.get("numberofservices") == "2", stored
    assert "accesstoken" not in stored, "the token must not be in the settings file"


MENU = ["Setting", "Refresh Servers", "Logout"]
# The connection screen's menu has the log besides.
CONNECTION_MENU = ["Setting", "Refresh Servers", "Connection log", "Logout"]
MENU1 = ["Logout", "Refresh VPN Services"]


def choose_menu_item(app, items, label):
    # The pop-up is a window of its own, outside the accessibility tree of the client's
    # window: open it with a real click and pick the item with the keyboard.
    click(button(app, "Menu"))
    time.sleep(0.3)
    for _ in range(items.index(label) + 1):
        press_key(0xFF54)  # Down
    press_key(atspi.RETURN)


def journey_sign_out(client):
    """Sign-out from the services list's menu: back to the sign-in screen, session gone."""
    app = client.start()
    sign_in(app, EMAIL, PASSWORD)
    wait_text(app, "My Services")
    choose_menu_item(app, MENU1, "Logout")
    find(app, "Are you sure you want to logout?")
    click(button(app, "Logout"))
    find(app, "Enter your email", timeout=10)
    stored = client.stored()
    for key in ("serverid", "serviceid", "isconnected"):
        assert key not in stored, stored
    assert stored.get("email") == EMAIL, stored


TIME = re.compile(r"^\d{2,}:\d{2}:\d{2}$")


def connected_time(app):
    return atspi.wait_text_matching(app, lambda t: bool(TIME.match(t)), "the connected time")


def wait_counting(app, timeout=10):
    """The connected time moves on: it shows a time other than 00:00:00."""
    return atspi.wait_text_matching(
        app, lambda t: bool(TIME.match(t)) and t != "00:00:00", "a running connected time",
        timeout=timeout)


def server_buttons(app):
    """The current server row, Recent Location and Smart Location, in that order."""
    buttons = [n for n in atspi._walk(app)
               if n.getRoleName() == "push button" and atspi._showing(n) and n.description.startswith("127.")]
    if len(buttons) < 3:
        raise JourneyFailure(f"expected three server buttons, found {[b.name for b in buttons]}")
    return buttons[-3:]


def connect(app):
    click(button(app, "Tap to Connect"))
    find(app, "Tap to Disconnect", "push button", timeout=20)
    wait_text(app, "Connected to VPN.")


def open_single_service(client):
    app = client.start()
    sign_in(app, SOLO, PASSWORD)
    # One active service: its connection screen opens at once.
    find(app, "Tap to Connect", "push button", timeout=20)
    return app


def journey_connect(client):
    """The single-service shortcut; connect, the time counts, disconnect."""
    app = open_single_service(client)
    assert atspi.all_named(app, "00:00:00"), "a fresh screen shows 00:00:00"
    connect(app)
    wait_counting(app)
    assert openvpn_running(), "OpenVPN runs while Connected"
    stored = client.stored()
    assert stored.get("isconnected") == "1", stored
    assert stored.get("serviceid") == "7", stored
    click(button(app, "Tap to Disconnect"))
    find(app, "Tap to Connect", "push button")
    wait_text(app, "00:00:00")
    deadline = time.monotonic() + 5
    while openvpn_running() and time.monotonic() < deadline:
        time.sleep(0.1)
    assert not openvpn_running(), "OpenVPN ended with the disconnect"
    stored = client.stored()
    assert "isconnected" not in stored and "duration" not in stored, stored


def journey_switch_from_locations(client):
    """Connected in Amsterdam; the locations screen switches the tunnel to Frankfurt."""
    app = open_single_service(client)
    connect(app)
    current = server_buttons(app)[0]
    assert current.name == "Amsterdam 1", current.name
    click(current)
    wait_text(app, "Servers List")
    find(app, "Search server", timeout=10)
    find(app, "Frankfurt", timeout=10)
    rows = [n for n in atspi.all_named(app, "Frankfurt") if n.getRoleName() != "label"]
    connect_button = [n for row in rows for n in atspi._walk(row)
                      if n.getRoleName() == "push button" and n.name == "Connect"]
    assert connect_button, "the Frankfurt row has a Connect button"
    click(connect_button[0])
    find(app, "Are you sure want to disconnect currect connection?")
    click(button(app, "OK"))
    # "Connecting..." lasts only as long as a loopback handshake, often less
    # than one look at the tree, so the switch is judged by where it ends.
    find(app, "Tap to Disconnect", "push button", timeout=30)
    deadline = time.monotonic() + 10
    while server_buttons(app)[0].name != "Frankfurt 1" and time.monotonic() < deadline:
        time.sleep(0.2)
    assert server_buttons(app)[0].name == "Frankfurt 1", server_buttons(app)[0].name
    stored = client.stored()
    assert stored.get("serverid") == "201", stored
    assert "clickfromsever" not in stored, stored
    assert stored.get("isconnected") == "1", stored


def journey_smart_location(client):
    """Smart Location switches the running tunnel to the fastest server."""
    app = open_single_service(client)
    connect(app)
    time.sleep(2.5)  # the sweep of loopback servers ends within a ping's two echoes
    smart = server_buttons(app)[2]
    target = smart.name
    click(smart)
    find(app, "Tap to Disconnect", "push button", timeout=30)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        stored = client.stored()
        if "isclickfromlocation" not in stored and stored.get("isconnected") == "1":
            break
        time.sleep(0.2)
    stored = client.stored()
    assert "isclickfromlocation" not in stored and "clickfromsever" not in stored, stored
    assert server_buttons(app)[0].name == target, (server_buttons(app)[0].name, target)


def pixel(x, y):
    out = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{x}+{y}", "-depth", "8",
                          "txt:-"], capture_output=True, text=True).stdout
    match = re.search(r"#([0-9A-Fa-f]{6})", out)
    return int(match.group(1), 16) if match else None


def is_dark_backdrop():
    # The window's left edge, where only the screen's backdrop is drawn.
    levels = []
    for x, y in ((2, 70), (2, 500), (2, 900)):
        colour = pixel(x, y)
        if colour is None:
            raise JourneyFailure("could not read the screen")
        levels.append(((colour >> 16) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3)
    return sum(levels) / len(levels) < 80


def journey_theme(client):
    """The settings' theme switch makes the client dark; a restart is dark from the start."""
    app = open_single_service(client)
    choose_menu_item(app, MENU, "Setting")
    wait_text(app, "Settings")
    find(app, "Theme", timeout=10)
    switch = [n for n in atspi.all_named(app, "Theme") if n.getRoleName() != "label"][-1]
    was_dark = is_dark_backdrop()
    click(switch)
    time.sleep(0.6)
    assert is_dark_backdrop() != was_dark, "the switch changes the whole client at once"
    stored = client.stored()
    assert stored.get("darkmode") == ("false" if was_dark else "true"), stored
    if was_dark:  # end in dark for the restart check
        click(switch)
        time.sleep(0.6)
    client.stop()
    app = client.start()
    find(app, "Tap to Connect", "push button", timeout=20)
    time.sleep(0.5)
    assert is_dark_backdrop(), "a restart is dark"


def journey_restart_connected(client):
    """The client ends while connected; the next start shows the tunnel as connected."""
    app = open_single_service(client)
    connect(app)
    wait_counting(app)
    time.sleep(1.2)
    client.stop(kill=True)
    assert openvpn_running(), "closing the client leaves the tunnel up"
    app = client.start()
    find(app, "Tap to Disconnect", "push button", timeout=20)
    shown = wait_counting(app)
    assert shown >= "00:00:01", shown
    click(button(app, "Tap to Disconnect"))
    find(app, "Tap to Connect", "push button")
    deadline = time.monotonic() + 5
    while openvpn_running() and time.monotonic() < deadline:
        time.sleep(0.1)
    assert not openvpn_running(), "the disconnect ended the OpenVPN taken over"


def screenshot(path):
    subprocess.run(["import", "-window", "root", "-crop", "650x1050+0+0", path], check=True)


def journey_screenshots(client):
    """Not run by default: the README's pictures, light then dark."""
    out = os.environ.get("TOLVARA_SCREENSHOTS", os.path.join(client.args.work, "shots"))
    os.makedirs(out, exist_ok=True)
    for theme in ("light", "dark"):
        if theme == "dark":
            os.makedirs(os.path.dirname(client.settings), exist_ok=True)
            with open(client.settings, "w") as f:
                f.write("[General]\ndarkmode=true\n")
        app = client.start()
        field(app, "Enter your email", timeout=20)
        time.sleep(1)
        screenshot(os.path.join(out, f"signin-{theme}.png"))
        sign_in(app, EMAIL, PASSWORD)
        wait_text(app, "My Services")
        time.sleep(0.5)
        screenshot(os.path.join(out, f"services-{theme}.png"))
        click(find(app, "Open VPN Premium"))
        connect(app)
        time.sleep(3)
        screenshot(os.path.join(out, f"connected-{theme}.png"))
        click(server_buttons(app)[0])
        find(app, "Search server", timeout=10)
        time.sleep(2.5)
        screenshot(os.path.join(out, f"locations-{theme}.png"))
        client.stop()
        end_client_openvpn()
        os.remove(client.settings)
        subprocess.run(["secret-tool", "clear", "server", "Tolvara", "user", "accesstoken"],
                       capture_output=True)


def journey_connection_log(client):
    """The connection screen's menu opens OpenVPN's output, live and without the password."""
    app = open_single_service(client)
    connect(app)
    choose_menu_item(app, CONNECTION_MENU, "Connection log")
    log = find(app, "Connection log", "text", timeout=10)
    deadline = time.monotonic() + 10
    text = ""
    while time.monotonic() < deadline:
        text = log.queryText().getText(0, -1)
        if "Initialization Sequence Completed" in text:
            break
        time.sleep(0.2)
    assert "Initialization Sequence Completed" in text, text[-500:]
    assert "demo-vpn-pass" not in text, "the VPN password never shows"
    click(button(app, "Copy"))
    click(button(app, "Close"))
    wait_gone(app, "Copy")


# The tray icon's pictures by their shields' fills (assets/images/src/tray-*.svg).
TRAY_FILLS = {"disconnected": 0x838B99, "connecting": 0xE39B12, "connected": 0x1E9E55}
# The strip of the screen's top right where trayer keeps its icons.
TRAY_STRIP = (1040, 0, 240, 48)
DOWN, UP = 0xFF54, 0xFF52


def tray_icon():
    """Which picture the tray icon shows and where it is, read off the screen: the icon is
    Qt's own window inside the tray, outside the accessibility tree."""
    x0, y0, w, h = TRAY_STRIP
    out = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x0}+{y0}", "-depth",
                          "8", "txt:-"], capture_output=True, text=True).stdout
    hits = {name: [] for name in TRAY_FILLS}
    for m in re.finditer(r"^(\d+),(\d+):.*?#([0-9A-Fa-f]{6})", out, re.M):
        colour = int(m.group(3), 16)
        for name, fill in TRAY_FILLS.items():
            if all(abs(((colour >> s) & 0xFF) - ((fill >> s) & 0xFF)) < 24 for s in (0, 8, 16)):
                hits[name].append((x0 + int(m.group(1)), y0 + int(m.group(2))))
    name, points = max(hits.items(), key=lambda item: len(item[1]))
    if len(points) < 10:
        return None, None
    return name, (sum(p[0] for p in points) // len(points), sum(p[1] for p in points) // len(points))


def wait_tray(state, timeout=15):
    deadline = time.monotonic() + timeout
    shown = None
    while time.monotonic() < deadline:
        shown, where = tray_icon()
        if shown == state:
            return where
        time.sleep(0.2)
    raise JourneyFailure(f"the tray icon shows {shown!r}, not {state!r}")


def tray_menu(where, keys):
    """A right click on the tray icon, then the menu (Show Tolvara, Connect or Disconnect,
    Quit) from the keyboard, as in choose_menu_item."""
    pyatspi.Registry.generateMouseEvent(where[0], where[1], "b3c")
    time.sleep(0.4)
    # The pointer leaves the menu, so no item is chosen by hovering.
    pyatspi.Registry.generateMouseEvent(900, 600, "abs")
    time.sleep(0.2)
    for key in keys:
        press_key(key)
    press_key(atspi.RETURN)


def journey_tray(client):
    """The tray icon follows the tunnel; its menu connects and disconnects as the button
    does, and Quit ends the client as closing the window does, leaving the tunnel up."""
    app = open_single_service(client)
    where = wait_tray("disconnected")
    tray_menu(where, [DOWN, DOWN])  # Connect
    find(app, "Tap to Disconnect", "push button", timeout=20)
    where = wait_tray("connected")
    assert openvpn_running(), "the tray's Connect started the tunnel"
    tray_menu(where, [DOWN, DOWN])  # Disconnect
    find(app, "Tap to Connect", "push button", timeout=20)
    where = wait_tray("disconnected")
    deadline = time.monotonic() + 5
    while openvpn_running() and time.monotonic() < deadline:
        time.sleep(0.1)
    assert not openvpn_running(), "the tray's Disconnect ended the tunnel"
    tray_menu(where, [DOWN, DOWN])
    find(app, "Tap to Disconnect", "push button", timeout=20)
    wait_counting(app)
    where = wait_tray("connected")
    tray_menu(where, [UP])  # Quit, the last item
    assert client.proc.wait(timeout=10) == 0, "Quit ends the client"
    client.proc = None
    assert openvpn_running(), "quitting from the tray leaves the tunnel up"
    stored = client.stored()
    assert stored.get("isconnected") == "1", stored
    assert "duration" in stored, "Quit stores the connected time, as closing the window does"
    app = client.start()
    find(app, "Tap to Disconnect", "push button", timeout=20)
    wait_tray("connected")
    click(button(app, "Tap to Disconnect"))
    find(app, "Tap to Connect", "push button")


def catalogue(code):
    """English source -> translation, from the language's .ts file."""
    path = os.path.join(os.path.dirname(__file__), "..", "..", "translations", f"tolvara_{code}.ts")
    text = open(path, encoding="utf-8").read()
    pairs = {}
    for source, translation in re.findall(
            r"<source>(.*?)</source>\s*<translation>(.*?)</translation>", text, re.S):
        unescape = lambda t: (t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", '"')
                              .replace("&apos;", "'").replace("&amp;", "&"))
        pairs[unescape(source)] = unescape(translation)
    return pairs


def journey_in_language(client, code):
    """A desktop in another language: sign in, connect and disconnect by that language's
    labels, with the window's picture kept (TOLVARA_SCREENSHOTS)."""
    tr = catalogue(code)
    app = client.start(language=code)
    click(field(app, tr["Enter your email"], timeout=20))
    type_text(SOLO)
    click(field(app, tr["Enter your password"]))
    type_text(PASSWORD)
    press_key(atspi.RETURN)
    click(find(app, tr["Tap to Connect"], "push button", timeout=20))
    find(app, tr["Tap to Disconnect"], "push button", timeout=20)
    wait_text(app, tr["Connected to VPN."])
    out = os.environ.get("TOLVARA_SCREENSHOTS")
    if out:
        os.makedirs(out, exist_ok=True)
        time.sleep(1.5)
        screenshot(os.path.join(out, f"connected-{code}.png"))
    assert client.stored().get("isconnected") == "1", client.stored()
    click(find(app, tr["Tap to Disconnect"], "push button"))
    find(app, tr["Tap to Connect"], "push button", timeout=20)
    assert "isconnected" not in client.stored(), client.stored()


JOURNEYS = {
    "sign_in": journey_sign_in,
    "sign_out": journey_sign_out,
    "connect": journey_connect,
    "switch_from_locations": journey_switch_from_locations,
    "smart_location": journey_smart_location,
    "theme": journey_theme,
    "restart_connected": journey_restart_connected,
    "connection_log": journey_connection_log,
    "tray": journey_tray,
    "german": lambda client: journey_in_language(client, "de"),
    "japanese": lambda client: journey_in_language(client, "ja"),
    "arabic": lambda client: journey_in_language(client, "ar"),
    "screenshots": journey_screenshots,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--client", required=True)
    parser.add_argument("--env-file", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("journeys", nargs="*")
    args = parser.parse_args()
    CLIENT_OPENVPN[-1] = "--config " + os.path.join(args.work, "private") + "/"
    names = args.journeys or [n for n in JOURNEYS if n != "screenshots"]
    passed = failed = 0
    for name in names:
        client = Client(args)
        started = time.monotonic()
        try:
            JOURNEYS[name](client)
            passed += 1
            print(f"PASS   : {name} ({time.monotonic() - started:.1f} s)", flush=True)
        except Exception as error:  # noqa: BLE001 - a journey reports every kind of failure
            failed += 1
            print(f"FAIL!  : {name}: {error}", flush=True)
            traceback.print_exc()
            try:
                print("showing:", atspi.texts(client.app)[:80])
            except Exception:
                pass
        finally:
            client.stop()
            end_client_openvpn()
            # Every journey starts signed out with no stored session.
            for f in (client.settings,):
                if os.path.exists(f):
                    os.remove(f)
            # ...and no stored token (the client keeps it in the Secret Service).
            subprocess.run(["secret-tool", "clear", "server", "Tolvara", "user", "accesstoken"],
                           capture_output=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
