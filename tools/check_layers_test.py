#!/usr/bin/env python3
"""Tries the fences: a forbidden include in each floor, in a small fixture tree, must make
tools/check_layers.py fail naming the rule, and a forbidden link in each fenced library must stop
a configuration that includes cmake/layers.cmake. Usage: tools/check_layers_test.py"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parent
CHECK = TOOLS / "check_layers.py"
LAYERS_CMAKE = TOOLS.parent / "cmake" / "layers.cmake"

# (file in the fixture, header it includes, text the fault must name)
FORBIDDEN_INCLUDES = [
    ("text/a.cpp", "data/dates.h", "text/ may include only text"),
    ("platform/a.cpp", "screen/zones.h", "platform/ may include only platform, text"),
    ("charts/a.cpp", "data/dates.h", "charts/ may include only charts, platform, text"),
    ("data/a.h", "systems/rule_text.h", "data/ may include only data, text"),
    ("systems/a.cpp", "tester/account.h", "systems/ may include only data, systems, text"),
    ("tester/a.cpp", "screen/zones.h", "tester/ may include only"),
    ("analysis/a.cpp", "results/summaries.h", "analysis/ may include only analysis, data, text"),
    ("results/a.cpp", "reports/report_page.h", "results/ may include only"),
    ("results/a.cpp", "analysis/numbers.h", "results/ may include only"),
    ("sweeps/a.cpp", "screen/zones.h", "sweeps/ may include only"),
    ("sweeps/a.cpp", "charts/grid.h", "sweeps/ may include only"),
    ("sweeps/a.cpp", "platform/framebuffer.h", "sweeps/ may include only"),
    ("sweeps/a.cpp", "results/summaries.h", "sweeps/ may include only"),
    ("sweeps/a.cpp", "simrun/batch/batch_run.h", "sweeps/ may include only"),
    ("exports/a.cpp", "reports/paged_report.h", "exports/ may include only"),
    ("exports/a.cpp", "platform/console.h", "exports/ may include only"),
    ("screen/a.cpp", "data/dates.h", "screen/ may include only platform, screen, text"),
    ("screen/a.cpp", "screen/views/system_list.h", "screen/ may include only"),
    ("screen/a.cpp", "data/settings_records.h", "screen/ may include only platform, screen, text"),
    ("screen/views/a.cpp", "tester/account.h", "screen/views/ may include only"),
    ("screen/views/a.cpp", "simrun/interactive/live_display.h", "screen/views/ may include only"),
    ("simrun/a.cpp", "reports/report_page.h",
     "the program simrun/ may not include another program's files (reports/)"),
    ("reports/a.cpp", "simrun/batch/sweep_main.h",
     "the program reports/ may not include another"),
    ("builder/a.cpp", "simrun/interactive/live_display.h",
     "the program builder/ may not include another"),
    ("builder/a.cpp", "mainmenu/menu_bar.h", "the program builder/ may not include another"),
    ("mainmenu/a.cpp", "startup/text_title.h", "the program mainmenu/ may not include another"),
    ("startup/a.cpp", "tools/dataload/importer.h", "the program startup/ may not include another"),
    ("tools/dataload/a.cpp", "builder/catalogue.h",
     "the program tools/dataload/ may not include another"),
    ("screen/demo/a.cpp", "reports/report_page.h", "the program screen/demo/ may not include"),
    ("simrun/a.cpp", "data/tests/fixture_database.h", "may not include test or caller files"),
    ("data/a.cpp", "data/tests/fixture_database.h", "data/ may include only data, text"),
    ("systems/a.cpp", "<termios.h>", "only platform/ knows the terminal"),
    ("tests/a.cpp", "<sys/ioctl.h>", "only platform/ knows the terminal"),
    ("newfolder/a.cpp", "data/dates.h", "newfolder/ lies on no floor"),
]

# Includes each floor may make: the fixture of all of them passes.
ALLOWED_INCLUDES = [
    ("screen/a.cpp", "text/number_text.h"),
    ("screen/views/a.cpp", "charts/stock_chart.h"),
    ("screen/views/a.cpp", "systems/rule_text.h"),
    ("exports/a.cpp", "results/summaries.h"),
    ("exports/a.cpp", "analysis/numbers.h"),
    ("reports/a.cpp", "exports/report_json.h"),
    ("simrun/a.cpp", "simrun/batch/sweep_main.h"),
    ("simrun/interactive/a.cpp", "simrun/stop_signals.h"),
    ("simrun/batch/a.cpp", "sweeps/sweep_run.h"),
    ("sweeps/a.cpp", "tester/backtest_run.h"),
    ("sweeps/a.cpp", "analysis/numbers.h"),
    ("sweeps/a.cpp", "systems/rule_text.h"),
    ("simrun/tests/a.cpp", "reports/tests/report_fixture.h"),
    ("python/a.cpp", "sweeps/sweep_run.h"),
    ("reports/bench/a.cpp", "tester/tests/synthetic_market.h"),
    ("platform/a.cpp", "<termios.h>"),
]

# (library, the library it links, text the configuration must stop with)
FORBIDDEN_LINKS = [
    ("vt_charts", "vt_data", "vt_charts links vt_data"),
    ("vt_screen", "vt_systems", "vt_screen links vt_systems"),
    ("vt_screen", "vt_data", "vt_screen links vt_data"),
    ("vt_screen_views", "vt_tester", "vt_screen_views links vt_tester"),
    ("vt_results", "vt_analysis", "vt_results links vt_analysis"),
    ("vt_exports", "vt_report_pages", "vt_exports links vt_report_pages"),
    ("vt_exports", "vt_platform", "vt_exports links vt_platform"),
    ("vt_reports", "vt_simrun_batch", "vt_reports links vt_simrun_batch"),
    ("vt_sweeps", "vt_screen", "vt_sweeps links vt_screen"),
    ("vt_sweeps", "vt_charts", "vt_sweeps links vt_charts"),
    ("vt_sweeps", "vt_results", "vt_sweeps links vt_results"),
    ("vt_sweeps", "vt_platform", "vt_sweeps links vt_platform"),
    ("vt_sweeps", "vt_simrun_batch", "vt_sweeps links vt_simrun_batch"),
]


def write_tree(root: pathlib.Path, files) -> None:
    for name, header in files:
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        line = f"#include {header}" if header.startswith("<") else f'#include "{header}"'
        with path.open("a") as out:
            out.write(line + "\n")


def run_check(root: pathlib.Path) -> subprocess.CompletedProcess:
    return subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)


def configure(links) -> subprocess.CompletedProcess:
    """Configures a project of empty libraries (every fenced one) with the given extra links."""
    libraries = ["vt_text", "vt_platform", "vt_charts", "vt_data", "vt_systems", "vt_tester",
                 "vt_analysis", "vt_results", "vt_sweeps", "vt_exports", "vt_screen", "vt_screen_views",
                 "vt_report_pages", "vt_reports", "vt_simrun_batch"]
    lines = ["cmake_minimum_required(VERSION 3.22)", "project(fences NONE)"]
    lines += [f"add_library({name} INTERFACE)" for name in libraries]
    lines += [f"target_link_libraries({a} INTERFACE {b})" for a, b in links]
    lines.append(f'include("{LAYERS_CMAKE.as_posix()}")')
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work, "source")
        source.mkdir()
        (source / "CMakeLists.txt").write_text("\n".join(lines) + "\n")
        return subprocess.run(["cmake", "-S", str(source), "-B", str(pathlib.Path(work, "b"))],
                              capture_output=True, text=True)


class IncludeFences(unittest.TestCase):
    def test_each_forbidden_include_fails_naming_its_rule(self):
        for name, header, rule in FORBIDDEN_INCLUDES:
            with self.subTest(file=name, header=header), tempfile.TemporaryDirectory() as work:
                write_tree(pathlib.Path(work), [(name, header)])
                result = run_check(pathlib.Path(work))
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(rule, result.stdout)
                self.assertIn(name, result.stdout)

    def test_the_allowed_includes_pass(self):
        with tempfile.TemporaryDirectory() as work:
            write_tree(pathlib.Path(work), ALLOWED_INCLUDES)
            result = run_check(pathlib.Path(work))
            self.assertEqual(result.returncode, 0, result.stdout)


class LinkFences(unittest.TestCase):
    def test_the_house_as_built_configures(self):
        result = configure([("vt_screen_views", "vt_charts"), ("vt_exports", "vt_results"),
                            ("vt_reports", "vt_report_pages"), ("vt_reports", "vt_screen_views"),
                            ("vt_sweeps", "vt_tester"), ("vt_sweeps", "vt_analysis"),
                            ("vt_simrun_batch", "vt_sweeps")])
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_forbidden_link_stops_the_configuration(self):
        for library, link, rule in FORBIDDEN_LINKS:
            with self.subTest(library=library, link=link):
                result = configure([(library, link)])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(rule, result.stderr)


if __name__ == "__main__":
    unittest.main()
