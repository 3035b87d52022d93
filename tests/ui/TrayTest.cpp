// What the notification area shows: the tooltips of each connection state, the three icons and
// where the menu opens.
#include <gtest/gtest.h>

#include <QImage>

#include "intake/WindowMessages.h"
#include "support/LanguageScope.h"
#include "ui/TrayIcons.h"
#include "ui/TrayMenuPlace.h"
#include "ui/TrayTexts.h"

namespace {

// Covers each state in both languages. The expected French texts are in the program's single-byte
// encoding, so \xE9 and \xE0 are one character each. A state of 0 matches no connection state and
// must read as not connected.
TEST(TrayToolTipTest, NamesTheStateInTheProgramLanguage) {
    struct Case {
        const char* name;
        Language language;
        int state;
        std::string expected;
    };
    const Case cases[] = {
        {"connected", Language::English, CONNECTION_CONNECTED,
         "Brevane - Connected to timing-pc on port 7931"},
        {"connecting", Language::English, CONNECTION_CONNECTING,
         "Brevane - Connecting to timing-pc on port 7931"},
        {"not connected", Language::English, CONNECTION_NOT_CONNECTED, "Brevane - Not connected"},
        {"unknown state", Language::English, 0, "Brevane - Not connected"},
        {"connected, French", Language::French, CONNECTION_CONNECTED,
         "Brevane - Connect\xE9 \xE0 timing-pc sur le port 7931"},
        {"connecting, French", Language::French, CONNECTION_CONNECTING,
         "Brevane - Connexion \xE0 timing-pc sur le port 7931"},
        {"not connected, French", Language::French, 134, "Brevane - Non connect\xE9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each case starts from the language that was set
        // before the test.
        LanguageScope language(c.language);
        EXPECT_EQ(TrayToolTip(c.state, "timing-pc", 7931), c.expected);
    }
}

TEST(TrayToolTipTest, AStaleTextGoesOnASecondLineWithinTheSameLimit) {
    LanguageScope language(Language::English);
    EXPECT_EQ(TrayToolTip(CONNECTION_NOT_CONNECTED, "timing-pc", 7931, "no contact since 14:30:15"),
              "Brevane - Not connected\nno contact since 14:30:15");
    // The first line alone is already too long: 23 characters up to the host, 100 of host and 13
    // for " on port 7931" make 136. The limit therefore holds for the whole text, not for each
    // line.
    EXPECT_EQ(TrayToolTip(CONNECTION_CONNECTED, std::string(100, 'h'), 7931, "no line since 14:30:15").size(),
              127u);
}

TEST(TrayToolTipTest, IsCutAt127Characters) {
    LanguageScope language(Language::English);
    const std::string host(200, 'h');
    const std::string tip = TrayToolTip(CONNECTION_CONNECTED, host, 7931);
    EXPECT_EQ(tip.size(), 127u);
    // The cut is made at the end: the 23 characters before the host stay, followed by the first
    // 104 of its 200.
    EXPECT_EQ(tip, ("Brevane - Connected to " + host).substr(0, 127));
}

TEST(TrayIconTest, EachStateHasItsOwnIconAndUnknownStatesLookNotConnected) {
    const QImage notConnected = DrawTrayIcon(IDI_NOT_CONNECTED, 22).toImage();
    const QImage connected = DrawTrayIcon(IDI_CONNECTED, 22).toImage();
    const QImage connecting = DrawTrayIcon(IDI_CONNECTING, 22).toImage();
    EXPECT_NE(notConnected, connected);
    EXPECT_NE(notConnected, connecting);
    EXPECT_NE(connected, connecting);
    // An icon id that is none of the three falls back to the not connected picture.
    EXPECT_EQ(DrawTrayIcon(0, 22).toImage(), notConnected);
    EXPECT_FALSE(TrayIcon(IDI_CONNECTED).availableSizes().empty());
}

TEST(TrayIconTest, ASilentLinkShowsAClockOnADullerGreenBadge) {
    constexpr int kSize = 32;
    const QImage connected = DrawTrayIcon(IDI_CONNECTED, kSize).toImage();
    const QImage silent = DrawTrayIcon(IDI_CONNECTED, kSize, TrayBadge::Silent).toImage();
    EXPECT_NE(silent, connected);
    // The upper left quarter lies outside the badge, so it must match pixel for pixel; only the
    // badge may differ.
    EXPECT_EQ(silent.copy(0, 0, kSize / 2, kSize / 2), connected.copy(0, 0, kSize / 2, kSize / 2));
    // Inside the badge, away from the clock's hands.
    EXPECT_EQ(silent.pixelColor(19, 26), QColor(0x6E, 0x86, 0x5A));
    // Only a connected link can be silent.
    EXPECT_EQ(DrawTrayIcon(IDI_CONNECTING, kSize, TrayBadge::Silent).toImage(),
              DrawTrayIcon(IDI_CONNECTING, kSize).toImage());
}

// Compares the icons by regions: the upper left quarter must be the same in all three, while one
// point inside the badge must have the colour of the state.
TEST(TrayIconTest, AllThreeShowTheEmblemAndOnlyTheStatesBadgeTellsThemApart) {
    constexpr int kSize = 32;
    const QImage notConnected = DrawTrayIcon(IDI_NOT_CONNECTED, kSize).toImage();
    // The emblem's screen fills the icon, so a lost picture shows here as a transparent one.
    EXPECT_EQ(notConnected.pixelColor(kSize / 4, kSize / 4).alpha(), 255);
    EXPECT_EQ(notConnected.pixelColor(kSize / 2, kSize / 2).alpha(), 255);

    // Inside the badge, above its mark.
    const QPoint badgeFill(kSize * 3 / 4, kSize * 3 / 4 - kSize / 5);
    const struct {
        int iconId;
        QColor badge;
    } cases[] = {{IDI_CONNECTED, QColor(0x2E, 0x9D, 0x3A)}, {IDI_CONNECTING, QColor(0xF0, 0xA0, 0x1E)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconId);
        const QImage icon = DrawTrayIcon(c.iconId, kSize).toImage();
        EXPECT_EQ(icon.copy(0, 0, kSize / 2, kSize / 2), notConnected.copy(0, 0, kSize / 2, kSize / 2));
        // At 32 pixels badgeFill is (24, 18): 32 * 3 / 4 gives 24, and the integer division 32 / 5
        // takes 6 off the height.
        EXPECT_EQ(icon.pixelColor(badgeFill), c.badge);
        // Makes sure the colour comes from this state's badge and is not in the not connected icon
        // at the same point.
        EXPECT_NE(notConnected.pixelColor(badgeFill), c.badge);
    }
}

} // namespace

// The menu opens at the cursor's x, just below the icon or, where there is no room, above it, and
// is moved left if it would leave the screen.
TEST(TrayMenuPlaceTest, OpensBesideTheIconNeverOverIt) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize menu(300, 200);
    struct Case {
        const char* name;
        QRect icon;
        QPoint cursor;
        QPoint expected;
    };
    // In the first case a menu 300 wide at x 1905 would pass the edge at 1920, so it moves to
    // 1620; its y is the icon's 1 + 30 = 31. At the bottom bar the menu's height is taken off the
    // icon's top: 1050 - 200 = 850.
    const Case cases[] = {
        {"top right: below the icon, kept on the screen", QRect(1897, 1, 22, 30), QPoint(1905, 9),
         QPoint(1620, 31)},
        {"bottom bar: above the icon", QRect(100, 1050, 24, 30), QPoint(110, 1060), QPoint(110, 850)},
        {"top left", QRect(0, 0, 24, 24), QPoint(5, 5), QPoint(5, 24)},
        {"no icon rectangle: at the cursor", QRect(), QPoint(700, 500), QPoint(700, 500)},
        {"icon off every screen: at the cursor", QRect(3000, 0, 22, 22), QPoint(700, 500), QPoint(700, 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint place = TrayMenuPlace(c.icon, c.cursor, menu, screen);
        EXPECT_EQ(place, c.expected);
        // Without a usable icon rectangle the menu goes to the cursor and there is nothing to keep
        // clear of, so the overlap is checked only for an icon on the screen.
        if (c.icon.isValid() && screen.contains(c.icon.center())) {
            EXPECT_FALSE(QRect(place, menu).intersects(c.icon));
        }
    }
}
