#!/usr/bin/python3
"""Runs Debian's Orca through its own launcher, /usr/bin/orca, with its own
options (given on the command line), for one test session. Two things
differ, both for running beside other sessions and reading the log live:

- the launcher refuses to start while any other Orca of the same user runs
  (other test sessions may); here each session has its own buses, so the
  check is left out;
- the debug file (--debug-file) is written line by line, not in blocks, so
  that each SPEECH OUTPUT line can be read as soon as Orca speaks it.
"""

import builtins
import importlib.machinery
import importlib.util
import sys

LAUNCHER = "/usr/bin/orca"

loader = importlib.machinery.SourceFileLoader("orca_launcher", LAUNCHER)
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
# The launcher opens nothing but the debug file.
launcher.open = lambda name, mode="r": builtins.open(name, mode, buffering=1)
sys.argv = ["orca"] + sys.argv[1:]
sys.exit(launcher.main())
