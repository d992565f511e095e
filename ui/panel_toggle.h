// PanelToggle: shows and hides its own object; the open and close controls of the panels are bound to it in
// authored content.
#pragma once

#include "engine/component.h"

class PanelToggle : public engine::Component {
 public:
  /// Activates the object (it wakes on its first showing).
  void Open();
  /// Deactivates the object.
  void Close();
};
