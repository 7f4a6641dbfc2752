/*
 * Moves a DatabaseImage to and from its folder as one set of record files. WriteDatabase checks
 * the lengths first, then gives ReplaceFileSet one producer per file to call for the bytes.
 * ReadDatabase takes the read lock and fills the image file by file, stopping at the first error.
 * The position of a name in kFileNames links the writing helpers, so their switches must follow
 * that order.
 */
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

constexpr std::size_t kFileCount = 7;
const char* const kFileNames[kFileCount] = {kStockFile,      kWeeklyFile,   kQuarterlyFile,
                                            kCalendarFile,   kIndustryFile, kIndustryAverageFile,
                                            kListingSpanFile};
// Must stay the position of kListingSpanFile in kFileNames, since WriteDatabase uses it to leave
// that file out.
constexpr std::size_t kSpanFile = 6;

// File i of the database: its length, and its bytes (encoded only when it is written, so that
// no more than one file is held as bytes beside the records).
std::size_t FileLength(const DatabaseImage& image, std::size_t i) {
  switch (i) {
    case 0:
      return image.stocks.size() * StockRecord::kSize;
    case 1:
      return image.weekly.size() * WeeklyRecord::kSize;
    case 2:
      return image.quarterly.size() * QuarterlyRecord::kSize;
    case 3:
      return image.calendar.size() * CalendarRecord::kSize;
    case 4:
      return image.industries.size() * IndustryRecord::kSize;
    case 5:
      return image.groupAverages.size() * IndustryAverageRecord::kSize;
    default:
      return image.spans.size() * ListingSpanRecord::kSize;
  }
}
// Its cases must match those of FileLength, or the size limit would be tested on a different file
// from the one written.
std::vector<uint8_t> FileBytes(const DatabaseImage& image, std::size_t i) {
  switch (i) {
    case 0:
      return EncodeAll(image.stocks);
    case 1:
      return EncodeAll(image.weekly);
    case 2:
      return EncodeAll(image.quarterly);
    case 3:
      return EncodeAll(image.calendar);
    case 4:
      return EncodeAll(image.industries);
    case 5:
      return EncodeAll(image.groupAverages);
    default:
      return EncodeAll(image.spans);
  }
}

// Unlike the loader of the check, this refuses a file with a partial record and leaves out
// untouched on error.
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
  // An empty name or "." means the current folder, which needs no creating.
  if (!directory.empty() && directory != ".") {
    std::filesystem::create_directories(directory, ec);
    if (ec) return Status::Error(directory + ": cannot create the folder: " + ec.message());
  }
  // Every length is tested before the replacement starts, so an oversized file is refused while
  // the old database is still in place. The largest length accepted is 2147483647 bytes, the
  // maximum of a signed 32-bit integer.
  for (std::size_t i = 0; i < kFileCount; ++i) {
    const std::size_t length = FileLength(image, i);
    if (length > 0x7FFFFFFFu) {
      return Status::Error(std::string(kFileNames[i]) + ": " + std::to_string(length) +
                           " bytes is too large");
    }
  }
  // The files are one set, whose members are in the order of kFileNames. A database without
  // spans has no span file: one left by an earlier import goes with the rest of its set.
  FileSetProducers files(kFileCount);
  for (std::size_t i = 0; i < kFileCount; ++i) {
    if (i == kSpanFile && image.spans.empty()) continue;
    // The index is captured by value because it changes with the loop, the image by reference to
    // avoid a copy; the image must therefore live until ReplaceFileSet has returned.
    files[i] = [&image, i] { return FileBytes(image, i); };
  }
  return ReplaceFileSet(directory, DatabaseSetRule(), files);
}

Status ReadDatabase(const std::string& directory, DatabaseImage& image) {
  // Clears the records of an earlier read. After an error, the image holds just the files read
  // before it, so callers must test the status before using it.
  image = DatabaseImage{};
  FolderLock lock;  // the six files of one generation
  Status s = LockFileSetForReading(directory, DatabaseSetRule(), lock);
  if (s) s = ReadRecords(directory, kStockFile, image.stocks);
  if (s) s = ReadRecords(directory, kWeeklyFile, image.weekly);
  if (s) s = ReadRecords(directory, kQuarterlyFile, image.quarterly);
  if (s) s = ReadRecords(directory, kCalendarFile, image.calendar);
  if (s) s = ReadRecords(directory, kIndustryFile, image.industries);
  if (s) s = ReadRecords(directory, kIndustryAverageFile, image.groupAverages);
  if (s && FileExists(JoinPath(directory, kListingSpanFile))) {
    s = ReadRecords(directory, kListingSpanFile, image.spans);
  }
  return s;
}

}  // namespace vt::dataload
