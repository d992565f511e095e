// CutOutMask: an image that draws only outside the shape of its enclosing mask, cutting that shape out of it.
#pragma once

#include "engine/ui/ui.h"

class CutOutMask : public engine::Image {
 public:
  bool DrawsOutsideMask() const override { return true; }
};
