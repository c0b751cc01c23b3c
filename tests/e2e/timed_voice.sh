#!/usr/bin/env bash
# A voice for speech-dispatcher's generic module that takes as long to say a
# text as espeak-ng takes at 177 words a minute (Orca's default rate), saying
# it to nowhere. Each text is logged as "SECONDS START|END TEXT" when it
# starts and once it has been said to its end (SECONDS since the epoch): a
# text cut off (the module kills the voice) has no end.
# Usage, by the module: timed_voice.sh LOG TEXT

log=$1 text=$2
started=$EPOCHREALTIME
printf '%s START %s\n' "$started" "$text" >>"$log"
voice=en
# Cyrillic letters begin with these bytes in UTF-8, whatever the locale.
[[ $text == *$'\xd0'* || $text == *$'\xd1'* ]] && voice=ru
# espeak-ng's WAV: 22050 samples a second of 16 bits, after a 44-byte header.
bytes=$(printf '%s' "$text" | espeak-ng -v "$voice" -s 177 --stdin --stdout 2>/dev/null | wc -c)
left=$(awk -v bytes="$bytes" -v started="$started" -v now="$EPOCHREALTIME" \
    'BEGIN { s = (bytes - 44) / 44100 - (now - started); printf "%.3f", (s > 0 ? s : 0) }')
sleep "$left"
printf '%s END %s\n' "$EPOCHREALTIME" "$text" >>"$log"
