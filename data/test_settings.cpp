#include "data/test_settings.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/record_file.h"

namespace vt {

namespace {

struct BadField {
  std::string field;
  std::string why;
};

// A number field: finite and within what a single holds.
float NumberOf(const nlohmann::json& value, const std::string& field) {
  if (!value.is_number()) throw BadField{field, "not a number"};
  const double x = value.get<double>();
  if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) throw BadField{field, "out of range"};
  return static_cast<float>(x);
}

float Fee(const nlohmann::json& value, const std::string& field) {
  const float x = NumberOf(value, field);
  if (x < 0) throw BadField{field, "a fee cannot be negative"};
  return x;
}

float Percent(const nlohmann::json& value, const std::string& field) {
  const float x = NumberOf(value, field);
  if (x < 0) throw BadField{field, "a percent cannot be negative"};
  if (x > 100) throw BadField{field, "a percent cannot be above 100"};
  return x;
}

void ReadCosts(const nlohmann::json& j, CostSettings& c) {
  if (!j.is_object()) throw BadField{"costs", "not an object"};
  for (const auto& [key, value] : j.items()) {
    const std::string field = "costs." + key;
    if (key == "commissionFixed") {
      c.commissionFixed = Fee(value, field);
    } else if (key == "commissionPerShare") {
      c.commissionPerShare = Fee(value, field);
    } else if (key == "commissionPercent") {
      c.commissionPercent = Percent(value, field);
    } else if (key == "commissionMinimum") {
      c.commissionMinimum = Fee(value, field);
    } else if (key == "commissionMaximum") {
      const float x = Fee(value, field);
      if (x == 0) throw BadField{field, "a limit of 0 allows no trade; leave it out for none"};
      c.commissionMaximum = x;
    } else if (key == "slippagePercent") {
      c.slippagePercent = Percent(value, field);
      if (c.slippagePercent >= 100) throw BadField{field, "100 percent would sell for nothing"};
    } else if (key == "slippageRange") {
      c.slippageRange = NumberOf(value, field);
      if (c.slippageRange < 0 || c.slippageRange > 1) {
        throw BadField{field, "a fraction of the week's range is from 0 to 1"};
      }
    } else if (key == "borrowFeePercent") {
      c.borrowFeePercent = Percent(value, field);
    } else {
      throw BadField{field, "unknown field"};
    }
  }
  if (c.commissionMaximum && c.commissionMinimum > *c.commissionMaximum) {
    throw BadField{"costs.commissionMinimum", "above costs.commissionMaximum"};
  }
  if (c.slippagePercent > 0 && c.slippageRange > 0) {
    throw BadField{"costs.slippageRange", "give costs.slippagePercent or costs.slippageRange"};
  }
}

// The shortest decimal that reads back as the same single (0.1, not 0.10000000149011612).
double Shortest(float x) {
  char text[32];
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(x));
    if (std::strtof(text, nullptr) == x) break;
  }
  return std::strtod(text, nullptr);
}

bool Blank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

bool CostSettings::Extended() const {
  return !(*this == CostSettings{});
}

Status ParseTestSettings(const std::string& text, const std::string& name, TestSettings& settings) {
  if (Blank(text)) {
    settings = TestSettings{};
    return Status::Ok();
  }
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return Status::Error(name + ": not valid JSON");
  if (!j.is_object()) return Status::Error(name + ": not a JSON object");
  TestSettings read;
  try {
    for (const auto& [key, value] : j.items()) {
      if (key == "costs") {
        ReadCosts(value, read.costs);
      } else {
        throw BadField{key, "unknown field"};
      }
    }
  } catch (const BadField& bad) {
    return Status::Error(name + ": " + bad.field + ": " + bad.why);
  }
  settings = read;
  return Status::Ok();
}

Status ReadTestSettings(const std::string& path, TestSettings& settings) {
  std::vector<uint8_t> bytes;
  if (!FileExists(path)) return Status::Error(path + ": file not found");
  Status s = ReadFileBytes(path, bytes);
  if (!s) return s;
  return ParseTestSettings(std::string(bytes.begin(), bytes.end()), path, settings);
}

Status ReadFolderTestSettings(const std::string& directory, TestSettings& settings) {
  const std::string path = JoinPath(directory, kTestSettingsFile);
  return FileExists(path) ? ReadTestSettings(path, settings) : Status::Ok();
}

std::string TestSettingsJson(const TestSettings& settings) {
  const CostSettings& c = settings.costs;
  const CostSettings d;
  nlohmann::ordered_json costs = nlohmann::ordered_json::object();
  if (c.commissionFixed) costs["commissionFixed"] = Shortest(*c.commissionFixed);
  if (c.commissionPerShare != d.commissionPerShare) {
    costs["commissionPerShare"] = Shortest(c.commissionPerShare);
  }
  if (c.commissionPercent != d.commissionPercent)
    costs["commissionPercent"] = Shortest(c.commissionPercent);
  if (c.commissionMinimum != d.commissionMinimum)
    costs["commissionMinimum"] = Shortest(c.commissionMinimum);
  if (c.commissionMaximum) costs["commissionMaximum"] = Shortest(*c.commissionMaximum);
  if (c.slippagePercent != d.slippagePercent)
    costs["slippagePercent"] = Shortest(c.slippagePercent);
  if (c.slippageRange != d.slippageRange) costs["slippageRange"] = Shortest(c.slippageRange);
  if (c.borrowFeePercent != d.borrowFeePercent)
    costs["borrowFeePercent"] = Shortest(c.borrowFeePercent);
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  if (!costs.empty()) j["costs"] = costs;
  return j.dump();
}

}  // namespace vt
