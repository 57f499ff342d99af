#pragma once
// Walks a layout for a statement: performs the literals, record ends, skips
// and `stay` on the way to each data element, and starts the layout again
// (with a record end) when it runs out while items remain.
//
// Actions is any type with literal(string_view), record_end(), skip(int) and
// stay(); record_end returns false to stop the statement (an input source
// that ended).
#include "record_io/layout.h"

namespace precipconv {

class LayoutCursor {
 public:
  explicit LayoutCursor(const Layout& layout) : layout_(layout) {}

  // The data element for the next item, or nullptr when the layout has none
  // or an action stopped the statement.
  template <class Actions>
  const Element* next_data(Actions& actions) {
    if (repeat_left_ > 0) {
      --repeat_left_;
      return current_;
    }
    if (!layout_.has_data_element()) return nullptr;
    for (;;) {
      if (index_ == layout_.count) {
        if (!actions.record_end()) return nullptr;
        index_ = 0;
      }
      const Element& e = layout_.elements[index_++];
      if (e.is_data()) {
        current_ = &e;
        repeat_left_ = e.repeat - 1;
        return current_;
      }
      if (!perform(e, actions)) return nullptr;
    }
  }

  // Takes up to `wanted` further repeats of the element returned last, as that
  // many calls of next_data would; returns how many it took.
  unsigned take_repeats(unsigned wanted) {
    const unsigned taken = wanted < repeat_left_ ? wanted : repeat_left_;
    repeat_left_ -= taken;
    return taken;
  }

  // After the last item: the layout is followed up to its next data element or
  // its end. Returns false when an action stopped the statement.
  template <class Actions>
  bool finish(Actions& actions) {
    if (repeat_left_ > 0) return true;
    while (index_ < layout_.count) {
      const Element& e = layout_.elements[index_];
      if (e.is_data()) return true;
      ++index_;
      if (!perform(e, actions)) return false;
    }
    return true;
  }

 private:
  template <class Actions>
  static bool perform(const Element& e, Actions& actions) {
    switch (e.kind) {
      case ElementKind::literal: actions.literal(e.literal); return true;
      case ElementKind::record_end: return actions.record_end();
      case ElementKind::skip: actions.skip(e.width); return true;
      case ElementKind::stay: actions.stay(); return true;
      default: return true;
    }
  }

  const Layout& layout_;
  unsigned index_ = 0;
  unsigned repeat_left_ = 0;
  const Element* current_ = nullptr;
};

}  // namespace precipconv
