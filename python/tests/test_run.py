"""vantrel.run and vantrel.read_results against the batch run and the exports of the programs."""

import concurrent.futures
import json
import math

import pandas as pd
import pytest

import vantrel
from conftest import ROOT, copy_folder, results_files, run_program, simrun_json
from vantrel.results import read_export

# The same choices as run() arguments and as simrun options.
CHOICES = [
    (1, "all", "span", ["--all", "--span"]),
    (2, {"random": 10}, {"from": "88-01", "to": "92-12"},
     ["--random", "10", "--from", "88-01", "--to", "92-12"]),
    (1, {"tickers": ["IBM", "KO", "XOM"]}, {"weeks": "100:500"},
     ["--tickers", "IBM,KO,XOM", "--weeks", "100:500"]),
    (2, {"include-groups": [10, 45]}, "except-final-year",
     ["--include-groups", "10,45", "--except-final-year"]),
]

EXPORTS = ["trades", "transactions", "stocks", "groups", "years", "equity"]


@pytest.mark.parametrize("system, universe, timeframe, options", CHOICES)
def test_run_is_the_batch_run(classic, tmp_path, system, universe, timeframe, options):
    batch = copy_folder(classic, tmp_path / "batch")
    summary = simrun_json(batch, "--system", system, *options)
    run_program(batch, "reportgn", "--csv", "csv")
    report = json.loads(run_program(batch, "reportgn", "--json").stdout)

    result = vantrel.run(copy_folder(classic, tmp_path / "py"), system, universe, timeframe)

    # The summary field for field, and the results files byte for byte.
    assert result.summary == summary
    assert result.summary["transactions"] > 0
    result.write(tmp_path / "written")
    written = results_files(tmp_path / "written")
    assert written == results_files(batch)
    assert {"reptin.vtd", "reptin2.vtd", "reptin4.vtd", "reptsys.vtd"} <= set(written)
    # The exports of the same results: reportgn --json, every CSV file and its DataFrame.
    assert result.report == report
    for name in EXPORTS:
        text = (batch / "csv" / f"{name}.csv").read_text()
        assert result.csv(name) == text
        expected = pd.read_csv(batch / "csv" / f"{name}.csv", keep_default_na=False,
                               na_values=[""], dtype={"ticker": str})
        frame = getattr(result, name)
        assert list(frame.columns) == list(expected.columns)
        for column in frame.columns:
            if pd.api.types.is_datetime64_any_dtype(frame[column]):
                got = frame[column].dt.strftime("%Y-%m-%d").fillna("")
                pd.testing.assert_series_equal(got, expected[column].fillna(""),
                                               check_names=False)
            else:
                pd.testing.assert_series_equal(frame[column], expected[column])


def test_read_results_is_what_reportgn_reads(folder):
    simrun_json(folder, "--system", 2, "--random", 12)
    run_program(folder, "reportgn", "--csv", "csv")
    report = json.loads(run_program(folder, "reportgn", "--json").stdout)
    result = vantrel.read_results(folder)
    assert result.report == report
    assert result.summary == report["summary"]
    for name in EXPORTS:
        assert result.csv(name) == (folder / "csv" / f"{name}.csv").read_text()
        pd.testing.assert_frame_equal(getattr(result, name),
                                      read_export(name, result.csv(name)))
    with pytest.raises(vantrel.RefusedError):
        result.write(folder / "elsewhere")


def test_a_ticker_named_like_a_missing_value_stays_text():
    frame = read_export("stocks", "position,stock,ticker,name,group_code,group_name,trades,"
                        "net_profit\n1,7,NA,North American,10,Energy,0,0\n2,8,TRUE,T,10,,1,2\n")
    assert frame["ticker"].tolist() == ["NA", "TRUE"]
    assert frame["group_name"].tolist() == ["Energy", ""]


def simrun_refusal(folder, *args):
    done = run_program(folder, "simrun", *args, "--quiet", check=False)
    assert done.returncode == 2, done.stderr
    return done.stderr.strip().removeprefix("simrun: ")


@pytest.mark.parametrize("arguments, options", [
    ({"system": 9}, ["--system", "9", "--all"]),
    ({"system": 0}, ["--system", "0", "--all"]),
    ({"system": 1, "universe": {"tickers": ["IBM", "NOSUCH"]}},
     ["--system", "1", "--tickers", "IBM,NOSUCH"]),
    ({"system": 1, "universe": {"random": 500}}, ["--system", "1", "--random", "500"]),
    ({"system": 1, "universe": {"random": 0}}, ["--system", "1", "--random", "0"]),
    ({"system": 1, "universe": {"include-groups": [99]}},
     ["--system", "1", "--include-groups", "99"]),
    ({"system": 1, "timeframe": {"weeks": "500:100"}}, ["--system", "1", "--weeks", "500:100"]),
    ({"system": 1, "timeframe": {"from": "2005-01"}}, ["--system", "1", "--from", "2005-01"]),
    ({"system": 1, "timeframe": {"from": "88-13"}}, ["--system", "1", "--from", "88-13"]),
    ({"system": 1, "timeframe": {"from": "92-01", "to": "88-01"}},
     ["--system", "1", "--from", "92-01", "--to", "88-01"]),
    ({"system": 1, "account": "missing.ini"}, ["--system", "1", "--account", "missing.ini"]),
])
def test_refusals_have_the_batch_runs_messages(folder, arguments, options):
    with pytest.raises(vantrel.RefusedError) as refused:
        vantrel.run(folder, **arguments)
    assert str(refused.value) == simrun_refusal(folder, *options)
    assert not list(folder.glob("reptin*"))


def test_errors_before_anything_runs(folder, tmp_path):
    empty = tmp_path / "empty"
    empty.mkdir()
    (empty / "sys1db.vtd").write_bytes((folder / "sys1db.vtd").read_bytes())
    (empty / "sys2db.vtd").write_bytes((folder / "sys2db.vtd").read_bytes())
    with pytest.raises(vantrel.Error) as missing:
        vantrel.run(empty, 1)
    assert not isinstance(missing.value, vantrel.RefusedError)
    assert str(missing.value) == simrun_refusal(empty, "--system", "1")
    assert "the market database is not installed" in str(missing.value)
    with pytest.raises(vantrel.Error, match="not installed"):
        vantrel.Database(empty)
    with pytest.raises(vantrel.Error, match="No systems tested"):
        vantrel.read_results(folder)
    for universe in ["every", {"random": "ten"}, {"tickers": []}, {"random": 3, "seed": 1}]:
        with pytest.raises(vantrel.RefusedError, match="^universe: "):
            vantrel.run(folder, 1, universe=universe)
    for timeframe in ["all", {"weeks": 7}, {"from": "88-01", "until": "89-01"}]:
        with pytest.raises(vantrel.RefusedError, match="^timeframe: "):
            vantrel.run(folder, 1, timeframe=timeframe)
    with pytest.raises(vantrel.RefusedError, match="settings"):
        vantrel.run(folder, 1, settings={"pause": True})
    with pytest.raises(vantrel.RefusedError, match="borrowMode"):
        vantrel.run(folder, 1, account={"borrowMode": "SOME"})


def test_account_figures_replace_the_files(folder):
    simrun_json(folder, "--system", 1, "--random", 8)  # creates vtacct.ini with the defaults
    account = {"initialBalance": 100000, "commission": 10, "borrowMode": "50% MARGIN"}
    result = vantrel.run(folder, 1, {"random": 8}, account=account)
    tested = result.report["test"]["account"]
    assert tested["initialBalance"] == 100000
    assert tested["commission"] == 10
    assert tested["borrowText"] == "50% MARGIN"
    assert tested["targetInvestment"] == 3000  # the file's, kept


def test_tests_in_two_threads_at_once_equal_one_after_another(classic, tmp_path):
    work = copy_folder(classic, tmp_path / "work")
    choices = [(1 + i % 2, {"random": 5 + i}, "span") for i in range(8)]

    def one(choice):
        r = vantrel.run(work, *choice)
        return r.summary, r.csv("transactions"), r.csv("equity")

    alone = [one(c) for c in choices]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        together = list(pool.map(one, choices))
    assert together == alone


def test_database_tables_and_weekly_figures(classic):
    db = vantrel.Database(classic)
    assert len(db.stocks) == (classic / "stklst.vtd").stat().st_size // 57
    assert db.stocks["number"].tolist() == list(range(1, len(db.stocks) + 1))
    assert len(db.calendar) == db.weeks
    assert db.calendar["date"].is_monotonic_increasing
    ibm = db.weekly("IBM")
    assert list(ibm.columns) == ["week", "high", "low", "close", "volume", "dividend", "yield",
                                 "eps", "pe", "capitalisation"]
    assert len(ibm) == db.weeks
    assert (ibm.index == db.calendar["date"]).all()
    assert ibm["yield"].iloc[:39].isna().all() and ibm["yield"].iloc[39:].notna().any()
    assert (ibm["low"] <= ibm["close"]).all() and (ibm["close"] <= ibm["high"]).all()
    assert ibm["pe"].isna().tolist() == (ibm["eps"] <= 0).tolist()
    with pytest.raises(vantrel.RefusedError, match="unknown ticker NOSUCH"):
        db.weekly("NOSUCH")


def test_systems_are_the_ones_the_reports_show(folder):
    simrun_json(folder, "--system", 2, "--random", 3)
    report = json.loads(run_program(folder, "reportgn", "--json").stdout)
    systems = vantrel.systems(folder)
    assert [s.number for s in systems] == [1, 2]
    second = systems[1]
    assert second.title == report["system"]["title"]
    assert [(r.rule_class, r.super, r.text) for r in second.rules] == [
        (r["class"], r["super"], r["text"]) for r in report["system"]["rules"]]
    assert second.sentences()[1].startswith("SELL 1: Take LOSS")


def shown_figure(text):
    """A figure as the viewer shows it: its value and the half of its last shown digit's unit,
    or None for NA and dashes."""
    if text in ("NA", "----"):
        return None
    scale = 1.0
    if text.endswith("%"):
        text = text[:-1]
    if text.endswith("M"):
        text, scale = text[:-1], 1e6
    decimals = len(text.split(".")[1]) if "." in text else 0
    return float(text) * scale, 0.5 * 10 ** -decimals * scale


def test_weekly_figures_are_the_stock_viewers(tmp_path):
    # The golden pages of the stock viewer, on the modern sample (prices as traded, with
    # dividends and splits), against weekly() figure by figure within what the page rounds.
    modern = tmp_path / "modern"
    run_program(tmp_path, "dataload", "import", ROOT / "sample" / "modern", "--into", modern)
    weekly = vantrel.Database(modern).weekly("AMZN")
    by_date = {d.strftime("%d-%b-%y").upper(): row for d, row in weekly.iterrows()}
    columns = ["high", "low", "close", "volume", "dividend", "yield", "eps", "pe",
               "capitalisation"]
    compared = 0
    golden = ROOT / "mainmenu" / "tests" / "golden" / "viewers"
    for page in sorted(golden.glob("modern_stock_AMZN_*.txt")):
        for line in page.read_text().splitlines()[2:]:
            fields = line.split("|")[0].split()
            if len(fields) != 10 or fields[0] not in by_date:
                continue
            row = by_date[fields[0]]
            for column, text in zip(columns, fields[1:]):
                shown = shown_figure(text)
                if shown is None:
                    assert math.isnan(row[column]), (fields[0], column)
                    continue
                value, half = shown
                assert abs(row[column] - value) <= half * 1.001 + 1e-9, (fields[0], column, text)
                compared += 1
    assert compared > 300
