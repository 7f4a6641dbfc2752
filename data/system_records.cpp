/*
 * Converts the catalogue record of a trading system (68 bytes) and the rule record (196 bytes)
 * field by field between struct and stored bytes. Each Encode mirrors its Decode offset for
 * offset, reserved bytes included, so a record that is read and written again keeps them.
 */
#include "data/system_records.h"

namespace vt {

TradingSystem TradingSystem::Decode(const uint8_t* p) {
  TradingSystem r;
  r.title.Read(p + 0);
  // Class c is stored at 40 + 2 * (c - 1): Buy at 40, Cover Short at 46, ending where the reserved
  // bytes begin at 48. Element 0 is not stored and stays 0 after decoding.
  for (int c = 1; c <= 4; ++c) r.ruleCount[c] = GetInt16(p + 40 + 2 * (c - 1));
  r.reserved.Read(p + 48);
  r.dateCreated.Read(p + 50);
  r.highWindowCount = GetInt16(p + 60);
  r.lowWindowCount = GetInt16(p + 62);
  r.averageCount = GetInt16(p + 64);
  r.variabilityCount = GetInt16(p + 66);
  static_assert(66 + 2 == kSize);
  return r;
}

void TradingSystem::Encode(uint8_t* p) const {
  title.Write(p + 0);
  for (int c = 1; c <= 4; ++c) PutInt16(p + 40 + 2 * (c - 1), ruleCount[c]);
  reserved.Write(p + 48);
  dateCreated.Write(p + 50);
  PutInt16(p + 60, highWindowCount);
  PutInt16(p + 62, lowWindowCount);
  PutInt16(p + 64, averageCount);
  PutInt16(p + 66, variabilityCount);
}

Rule Rule::Decode(const uint8_t* p) {
  Rule r;
  r.text.Read(p + 0);
  r.kind = GetInt16(p + 160);
  r.isSuper = GetInt16(p + 162);
  r.length = GetInt16(p + 164);
  r.length2 = GetInt16(p + 166);
  // The one four-byte number of the record; the fields after it therefore continue at 172, not
  // 170.
  r.value = GetSingle(p + 168);
  r.sense = GetInt16(p + 172);
  r.object = GetInt16(p + 174);
  r.variable = GetInt16(p + 176);
  r.averageSlot = GetInt16(p + 178);
  r.variabilitySlot = GetInt16(p + 180);
  r.highSlot = GetInt16(p + 182);
  r.lowSlot = GetInt16(p + 184);
  r.highLow = GetInt16(p + 186);
  r.reserved.Read(p + 188);
  r.lag = GetInt16(p + 192);
  r.periodWeeks = GetInt16(p + 194);
  static_assert(194 + 2 == kSize);
  return r;
}

void Rule::Encode(uint8_t* p) const {
  text.Write(p + 0);
  PutInt16(p + 160, kind);
  PutInt16(p + 162, isSuper);
  PutInt16(p + 164, length);
  PutInt16(p + 166, length2);
  PutSingle(p + 168, value);
  PutInt16(p + 172, sense);
  PutInt16(p + 174, object);
  PutInt16(p + 176, variable);
  PutInt16(p + 178, averageSlot);
  PutInt16(p + 180, variabilitySlot);
  PutInt16(p + 182, highSlot);
  PutInt16(p + 184, lowSlot);
  PutInt16(p + 186, highLow);
  reserved.Write(p + 188);
  PutInt16(p + 192, lag);
  PutInt16(p + 194, periodWeeks);
}

}  // namespace vt
