// libFuzzer target: the decoders of untrusted text in platform/ (terminal bytes, key scripts,
// music macros, golden screens, terminal replies) must never crash or stop making progress.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/golden_screen.h"
#include "platform/key_decoder.h"
#include "platform/key_script.h"
#include "platform/music.h"
#include "platform/terminal_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::string_view rest = bytes; !rest.empty();) {
    vt::DecodedKey k = vt::DecodeKey(rest, false);
    if (k.incomplete) k = vt::DecodeKey(rest, true);
    if (k.consumed == 0 || k.consumed > rest.size()) __builtin_trap();
    rest.remove_prefix(k.consumed);
  }
  vt::ParseKeyScript(bytes);
  vt::ParseMusicMacro(bytes);
  std::string other;
  vt::ParseTerminalReplies(bytes, &other);
  vt::CompareGoldenScreens(bytes, bytes);
  return 0;
}
