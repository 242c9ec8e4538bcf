#!/usr/bin/env bash
# Renders every symbology with the tarvik command into OUT/<type>.png and prints a
# table of what was made.
set -euo pipefail

tarvik=$1
out=$2
mkdir -p "$out"

# type and payload, one pair per line
samples=(
    "qrcode|https://example.org/tarvik?ref=demo"
    "aztec|Tarvik Aztec Code, ISO/IEC 24778"
    "code39|TARVIK-39"
)

printf '%-11s %-38s %-14s %-12s %s\n' TYPE PAYLOAD MODULES IMAGE FILE
for sample in "${samples[@]}"; do
    type=${sample%%|*}
    payload=${sample#*|}
    file=$out/$type.png
    info=$("$tarvik" encode --type "$type" --output "$file" --info -- "$payload" 2>&1 >/dev/null)
    modules=$(sed -n 's/^symbol \([0-9x]*\) modules.*/\1/p' <<<"$info")
    image=$(sed -n 's/.*image \([0-9x]*\) pixels.*/\1/p' <<<"$info")
    printf '%-11s %-38s %-14s %-12s %s\n' "$type" "$payload" "$modules" "$image" "${file#$PWD/}"
done
