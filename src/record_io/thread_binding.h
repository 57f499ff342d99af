#pragma once
// Binds a session object to the thread that creates it, for the object's
// lifetime: the code of that thread finds its session without it being passed
// through every call, and sessions on different threads never meet. Bindings
// nest; the one made last is current until it ends.
namespace precipconv {

template <class Session>
class ThreadBinding {
 public:
  explicit ThreadBinding(Session& session) : previous_(bound_) { bound_ = &session; }
  ~ThreadBinding() { bound_ = previous_; }
  ThreadBinding(const ThreadBinding&) = delete;
  ThreadBinding& operator=(const ThreadBinding&) = delete;

  // The session of the calling thread; one must be bound.
  static Session& current() { return *bound_; }

 private:
  static inline thread_local Session* bound_ = nullptr;
  Session* previous_;
};

}  // namespace precipconv
