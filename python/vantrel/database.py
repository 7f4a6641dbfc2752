"""The market database and the stored systems of a folder."""

from __future__ import annotations

import dataclasses
import io
import os
from typing import List, Union

import pandas as pd

from vantrel import _core

PathLike = Union[str, "os.PathLike[str]"]


def read_table(text: str, text_columns: tuple = (), date_columns: tuple = ()) -> pd.DataFrame:
    """A CSV table as the suite writes it: empty fields are missing values, text columns stay
    text (a ticker "NA" or "TRUE" is a ticker), ISO dates become timestamps."""
    frame = pd.read_csv(
        io.StringIO(text),
        keep_default_na=False,
        na_values=[""],
        dtype={c: str for c in text_columns},
    )
    for column in text_columns:
        if column in frame:
            frame[column] = frame[column].fillna("")
    for column in date_columns:
        if column in frame:
            frame[column] = pd.to_datetime(frame[column], format="%Y-%m-%d")
    return frame


class Database:
    """The market database of a folder (the six files that dataload writes).

    stocks:   number, ticker, name, group_code, group_name, price_divisor (one row per stock)
    groups:   number, code, name, members (one row per industry group)
    calendar: week, date, sp500, dj_industrials, dj_transports, dj_utilities
    """

    def __init__(self, path: PathLike) -> None:
        self.path = os.fspath(path)
        tables = _core.database_tables(self.path)
        self.stocks: pd.DataFrame = read_table(tables["stocks"], ("ticker", "name", "group_name"))
        self.groups: pd.DataFrame = read_table(tables["groups"], ("name",))
        self.calendar: pd.DataFrame = read_table(tables["calendar"], (), ("date",))
        self.weeks: int = tables["weeks"]

    def weekly(self, ticker: str) -> pd.DataFrame:
        """One stock week by week, indexed by date, with the stock viewer's figures: week, high,
        low, close (split-adjusted dollars), volume (thousands of dollars), dividend (paid in
        the week, dollars), yield (percent; missing where the viewer shows NA), eps (dollars),
        pe (missing where the viewer shows dashes), capitalisation (millions of dollars).
        An unknown ticker raises RefusedError."""
        frame = read_table(_core.weekly_figures(self.path, ticker), (), ("date",))
        return frame.set_index("date")

    def __repr__(self) -> str:
        return (f"vantrel.Database({self.path!r}: {len(self.stocks)} stocks, "
                f"{len(self.groups)} groups, {self.weeks} weeks)")


@dataclasses.dataclass(frozen=True)
class Rule:
    """One rule of a stored system: its class (BUY, SELL, SELL SHORT, COVER SHORT), its place in
    the class from 1, whether it is a super rule, and its sentence."""

    rule_class: str
    place: int
    super: bool
    text: str


@dataclasses.dataclass(frozen=True)
class System:
    """A stored system: its number in the system list, title, date created and rules."""

    number: int
    title: str
    created: str
    rules: List[Rule]

    def sentences(self) -> List[str]:
        """The rules as the review listing words them, one line each."""
        return [f"{r.rule_class} {r.place}: {r.text}" for r in self.rules]


def systems(path: PathLike) -> List[System]:
    """The stored systems of a folder (sys1db.vtd, sys2db.vtd) in the order of the system
    list."""
    return [
        System(number, title, created, [Rule(*rule) for rule in rules])
        for number, title, created, rules in _core.systems(os.fspath(path))
    ]
