// The QR codes as a phone reads them (Debian's zbarimg): the Web display dialog's, beside the
// addresses they stand for, and the one the public window shows to the spectators' page, in the
// bottom right corner or in the sponsor band.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTcpServer>

#include "config/Settings.h"
#include "results/Application.h"
#include "support/DisplayWindowFixture.h"
#include "support/ImageFixtures.h"
#include "support/QrDecoder.h"
#include "ui/DlgWebDisplay.h"
#include "ui/MainFrame.h"
#include "ui/TrayTexts.h"
#include "ui/UserPrompts.h"

namespace {

// QR codes are checked from end to end: the picture a user would see is saved as a PNG, decoded,
// and the text compared with the address it should carry. Read() does the saving and decoding for
// both tests, and an empty result means that no code was found. One test takes the codes from the
// dialog's labels, the other from a grab of the whole display window.
class QrCodeReadingTest : public DisplayWindowFixture {
protected:
    std::string Read(const QImage& picture, const std::string& name) {
        const std::string file = sandbox.Folder().File(name + ".png");
        // Not a fatal check: those return without a value, which a function returning a string
        // does not allow.
        EXPECT_TRUE(picture.save(QString::fromStdString(file)));
        return DecodeQrCodes(file);
    }
};

TEST_F(QrCodeReadingTest, TheDialogsCodesReadAsTheAddressesShownBesideThem) {
    UserPrompts::ResetTestState();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Listening on port 0 makes the system pick a free port. Its number must be read before
    // close(), which then frees it for the web display.
    const int port = probe.serverPort();
    probe.close();
    CApplication app;
    app.Settings().SaveWebSettings(true, port, "");
    // The loop below also expects a code for the control page, so remote control is switched on
    // before the frame is created.
    app.Settings().SaveRemoteControl(true);
    CMainFrame frame{app};
    frame.Create();
    frame.OnCommand(ID_TRAY_WEB_DISPLAY);
    CDlgWebDisplay& dialog = *frame.WebDisplayDialog();
    // Another host name has to change the addresses and the codes together.
    dialog.findChild<QComboBox*>("webShareHost")->setCurrentText("results-pc.local");
    for (const char* page : {"live", "control"}) {
        SCOPED_TRACE(page);
        const QLabel* code = dialog.findChild<QLabel*>(QStringLiteral("webQr_%1").arg(page));
        const QLineEdit* address = dialog.findChild<QLineEdit*>(QStringLiteral("webPage_%1").arg(page));
        // Stops before a missing widget is dereferenced.
        ASSERT_TRUE(code && address);
        EXPECT_TRUE(address->text().startsWith("http://results-pc.local:"));
        EXPECT_EQ(Read(code->pixmap().toImage(), page), address->text().toStdString());
    }
    frame.TrayMenu()->hide();
    UserPrompts::ResetTestState();
}

TEST_F(QrCodeReadingTest, TheWindowShowsACodeThatReadsAsTheSpectatorsPageOnlyWhenAsked) {
    constexpr const char* kAddress = "http://192.0.2.5:7932/live";
    const std::string sponsor = sandbox.Folder().File("sponsor.jpg");
    fixtures::WriteFile(sponsor, fixtures::JpegBytes(fixtures::Samples::Filled(64, 16, {200, 30, 30})));
    auto window = MakeWindow();
    window->resize(1280, 720);
    window->show();
    window->State().SetSpectatorAddress(kAddress);
    C2ndMonConfig config = window->AppliedConfig();
    window->ApplyDisplayConfig(config);
    // The address is already set, so only the default configuration keeps the code away.
    EXPECT_EQ(Read(window->grab().toImage(), "off"), "") << "off by default";

    config.m_bSpectatorCode = 1;
    struct Case {
        const char* name;
        std::string sponsorFile;
        int sponsorHeight;
    };
    // Without a sponsor file and with height 0 there is no band, so the code stands in the corner;
    // the second case gives it a band of height 140.
    const Case cases[] = {
        {"in the corner", "", 0},
        {"in the sponsor band", sponsor, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config.m_sponsorFile = c.sponsorFile;
        config.m_sponsorHeight = c.sponsorHeight;
        window->ApplyDisplayConfig(config);
        EXPECT_EQ(Read(window->grab().toImage(), c.name), kAddress);
    }
    // The setting stays on from the loop; removing the address alone must remove the code.
    window->State().SetSpectatorAddress("");
    EXPECT_EQ(Read(window->grab().toImage(), "no address"), "") << "the web display is off";
}

} // namespace
