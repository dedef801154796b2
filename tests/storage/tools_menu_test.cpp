/*
 * Drives the tools menu with queued keys on a headless host and checks its items, the sound
 * switch, the version screen and the way out. A test queues its keys first and then runs the menu,
 * which takes them in order. RunTools tells whether the menu returned or ran out of keys, and an
 * empty script shows that no key was left over.
 */
#include <gtest/gtest.h>

#include <string>

#include "storage/sound_switch.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "tools_session.h"

namespace sylvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(ToolsMenu, EscapeReturnsAtOnceAndWritesNothing) {
  ToolsSession s;
  s.Escape();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_TRUE(fs::is_empty(s.dir.path()));
}

TEST(ToolsMenu, ItemsShowTheSoundSwitch) {
  const MenuItems items = ToolsMenuItems("On");
  EXPECT_EQ(items[0], "Archives");
  EXPECT_EQ(items[1], "Son = On");
  EXPECT_EQ(items[2], "Paramètres"_cp);
  EXPECT_EQ(items[3], "Version");
  EXPECT_EQ(items[4], "Retour");
}

// With a family screen to open, "Famille d un fichier" comes after the
// other items and before the way out, which Escape still reaches; the item
// calls the function given, and the menu goes on after it.
TEST(ToolsMenu, TheFamilyItemCallsItsFunctionBeforeTheWayOut) {
  const MenuItems items = ToolsMenuItems("Off", true);
  EXPECT_EQ(items[4], "Famille d un fichier");
  EXPECT_EQ(items[5], "Retour");
  ToolsSession s;
  int calls = 0;
  // Four steps down lead from item 0 to item 4. Without the family item they would end on
  // "Retour", and the function would not be called.
  s.host.QueueKey(Key::Down);
  s.host.QueueKey(Key::Down);
  s.host.QueueKey(Key::Down);
  s.host.QueueKey(Key::Down);
  s.Enter();   // "Famille d un fichier"
  s.Escape();  // "Retour"
  // Called directly because RunTools passes no function for the family item.
  ToolsMenu(s.tk, s.pedigree, s.settings, s.dir.path(), [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.host.ScriptEmpty());
}

TEST(SoundSwitch, TogglesBetweenOnAndOffAndBeepsWhenSwitchedOn) {
  const struct {
    const char* start;
    const char* after;
    bool beeps;
  } cases[] = {{"On", "Off", false}, {"Off", "On", true}, {"off", "On", true}, {"", "On", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    ToolsSession s;
    Menu menu(s.tk);
    menu.Init(90, 400, 8, 50, ToolsMenuItems(c.start), "Outils");
    // The settings keep their default "On" here, so the "Off" case shows that the toggle starts
    // from the toolkit's value and then copies the result to the settings.
    s.tk.soundSwitch = c.start;
    ToggleSound(s.tk, s.settings, menu);
    EXPECT_EQ(s.tk.soundSwitch, c.after);
    EXPECT_EQ(s.settings.soundSwitch, c.after);
    EXPECT_EQ(menu.Item(kSoundItem), std::string("Son = ") + c.after);
    EXPECT_EQ(s.host.Tones().size(), c.beeps ? 1u : 0u);
  }
}

TEST(ToolsMenu, SoundItemSwitchesTwiceWithOneBeepAndLeavesTheFileAlone) {
  ToolsSession s;
  ASSERT_TRUE(SaveSettings(s.dir.path(), Settings{}));
  const Bytes before = ReadBytes(s.SettingsFile());
  s.tk.soundSwitch = "On";
  s.Down();
  s.Enter();  // Off
  s.Enter();  // the highlight stayed on the item: On again
  s.Escape();
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
  EXPECT_EQ(s.tk.soundSwitch, "On");
  // Of the two switches only the second, back to "On", beeps.
  ASSERT_EQ(s.host.Tones().size(), 1u);
  EXPECT_EQ(s.host.Tones()[0].hz, 300);
  EXPECT_EQ(ReadBytes(s.SettingsFile()), before);
}

TEST(ToolsMenu, SwitchingOffIsNotSavedWithoutTheParameters) {
  ToolsSession s;
  ASSERT_TRUE(SaveSettings(s.dir.path(), Settings{}));
  s.tk.soundSwitch = "On";
  s.Down();
  s.Enter();
  s.Escape();
  ASSERT_TRUE(s.RunTools());
  EXPECT_EQ(s.tk.soundSwitch, "Off");
  // Read from the file into fresh settings, as a next start would, because the switch changed only
  // the values in memory.
  Settings next;
  ASSERT_EQ(LoadSettings(s.dir.path(), next), SettingsLoad::FromFile);
  EXPECT_EQ(next.soundSwitch, "On");
}

TEST(ToolsMenu, VersionShowsTheTitleScreenUntilEscape) {
  ToolsSession s;
  s.Down(3);
  s.Enter();
  s.Escape();  // leaves the title screen
  s.Escape();  // leaves the tools menu
  ASSERT_TRUE(s.RunTools());
  EXPECT_TRUE(s.host.ScriptEmpty());
}

TEST(ToolsMenu, ScreenAfterSwitchingTheSoundOff) {
  ToolsSession s;
  s.tk.soundSwitch = "On";
  s.Down();
  s.Enter();
  // No Escape is queued, so the menu stops waiting for a key with its screen still drawn; that is
  // the picture compared.
  ASSERT_FALSE(s.RunTools());
  ExpectMatchesGolden(s.host.canvas(), "storage_tools_menu_sound_off");
}

}  // namespace
}  // namespace sylvane::testing
