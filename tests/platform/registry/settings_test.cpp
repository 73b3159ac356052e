/*
 * Exercises the per-user settings calls through a registry fixture: values are saved, read back,
 * deleted and read again. Most reads pass a distinctive default, so a returned default shows that
 * the entry is absent.
 */
#include "registry/registry.h"
#include "registry/settings.h"

#include "RegistryFixture.h"

using Settings = RegistryFixture;

TEST_F(Settings, MissingKeyGivesTheDefault)
{
    EXPECT_EQ(registry::getSetting(registry::kSettingsApp, registry::kSettingsSection, "AutoCheckForUpdates", "True"),
              "True");
    // With no default given, a missing value reads as empty text.
    EXPECT_EQ(registry::getSetting("Quarne Software", "Stratik", "Last_Path"), "");
}

TEST_F(Settings, SavedValueIsReadBackUnderTheUserKey)
{
    ASSERT_TRUE(registry::saveSetting("Quarne Software", "Stratik", "Last_Path", "/home/u/data"));
    EXPECT_EQ(registry::getSetting("Quarne Software", "Stratik", "Last_Path", "x"), "/home/u/data");
    // Reads the same value by its full path, which pins the layout: Software, then application,
    // then section, under the current user.
    EXPECT_EQ(registry::queryValue(registry::Root::CurrentUser, "Software\\Quarne Software\\Stratik", "Last_Path"),
              "/home/u/data");
    // An empty value is a value, not a missing one.
    ASSERT_TRUE(registry::saveSetting("Quarne Software", "Stratik", "MRU1", ""));
    EXPECT_EQ(registry::getSetting("Quarne Software", "Stratik", "MRU1", "default"), "");
}

TEST_F(Settings, DeleteKeyOrSection)
{
    registry::saveSetting("App", "Sec", "a", "1");
    registry::saveSetting("App", "Sec", "b", "2");
    EXPECT_TRUE(registry::deleteSetting("App", "Sec", "a"));
    EXPECT_EQ(registry::getSetting("App", "Sec", "a", "gone"), "gone");
    EXPECT_EQ(registry::getSetting("App", "Sec", "b"), "2");
    // Leaving out the key removes the whole section, including "b", which is still stored here.
    EXPECT_TRUE(registry::deleteSetting("App", "Sec"));
    EXPECT_EQ(registry::getSetting("App", "Sec", "b", "gone"), "gone");
    // The section is already gone, so a second delete reports false.
    EXPECT_FALSE(registry::deleteSetting("App", "Sec"));
}

TEST_F(Settings, EmptyNamesAreRefused)
{
    EXPECT_FALSE(registry::saveSetting("App", "Sec", "", "v"));
    EXPECT_FALSE(registry::saveSetting("", "Sec", "k", "v"));
}
