#!/usr/bin/env bash
# Registers and starts our instance of OpenVPN's interactive service in the test's Wine
# prefix, as the installer does on Windows: service OpenVPNServiceInteractive$Tolvara running
# INSTALL\data\bin\openvpnserv.exe, its settings under HKLM\SOFTWARE\OpenVPN$Tolvara. A
# service registered before (another install folder) is pointed at this one. Wine stops a service at
# once unless its wineserver stays: run `wineserver -p` first.
set -euo pipefail
install=${1:?usage: register-service.sh INSTALL_FOLDER}
: "${WINEPREFIX:?needs a Wine prefix}"
service='OpenVPNServiceInteractive$Tolvara'
key='HKLM\SOFTWARE\OpenVPN$Tolvara'
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
folder=$(windows_path "$install")
quiet() { timeout 60 "$@" >/dev/null 2>&1; }

settings=(type= own start= auto depend= Dhcp DisplayName= "Tolvara tunnel service"
  binPath= "\"$folder\\data\\bin\\openvpnserv.exe\" -instance interactive \$Tolvara")
state() { timeout 60 wine sc query "$service" 2>/dev/null | tr -d '\r' | sed -n 's/.*STATE *: *[0-9]* *//p'; }
# One registered before is stopped and made again: a service can only be deleted, and then
# made anew, once it has stopped.
if [ -n "$(state)" ]; then
  quiet wine sc stop "$service" || true
  for _ in $(seq 150); do [ "$(state)" = STOPPED ] && break; sleep 0.2; done
  quiet wine sc delete "$service"
fi
quiet wine sc create "$service" "${settings[@]}"
quiet wine reg add "$key" /ve /d "$folder" /f
quiet wine reg add "$key" /v exe_path /d "$folder\\data\\bin\\openvpn.exe" /f
quiet wine reg add "$key" /v config_dir /d "$folder\\data\\config" /f
quiet wine reg add "$key" /v log_dir /d "$folder\\data\\log" /f
quiet wine reg add "$key" /v priority /d NORMAL_PRIORITY_CLASS /f
quiet wine reg add "$key" /v log_append /d 0 /f
quiet wine reg add "$key" /v ovpn_admin_group /d "Tolvara VPN Users" /f
quiet wine sc start "$service" || true
for _ in $(seq 100); do
  [ "$(state)" = RUNNING ] && exit 0
  sleep 0.2
done
echo "register-service: $service did not start" >&2
exit 1
