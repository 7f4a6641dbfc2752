/*
 * Stores the results of one test as a set of files replaced together, and reads them back with
 * checks between them. Writers pass pointers to encoded members, in the order of ResultsSetRule,
 * to ReplaceWithManifest, which adds a manifest of the members present. Reading loads every member
 * under a folder lock, releases it, and then checks the manifest before decoding from memory. The
 * writers' lists are positional, so they must change together with the rule.
 */
#include "data/results_files.h"

#include "data/record_file.h"
#include "data/results_manifest.h"

namespace vt {

// Built once, on the first call, and shared by reference afterwards. The order of the names is a
// contract: transactions, stock list, weeks, tested system, settings, delistings, manifest,
// summary.
const FileSetRule& ResultsSetRule() {
  static const FileSetRule kRule{
      kResultsMarker,
      {kTransactionFile, kStockListFile, kWeeklySeriesFile, kTestedSystemFile, kTestedSettingsFile,
       kDelistingFile, kManifestFile, kSummaryFile},
      Durability::kRenameOnly};
  return kRule;
}

namespace {

// Replaces the results by these members, in the order of the rule, with the manifest made
// from the others in its place; the bytes are written from where they are, not copied.
Status ReplaceWithManifest(const std::string& directory, FileSetViews members) {
  const auto& names = ResultsSetRule().members;
  // Names and members are paired by index below, so a list of another length is handed on as it
  // is, without a manifest.
  if (members.size() != names.size()) return ReplaceFileSet(directory, ResultsSetRule(), members);
  std::vector<ManifestEntry> entries;
  std::size_t manifestAt = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // names holds C strings; the std::string makes this compare their text and not their
    // addresses.
    if (names[i] == std::string(kManifestFile)) manifestAt = i;
    // A null member gets no entry. Callers leave the manifest's own slot null, so the manifest
    // does not list itself.
    if (members[i] != nullptr) entries.push_back(ManifestEntryFor(names[i], *members[i]));
  }
  const std::vector<uint8_t> manifest = EncodeManifest(entries);
  // Points at a local, which lives until ReplaceFileSet has returned. members was taken by value,
  // so the caller's list is not changed.
  members[manifestAt] = &manifest;
  return ReplaceFileSet(directory, ResultsSetRule(), members);
}

// Null stands for an absent member, while an empty vector still gives a pointer and so a manifest
// entry. The pointer is valid only as long as the optional it looks into.
const std::vector<uint8_t>* View(const std::optional<std::vector<uint8_t>>& bytes) {
  return bytes ? &*bytes : nullptr;
}

// A length that is not a whole number of records is reported as ReadAllRecords reports it.
template <class R>
Status DecodeMember(const std::string& directory, const char* name,
                    const std::vector<uint8_t>& bytes, std::vector<R>& out) {
  // Checked first because DecodeAll silently drops a partial tail: 65 bytes of 30-byte
  // transactions would decode as 2 records and lose 5 bytes.
  if (bytes.size() % R::kSize != 0) {
    return Status::Error(JoinPath(directory, name) + ": length " + std::to_string(bytes.size()) +
                         " is not a multiple of the record length " + std::to_string(R::kSize));
  }
  out = DecodeAll<R>(bytes);
  return Status::Ok();
}

Status DecodeTestedSystem(const std::vector<uint8_t>& bytes, TestedSystemRecords& out) {
  const auto damaged = [](const std::string& why) {
    return Status::Error(std::string(kTestedSystemFile) + ": damaged (" + why + ")");
  };
  // The minimum is tested first; the sizes are unsigned, so subtracting from a shorter length
  // would wrap to a huge number.
  if (bytes.size() < TradingSystem::kSize ||
      (bytes.size() - TradingSystem::kSize) % Rule::kSize != 0) {
    return damaged("length " + std::to_string(bytes.size()) +
                   " is not one system record and whole rule records");
  }
  out.system = TradingSystem::Decode(bytes.data());
  // Rule classes are indexed from 1 to 4, and each may hold 0 to 10 rules. The counts are checked
  // before TotalRules is compared with the rules carried.
  for (int c = 1; c <= 4; ++c) {
    if (out.system.ruleCount[c] < 0 || out.system.ruleCount[c] > 10) {
      return damaged("a rule class counts " + std::to_string(out.system.ruleCount[c]) + " rules");
    }
  }
  const std::vector<uint8_t> rules(bytes.begin() + TradingSystem::kSize, bytes.end());
  out.rules = DecodeAll<Rule>(rules);
  // The rules have no count of their own in the file, so the system record's total is what reveals
  // a cut or extended tail.
  if (static_cast<int>(out.rules.size()) != out.system.TotalRules()) {
    return damaged("the system counts " + std::to_string(out.system.TotalRules()) +
                   " rules but carries " + std::to_string(out.rules.size()));
  }
  return Status::Ok();
}

// The delisting file against the transactions: whole int32 records, each a record of reptin2.vtd,
// rising.
Status DecodeDelistings(const std::vector<uint8_t>& bytes, std::size_t transactions,
                        std::vector<int32_t>& out) {
  // Entries are 1-based record numbers that must rise strictly, which also rules out duplicates.
  // With 8 transactions, the entries 2, 5, 5 fail at byte 8, reported as entry 8 / 4 + 1 = 3.
  const auto damaged = [](const std::string& why) {
    return Status::Error(std::string(kDelistingFile) + ": damaged (" + why + ")");
  };
  if (bytes.size() % 4 != 0) {
    return damaged("length " + std::to_string(bytes.size()) + " is not a multiple of 4");
  }
  out.clear();
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const int32_t record = GetInt32(bytes.data() + at);
    const std::string where = "entry " + std::to_string(at / 4 + 1) + " names record " +
                              std::to_string(record) + " of reptin2.vtd";
    // The test for values below 1 comes first, so a negative number is never cast to an unsigned
    // one.
    if (record < 1 || static_cast<std::size_t>(record) > transactions) {
      return damaged(where + ", which holds " + std::to_string(transactions));
    }
    if (!out.empty() && record <= out.back()) return damaged(where + ", not after the one before");
    out.push_back(record);
  }
  return Status::Ok();
}

}  // namespace

// Writes the numbers as given, without checking them; DecodeDelistings refuses them later unless
// they rise and name existing transactions.
std::vector<uint8_t> EncodeDelistings(const std::vector<int32_t>& records) {
  std::vector<uint8_t> bytes(records.size() * 4);
  for (std::size_t i = 0; i < records.size(); ++i) PutInt32(bytes.data() + 4 * i, records[i]);
  return bytes;
}

// The system record comes first and the rules follow without a separator. Its rule counts must
// match tested.rules, or DecodeTestedSystem rejects the bytes.
std::vector<uint8_t> EncodeTestedSystem(const TestedSystemRecords& tested) {
  std::vector<uint8_t> bytes(TradingSystem::kSize);
  tested.system.Encode(bytes.data());
  const std::vector<uint8_t> rules = EncodeAll(tested.rules);
  bytes.insert(bytes.end(), rules.begin(), rules.end());
  return bytes;
}

Status WriteTestResults(const std::string& directory, const TestResultsImage& image) {
  // The nullptr in seventh place is the manifest's slot, filled in by ReplaceWithManifest. An
  // optional member without a value is passed as null.
  return ReplaceWithManifest(directory, {&image.transactions, View(image.stockList), &image.weeks,
                                         View(image.testedSystem), View(image.testSettings),
                                         View(image.delistings), nullptr, &image.summary});
}

Status RemoveTestResults(const std::string& directory) {
  return ReplaceFileSet(directory, ResultsSetRule(),
                        FileSetContents(ResultsSetRule().members.size()));
}

Status RecoverTestResults(const std::string& directory) {
  return RecoverFileSet(directory, ResultsSetRule());
}

// Keeps the order given, at 2 bytes a stock: three stocks make 6 bytes.
std::vector<uint8_t> EncodeTestStockList(const std::vector<int16_t>& testStocks) {
  std::vector<TestStockRecord> list;
  list.reserve(testStocks.size());
  for (int16_t stock : testStocks) list.push_back(TestStockRecord{stock});
  return EncodeAll(list);
}

Status WriteTestStockList(const std::string& directory, const std::vector<int16_t>& testStocks) {
  const std::vector<uint8_t> list = EncodeTestStockList(testStocks);
  // Only the second slot is filled, so the new manifest lists the stock list alone.
  return ReplaceWithManifest(
      directory, {nullptr, &list, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
}

Status ReadTestResults(const std::string& directory, TestResults& out) {
  FolderLock lock;  // the members of one test
  Status s = LockFileSetForReading(directory, ResultsSetRule(), lock);
  if (!s) return s;
  const auto& names = ResultsSetRule().members;
  // Sized once and never resized, because members keeps pointers to its elements.
  std::vector<std::vector<uint8_t>> bytes(names.size());
  bool hasTestedSystem = false;
  bool hasTestSettings = false;
  bool hasDelistings = false;
  std::vector<ReadMember> members;
  std::vector<uint8_t> manifest;
  bool hasManifest = false;
  for (std::size_t i = 0; i < names.size() && s; ++i) {
    const std::string path = JoinPath(directory, names[i]);
    // Presence is noted separately because a missing file and an empty one both read as no bytes,
    // and only a file that exists is decoded as an optional member.
    const bool present = FileExists(path);
    s = ReadFileBytes(path, bytes[i], true);
    if (names[i] == std::string(kTestedSystemFile)) hasTestedSystem = present;
    if (names[i] == std::string(kTestedSettingsFile)) hasTestSettings = present;
    if (names[i] == std::string(kDelistingFile)) hasDelistings = present;
    if (names[i] == std::string(kManifestFile)) {
      hasManifest = present;
      manifest = bytes[i];
    } else {
      members.push_back({names[i], present, &bytes[i]});
    }
  }
  lock.Release();  // everything is in memory
  // Results without a manifest skip this check and rely on the decoding below.
  if (s && hasManifest) {
    std::vector<const char*> allowed;
    for (const ReadMember& m : members) allowed.push_back(m.name);
    std::vector<ManifestEntry> entries;
    s = ParseManifest(manifest, allowed, entries);
    if (s) s = CheckAgainstManifest(entries, members);
  }
  // The name must be one of the rule's members, since the search has no other end.
  const auto member = [&](const char* name) -> const std::vector<uint8_t>& {
    std::size_t i = 0;
    while (names[i] != std::string(name)) ++i;
    return bytes[i];
  };
  // Each step runs only if the ones before it succeeded, so after an error out may be partly
  // filled and should not be used.
  if (s) s = DecodeMember(directory, kSummaryFile, member(kSummaryFile), out.summary);
  if (s) s = DecodeMember(directory, kTransactionFile, member(kTransactionFile), out.transactions);
  if (s) s = DecodeMember(directory, kStockListFile, member(kStockListFile), out.stocks);
  if (s) s = DecodeMember(directory, kWeeklySeriesFile, member(kWeeklySeriesFile), out.weeks);
  // Cleared even after an error, so a reused out does not keep the optional parts of an earlier
  // read. Each part is decoded into a local and stored only once it has passed.
  out.testedSystem.reset();
  if (s && hasTestedSystem) {
    TestedSystemRecords tested;
    s = DecodeTestedSystem(member(kTestedSystemFile), tested);
    if (s) out.testedSystem = std::move(tested);
  }
  out.testSettings.reset();
  if (s && hasTestSettings) {
    const std::vector<uint8_t>& text = member(kTestedSettingsFile);
    TestSettings settings;
    s = ParseTestSettings(std::string(text.begin(), text.end()), kTestedSettingsFile, settings);
    if (s) out.testSettings = settings;
  }
  out.delistings.reset();
  if (s && hasDelistings) {
    std::vector<int32_t> records;
    // Needs the transaction count, so it must come after out.transactions has been decoded.
    s = DecodeDelistings(member(kDelistingFile), out.transactions.size(), records);
    if (s) out.delistings = std::move(records);
  }
  return s;
}

}  // namespace vt
