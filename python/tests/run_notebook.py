"""Executes a notebook as CI does (nbconvert, a fresh kernel) in a scratch folder and checks
its outputs: every code cell ran, none raised or wrote to standard error, and the figures were
drawn. Usage: run_notebook.py NOTEBOOK SAMPLE_FOLDER OUTPUT_FOLDER"""

import os
import pathlib
import sys
import tempfile

import nbformat
from nbconvert.preprocessors import ExecutePreprocessor


def faults_of(notebook) -> list:
    faults = []
    figures = 0
    for number, cell in enumerate(notebook.cells, 1):
        if cell.cell_type != "code":
            continue
        if cell.get("execution_count") is None:
            faults.append(f"cell {number} did not run")
        for output in cell.get("outputs", []):
            if output.output_type == "error":
                faults.append(f"cell {number}: {output.ename}: {output.evalue}")
            elif output.output_type == "stream" and output.name == "stderr":
                faults.append(f"cell {number} wrote to standard error: {output.text.strip()}")
            elif "image/png" in output.get("data", {}):
                figures += 1
    if figures < 2:
        faults.append(f"{figures} figures drawn, expected the equity chart and the heatmap")
    return faults


def main() -> int:
    source, sample, out = map(pathlib.Path, sys.argv[1:4])
    notebook = nbformat.read(source, as_version=4)
    with tempfile.TemporaryDirectory() as scratch:
        os.environ["VANTREL_FOLDER"] = str(pathlib.Path(scratch) / "classic")
        os.environ["VANTREL_SAMPLE"] = str(sample.resolve())
        os.environ["MPLBACKEND"] = "module://matplotlib_inline.backend_inline"
        runner = ExecutePreprocessor(timeout=120, kernel_name="python3", allow_errors=True)
        runner.preprocess(notebook, {"metadata": {"path": scratch}})
    out.mkdir(parents=True, exist_ok=True)
    nbformat.write(notebook, out / source.name)
    faults = faults_of(notebook)
    for fault in faults:
        print(f"{source.name}: {fault}")
    print(f"{source.name}: executed, {len(faults)} faults; written to {out / source.name}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
