#include "tools/dataload/importer.h"

#include "tools/dataload/database_files.h"
#include "tools/dataload/encode_database.h"
#include "tools/dataload/import_source.h"

namespace vt::dataload {

bool ImportMarketData(const std::string& sourceFolder, const std::string& intoDirectory,
                      ImportReport& report) {
  ImportSource source;
  ReadImportSource(sourceFolder, source, report);
  if (!report.ok()) return false;
  DatabaseImage image;
  if (!EncodeDatabase(source, image, report) || !report.ok()) return false;
  Status s = WriteDatabase(intoDirectory, image);
  if (!s) {
    report.Error(s.message());
    return false;
  }
  return true;
}

}  // namespace vt::dataload
