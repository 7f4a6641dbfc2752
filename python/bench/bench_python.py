#!/usr/bin/env python3
"""Times vantrel against the programs on the synthetic market of 500 stocks × 780 weeks with the
ten-rule benchmark system (bench/make_bench_db):

  - vantrel.run(folder, 1) in this process against the whole batch process
    `simrun --system 1 --all --quiet`;
  - vantrel.sweep of the 1,000-variant grid of bench/sweep_bench.sh with JOBS jobs against
    `simrun --sweep grid.json --jobs JOBS --quiet --out lines.jsonl` (the lines are checked to
    be the same).

The two are run alternately, RUNS times each; medians and the ratios run by run.
  cmake --preset release && cmake --build --preset release
  /usr/bin/python3 python/bench/bench_python.py [BUILD_DIR] [RUNS] [JOBS]
"""

import json
import pathlib
import resource
import statistics
import subprocess
import sys
import tempfile
import time

GRID = {
    "systems": [1],
    "vary": [
        {"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 44,
         "step": 1},
        {"system": 1, "class": "BUY", "rule": 2, "field": "value", "from": 1, "to": 25,
         "step": 1},
    ],
    "rank": "-netProfit",
}


def cpu_seconds() -> float:
    """CPU time (user + system) of this process's threads and of its finished children."""
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def timed(action, cpu: list) -> float:
    start, start_cpu = time.perf_counter(), cpu_seconds()
    action()
    cpu.append(cpu_seconds() - start_cpu)
    return time.perf_counter() - start


def report(name: str, ours: list, theirs: list, cpu_ours: list, cpu_theirs: list) -> None:
    ratios = [a / b for a, b in zip(ours, theirs)]
    cpu_ratios = [a / b for a, b in zip(cpu_ours, cpu_theirs)]
    print(f"{name}: vantrel {statistics.median(ours):.4f} s, program "
          f"{statistics.median(theirs):.4f} s (wall, medians of {len(ours)}); ratio median "
          f"{statistics.median(ratios):.3f}, min {min(ratios):.3f}, max {max(ratios):.3f}; "
          f"CPU {statistics.median(cpu_ours):.3f} s against {statistics.median(cpu_theirs):.3f} s,"
          f" ratio median {statistics.median(cpu_ratios):.3f}")


def main() -> int:
    build = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/release").resolve()
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    sys.path.insert(0, str(build / "python" / "package"))
    import vantrel

    simrun = str(build / "simrun" / "simrun")
    with tempfile.TemporaryDirectory() as work:
        folder = pathlib.Path(work)
        subprocess.run([str(build / "bench" / "make_bench_db"), work, "500", "780"], check=True)
        (folder / "grid.json").write_text(json.dumps(GRID))

        def batch():
            subprocess.run([simrun, "--system", "1", "--all", "--quiet"], cwd=work, check=True,
                           stdout=subprocess.DEVNULL)

        batch()  # the account file, the page cache
        first = vantrel.run(work, 1)
        single_ours, single_theirs, cpu_ours, cpu_theirs = [], [], [], []
        for _ in range(max(runs, 20)):
            single_theirs.append(timed(batch, cpu_theirs))
            single_ours.append(timed(lambda: vantrel.run(work, 1), cpu_ours))
        report("one test (500 x 780, every stock)", single_ours, single_theirs, cpu_ours,
               cpu_theirs)
        print(f"  {first.summary['transactions']} transactions, "
              f"{first.summary['ruleEvaluations']} rule evaluations")

        def sweep_program():
            subprocess.run([simrun, "--sweep", "grid.json", "--jobs", str(jobs), "--quiet",
                            "--out", "lines.jsonl"], cwd=work, check=True)

        lines = {}

        def sweep_ours():
            lines["ours"] = vantrel.sweep(GRID, jobs=jobs, folder=work)
            lines["ours"].lines  # the whole sweep

        sweep_mine, sweep_theirs, cpu_ours, cpu_theirs = [], [], [], []
        for _ in range(runs):
            sweep_theirs.append(timed(sweep_program, cpu_theirs))
            sweep_mine.append(timed(sweep_ours, cpu_ours))
        assert lines["ours"].text() == (folder / "lines.jsonl").read_text()
        report(f"sweep of {len(lines['ours'])} tests, {jobs} jobs", sweep_mine, sweep_theirs,
               cpu_ours, cpu_theirs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
