#!/usr/bin/env bash
# Renders every symbology with the tarvik command into OUT/<type>.png, scans each
# image back, and prints a table of what was made beside what was read, then shows
# payloads that are refused. With a third argument, the images are also copied there
# (the README's picture row).
set -euo pipefail

tarvik=$1
out=$2
gallery=${3:-}
mkdir -p "$out"

# type and payload, one pair per line
samples=(
    "qrcode|https://example.org/tarvik?ref=demo"
    "datamatrix|Tarvik Data Matrix 0123456789"
    "aztec|Tarvik Aztec Code, ISO/IEC 24778"
    "code39|TARVIK-39"
    "code93|Tarvik-93 full ASCII"
    "code128|Tarvik 128: order 20240611"
    "pdf417|Tarvik PDF417 sample text"
    "ean13|4006381333931"
)

printf '%-11s %-38s %-14s %-12s %-22s %s\n' TYPE PAYLOAD MODULES IMAGE FILE DECODED
for sample in "${samples[@]}"; do
    type=${sample%%|*}
    payload=${sample#*|}
    file=$out/$type.png
    info=$("$tarvik" encode --type "$type" --output "$file" --info -- "$payload" 2>&1 >/dev/null)
    modules=$(sed -n 's/^symbol \([0-9x]*\) modules.*/\1/p' <<<"$info")
    image=$(sed -n 's/.*image \([0-9x]*\) pixels.*/\1/p' <<<"$info")
    # the decoded content is the third tab-separated field of the scan line
    decoded=$("$tarvik" scan -- "$file" | cut -f3-) || decoded="(not read back)"
    printf '%-11s %-38s %-14s %-12s %-22s %s\n' "$type" "$payload" "$modules" "$image" "${file#$PWD/}" "$decoded"
done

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

if [ -n "$gallery" ]; then
    mkdir -p "$gallery"
    cp "$out"/*.png "$gallery"/
fi
