#!/usr/bin/env bash
# The local demo: the account service with a sample account, a real OpenVPN server, and
# the client pointed at both. Usage: run-demo.sh BUILD_DIR [--headless]
#
# As root, everything runs in a private network namespace and the VPN server checks the
# user name and password (it needs a tun device). Without root the server falls back to
# point-to-point TLS with no tun device: one server process per connection, a client
# certificate in the served configuration, and no password check.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-demo.sh BUILD_DIR}" && pwd)
shift
client="$build/tolvara"

# TOLVARA_DEMO_NO_NETNS=1 takes the fallback even as root.
if [ "${TOLVARA_DEMO_INSIDE:-}" != 1 ] && [ -z "${TOLVARA_DEMO_NO_NETNS:-}" ] && [ "$(id -u)" -eq 0 ] &&
   unshare -n true 2>/dev/null; then
  export TOLVARA_DEMO_INSIDE=1
  exec unshare -n -- "$0" "$build" "$@"
fi

work=$(mktemp -d /tmp/tolvara-demo.XXXXXX)
chmod 700 "$work"
# The client lets its OpenVPN outlive it; the demo ends the one it left, found by the
# process id the client stored and checked to be an openvpn with a management interface,
# and no other openvpn.
left_tunnel() {
  local pid
  pid=$(sed -n 's/^tunnelprocessid=//p' "$work/config/Tolvara/Tolvara.conf" 2>/dev/null || true)
  [[ "$pid" =~ ^[0-9]+$ ]] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = openvpn ] &&
    tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "--management 127.0.0.1 " && echo "$pid"
}
cleanup() {
  local tunnel
  tunnel=$(left_tunnel || true)
  if [ -n "$tunnel" ]; then kill "$tunnel" 2>/dev/null || true; fi
  # shellcheck disable=SC2046 # one argument per job
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

openvpn_bin=$(command -v openvpn || echo /usr/sbin/openvpn)

cd "$work"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
  -subj /CN=tolvara-demo-ca -keyout ca.key -out ca.crt 2>/dev/null
openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=tolvara-demo-server \
  -keyout server.key -out server.csr 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyAgreement\nextendedKeyUsage=serverAuth\n' >server.ext
openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 \
  -extfile server.ext -out server.crt 2>/dev/null

vpn_port=11940
vpn_user=demo
vpn_password=demo-vpn-pass
service_args=(--vpn-port "$vpn_port" --ca ca.crt --vpn-user "$vpn_user" --vpn-password "$vpn_password"
              --env-out "$work/demo.env")

if [ "${TOLVARA_DEMO_INSIDE:-}" = 1 ]; then
  ip link set lo up
  cat >verify.sh <<VERIFY
#!/bin/sh
{ read -r user; read -r pass; } <"\$1"
[ "\$user" = "$vpn_user" ] && [ "\$pass" = "$vpn_password" ]
VERIFY
  chmod 700 verify.sh
  cat >server.conf <<CONF
dev tun
proto udp4
local 127.0.0.1
port $vpn_port
server 10.89.0.0 255.255.255.0
topology subnet
ca ca.crt
cert server.crt
key server.key
dh none
verify-client-cert none
username-as-common-name
duplicate-cn
script-security 2
auth-user-pass-verify $work/verify.sh via-file
keepalive 5 30
verb 1
CONF
  "$openvpn_bin" --config server.conf >server.log 2>&1 &
  mode="user name and password checked, in a private network namespace"
else
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=tolvara-demo-client \
    -keyout client.key -out client.csr 2>/dev/null
  printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=clientAuth\n' >client.ext
  openssl x509 -req -in client.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 30 \
    -extfile client.ext -out client.crt 2>/dev/null
  (while true; do
     "$openvpn_bin" --dev null --ifconfig-noexec --route-noexec --tls-server --proto udp4 \
       --local 127.0.0.1 --port "$vpn_port" --ca ca.crt --cert server.crt --key server.key \
       --dh none --float --ping 1 --ping-exit 4 --verb 1 >>server.log 2>&1 || sleep 1
   done) &
  service_args+=(--client-cert client.crt --client-key client.key)
  mode="point-to-point TLS without root: the VPN password is NOT checked"
fi

python3 "$here/demo_service.py" "${service_args[@]}" &
for _ in $(seq 100); do [ -s "$work/demo.env" ] && break; sleep 0.05; done
echo "demo VPN server on 127.0.0.1:$vpn_port ($mode)"
[ -n "${TOLVARA_DEMO_ENV_OUT:-}" ] && cp "$work/demo.env" "$TOLVARA_DEMO_ENV_OUT"

if [ "${1:-}" = --headless ]; then
  echo "demo running headless; press Ctrl+C to stop"
  wait
  exit 0
fi

mkdir -p "$work/config"
env XDG_CONFIG_HOME="$work/config" TOLVARA_SECRET_STORE=memory TOLVARA_FLAG_SCHEME=http: \
  TOLVARA_TEMP_DIR="$work/private" "$client" --env-file "$work/demo.env"
