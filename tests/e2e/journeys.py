#!/usr/bin/env python3
"""End-to-end journeys through the real window, run by run-e2e.sh inside its namespace.

Each journey starts the real client (or reuses the running one), finds controls by their
visible text on the accessibility bus, clicks and types at their positions, and checks
what the window shows and what the client stored."""
import argparse
import configparser
import os
import subprocess
import sys
import time
import traceback

import atspi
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

    def start(self):
        env = dict(os.environ)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            "XDG_CONFIG_HOME": self.config_dir,
            "TOLVARA_TEMP_DIR": os.path.join(self.args.work, "private"),
            "TOLVARA_FLAG_SCHEME": "http:",
            # The product's own delays where a journey is not about them.
            "TOLVARA_TIMINGS": "splash=400,reconnect=800,switchNotice=1500,notice=2500",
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


def openvpn_running():
    return subprocess.run(["pgrep", "-x", "openvpn"], capture_output=True).returncode == 0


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


JOURNEYS = {
    "sign_in": journey_sign_in,
    "sign_out": journey_sign_out,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--client", required=True)
    parser.add_argument("--env-file", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("journeys", nargs="*")
    args = parser.parse_args()
    names = args.journeys or list(JOURNEYS)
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
            subprocess.run(["pkill", "-KILL", "-x", "openvpn"], capture_output=True)
            # Every journey starts signed out with no stored session.
            for f in (client.settings,):
                if os.path.exists(f):
                    os.remove(f)
    print(f"{passed} passed, {failed} failed", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
