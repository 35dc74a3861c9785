#!/usr/bin/env bash
# Encodes the synthesised sound set for the web build: every IN_DIR/*.wav as OUT_DIR/*.opus (the
# page decodes them back into WAV files before the game starts), then OUT_DIR/sounds.stamp.
#   encode_sounds.sh IN_DIR OUT_DIR
# Opus because WAV would be most of the download: stereo clips (the match music) get 96 kbit/s,
# mono ones 48.
set -euo pipefail
in=${1:?folder of WAV files}
out=${2:?output folder}
rm -rf "$out"
mkdir -p "$out"
for wav in "$in"/*.wav; do
  name=$(basename "$wav" .wav)
  channels=$(od -An -tu2 -j22 -N2 "$wav" | tr -d ' ')
  rate=48
  [ "$channels" -ge 2 ] && rate=96
  opusenc --quiet --bitrate "$rate" "$wav" "$out/$name.opus"
done
ls "$out"/*.opus | wc -l >"$out/sounds.stamp"
