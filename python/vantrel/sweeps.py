"""Sweeps: every combination of stored systems (and variants of their rule fields), universes
and time frames of a sweep file (docs/sweep-file.md), as simrun --sweep runs it."""

from __future__ import annotations

import json
import os
import warnings
from typing import Any, Callable, Dict, Iterator, List, Mapping, Optional, Union

import pandas as pd

from vantrel import _core
from vantrel.database import PathLike

Spec = Union[PathLike, Mapping[str, Any]]

# The shards an executor is given when neither shards nor jobs say how many.
_DEFAULT_SHARDS = 8


class Sweep:
    """The lines of a sweep, in run order: one object per test with ``run``, ``system``,
    ``variant``, ``universe``, ``timeframe`` and ``result`` (exactly what ``simrun --json``
    prints for that test) or ``error``.

    Iterating yields the objects as the tests finish (a sweep in this process runs while it is
    iterated, and Ctrl-C stops it); ``lines`` holds them as JSON text, byte for byte the lines
    of ``simrun --sweep``; ``frame()`` is one DataFrame. Both wait for the whole sweep."""

    def __init__(self, source: Iterator[str], failed: Callable[[], int],
                 stop: Optional[Callable[[], None]] = None) -> None:
        self._source: Optional[Iterator[str]] = source
        self._failed = failed
        self._stop = stop
        self._lines: List[str] = []

    def _take(self) -> Optional[str]:
        """The next line from the running sweep, None at its end."""
        if self._source is None:
            return None
        try:
            line = next(self._source)
        except StopIteration:
            self._source = None
            failed = self._failed()
            if failed:
                warnings.warn(f"{failed} of {len(self._lines)} tests could not run "
                              "(see their \"error\")", stacklevel=3)
            return None
        except BaseException:
            # Ctrl-C, or an error of the sweep: the tests still running are stopped.
            self.close()
            raise
        self._lines.append(line)
        return line

    def close(self) -> None:
        """Stops the sweep: no more tests are started (the lines so far stay)."""
        if self._stop is not None:
            self._stop()
        self._source = None

    @property
    def lines(self) -> List[str]:
        """Every line as JSON text, in run order (waits for the whole sweep)."""
        while self._take() is not None:
            pass
        return self._lines

    @property
    def failed(self) -> int:
        """The tests that could not run (their line holds ``error``); waits for the sweep."""
        self.lines
        return self._failed()

    def __iter__(self) -> Iterator[Dict[str, Any]]:
        at = 0
        while True:
            if at < len(self._lines):
                line = self._lines[at]
            else:
                line = self._take()
                if line is None:
                    return
            at += 1
            yield json.loads(line)

    def __len__(self) -> int:
        return len(self.lines)

    def __del__(self) -> None:
        if getattr(self, "_source", None) is not None:
            self.close()

    def text(self) -> str:
        """The output of ``simrun --sweep``: the lines, each ended by a line feed."""
        return "".join(line + "\n" for line in self.lines)

    def frame(self) -> pd.DataFrame:
        """One row per test, indexed by run: the system, each varied field (``BUY 1 length``),
        the universe and time frame as written, and every figure of the result (the risk
        statistics as ``risk.sharpe`` and so on; a figure whose name the line already uses, such
        as the universe's label, as ``result.universe``)."""
        rows = []
        for line in self:
            row: Dict[str, Any] = {"run": line["run"], "system": line["system"]}
            row.update(line["variant"])
            row["universe"] = json.dumps(line["universe"])
            row["timeframe"] = json.dumps(line["timeframe"])
            if "error" in line:
                row["error"] = line["error"]
            for key, value in line.get("result", {}).items():
                if key in row:
                    key = f"result.{key}"
                if isinstance(value, dict):
                    for inner, figure in value.items():
                        if not isinstance(figure, (dict, list)):
                            row[f"{key}.{inner}"] = figure
                else:
                    row[key] = value
            rows.append(row)
        return pd.DataFrame(rows).set_index("run") if rows else pd.DataFrame()

    def __repr__(self) -> str:
        if self._source is not None:
            return f"vantrel.Sweep(running, {len(self._lines)} tests so far)"
        return f"vantrel.Sweep({len(self._lines)} tests, {self._failed()} failed)"


def _spec_text(spec: Spec) -> tuple:
    if isinstance(spec, Mapping):
        return json.dumps(spec), ""
    name = os.fspath(spec)
    with open(name, encoding="utf-8") as f:
        return f.read(), name


def run_shard(folder: str, text: str, name: str, jobs: int, index: int, count: int) -> tuple:
    """Shard index of count of a sweep: its lines and the count of its failed tests. What an
    executor's workers run (it needs only vantrel importable there and the same folder)."""
    lines, failed = _core.sweep(folder, text, name, jobs, index, count)
    return list(lines), int(failed)


def sweep(
    spec: Spec,
    jobs: Optional[int] = None,
    executor: Optional[Any] = None,
    *,
    folder: Optional[PathLike] = None,
    shards: Optional[int] = None,
) -> Sweep:
    """Runs a sweep: ``spec`` is the sweep file's contract as a dict, or the path of a sweep
    file; its systems, database and account are those of ``folder`` (default: the current
    directory, as for simrun).

    Without an executor the tests run in this process on ``jobs`` C++ threads (default: every
    core), without the interpreter's lock: they start at once, in the background, and the
    returned Sweep yields each line as soon as it and every line before it are done. With an
    executor (anything with
    ``submit(fn, *args)`` returning futures: ``concurrent.futures`` pools, a Dask distributed
    ``Client``) the sweep is cut into ``shards`` consecutive shards (default: ``jobs``, else 8),
    each run by the executor as ``simrun --sweep --shard K/N`` would run it; sweep returns once
    every shard has ended, their lines joined in shard order, which is run order. Either way the lines are those of one ``simrun
    --sweep``.

    A bad sweep file raises RefusedError with simrun's message, before anything runs. Tests that
    could not run keep their ``error`` line and are counted in ``failed`` (with a warning)."""
    text, name = _spec_text(spec)
    where = os.path.abspath(os.fspath(folder) if folder is not None else os.getcwd())
    if executor is None:
        # Refused here, before the first test; the tests run while the lines are taken.
        stream = _core.SweepStream(where, text, name, jobs or 0)
        return Sweep(_stream_lines(stream), stream.failed, stream.stop)
    count = shards or jobs or _DEFAULT_SHARDS
    _core.count_sweep_tests(where, text, name, count)  # refused before any shard is handed out
    futures = [
        executor.submit(run_shard, where, text, name, 1, k, count) for k in range(1, count + 1)
    ]
    # Gathered before returning, so that the executor may be shut down at once.
    lines: List[str] = []
    failed = 0
    try:
        for future in futures:
            shard_lines, shard_failed = future.result()
            lines.extend(shard_lines)
            failed += shard_failed
    except BaseException:
        for future in futures:
            future.cancel()
        raise
    done = Sweep(iter(lines), lambda: failed)
    done.lines  # taken now: the warning for failed tests comes from here
    return done


def _stream_lines(stream: Any) -> Iterator[str]:
    # A tenth of a second at most between looks, so that Ctrl-C is seen while a test runs.
    while True:
        state, line = stream.take(100)
        if state == 0:
            yield line
        elif state == 2:
            return
