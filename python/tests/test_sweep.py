"""vantrel.sweep against simrun --sweep."""

import _thread
import concurrent.futures
import json
import threading

import pytest

import vantrel
from conftest import GRID, run_program

def test_sweep_in_threads_is_simrun_sweep(swept):
    folder, expected = swept
    from_dict = vantrel.sweep(GRID, jobs=3, folder=folder)
    assert from_dict.text() == expected
    assert len(from_dict) == 60 and from_dict.failed == 0
    assert [line["run"] for line in from_dict] == list(range(1, 61))
    # Taken as they come: the first lines before the whole sweep has run.
    running = vantrel.sweep(GRID, jobs=2, folder=folder)
    first = next(iter(running))
    assert first["run"] == 1 and "result" in first
    assert [line["run"] for line in running] == list(range(1, 61))
    assert running.text() == expected
    # A path is read as simrun reads it, relative to the current directory.
    assert vantrel.sweep(folder / "grid.json", jobs=1, folder=folder).text() == expected


def test_sweep_in_shards_on_an_executor_is_simrun_sweep(swept):
    folder, expected = swept
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        sharded = vantrel.sweep(GRID, executor=pool, shards=7, folder=folder)
    assert sharded.text() == expected


def test_frame_holds_every_test_and_its_figures(swept):
    folder, expected = swept
    lines = [json.loads(line) for line in expected.splitlines()]
    frame = vantrel.sweep(GRID, jobs=2, folder=folder).frame()
    assert list(frame.index) == list(range(1, 61))
    assert frame.loc[1, "BUY 1 length"] == 5 and frame.loc[60, "SELL 1 value"] == -12
    assert frame["netProfit"].tolist() == [line["result"]["netProfit"] for line in lines]
    assert frame["risk.sharpe"].tolist() == [line["result"]["risk"]["sharpe"] for line in lines]
    assert frame.loc[3, "universe"] == json.dumps({"random": 6, "new": True, "seed": 7})
    assert frame.loc[3, "result.universe"] == "6 RANDOM"


def test_one_line_of_the_sweep_is_vantrel_run(swept):
    folder, expected = swept
    lines = [json.loads(line) for line in expected.splitlines()]
    # System 1 as stored (its BUY average is 10 weeks) on the seeded New list, whole span.
    line = next(x for x in lines if x["system"] == 1 and x["variant"] == {"BUY 1 length": 10}
                and x["universe"] != {"random": 10} and x["timeframe"] == "span")
    result = vantrel.run(folder, 1, {"random": 6, "new": True, "seed": 7}, "span")
    assert result.summary == line["result"]


@pytest.mark.parametrize("change", [
    {"vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "height", "values": [1]}]},
    {"vary": [{"system": 1, "class": "BUY", "rule": 4, "field": "length", "values": [5]}]},
    {"vary": [{"system": 1, "class": "BUY", "rule": 1, "field": "length", "values": [1000]}]},
    {"systems": [3]},
    {"rank": "-happiness"},
    {"universes": [{"tickers": ["NOSUCH"]}]},
])
def test_bad_sweep_files_are_refused_with_simruns_message(swept, tmp_path, change):
    folder, _ = swept
    grid = dict(GRID, **change)
    (folder / "bad.json").write_text(json.dumps(grid))
    done = run_program(folder, "simrun", "--sweep", "bad.json", "--quiet", check=False)
    assert done.returncode == 2
    message = done.stderr.strip().removeprefix("simrun: ")
    with pytest.raises(vantrel.RefusedError) as refused:
        vantrel.sweep(folder / "bad.json", folder=folder)
    # The path as given names the file, as simrun names it.
    assert str(refused.value) == message.replace("bad.json", str(folder / "bad.json"), 1)
    with pytest.raises(vantrel.RefusedError) as refused:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            vantrel.sweep(grid, executor=pool, folder=folder)
    assert str(refused.value) == message.removeprefix("bad.json: ")


def test_a_new_list_without_a_seed_is_refused_for_shards(swept):
    folder, _ = swept
    grid = dict(GRID, universes=[{"random": 5, "new": True}])
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        with pytest.raises(vantrel.RefusedError, match="needs a \"seed\""):
            vantrel.sweep(grid, executor=pool, shards=2, folder=folder)


def test_ctrl_c_stops_a_running_sweep(swept):
    folder, _ = swept
    # Far more tests than run before the interruption (9,800).
    grid = dict(GRID, systems=[1], universes=["all"], timeframes=["span"], vary=[
        {"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 200,
         "step": 1},
        {"system": 1, "class": "SELL", "rule": 2, "field": "value", "from": 1, "to": 50,
         "step": 1}])
    timer = threading.Timer(1.0, _thread.interrupt_main)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            sweep = vantrel.sweep(grid, jobs=2, folder=folder)
            for line in sweep:
                assert line["run"] < 9800
        assert sweep._source is None  # stopped
    finally:
        timer.cancel()
