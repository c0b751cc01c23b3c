#!/usr/bin/python3
"""Follows speech-dispatcher's own log (LogLevel 5) and writes what its voice
says, as the screen reader's player hears it, one line an event:

    SECONDS START TEXT   the voice began to say TEXT
    SECONDS END TEXT     and said it to its end
    SECONDS CUT TEXT     or it was cut off (or dropped before it began)
    SECONDS SAID TEXT    it has said TEXT, the beginning of a text begun

SECONDS are since the epoch. The log tells the text of each message as it is
queued, then the message's number in the reply to the client ("225-N"),
then the events it sends the client about it: "701-N" when the voice begins,
"702-N" when its sound has played to the end, "703-N" when it is cancelled,
and "700-N" with the name of each mark in the text its sound has reached:
the screen reader marks each word's beginning ("START:END", offsets into
its text), so a mark tells the words before it said.
Usage: voice_log.py SPEECHD-LOG OUT
"""

import html
import os
import re
import sys
import time

ENTRY = re.compile(r"^\[(\w{3} \w{3} +\d+ \d\d:\d\d:\d\d \d{4}) : (\d+)\] ")
QUEUED = re.compile(r"Queueing message \|(.*)\| with priority", re.S)
REPLY = re.compile(r"REPLY:\|(\d{3})-(\d+)\b")
MARK = re.compile(r"^700-(\d+):\d+$", re.M)
EVENTS = {"701": "START", "702": "END", "703": "CUT"}


def seconds(stamp, micro):
    return time.mktime(time.strptime(stamp, "%a %b %d %H:%M:%S %Y")) + int(micro) / 1e6


def unmarked(ssml):
    return html.unescape(re.sub(r"<[^>]*>", "", ssml))


def plain(text):
    return " ".join(text.split())


def entries(path):
    """Each entry of the log as it is written: (its time, its text). The log
    reads the second and the microsecond of its stamps apart, so the second
    of an entry just after a new second has begun may still be the last one:
    such an entry, a second before the one before it, is a second later."""
    last = 0.0
    while not os.path.exists(path):
        time.sleep(0.05)
    with open(path, encoding="utf-8", errors="replace") as log:
        entry, partial = None, ""
        while True:
            line = log.readline()
            if not line.endswith("\n"):  # the rest is still being written
                partial += line
                if not line:
                    if entry and not partial:  # whole once nothing follows it for a moment
                        yield entry
                        entry = None
                    time.sleep(0.02)
                continue
            line, partial = partial + line, ""
            match = ENTRY.match(line)
            if match:
                if entry:
                    yield entry
                at = seconds(match[1], match[2])
                if at < last - 0.5:
                    at += 1
                last = at
                entry = [at, line[match.end():]]
            elif entry:
                entry[1] += line


def main(log_path, out_path):
    # The voice's thread may log a message's first events before the reply
    # that tells its number: those wait for it.
    texts, early, queued = {}, {}, None
    with open(out_path, "a", buffering=1, encoding="utf-8") as out:

        def event(at, code, number, text):
            if code == "700":
                for offset in MARK.findall(text):
                    out.write(f"{at:.6f} SAID {plain(texts[number][:int(offset)])}\n")
            elif code in EVENTS:
                out.write(f"{at:.6f} {EVENTS[code]} {plain(texts[number])}\n")
                if code != "701":
                    del texts[number]

        for at, text in entries(log_path):
            match = QUEUED.search(text)
            if match:
                queued = unmarked(match[1])
                continue
            match = REPLY.search(text)
            if not match:
                continue
            code, number = match[1], match[2]
            if code == "225" and queued is not None:
                texts[number], queued = queued, None
                for args in early.pop(number, []):
                    if number in texts:
                        event(*args)
            elif code == "700" or code in EVENTS:
                if number in texts:
                    event(at, code, number, text)
                else:
                    early.setdefault(number, []).append((at, code, number, text))


if __name__ == "__main__":
    main(*sys.argv[1:3])
