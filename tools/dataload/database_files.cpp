#include "tools/dataload/database_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/market_database.h"
#include "data/record_file.h"

namespace vt::dataload {

namespace {

struct FileImage {
  std::string name;
  std::vector<uint8_t> bytes;
};

std::vector<FileImage> Images(const DatabaseImage& image) {
  return {{kStockFile, EncodeAll(image.stocks)},
          {kWeeklyFile, EncodeAll(image.weekly)},
          {kQuarterlyFile, EncodeAll(image.quarterly)},
          {kCalendarFile, EncodeAll(image.calendar)},
          {kIndustryFile, EncodeAll(image.industries)},
          {kIndustryAverageFile, EncodeAll(image.groupAverages)}};
}

template <class R>
Status ReadRecords(const std::string& directory, const char* name, std::vector<R>& out) {
  const std::string path = JoinPath(directory, name);
  if (!FileExists(path)) return Status::Error(std::string(name) + ": file not found");
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes);
  if (!s) return s;
  if (bytes.size() % R::kSize != 0) {
    return Status::Error(std::string(name) + ": length " + std::to_string(bytes.size()) +
                         " is not a whole number of " + std::to_string(R::kSize) + "-byte records");
  }
  out = DecodeAll<R>(bytes);
  return Status::Ok();
}

}  // namespace

Status WriteDatabase(const std::string& directory, const DatabaseImage& image) {
  std::error_code ec;
  if (!directory.empty() && directory != ".") {
    std::filesystem::create_directories(directory, ec);
    if (ec) return Status::Error(directory + ": cannot create the folder: " + ec.message());
  }
  const std::vector<FileImage> files = Images(image);
  for (const FileImage& f : files) {
    if (f.bytes.size() > 0x7FFFFFFFu) {
      return Status::Error(f.name + ": " + std::to_string(f.bytes.size()) + " bytes is too large");
    }
  }
  std::vector<std::string> written;
  auto removeTemporaries = [&]() {
    for (const std::string& t : written) RemoveFileIfPresent(t);
  };
  for (const FileImage& f : files) {
    const std::string temporary = JoinPath(directory, f.name) + ".part";
    written.push_back(temporary);
    Status s = WriteFlushedFile(temporary, f.bytes);
    if (!s) {
      removeTemporaries();
      return s;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    Status s = ReplaceFile(written[i], JoinPath(directory, files[i].name));
    if (!s) {
      removeTemporaries();
      return s;
    }
  }
  return Status::Ok();
}

Status ReadDatabase(const std::string& directory, DatabaseImage& image) {
  image = DatabaseImage{};
  Status s = ReadRecords(directory, kStockFile, image.stocks);
  if (s) s = ReadRecords(directory, kWeeklyFile, image.weekly);
  if (s) s = ReadRecords(directory, kQuarterlyFile, image.quarterly);
  if (s) s = ReadRecords(directory, kCalendarFile, image.calendar);
  if (s) s = ReadRecords(directory, kIndustryFile, image.industries);
  if (s) s = ReadRecords(directory, kIndustryAverageFile, image.groupAverages);
  return s;
}

}  // namespace vt::dataload
