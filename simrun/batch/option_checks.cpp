#include "simrun/batch/option_checks.h"

#include <sys/stat.h>

#include <string>

namespace vt {

void RefuseEmptyValues(const CLI::App& app, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const CLI::Option* option = app.get_option_no_throw(name);
    if (option == nullptr || option->count() == 0) continue;
    for (const std::string& value : option->results()) {
      if (value.empty()) throw CLI::ValidationError(name, "the value is empty");
    }
  }
}

CLI::Validator WholeNumberFromOne() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::size_t used = 0;
        long long value = 0;
        try {
          value = std::stoll(text, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used == 0 || used != text.size() || value < 1) {
          return "needs a whole number of 1 or more, not \"" + text + "\"";
        }
        return "";
      },
      "NUMBER >= 1");
}

void RefuseDirectory(const char* option, const std::string& path) {
  struct stat st {};
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw CLI::ValidationError(std::string(option) + " " + path,
                               "is a directory; name the file to write");
  }
}

}  // namespace vt
