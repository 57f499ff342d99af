#pragma once
// A failed read, write, open or close, as the classic run-time error reports
// number it ("run-time error F6422: WRITE(out.txt)").
#include <cstdint>
#include <string>

namespace precipconv {

enum class IoOperation : std::uint8_t { read, write, open, close };

struct IoFailure {
  std::int32_t number = 0;  // 6000 and up; its message is in ERRORS.md
  IoOperation operation = IoOperation::read;
  std::string name;  // the input's, the output's or the console's ("CON") name
};

}  // namespace precipconv
