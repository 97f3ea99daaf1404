/*
 * Hands web links from the story text straight to launchUrl.
 */
#include "kestrane/app/ProgramWebLinks.h"

#include "kestrane/core/web/LaunchUrl.h"

namespace kestrane {

void ProgramWebLinks::openUrl(const std::string& href) { launchUrl(href); }

}  // namespace kestrane
