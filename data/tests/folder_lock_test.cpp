// The folder lock between processes: a writer excludes every other program, readers share,
// a program that finds the folder held gives up after the wait naming the holder, and a killed
// holder never blocks.
#include "data/folder_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "data/file_set.h"
#include "data/record_file.h"
#include "data/tests/fixture_database.h"

namespace vt {
namespace {

using std::chrono::milliseconds;

// Another process holding the folder's lock until it is killed. It takes the lock file afresh
// (a forked copy of this process would share its holds), and does not wait for it.
class OtherHolder {
 public:
  // Forks the holder and blocks until it reports through the pipe, so Held() has its final answer
  // when the constructor returns. If pipe() fails, pid_ stays -1 and Held() is false, which the
  // tests check before going on.
  OtherHolder(const std::string& directory, LockMode mode) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      const int fd = ::open(JoinPath(directory, kFolderLockFile).c_str(), O_RDWR | O_CREAT, 0644);
      // LOCK_NB makes a conflicting flock fail at once. Without it the child would sleep, and the
      // parent would wait on the pipe for an answer that does not come.
      const int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
      const char answer = fd >= 0 && ::flock(fd, operation) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &answer, 1);
      // The child must not leave this loop: returning would run the rest of the test in a second
      // process. Staying alive also keeps fd open, and the lock with it.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    // Starts as 'n' so that a child that dies before answering, or a failed fork, counts as not
    // held: with no writer left, read() returns 0.
    char answer = 'n';
    held_ = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~OtherHolder() { Kill(); }
  OtherHolder(const OtherHolder&) = delete;
  OtherHolder& operator=(const OtherHolder&) = delete;
  bool Held() const { return held_; }
  int Pid() const { return pid_; }
  void Kill() {
    // After a failed fork or an earlier Kill() pid_ is -1, and kill(-1) would signal every process
    // the caller is allowed to signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // waitpid() has returned by now, so the process is gone and its lock released. Clearing pid_
    // makes the destructor's later Kill() do nothing.
    pid_ = -1;
  }

 private:
  int pid_ = -1;
  bool held_ = false;
};

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wait_ = FolderLockWait();
    // The wait is set by a free function and would outlast this test, so TearDown puts the earlier
    // value back. 150 ms keeps the cases that must give up quick.
    SetFolderLockWait(milliseconds(150));
  }
  void TearDown() override { SetFolderLockWait(wait_); }
  TemporaryDirectory dir_;

 private:
  milliseconds wait_{};
};

TEST_F(FolderLockTest, WhoMayTakeTheFolderBesideAnotherHolder) {
  struct Case {
    LockMode held, wanted;
    bool granted;
    // Stops just before the process number, which is known only once the holder is forked: for
    // process 4321 the loop adds "4321); try again when it ends".
    const char* busyText;
  };
  const Case cases[] = {
      {LockMode::kShared, LockMode::kShared, true, ""},
      {LockMode::kShared, LockMode::kExclusive, false,
       "the results in this folder are being read by another program (data_tests, process "},
      {LockMode::kExclusive, LockMode::kShared, false,
       "the results in this folder are being written by another program (data_tests, process "},
      {LockMode::kExclusive, LockMode::kExclusive, false,
       "the results in this folder are being written by another program (data_tests, process "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.held)) + " then " +
                 std::to_string(static_cast<int>(c.wanted)));
    OtherHolder other(dir_.Path(), c.held);
    ASSERT_TRUE(other.Held());
    FolderLock lock;
    const Status s = lock.Acquire(dir_.Path(), c.wanted, LockedSet::kResults);
    EXPECT_EQ(s.ok(), c.granted) << s.message();
    if (c.granted) continue;
    EXPECT_EQ(s.message(), c.busyText + std::to_string(other.Pid()) + "); try again when it ends");
  }
}

TEST_F(FolderLockTest, AKilledHolderNeverBlocks) {
  OtherHolder other(dir_.Path(), LockMode::kExclusive);
  ASSERT_TRUE(other.Held());
  other.Kill();
  FolderLock lock;
  // The lock file is still there, as Kill() does not remove it: a live lock counts, not the
  // presence of the file.
  EXPECT_TRUE(lock.Acquire(dir_.Path(), LockMode::kExclusive, LockedSet::kResults).ok());
}

TEST_F(FolderLockTest, AProcessTakingTheFolderAgainNeverWaitsOnItself) {
  FolderLock outer;
  ASSERT_TRUE(outer.Acquire(dir_.Path(), LockMode::kShared, LockedSet::kResults).ok());
  {
    FolderLock inner;  // a shared hold raised to an exclusive one
    ASSERT_TRUE(inner.Acquire(dir_.Path(), LockMode::kExclusive, LockedSet::kResults).ok());
    FolderLock innermost;
    ASSERT_TRUE(innermost.Acquire(dir_.Path(), LockMode::kShared, LockedSet::kResults).ok());
  }
  // Still held by outer: another process is kept out until it is released.
  {
    // outer asked only for a shared hold, yet even another reader is refused: the folder stays
    // exclusive after inner, which raised the hold, has ended.
    OtherHolder other(dir_.Path(), LockMode::kShared);
    EXPECT_FALSE(other.Held());
  }
  outer.Release();
  OtherHolder other(dir_.Path(), LockMode::kExclusive);
  EXPECT_TRUE(other.Held());
}

TEST_F(FolderLockTest, AWriterThatFindsTheFolderHeldChangesNothing) {
  const FileSetRule rule{"test.set", {"a.vtd"}, Durability::kRenameOnly};
  ASSERT_TRUE(ReplaceFileSet(dir_.Path(), rule, {std::vector<uint8_t>{'o', 'l', 'd'}}).ok());
  OtherHolder reader(dir_.Path(), LockMode::kShared);
  ASSERT_TRUE(reader.Held());
  const Status s = ReplaceFileSet(dir_.Path(), rule, {std::vector<uint8_t>{'n', 'e', 'w'}});
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("try again when it ends"), std::string::npos) << s.message();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(dir_.File("a.vtd"), bytes).ok());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "old");
  // The refused writer must stop before creating anything, so neither of these names may be left
  // beside the old file.
  EXPECT_FALSE(FileExists(dir_.File("a.vtd.new")));
  EXPECT_FALSE(FileExists(dir_.File("test.set")));
}

}  // namespace
}  // namespace vt
