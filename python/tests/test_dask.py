"""The README's Dask recipe: a sweep through vantrel.sweep on a Dask LocalCluster."""

import pytest

from conftest import readme_recipe, sorted_by_run


def test_dask_recipe_gives_the_lines_of_simrun_sweep(swept, monkeypatch):
    pytest.importorskip("distributed", reason="Dask is not installed (Debian: python3-distributed)")
    folder, expected = swept
    (folder / "sweep.jsonl").unlink(missing_ok=True)
    monkeypatch.chdir(folder)
    exec(compile(readme_recipe("dask"), "README.md: the Dask recipe", "exec"), {})
    assert sorted_by_run((folder / "sweep.jsonl").read_text()) == sorted_by_run(expected)
