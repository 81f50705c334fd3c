#!/usr/bin/env python3
"""Writes the reference corpus's trigger phrases, one per line, for receive_bench.

    trigger_phrases.py FLOOD_PY [COUNT] > phrases.txt
"""
import importlib.util
import sys

found = importlib.util.spec_from_file_location("flood", sys.argv[1])
flood = importlib.util.module_from_spec(found)
found.loader.exec_module(flood)
count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
for j in range(count):
    print(flood.trigger_phrase(j))
