// A Message read from arbitrary bytes, as a peer could send it: every outcome must be a
// message or a serialization error, never a crash, a leak or an oversized allocation. A
// message that was read must serialize and read back with every field unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/messaging/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const wirelace::ByteArray bytes(data, static_cast<int32_t>(size), false);
  try {
    const std::unique_ptr<wirelace::Message> message = wirelace::Message::fromByteArray(bytes);
    const std::unique_ptr<wirelace::Message> again = wirelace::Message::fromByteArray(message->toByteArray());
    if (!again->equals(*message) || again->getNote() != message->getNote() ||
        again->getTrackingID() != message->getTrackingID() || again->isTrusted() != message->isTrusted() ||
        again->isReturnedMail() != message->isReturnedMail()) {
      std::abort();
    }
  } catch (const wirelace::InternalException&) {
  }
  return 0;
}
