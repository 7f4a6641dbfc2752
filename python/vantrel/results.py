"""Back-tests: one test of a stored system (vantrel.run), the results of a folder
(vantrel.read_results), as the programs' outputs and pandas DataFrames."""

from __future__ import annotations

import json
import os
import warnings
from typing import Any, Dict, List, Mapping, Optional, Union

import pandas as pd

from vantrel import _core
from vantrel.database import PathLike, read_table
from vantrel.errors import RefusedError

Universe = Union[str, Mapping[str, Any]]
TimeFrame = Union[str, Mapping[str, Any]]

# The text and date columns of the CSV exports (docs/exports.md).
_CSV_COLUMNS = {
    "trades": (("ticker", "side", "status"), ("open_date", "close_date")),
    "transactions": (("ticker", "action"), ("date",)),
    "stocks": (("ticker", "name", "group_name"), ()),
    "groups": (("group_name",), ()),
    "years": ((), ()),
    "equity": ((), ("date",)),
}


def read_export(name: str, text: str) -> pd.DataFrame:
    """One CSV export of reportgn --csv (trades, transactions, stocks, groups, years, equity) as
    a DataFrame: its columns as written, empty fields missing, dates as timestamps."""
    texts, dates = _CSV_COLUMNS[name]
    return read_table(text, texts, dates)


class Result:
    """The results of one test.

    summary:      the object ``simrun --json`` prints for the test (for read_results, the
                  ``summary`` part of ``reportgn --json``: see read_results)
    report:       the document ``reportgn --json`` prints for these results (worked out, with
                  the DataFrames, when first asked for)
    transactions, trades, equity, stocks, groups, years:
                  the CSV exports of ``reportgn --csv`` as DataFrames (docs/exports.md)
    warnings:     the rules that can never hold, as simrun says them before a test
    """

    def __init__(self, test: Optional[Any] = None, exports: Optional[Dict[str, Any]] = None,
                 summary: Optional[Dict[str, Any]] = None) -> None:
        self._test = test
        self._exports = exports
        self.summary: Dict[str, Any] = (
            json.loads(test.summary()) if test is not None else summary or {}
        )
        self.warnings: List[str] = list(test.warnings()) if test is not None else []
        self._report: Optional[Dict[str, Any]] = None
        self._frames: Dict[str, pd.DataFrame] = {}

    def _export(self) -> Dict[str, Any]:
        # Worked out when first asked for: a test's summary is cheap, its exports are not.
        if self._exports is None:
            self._exports = self._test.exports()
        return self._exports

    @property
    def report(self) -> Dict[str, Any]:
        """The document ``reportgn --json`` prints for these results."""
        if self._report is None:
            self._report = json.loads(self._export()["report"])
        return self._report

    def csv(self, name: str) -> str:
        """The text of one CSV export (``trades``, ``transactions``, ``stocks``, ``groups``,
        ``years`` or ``equity``), byte for byte what reportgn --csv writes for these results."""
        return self._export()["csv"][name + ".csv"]

    def _frame(self, name: str) -> pd.DataFrame:
        if name not in self._frames:
            self._frames[name] = read_export(name, self.csv(name))
        return self._frames[name].copy()

    @property
    def transactions(self) -> pd.DataFrame:
        """Every trade as recorded (transactions.csv)."""
        return self._frame("transactions")

    @property
    def trades(self) -> pd.DataFrame:
        """The round trips, closed and open, in the order opened (trades.csv)."""
        return self._frame("trades")

    @property
    def equity(self) -> pd.DataFrame:
        """The account week by week: balance, S&P 500 equivalent, cash, ... (equity.csv)."""
        return self._frame("equity")

    @property
    def stocks(self) -> pd.DataFrame:
        """The tested stocks in test order (stocks.csv)."""
        return self._frame("stocks")

    @property
    def groups(self) -> pd.DataFrame:
        """The industry groups of the tested stocks (groups.csv)."""
        return self._frame("groups")

    @property
    def years(self) -> pd.DataFrame:
        """Year by year: trades closed and trades opened in each year (years.csv)."""
        return self._frame("years")

    def write(self, folder: PathLike) -> None:
        """Writes the results files (reptin*.vtd) of this test into folder, replacing the
        results there as one set: the same bytes as ``simrun`` with the same choices writes.
        Only a test made by vantrel.run can be written."""
        if self._test is None:
            raise RefusedError("these results were read from a folder; copy that folder instead")
        os.makedirs(os.fspath(folder), exist_ok=True)
        self._test.write(os.fspath(folder))

    def __repr__(self) -> str:
        s = self.summary
        return (f"vantrel.Result(system {s.get('system', s.get('number', '?'))}, "
                f"net profit {s.get('netProfit')})")


def _account_choice(account: Union[None, PathLike, Mapping[str, Any]]) -> tuple:
    if account is None:
        return "", {}
    if isinstance(account, Mapping):
        figures = dict(account)
        file = figures.pop("file", "")
        return os.fspath(file) if file else "", figures
    return os.fspath(account), {}


def run(
    path: PathLike,
    system: int,
    universe: Universe = "all",
    timeframe: TimeFrame = "span",
    account: Union[None, PathLike, Mapping[str, Any]] = None,
    settings: Optional[Mapping[str, Any]] = None,
) -> Result:
    """Runs one test of stored system number ``system`` on the database of folder ``path``, as
    ``simrun --system N ...`` does there, and returns its results (nothing is written to the
    folder; Result.write writes the results files).

    universe:  as in a sweep file: ``"all"``, ``{"tickers": ["IBM", "KO"]}``, ``{"random": 10}``
               (the Standard list), ``{"random": 10, "new": True}`` (drawn from the clock),
               ``{"random": 10, "new": True, "seed": 7}``, ``{"include-groups": [10, 20]}``,
               ``{"exclude-groups": [30]}``
    timeframe: ``"span"``, ``"except-final-year"``, ``{"from": "88-01", "to": "92-12"}`` (either
               may be left out), ``{"weeks": "1:300"}``
    account:   None (the folder's vtacct.ini, created with the defaults when missing, as simrun
               does), an account file (as ``--account FILE``; relative to the folder), or a
               mapping of figures that replace the account's: initialBalance, weeklyInvestment,
               targetInvestment, commission, borrowMode ("NONE", "UNLIMITED", "50% MARGIN"),
               borrowRate, cashRate (fractions), and optionally "file"
    settings:  None or {}: the folder's test settings (vttest.json, when there is one) hold, as
               for simrun; settings given here are not taken yet

    Refused choices raise RefusedError with simrun's message; unreadable files raise Error.
    The test runs without the interpreter's lock: tests in several threads run at once.
    """
    if settings:
        names = ", ".join(sorted(map(str, settings)))
        raise RefusedError(f"settings: unknown setting {names} (the folder's vttest.json holds the "
                           "test settings)")
    if isinstance(system, bool) or not isinstance(system, int):
        raise RefusedError(f"--system needs a system number; {system!r} is not a number")
    file, figures = _account_choice(account)
    test = _core.run(
        os.fspath(path),
        system,
        json.dumps(universe),
        json.dumps(timeframe),
        file,
        figures,
    )
    result = Result(test)
    for line in result.warnings:
        warnings.warn(line, stacklevel=2)
    return result


def read_results(path: PathLike) -> Result:
    """The results of the last test in folder ``path`` (reptin*.vtd, with the folder's database
    and systems), as reportgn reads them: the same DataFrames and report as a Result of
    vantrel.run. The results files do not keep every figure of ``simrun --json`` (the rule
    evaluations, the universe's label), so ``summary`` is the ``summary`` part of the report
    (reportgn --json). Missing or damaged results raise Error with reportgn's message."""
    exports = _core.read_results(os.fspath(path))
    return Result(exports=exports, summary=json.loads(exports["report"])["summary"])
