/*
 * Reads the one setting of an import folder's import.ini by walking the text line by line. Each
 * line loses its carriage return and comment before it is split at '='. A line that can't be used
 * adds an error with its line number and reading goes on, so one run lists every fault.
 */
#include "tools/dataload/import_ini.h"

#include <cstdint>
#include <vector>

#include "data/record_file.h"
#include "tools/dataload/csv_reader.h"

namespace vt::dataload {

namespace {

// All-blank text has no first character to keep, so it gives an empty string instead of a substr
// from npos, which would throw.
std::string Trim(const std::string& v) {
  const std::size_t f = v.find_first_not_of(" \t");
  const std::size_t l = v.find_last_not_of(" \t");
  return f == std::string::npos ? std::string() : v.substr(f, l - f + 1);
}

}  // namespace

void ReadImportIni(const std::string& folder, bool& adjusted, ImportReport& report) {
  const std::string path = JoinPath(folder, "import.ini");
  // The file is optional: without it `adjusted` keeps the caller's value and nothing is reported.
  if (!FileExists(path)) return;
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes);
  if (!s) {
    report.Error("import.ini: " + s.message());
    return;
  }
  std::string text(bytes.begin(), bytes.end());
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark
  std::size_t pos = 0;
  int line = 0;
  // Text that ends in a newline gives one more, empty entry here, which is skipped as blank.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    // Trim strips only spaces and tabs, so a carriage return left here would turn "yes" into an
    // unknown value.
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    const std::size_t comment = entry.find_first_of("#;");
    if (comment != std::string::npos) entry.erase(comment);
    const std::size_t b = entry.find_first_not_of(" \t");
    if (b == std::string::npos || entry[b] == '[') continue;
    const std::size_t eq = entry.find('=');
    const std::string where = "import.ini:" + std::to_string(line) + ": ";
    if (eq == std::string::npos) {
      report.Error(where + "expected \"key = value\"");
      continue;
    }
    const std::string key = Trim(entry.substr(0, eq));
    const std::string value = Trim(entry.substr(eq + 1));
    if (EqualIgnoringCase(key, "adjusted")) {
      if (EqualIgnoringCase(value, "yes") || EqualIgnoringCase(value, "true") || value == "1") {
        adjusted = true;
      } else if (EqualIgnoringCase(value, "no") || EqualIgnoringCase(value, "false") ||
                 value == "0") {
        adjusted = false;
      } else {
        report.Error(where + "adjusted must be yes or no, not \"" + value + "\"");
      }
    } else {
      report.Error(where + "unknown setting \"" + key + "\"");
    }
  }
}

}  // namespace vt::dataload
