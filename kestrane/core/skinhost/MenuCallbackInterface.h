#pragma once
namespace kestrane {

// Receives the identifier of the item chosen in a pop-up menu (0 when it was dismissed).
class MenuCallbackInterface {
 public:
  virtual ~MenuCallbackInterface() = default;
  virtual void onMenuCommand(int itemId) = 0;
};

}  // namespace kestrane
