#!/usr/bin/env bash
# Renders every symbology with the tarvik command into OUT/<type>.png, scans each
# image back, and prints a table of what was made beside what was read, then shows
# payloads that are refused, then writes print output: OUT/qrcode.svg, OUT/ean13.pdf
# (a label with its digits at 0.33 mm a module), OUT/ean13-text.png and OUT/gs1-128.png
# (a GS1-128 label with its element string under the bars, scanned back). With a third
# argument (./run.sh gallery), the images are also copied there: the README's pictures.
set -euo pipefail

tarvik=$1
out=$2
gallery=${3:-}
mkdir -p "$out"

printf '%-11s %-38s %-18s %-12s %-22s %s\n' TYPE PAYLOAD MODULES IMAGE FILE DECODED
# MODULES: the symbol's own, then with its quiet zone in parentheses
# every symbology the library knows, with the example payload it gives for each
while IFS=$'\t' read -r type _ payload _; do
    file=$out/$type.png
    info=$("$tarvik" encode --type "$type" --output "$file" --info -- "$payload" 2>&1 >/dev/null </dev/null)
    modules=$(sed -n 's/^symbol \([0-9x]*\) modules, \([0-9x]*\) with its quiet zone.*/\1 (\2)/p' <<<"$info")
    image=$(sed -n 's/.*image \([0-9x]*\) pixels.*/\1/p' <<<"$info")
    # the decoded content is the third tab-separated field of the scan line
    decoded=$("$tarvik" scan -- "$file" </dev/null | cut -f3-) || decoded="(not read back)"
    printf '%-11s %-38s %-18s %-12s %-22s %s\n' "$type" "$payload" "$modules" "$image" "${file#$PWD/}" "$decoded"
done < <("$tarvik" encode --list-types)

# Payloads a symbology cannot hold give no image and exit status 1, rather than a
# symbol that leaves characters out and reads as something else.
refused=(
    "code39|hello@world"
    "code128|café"
    "ean13|4006381333932"
)
echo
printf '%-11s %-38s %s
' TYPE PAYLOAD REFUSED
for sample in "${refused[@]}"; do
    type=${sample%%|*}
    payload=${sample#*|}
    if message=$("$tarvik" encode --type "$type" --output "$out/refused.png" -- "$payload" 2>&1); then
        echo "$type encoded '$payload', which it cannot hold" >&2
        exit 1
    fi
    printf '%-11s %-38s %s
' "$type" "$payload" "${message#tarvik encode: }"
done

printf '\n%-11s %-38s %s\n' TYPE PAYLOAD FILE
print_sample() {
    local type=$1 payload=$2 file=$3
    shift 3
    "$tarvik" encode --type "$type" --output "$file" "$@" -- "$payload" </dev/null
    printf '%-11s %-38s %s\n' "$type" "$payload" "${file#$PWD/}"
}
print_sample qrcode "https://example.org/tarvik" "$out/qrcode.svg"
print_sample ean13 4006381333931 "$out/ean13.pdf" --text --module-width 0.33
print_sample ean13 4006381333931 "$out/ean13-text.png" --text --scale 3
print_sample code128 "(01)09506000134352(17)201225(10)ABC123" "$out/gs1-128.png" --gs1 --text --scale 3
printf '%-11s %-38s %s\n' "" "read back as" "$("$tarvik" scan -- "$out/gs1-128.png" </dev/null | cut -f3-)"

if [ -n "$gallery" ]; then
    mkdir -p "$gallery"
    cp "$out"/*.png "$gallery"/
fi
