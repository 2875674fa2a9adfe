/*
 * Keeps one deque for all events and counts the keys in it, so Push, Pop and Clear must change
 * both together.
 */
#include "host/event_queue.h"

#include <utility>

namespace host {

bool EventQueue::Push(const Event& event) {
  if (event.type == EventType::Key) {
    if (keyCount == kKeyBufferSize) return false;
    ++keyCount;
  } else if (event.type == EventType::MouseMove && !events.empty() &&
             events.back().type == EventType::MouseMove) {
    // Merges only with the newest event, so a move before a click stays before it.
    events.back() = event;
    return true;
  }
  events.push_back(event);
  return true;
}

bool EventQueue::Pop(Event& event) {
  if (events.empty()) return false;
  event = std::move(events.front());
  events.pop_front();
  if (event.type == EventType::Key) --keyCount;
  return true;
}

void EventQueue::Clear() {
  events.clear();
  keyCount = 0;
}

}  // namespace host
