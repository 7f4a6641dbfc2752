#!/usr/bin/env python3
"""Writes the seed corpus of the file-reading fuzz targets (run from this folder)."""
import json
import os
import struct
import zlib


def account(initial=25000.0, mode=0):
    text = {0: "NONE", 1: "UNLIMITED", 2: "50% MARGIN"}[mode].ljust(15).encode()
    return struct.pack("<5f", initial, 0.0, 3000.0, 32000.0, 30.0) + text + struct.pack(
        "<h2f", mode, 0.07, 0.06)


def summary(mode, first, last, closed):
    head = struct.pack("<h", 1) + account() + struct.pack("<3hf", mode, first, last, closed)
    return head + bytes(133 - len(head))


def trade(week, position, action, profit=0.0, open_week=0):
    return struct.pack("<4h4fhf", week, position, action, 100, 10.0, profit,
                       1000.0 if action in (2, 4) else 0.0, 25000.0, open_week, 30.0)


def weeks(first, last):
    return b"".join(struct.pack("<h6fh", w, 25000.0, 25000.0, 25000.0, 0, 0, 0, 0)
                    for w in range(first - 1, last + 1))


def framed(*parts):
    out = b""
    for p in parts:
        out += struct.pack("<H", 0xFFFF) if p is None else struct.pack("<H", len(p)) + p
    return out


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def manifest(members):
    """reptin.crc: a line "NAME SIZE CRC" for each member present."""
    return "".join(f"{name} {len(data)} {zlib.crc32(data):08x}\n"
                   for name, data in members if data is not None).encode()


listed = [trade(3, 1, 1), trade(4, 2, 3), trade(6, 1, 2, 480.0, 3), trade(10, 2, 4, -520.0, 4),
          trade(59, 3, 1)]
write("results_set", "list_test", framed(summary(1, 2, 60, -40.0), b"".join(listed),
                                         struct.pack("<3h", 3, 1, 4), weeks(2, 60)))
list_members = [("reptin2.vtd", b"".join(listed)), ("reptin3.vtd", struct.pack("<3h", 3, 1, 4)),
                ("reptin4.vtd", weeks(2, 60)), ("reptin.vtd", summary(1, 2, 60, -40.0))]
write("results_set", "list_test_with_manifest",
      framed(summary(1, 2, 60, -40.0), b"".join(listed), struct.pack("<3h", 3, 1, 4),
             weeks(2, 60), None, manifest(list_members)))
write("results_set", "manifest_of_another_list",
      framed(summary(1, 2, 60, -40.0), b"".join(listed), struct.pack("<3h", 3, 1, 5),
             weeks(2, 60), None, manifest(list_members)))
write("results_set", "all_stocks_no_series",
      framed(summary(0, 5, 40, 0.0), trade(7, 6, 3), None, None))
write("results_set", "no_trades", framed(summary(0, 2, 1, 0.0), b"", None, weeks(2, 1)))
write("results_set", "no_test", framed(b"", b"", struct.pack("<h", 2), None))

write("settings_files", "default_account", account())
write("settings_files", "margin_account", account(1e6, 2))
write("settings_files", "config", struct.pack("<22h", 9, 64, 16, 1, 639, 349, 80, 25, 11, 1, 11,
                                              6, 14, 0, 14, 6, 11, 1, 3, 0, 11, 0)
      + b" " * 25 + bytes(2) + struct.pack("<h", 1))
write("settings_files", "text", "root:x:0:0:root:/root:/bin/bash\n")

write("sweep_file", "grid", json.dumps({
    "systems": [1, 2],
    "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [5, 10, 20]},
             {"system": 1, "class": "SELL", "rule": 2, "field": "value",
              "from": -20, "to": -4, "step": 4}],
    "universes": ["all", {"tickers": ["IBM", "KO"]}, {"random": 10},
                  {"random": 10, "new": True, "seed": 7}, {"include-groups": [10, 20]},
                  {"exclude-groups": [30]}],
    "timeframes": ["span", "except-final-year", {"from": "88-01", "to": "92-12"},
                   {"weeks": "1:300"}],
    "account": "vtacct.ini", "rank": "-netProfit"}))
write("sweep_file", "smallest", '{"systems": [1]}')
write("sweep_file", "walk_forward", json.dumps({
    "systems": [1], "vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "lag",
                              "values": [0, 1, 2]}],
    "universes": [{"random": 5}], "timeframes": [{"weeks": "20:400"}], "rank": "sharpeRatio"}))
