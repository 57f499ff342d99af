#pragma once
// The SVG text of a station picture.
#include <ostream>

#include "picture/picture_model.h"
#include "picture/station_picture.h"

namespace precipconv {

void write_picture_svg(std::ostream& out, const PictureModel& model, const PictureHeading& heading);

}  // namespace precipconv
