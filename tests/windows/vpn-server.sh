#!/usr/bin/env bash
# A real OpenVPN 2.6 server (Debian's, on Linux) for the Windows tests, on 127.0.0.1:PORT
# over UDP: TLS with a throwaway CA made here, no client certificate, the user name and
# password checked on every connection. It opens a tun device that nothing configures, so
# it must run inside the network namespace the Windows stage made (scripts/windows/test.sh).
# It hands out no address: a pushed address makes a Windows client set its adapter's MTU
# through the interactive service even with --dev null, and Wine's IP helper lacks the
# call the service makes for that (InitializeIpInterfaceEntry), which ends the service.
# Usage: vpn-server.sh FOLDER PORT USER
#   FOLDER/ca.crt        the CA a client trusts (made on the first run, kept after)
#   FOLDER/password      the password accepted, read at each check: a test changes it to
#                        have the server refuse the next login
#   FOLDER/server.log    the server's log
# Runs in the foreground until it is ended (SIGTERM: it tells its clients it is going, so
# they restart at once instead of waiting for their keep-alive to time out).
set -euo pipefail
folder=$(cd "${1:?usage: vpn-server.sh FOLDER PORT USER}" && pwd)
port=${2:?port}
user=${3:?user}
openvpn=$(command -v openvpn || echo /usr/sbin/openvpn)
[ -x "$openvpn" ] || { echo "vpn-server: no openvpn here" >&2; exit 1; }
cd "$folder"
if [ ! -f ca.crt ]; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 7 \
    -subj /CN=tolvara-test-ca -keyout ca.key -out ca.crt 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=tolvara-test-server \
    -keyout server.key -out server.csr 2>/dev/null
  # The client checks the server's certificate is one for a server (remote-cert-tls server).
  printf 'basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyAgreement\nextendedKeyUsage=serverAuth\n' >server.ext
  openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 7 \
    -extfile server.ext -out server.crt 2>/dev/null
  rm -f server.csr server.ext
  chmod 600 ca.key server.key
fi
[ -f password ] || { echo "vpn-server: no $folder/password" >&2; exit 1; }
cat >verify.sh <<VERIFY
#!/bin/sh
# via-file: the first line of \$1 is the user name, the second the password.
{ read -r name; read -r pass; } <"\$1"
[ "\$name" = "$user" ] && [ "\$pass" = "\$(cat '$folder/password')" ]
VERIFY
chmod 700 verify.sh
ip link set lo up 2>/dev/null || true
exec "$openvpn" --mode server --tls-server --proto udp4 --local 127.0.0.1 --lport "$port" \
  --dev tun --ifconfig-noexec --route-noexec --topology subnet \
  --ca ca.crt --cert server.crt --key server.key --dh none --verify-client-cert none \
  --username-as-common-name --duplicate-cn --script-security 2 \
  --auth-user-pass-verify "$folder/verify.sh" via-file --tmp-dir "$folder" \
  --keepalive 5 30 --explicit-exit-notify 1 --verb 3 --log "$folder/server.log"
