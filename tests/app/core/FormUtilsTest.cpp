/*
 * Checks how forms are placed on the screen, how the recent-file entries of a menu are reordered,
 * loaded and stored, and that a look-up of widgets by name agrees with findChild. The recent-file
 * tests share a fixture with its own home and a four-entry menu: a test sets captions or stored
 * settings, calls the routines, then reads the menu or the settings back. The look-up is compared
 * on random trees built from fixed seeds.
 */
#include "TestHome.h"
#include "core/FormUtils.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <registry/settings.h>

namespace {

using stratik::centeredPosition;

TEST(CenterForm, PositionsByMode)
{
    struct Case {
        QSize screen;
        QSize form;
        int mode;
        std::optional<QPoint> position;
    };
    // For a 600x400 form on 1920x1080, mode 1 centres both ways: (1920-600)/2 = 660 and
    // (1080-400)/2 = 340. Modes 0 and 2 keep x but leave 70 pixels above or below the form:
    // 1080-400-70 = 610. Halves are cut towards zero, so 659.5 gives 659 and -100.5 gives -100. A
    // form larger than the screen gets a negative position, and modes 3 and -1 give none.
    const Case cases[] = {
        {{1920, 1080}, {600, 400}, 1, QPoint(660, 340)},
        {{1920, 1080}, {600, 400}, 0, QPoint(660, 70)},
        {{1920, 1080}, {600, 400}, 2, QPoint(660, 610)},
        {{1920, 1080}, {601, 401}, 1, QPoint(659, 339)},
        {{800, 600}, {1000, 700}, 1, QPoint(-100, -50)},
        {{800, 600}, {1001, 701}, 1, QPoint(-100, -50)},
        {{800, 600}, {400, 300}, 3, std::nullopt},
        {{800, 600}, {400, 300}, -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centeredPosition(c.screen, c.form, c.mode), c.position)
            << c.form.width() << "x" << c.form.height() << " mode " << c.mode;
}

TEST(CenterForm, MovesTheFormOnItsScreenAndIgnoresOtherModes)
{
    QWidget form;
    form.resize(200, 100);
    form.move(7, 9);
    stratik::CenterForm(&form, 3);
    EXPECT_EQ(form.pos(), QPoint(7, 9));
    stratik::CenterForm(&form);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint((screen.width() - 200) / 2, (screen.height() - 100) / 2));
}

// The four recent-file entries of the File menu, as the main window designs them: hidden.
struct MruMenu {
    MruMenu()
    {
        for (int i = 0; i < 4; ++i) {
            actions.push_back(std::make_unique<QAction>());
            actions.back()->setVisible(false);
            actions.back()->setEnabled(false);
            entries << actions.back().get();
        }
    }
    // Entries as the recent-files routines leave them: the path as data and caption.
    void use(const QStringList& captions)
    {
        for (int i = 0; i < captions.size(); ++i) {
            entries[i]->setData(captions[i]);
            entries[i]->setText(captions[i]);
            entries[i]->setVisible(!captions[i].isEmpty());
            entries[i]->setEnabled(!captions[i].isEmpty());
        }
    }
    // Captions of the entries in use; "-" for the others.
    QStringList shown() const
    {
        QStringList result;
        for (QAction* entry : entries)
            result << (entry->isVisible() && entry->isEnabled() ? entry->text() : "-");
        return result;
    }
    std::vector<std::unique_ptr<QAction>> actions;
    QList<QAction*> entries;
};

class RecentFiles : public ::testing::Test {
protected:
    // Entries count from 1, so MRU1 belongs to menu[0]. The default "(none)" tells a key that was
    // never stored from one stored empty.
    static QString stored(int entry)
    {
        return QString::fromStdString(
            registry::getSetting(registry::kSettingsApp, "Stratik", "MRU" + std::to_string(entry), "(none)"));
    }
    void use(const QStringList& captions) { mru.use(captions); }
    QStringList shown() const { return mru.shown(); }

    TestHome home;
    MruMenu mru;
    QList<QAction*>& menu = mru.entries;
};

TEST_F(RecentFiles, AddMovesAListedFileToTheTop)
{
    struct Case {
        QStringList before;
        QString added;
        QStringList after;
    };
    // A listed file moves to the top and those above it shift down; a new one pushes the last off
    // a full list. Names match without regard to case or outer spaces, and the listed spelling
    // stays: adding "  /JOBS/site.stk " keeps "/jobs/Site.stk". A blank name changes nothing.
    const Case cases[] = {
        {{"/a.stk", "/b.stk", "/c.stk", "/d.stk"}, "/c.stk", {"/c.stk", "/a.stk", "/b.stk", "/d.stk"}},
        {{"/a.stk", "/b.stk", "/c.stk", "/d.stk"}, "/d.stk", {"/d.stk", "/a.stk", "/b.stk", "/c.stk"}},
        {{"/a.stk", "/b.stk", "/c.stk", "/d.stk"}, "/a.stk", {"/a.stk", "/b.stk", "/c.stk", "/d.stk"}},
        {{"/a.stk", "/b.stk", "/c.stk", "/d.stk"}, "/e.stk", {"/e.stk", "/a.stk", "/b.stk", "/c.stk"}},
        {{"/jobs/Site.stk", "/b.stk", "", ""}, "  /JOBS/site.stk ", {"/jobs/Site.stk", "/b.stk", "-", "-"}},
        {{"/a.stk", "", "", ""}, " /e.stk ", {"/e.stk", "/a.stk", "-", "-"}},
        {{"", "", "", ""}, "/e.stk", {"/e.stk", "-", "-", "-"}},
        {{"/a.stk", "/b.stk", "", ""}, "  ", {"/a.stk", "/b.stk", "-", "-"}},
    };
    for (const auto& c : cases) {
        use(c.before);
        stratik::AddMRU(menu, c.added, 4);
        EXPECT_EQ(shown(), c.after) << "adding \"" << c.added.toStdString() << "\" to " << c.before.join(',').toStdString();
    }
}

TEST_F(RecentFiles, LoadShowsStoredEntriesAndLeavesMissingOnesAsDesigned)
{
    // Entries keep their own places: MRU2 is missing, yet MRU3 still shows third. Outer spaces are
    // trimmed, and a value of spaces alone counts as missing.
    registry::saveSetting(registry::kSettingsApp, "Stratik", "MRU1", "  /jobs/a.stk ");
    registry::saveSetting(registry::kSettingsApp, "Stratik", "MRU3", "/jobs/c.stk");
    registry::saveSetting(registry::kSettingsApp, "Stratik", "MRU4", "   ");
    stratik::LoadMRU(menu, "Stratik", 4);
    EXPECT_EQ(shown(), QStringList({"/jobs/a.stk", "-", "/jobs/c.stk", "-"}));
}

TEST_F(RecentFiles, SaveWritesOnlyEntriesInUseUnderMruKeys)
{
    // An old value for an entry not in use must survive, as saving skips such entries rather than
    // clearing their keys.
    registry::saveSetting(registry::kSettingsApp, "Stratik", "MRU4", "/old/d.stk");
    use({" /jobs/a.stk ", "/jobs/b.stk", "", ""});
    menu[2]->setText("/hidden.stk"); // not in use: never stored
    stratik::SaveMRU(menu, "Stratik", 4);
    EXPECT_EQ(stored(1), "/jobs/a.stk");
    EXPECT_EQ(stored(2), "/jobs/b.stk");
    EXPECT_EQ(stored(3), "(none)");
    EXPECT_EQ(stored(4), "/old/d.stk");
}

TEST_F(RecentFiles, OrderSurvivesSaveAndLoad)
{
    use({"/a.stk", "/b.stk", "/c.stk", "/d.stk"});
    stratik::AddMRU(menu, "/c.stk", 4);
    stratik::SaveMRU(menu, "Stratik", 4);

    // A new menu starts hidden, so what it shows can only come from the stored settings.
    MruMenu restarted;
    stratik::LoadMRU(restarted.entries, "Stratik", 4);
    EXPECT_EQ(restarted.shown(), QStringList({"/c.stk", "/a.stk", "/b.stk", "/d.stk"}));
}

} // namespace

// Trees of widgets and plain objects with names repeated at every depth (names from a
// small set, some empty, fixed seeds): the one-walk look-up gives for every name the
// widget findChild gives, which is what the forms' layout relied on before.
TEST(WidgetsByName, GivesForEveryNameTheWidgetFindChildFinds)
{
    const QStringList names = {"a", "b", "c(0)", "c(1)", "", "lbl"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The C++ standard fixes this generator's sequence, and plain remainders are taken from
        // it, so a failing seed can be run again.
        std::mt19937 random(seed);
        QWidget root;
        std::vector<QObject*> parents{&root};
        const int count = 5 + int(random() % 60);
        for (int i = 0; i < count; ++i) {
            QObject* parent = parents[random() % parents.size()];
            // One draw in four makes a plain object. A widget needs a widget as parent, so below a
            // plain object only plain ones follow.
            QObject* made = random() % 4 == 0 || !parent->isWidgetType()
                                ? new QObject(parent)
                                : static_cast<QObject*>(new QWidget(static_cast<QWidget*>(parent)));
            made->setObjectName(names[int(random() % names.size())]);
            parents.push_back(made);
        }
        const QHash<QString, QWidget*> found = stratik::widgetsByName(&root);
        for (const QString& name : names) {
            if (name.isEmpty())
                continue;
            // A name that no widget has gives null on both sides, so absent names are compared
            // too.
            EXPECT_EQ(found.value(name), root.findChild<QWidget*>(name)) << "seed " << seed << ", " << name.toStdString();
        }
        EXPECT_FALSE(found.contains(QString())) << seed;
    }
}
