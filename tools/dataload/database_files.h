// Writing the files of a database all at once, and reading them back for the check.
#pragma once

#include <string>

#include "data/status.h"
#include "tools/dataload/encode_database.h"

namespace vt::dataload {

// Replaces the six files and the span file (written only when the image has spans) as a set
// (DatabaseSetRule): a reader finds the old database or the new one, whole, whatever stops the
// import. The directory is created when missing.
Status WriteDatabase(const std::string& directory, const DatabaseImage& image);

// Reads the six files and the span file when there is one, after recovering an interrupted
// replacement; a missing file or a length that is not a whole number of records is an error naming
// the file.
Status ReadDatabase(const std::string& directory, DatabaseImage& image);

}  // namespace vt::dataload
