#pragma once
// Binds a session object to the thread that creates it, for the object's
// lifetime: the code of that thread finds its session without it being passed
// through every call, and sessions on different threads never meet. Bindings
// nest (a conversion inside the dialogue's session); the one made last is
// current until it ends.
#include <cstdlib>

namespace precipconv {

template <class Session>
class ThreadBinding {
 public:
  explicit ThreadBinding(Session& session) : session_(session), previous_(bound_) { bound_ = &session; }
  // Sessions are scoped objects, so their bindings end in the reverse order
  // of their making; one ending out of turn would leave a dead session
  // current, and ends the program instead.
  ~ThreadBinding() {
    if (bound_ != &session_) std::abort();
    bound_ = previous_;
  }
  ThreadBinding(const ThreadBinding&) = delete;
  ThreadBinding& operator=(const ThreadBinding&) = delete;

  // The session of the calling thread; a call without one is a fault of the
  // program, which ends it rather than follow a null pointer.
  static Session& current() {
    if (bound_ == nullptr) std::abort();
    return *bound_;
  }

 private:
  static inline thread_local Session* bound_ = nullptr;
  Session& session_;
  Session* previous_;
};

}  // namespace precipconv
