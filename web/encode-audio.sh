#!/usr/bin/env bash
# Encodes the game's WAV sounds as Ogg Vorbis for the browser page (a seventh of the download), one
# file for each, same names: web/encode-audio.sh SOURCE-DIR OUTPUT-DIR
set -euo pipefail
src="$1" out="$2"
command -v oggenc > /dev/null || { echo "encode-audio: oggenc is missing (scripts/setup-web-deps installs vorbis-tools)" >&2; exit 1; }
rm -rf "$out.tmp"
mkdir -p "$out.tmp"
for f in "$src"/*.wav; do
  oggenc -Q -q 5 -o "$out.tmp/$(basename "${f%.wav}").ogg" "$f"
done
rm -rf "$out"
mv "$out.tmp" "$out"
