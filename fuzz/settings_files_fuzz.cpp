// The two settings files on any bytes: vtacct.ini (as the account file and as a file named by
// --account) and vtcnfg.ini. An account is refused with a message naming the file, or accepted
// with figures the account screen could have entered; a configuration is read or refused, and
// written back it reads the same.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/settings_files.h"
#include "fuzz/fuzz_files.h"

namespace {

void CheckAccepted(const vt::AccountSettings& a) {
  for (float figure : {a.initialBalance, a.weeklyInvestment, a.targetInvestment, a.commission,
                       a.borrowRate, a.cashRate}) {
    if (!std::isfinite(figure) || std::fabs(figure) > 1.0001e20f) std::abort();
  }
  if (a.borrowMode < 0 || a.borrowMode > 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  vt::fuzz::PutFile("account.ini", bytes);
  const std::string account = vt::fuzz::WorkFile("account.ini");
  vt::AccountSettings a;
  vt::Status s = vt::ReadAccount(account, a);
  if (s) {
    CheckAccepted(a);
  } else if (s.message().find(account) != 0) {
    std::abort();
  }
  s = vt::ReadAccountFile(account, a);
  if (s) CheckAccepted(a);

  vt::fuzz::PutFile("config.ini", bytes);
  const std::string config = vt::fuzz::WorkFile("config.ini");
  vt::ConfigRecord c;
  if (!vt::ReadConfig(config, c)) return 0;
  if (!vt::WriteConfig(config, c)) std::abort();
  vt::ConfigRecord again;
  if (!vt::ReadConfig(config, again) || !(again == c)) std::abort();
  return 0;
}
