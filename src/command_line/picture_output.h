#pragma once
// The picture of one conversion (--plot): a sink of the conversion's days,
// written to a temporary file beside its target once the conversion
// succeeded, and renamed into place with the output.
#include <optional>
#include <string>

#include "command_line/safe_output.h"
#include "precipconv/conversion.h"
#include "picture/station_picture.h"

namespace precipconv {

class PictureOutput final : public DaySink {
 public:
  PictureOutput(TemporaryFiles& temporaries, std::string target, StandardDescriptors standard);

  // Every day of the conversion; a stated total that differs is marked.
  void take_day(const Day& day) override {
    picture_.add_day(day.number, day.total);
    if (day.stated_total != nullptr) picture_.mark_total_mismatch(day.number);
  }
  void take_missing(std::int32_t /*first*/, std::int32_t /*count*/) override {}

  // Writes the SVG into its temporary file; false with the reason in `error`.
  bool write(const PictureHeading& heading, std::string& error);
  // Renames it over the target; false with the reason in `error`.
  bool commit(bool no_clobber, std::string& error);
  // The same in the two steps of SafeOutput, and the written file dropped.
  bool prepare_commit(bool no_clobber, std::string& error) { return file_.prepare_commit(no_clobber, error); }
  bool finish_commit(bool no_clobber, std::string& error) { return file_.finish_commit(no_clobber, error); }
  void discard() { file_.discard(); }
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  SafeOutput file_;
  StationPicture picture_;
};

}  // namespace precipconv
