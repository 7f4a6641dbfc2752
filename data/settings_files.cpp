#include "data/settings_files.h"

#include <cmath>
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

// Every figure of the account a number the test can compute with: NaN or infinity (which no
// entry of the account screen gives) means the file is damaged.
Status CheckAccountFigures(const std::string& path, const AccountSettings& a) {
  const std::pair<const char*, float> figures[] = {
      {"initial balance", a.initialBalance},         {"weekly investment", a.weeklyInvestment},
      {"target investment", a.targetInvestment},     {"commission", a.commission},
      {"rate paid on borrowed money", a.borrowRate}, {"rate earned on cash", a.cashRate}};
  for (const auto& [name, value] : figures) {
    if (!std::isfinite(value)) {
      return Status::Error(path + ": the " + name + " is " +
                           (std::isnan(value) ? "not a number" : "infinite") +
                           "; the account file is damaged");
    }
  }
  return Status::Ok();
}

}  // namespace

Status ReadAccount(const std::string& path, AccountSettings& account) {
  bool found = false;
  AccountSettings record;
  Status s = ReadFirstRecord(path, record, found);
  if (s && found) s = CheckAccountFigures(path, record);
  if (!s) return s;
  account = found ? record : AccountSettings{};
  return Status::Ok();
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
