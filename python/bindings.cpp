// vantrel._core: the façade (python/facade/vantrel_facade.h) as a Python extension module. The
// tests and sweeps run with the interpreter's lock released, so Python threads run them at once.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <future>

#include "python/facade/vantrel_facade.h"

namespace py = pybind11;
using namespace vt::facade;

namespace {

// Bytes that are not valid UTF-8 become replacement characters instead of raising an error. The
// decoder returns a new reference, which the py::str takes over. Needs the interpreter's lock,
// like everything that makes Python objects.
py::str Utf8(const std::string& text) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
}

// Builds Python objects, so callers release the lock only while the exports are read and hold it
// again here.
py::dict ExportsDict(const TestExports& e) {
  py::dict d;
  d["report"] = Utf8(e.report);
  py::dict csv;
  for (const auto& [name, text] : e.csv) csv[Utf8(name)] = Utf8(text);
  d["csv"] = csv;
  return d;
}

// Runs work on a thread of its own while this thread, without the interpreter's lock, waits
// for it and looks for Ctrl-C (the interpreter's signals) every tenth of a second: on one,
// stop is set, the work is waited for, and KeyboardInterrupt is raised.
template <typename Work>
auto Interruptible(std::atomic<bool>& stop, Work work) {
  // The launch policy forces a real thread; with the default one the work could be put off until
  // get(), and wait_for would not report it ready.
  auto done = std::async(std::launch::async, work);
  for (;;) {
    {
      py::gil_scoped_release unlocked;
      // Leaving the block by break also takes the lock back, before the result is fetched.
      if (done.wait_for(std::chrono::milliseconds(100)) == std::future_status::ready) break;
    }
    // Runs the pending Python signal handlers, which needs the lock; the result is nonzero when a
    // handler raised, as the usual one for Ctrl-C does.
    if (PyErr_CheckSignals() != 0) {
      stop.store(true);
      {
        // The work may still use stop and whatever its caller lent it by reference, so this
        // function does not return before the work has ended. The lock is let go meanwhile so that
        // other Python threads can run.
        py::gil_scoped_release unlocked;
        done.wait();
      }
      // Carries on the exception the signal handler set; the result of the work is dropped.
      throw py::error_already_set();
    }
  }
  // An exception thrown by the work comes out here, on the calling thread, where pybind11 can
  // translate it.
  return done.get();
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "The C++ core of the vantrel package (use the vantrel package itself).";

  // Turns a FacadeError into vantrel.errors.RefusedError when it is a refusal and into
  // vantrel.errors.Error otherwise. Any other exception leaves the rethrow uncaught and goes on to
  // the translators registered earlier.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const FacadeError& e) {
      // Looked up when an error is raised, so loading this module does not itself import
      // vantrel.errors.
      const py::object errors = py::module_::import("vantrel.errors");
      const py::object type = errors.attr(e.Refusal() ? "RefusedError" : "Error");
      PyErr_SetObject(type.ptr(), Utf8(e.what()).ptr());
    }
  });

  m.def("database_tables", [](const std::string& folder) {
    // Declared outside the unlocked block so that the plain C++ result outlives it; the Python
    // objects are made from it once the lock is back. The functions below that read a folder
    // follow the same pattern.
    DatabaseTables t;
    {
      py::gil_scoped_release unlocked;
      t = ReadDatabaseTables(folder);
    }
    py::dict d;
    d["stocks"] = Utf8(t.stocks);
    d["groups"] = Utf8(t.groups);
    d["calendar"] = Utf8(t.calendar);
    d["weeks"] = t.weekCount;
    return d;
  });
  m.def("weekly_figures", [](const std::string& folder, const std::string& ticker) {
    std::string text;
    {
      py::gil_scoped_release unlocked;
      text = ReadWeeklyFigures(folder, ticker);
    }
    return Utf8(text);
  });
  m.def("systems", [](const std::string& folder) {
    std::vector<SystemText> systems;
    {
      py::gil_scoped_release unlocked;
      systems = ReadSystems(folder);
    }
    // Each system becomes a tuple (number, title, created, rules), and each rule a tuple (class,
    // place, super or not, text). Python code unpacks these by position, so the order matters.
    py::list out;
    for (const SystemText& s : systems) {
      py::list rules;
      for (const RuleText& r : s.rules) {
        rules.append(py::make_tuple(Utf8(r.ruleClass), r.place, r.isSuper, Utf8(r.text)));
      }
      out.append(py::make_tuple(s.number, Utf8(s.title), Utf8(s.created), rules));
    }
    return out;
  });

  // No constructor is bound: Python gets a TestRun from run().
  py::class_<TestRun>(m, "TestRun")
      .def("summary", [](const TestRun& r) { return Utf8(r.Output().summary); })
      .def("warnings",
           [](const TestRun& r) {
             py::list warnings;
             for (const std::string& w : r.Output().warnings) warnings.append(Utf8(w));
             return warnings;
           })
      .def("exports",
           [](const TestRun& r) {
             TestExports e;
             {
               py::gil_scoped_release unlocked;
               e = r.Exports();
             }
             return ExportsDict(e);
           })
      .def(
          "write", [](const TestRun& r, const std::string& folder) { r.Write(folder); },
          py::call_guard<py::gil_scoped_release>());

  m.def("run", [](const std::string& folder, int system, const std::string& universe,
                  const std::string& timeframe, const std::string& accountFile,
                  const py::dict& accountFigures) {
    RunChoices c;
    c.system = system;
    c.universe = universe;
    c.timeframe = timeframe;
    c.account.file = accountFile;
    // A figure missing from the dict leaves the default of RunChoices in place.
    for (const auto& [key, value] : accountFigures) {
      const std::string name = py::cast<std::string>(key);
      // The one figure that is text; it must be taken before the cast to double below, which would
      // fail on it.
      if (name == "borrowMode") {
        c.account.borrowMode = py::cast<std::string>(value);
        continue;
      }
      const double x = py::cast<double>(value);
      if (name == "initialBalance") {
        c.account.initialBalance = x;
      } else if (name == "weeklyInvestment") {
        c.account.weeklyInvestment = x;
      } else if (name == "targetInvestment") {
        c.account.targetInvestment = x;
      } else if (name == "commission") {
        c.account.commission = x;
      } else if (name == "borrowRate") {
        c.account.borrowRate = x;
      } else if (name == "cashRate") {
        c.account.cashRate = x;
      } else {
        // A misspelt name is refused rather than ignored; the true makes it a RefusedError in
        // Python.
        throw FacadeError("account: unknown figure " + name, true);
      }
    }
    // Released only now because reading the dict needs the lock. It is taken back as the lambda
    // returns, before pybind11 wraps the TestRun.
    py::gil_scoped_release unlocked;
    return RunTest(folder, c);
  });

  m.def("read_results", [](const std::string& folder) {
    TestExports e;
    {
      py::gil_scoped_release unlocked;
      e = ReadResults(folder);
    }
    return ExportsDict(e);
  });

  // Gathers the arguments shared by the three ways into a sweep. It touches no Python object, so
  // it does not depend on the lock.
  const auto choices = [](const std::string& folder, const std::string& text,
                          const std::string& name, int jobs, int shardIndex, int shardCount) {
    SweepChoices c;
    c.folder = folder;
    c.text = text;
    c.name = name;
    c.jobs = jobs;
    c.shardIndex = shardIndex;
    c.shardCount = shardCount;
    return c;
  };
  py::class_<SweepStream>(m, "SweepStream")
      .def(py::init([choices](const std::string& folder, const std::string& text,
                              const std::string& name, int jobs) {
        // A stream runs the whole sweep, as shard 1 of 1. The constructor checks and prepares the
        // sweep before it returns, so a faulty sweep text raises here and not at the first take().
        const SweepChoices c = choices(folder, text, name, jobs, 1, 1);
        py::gil_scoped_release unlocked;
        return std::make_unique<SweepStream>(c);
      }))
      // (0, line), (1, None) while the next line is not finished, (2, None) at the end.
      .def("take",
           [](SweepStream& s, int milliseconds) {
             std::string line;
             SweepStream::Taken taken;
             {
               // The wait can last the full number of milliseconds; without the lock released,
               // other Python threads would stand still for that time.
               py::gil_scoped_release unlocked;
               taken = s.Take(milliseconds, line);
             }
             if (taken == SweepStream::Taken::kLine) return py::make_tuple(0, Utf8(line));
             return py::make_tuple(taken == SweepStream::Taken::kWaiting ? 1 : 2, py::none());
           })
      .def("failed", &SweepStream::Failed)
      .def("stop", &SweepStream::Stop);

  m.def("count_sweep_tests", [choices](const std::string& folder, const std::string& text,
                                       const std::string& name, int shardCount) {
    // Index 1 is within range for every valid shard count, and the count returned is that of the
    // whole sweep, not of one shard. Counting does not use the number of jobs.
    const SweepChoices c = choices(folder, text, name, 1, 1, shardCount);
    py::gil_scoped_release unlocked;
    return CountSweepTests(c);
  });
  m.def("sweep", [choices](const std::string& folder, const std::string& text,
                           const std::string& name, int jobs, int shardIndex, int shardCount) {
    const SweepChoices c = choices(folder, text, name, jobs, shardIndex, shardCount);
    std::atomic<bool> stop{false};
    // c and stop can be lent by reference because Interruptible waits for the work even when
    // Ctrl-C ends the call. The lines finished by then are not returned, as KeyboardInterrupt is
    // raised instead.
    const SweepOutput out = Interruptible(stop, [&c, &stop] { return RunSweep(c, &stop); });
    py::list lines;
    for (const std::string& line : out.lines) lines.append(Utf8(line));
    return py::make_tuple(lines, out.failed);
  });
}
