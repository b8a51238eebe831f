#pragma once

#include <memory>

namespace tarvik::system {

// The change notification a backend gives: a descriptor that becomes readable once Raise was
// called and stays so until Consume.
class ChangeSignal {
  public:
    ChangeSignal();
    ChangeSignal(const ChangeSignal&) = delete;
    ChangeSignal& operator=(const ChangeSignal&) = delete;
    ~ChangeSignal();

    // -1 when the system gave none; then nothing is ever raised.
    int Fd() const;
    // Never blocks, so callers may hold their locks.
    void Raise();
    // True when raised since the last call.
    bool Consume();

  private:
    struct Channel;
    std::unique_ptr<Channel> channel_;
};

}  // namespace tarvik::system
