#!/usr/bin/env bash
# How long speech-dispatcher takes to cancel speech, as Orca cancels it at
# each key the player types (bench/speech_cancel.py), with a voice of its
# espeak-ng module, the one Debian gives Orca and the end-to-end tests use,
# or of its generic module (a voice command run for each text, here
# espeak-ng played with paplay), into a private sound server's null sink.
# A cancel that comes just after a generic module's voice began waits in
# speech-dispatcher 0.11 until that text has been said, Orca standing still
# meanwhile: why the tests' screen reader speaks through espeak-ng.
#
# Usage: measure_speech_cancel.sh espeak-ng|generic [CANCELS]   (default 300)
# Prints speech_cancel.py's "key value" lines.

WORK_PREFIX=stakari-speech-cancel
source "$(dirname "$0")/lib.sh"

MODULE=${1:?usage: measure_speech_cancel.sh espeak-ng|generic [CANCELS]}
CANCELS=${2:-300}
need_tools speech-dispatcher espeak-ng paplay pulseaudio
case $MODULE in
espeak-ng) SPEECH_VOICE=espeak-ng ;;
generic)
    mkdir -p "$WORK/speechd/modules"
    cat >"$WORK/speechd/modules/voice.conf" <<'CONF'
GenericExecuteSynth "printf %s \'$DATA\' | espeak-ng -v en -s 177 --stdin --stdout | $PLAY_COMMAND"
AddVoice "en" "MALE1" "en"
CONF
    SPEECH_VOICE=generic SPEECH_VOICE_CONFIG=voice.conf ;;
*) die "no module $MODULE: espeak-ng or generic" ;;
esac
start_sound_server
start_speech_dispatcher
/usr/bin/python3 "$(dirname "$0")/speech_cancel.py" "$RUNTIME_DIR/speechd.sock" "$CANCELS"
