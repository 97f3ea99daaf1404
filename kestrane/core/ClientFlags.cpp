/*
 * Keeps one flags object, built on the first call and shared by all callers.
 */
#include "kestrane/core/ClientFlags.h"

namespace kestrane {

ClientFlags& clientFlags() {
  static ClientFlags flags;
  return flags;
}

}  // namespace kestrane
