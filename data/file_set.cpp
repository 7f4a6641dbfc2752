#include "data/file_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

namespace vt {

namespace {

int gInterruptAfterStep = 0;

// Counts the steps of one replacement, and stops it where a test asked.
class Steps {
 public:
  // Steps are each temporary written, the marker's rename, and each member put in place or
  // removed. With three members, one of them to be removed, 1 and 2 are temporaries, 3 is the
  // commit and 4 to 6 the members. The request is cleared when it fires, so the next replacement
  // runs through.
  Status Done() {
    ++done_;
    if (gInterruptAfterStep != done_) return Status::Ok();
    gInterruptAfterStep = 0;
    return Status::Error("file set replacement interrupted after step " + std::to_string(done_));
  }

 private:
  int done_ = 0;
};

std::string Failure(const std::string& what, const std::string& name) {
  return name + ": " + what + " failed: " + std::strerror(errno);
}

std::string Temporary(const std::string& directory, const std::string& name) {
  return JoinPath(directory, name) + ".new";
}

Status Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return Status::Ok();
  return Status::Error(Failure("rename to " + to, from));
}

Status Remove(const std::string& path) {
  // A file that is already gone counts as removed, which lets recovery repeat a removal done
  // before the interruption.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Status::Ok();
  return Status::Error(Failure("remove", path));
}

Status WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes,
                      Durability durability) {
  if (durability == Durability::kFlushed) return WriteFlushedFile(path, bytes);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(Failure("create", path));
  const uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is built before close, which may overwrite errno.
      const Status s = Status::Error(Failure("write", path));
      ::close(fd);
      return s;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return Status::Error(Failure("close", path));
  return Status::Ok();
}

// One line of a marker: a member put in place (+) or removed (-).
struct MarkedMember {
  bool present = false;
  std::string name;
};

// A member's name as a marker may give it: a plain file name of this folder.
bool IsPlainName(const std::string& name) {
  // Names from a marker are joined to the directory and then renamed or removed, so a slash or a
  // dot name must not lead out of it.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

Status ParseMarker(const std::string& markerName, const std::vector<uint8_t>& bytes,
                   std::vector<MarkedMember>& out) {
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    MarkedMember m{line[0] == '+', line.substr(1)};
    if ((line[0] != '+' && line[0] != '-') || !IsPlainName(m.name)) {
      return Status::Error(markerName + ": damaged (a line reads \"" + line + "\")");
    }
    out.push_back(m);
  }
  return Status::Ok();
}

std::vector<uint8_t> MarkerBytes(const FileSetRule& rule, const std::vector<bool>& present) {
  std::string text;
  for (std::size_t i = 0; i < rule.members.size(); ++i) {
    text += present[i] ? '+' : '-';
    text += rule.members[i];
    text += '\n';
  }
  return {text.begin(), text.end()};
}

// Steps 3 and 4 for the members a marker lists.
Status PutInPlace(const std::string& directory, const FileSetRule& rule,
                  const std::vector<MarkedMember>& members, Steps* steps) {
  for (const MarkedMember& m : members) {
    const std::string target = JoinPath(directory, m.name);
    const std::string temporary = Temporary(directory, m.name);
    Status s = Status::Ok();
    if (!m.present) {
      s = Remove(target);
      if (s) s = Remove(temporary);
    } else if (::access(temporary.c_str(), F_OK) == 0) {
      // A set that is not flushed (the results) removes the old member first: a rename over an
      // existing file makes ext4 write the new one out at once, and a test run again within
      // seconds then frees blocks of the same journal transaction, which a disk mounted with
      // discard trims while the program waits (about 3 ms a member). No reader meets the gap:
      // the folder is locked and the marker in place, and a stop in it is finished by recovery.
      if (rule.durability == Durability::kRenameOnly) s = Remove(target);
      if (s) s = Rename(temporary, target);
    }
    if (!s) return s;
    if (steps != nullptr && !(s = steps->Done())) return s;
  }
  if (rule.durability == Durability::kFlushed) SyncDirectory(directory);
  return Remove(JoinPath(directory, rule.marker));
}

}  // namespace

void InterruptFileSetAfterStep(int step) {
  gInterruptAfterStep = step;
}

bool FileSetNeedsRecovery(const std::string& directory, const FileSetRule& rule) {
  const std::string marker = JoinPath(directory, rule.marker);
  if (::access(marker.c_str(), F_OK) == 0 || ::access((marker + ".part").c_str(), F_OK) == 0) {
    return true;
  }
  for (const char* name : rule.members) {
    if (::access(Temporary(directory, name).c_str(), F_OK) == 0) return true;
  }
  return false;
}

Status LockFileSetForReading(const std::string& directory, const FileSetRule& rule,
                             FolderLock& lock) {
  Status s = lock.Acquire(directory, LockMode::kShared, rule.lockedAs);
  if (!s || !FileSetNeedsRecovery(directory, rule)) return s;
  lock.Release();
  s = lock.Acquire(directory, LockMode::kExclusive, rule.lockedAs);
  if (s) s = RecoverFileSet(directory, rule);
  return s;
}

Status RecoverFileSet(const std::string& directory, const FileSetRule& rule) {
  if (!FileSetNeedsRecovery(directory, rule)) return Status::Ok();
  FolderLock lock;
  Status s = lock.Acquire(directory, LockMode::kExclusive, rule.lockedAs);
  if (!s) return s;
  const std::string marker = JoinPath(directory, rule.marker);
  if (::access((marker + ".part").c_str(), F_OK) == 0) s = Remove(marker + ".part");
  if (!s) return s;
  if (::access(marker.c_str(), F_OK) == 0) {
    std::vector<uint8_t> bytes;
    s = ReadFileBytes(marker, bytes);
    std::vector<MarkedMember> members;
    if (s) s = ParseMarker(rule.marker, bytes, members);
    if (s) s = PutInPlace(directory, rule, members, nullptr);
    return s;
  }
  // Not committed: the temporaries of the set are discarded; the old members are whole.
  for (const char* name : rule.members) {
    const std::string temporary = Temporary(directory, name);
    if (::access(temporary.c_str(), F_OK) == 0 && !(s = Remove(temporary))) return s;
  }
  return Status::Ok();
}

namespace {

// Member i's new bytes: held by the caller already, or made into scratch.
using MemberBytes =
    std::function<const std::vector<uint8_t>&(std::size_t i, std::vector<uint8_t>& scratch)>;

Status ReplaceMembers(const std::string& directory, const FileSetRule& rule,
                      const std::vector<bool>& present, const MemberBytes& bytesOf) {
  if (present.size() != rule.members.size()) {
    return Status::Error(std::string(rule.marker) + ": the new set has " +
                         std::to_string(present.size()) + " members, the rule " +
                         std::to_string(rule.members.size()));
  }
  FolderLock lock;
  Status s = lock.Acquire(directory, LockMode::kExclusive, rule.lockedAs);
  if (s) s = RecoverFileSet(directory, rule);
  if (!s) return s;
  Steps steps;
  std::vector<MarkedMember> members;
  std::vector<uint8_t> scratch;
  for (std::size_t i = 0; i < rule.members.size(); ++i) {
    members.push_back({present[i], rule.members[i]});
    if (!present[i]) continue;
    const std::string temporary = Temporary(directory, rule.members[i]);
    s = WriteTemporary(temporary, bytesOf(i, scratch), rule.durability);
    scratch = {};  // no more than one member made at a time
    if (!s) {
      RecoverFileSet(directory, rule);  // nothing committed: the old set stands
      return s;
    }
    if (!(s = steps.Done())) return s;
  }
  // The commit: the marker, whole, under its name.
  const std::string marker = JoinPath(directory, rule.marker);
  s = WriteTemporary(marker + ".part", MarkerBytes(rule, present), rule.durability);
  if (s) s = Rename(marker + ".part", marker);
  if (!s) {
    Remove(marker + ".part");
    RecoverFileSet(directory, rule);  // nothing committed: the temporaries go
    return s;
  }
  if (rule.durability == Durability::kFlushed) SyncDirectory(directory);
  if (!(s = steps.Done())) return s;
  return PutInPlace(directory, rule, members, &steps);
}

}  // namespace

Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetContents& contents) {
  std::vector<bool> present;
  for (const auto& bytes : contents) present.push_back(bytes.has_value());
  return ReplaceMembers(
      directory, rule, present,
      [&contents](std::size_t i, std::vector<uint8_t>&) -> const std::vector<uint8_t>& {
        return *contents[i];
      });
}

Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetViews& members) {
  std::vector<bool> present;
  for (const std::vector<uint8_t>* bytes : members) present.push_back(bytes != nullptr);
  return ReplaceMembers(
      directory, rule, present,
      [&members](std::size_t i, std::vector<uint8_t>&) -> const std::vector<uint8_t>& {
        return *members[i];
      });
}

Status ReplaceFileSet(const std::string& directory, const FileSetRule& rule,
                      const FileSetProducers& producers) {
  std::vector<bool> present;
  for (const auto& producer : producers) present.push_back(producer.has_value());
  return ReplaceMembers(
      directory, rule, present,
      [&producers](std::size_t i, std::vector<uint8_t>& scratch) -> const std::vector<uint8_t>& {
        scratch = (*producers[i])();
        return scratch;
      });
}

}  // namespace vt
