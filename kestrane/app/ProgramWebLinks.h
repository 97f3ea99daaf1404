#pragma once
// The program's side of the web links' seam: a link with a web address in the text (or an address
// found in plain text) opens in the player's browser, through the portal's redirect page. Client
// installs it for its lifetime.
#include <string>

#include "kestrane/link/text/LinkActions.h"

namespace kestrane {

class ProgramWebLinks : public WebLinks {
 public:
  void openUrl(const std::string& href) override;
};

}  // namespace kestrane
