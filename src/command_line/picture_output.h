#pragma once
// The picture of one conversion (--plot): fed by the conversion's listener,
// written to a temporary file beside its target once the conversion
// succeeded, and renamed into place with the output.
#include <optional>
#include <string>

#include "command_line/safe_output.h"
#include "conversion/conversion.h"
#include "picture/station_picture.h"

namespace precipconv {

class PictureOutput {
 public:
  PictureOutput(TemporaryFiles& temporaries, std::string target, StandardDescriptors standard);

  // What the listener hears of every counted day and of the warnings.
  void day_counted(std::int32_t day, float total) { picture_.add_day(day, total); }
  void warning(WarningKind kind, std::int32_t day) {
    if (kind == WarningKind::incorrect_total) picture_.mark_total_mismatch(day);
  }

  // Writes the SVG into its temporary file; false with the reason in `error`.
  bool write(const PictureHeading& heading, std::string& error);
  // Renames it over the target; false with the reason in `error`.
  bool commit(bool no_clobber, std::string& error);
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  SafeOutput file_;
  StationPicture picture_;
};

}  // namespace precipconv
