// A small import folder written to a fresh temporary directory for a test.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vt::dataload {

class FixtureFolder {
 public:
  FixtureFolder();
  ~FixtureFolder();
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

  // The source folder and an empty database directory beside it.
  std::string Source() const { return (root_ / "source").string(); }
  std::string Database() const { return (root_ / "db").string(); }
  // Writes a file of the source folder ("prices/AAA.csv").
  void Write(const std::string& name, const std::string& text) const;
  void Remove(const std::string& name) const;
  // The text of a file of the source folder.
  std::string Read(const std::string& name) const;
  // Writes the standard two-stock folder of these tests.
  void WriteStandard() const;
  // Files of the database directory.
  std::map<std::string, std::string> DatabaseFiles() const;

 private:
  std::filesystem::path root_;
};

}  // namespace vt::dataload
