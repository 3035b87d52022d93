// The display window moves the rows that only moved and repaints the others: what it shows must
// be, pixel for pixel, what a whole repaint shows.
#include <algorithm>
#include <cstring>
#include <string>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include "support/DisplayWindowFixture.h"
#include "support/QtWait.h"
#include "support/ResultRecords.h"
#include "ui/QtConversions.h"

namespace {

// The union of the areas the window painted.
class PaintedArea : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
    QRegion area;
};

class DisplayListOnScreenTest : public DisplayWindowFixture {
protected:
    void SetUp() override {
        window = MakeWindow();
        C2ndMonConfig config = window->AppliedConfig();
        config.m_lines = 6;
        window->ApplyDisplayConfig(config);
        window->resize(900, 640);
        window->show();
        ASSERT_TRUE(WaitForEvents([&] { return window->windowHandle()->isExposed(); }));
        window->installEventFilter(&painted);
    }

    void Send(const std::string& line) { window->OnResultLine(QByteArray::fromStdString(line)); }

    QImage OnScreen() const {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Has the window show the list's changes now and waits for the paint they ask for.
    void ShowChanges() {
        painted.area = {};
        window->ShowListChanges();
        ASSERT_TRUE(WaitForEvents([&] { return !painted.area.isEmpty(); }));
    }

    // The screen after the list's changes, against the screen after a whole repaint; the area
    // the changes painted.
    QRegion ExpectSameAsWholeRepaint(const char* step) {
        SCOPED_TRACE(step);
        ShowChanges();
        const QRegion changed = painted.area;
        const QImage shown = OnScreen();
        window->repaint();
        const QImage whole = OnScreen();
        EXPECT_EQ(shown.size(), whole.size());
        for (int y = 0; y < std::min(shown.height(), whole.height()); ++y) {
            if (std::memcmp(shown.constScanLine(y), whole.constScanLine(y),
                            static_cast<size_t>(whole.bytesPerLine())) != 0) {
                ADD_FAILURE() << "row " << y << " of the screen differs from a whole repaint";
                break;
            }
        }
        return changed;
    }

    QRect Row(int row) const {
        const CWindowLayout& layout = window->Layout();
        return {layout.listRect.left, layout.listRect.top + row * layout.lineHeight, layout.listRect.Width(),
                layout.lineHeight};
    }

    std::unique_ptr<CDlg2ndMon> window;
    PaintedArea painted;
};

TEST_F(DisplayListOnScreenTest, NewLinesMoveTheRowsAndPaintOnlyTheNewOne) {
    for (int i = 0; i < 6; ++i) {
        Send(ResultLine(100 + i, "00:31:0" + std::to_string(i)));
    }
    ExpectSameAsWholeRepaint("a full list");
    // One, then three lines at once: bands keep their colours as their rows move by an odd count.
    int number = 200;
    for (const int count : {1, 3, 1}) {
        for (int i = 0; i < count; ++i) {
            Send(ResultLine(number++, "00:32:00"));
        }
        const QRegion changed = ExpectSameAsWholeRepaint("new lines");
        EXPECT_EQ(changed.boundingRect(), Row(6 - count).united(Row(5))) << count << " new lines";
    }
}

TEST_F(DisplayListOnScreenTest, ATimeCorrectionRepaintsItsRowOnly) {
    for (int i = 0; i < 6; ++i) {
        Send(ResultLine(100 + i, "00:31:00"));
    }
    ShowChanges();
    // Status 1: a correction of runner 103's time.
    Send(ResultLine(103, "00:29:59", 1));
    EXPECT_EQ(ExpectSameAsWholeRepaint("a corrected time").boundingRect(), Row(3));
}

TEST_F(DisplayListOnScreenTest, ThePodiumReplacesRowsInPlace) {
    for (int i = 0; i < 8; ++i) {
        Send(ResultLine(100 + i, "00:31:00"));
    }
    ShowChanges();
    Send(PodiumLine(0, 301));
    ExpectSameAsWholeRepaint("the podium's first line");
    Send(PodiumLine(2, 303));
    Send(PodiumLine(1, 302));
    ExpectSameAsWholeRepaint("the podium");
    Send(ResultLine(400, "00:33:00"));
    ExpectSameAsWholeRepaint("a result after the podium");
}

TEST_F(DisplayListOnScreenTest, ALayoutChangeRepaintsTheWholeList) {
    for (int i = 0; i < 9; ++i) {
        Send(ResultLine(100 + i, "00:31:00"));
    }
    ShowChanges();
    C2ndMonConfig config = window->AppliedConfig();
    config.m_lines = 5;
    window->ApplyDisplayConfig(config);
    ExpectSameAsWholeRepaint("five lines");
    Send(ResultLine(500, "00:34:00"));
    ExpectSameAsWholeRepaint("a new line on five lines");
    config.m_bSponsorBottom = 1 - config.m_bSponsorBottom;
    config.m_textMargin += 7;
    window->ApplyDisplayConfig(config);
    Send(ResultLine(501, "00:34:01"));
    ExpectSameAsWholeRepaint("another line drawing");
}

TEST_F(DisplayListOnScreenTest, AGrabOfTheWindowLeavesTheScreenAsItIs) {
    for (int i = 0; i < 6; ++i) {
        Send(ResultLine(100 + i, "00:31:00"));
    }
    ShowChanges();
    Send(ResultLine(600, "00:35:00"));
    // Painted into a picture of its own, not onto the screen, which still shows the former rows.
    (void)window->grab();
    ExpectSameAsWholeRepaint("after a grab");
}

TEST_F(DisplayListOnScreenTest, AMessageOverTheRowsIsNotMovedWithThem) {
    for (int i = 0; i < 6; ++i) {
        Send(ResultLine(100 + i, "00:31:00"));
    }
    window->State().ShowMessage("Prize giving at noon", 60);
    ExpectSameAsWholeRepaint("the message");
    Send(ResultLine(700, "00:36:00"));
    ExpectSameAsWholeRepaint("a new line under the message");
}

} // namespace
