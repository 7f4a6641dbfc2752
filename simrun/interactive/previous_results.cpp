#include "simrun/interactive/previous_results.h"

#include <filesystem>

#include "data/record_file.h"
#include "data/results_files.h"

namespace vt {

Status ClearPreviousResults(const std::string& directory) {
  // A replacement of the results that a killed program left half done is finished (or
  // discarded) first, so that the trades looked at are those of the results as they stand.
  if (Status recovered = RecoverTestResults(directory); !recovered) return recovered;
  std::error_code error;
  const auto size = std::filesystem::file_size(JoinPath(directory, kTransactionFile), error);
  if (error || size == 0) return Status::Ok();
  return RemoveTestResults(directory);
}

}  // namespace vt
