#pragma once
// A dialog as a hostile server sends it to show one picture at many sizes: twenty image controls
// side by side, each of its own size, all naming the same picture of the portal.
#include <string>

namespace kestrane::e2e {

// One line of markup (without its line end): the dialog of that id and title, its controls of
// the sizes from `first` to `first` + 19 a side.
inline std::string twentySizesOf(const std::string& picture, const std::string& id, const std::string& title,
                                 int first) {
  std::string line =
      "<openDialog id=\"" + id + "\" title=\"" + title + "\" location=\"center\" width=\"1200\" height=\"300\"><d>";
  for (int k = 1; k <= 20; ++k) {
    const std::string side = std::to_string(first + k - 1);
    line += "<image id=\"i" + std::to_string(k) + "\" name=\"" + picture + "\" width=\"" + side + "\" height=\"" +
            side + "\" left=\"" + std::to_string(45 * k) + "\" top=\"0\"/>";
  }
  return line + "</d></openDialog>";
}

}  // namespace kestrane::e2e
