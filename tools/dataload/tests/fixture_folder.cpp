/*
 * Gives a test its own import folder on disk and removes it afterwards. The constructor makes a
 * source tree and an empty database directory side by side under the system's temporary directory,
 * and the destructor deletes both. A test usually fills the source with WriteStandard, then
 * replaces or removes single files before it runs the import. DatabaseFiles returns the result as
 * bytes by file name, so that two imports can be compared.
 */
#include "tools/dataload/tests/fixture_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace vt::dataload {

namespace fs = std::filesystem;

FixtureFolder::FixtureFolder() {
  // The process id separates test programs running at once, the counter separates folders within
  // one program; being atomic, it gives no number twice, even across threads.
  static std::atomic<int> counter{0};
  root_ = fs::temp_directory_path() /
          ("dataload_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Process ids come round again, so a folder left by a run that was killed may bear this name;
  // its files must not leak into the new test.
  fs::remove_all(root_);
  // Writing a file does not create its directory, so prices has to exist before any "prices/..."
  // name is written.
  fs::create_directories(root_ / "source" / "prices");
  fs::create_directories(root_ / "db");
}

FixtureFolder::~FixtureFolder() {
  std::error_code ec;
  // The error code form reports a failed removal without throwing; an exception leaving a
  // destructor would end the program.
  fs::remove_all(root_, ec);
}

void FixtureFolder::Write(const std::string& name, const std::string& text) const {
  // Opening truncates, so a second Write of the same name replaces the file. Binary mode keeps
  // line ends as given.
  std::ofstream out(root_ / "source" / name, std::ios::binary);
  out << text;
}

void FixtureFolder::Remove(const std::string& name) const {
  fs::remove(root_ / "source" / name);
}

std::string FixtureFolder::Read(const std::string& name) const {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream in(root_ / "source" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::map<std::string, std::string> FixtureFolder::DatabaseFiles() const {
  std::map<std::string, std::string> files;
  // The map sorts by name, so the order in which the directory lists its files does not affect a
  // comparison.
  for (const auto& e : fs::directory_iterator(root_ / "db")) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    files[e.path().filename().string()] = ss.str();
  }
  return files;
}

// Three weeks of November 1999; the third is the Thanksgiving week (no Thursday). AAA trades
// daily, splits 2-for-1 on Wednesday of week 2 and pays 0.26 a share in week 3. BBB has weekly
// rows dated Monday, lower-case headers and an Adj Close column.
void FixtureFolder::WriteStandard() const {
  Write("industries.csv", "code,name\n10,Technology\n20,Food\n30,Empty group\n");
  Write("stocks.csv", "ticker,name,industry\nAAA,Alpha Corp,10\nbbb,\"Beta, Inc.\",20\n");
  // The dividend stands in the first row only; later weeks must carry it forward: 15.6 / 52 x 1000
  // = 300 in each week.
  Write("indexes.csv",
        "Date,SP500,DJIA,DJTA,DJUA,SP500_Dividend\n"
        "1999-11-08,1370,10700,2900,300,15.6\n"
        "1999-11-09,1371,10710,2901,301,\n"
        "1999-11-10,1372,10720,2902,302,\n"
        "1999-11-11,1373,10730,2903,303,\n"
        "1999-11-12,1396.06,10770,2904,304,\n"
        "1999-11-15,1394,10760,2905,305,\n"
        "1999-11-16,1395,10770,2906,306,\n"
        "1999-11-17,1396,10780,2907,307,\n"
        "1999-11-18,1397,10790,2908,308,\n"
        "1999-11-19,1398,10800,2909,309,\n"
        "1999-11-22,1399,10810,2910,310,\n"
        "1999-11-23,1400,10820,2911,311,\n"
        "1999-11-24,1401,10830,2912,312,\n"
        "1999-11-26,1416.62,10988.91,2913,313.5,\n");
  Write("prices/AAA.csv",
        "Date,Open,High,Low,Close,Volume,Dividend,Split\n"
        "1999-11-08,60,60.4,59.7,60,1000000,,\n"
        "1999-11-09,61,61.4,60.7,61,2000000,,\n"
        "1999-11-10,62,62.4,61.7,62,3000000,,\n"
        "1999-11-11,61,61.4,60.7,61,4000000,,\n"
        "1999-11-12,60,60.4,59.7,60,5000000,,\n"
        "1999-11-15,62,62.4,61.7,62,1000000,,\n"
        "1999-11-16,64,65.4,63.7,64,1000000,,\n"
        "1999-11-17,32,32.4,31.7,32,3000000,,2\n"
        "1999-11-18,31,31.4,30.7,31,3000000,,\n"
        "1999-11-19,30,30.4,29.7,30,3000000,,\n"
        "1999-11-22,30,30.4,29.7,30,4000000,,\n"
        "1999-11-23,31,31.4,30.7,31,4000000,0.26,\n"
        "1999-11-24,32,32.4,31.7,32,4000000,,\n"
        "1999-11-26,31.5,31.9,31.2,31.5,2000000,,\n");
  // Adj Close is 5 throughout, far from the real closes, so reading the wrong column would show in
  // the stored prices.
  Write("prices/BBB.csv",
        "date,open,high,low,close,adj close,volume\n"
        "1999-11-08,10,11,9.5,10.6,5,50000000\n"
        "1999-11-15,10.5,12,10,11.5,5,60000000\n"
        "1999-11-22,11.5,12.5,11,12,5,40000000\n");
  Write("fundamentals.csv",
        "ticker,date,eps,shares\n"
        "AAA,1999-06-30,0.4,100000000\n"
        "AAA,1999-09-30,0.5,100000000\n");
}

}  // namespace vt::dataload
