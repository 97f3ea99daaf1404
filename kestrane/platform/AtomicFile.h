#pragma once
// Writing a whole file so that nothing is lost however the write ends: the bytes go to a
// temporary file in the same folder, are checked and synced to disk, and only then is the
// temporary file renamed over the target. Readers see the old file or the new one, never a
// truncated one; on failure the old file stays as it was and the temporary file is removed.
#include <string>
#include <string_view>

namespace kestrane::platform {

struct AtomicWriteResult {
  // The step that failed, and the system's error number (errno) for it.
  enum class Step { None, Open, Write, Close, Rename };
  Step failed = Step::None;
  int error = 0;

  bool ok() const { return failed == Step::None; }
};

// The temporary file is path + ".tmp". Files are made with mode 0644 (less the umask).
AtomicWriteResult writeFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kestrane::platform
