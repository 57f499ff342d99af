/*
 * Builds the picture's model from the stored days and writes it out as SVG.
 */
#include "picture/station_picture.h"

#include "picture/picture_model.h"
#include "picture/picture_svg.h"

namespace precipconv {

void StationPicture::write_svg(std::ostream& out, const PictureHeading& heading) const {
  write_picture_svg(out, PictureModel(days_), heading);
}

}  // namespace precipconv
