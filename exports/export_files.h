// Where the exports write: a directory the user names, created when missing, and whole files
// written through a temporary file and a rename.
#pragma once

#include <string>

#include "data/status.h"

namespace vt {

// Creates the directory and any missing parents; an existing directory is fine, an existing
// file of that name is not.
Status MakeExportDirectory(const std::string& directory);

// Writes a whole text file through a temporary file and a rename.
Status WriteExportFile(const std::string& path, const std::string& text);

}  // namespace vt
