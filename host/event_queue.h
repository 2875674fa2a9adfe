// The events a real keyboard and mouse have sent that the program has not read yet, in order.
// Keys wait as in a PC's keyboard buffer: at most 15 of them, and a key that arrives while 15 wait
// is dropped, so a key held down (the keyboard repeats it) queues no more than a PC would. Mouse
// moves nobody has read yet merge: only the latest position matters.
#pragma once

#include <cstddef>
#include <deque>

#include "host/host.h"

namespace host {

class EventQueue {
 public:
  static constexpr size_t kKeyBufferSize = 15;

  // False when the event was a key and the buffer was full.
  bool Push(const Event& event);
  bool Pop(Event& event);
  bool Empty() const { return events.empty(); }
  void Clear();

 private:
  std::deque<Event> events;
  size_t keyCount = 0;
};

}  // namespace host
