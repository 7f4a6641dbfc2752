/*
 * Supplies CLI11 validators that rewrite a number to plain decimal digits during the parse, and
 * checks that are called after it and throw CLI11's own error, so the caller's handler reports
 * both alike.
 */
#include "simrun/batch/option_checks.h"

#include <sys/stat.h>

#include <string>

#include "text/decimal_text.h"

namespace vt {

void RefuseEmptyValues(const CLI::App& app, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const CLI::Option* option = app.get_option_no_throw(name);
    // A name the app does not know is skipped like an option not given, so a misspelt name in the
    // list goes unnoticed.
    if (option == nullptr || option->count() == 0) continue;
    for (const std::string& value : option->results()) {
      if (value.empty()) throw CLI::ValidationError(name, "the value is empty");
    }
  }
}

CLI::Validator DecimalNumber(DecimalSign sign) {
  // An empty value is left to RefuseEmptyValues, which names it as such.
  return CLI::Validator(
      [sign](std::string& text) {
        return text.empty() ? std::string() : CheckDecimalWholeNumber(text, sign);
      },
      "");
}

CLI::Validator WholeNumberFromOne() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // Works on a copy, so that the error quotes the text as it was typed.
        std::string digits = text;
        std::size_t used = 0;
        long long value = 0;
        if (CheckDecimalWholeNumber(digits, DecimalSign::kNoSign).empty()) {
          try {
            value = std::stoll(digits, &used);
          } catch (const std::exception&) {
            // Digits beyond the range of long long make stoll throw; 0 here leads to the refusal
            // below.
            used = 0;
          }
        }
        if (used == 0 || used != digits.size() || value < 1) {
          return "needs a whole number of 1 or more, not \"" + text + "\"";
        }
        text = digits;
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
