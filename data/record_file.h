// Files of fixed-length records addressed by 1-based record number, with no header. The
// record count is the file length divided by the record length, rounded to the nearest integer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/status.h"

namespace vt {

// round(length / recordLength), the count rule of every file of the suite.
int64_t RecordCountForLength(int64_t length, int64_t recordLength);

// Whole-file helpers.
bool FileExists(const std::string& path);
// Reads the whole file; a missing file is an error unless missingIsEmpty.
Status ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes,
                     bool missingIsEmpty = false);
// How far a rewrite goes to keep its new content through a crash of the whole system (a crash
// of the program alone never loses a finished rename).
enum class Durability {
  kFlushed,    // the new file reaches the disk before it replaces the old one
  kRenameOnly  // the rename alone: for files the program writes again on its next run
};
// Writes a whole file (created or truncated) and flushes it to disk; no rename. The building block
// of every replacement through a temporary file.
Status WriteFlushedFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes path through path + ".part" and a rename, so a reader sees the old or the new file,
// never a half-written one. A device or a pipe (/dev/null, a FIFO) is written to directly.
Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                           Durability durability = Durability::kFlushed);
// True for a path that names an existing device, pipe or socket (/dev/null, a FIFO): such a
// target is written into, never replaced.
bool IsSpecialFile(const std::string& path);
// Flushes a finished temporary file to disk and renames it over the target (a device or a pipe
// gets the temporary's bytes written into it instead).
Status ReplaceFile(const std::string& temporaryPath, const std::string& targetPath);
Status RemoveFileIfPresent(const std::string& path);
// Flushes a directory's entries (the renames and removals in it) to the disk, where the file
// system can; nothing happens where it cannot.
void SyncDirectory(const std::string& directory);
// Joins a directory and a file name ("" or "." is the current directory).
std::string JoinPath(const std::string& directory, const std::string& name);

// The bytes of a whole file, read once and shared by every copy of the image. A regular file is
// mapped read-only, so that its pages are not copied; anything else is read into memory. The
// suite never rewrites such a file in place (every rewrite goes through a temporary file and a
// rename), so a mapped image keeps the bytes it had when it was read.
class FileImage {
 public:
  const uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  friend Status ReadFileImage(const std::string& path, FileImage& image, bool missingIsEmpty);
  std::shared_ptr<const void> holder_;  // the mapping or the buffer
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};
// Reads the whole file into an image; a missing file is an error unless missingIsEmpty.
Status ReadFileImage(const std::string& path, FileImage& image, bool missingIsEmpty = false);

// An open file of fixed-length records.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;

  enum class Mode { kReadOnly, kReadWrite, kCreateIfMissing, kTruncate };
  Status Open(const std::string& path, int recordLength, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  int64_t Length() const;
  int64_t Count() const;  // RecordCountForLength(Length(), recordLength)
  // Reads record n (1-based) into bytes; a record past the end is an error.
  Status Read(int64_t n, uint8_t* bytes) const;
  Status Write(int64_t n, const uint8_t* bytes);
  Status Append(const uint8_t* bytes);
  Status Sync();

  template <class R>
  Status ReadRecord(int64_t n, R& record) const {
    uint8_t buf[R::kSize];
    Status s = Read(n, buf);
    if (s) record = R::Decode(buf);
    return s;
  }
  template <class R>
  Status WriteRecord(int64_t n, const R& record) {
    uint8_t buf[R::kSize];
    record.Encode(buf);
    return Write(n, buf);
  }
  template <class R>
  Status AppendRecord(const R& record) {
    uint8_t buf[R::kSize];
    record.Encode(buf);
    return Append(buf);
  }

 private:
  int fd_ = -1;
  int recordLength_ = 0;
  std::string path_;
};

// Decodes every whole record of a byte image (a trailing partial record is ignored).
template <class R>
std::vector<R> DecodeAll(const std::vector<uint8_t>& bytes) {
  std::vector<R> out;
  out.reserve(bytes.size() / R::kSize);
  for (std::size_t off = 0; off + R::kSize <= bytes.size(); off += R::kSize) {
    out.push_back(R::Decode(bytes.data() + off));
  }
  return out;
}
template <class R>
std::vector<uint8_t> EncodeAll(const std::vector<R>& records) {
  std::vector<uint8_t> out(records.size() * R::kSize);
  for (std::size_t i = 0; i < records.size(); ++i) records[i].Encode(out.data() + i * R::kSize);
  return out;
}

// Reads all records of a file; a missing file reads as empty (and is created empty when
// createIfMissing). A length that is not a whole number of records is reported as an error.
template <class R>
Status ReadAllRecords(const std::string& path, std::vector<R>& out, bool createIfMissing = false) {
  std::vector<uint8_t> bytes;
  if (createIfMissing && !FileExists(path)) {
    Status s = WriteFileAtomically(path, {});
    if (!s) return s;
  }
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  if (bytes.size() % R::kSize != 0) {
    return Status::Error(path + ": length " + std::to_string(bytes.size()) +
                         " is not a multiple of the record length " + std::to_string(R::kSize));
  }
  out = DecodeAll<R>(bytes);
  return Status::Ok();
}
template <class R>
Status WriteAllRecords(const std::string& path, const std::vector<R>& records) {
  return WriteFileAtomically(path, EncodeAll(records));
}

}  // namespace vt
