#include "systems/system_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "data/folder_lock.h"
#include "data/record_file.h"

// Replacing the two system files.
//
// Every change that adds or removes records builds the complete new contents of both files in
// memory and commits them in this order:
//   1. write sys2db.tmp completely and flush it to disk;
//   2. write sys1db.tmp completely and flush it to disk;
//   3. rename sys2db.tmp over sys2db.vtd;
//   4. rename sys1db.tmp over sys1db.vtd.
// Each rename replaces its file in one step (the file is never deleted first), so at every moment
// each name holds either its old or its new contents whole. An interruption leaves one of these
// states, which the next use of the files (RecoverInterruptedRewrite, run by every operation
// here) resolves:
//   - sys2db.tmp present (with or without sys1db.tmp): nothing had been renamed, the originals
//     are whole; the temporaries are deleted.
//   - only sys1db.tmp present: step 3 was done, so the new rule file is in place and the new
//     catalogue is complete beside it; the rewrite is finished by renaming sys1db.tmp.
// sys1db.tmp never exists alone in any other state, because it is written after sys2db.tmp.
// A copy (AppendSystem) and a save go through the same sequence, so no interruption can leave
// the rule counts of the catalogue disagreeing with the rule file.

namespace vt {

namespace {

int gInterruptAfterStep = 0;

Status Interrupted(int step) {
  if (gInterruptAfterStep != step) return Status::Ok();
  gInterruptAfterStep = 0;
  return Status::Error("system file rewrite interrupted after step " + std::to_string(step));
}

// What the operating system refused, as the programs show it: "cannot write sys2db.tmp:
// permission denied". Every such failure reads "cannot ..."; other failures are damage.
std::string ErrorText(const char* what, const std::string& name) {
  std::string reason = std::strerror(errno);
  if (!reason.empty())
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return std::string("cannot ") + what + " " + name + ": " + reason;
}

// Both files in memory, system s at systems[s − 1] and the rules in file order.
struct SystemFilesImage {
  std::vector<TradingSystem> systems;
  std::vector<Rule> rules;
};

// A file that exists is left alone (it may be read without being writable).
Status CreateIfMissing(const std::string& directory, const char* name) {
  const std::string path = JoinPath(directory, name);
  if (::access(path.c_str(), F_OK) == 0) return Status::Ok();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return Status::Error(ErrorText("create", name));
  ::close(fd);
  return Status::Ok();
}

// Writes a temporary file whole and flushes it to disk.
Status WriteTemporary(const std::string& directory, const char* name,
                      const std::vector<uint8_t>& bytes) {
  if (WriteFlushedFile(JoinPath(directory, name), bytes)) return Status::Ok();
  return Status::Error(ErrorText("write", name));
}

Status RenameOver(const std::string& directory, const char* from, const char* to) {
  if (::rename(JoinPath(directory, from).c_str(), JoinPath(directory, to).c_str()) != 0) {
    return Status::Error(ErrorText("rename", from));
  }
  SyncDirectory(directory);
  return Status::Ok();
}

Status ReadWhole(const std::string& directory, const char* name, std::vector<uint8_t>& bytes) {
  if (ReadFileBytes(JoinPath(directory, name), bytes, true)) return Status::Ok();
  return Status::Error(ErrorText("read", name));
}

Status CheckLength(const char* name, std::size_t length, std::size_t recordLength) {
  if (length % recordLength == 0) return Status::Ok();
  return Status::Error(std::string(name) + ": length " + std::to_string(length) +
                       " is not a multiple of the record length " + std::to_string(recordLength));
}

// The catalogue records of a file image, checked: whole records, every class count 0 .. 10.
Status DecodeCatalogue(const char* name, const std::vector<uint8_t>& bytes,
                       std::vector<TradingSystem>& systems) {
  Status s = CheckLength(name, bytes.size(), TradingSystem::kSize);
  if (!s) return s;
  static const char* kClassNames[] = {"", "Buy", "Sell", "Sell Short", "Cover Short"};
  systems = DecodeAll<TradingSystem>(bytes);
  for (std::size_t i = 0; i < systems.size(); ++i) {
    for (int c = kBuy; c <= kCoverShort; ++c) {
      const int count = systems[i].ruleCount[c];
      if (count < 0 || count > 10) {
        return Status::Error(std::string(name) + ": system " + std::to_string(i + 1) + " has " +
                             std::to_string(count) + " " + kClassNames[c] +
                             " rules; a class holds 0 to 10");
      }
    }
  }
  return Status::Ok();
}

int SumOfCounts(const std::vector<TradingSystem>& systems) {
  int sum = 0;
  for (const TradingSystem& t : systems) sum += t.TotalRules();
  return sum;
}

Status CheckAgreement(const char* catalogueName, const std::vector<TradingSystem>& systems,
                      const char* ruleName, int64_t ruleRecords) {
  const int sum = SumOfCounts(systems);
  if (sum == ruleRecords) return Status::Ok();
  return Status::Error(std::string(ruleName) + ": holds " + std::to_string(ruleRecords) +
                       " rule records but the systems of " + catalogueName + " count " +
                       std::to_string(sum) + " rules");
}

// Finishes or discards a rewrite that was interrupted (see the top of this file).
Status RecoverInterruptedRewrite(const std::string& directory) {
  const std::string catalogueTemporary = JoinPath(directory, kCatalogueTemporary);
  const std::string ruleTemporary = JoinPath(directory, kRuleTemporary);
  if (FileExists(ruleTemporary)) {
    Status s = RemoveFileIfPresent(catalogueTemporary);
    if (s) s = RemoveFileIfPresent(ruleTemporary);
    return s;
  }
  if (!FileExists(catalogueTemporary)) return Status::Ok();
  // The new rule file is in place; the new catalogue is finished beside it. It is put in place
  // only when the two agree, which they do unless a file was changed from outside; otherwise it
  // is dropped and the files as they stand are checked (and reported) as usual.
  std::vector<uint8_t> catalogueBytes, ruleBytes;
  std::vector<TradingSystem> systems;
  Status s = ReadWhole(directory, kCatalogueTemporary, catalogueBytes);
  if (s) s = ReadWhole(directory, kRuleFile, ruleBytes);
  bool agrees = s && DecodeCatalogue(kCatalogueTemporary, catalogueBytes, systems) &&
                ruleBytes.size() % Rule::kSize == 0 &&
                CheckAgreement(kCatalogueTemporary, systems, kRuleFile,
                               static_cast<int64_t>(ruleBytes.size() / Rule::kSize));
  if (agrees) return RenameOver(directory, kCatalogueTemporary, kCatalogueFile);
  return RemoveFileIfPresent(catalogueTemporary);
}

// Every change holds the folder's lock exclusively, from the files it reads to its last rename.
Status LockForChange(const std::string& directory, FolderLock& lock) {
  return lock.Acquire(directory, LockMode::kExclusive, LockedSet::kSystemFiles);
}

// A reader holds it shared, or exclusively when the files are first to be made usable (an
// interrupted rewrite resolved, a missing file created).
Status LockForReading(const std::string& directory, FolderLock& lock) {
  Status s = lock.Acquire(directory, LockMode::kShared, LockedSet::kSystemFiles);
  if (!s) return s;
  const bool usable = !FileExists(JoinPath(directory, kCatalogueTemporary)) &&
                      !FileExists(JoinPath(directory, kRuleTemporary)) &&
                      FileExists(JoinPath(directory, kCatalogueFile)) &&
                      FileExists(JoinPath(directory, kRuleFile));
  if (usable) return s;
  lock.Release();
  return LockForChange(directory, lock);
}

// Brings the files into a usable state: an interrupted rewrite resolved, missing files created.
Status PrepareFiles(const std::string& directory) {
  Status s = RecoverInterruptedRewrite(directory);
  if (s) s = CreateIfMissing(directory, kCatalogueFile);
  if (s) s = CreateIfMissing(directory, kRuleFile);
  return s;
}

// The rule records first .. first + count − 1 (0-based) of the rule file's image.
std::vector<Rule> DecodeRules(const FileImage& ruleFile, std::size_t first, std::size_t count) {
  std::vector<Rule> rules;
  rules.reserve(count);
  for (std::size_t i = first; i < first + count; ++i) {
    rules.push_back(Rule::Decode(ruleFile.data() + i * Rule::kSize));
  }
  return rules;
}

// Reads both files and checks them. The rule file is mapped, not copied, and its rules are
// decoded only when wanted; its image is handed over in ruleFile when asked for (to be read
// while the folder's lock is held: the in-place rule writes wait for it).
Status LoadImage(const std::string& directory, SystemFilesImage& image, bool withRules,
                 int64_t& ruleRecords, FileImage* ruleFile = nullptr) {
  Status s = PrepareFiles(directory);
  if (!s) return s;
  std::vector<uint8_t> bytes;
  s = ReadWhole(directory, kCatalogueFile, bytes);
  if (s) s = DecodeCatalogue(kCatalogueFile, bytes, image.systems);
  FileImage rules;
  if (s && !ReadFileImage(JoinPath(directory, kRuleFile), rules, true)) {
    s = Status::Error(ErrorText("read", kRuleFile));
  }
  if (s) s = CheckLength(kRuleFile, rules.size(), Rule::kSize);
  if (!s) return s;
  ruleRecords = static_cast<int64_t>(rules.size() / Rule::kSize);
  s = CheckAgreement(kCatalogueFile, image.systems, kRuleFile, ruleRecords);
  if (s && withRules) image.rules = DecodeRules(rules, 0, rules.size() / Rule::kSize);
  if (s && ruleFile != nullptr) *ruleFile = std::move(rules);
  return s;
}

Status LoadImage(const std::string& directory, SystemFilesImage& image) {
  int64_t ignored = 0;
  return LoadImage(directory, image, true, ignored);
}

// Index in image.rules of the first rule of system s (1-based).
std::size_t FirstRuleIndex(const SystemFilesImage& image, int s) {
  std::size_t index = 0;
  for (int i = 1; i < s; ++i) index += static_cast<std::size_t>(image.systems[i - 1].TotalRules());
  return index;
}

Status CheckSystemNumber(const SystemFilesImage& image, int s) {
  if (s >= 1 && static_cast<std::size_t>(s) <= image.systems.size()) return Status::Ok();
  return Status::Error("system " + std::to_string(s) + " does not exist; the catalogue holds " +
                       std::to_string(image.systems.size()) + " systems");
}

// A system to be stored must carry as many rules as its counts say, 0 .. 10 in each class.
Status CheckStoredSystem(const StoredSystem& system) {
  for (int c = kBuy; c <= kCoverShort; ++c) {
    if (system.system.ruleCount[c] < 0 || system.system.ruleCount[c] > 10) {
      return Status::Error("a rule class holds 0 to 10 rules, not " +
                           std::to_string(system.system.ruleCount[c]));
    }
  }
  if (system.rules.size() != static_cast<std::size_t>(system.system.TotalRules())) {
    return Status::Error("the system counts " + std::to_string(system.system.TotalRules()) +
                         " rules but carries " + std::to_string(system.rules.size()));
  }
  return Status::Ok();
}

// Writes the image through the temporaries and the renames; with temporariesOnly only
// sys2db.tmp is written and nothing else is touched.
Status CommitImage(const std::string& directory, const SystemFilesImage& image,
                   bool temporariesOnly) {
  Status s = WriteTemporary(directory, kRuleTemporary, EncodeAll(image.rules));
  if (s) s = Interrupted(1);
  if (!s || temporariesOnly) return s;
  s = WriteTemporary(directory, kCatalogueTemporary, EncodeAll(image.systems));
  if (s) s = Interrupted(2);
  if (!s) return s;
  SyncDirectory(directory);
  s = RenameOver(directory, kRuleTemporary, kRuleFile);
  if (s) s = Interrupted(3);
  if (s) s = RenameOver(directory, kCatalogueTemporary, kCatalogueFile);
  return s;
}

int Lowered(int16_t count) {
  return count > 0 ? count - 1 : 0;
}

}  // namespace

void InterruptSystemFileRewriteForTesting(int afterStep) {
  gInterruptAfterStep = afterStep;
}

Status ScanCatalogue(const std::string& directory, Catalogue& catalogue) {
  SystemFilesImage image;
  int64_t ruleRecords = 0;
  FolderLock lock;
  Status s = LockForReading(directory, lock);
  if (s) s = LoadImage(directory, image, false, ruleRecords);
  if (!s) return s;
  Catalogue fresh;
  int first = 1;
  for (const TradingSystem& t : image.systems) {
    fresh.systems.push_back({t, first});
    first += t.TotalRules();
  }
  fresh.totalRuleRecords = static_cast<int>(ruleRecords);
  catalogue = std::move(fresh);
  return Status::Ok();
}

Status ReadSystem(const std::string& directory, int systemNumber, StoredSystem& out) {
  SystemFilesImage image;
  FileImage ruleFile;
  int64_t ruleRecords = 0;
  FolderLock lock;
  Status s = LockForReading(directory, lock);
  if (s) s = LoadImage(directory, image, false, ruleRecords, &ruleFile);
  if (s) s = CheckSystemNumber(image, systemNumber);
  if (!s) return s;
  // Only this system's rules are decoded: the counts agree with the file, so it holds them.
  const TradingSystem& t = image.systems[static_cast<std::size_t>(systemNumber - 1)];
  out.system = t;
  out.rules = DecodeRules(ruleFile, FirstRuleIndex(image, systemNumber),
                          static_cast<std::size_t>(t.TotalRules()));
  return Status::Ok();
}

Status WriteRuleInPlace(const std::string& directory, int ruleRecordNumber, const Rule& rule) {
  FolderLock lock;
  Status s = LockForChange(directory, lock);
  if (s) s = PrepareFiles(directory);
  if (!s) return s;
  RecordFile file;
  s = file.Open(JoinPath(directory, kRuleFile), Rule::kSize, RecordFile::Mode::kReadWrite);
  if (!s) return Status::Error(ErrorText("write", kRuleFile));
  const int64_t count = file.Length() / static_cast<int64_t>(Rule::kSize);
  if (ruleRecordNumber < 1 || ruleRecordNumber > count) {
    return Status::Error(std::string(kRuleFile) + ": rule record " +
                         std::to_string(ruleRecordNumber) + " does not exist; the file holds " +
                         std::to_string(count));
  }
  s = file.WriteRecord(ruleRecordNumber, rule);
  if (s) s = file.Sync();
  return s;
}

Status WriteSystemInPlace(const std::string& directory, int systemNumber,
                          const TradingSystem& system) {
  FolderLock lock;
  Status s = LockForChange(directory, lock);
  if (s) s = PrepareFiles(directory);
  if (!s) return s;
  RecordFile file;
  s = file.Open(JoinPath(directory, kCatalogueFile), TradingSystem::kSize,
                RecordFile::Mode::kReadWrite);
  if (!s) return Status::Error(ErrorText("write", kCatalogueFile));
  const int64_t count = file.Length() / static_cast<int64_t>(TradingSystem::kSize);
  if (systemNumber < 1 || systemNumber > count) {
    return Status::Error("system " + std::to_string(systemNumber) +
                         " does not exist; the catalogue holds " + std::to_string(count) +
                         " systems");
  }
  // Rule counts change only together with the rule file, through SystemFileRewrite.
  TradingSystem stored;
  s = file.ReadRecord(systemNumber, stored);
  if (!s) return s;
  if (stored.ruleCount != system.ruleCount) {
    return Status::Error("system " + std::to_string(systemNumber) +
                         ": rule counts can only change when the rule file is rewritten");
  }
  s = file.WriteRecord(systemNumber, system);
  if (s) s = file.Sync();
  return s;
}

Status AppendSystem(const std::string& directory, const StoredSystem& system, int& newNumber) {
  SystemFilesImage image;
  FolderLock lock;
  Status s = CheckStoredSystem(system);
  if (s) s = LockForChange(directory, lock);
  if (s) s = LoadImage(directory, image);
  if (!s) return s;
  image.systems.push_back(system.system);
  image.rules.insert(image.rules.end(), system.rules.begin(), system.rules.end());
  s = CommitImage(directory, image, false);
  if (s) newNumber = static_cast<int>(image.systems.size());
  return s;
}

Status SystemFileRewrite(const std::string& directory, const RewritePlan& plan) {
  SystemFilesImage image;
  FolderLock lock;
  Status s = LockForChange(directory, lock);
  if (s) s = LoadImage(directory, image);
  if (!s) return s;
  const int n = plan.systemNumber;
  switch (plan.kind) {
    case RewritePlan::Kind::kDeleteSystem: {
      if (s = CheckSystemNumber(image, n); !s) return s;
      const auto first = static_cast<std::ptrdiff_t>(FirstRuleIndex(image, n));
      const TradingSystem& t = image.systems[static_cast<std::size_t>(n - 1)];
      image.rules.erase(image.rules.begin() + first, image.rules.begin() + first + t.TotalRules());
      image.systems.erase(image.systems.begin() + (n - 1));
      break;
    }
    case RewritePlan::Kind::kDeleteRule: {
      if (s = CheckSystemNumber(image, n); !s) return s;
      TradingSystem& t = image.systems[static_cast<std::size_t>(n - 1)];
      if (plan.ruleOrdinal < 1 || plan.ruleOrdinal > t.TotalRules()) {
        return Status::Error("system " + std::to_string(n) + " has no rule " +
                             std::to_string(plan.ruleOrdinal) + "; it holds " +
                             std::to_string(t.TotalRules()));
      }
      int before = 0;
      int ruleClass = kBuy;
      while (plan.ruleOrdinal > before + t.ruleCount[ruleClass]) before += t.ruleCount[ruleClass++];
      const std::size_t index =
          FirstRuleIndex(image, n) + static_cast<std::size_t>(plan.ruleOrdinal - 1);
      const Rule& rule = image.rules[index];
      --t.ruleCount[ruleClass];
      if (rule.highSlot > 0) t.highWindowCount = static_cast<int16_t>(Lowered(t.highWindowCount));
      if (rule.lowSlot > 0) t.lowWindowCount = static_cast<int16_t>(Lowered(t.lowWindowCount));
      if (rule.averageSlot > 0) t.averageCount = static_cast<int16_t>(Lowered(t.averageCount));
      if (rule.variabilitySlot > 0) {
        t.variabilityCount = static_cast<int16_t>(Lowered(t.variabilityCount));
      }
      image.rules.erase(image.rules.begin() + static_cast<std::ptrdiff_t>(index));
      break;
    }
    case RewritePlan::Kind::kSaveSystem: {
      if (s = CheckStoredSystem(plan.replacement); !s) return s;
      const StoredSystem& r = plan.replacement;
      if (n == 0) {
        image.systems.push_back(r.system);
        image.rules.insert(image.rules.end(), r.rules.begin(), r.rules.end());
        break;
      }
      if (s = CheckSystemNumber(image, n); !s) return s;
      const auto first = static_cast<std::ptrdiff_t>(FirstRuleIndex(image, n));
      TradingSystem& t = image.systems[static_cast<std::size_t>(n - 1)];
      image.rules.erase(image.rules.begin() + first, image.rules.begin() + first + t.TotalRules());
      image.rules.insert(image.rules.begin() + first, r.rules.begin(), r.rules.end());
      t = r.system;
      break;
    }
  }
  return CommitImage(directory, image, plan.temporariesOnly);
}

}  // namespace vt
