/*
 * Checks how key codes become the ones a gauge acts on, first through the mapping alone and then
 * by reading keys queued on a headless host.
 */
#include "widgets/key_code.h"

#include <gtest/gtest.h>

#include "headless_toolkit.h"

namespace sylvane {
namespace {

TEST(GaugeKeyCode, LettersAreCapitalsAndKeypadDigitsAreArrowsAndPages) {
  struct Case {
    KeyCode in;
    KeyCode out;
  };
  // Four letters do not stay letters: h, p, k and m come out as up, down, left and right.
  const Case cases[] = {
      {'8', keyUp},       {'2', keyDown},  {'4', keyLeft},     {'6', keyRight},
      {'9', keyPageUp},   {'3', keyPageDown},
      {'h', keyUp},       {'H', keyUp},    {'p', keyDown},     {'P', keyDown},
      {'k', keyLeft},     {'m', keyRight}, {'a', 'A'},         {'z', 'Z'},
      {'5', '5'},         {'0', '0'},      {keyEnter, keyEnter}, {keyEsc, keyEsc},
      {130, 130},  // "é" stays as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GaugeKeyCode(c.in), c.out) << int{c.in};
  }
}

TEST(ReadKeyCode, ReadsAnExtendedKeyAsItsSecondByte) {
  HeadlessToolkit h;
  ASSERT_TRUE(h.started);
  h.host.QueueKey(Key::Down);
  h.host.QueueKey(Key::PageUp);
  h.host.QueueText("x");
  h.host.QueueBytes(std::string(1, '\x1b'));
  EXPECT_EQ(ReadKeyCode(h.tk), keyDown);
  EXPECT_EQ(ReadKeyCode(h.tk), keyPageUp);
  EXPECT_EQ(ReadKeyCode(h.tk), 'X');
  EXPECT_EQ(ReadKeyCode(h.tk), keyEsc);
  // Four reads must use up the four queued keys; a second byte left behind by an extended key
  // would shift the later reads and keep input waiting.
  EXPECT_FALSE(h.host.KeyWaiting());
}

}  // namespace
}  // namespace sylvane
