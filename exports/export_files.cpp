/*
 * Prepares the export directory and hands whole texts to the atomic file writer.
 */
#include "exports/export_files.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "data/record_file.h"

namespace vt {

Status MakeExportDirectory(const std::string& directory) {
  std::error_code error;
  const std::filesystem::path path(directory);
  if (std::filesystem::is_directory(path, error)) return Status::Ok();
  // Reached only when the path is no directory, so anything found here blocks the name.
  if (std::filesystem::exists(path, error)) {
    return Status::Error(directory + ": exists and is not a directory");
  }
  std::filesystem::create_directories(path, error);
  // The error code overload does not throw for file system errors, so the code must be tested
  // here.
  if (error) return Status::Error(directory + ": cannot create the directory: " + error.message());
  return Status::Ok();
}

Status WriteExportFile(const std::string& path, const std::string& text) {
  return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()),
                             Durability::kRenameOnly);
}

}  // namespace vt
