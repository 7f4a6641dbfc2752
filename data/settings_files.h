// vtcnfg.ini and vtacct.ini: one record each, read and written as record 1.
#pragma once

#include <string>

#include "data/settings_records.h"
#include "data/status.h"

namespace vt {

inline constexpr const char* kConfigFile = "vtcnfg.ini";
inline constexpr const char* kAccountFile = "vtacct.ini";

// Reads record 1. A missing or empty file gives the default record and Ok, so that every program
// can start on a fresh directory; a file shorter than one record is an error.
Status ReadConfig(const std::string& path, ConfigRecord& config);
// Writes record 1 through a temporary file and a rename; the reserved fields are written as the
// record carries them (as read), and bytes after record 1 are kept.
Status WriteConfig(const std::string& path, const ConfigRecord& config);

// A missing or empty file gives the default account (as CreateDefaultAccount writes it). A file
// whose length is not one record, or whose figures the account screen could not have entered
// (not finite, beyond its digits, an unknown borrowing mode or a mode text not the mode's), is
// refused naming the field.
Status ReadAccount(const std::string& path, AccountSettings& account);
// The same for an account file named by the user: an empty file is refused too.
Status ReadAccountFile(const std::string& path, AccountSettings& account);
Status WriteAccount(const std::string& path, const AccountSettings& account);
// When the file is missing or empty, writes one record with the defaults.
Status CreateDefaultAccount(const std::string& path);

}  // namespace vt
