// The binding of a session to its thread: nested bindings, and the faults of
// a program that ends a binding out of turn or asks with none made.
#include "record_io/thread_binding.h"

#include <gtest/gtest.h>

#include <optional>

namespace precipconv {
namespace {

struct Session {
  int id = 0;
};

TEST(ThreadBinding, TheBindingMadeLastIsCurrentUntilItEnds) {
  Session outer{1};
  ThreadBinding<Session> outer_binding(outer);
  {
    Session inner{2};
    ThreadBinding<Session> inner_binding(inner);
    EXPECT_EQ(ThreadBinding<Session>::current().id, 2);
  }
  EXPECT_EQ(ThreadBinding<Session>::current().id, 1);
}

TEST(ThreadBindingDeathTest, FaultsEndTheProgramInsteadOfFollowingADeadSession) {
  EXPECT_DEATH(ThreadBinding<Session>::current(), "");
  EXPECT_DEATH(
      {
        Session first{1};
        Session second{2};
        std::optional<ThreadBinding<Session>> first_binding(std::in_place, first);
        ThreadBinding<Session> second_binding(second);
        first_binding.reset();
      },
      "");
}

}  // namespace
}  // namespace precipconv
