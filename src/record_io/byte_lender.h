#pragma once
// A byte source that lends its next bytes where it holds them, so that a
// reader can look at them in place instead of copying them out first.
#include <cstddef>
#include <span>

namespace precipconv {

class ByteLender {
 public:
  // The most bytes one lend gives; 0 when this source lends none (a source
  // that passes on another's lending, when that one does not lend). Asked
  // before the first read, it may start the reading.
  virtual std::size_t lent_block_size() = 0;
  // The next bytes, in the lender's memory: valid until the next call of
  // lend_bytes() or of the source's read(), and while the lender lives. An
  // empty span at the end; a failure is thrown as the source's read() throws
  // it, once every byte before it has been lent.
  virtual std::span<const char> lend_bytes() = 0;

 protected:
  ~ByteLender() = default;
};

}  // namespace precipconv
