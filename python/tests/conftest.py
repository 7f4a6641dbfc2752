"""Fixtures of the vantrel tests: the classic sample imported by dataload into a folder of its
own with two systems built by rulebild (as tools/start.sh builds them), and the programs of the
build (found on the PATH, which the CTest entry sets)."""

import json
import os
import pathlib
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SAMPLE = ROOT / "sample" / "classic"

# The two example systems of tools/start.sh, typed into rulebild.
SYSTEM_KEYS = [
    "1" "111132U10{Enter}11{Enter}" "211132D10{Enter}11{Enter}" "26426{Enter}11{Enter}"
    "5Moving average crossover, 26-week limit{Enter}",
    "1" "11121H52{Enter}11{Enter}" "26128{Enter}11{Enter}" "26426{Enter}11{Enter}"
    "5New 52-week high, 8% stop loss{Enter}",
]


# 60 tests: (10 variants of system 1 + 5 of system 2) × 2 universes × 2 time frames.
GRID = {
    "systems": [1, 2],
    "vary": [
        {"system": 1, "class": "BUY", "rule": 1, "field": "length", "from": 5, "to": 14,
         "step": 1},
        {"system": 2, "class": "SELL", "rule": 1, "field": "value",
         "values": [-4, -6, -8, -10, -12]},
    ],
    "universes": [{"random": 10}, {"random": 6, "new": True, "seed": 7}],
    "timeframes": ["span", {"from": "88-01", "to": "92-12"}],
    "rank": "-sharpe",
}


def readme_recipe(name: str) -> str:
    """The code block of the README that follows its marker "<!-- recipe: NAME -->"."""
    lines = (ROOT / "README.md").read_text().splitlines()
    start = lines.index(f"<!-- recipe: {name} -->") + 1
    while not lines[start].strip():
        start += 1
    block = []
    for line in lines[start:]:
        if line.strip() and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).strip() + "\n"


def sorted_by_run(text: str) -> list:
    return sorted(text.splitlines(), key=lambda line: json.loads(line)["run"])


def program(name: str) -> str:
    path = shutil.which(name)
    if path is None:
        pytest.fail(f"{name} is not on the PATH (run the tests through ctest)")
    return path


def run_program(folder, *args, check=True, env=None):
    """A program of the suite run in folder; its completed process (text output)."""
    done = subprocess.run([program(args[0]), *map(str, args[1:])], cwd=folder, env=env,
                          capture_output=True, text=True, timeout=120)
    if check and done.returncode != 0:
        raise AssertionError(f"{args} ended with {done.returncode}: {done.stderr}")
    return done


@pytest.fixture(scope="session")
def classic(tmp_path_factory) -> pathlib.Path:
    """The classic sample's database with the two example systems (do not write into it)."""
    folder = tmp_path_factory.mktemp("classic")
    run_program(folder, "dataload", "import", SAMPLE, "--into", folder)
    for keys in SYSTEM_KEYS:
        env = dict(os.environ, VANTREL_DATE="2027-01-02", VANTREL_KEYS=keys)
        run_program(folder, "rulebild", env=env)
    return folder


@pytest.fixture
def folder(classic, tmp_path) -> pathlib.Path:
    """A copy of the classic folder that a test may write into."""
    target = tmp_path / "db"
    shutil.copytree(classic, target)
    return target


@pytest.fixture(scope="session")
def swept(classic, tmp_path_factory):
    """A folder with the grid as grid.json, and the output of simrun --sweep there."""
    folder = copy_folder(classic, tmp_path_factory.mktemp("sweep") / "db")
    (folder / "grid.json").write_text(json.dumps(GRID))
    out = run_program(folder, "simrun", "--sweep", "grid.json", "--jobs", "2", "--quiet").stdout
    assert len(out.splitlines()) == 60
    return folder, out


def copy_folder(source: pathlib.Path, target: pathlib.Path) -> pathlib.Path:
    shutil.copytree(source, target)
    return target


def simrun_json(folder, *args):
    return json.loads(run_program(folder, "simrun", *args, "--json", "--quiet").stdout)


def results_files(folder: pathlib.Path):
    """The results set of a folder (reptin*.vtd, the tested system, the manifest) by name, with
    the bytes of each file."""
    return {p.name: p.read_bytes() for p in sorted(folder.glob("rept*"))}
