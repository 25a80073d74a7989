#!/usr/bin/env bash
# Regenerates every PNG in assets/images/ from the hand-written SVGs in
# assets/images/src/. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
src="$root/assets/images/src"
out="$root/assets/images"

command -v rsvg-convert >/dev/null || { echo "rsvg-convert not found (apt install librsvg2-bin)" >&2; exit 1; }

# render NAME WIDTH HEIGHT
render() {
    rsvg-convert -w "$2" -h "$3" -o "$out/$1.png" "$src/$1.svg"
}

# render_light NAME SIZE: same source, navy swapped for light grey, -light suffix
render_light() {
    sed 's/#182039/#EDEDED/g' "$src/$1.svg" \
        | rsvg-convert -w "$2" -h "$2" -o "$out/$1-light.png"
}

render logo       400 120
render logoblack  400 120
render smalllogo   96  96
render appicon    256 256
render arrow       40  40
render start      160 160
render nolocation  40  40
render google      48  48
render appleblank  48  48

for n in profile service smart-devices expired shield term privacy theme version language; do
    render "$n" 60 60
done

for n in setting refresh logout log vgood good poor; do
    render "$n" 40 40
done

# The tray's state pictures: drawn on a 32-unit grid, rendered large so the panel's own
# downscaling to 16-32 px stays sharp.
for n in tray-disconnected tray-connecting tray-connected; do
    render "$n" 64 64
done

for n in mail lock eye eye-off search back more; do
    render "$n" 48 48
    render_light "$n" 48
done

# The Windows program icon: the app icon at every size Explorer, the taskbar and the
# Start menu ask for, in one .ico.
ico_dir=$(mktemp -d)
for s in 16 20 24 32 40 48 64 256; do
    rsvg-convert -w "$s" -h "$s" -o "$ico_dir/$s.png" "$src/appicon.svg"
done
convert "$ico_dir"/{16,20,24,32,40,48,64,256}.png "$root/assets/windows/tolvara.ico"
rm -rf "$ico_dir"
echo "Rendered PNGs into $out and the Windows icon"
