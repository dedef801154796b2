#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"

namespace sylvane {
namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(KeyTranslation, KeyEventsGiveTheirBytes) {
  struct Case {
    Key key;
    bool numLock;
    std::string bytes;
  };
  const Case cases[] = {
      {Key::Up, false, Ext(72)},        {Key::Down, false, Ext(80)},
      {Key::Left, false, Ext(75)},      {Key::Right, false, Ext(77)},
      {Key::PageUp, false, Ext(73)},    {Key::PageDown, false, Ext(81)},
      {Key::Home, false, Ext(71)},      {Key::End, false, Ext(79)},
      {Key::Insert, false, Ext(82)},    {Key::Delete, false, Ext(83)},
      {Key::F1, false, Ext(59)},        {Key::F10, false, Ext(68)},
      {Key::Enter, false, "\r"},        {Key::KeypadEnter, true, "\r"},
      {Key::Escape, false, "\x1B"},     {Key::Backspace, false, "\b"},
      {Key::Tab, false, "\t"},
      // Ctrl+Y and Ctrl+Z: the family screen's "Rétablit" and "Annule".
      {Key::ControlY, false, "\x19"},   {Key::ControlZ, false, "\x1A"},
      // Keypad digits give digits: from the key with Num Lock off, from the
      // typed text with it on (so the key event gives nothing then).
      {Key::Keypad8, false, "8"},       {Key::Keypad0, false, "0"},
      {Key::Keypad8, true, ""},         {Key::Keypad2, true, ""},
      {Key::KeypadPeriod, false, Ext(83)}, {Key::KeypadPeriod, true, ""},
      // F11 is the window's full-screen key; F12 and text keys give nothing.
      {Key::F11, false, ""},            {Key::F12, false, ""},
      {Key::Other, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateKeyEvent(KeyEvent{c.key, c.numLock, false}), c.bytes)
        << "key " << static_cast<int>(c.key) << " numLock " << c.numLock;
  }
}

TEST(KeyTranslation, TypedTextGivesCodePage437Bytes) {
  struct Case {
    const char* utf8;
    std::string bytes;
  };
  const Case cases[] = {
      {"a", "a"},  // the A key of an AZERTY keyboard types "a" ...
      {"q", "q"},  // ... and the same key on QWERTY types "q": the text decides
      {"Z", "Z"},
      {"é", "\x82"},  // 130
      {"è", "\x8A"},
      {"ç", "\x87"},
      {"à", "\x85"},
      {"ù", "\x97"},
      {"8", "8"},
      {" ", " "},
      {"€", ""},     // no code-page-437 form: dropped
      {"a€b", "ab"},
      {"\t", ""},    // control characters come through key events
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TranslateTextInput(c.utf8), c.bytes) << c.utf8;
}

TEST(KeyTranslation, OnePressOfEachKeyGivesItsBytesOnce) {
  // What the window reports for one press, in order: the key event, then
  // the typed text when the key types some. Each press must give its bytes
  // once, never twice.
  struct Press {
    KeyEvent event;
    const char* text;
    std::string bytes;
  };
  const Press presses[] = {
      {{Key::Other, false, false}, "a", "a"},
      {{Key::Other, false, false}, "é", "\x82"},
      {{Key::Keypad5, true, false}, "5", "5"},
      {{Key::Keypad5, false, false}, "", "5"},
      {{Key::Enter, false, false}, "", "\r"},
      {{Key::Down, false, false}, "", Ext(80)},
      {{Key::Delete, false, false}, "", Ext(83)},
  };
  for (const Press& p : presses) {
    KeyQueue queue;
    queue.Push(TranslateKeyEvent(p.event));
    queue.Push(TranslateTextInput(p.text));
    std::string got;
    while (!queue.Empty()) got += static_cast<char>(queue.Pop());
    EXPECT_EQ(got, p.bytes) << p.text;
  }
}

TEST(KeyQueue, FirstInFirstOutAndEmptyGivesMinusOne) {
  KeyQueue queue;
  EXPECT_TRUE(queue.Empty());
  EXPECT_EQ(queue.Pop(), -1);
  queue.Push(Ext(72));
  queue.Push("\x82");
  EXPECT_EQ(queue.Size(), 3u);
  EXPECT_EQ(queue.Pop(), 0);
  EXPECT_EQ(queue.Pop(), 72);
  EXPECT_EQ(queue.Pop(), 130);  // bytes above 127 come back unsigned
  EXPECT_TRUE(queue.Empty());
}

}  // namespace
}  // namespace sylvane
