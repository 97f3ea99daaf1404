/*
 * Forwards both calls to the ServerInterface singleton, so no second copy of the flag exists here.
 */
#include "kestrane/link/server/PromptState.h"

#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

bool promptShown() { return ServerInterface::instance().promptShown(); }
void setPromptShown(bool shown) { ServerInterface::instance().setPromptShown(shown); }

}  // namespace kestrane
