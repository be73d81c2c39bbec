#pragma once
// How every collector polls the host's cancel callback: through the provider's own member, so that
// a callback changed at a poll (or from inside the callback) takes effect at the next one. A poll
// calls the callback when there is one; it cancels by throwing, and the exception goes on
// unchanged: whatever the collector holds is released by its owners as the exception passes.

class CancelPoll {
public:
  using Callback = void (*)();

  explicit CancelPoll(const Callback& callback) : callback(callback) {}

  void operator()() const {
    if (callback)
      callback();
  }

private:
  const Callback& callback;
};
