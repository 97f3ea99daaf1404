#pragma once
// Lines of markup take the quick road to their windows: no tree of a line where its handlers need
// none (the dispatch's cut, splitTagLine), no element of a paragraph where its window needs none
// (the window's one decision, ScrollTextWindow::takeQuickRoad). While a TreeRoadOnly lives, they
// take neither: every line is walked as its tree and every window renders by the element, the
// road the quick one must match in all it shows, logs and sends. Tests and fuzzers compare the two
// with it.
namespace kestrane {

namespace detail {
inline int& treeRoadOnlyCount() {
  static int count = 0;
  return count;
}
}  // namespace detail

inline bool quickRoadOpen() { return detail::treeRoadOnlyCount() == 0; }

class TreeRoadOnly {
 public:
  TreeRoadOnly() { ++detail::treeRoadOnlyCount(); }
  ~TreeRoadOnly() { --detail::treeRoadOnlyCount(); }
  TreeRoadOnly(const TreeRoadOnly&) = delete;
  TreeRoadOnly& operator=(const TreeRoadOnly&) = delete;
};

}  // namespace kestrane
