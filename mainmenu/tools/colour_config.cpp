// vtcolour: writes a vtcnfg.ini for a colour display into a directory that has none, as SET UP /
// Change Display / Color would make it (the colour table, everything else as a new record), so
// that a first start on a colour terminal opens in colour. An existing vtcnfg.ini is left alone.
//   vtcolour [DIRECTORY]
#include <cstdio>
#include <string>

#include "data/record_file.h"
#include "data/settings_files.h"
#include "mainmenu/display_setup.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("usage: vtcolour [DIRECTORY]\n", stderr);
    return 2;
  }
  const std::string path = vt::JoinPath(argc == 2 ? argv[1] : "", vt::kConfigFile);
  std::vector<uint8_t> bytes;
  vt::Status status = vt::ReadFileBytes(path, bytes, true);
  if (status && !bytes.empty()) return 0;
  vt::ConfigRecord config = vt::DefaultConfig();
  vt::ApplyDisplayType(config, vt::DisplayType::kColour);
  if (status) status = vt::WriteConfig(path, config);
  if (!status) {
    std::fprintf(stderr, "vtcolour: %s\n", status.message().c_str());
    return 1;
  }
  return 0;
}
