#include "kestrane/dialogs/tipoftheday/TipPages.h"

#include <algorithm>
#include <string_view>

#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/platform/TextCase.h"

namespace kestrane {
namespace {

// The game's own domain, beside the portal's host.
constexpr const char* kGameDomain = "kestrane.example";
// Encoded addresses are decoded this often at most; each round strips one layer.
constexpr int kDecodeRounds = 4;

std::string withoutPort(const std::string& host) {
  const std::size_t colon = host.rfind(':');
  if (colon == std::string::npos) return host;
  for (std::size_t i = colon + 1; i < host.size(); ++i) {
    if (host[i] < '0' || host[i] > '9') return host;
  }
  return host.substr(0, colon);
}

// "%XX" and "+" decoded, round after round until nothing changes; then lower case, with
// backslashes as the slashes browsers take them for.
std::string decodedForCheck(std::string text) {
  for (int round = 0; round < kDecodeRounds; ++round) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 && hexDigitValue(text[i + 2]) >= 0) {
        out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
        i += 2;
      } else {
        out += text[i] == '+' ? ' ' : text[i];
      }
    }
    if (out == text) break;
    text = std::move(out);
  }
  std::replace(text.begin(), text.end(), '\\', '/');
  return toLowerCase(text);
}

bool namesAnotherAddress(std::string_view text) {
  return text.find("://") != std::string_view::npos || text.find("http:") != std::string_view::npos ||
         text.find("https:") != std::string_view::npos;
}

// The portal's redirect page: a segment "bounce", or one named "redirect" whatever its extension.
bool isRedirectPath(std::string_view path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "bounce" || segment.substr(0, segment.find('.')) == "redirect") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::string> tipDomains() { return {withoutPort(tipHostOf(portalOrigin())), kGameDomain}; }

std::string tipHostOf(const std::string& address) {
  std::string rest = address;
  if (const std::size_t scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  return rest.substr(0, rest.find('/'));
}

bool isTipHost(const std::string& host, const std::vector<std::string>& domains) {
  const std::string name = platform::toUpperBytes(withoutPort(host));
  if (name.empty()) return false;
  // Anything but a plain host name ("@", "?", "#", "\\") would let a browser read another host.
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  }
  for (const std::string& domain : domains) {
    const std::string wanted = platform::toUpperBytes(domain);
    if (wanted.empty()) continue;
    if (name == wanted) return true;
    if (name.size() > wanted.size() + 1 && name.ends_with(wanted) && name[name.size() - wanted.size() - 1] == '.')
      return true;
  }
  return false;
}

bool isTipPage(const std::string& address, const std::vector<std::string>& domains) {
  std::string rest = address;
  if (const std::size_t scheme = rest.find("://"); scheme != std::string::npos) {
    const std::string name = decodedForCheck(rest.substr(0, scheme));
    if (name != "http" && name != "https") return false;
    rest = rest.substr(scheme + 3);
  }
  const std::size_t slash = rest.find('/');
  if (!isTipHost(rest.substr(0, slash), domains)) return false;
  if (slash == std::string::npos) return true;
  const std::string_view after = std::string_view(rest).substr(slash);
  const std::size_t queryAt = std::min(after.find_first_of("?#"), after.size());
  const std::string path = decodedForCheck(std::string(after.substr(0, queryAt)));
  const std::string query = decodedForCheck(std::string(after.substr(queryAt)));
  if (isRedirectPath(path) || namesAnotherAddress(path)) return false;
  // In a query or fragment even a "//host" without a scheme is another address.
  return !namesAnotherAddress(query) && query.find("//") == std::string::npos;
}

bool tipNavigationAllowed(const std::string& address, const std::vector<std::string>& domains) {
  return address == "about:blank" || isTipPage(address, domains);
}

}  // namespace kestrane
