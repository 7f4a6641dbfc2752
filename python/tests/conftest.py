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


def copy_folder(source: pathlib.Path, target: pathlib.Path) -> pathlib.Path:
    shutil.copytree(source, target)
    return target


def simrun_json(folder, *args):
    return json.loads(run_program(folder, "simrun", *args, "--json", "--quiet").stdout)


def results_files(folder: pathlib.Path):
    """The results files of a folder by name, with their bytes."""
    return {p.name: p.read_bytes() for p in sorted(folder.glob("reptin*"))}
