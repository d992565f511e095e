// The layout's view of a Text component: drawing and the fit report lay a label out the same way.
#pragma once

#include "engine/ui/ui.h"
#include "text/text_layout.h"

namespace engine {

/// The label's text, sizes and fitting choices; the style refers to the label's text, which must outlive it.
TextStyle TextStyleOf(const Text& text);

}  // namespace engine
