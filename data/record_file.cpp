/*
 * Wraps POSIX file calls, and reports a failed read, write or rename as a Status that carries the
 * path and the errno text. Whole-file reads go through OpenForReading and ReadOpenFile, while a
 * FileImage maps a regular file and falls back to the same reading. Replacements finish in
 * RenameOver, which writes into a device or pipe and renames over anything else. RecordFile holds
 * one descriptor and turns a 1-based record number into a byte offset, so Open must have set the
 * record length before records are read, written or appended.
 */
#include "data/record_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vt {

namespace {
// Reads errno, so it must run before any other system call, such as the close that follows a
// failed write, can change it.
std::string SystemError(const std::string& what, const std::string& path) {
  return path + ": " + what + " failed: " + std::strerror(errno);
}

// write may take fewer bytes than offered, so the loop moves on by what was taken: of 100 bytes,
// if 60 go first, the next call offers the other 40. A size of zero returns Ok without touching
// data, so an empty vector is fine here.
Status WriteAll(int fd, const uint8_t* data, std::size_t size, const std::string& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      // A signal arrived before a byte was written; data and size are unchanged, so the same call
      // is repeated.
      if (errno == EINTR) continue;
      return Status::Error(SystemError("write", path));
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

}  // namespace

// Adding half a divisor before an integer division rounds to nearest, with halves going up. With
// records of 28 bytes, length 70 gives (140 + 28) / 56 = 3, and length 69 gives 166 / 56 = 2. The
// guard keeps a zero record length from dividing by zero.
int64_t RecordCountForLength(int64_t length, int64_t recordLength) {
  if (recordLength <= 0) return 0;
  return (2 * length + recordLength) / (2 * recordLength);
}

// True for a directory as well. Any stat failure, not just a missing file, reads as false.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

namespace {

// Reads from fd to the end of the file into bytes: the length fstat gives straight into the
// buffer, and whatever follows (a file that grew meanwhile) in blocks.
Status ReadOpenFile(int fd, const std::string& path, std::vector<uint8_t>& bytes) {
  struct stat st {};
  // Where fstat gives no size, as for a pipe, the buffer starts empty and everything arrives
  // through block.
  bytes.resize(::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
  std::size_t done = 0;
  uint8_t block[65536];
  for (;;) {
    // Once the buffer is full, a further read must still return 0 to prove the end. If fstat said
    // 100 bytes and the file now has 130, 100 go straight into the buffer and 30 are appended from
    // block; done then equals the size again, so reading stays in block mode.
    const bool intoBuffer = done < bytes.size();
    const ssize_t n = intoBuffer ? ::read(fd, bytes.data() + done, bytes.size() - done)
                                 : ::read(fd, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return Status::Error(SystemError("read", path));
    }
    if (n == 0) break;
    if (!intoBuffer) bytes.insert(bytes.end(), block, block + n);
    done += static_cast<std::size_t>(n);
  }
  // A file that shrank after fstat leaves done below the buffer size; this cuts off the unread
  // zero bytes.
  bytes.resize(done);
  return Status::Ok();
}

// Opens path for reading; fd −1 with an Ok status when the file is missing and missingIsEmpty.
Status OpenForReading(const std::string& path, bool missingIsEmpty, int& fd) {
  // O_CLOEXEC keeps the descriptor from passing to a program started by exec.
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) return Status::Ok();
  if (errno == ENOENT && missingIsEmpty) return Status::Ok();
  if (errno == ENOENT) return Status::Error(path + ": file not found");
  return Status::Error(SystemError("open", path));
}

}  // namespace

Status ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, bool missingIsEmpty) {
  bytes.clear();
  int fd = -1;
  Status s = OpenForReading(path, missingIsEmpty, fd);
  // An Ok status with a negative fd means a permitted missing file: bytes stays empty and there is
  // nothing to close.
  if (!s || fd < 0) return s;
  s = ReadOpenFile(fd, path, bytes);
  ::close(fd);
  return s;
}

Status ReadFileImage(const std::string& path, FileImage& image, bool missingIsEmpty) {
  image = FileImage{};
  int fd = -1;
  Status s = OpenForReading(path, missingIsEmpty, fd);
  if (!s || fd < 0) return s;
  struct stat st {};
  // mmap refuses a length of zero, and a pipe has no fixed size to map, so both go to the buffered
  // read below, as does a failed mapping.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const auto size = static_cast<std::size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      ::close(fd);
      // The mapping outlives the closed descriptor and ends when the last copy of the image lets
      // go of holder_. The deleter captures size because munmap needs the length.
      image.holder_ = std::shared_ptr<const void>(
          mapped, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
      image.data_ = static_cast<const uint8_t*>(mapped);
      image.size_ = size;
      return Status::Ok();
    }
  }
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  s = ReadOpenFile(fd, path, *bytes);
  ::close(fd);
  if (!s) return s;
  // The pointer and size are taken before bytes is moved from. Moving the shared_ptr leaves the
  // vector where it is, so data_ stays valid.
  image.data_ = bytes->data();
  image.size_ = bytes->size();
  image.holder_ = std::move(bytes);
  return Status::Ok();
}

// stat follows symbolic links, so a link to a device counts as special. A missing path is not
// special and gets an ordinary file.
bool IsSpecialFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

namespace {

// Renaming a temporary over a device or a pipe would put a plain file in its place: such a
// target gets the temporary's bytes written into it instead.
Status CopyIntoSpecialFile(const std::string& temporaryPath, const std::string& targetPath) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(temporaryPath, bytes);
  if (s) {
    // No O_CREAT or O_TRUNC: the target already exists and is only written into.
    const int fd = ::open(targetPath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Status::Error(SystemError("open", targetPath));
    s = WriteAll(fd, bytes.data(), bytes.size(), targetPath);
    // close can report a write error that came late; an earlier error is kept in preference to it.
    if (::close(fd) != 0 && s) s = Status::Error(SystemError("close", targetPath));
  }
  ::unlink(temporaryPath.c_str());
  return s;
}

// rename swaps the name in one step, but only within one file system, so the temporary must be on
// the same one as the target.
Status RenameOver(const std::string& temporaryPath, const std::string& targetPath) {
  if (IsSpecialFile(targetPath)) return CopyIntoSpecialFile(temporaryPath, targetPath);
  if (::rename(temporaryPath.c_str(), targetPath.c_str()) != 0) {
    return Status::Error(SystemError("rename to " + targetPath, temporaryPath));
  }
  return Status::Ok();
}

}  // namespace

Status ReplaceFile(const std::string& temporaryPath, const std::string& targetPath) {
  // fsync acts on the file rather than on the descriptor that wrote it, so a read-only one will
  // do. It comes before the rename so that the new name does not reach the disk ahead of the data.
  const int fd = ::open(temporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return RenameOver(temporaryPath, targetPath);
}

Status WriteFlushedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(SystemError("create", path));
  Status s = WriteAll(fd, bytes.data(), bytes.size(), path);
  // Each later step runs or reports only while s is Ok, so the caller sees the first failure.
  if (s && ::fsync(fd) != 0) s = Status::Error(SystemError("fsync", path));
  if (::close(fd) != 0 && s) s = Status::Error(SystemError("close", path));
  return s;
}

namespace {

// Ctrl-C, SIGTERM, SIGHUP and SIGQUIT wait while a file is replaced: they are delivered once it
// is in place, so that none of them leaves PATH.part behind.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
    // Blocks the signals for the calling thread only, and saves its earlier mask.
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  // Restores the saved mask instead of unblocking the four signals, so one the caller had already
  // blocked stays blocked.
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_{};
};

}  // namespace

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                           Durability durability) {
  // Declared first, so it is destroyed last: signals stay held through every return below,
  // including the cleanup after a failure.
  const EndingSignalsHeld held;
  if (IsSpecialFile(path)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return Status::Error(SystemError("open", path));
    Status s = WriteAll(fd, bytes.data(), bytes.size(), path);
    if (::close(fd) != 0 && s) s = Status::Error(SystemError("close", path));
    return s;
  }
  const std::string temporary = path + ".part";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(SystemError("create", temporary));
  Status s = WriteAll(fd, bytes.data(), bytes.size(), temporary);
  if (s && durability == Durability::kFlushed && ::fsync(fd) != 0) {
    s = Status::Error(SystemError("fsync", temporary));
  }
  ::close(fd);
  // The old file has not been touched yet, so dropping the partial temporary leaves path as it
  // was.
  if (!s) {
    ::unlink(temporary.c_str());
    return s;
  }
  return RenameOver(temporary, path);
}

void SyncDirectory(const std::string& directory) {
  const std::string path = directory.empty() ? "." : directory;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // some file systems cannot flush a directory; the renames still stand
  ::close(fd);
}

// A file that is already absent counts as success, so the call can be repeated.
Status RemoveFileIfPresent(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return Status::Error(SystemError("delete", path));
  }
  return Status::Ok();
}

RecordFile::~RecordFile() {
  Close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_), recordLength_(other.recordLength_), path_(std::move(other.path_)) {
  // Without this both objects would close the same descriptor.
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // On self-assignment, Close would throw away the very descriptor about to be taken over.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    recordLength_ = other.recordLength_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

Status RecordFile::Open(const std::string& path, int recordLength, Mode mode) {
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::kReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::kCreateIfMissing:
      flags |= O_RDWR | O_CREAT;
      break;
    case Mode::kTruncate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  // The 0644 permissions matter only when O_CREAT creates the file.
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) {
    if (errno == ENOENT) return Status::Error(path + ": file not found");
    return Status::Error(SystemError("open", path));
  }
  recordLength_ = recordLength;
  path_ = path;
  return Status::Ok();
}

// Safe to repeat, since fd_ becomes -1. The path and record length stay as they were.
void RecordFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t RecordFile::Length() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return st.st_size;
}

// Rounding can count a partial last record: with 10-byte records, a length of 26 counts as 3, yet
// Read(3) finds only 6 bytes and reports the end.
int64_t RecordFile::Count() const {
  return RecordCountForLength(Length(), recordLength_);
}

Status RecordFile::Read(int64_t n, uint8_t* bytes) const {
  if (n < 1) return Status::Error(path_ + ": record number " + std::to_string(n) + " is invalid");
  // Record 1 starts at offset 0; with 28-byte records, record 3 starts at 56.
  const off_t offset = static_cast<off_t>((n - 1) * recordLength_);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(recordLength_)) {
    // pread takes its own offset and leaves the file position alone. It may return a short count,
    // hence the loop.
    const ssize_t r = ::pread(fd_, bytes + done, recordLength_ - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::Error(SystemError("read", path_));
    if (r == 0) {
      return Status::Error(path_ + ": record " + std::to_string(n) + " lies past the end");
    }
    done += static_cast<std::size_t>(r);
  }
  return Status::Ok();
}

// Writing past the end is allowed: the file grows, and skipped records read as zero bytes.
Status RecordFile::Write(int64_t n, const uint8_t* bytes) {
  if (n < 1) return Status::Error(path_ + ": record number " + std::to_string(n) + " is invalid");
  const off_t offset = static_cast<off_t>((n - 1) * recordLength_);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(recordLength_)) {
    const ssize_t r = ::pwrite(fd_, bytes + done, recordLength_ - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Status::Error(SystemError("write", path_));
    done += static_cast<std::size_t>(r);
  }
  return Status::Ok();
}

// Divides downward, unlike Count, so a partial last record is overwritten: with 10-byte records
// and length 26, next is 26 / 10 + 1 = 3, written at offset 20.
Status RecordFile::Append(const uint8_t* bytes) {
  // The next record number after the whole records present.
  const int64_t next = Length() / recordLength_ + 1;
  return Write(next, bytes);
}

Status RecordFile::Sync() {
  if (fd_ >= 0 && ::fsync(fd_) != 0) return Status::Error(SystemError("fsync", path_));
  return Status::Ok();
}

}  // namespace vt
