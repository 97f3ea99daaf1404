// Arbitrary bytes as the stored text of a script in token form (settings files and the
// server's copy of them hold it): decoded, then encoded and decoded again. Nothing may crash
// or hang; once decoded, a text goes through the token form unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kestrane/automation/scripts/ScriptTokens.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view tokens(reinterpret_cast<const char*>(data), size);
  const kestrane::ScriptTokenResult decoded = kestrane::decodeScriptTokens(tokens);
  if (!decoded.ok() && decoded.position > size + 1) std::abort();
  // One round normalizes the text; from then on it is a fixed point.
  const std::string once = kestrane::decodeScriptTokens(kestrane::encodeScriptTokens(decoded.text)).text;
  const kestrane::ScriptTokenResult twice = kestrane::decodeScriptTokens(kestrane::encodeScriptTokens(once));
  if (!twice.ok() || twice.text != once) std::abort();
  return 0;
}
