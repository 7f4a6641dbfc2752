// Writing the six files of a database all at once, and reading them back for the check.
#pragma once

#include <string>

#include "data/status.h"
#include "tools/dataload/encode_database.h"

namespace vt::dataload {

// Writes every file to a temporary beside it and renames the six only when all are written;
// on failure the temporaries are removed and the old files are left as they were. The
// directory is created when missing.
Status WriteDatabase(const std::string& directory, const DatabaseImage& image);

// Reads the six files; a missing file or a length that is not a whole number of records is an
// error naming the file.
Status ReadDatabase(const std::string& directory, DatabaseImage& image);

}  // namespace vt::dataload
