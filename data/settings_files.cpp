#include "data/settings_files.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/folder_lock.h"
#include "data/record_file.h"

namespace vt {

namespace {

// A writer holds the lock of the file's folder, so that two writers never share the temporary
// (PATH.part) and a read-modify-write keeps the other's change whole. A reader takes none: the
// file is replaced by one rename, so it is always read whole.
Status LockFolderOf(const std::string& path, FolderLock& lock) {
  return lock.Acquire(std::filesystem::path(path).parent_path().string(), LockMode::kExclusive,
                      LockedSet::kSettings);
}

// Reads record 1 of a one-record settings file. found is false for a missing or empty file.
template <class R>
Status ReadFirstRecord(const std::string& path, R& record, bool& found) {
  std::vector<uint8_t> bytes;
  found = false;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  if (bytes.empty()) return Status::Ok();
  if (bytes.size() < R::kSize) {
    return Status::Error(path + ": length " + std::to_string(bytes.size()) +
                         " is shorter than one record of " + std::to_string(R::kSize) + " bytes");
  }
  record = R::Decode(bytes.data());
  found = true;
  return Status::Ok();
}

// Writes record 1 through a temporary file. Whatever follows record 1 in an existing file is
// kept, as a record write in place would keep it.
template <class R>
Status WriteFirstRecord(const std::string& path, const R& record) {
  std::vector<uint8_t> bytes;
  FolderLock lock;
  Status s = LockFolderOf(path, lock);
  if (s) s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  if (bytes.size() < R::kSize) bytes.resize(R::kSize);
  record.Encode(bytes.data());
  return WriteFileAtomically(path, bytes);
}

}  // namespace

Status ReadConfig(const std::string& path, ConfigRecord& config) {
  bool found = false;
  ConfigRecord record;
  Status s = ReadFirstRecord(path, record, found);
  if (!s) return s;
  config = found ? record : DefaultConfig();
  return Status::Ok();
}

Status WriteConfig(const std::string& path, const ConfigRecord& config) {
  return WriteFirstRecord(path, config);
}

namespace {

// The figures the account screen can enter: a signed decimal of at most 20 typed characters,
// and for the two rates a number above 1 divided by 100 (7 and 0.07 are both 7%).
constexpr double kLargestTyped = 99999999999999999999.0;
constexpr double kSmallestTyped = -9999999999999999999.0;

std::string Figure(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

std::string Range(double low, double high) {
  char text[64];
  std::snprintf(text, sizeof text, "%g to %g", low, high);
  return text;
}

// Every figure of the account a number the account screen could have entered: NaN, infinity
// or a value beyond its typed digits, a borrowing mode other than its three, or a mode text
// that is not the mode's, means the file is damaged or is no account file.
Status CheckAccountFigures(const std::string& path, const AccountSettings& a) {
  struct Item {
    const char* name;
    float value;
    bool rate;
  };
  const Item figures[] = {{"initial balance", a.initialBalance, false},
                          {"weekly investment", a.weeklyInvestment, false},
                          {"target investment", a.targetInvestment, false},
                          {"commission", a.commission, false},
                          {"rate paid on borrowed money", a.borrowRate, true},
                          {"rate earned on cash", a.cashRate, true}};
  for (const Item& f : figures) {
    if (!std::isfinite(f.value)) {
      return Status::Error(path + ": the " + f.name + " is " +
                           (std::isnan(f.value) ? "not a number" : "infinite") +
                           "; the account file is damaged");
    }
    const double high = f.rate ? kLargestTyped / 100 : kLargestTyped;
    const auto value = static_cast<double>(f.value);
    if (value > static_cast<double>(static_cast<float>(high)) ||
        value < static_cast<double>(static_cast<float>(kSmallestTyped))) {
      return Status::Error(path + ": the " + f.name + " " + Figure(f.value) +
                           " is outside what the account screen can enter (" +
                           Range(kSmallestTyped, high) + "); the account file is damaged");
    }
  }
  if (a.borrowMode < kBorrowNone || a.borrowMode > kBorrowMargin) {
    return Status::Error(path + ": the borrowing mode " + std::to_string(a.borrowMode) +
                         " is none of 0 (NONE), 1 (UNLIMITED) and 2 (50% MARGIN); the account "
                         "file is damaged");
  }
  if (a.borrowText.Trimmed() != BorrowModeText(a.borrowMode)) {
    return Status::Error(path + ": the borrowing text is not \"" +
                         std::string(BorrowModeText(a.borrowMode)) + "\" of the borrowing mode " +
                         std::to_string(a.borrowMode) + "; the account file is damaged");
  }
  return Status::Ok();
}

Status ReadCheckedAccount(const std::string& path, AccountSettings& account, bool emptyIsDefault) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s) return s;
  if (bytes.empty() && emptyIsDefault) {
    account = AccountSettings{};
    return Status::Ok();
  }
  if (bytes.size() != AccountSettings::kSize) {
    return Status::Error(path + ": length " + std::to_string(bytes.size()) +
                         " is not one account record of " + std::to_string(AccountSettings::kSize) +
                         " bytes; it is no account file");
  }
  const AccountSettings record = AccountSettings::Decode(bytes.data());
  s = CheckAccountFigures(path, record);
  if (s) account = record;
  return s;
}

}  // namespace

Status ReadAccount(const std::string& path, AccountSettings& account) {
  return ReadCheckedAccount(path, account, true);
}

Status ReadAccountFile(const std::string& path, AccountSettings& account) {
  return ReadCheckedAccount(path, account, false);
}

Status WriteAccount(const std::string& path, const AccountSettings& account) {
  return WriteFirstRecord(path, account);
}

Status CreateDefaultAccount(const std::string& path) {
  std::vector<uint8_t> bytes;
  Status s = ReadFileBytes(path, bytes, true);
  if (!s || !bytes.empty()) return s;
  FolderLock lock;
  s = LockFolderOf(path, lock);
  if (s) s = ReadFileBytes(path, bytes, true);  // another program may have written it meanwhile
  if (!s || !bytes.empty()) return s;
  std::vector<uint8_t> record(AccountSettings::kSize);
  AccountSettings{}.Encode(record.data());
  return WriteFileAtomically(path, record);
}

}  // namespace vt
