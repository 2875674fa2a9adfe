#include "host/event_queue.h"

#include <utility>

namespace host {

bool EventQueue::Push(const Event& event) {
  if (event.type == EventType::Key) {
    if (keys_ == kKeyBufferSize) return false;
    ++keys_;
  } else if (event.type == EventType::MouseMove && !events_.empty() &&
             events_.back().type == EventType::MouseMove) {
    events_.back() = event;
    return true;
  }
  events_.push_back(event);
  return true;
}

bool EventQueue::Pop(Event& event) {
  if (events_.empty()) return false;
  event = std::move(events_.front());
  events_.pop_front();
  if (event.type == EventType::Key) --keys_;
  return true;
}

void EventQueue::Clear() {
  events_.clear();
  keys_ = 0;
}

}  // namespace host
