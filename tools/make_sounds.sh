#!/usr/bin/env bash
# Makes every Lurkpaw sound from plain sox synthesis: the looping background
# tune, six cat calls and the soft tap of a tap that hits nothing. Output is Ogg Vorbis, 44.1 kHz.
#
#   tools/make_sounds.sh [OUT_DIR]      (default: assets/sound)
#
# Needs sox with Ogg Vorbis support (Debian: sox libsox-fmt-all).
# Every sox call runs with -R so noise, dither and the Ogg serial number
# come out the same on every run; rerunning rewrites identical files.
# Note builders are called by name, which shellcheck can't follow.
# shellcheck disable=SC2317
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
out=${1:-$root/assets/sound}
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

RATE=44100
sx() { sox -R -V1 "$@"; }

# --------------------------------------------------------------------------
# Background tune: C major, 120 bpm, 16 bars of 4/4 = exactly 32 s.
# One eighth note = 0.25 s = 11025 samples, so every onset lands on a whole
# sample and the loop length is exact.
EIGHTH=11025
BARS=16
LOOP=$((BARS * 8 * EIGHTH))

# Melody, "note:eighths" (R = rest). The last bar is G7 and its F falls to
# the E that opens bar 1, so the loop point sounds like a resolution.
MELODY="
E5:2 G5:1 E5:1 C5:2 D5:1 E5:1
C5:2 A4:2 C5:1 E5:1 A5:2
A5:1 G5:1 F5:1 A5:1 C6:2 A5:2
G5:3 F5:1 E5:1 D5:1 B4:2
C5:1 E5:1 G5:1 C6:1 B5:1 G5:1 E5:2
A5:2 E5:1 A5:1 C6:2 B5:1 A5:1
F5:1 E5:1 D5:1 F5:1 A5:2 F5:2
G5:4 D5:1 E5:1 F5:1 D5:1
C5:2 F5:2 A5:2 G5:1 F5:1
G5:3 D5:1 B4:2 D5:2
E5:1 G5:1 B5:1 G5:1 E5:2 G5:2
A5:3 G5:1 A5:1 C6:1 E6:2
F5:1 A5:1 C6:2 A5:1 F5:1 A5:2
G5:2 E5:2 C5:2 E5:2
D5:1 F5:1 A5:2 G5:1 B5:1 D6:2
F5:2 D5:2 B4:2 D5:1 F5:1
"

# Bass walks root-fifth-octave-fifth in quarters; the last bar climbs
# G-B-D-F so it leans back into the C at the top.
BASS="
C3:2 G3:2 C4:2 G3:2
A2:2 E3:2 A3:2 E3:2
F2:2 C3:2 F3:2 C3:2
G2:2 D3:2 G3:2 D3:2
C3:2 G3:2 C4:2 G3:2
A2:2 E3:2 A3:2 E3:2
D3:2 A3:2 D4:2 A3:2
G2:2 D3:2 G3:2 D3:2
F2:2 C3:2 F3:2 C3:2
G2:2 D3:2 G3:2 D3:2
E3:2 B3:2 E4:2 B3:2
A2:2 E3:2 A3:2 E3:2
F2:2 C3:2 F3:2 C3:2
C3:2 G3:2 C4:2 G3:2
D3:2 A3:2 G2:2 D3:2
G2:2 B2:2 D3:2 F3:2
"

# Soft chord "tinks" on every off-beat, one chord per half bar.
CHORDS="
C4.E4.G4 C4.E4.G4   A3.C4.E4 A3.C4.E4   A3.C4.F4 A3.C4.F4   B3.D4.G4 B3.D4.G4
C4.E4.G4 C4.E4.G4   A3.C4.E4 A3.C4.E4   A3.D4.F4 A3.D4.F4   B3.D4.G4 B3.D4.G4
A3.C4.F4 A3.C4.F4   B3.D4.G4 B3.D4.G4   B3.E4.G4 B3.E4.G4   A3.C4.E4 A3.C4.E4
A3.C4.F4 A3.C4.F4   C4.E4.G4 C4.E4.G4   A3.D4.F4 B3.D4.G4   B3.D4.F4 B3.D4.F4
"

# Turns a score into "onset_samples slot_samples freq[,freq...]" lines.
# Notes alternate between two streams so each can ring on under the next
# one; a note's slot runs until the following note of its own stream,
# wrapping past the loop end so the last notes ring into bar 1.
schedule() { # score eighths_per_chord_step(0 = durations from score) offset
  awk -v E="$EIGHTH" -v L="$LOOP" -v step="$2" -v off="$3" '
    function freq(n,   s, m) {
      s = index("C D EF G A B", substr(n, 1, 1)) - 1
      n = substr(n, 2)
      if (n ~ /^#/) { s++; n = substr(n, 2) }
      if (n ~ /^b/) { s--; n = substr(n, 2) }
      m = 12 * (n + 1) + s
      return sprintf("%.3f", 440 * exp((m - 69) / 12 * log(2)))
    }
    BEGIN { n = 0; t = 0 }
    {
      for (i = 1; i <= NF; i++) {
        split($i, p, ":")
        d = step ? step : p[2]
        if (p[1] != "R") {
          k = split(p[1], ns, "."); f = freq(ns[1])
          for (j = 2; j <= k; j++) f = f "," freq(ns[j])
          on[n] = t + off * E; fr[n] = f; n++
        }
        t += d * E
      }
    }
    END {
      for (i = 0; i < n; i++) {
        nx = (i + 2 < n) ? on[i + 2] : on[i + 2 - n] + L
        print on[i], nx - on[i], fr[i]
      }
    }' <<<"$1"
}

# Waits for background jobs and fails if any of them did.
wait_all() {
  local pid rc=0
  for pid in "$@"; do wait "$pid" || rc=1; done
  return $rc
}

# Renders one voice: every note as its own little file, laid end to end
# in its stream (a stream that starts late gets leading silence), then the
# two streams mixed.
render_voice() { # name schedule note_builder
  local name=$1 sched=$2 builder=$3 i=0 on slot f
  local -a list0=() list1=() add
  while read -r on slot f; do
    add=()
    if ((i < 2 && on > 0)); then
      sx -n -r "$RATE" -c 1 "$work/$name-lead$i.wav" trim 0 "${on}s"
      add+=("$work/$name-lead$i.wav")
    fi
    "$builder" "$work/$name-$i.wav" "$slot" "$f"
    add+=("$work/$name-$i.wav")
    if ((i % 2 == 0)); then list0+=("${add[@]}"); else list1+=("${add[@]}"); fi
    i=$((i + 1))
  done <<<"$sched"
  sx "${list0[@]}" "$work/$name-s0.wav"
  sx "${list1[@]}" "$work/$name-s1.wav"
  sx -m -v 1 "$work/$name-s0.wav" -v 1 "$work/$name-s1.wav" "$work/$name.wav"
}

# Percussive envelope into env[]: 4 ms attack, then a straight-in-dB decay
# of 100 dB over $ring samples; cut to the slot with a short fade so nothing
# clicks.
envelope() { # ring slot
  local ring=$1 slot=$2 padding=0
  ((slot > ring)) && padding=$((slot - ring))
  env=(fade q 0.004 fade l 0 "${ring}s" "${ring}s" pad 0 "${padding}s"
    trim 0 "${slot}s" fade h 0 "${slot}s" 0.01)
}

# Marimba-ish: sine body, a faint bar overtone near 4x, and a touch of
# plucked string for the mallet; the lowpass keeps it round.
marimba() { # out slot freq
  local ring=$((EIGHTH * 6))
  local -a env
  envelope "$ring" "$2"
  sx -r "$RATE" -c 3 -n -c 1 "$1" \
    synth "${ring}s" sine "$3" sine "$(awk -v f="$3" 'BEGIN{print f*3.93}')" pluck "$3" \
    remix 1v0.3,2v0.035,3v0.09 highpass 80 lowpass 3200 \
    "${env[@]}"
}

# Round bass: sine with a little triangle for some presence on small
# speakers.
bass() { # out slot freq
  local ring=$((EIGHTH * 5))
  local -a env
  envelope "$ring" "$2"
  sx -r "$RATE" -c 3 -n -c 1 "$1" \
    synth "${ring}s" sine "$3" triangle "$3" pluck "$3" \
    remix 1v0.3,2v0.14,3v0.06 highpass 35 lowpass 900 \
    "${env[@]}"
}

# Chord tinks: three soft sines, short ring.
tink() { # out slot f1,f2,f3
  local ring=$((EIGHTH * 2)) f1 f2 f3
  local -a env
  envelope "$ring" "$2"
  IFS=, read -r f1 f2 f3 <<<"$3"
  sx -r "$RATE" -c 3 -n -c 1 "$1" \
    synth "${ring}s" sine "$f1" sine "$f2" sine "$f3" \
    remix 1v0.08,2v0.08,3v0.08 \
    "${env[@]}"
}

make_music() {
  local -a jobs=()
  render_voice mel "$(schedule "$MELODY" 0 0)" marimba & jobs+=($!)
  render_voice bass "$(schedule "$BASS" 0 0)" bass & jobs+=($!)
  render_voice tink "$(schedule "$CHORDS" 2 1)" tink & jobs+=($!)
  wait_all "${jobs[@]}"
  # Melody a little left, chords a little right, bass in the middle; then
  # a small room. Two spare seconds catch the ring-out and the reverb tail.
  sx -M "$work/mel.wav" "$work/bass.wav" "$work/tink.wav" \
    "$work/dry.wav" remix 1v0.25,2v0.3,3v0.15 1v0.18,2v0.3,3v0.22
  sx "$work/dry.wav" "$work/wet.wav" pad 0 2 reverb 35 50 70 60 8 -3
  # Fold everything past the loop end back onto the start, so the file
  # repeats with no seam.
  sx "$work/wet.wav" "$work/body.wav" trim 0 "${LOOP}s"
  sx "$work/wet.wav" "$work/tail.wav" trim "${LOOP}s"
  sx -m -v 1 "$work/body.wav" -v 1 "$work/tail.wav" -C 4 "$out/BgSound.ogg" \
    norm -12
}

# --------------------------------------------------------------------------
# Cat calls. A voice is a band-limited buzz (twelve harmonics falling off
# like a sawtooth, so nothing aliases when it bends upward) pushed through a
# pitch contour. The mouth is two filterings of it mixed: a dark, closed
# "m/w" one all through, plus an open, formant-boosted vowel that swells in
# and out.
LEAD=0.06 # bend needs a few ms to settle; render a little extra and cut it
meow() { # name dur f0 "bend" open_at open_len f1 f2 [extra effects...]
  local name=$1 dur=$2 f0=$3 bend=$4 at=$5 len=$6 f1=$7 f2=$8
  shift 8
  local v="$work/$name-voice.wav" h tones=() mix=
  for h in 1 2 3 4 5 6 7 8 9 10 11 12; do
    tones+=(sine "$(awk -v f="$f0" -v h="$h" 'BEGIN{print f*h}')")
    mix+="${mix:+,}${h}v$(awk -v h="$h" 'BEGIN{printf "%.4f", 0.12/h}')"
  done
  # The first bend waits out the lead-in too.
  bend=$(awk -v b="$bend" -v l="$LEAD" 'BEGIN{split(b, s, ","); sub(/^[^,]*/, s[1] + l, b); print b}')
  # shellcheck disable=SC2086
  sx -r "$RATE" -c 12 -n -c 1 "$v" \
    synth "$(awk -v d="$dur" -v l="$LEAD" 'BEGIN{print d + l}')" "${tones[@]}" \
    remix "$mix" bend -f 60 -o 16 $bend trim "$LEAD"
  sx "$v" "$work/$name-closed.wav" highpass 150 lowpass 900 lowpass 1400
  sx "$v" "$work/$name-open.wav" highpass 300 \
    equalizer "$f1" 1.4q +9 equalizer "$f2" 2q +6 lowpass 5500 \
    trim "$at" "$len" fade h 0.05 "$len" 0.1 pad "$at"
  sx -m -v 0.9 "$work/$name-closed.wav" -v 0.7 "$work/$name-open.wav" \
    "$work/$name.wav" "$@" fade q 0.015 "$dur" 0.06
}

make_meows() {
  local -a jobs=()
  # Short mew: high and quick, a tiny lift then falling away, kitten-bright.
  meow Meow1 0.38 820 "0.01,150,0.05 0.02,-550,0.24" 0.03 0.3 1400 3000 & jobs+=($!)
  # Long meow: "mi-aaa-ow", up a major third then sagging down.
  meow Meow2 0.95 520 "0.04,400,0.30 0.08,-750,0.45" 0.12 0.68 1000 2200 & jobs+=($!)
  # Trill: a rolled "brrrp" (fast tremolo), lifting at the end as it opens.
  meow Meow3 0.62 560 "0.05,150,0.35 0.02,400,0.12" 0.36 0.24 1100 2500 \
    tremolo 27 85 & jobs+=($!)
  # Chirp: a fast upward flick with a tiny drop, bright all the way.
  meow Meow4 0.32 720 "0.0,700,0.13 0.02,-200,0.1" 0.01 0.28 1500 3100 & jobs+=($!)
  # Questioning rise: dips a little, then climbs and stays open - "mrrow?"
  meow Meow5 0.72 470 "0.05,-100,0.18 0.02,950,0.42" 0.12 0.6 950 2100 & jobs+=($!)
  # Happy purr-meow: the purr first, then a warm meow blooming out of it.
  meow Meow6-call 0.6 620 "0.03,300,0.2 0.05,-500,0.3" 0.04 0.5 1050 2300 \
    tremolo 24 30 & jobs+=($!)
  wait_all "${jobs[@]}"
  # Purr: low buzz and brown noise pulsed at about 26 Hz; the call comes in
  # a third of a second later and the purr dies away under it.
  sx -r "$RATE" -c 2 -n -c 1 "$work/purr.wav" synth 0.92 sawtooth 52 brownnoise \
    remix 1v0.25,2v0.2 lowpass 700 highpass 40 tremolo 26 95 \
    fade q 0.05 0.92 0.6
  sx "$work/Meow6-call.wav" "$work/Meow6-late.wav" pad 0.32
  sx -m -v 0.5 "$work/purr.wav" -v 1 "$work/Meow6-late.wav" "$work/Meow6.wav" \
    fade q 0.015 0.92 0.06
  for n in 1 2 3 4 5 6; do
    sx "$work/Meow$n.wav" -C 4 "$out/Meow$n.ogg" norm -3
  done
}

# --------------------------------------------------------------------------
# The tap that hits nothing: a soft, short wooden knock, well under the meows
# and the music. A low sine for the body and a breath of filtered noise for
# the contact, both gone in a tenth of a second.
make_tap() {
  sx -r "$RATE" -c 2 -n -c 1 "$work/tap.wav" synth 0.09 sine 540 pinknoise \
    remix 1v0.5,2v0.12 bend 0,-120,0.06 highpass 160 lowpass 2400 \
    fade q 0.002 0.09 0.085
  sx "$work/tap.wav" -C 4 "$out/TapSound.ogg" norm -14
}

make_music & music=$!
make_tap
make_meows
wait_all "$music"

# --------------------------------------------------------------------------
# Check: lengths in range, nothing clipped.
status=0
printf '%-10s %8s %8s\n' name seconds peak
for f in BgSound Meow1 Meow2 Meow3 Meow4 Meow5 Meow6 TapSound; do
  d=$(soxi -D "$out/$f.ogg")
  peak=$(sox "$out/$f.ogg" -n stat 2>&1 | awk '/Maximum amplitude/{m=$3} /Minimum amplitude/{n=-$3} END{print (m>n?m:n)}')
  printf '%-10s %8.3f %8.3f\n' "$f" "$d" "$peak"
  case $f in
    BgSound) lo=20 hi=40 ;;
    TapSound) lo=0.05 hi=0.2 ;;
    *) lo=0.3 hi=1.0 ;;
  esac
  if ! awk -v d="$d" -v lo="$lo" -v hi="$hi" -v p="$peak" 'BEGIN{exit !(d>=lo && d<=hi && p<0.999)}'; then
    echo "make_sounds: $f is out of range or clipped" >&2
    status=1
  fi
done
exit $status
