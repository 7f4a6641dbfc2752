// The lock of a folder: an advisory lock (flock) on the file vantrel.lck in it, so that two
// programs working in one folder never mix the files of a set. A program holds it exclusively
// while it writes a set (the system files, the results, the market database, the account and
// configuration files) or recovers an interrupted replacement, and shared while it reads a set.
// The lock belongs to the open file, so it ends with its holder: a killed program never blocks
// the folder. The lock file itself is never removed (a removal would let two programs lock two
// different files of the same name).
//
// A program that finds the folder held waits a bounded time (FolderLockWait), then gives up
// with a message naming what is busy and, where the system tells, the program that holds it:
// "the results in this folder are being written by another program (simrun, process 4711); try
// again when it ends". Nothing has been changed then.
//
// Within one process the lock is counted: taking it again (from a function that already holds
// it) never waits on itself. Interactive programs take it around a write or a read only, never
// while they wait for a key.
#pragma once

#include <chrono>
#include <string>

#include "data/status.h"

namespace vt {

inline constexpr const char* kFolderLockFile = "vantrel.lck";

enum class LockMode { kShared, kExclusive };

// What is being locked, as the busy message names it.
enum class LockedSet { kSystemFiles, kResults, kDatabase, kSettings };

// Held from Acquire until it is destroyed or released.
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;

  // Takes the lock of directory ("" = the current one). A folder where the lock file can neither
  // be created nor opened (a folder the user may only read) is not locked, and Ok is returned:
  // nothing can be written there by this user anyway.
  Status Acquire(const std::string& directory, LockMode mode, LockedSet what);
  void Release();
  bool Held() const { return key_ != nullptr; }

 private:
  void* key_ = nullptr;  // the process's entry for the folder
};

// How long a program waits for a folder that another program holds (10 s unless set).
std::chrono::milliseconds FolderLockWait();
// For tests: a shorter wait.
void SetFolderLockWait(std::chrono::milliseconds wait);

// The program that holds the lock of directory, as "simrun, process 4711", or "" when the
// system does not say.
std::string FolderLockHolder(const std::string& directory);

}  // namespace vt
