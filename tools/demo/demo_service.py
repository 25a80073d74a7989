#!/usr/bin/env python3
"""The local demo account service: every endpoint the client calls, one sample account.

Serves on 127.0.0.1 only. Usage: demo_service.py --port N --vpn-port P --ca FILE
[--env-out FILE]. Prints the sample e-mail and password at start.
"""
import argparse
import json
import secrets
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

EMAIL = "demo@tolvara.test"
PASSWORD = "demo1234"
USER_ID = 17
# A second account with a single active service, which opens its connection screen at once.
SOLO_EMAIL = "solo@tolvara.test"
SOLO_USER_ID = 18
HERE = Path(__file__).resolve().parent

# Five locations, a dozen servers on 127.0.0.x; one offline, one disabled.
LOCATIONS = [
    (1, "Amsterdam", "nl"),
    (2, "Frankfurt", "de"),
    (3, "New York", "us"),
    (4, "Singapore", "sg"),
    (5, "Sydney", "au"),
]
SERVERS = [
    # id, location id, name, last octet, status, server_status
    (101, 1, "Amsterdam 1", 11, "Online", "Enabled"),
    (102, 1, "Amsterdam 2", 12, "Online", "Enabled"),
    (103, 1, "Amsterdam 3", 13, "Offline", "Enabled"),
    (201, 2, "Frankfurt 1", 21, "Online", "Enabled"),
    (202, 2, "Frankfurt 2", 22, "Online", "Disabled"),
    (301, 3, "New York 1", 31, "Online", "Enabled"),
    (302, 3, "New York 2", 32, "Online", "Enabled"),
    (303, 3, "New York 3", 33, "Online", "Enabled"),
    (401, 4, "Singapore 1", 41, "Online", "Enabled"),
    (501, 5, "Sydney 1", 51, "Online", "Enabled"),
    (502, 5, "Sydney 2", 52, "Online", "Enabled"),
    (503, 5, "Sydney 3", 53, "Online", "Enabled"),
]
SERVICES = [
    {"id": 7, "status": "active", "products": {"title": "VPN Premium"}, "next_due_date": "2027-06-30",
     "due": "30/06/2027", "max": 5},
    {"id": 8, "status": "active", "products": {"title": "VPN Family"}, "next_due_date": "2027-01-31",
     "due": "31/01/2027", "max": 2},
    {"id": 9, "status": "expired", "products": {"title": "VPN Basic"}, "next_due_date": "2025-11-30",
     "due": "30/11/2025", "max": 1},
]


class Demo:
    def __init__(self, port, vpn_port, ca, vpn_user, vpn_password, client_cert=None, client_key=None):
        self.port = port
        self.vpn_port = vpn_port
        self.ca = ca
        self.vpn_user = vpn_user
        self.vpn_password = vpn_password
        self.client_cert = client_cert
        self.client_key = client_key
        self.tokens = {}  # token -> e-mail

    def ovpn(self):
        lines = [
            "dev null", "proto udp4", f"remote 127.0.0.1 {self.vpn_port}", "nobind",
            "ifconfig-noexec", "route-noexec", "remote-cert-tls server",
            "connect-retry 1 1", "server-poll-timeout 5", "verb 3",
        ]
        if self.client_cert:
            # Point-to-point TLS: the server pushes nothing and knows the client by its
            # certificate; the password is not checked.
            # Keep-alives let the one-connection server notice at once when we leave, so
            # it restarts for the next connection.
            lines += ["tls-client", "pull", "ping 1", f"<cert>\n{self.client_cert.strip()}\n</cert>",
                      f"<key>\n{self.client_key.strip()}\n</key>"]
        else:
            lines = ["client"] + lines + ["auth-user-pass"]
        lines.append(f"<ca>\n{self.ca.strip()}\n</ca>")
        return "\n".join(lines) + "\n"

    def server(self, sid, loc, name, octet, status, admin):
        loc_id, loc_name, code = next(l for l in LOCATIONS if l[0] == loc)
        return {
            "id": sid, "server_group_id": loc_id, "server_group_name": loc_name,
            "server_name": name, "server_ip": f"127.0.0.{octet}", "server_ipv4": f"127.0.0.{octet}",
            "status": status, "server_status": admin,
            "flag": f"//127.0.0.1:{self.port}/flags/{code}.svg", "ovpn": self.ovpn(),
        }

    def detail(self, service_id):
        svc = next((s for s in SERVICES if s["id"] == service_id), None)
        if svc is None:
            return {"success": False, "message": "Service not found."}
        return {
            "success": True,
            "service": {
                "id": svc["id"], "username": self.vpn_user, "password": self.vpn_password,
                "onlineusers": 0, "max_connections": svc["max"], "next_due_date": svc["due"],
                "products": svc["products"], "server": [self.server(*s) for s in SERVERS],
            },
        }


def make_handler(demo):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):  # quiet: the terminal belongs to the user
            pass

        def send(self, status, body, ctype="application/json; charset=utf-8"):
            data = body if isinstance(body, bytes) else json.dumps(body).encode()
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def form(self):
            length = int(self.headers.get("Content-Length") or 0)
            return dict(urllib.parse.parse_qsl(self.rfile.read(length).decode()))

        def account(self):
            auth = self.headers.get("Authorization", "")
            return demo.tokens.get(auth[7:]) if auth.startswith("Bearer ") else None

        def signed_in(self):
            return self.account() is not None

        def sign_in_answer(self, email):
            token = secrets.token_urlsafe(24)
            demo.tokens[token] = email
            user_id = SOLO_USER_ID if email == SOLO_EMAIL else USER_ID
            return {"success": True, "access_token": token, "user": {"id": user_id, "email": email}}

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = dict(urllib.parse.parse_qsl(url.query))
            if url.path.startswith("/flags/"):
                flag = HERE / "flags" / Path(url.path).name
                if flag.suffix == ".svg" and flag.is_file():
                    return self.send(200, flag.read_bytes(), "image/svg+xml")
                return self.send(404, b"", "text/plain")
            if url.path == "/api/getsocialloginurl":
                return self.send(200, {"success": True, "appleclientid": None, "appleredirect": None,
                                       "googleclientid": None, "googlesecret": None})
            if not self.signed_in():
                return self.send(401, {"success": False, "message": "Unauthenticated."})
            if url.path == "/api/services":
                mine = SERVICES[:1] if self.account() == SOLO_EMAIL else SERVICES
                data = [{k: v for k, v in s.items() if k not in ("due", "max")} for s in mine]
                return self.send(200, {"success": True, "services": {"data": data}})
            if url.path == "/api/addon-modules/vantorix" and query.get("action") == "getservice":
                try:
                    sid = int(query.get("serviceid", ""))
                except ValueError:
                    return self.send(200, {"success": False, "message": "Service not found."})
                return self.send(200, demo.detail(sid))
            return self.send(404, {"success": False, "message": "Not found."})

        def do_POST(self):
            url = urllib.parse.urlsplit(self.path)
            fields = self.form()
            if url.path == "/api/login":
                if fields.get("email") in (EMAIL, SOLO_EMAIL) and fields.get("password") == PASSWORD:
                    return self.send(200, self.sign_in_answer(fields["email"]))
                return self.send(200, {"success": False, "message": "Username or Password is incorrect"})
            if url.path in ("/api/mobilelogin", "/api/loginwithapple"):
                return self.send(200, {"success": False, "message": "Social sign-in is not set up in the demo."})
            return self.send(404, {"success": False, "message": "Not found."})

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--vpn-port", type=int, required=True)
    parser.add_argument("--ca", required=True)
    parser.add_argument("--vpn-user", default="demo")
    parser.add_argument("--vpn-password", default="demo-vpn-pass")
    parser.add_argument("--client-cert")
    parser.add_argument("--client-key")
    parser.add_argument("--env-out")
    args = parser.parse_args()
    httpd = ThreadingHTTPServer(("127.0.0.1", args.port), None)
    port = httpd.server_address[1]
    cert = Path(args.client_cert).read_text() if args.client_cert else None
    key = Path(args.client_key).read_text() if args.client_key else None
    demo = Demo(port, args.vpn_port, Path(args.ca).read_text(), args.vpn_user, args.vpn_password, cert, key)
    httpd.RequestHandlerClass = make_handler(demo)
    if args.env_out:
        Path(args.env_out).write_text(
            f"BASEURL=https://www.tolvara.example\nBASEURL_API=http://127.0.0.1:{port}/api\n")
    print(f"demo account service on http://127.0.0.1:{port}/api", flush=True)
    print(f"  sign in with  e-mail: {EMAIL}   password: {PASSWORD}", flush=True)
    print(f"  (or {SOLO_EMAIL} with the same password: an account with one service)", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
