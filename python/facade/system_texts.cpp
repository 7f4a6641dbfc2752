// The stored systems of a folder with their rule sentences, as the review listing shows them.
#include "python/facade/vantrel_facade.h"
#include "systems/system_files.h"
#include "text/cp437.h"

namespace vt::facade {

namespace {

// Indexed by rule class, which counts from 1; entry 0 only fills the place.
constexpr const char* kClassNames[] = {"", "BUY", "SELL", "SELL SHORT", "COVER SHORT"};

}  // namespace

std::vector<SystemText> ReadSystems(const std::string& folder) {
  Catalogue catalogue;
  Status s = ScanCatalogue(folder, catalogue);
  if (!s) throw FacadeError(s.message(), false);
  std::vector<SystemText> out;
  for (std::size_t i = 0; i < catalogue.systems.size(); ++i) {
    // Systems are numbered from 1 in catalogue order, so entry 0 is system 1.
    const int number = static_cast<int>(i) + 1;
    StoredSystem stored;
    s = ReadSystem(folder, number, stored);
    if (!s) throw FacadeError(s.message(), false);
    SystemText system;
    system.number = number;
    system.title = Cp437ToUtf8(stored.system.title.Trimmed());
    system.created = Cp437ToUtf8(stored.system.dateCreated.Trimmed());
    // Runs on through all four classes, because the rules lie in one list, class after class. With
    // counts of 2 and 1, rules 0 and 1 become BUY 1 and BUY 2, and rule 2 becomes SELL 1.
    std::size_t next = 0;
    for (int c = 1; c <= 4; ++c) {
      // The second condition ends the loop when the counts add up to more rules than were read.
      for (int place = 1; place <= stored.system.ruleCount[c] && next < stored.rules.size();
           ++place, ++next) {
        const Rule& rule = stored.rules[next];
        system.rules.push_back(
            {kClassNames[c], place, rule.isSuper != 0, Cp437ToUtf8(rule.text.Trimmed())});
      }
    }
    out.push_back(std::move(system));
  }
  return out;
}

}  // namespace vt::facade
