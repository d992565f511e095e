#include "ui/cut_out_mask.h"

#include "engine/serialize/serialize.h"

CV_DERIVED_COMPONENT(CutOutMask, engine::Image) {}
