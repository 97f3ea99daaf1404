/*
 * Owns UTF-16 argument texts and an array of pointers into them, handed out as a count and a
 * vector.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

// A command line in the form the application station takes it.
class StationArguments {
 public:
  StationArguments(std::initializer_list<std::u16string> arguments) : mTexts(arguments) {
    for (const std::u16string& text : mTexts) mPointers.push_back(text.c_str());
  }
  // A copied mPointers would still point into the source object's strings.
  StationArguments(const StationArguments&) = delete;
  StationArguments& operator=(const StationArguments&) = delete;

  int count() const { return static_cast<int>(mPointers.size()); }
  // No null pointer ends the array, so count() bounds it.
  const char16_t* const* vector() const { return mPointers.data(); }

 private:
  std::vector<std::u16string> mTexts;
  std::vector<const char16_t*> mPointers;
};

}  // namespace testsupport
