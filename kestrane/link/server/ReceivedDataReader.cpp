#include "kestrane/link/server/ReceivedDataReader.h"

#include <cstring>

namespace kestrane {
namespace {

constexpr char kMarkerByte = '\x1C';
// Past this, a buffer that has shrunk back to a few lines gives its memory back.
constexpr std::size_t kSpareCapacity = std::size_t{1} << 20;

enum class MarkerKind { None, Complete, Incomplete };

struct MarkerScan {
  MarkerKind kind = MarkerKind::None;
  std::size_t at = 0;
  char letter = 0;
};

// The first escape marker in the known bytes of a line, from an offset on. ended: the line's
// end (LF) follows these bytes, and is the command letter of a marker that ends the line.
MarkerScan findMarker(std::string_view line, std::size_t from, bool ended) {
  std::size_t k = from;
  while (k < line.size()) {
    const void* hit = std::memchr(line.data() + k, kMarkerByte, line.size() - k);
    if (hit == nullptr) break;
    k = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
    const std::size_t known = line.size() - k;
    if (known >= 2 && line[k + 1] != 'B') {
      ++k;
      continue;
    }
    if (known >= 3 && line[k + 2] != 'V') {
      ++k;
      continue;
    }
    if (known >= 4) return {MarkerKind::Complete, k, line[k + 3]};
    if (!ended) return {MarkerKind::Incomplete, k, 0};
    if (known == 3) return {MarkerKind::Complete, k, '\n'};
    break;  // the line feed cannot continue the marker
  }
  return {};
}

// How many bytes at the end of plain text may still become the mode text (its proper
// prefix), or a CR that a line feed may follow.
std::size_t heldTail(std::string_view text) {
  if (text.empty()) return 0;
  if (text.back() == '\r') return 1;
  constexpr std::string_view kMode = ReceivedDataReader::kModeText;
  // The mode text holds one '<', at its start: only the last '<' can begin such a tail.
  const std::size_t window = text.size() < kMode.size() ? text.size() : kMode.size() - 1;
  const std::size_t open = text.rfind('<');
  if (open == std::string_view::npos || open < text.size() - window) return 0;
  const std::string_view tail = text.substr(open);
  return kMode.substr(0, tail.size()) == tail ? tail.size() : 0;
}

std::string_view withoutTrailingCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

void ReceivedDataReader::feed(std::string_view bytes, ReceivedDataEvents& events) {
  if (feeding_) {
    deferred_.append(bytes);
    return;
  }
  struct Feeding {
    explicit Feeding(ReceivedDataReader& r) : reader(r) { reader.feeding_ = true; }
    ~Feeding() {
      reader.feeding_ = false;
      reader.compact();
    }
    ReceivedDataReader& reader;
  } feeding(*this);

  // Bytes an event fed last time, before an exception ended that feed, come first.
  if (!deferred_.empty()) {
    buffer_ += deferred_;
    deferred_.clear();
  }
  buffer_.append(bytes);
  scan(events);
  while (!deferred_.empty()) {
    std::string more;
    more.swap(deferred_);
    compact();
    buffer_ += more;
    scan(events);
  }
}

void ReceivedDataReader::reset() {
  buffer_.clear();
  pos_ = 0;
  lfFrom_ = 0;
  carry_.clear();
  markerFrom_ = 0;
  seen_ = {};
  markup_ = false;
  skipping_ = false;
  deferred_.clear();
}

void ReceivedDataReader::startLine() { markerFrom_ = 0; }

void ReceivedDataReader::compact() {
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    lfFrom_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.capacity() > kSpareCapacity && buffer_.size() < buffer_.capacity() / 4) buffer_.shrink_to_fit();
  if (carry_.capacity() > kSpareCapacity && carry_.size() < carry_.capacity() / 4) carry_.shrink_to_fit();
}

bool ReceivedDataReader::skipOverlongLine() {
  const std::size_t end = buffer_.size();
  const void* hit = lfFrom_ < end ? std::memchr(buffer_.data() + lfFrom_, '\n', end - lfFrom_) : nullptr;
  if (hit == nullptr) {
    pos_ = lfFrom_ = end;
    return false;
  }
  pos_ = lfFrom_ = static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data()) + 1;
  skipping_ = false;
  startLine();
  seen_ = {};
  return true;
}

void ReceivedDataReader::scan(ReceivedDataEvents& events) {
  for (;;) {
    if (skipping_ && !skipOverlongLine()) return;
    const std::size_t end = buffer_.size();
    // The line's end, and the bytes it holds, in one pass.
    const std::size_t nl =
        lfFrom_ < end
            ? static_cast<std::size_t>(LineBytes::findLineEnd(buffer_.data() + lfFrom_, buffer_.data() + end, seen_) -
                                       buffer_.data())
            : end;
    const bool ended = nl != end;
    lfFrom_ = nl;

    // The known bytes of the current line: in place, or after the text kept before an escape.
    std::string_view line;
    if (carry_.empty()) {
      line = std::string_view(buffer_).substr(pos_, nl - pos_);
    } else {
      carry_.append(buffer_, pos_, nl - pos_);
      pos_ = nl;
      line = carry_;
    }
    const std::size_t resume = ended ? nl + 1 : end;  // where the next line starts

    // Takes the line and its line feed; the text stays readable until the next step.
    std::string taken;
    auto takeLine = [&]() -> std::string_view {
      pos_ = lfFrom_ = resume;
      startLine();
      lineBytes_ = seen_;
      seen_ = {};
      if (carry_.empty()) return line;
      taken.swap(carry_);
      return taken;
    };
    // Takes the first n bytes of the line; the rest stays the current line.
    auto takeFront = [&](std::size_t n) -> std::string_view {
      startLine();
      if (carry_.empty()) {
        pos_ += n;
        return line.substr(0, n);
      }
      taken.assign(carry_, 0, n);
      carry_.erase(0, n);
      return taken;
    };

    // An escape before the line's end is acted on and cut out with the rest of its line.
    const MarkerScan marker = seen_.mayHold(LineBytes::kMarker) ? findMarker(line, markerFrom_, ended) : MarkerScan{};
    if (marker.kind == MarkerKind::Complete) {
      if (carry_.empty())
        carry_.assign(line.substr(0, marker.at));
      else
        carry_.resize(marker.at);
      pos_ = lfFrom_ = resume;
      // A marker may yet start in the kept text's last bytes and end in what follows.
      markerFrom_ = marker.at >= kEscapeMarker.size() - 1 ? marker.at - (kEscapeMarker.size() - 1) : 0;
      if (carry_.size() > kMaxLineBytes) {
        const std::size_t size = carry_.size();
        carry_.clear();
        skipping_ = true;
        events.escape(marker.letter);
        events.lineTooLong(size);
        continue;
      }
      events.escape(marker.letter);
      continue;
    }

    if (!markup_) {
      const std::size_t mode = line.find(kModeText);
      if (mode != std::string_view::npos) {
        // The text before the mode text ends the plain phase on the main window's open line.
        const std::string_view before = takeFront(mode);
        markup_ = true;
        if (!before.empty()) events.plainText(before, false);
        continue;
      }
      if (ended) {
        const std::string_view text = withoutTrailingCr(takeLine());
        events.plainText(text, true);
        continue;
      }
      // A partial line shows at once, but for a tail that may still become the mode text or a
      // marker.
      const std::size_t known = marker.kind == MarkerKind::Incomplete ? marker.at : line.size();
      const std::size_t shown = known - heldTail(line.substr(0, known));
      if (shown > 0) {
        const std::string_view text = takeFront(shown);
        events.plainText(text, false);
      }
      return;
    }

    if (ended) {
      const std::string_view text = withoutTrailingCr(takeLine());
      events.markupLine(text);
      continue;
    }
    // A partial markup line waits for its end, within the limit.
    if (line.size() > kMaxLineBytes) {
      const std::size_t size = line.size();
      carry_.clear();
      pos_ = lfFrom_ = end;
      skipping_ = true;
      startLine();
      events.lineTooLong(size);
      continue;
    }
    // A marker cut short by the end of the bytes is looked at again when the rest arrives.
    markerFrom_ = marker.kind == MarkerKind::Incomplete ? marker.at : line.size();
    return;
  }
}

}  // namespace kestrane
