#include "tester/working_copy_build.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "data/record_file.h"
#include "data/results_files.h"
#include "tester/result_sink.h"

namespace vt {

namespace {

// A write may take fewer bytes than asked, so the loop moves on by what was taken; a call cut
// short by a signal is simply repeated.
Status WriteAll(int fd, const uint8_t* bytes, std::size_t length, const std::string& path) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::Error(path + ": cannot write: " + std::strerror(errno));
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
  return Status::Ok();
}

// A table of many megabytes is asked for in huge pages where the system offers them (Linux
// transparent huge pages): filling it then takes a small part of the page faults. Only the
// whole huge pages inside the block are advised; nothing changes where the advice is refused.
void AdviseHugePages(uint8_t* block, std::size_t size) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  // The start is rounded up and the end down to 2 MiB: a block at 5 MiB of 6 MiB gives 6 to 10
  // MiB. A small block may hold no whole huge page, and then end is not above begin.
  const std::uintptr_t begin =
      (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace

void CloseWorkingCopy(WorkingCopy& copy) {
  if (copy.fileDescriptor >= 0) ::close(copy.fileDescriptor);
  // With −1 stored, a second call closes nothing, and cannot close a descriptor reused elsewhere.
  copy.fileDescriptor = -1;
}

Status BuildWorkingCopy(const MarketDatabase& db, const WorkingCopyRequest& request,
                        TestObserver& observer, WorkingCopy& copy, int16_t& sourceMode,
                        bool& interrupted) {
  interrupted = false;
  const std::vector<int16_t>& stocks = *request.testStocks;
  const int n = static_cast<int>(stocks.size());
  const int weeks = request.lastWeek - request.baseWeek + 1;
  copy = WorkingCopy{};
  copy.positions = n;
  copy.baseWeek = request.baseWeek;
  copy.lastWeek = request.lastWeek;
  if (weeks <= 0 || n <= 0) return Status::Error("the working copy holds no stock-week");
  const std::size_t records = static_cast<std::size_t>(weeks) * static_cast<std::size_t>(n);

  const std::size_t weekSize = static_cast<std::size_t>(n) * StockWeekRecord::kSize;
  bool useTable = records * StockWeekRecord::kSize <= request.tableBudget;
  if (useTable) {
    try {
      copy.table.reserve(records * StockWeekRecord::kSize);
      AdviseHugePages(copy.table.data(), copy.table.capacity());
    } catch (const std::bad_alloc&) {
      copy.table.clear();
      copy.table.shrink_to_fit();
      useTable = false;
    }
  }
  const std::string path = JoinPath(request.directory, kWorkingFile);
  std::vector<uint8_t> weekBytes;  // one week of records on their way to the working file
  if (!useTable) {
    Status s = RemoveFileIfPresent(path);
    if (!s) return s;
    copy.fileDescriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (copy.fileDescriptor < 0) {
      return Status::Error(path + ": cannot create: " + std::strerror(errno));
    }
    weekBytes.resize(weekSize);
  }

  std::vector<int> groups(stocks.size());  // the group of each position's stock
  for (std::size_t i = 0; i < stocks.size(); ++i) groups[i] = db.Stock(stocks[i]).industryIndex;

  for (int week = request.baseWeek; week <= request.lastWeek; ++week) {
    const int offset = week - request.baseWeek;
    observer.OnRetrieval(
        static_cast<int>(static_cast<float>(offset) / static_cast<float>(weeks) * 100.0f));
    uint8_t* out = weekBytes.data();
    if (useTable) {
      // The week's records are appended to the table (its memory was reserved above).
      copy.table.resize(copy.table.size() + weekSize);
      out = copy.table.data() + static_cast<std::size_t>(offset) * weekSize;
    }
    const StockWeekRows rows(db, week);
    for (int p = 1; p <= n; ++p) {
      rows.Copy(stocks[p - 1], groups[p - 1],
                out + static_cast<std::size_t>(p - 1) * StockWeekRecord::kSize);
    }
    if (!useTable) {
      Status s = WriteAll(copy.fileDescriptor, weekBytes.data(), weekBytes.size(), path);
      if (!s) {
        CloseWorkingCopy(copy);
        return s;
      }
    }
    if (observer.StopRequested()) {
      interrupted = true;
      CloseWorkingCopy(copy);
      return Status::Ok();
    }
  }
  sourceMode = useTable ? kSourceTable : kSourceFile;
  return Status::Ok();
}

}  // namespace vt
