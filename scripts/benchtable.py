"""The table of scripts/bench.sh from the files its programs left behind.

Usage: benchtable.py MARKDOWN LOGDIR PROGRAM...

For each program, LOGDIR/PROGRAM.ratios (written by bench/ratioreporter.h,
absent for a program without one) gives its ours-and-peer pairs, and
LOGDIR/PROGRAM.json (Google Benchmark's JSON output) every run; a run named in
no pair is listed alone, with its time and counters.
"""
import json
import os
import sys

STANDARD_KEYS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "label",
    "error_occurred", "error_message", "aggregate_name", "aggregate_unit",
}


def pairingname(name):
    for tail in ("/manual_time", "/real_time"):
        name = name.replace(tail, "")
    return name


def number(value):
    """Three significant figures, with an SI prefix from 10,000 up and below 0.01."""
    magnitude = abs(value)
    scale, prefix = 1, ""
    if magnitude >= 1e4:
        scale, prefix = next((s, p) for s, p in ((1e12, "T"), (1e9, "G"), (1e6, "M"), (1e3, "k")) if magnitude >= s)
    elif 0 < magnitude < 1e-2:
        scale, prefix = next(((s, p) for s, p in ((1e-3, "m"), (1e-6, "u"), (1e-9, "n")) if magnitude >= s),
                             (1e-12, "p"))
    scaled = value / scale
    digits = 0 if abs(scaled) >= 100 else 1 if abs(scaled) >= 10 else 2
    return f"{scaled:.{digits}f}{prefix}"


TIMEUNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def measure(value, unit):
    """A value with its unit: "12.3 us", "7.01M triangles/s"; times in the unit
    that puts them between 1 and 1000."""
    if unit in TIMEUNITS:
        seconds = value * TIMEUNITS[unit]
        unit = next((u for u in ("s", "ms", "us") if seconds >= TIMEUNITS[u]), "ns")
        value = seconds / TIMEUNITS[unit]
    return f"{number(value)} {unit}"


def peerlabel(ours, peer):
    """The peer's name without the arguments it shares with ours."""
    cut = len(peer)
    while cut > 0 and ours.endswith(peer[cut - 1:]):
        cut -= 1
    slash = peer.find("/", cut)
    return peer[:slash] if slash >= 0 else peer


def pairs(path):
    if not os.path.exists(path):
        return []
    rows = []
    with open(path) as lines:
        for line in lines:
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 6:
                continue
            ours, peer, unit, oursvalue, peervalue, ratio = fields
            rows.append((ours, peer, unit, float(oursvalue), None if peervalue == "-" else float(peervalue), ratio))
    return rows


def solos(path, named):
    """Runs named in no pair: their last iteration's time and counters."""
    if not os.path.exists(path):
        return []
    with open(path) as text:
        runs = json.load(text).get("benchmarks", [])
    last = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        name = pairingname(run["name"])
        if name not in named:
            last[name] = run
    rows = []
    for name, run in last.items():
        shown = [measure(run["real_time"], run["time_unit"])]
        for key, value in run.items():
            if key in STANDARD_KEYS or not isinstance(value, (int, float)):
                continue
            shown.append(measure(value, key.replace("_per_second", "/s")))
        rows.append((name, ", ".join(shown), "-", "-"))
    return rows


def main():
    markdown = sys.argv[1] == "1"
    logs = sys.argv[2]
    table = []  # (program, case, ours, peer, ratio)
    for program in sys.argv[3:]:
        found = pairs(os.path.join(logs, program + ".ratios"))
        named = {p[0] for p in found} | {p[1] for p in found}
        compared = {p[0] for p in found if p[4] is not None}
        alone = set()
        for ours, peer, unit, oursvalue, peervalue, ratio in found:
            label = peerlabel(ours, peer)
            if peervalue is not None:
                table.append((program, ours, measure(oursvalue, unit), f"{label}: {measure(peervalue, unit)}", ratio))
            elif not markdown:
                table.append((program, ours, measure(oursvalue, unit), f"{label}: not run", ratio))
            elif ours not in compared and ours not in alone:
                # The README's table leaves out peers that were not run (a case
                # the peer has no variant for, or one filtered out), but keeps
                # a case that would otherwise vanish, alone.
                alone.add(ours)
                table.append((program, ours, measure(oursvalue, unit), "-", "-"))
        for case, shown, peer, ratio in solos(os.path.join(logs, program + ".json"), named):
            table.append((program, case, shown, peer, ratio))

    header = ("case", "ours", "peer", "ratio")
    if markdown:
        print("| " + " | ".join(header) + " |")
        print("|---|---|---|---:|")
        program = None
        for row in table:
            if row[0] != program:
                program = row[0]
                print(f"| **{program}** | | | |")
            print("| " + " | ".join(cell.replace("|", "\\|") for cell in row[1:]) + " |")
        return
    widths = [max([len(header[i])] + [len(row[i + 1]) + (2 if i == 0 else 0) for row in table]) for i in range(3)]
    print(f"{header[0]:<{widths[0]}}  {header[1]:<{widths[1]}}  {header[2]:<{widths[2]}}  {header[3]}")
    program = None
    for row in table:
        if row[0] != program:
            program = row[0]
            print(program)
        print(f"  {row[1]:<{widths[0] - 2}}  {row[2]:<{widths[1]}}  {row[3]:<{widths[2]}}  {row[4]}")


if __name__ == "__main__":
    main()
