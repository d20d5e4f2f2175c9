#!/usr/bin/env python3
"""Drives every shipped level with the autopilot (tests/app/scenarios/autopilot_levelN.json) and
with the steady drivers of the scenes tests (tests/content/scenes/drive_test.cpp: trains 0 and
9, with and without the horn), and prints, per level, each segment's time limit, the autopilot's
time and the slowest steady driver's time in it, and the XP they earned against the XP three
stars need.

With --set, rewrites the limits of the chosen levels from those runs. Each segment's limit gives
the slowest steady driver a share of slack that tightens from 32% on level 15 to 21% on level 50
(the scenes tests ask for at least 20%) and the autopilot at least 20% (its scenarios ask for
15%), rounded up to 5 s. Three stars need a little more XP than the steady driver on train 0
earns without the horn (so he gets two stars, as the scenes tests ask) and no more than any
driver earns with it.

  scripts/level_times.py [--build build/test] [--levels 15-50] [--set] [--markdown]
"""

import argparse
import concurrent.futures
import json
import math
import os
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = ROOT / "assets" / "levels"
SCENARIOS = ROOT / "tests" / "app" / "scenarios"


def slack(level):
    return 0.32 if level <= 15 else 0.32 - 0.11 * (level - 15) / 35


def steady_drives(build, levels, jobs):
    """{level: {"segments": {i: slowest s}, "horn": [XP per train], "no horn": {train: XP}}}"""
    binary = str(pathlib.Path(build) / "tests" / "content" / "scenes" / "scenes_tests")
    # The test command drives most levels on one train with the horn and the other without.
    env = dict(os.environ, ALSOFT_DRIVERS="null", STEELWAY_DRIVE_EVERY_PAIRING="1")
    listing = subprocess.run([binary, "--gtest_filter=ShippedLevels/Horn*DriveTest.*",
                              "--gtest_list_tests"], env=env, capture_output=True, text=True,
                             check=False).stdout
    tests, suite = [], ""
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif m := re.match(r"\s+(\S+)\s+# GetParam\(\) = \((\d+), \d+\)", line):
            if int(m[2]) in levels:
                tests.append(suite + m[1])

    # One process a test, as the test command runs them.
    def one(test):
        return subprocess.run([binary, "--gtest_filter=" + test], env=env, capture_output=True,
                              text=True, check=False).stdout

    runs = {}
    segment = re.compile(r"^level (\d+), train (\d+), segment (\d+): ([\d.]+) s of")
    xp = re.compile(r"^level (\d+), train (\d+), (horn|no horn): (\d+) XP")
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for out in pool.map(one, tests):
            for line in out.splitlines():
                if m := segment.match(line):
                    run = runs.setdefault(int(m[1]), {"segments": {}, "horn": [], "no horn": {}})
                    i = int(m[3])
                    run["segments"][i] = max(run["segments"].get(i, 0.0), float(m[4]))
                elif m := xp.match(line):
                    run = runs.setdefault(int(m[1]), {"segments": {}, "horn": [], "no horn": {}})
                    if m[3] == "horn":
                        run["horn"].append(int(m[4]))
                    else:
                        run["no horn"][int(m[2])] = int(m[4])
    return runs


def levels_arg(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def drive(binary, level):
    with tempfile.TemporaryDirectory() as scratch:
        report = pathlib.Path(scratch) / "report.json"
        env = dict(os.environ, ALSOFT_DRIVERS="null")
        subprocess.run([binary, "--headless", "--scenario",
                        str(SCENARIOS / f"autopilot_level{level}.json"), "--report", str(report)],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        return json.loads(report.read_text()) if report.exists() else {"ok": False}


def features(doc):
    events = doc["events"]
    count = lambda kind: sum(1 for e in events if kind in e)
    cars = sum(len(e["level_crossing"].get("road_traffic", {}).get("cars", []))
               for e in events if "level_crossing" in e)
    counts = [(count("signal"), "signal"), (count("junction"), "junction"),
              (count("level_crossing"), "crossing"), (cars, "car"), (count("ai_train"), "AI train")]
    return ", ".join(f"{n} {name}{'s' if n > 1 else ''}" for n, name in counts if n) or "-"


def route_length(doc):
    total = 0.0
    for piece in doc["route"]["pieces"]:
        (kind, body), = piece.items()
        total += body["radius_m"] * math.radians(body["angle_deg"]) if kind == "arc" else body["length_m"]
    return total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "test"))
    parser.add_argument("--levels", type=levels_arg, default=range(1, 51))
    parser.add_argument("--set", action="store_true", help="rewrite the limits from the times")
    parser.add_argument("--markdown", action="store_true", help="print the docs table")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()

    binary = str(pathlib.Path(args.build) / "app" / "steelway")
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        reports = dict(zip(args.levels, pool.map(lambda n: drive(binary, n), args.levels)))
    steady = steady_drives(args.build, args.levels, args.jobs)

    failed = False
    if args.markdown:
        print("| level | title | theme | stops | route | features | limits (s) | autopilot (s) "
              "| steady driver (s) | XP for three stars |")
        print("|---|---|---|---|---|---|---|---|---|---|")
    for level, report in reports.items():
        path = LEVELS / f"level{level}.json"
        doc = json.loads(path.read_text())
        data = doc["level_data"]
        limits = data["mf_TimeInSec"]
        stops = [s for s in report.get("snapshots", []) if s["label"].startswith("stop ")]
        complete = [s for s in report.get("snapshots", []) if s["label"] == "complete"]
        run = steady.get(level)
        if not report.get("ok") or len(stops) != data["mi_NoOfStops"] or not complete:
            print(f"level {level}: the autopilot did not finish: {report.get('error', '')}")
            failed = True
            continue
        if not run or len(run["segments"]) != data["mi_NoOfStops"] or 0 not in run["no horn"]:
            print(f"level {level}: the steady drivers did not finish")
            failed = True
            continue
        used = [limits[i] - s["run"]["mf_LevelCompleteTimer"] for i, s in enumerate(stops)]
        slowest = [run["segments"][i] for i in range(len(used))]
        xp = complete[0]["run"]["mi_XPPoint"]
        stars = complete[0]["run"]["unlockedStars"]
        if args.set:
            data["mf_TimeInSec"] = [5 * math.ceil(max(t / 0.8, s / (1 - slack(level))) / 5)
                                    for t, s in zip(used, slowest)]
            two_stars = run["no horn"][0]
            most = min([xp, two_stars / 0.86] + run["horn"])
            least = max(run["no horn"].values())
            data["_iMaximumXPToGainForRewards"] = int(most) // 10 * 10
            if data["_iMaximumXPToGainForRewards"] <= least:
                print(f"level {level}: no XP gives three stars with the horn and two without")
                failed = True
            path.write_text(json.dumps(doc, indent=2) + "\n")
            limits = data["mf_TimeInSec"]
        left = min((l - t) / l for l, t in zip(limits, used))
        steady_left = min((l - s) / l for l, s in zip(limits, slowest))
        if args.markdown:
            print(f"| {level} | {doc.get('title', '')} | {doc['theme']} | {data['mi_NoOfStops']} | "
                  f"{route_length(doc) / 1000:.1f} km | {features(doc)} | "
                  f"{' + '.join(map(str, limits))} | {' + '.join(f'{t:.0f}' for t in used)} | "
                  f"{' + '.join(f'{t:.0f}' for t in slowest)} | "
                  f"{data['_iMaximumXPToGainForRewards']} |")
        else:
            print(f"level {level:2}: limits {limits} autopilot {[round(t) for t in used]} "
                  f"(least left {left:.0%}) steady {[round(t) for t in slowest]} (least left "
                  f"{steady_left:.0%}); XP autopilot {xp}, steady with horn {run['horn']}, "
                  f"without {sorted(run['no horn'].values())}, three stars at "
                  f"{data['_iMaximumXPToGainForRewards']}; autopilot {stars} stars")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
