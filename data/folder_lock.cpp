/*
 * Takes and gives up a per-folder flock, with one process-wide registry entry standing for every
 * hold this process has on the same folder. Acquire looks the folder up by device and inode; a
 * match raises that entry's count, otherwise the lock file is opened, locked within the wait limit
 * and registered. Release lowers the count and closes the file when it reaches zero. When the wait
 * runs out, /proc/locks is searched for the holder so that the error can name it. The registry and
 * the counts are touched under one mutex.
 */
#include "data/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "data/record_file.h"

namespace vt {

namespace {

// The process's hold on one folder's lock: one open lock file, counted.
struct HeldFolder {
  int fd = -1;  // -1: the folder could not be locked (read-only); held in name only
  LockMode mode = LockMode::kShared;
  int count = 0;
  std::pair<dev_t, ino_t> key;
};

std::mutex gMutex;
// Entries are held by unique_ptr so that the raw pointer a FolderLock keeps in key_ stays valid
// until Release erases the entry.
std::map<std::pair<dev_t, ino_t>, std::unique_ptr<HeldFolder>>& Registry() {
  static std::map<std::pair<dev_t, ino_t>, std::unique_ptr<HeldFolder>> held;
  return held;
}
std::chrono::milliseconds gWait{10000};

std::string LockPath(const std::string& directory) {
  return JoinPath(directory, kFolderLockFile);
}

const char* SetName(LockedSet what) {
  switch (what) {
    case LockedSet::kSystemFiles:
      return "the system files in this folder are";
    case LockedSet::kResults:
      return "the results in this folder are";
    case LockedSet::kDatabase:
      return "the market database in this folder is";
    case LockedSet::kSettings:
      return "the account and configuration files in this folder are";
  }
  return "this folder is";
}

struct LockEntry {
  long pid = 0;
  bool writes = false;
};

// The locks /proc/locks lists on the file (dev, ino), waiting requests left out.
std::vector<LockEntry> LocksOn(dev_t dev, ino_t ino) {
  std::vector<LockEntry> out;
  std::ifstream in("/proc/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    std::string word;
    while (fields >> word) f.push_back(word);
    // A held lock reads like "1: FLOCK ADVISORY WRITE 4711 08:01:1234 0 EOF", so f[3] is the mode,
    // f[4] the pid and f[5] the file. A waiting request has "->" as f[1].
    if (f.size() < 6 || f[1] == "->" || f[1] != "FLOCK") continue;
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    // Device numbers are hexadecimal and the inode decimal: "08:01:1234" gives major 8, minor 1,
    // inode 1234.
    if (std::sscanf(f[5].c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (major != ::major(dev) || minor != ::minor(dev) || inode != ino) continue;
    LockEntry e;
    e.writes = f[3] == "WRITE";
    e.pid = std::strtol(f[4].c_str(), nullptr, 10);
    out.push_back(e);
  }
  return out;
}

std::string ProgramName(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  // If the name cannot be read it stays empty, and HolderOf gives the process number alone.
  std::getline(in, name);
  return name;
}

// "simrun, process 4711" for the first other holder of the lock file open at fd.
std::string HolderOf(int fd, bool* writes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return "";
  for (const LockEntry& e : LocksOn(st.st_dev, st.st_ino)) {
    // This process may itself hold a shared lock on the file while it waits for an exclusive one,
    // so its own entry is passed over.
    if (e.pid <= 0 || e.pid == ::getpid()) continue;
    if (writes != nullptr) *writes = e.writes;
    const std::string name = ProgramName(e.pid);
    return (name.empty() ? "process " : name + ", process ") + std::to_string(e.pid);
  }
  return "";
}

std::string BusyMessage(int fd, LockedSet what) {
  // Stays true when no holder is found, so the message then speaks of writing.
  bool writes = true;
  const std::string holder = HolderOf(fd, &writes);
  std::string text = SetName(what);
  text += writes ? " being written by another program" : " being read by another program";
  if (!holder.empty()) text += " (" + holder + ")";
  return text + "; try again when it ends";
}

// Takes the flock on fd, waiting up to the bound. False when the wait ran out.
bool LockWithin(int fd, LockMode mode, bool* unsupported) {
  // LOCK_NB makes flock return at once, which leaves the time limit to the loop below.
  const int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  const auto deadline = std::chrono::steady_clock::now() + gWait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    if (::flock(fd, operation) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) {
      *unsupported = true;  // a file system without locks: the folder goes unlocked
      return true;
    }
    // Checked after an attempt, so even a wait of zero tries the lock once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    // The pauses run 1, 2, 4, 8 and then 16 ms, so a short hold is noticed quickly and a long one
    // is polled less often.
    if (pause < std::chrono::milliseconds(16)) pause *= 2;
  }
}

}  // namespace

std::chrono::milliseconds FolderLockWait() {
  return gWait;
}

void SetFolderLockWait(std::chrono::milliseconds wait) {
  gWait = wait;
}

FolderLock::~FolderLock() {
  Release();
}

// The hold passes over with its pointer; the count stays as it was because the source is left
// empty.
FolderLock::FolderLock(FolderLock&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    key_ = std::exchange(other.key_, nullptr);
  }
  return *this;
}

Status FolderLock::Acquire(const std::string& directory, LockMode mode, LockedSet what) {
  // Must come before gMutex is taken, since Release locks the same non-recursive mutex.
  Release();
  struct stat st {};
  const std::string folder = directory.empty() ? "." : directory;
  if (::stat(folder.c_str(), &st) != 0) return Status::Ok();  // the caller's own access fails
  const std::pair<dev_t, ino_t> key{st.st_dev, st.st_ino};
  const std::lock_guard<std::mutex> guard(gMutex);
  // A second open of the lock file would have its own flock and could conflict with the first, so
  // a folder already held shares its entry, whatever path it was reached by.
  auto found = Registry().find(key);
  if (found != Registry().end()) {
    HeldFolder* held = found->second.get();
    if (mode == LockMode::kExclusive && held->mode == LockMode::kShared && held->fd >= 0) {
      bool unsupported = false;
      if (!LockWithin(held->fd, LockMode::kExclusive, &unsupported)) {
        return Status::Error(BusyMessage(held->fd, what));
      }
      // The mode is not lowered again when the inner hold ends: a shared hold raised by a nested
      // exclusive one stays exclusive until the count is zero.
      held->mode = LockMode::kExclusive;
    }
    ++held->count;
    key_ = held;
    return Status::Ok();
  }
  const std::string path = LockPath(directory);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // flock needs no write access, so an existing lock file that can only be read still serves.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    bool unsupported = false;
    if (!LockWithin(fd, mode, &unsupported)) {
      Status busy = Status::Error(BusyMessage(fd, what));
      ::close(fd);
      return busy;
    }
    if (unsupported) {
      ::close(fd);
      fd = -1;
    }
  }
  // Registered even with fd -1, so that nested holds are counted and Held() is true in a folder
  // that goes unlocked.
  auto held = std::make_unique<HeldFolder>(HeldFolder{fd, mode, 1, key});
  key_ = held.get();
  Registry()[key] = std::move(held);
  return Status::Ok();
}

void FolderLock::Release() {
  if (key_ == nullptr) return;
  const std::lock_guard<std::mutex> guard(gMutex);
  auto* held = static_cast<HeldFolder*>(key_);
  key_ = nullptr;
  if (--held->count > 0) return;
  // Closing the file is what gives up the flock; there is no separate unlock.
  if (held->fd >= 0) ::close(held->fd);
  Registry().erase(held->key);
}

std::string FolderLockHolder(const std::string& directory) {
  // Opened without O_CREAT, so asking for the holder leaves no lock file behind.
  const int fd = ::open(LockPath(directory).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string holder = HolderOf(fd, nullptr);
  ::close(fd);
  return holder;
}

}  // namespace vt
