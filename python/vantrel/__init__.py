"""Vantrel from Python: the market database, the stored systems, back-tests and sweeps as pandas
DataFrames, over the same C++ engine and on the same folders as the programs.

    import vantrel
    db = vantrel.Database("run/classic")
    result = vantrel.run("run/classic", 1, universe={"random": 10})
    result.summary["netProfit"], result.trades.head()
    grid = vantrel.sweep({"systems": [1], "vary": [...]}, jobs=8, folder="run/classic")
    grid.frame()
"""

from vantrel.database import Database, Rule, System, systems
from vantrel.errors import Error, RefusedError
from vantrel.results import Result, read_results, run
from vantrel.sweeps import Sweep, sweep

__all__ = [
    "Database",
    "Error",
    "RefusedError",
    "Result",
    "Rule",
    "Sweep",
    "System",
    "read_results",
    "run",
    "sweep",
    "systems",
]
