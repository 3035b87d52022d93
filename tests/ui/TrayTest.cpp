// What the notification area shows: the tooltips of each connection state and the three icons.
#include <gtest/gtest.h>

#include <QImage>

#include "intake/WindowMessages.h"
#include "support/LanguageScope.h"
#include "ui/TrayIcons.h"
#include "ui/TrayTexts.h"

namespace {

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
        LanguageScope language(c.language);
        EXPECT_EQ(TrayToolTip(c.state, "timing-pc", 7931), c.expected);
    }
}

TEST(TrayToolTipTest, AStaleTextGoesOnASecondLineWithinTheSameLimit) {
    LanguageScope language(Language::English);
    EXPECT_EQ(TrayToolTip(CONNECTION_NOT_CONNECTED, "timing-pc", 7931, "no contact since 14:30:15"),
              "Brevane - Not connected\nno contact since 14:30:15");
    EXPECT_EQ(TrayToolTip(CONNECTION_CONNECTED, std::string(100, 'h'), 7931, "no line since 14:30:15").size(),
              127u);
}

TEST(TrayToolTipTest, IsCutAt127Characters) {
    LanguageScope language(Language::English);
    const std::string host(200, 'h');
    const std::string tip = TrayToolTip(CONNECTION_CONNECTED, host, 7931);
    EXPECT_EQ(tip.size(), 127u);
    EXPECT_EQ(tip, ("Brevane - Connected to " + host).substr(0, 127));
}

TEST(TrayIconTest, EachStateHasItsOwnIconAndUnknownStatesLookNotConnected) {
    const QImage notConnected = DrawTrayIcon(IDI_NOT_CONNECTED, 22).toImage();
    const QImage connected = DrawTrayIcon(IDI_CONNECTED, 22).toImage();
    const QImage connecting = DrawTrayIcon(IDI_CONNECTING, 22).toImage();
    EXPECT_NE(notConnected, connected);
    EXPECT_NE(notConnected, connecting);
    EXPECT_NE(connected, connecting);
    EXPECT_EQ(DrawTrayIcon(0, 22).toImage(), notConnected);
    EXPECT_FALSE(TrayIcon(IDI_CONNECTED).availableSizes().empty());

    // A silent link keeps the connected disc and adds its clock in the corner.
    const QImage silent = DrawTrayIcon(IDI_CONNECTED, 22, TrayBadge::Silent).toImage();
    EXPECT_NE(silent, connected);
    EXPECT_EQ(silent.pixelColor(5, 11), connected.pixelColor(5, 11));
    EXPECT_EQ(silent.pixelColor(14, 19), QColor(0xF0, 0xA0, 0x1E));
}

} // namespace
