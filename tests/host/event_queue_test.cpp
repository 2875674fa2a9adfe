/*
 * Checks the queue between the host and the program: a limit of fifteen that counts keys only, the
 * merging of mouse moves, and Clear. Events are pushed and popped directly, with no host running.
 */
#include "host/event_queue.h"

#include <gtest/gtest.h>

namespace {

host::Event Key(uint8_t ch) {
  host::Event event;
  event.type = host::EventType::Key;
  event.ch = ch;
  return event;
}

host::Event Mouse(host::EventType type, int16_t x) {
  host::Event event;
  event.type = type;
  event.x = x;
  return event;
}

// Popping 'a' frees one place, which 'q' takes, so 'r' is refused again. The rest reads b to o and
// then q, without the refused 'z' and 'r'.
TEST(EventQueueTest, HoldsFifteenKeysAndDropsTheRestUntilOneIsRead) {
  host::EventQueue queue;
  for (uint8_t i = 0; i < 15; ++i) EXPECT_TRUE(queue.Push(Key('a' + i)));
  EXPECT_FALSE(queue.Push(Key('z')));
  // Mouse events are not keys: they still queue behind a full key buffer.
  EXPECT_TRUE(queue.Push(Mouse(host::EventType::MouseDown, 7)));
  host::Event event;
  ASSERT_TRUE(queue.Pop(event));
  EXPECT_EQ(event.ch, 'a');
  EXPECT_TRUE(queue.Push(Key('q')));
  EXPECT_FALSE(queue.Push(Key('r')));
  std::string keys;
  int downs = 0;
  while (queue.Pop(event)) {
    if (event.type == host::EventType::Key) keys += static_cast<char>(event.ch);
    if (event.type == host::EventType::MouseDown) ++downs;
  }
  EXPECT_EQ(keys, "bcdefghijklmnoq");
  EXPECT_EQ(downs, 1);
  EXPECT_TRUE(queue.Empty());
}

// The moves to 1 and 2 are adjacent and become one move to 2. The button press keeps the move to 3
// separate; merging across it would put the pointer at 3 before the press at 2.
TEST(EventQueueTest, MovesNobodyReadMergeIntoTheLatest) {
  host::EventQueue queue;
  queue.Push(Mouse(host::EventType::MouseMove, 1));
  queue.Push(Mouse(host::EventType::MouseMove, 2));
  queue.Push(Mouse(host::EventType::MouseDown, 2));
  queue.Push(Mouse(host::EventType::MouseMove, 3));
  host::Event event;
  ASSERT_TRUE(queue.Pop(event));
  EXPECT_EQ(event.type, host::EventType::MouseMove);
  EXPECT_EQ(event.x, 2);
  ASSERT_TRUE(queue.Pop(event));
  EXPECT_EQ(event.type, host::EventType::MouseDown);
  ASSERT_TRUE(queue.Pop(event));
  EXPECT_EQ(event.x, 3);
  EXPECT_FALSE(queue.Pop(event));
}

// An empty queue is not proof enough: if the key count outlived Clear, the queue would still
// refuse 'b' as a sixteenth key.
TEST(EventQueueTest, ClearForgetsTheKeysCounted) {
  host::EventQueue queue;
  for (uint8_t i = 0; i < 15; ++i) queue.Push(Key('a'));
  queue.Clear();
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Push(Key('b')));
}

}  // namespace
