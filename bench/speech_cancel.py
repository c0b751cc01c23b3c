#!/usr/bin/python3
"""Speaks to speech-dispatcher as Orca does (its client library, message
priority, SSML, a rate, a pitch and a volume set before each text) and
cancels at random moments, as Orca does at each key the player types; times
how long each cancel takes to be answered.
Usage: speech_cancel.py SOCKET CANCELS
Prints "key value" lines: cancels, cancel_max_s, cancels_over_half_s.
"""

import random
import sys
import time

import speechd

TEXTS = ["Blue green cyan.", "Row 1, floor.",
         "Playfield. Blue, green, cyan. Column 3, row 5, floor. Next: green, green, blue. Score 12. Heights 0 1 2 3 0 0."]


def main(socket, cancels):
    client = speechd.SSIPClient("Orca", component="default", socket_path=socket)
    client.set_priority(speechd.Priority.MESSAGE)
    client.set_data_mode(speechd.DataMode.SSML)
    events = [speechd.CallbackType.BEGIN, speechd.CallbackType.END, speechd.CallbackType.CANCEL]
    rng = random.Random(1)
    times = []
    for _ in range(cancels):
        for _ in range(rng.randint(1, 3)):
            client.set_rate(2)
            client.set_pitch(10)
            client.set_volume(100)
            client.speak(f"<speak>{rng.choice(TEXTS)}</speak>", callback=lambda *_, **__: None, event_types=events)
        # Most keys come while a text is being said, some just after it began.
        time.sleep(rng.choice([0, 0.001, 0.005, 0.02, 0.05, rng.uniform(0, 1.5)]))
        started = time.monotonic()
        client.cancel()
        times.append(time.monotonic() - started)
    client.close()
    print(f"cancels {len(times)}")
    print(f"cancel_max_s {max(times):.3f}")
    print(f"cancels_over_half_s {sum(t > 0.5 for t in times)}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
