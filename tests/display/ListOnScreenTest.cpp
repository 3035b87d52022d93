// Which rows of a list's picture a change moves and which it repaints.
#include "display/ListOnScreen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ResultRecords.h"

namespace {

const CListLook kLook{{0, 0, 800, 600}, 100, 1};

// Item `id` at list index `id`: its band's colour follows the parity of the index.
CListRow Item(std::uint64_t id, const char* time = "00:30:00") {
    // The parity is tied to the id, so an item that moves to another row keeps its band colour and
    // can be scrolled instead of repainted.
    return {id, id % 2 != 0, Record({{"NUMBER", std::to_string(id).c_str()}, {"TIME", time}})};
}

std::vector<CListRow> Items(std::uint64_t first, int count) {
    std::vector<CListRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(Item(first + static_cast<std::uint64_t>(i)));
    }
    return rows;
}

// A picture holding `rows`, each painted whole.
CListOnScreen Holding(const std::vector<CListRow>& rows, const CListLook& look = kLook) {
    CListOnScreen screen;
    for (size_t row = 0; row < rows.size(); ++row) {
        screen.Painted(look, static_cast<int>(row), rows[row]);
    }
    return screen;
}

// A plan either repaints everything or scrolls by some rows and repaints those listed. From items
// 1-6 to 4-9, items 4, 5 and 6 move up three rows and only rows 3, 4 and 5 need painting. With no
// item in common, or when nothing may move, the whole list is painted.
TEST(ListOnScreenTest, PlansTheLeastWorkThatShowsTheRows) {
    std::vector<CListRow> corrected = Items(1, 6);
    corrected[2] = Item(3, "00:29:59");
    std::vector<CListRow> shorter = Items(1, 4);
    // Growing back to six adds two default rows, which stand for the blank space below the last
    // item.
    shorter.resize(6);
    std::vector<CListRow> flipped = Items(1, 6);
    for (CListRow& row : flipped) {
        // The items and their texts stay the same, but each band now has the wrong colour, so no
        // row of the old picture can be kept.
        row.oddIndex = !row.oddIndex;
    }
    struct Case {
        const char* name;
        std::vector<CListRow> held;
        std::vector<CListRow> now;
        bool mayScroll;
        CListUpdate expected;
    } cases[] = {
        {"nothing changed", Items(1, 6), Items(1, 6), true, {}},
        {"a new line", Items(1, 6), Items(2, 6), true, {false, 1, {5}}},
        {"three new lines", Items(1, 6), Items(4, 6), true, {false, 3, {3, 4, 5}}},
        {"back by one row", Items(2, 6), Items(1, 6), true, {false, -1, {0}}},
        {"a corrected time", Items(1, 6), corrected, true, {false, 0, {2}}},
        {"a row below the last item", shorter, Items(1, 6), true, {false, 0, {4, 5}}},
        {"a new screen", Items(1, 6), Items(7, 6), true, {true, 0, {}}},
        {"nothing may move", Items(1, 6), Items(2, 6), false, {true, 0, {}}},
        {"every index shifted by one", Items(1, 6), flipped, true, {true, 0, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CListUpdate update = Holding(c.held).Plan(kLook, c.now, c.mayScroll);
        EXPECT_EQ(update.all, c.expected.all);
        EXPECT_EQ(update.scrollRows, c.expected.scrollRows);
        EXPECT_EQ(update.rows, c.expected.rows);
    }
}

// A picture is only good for the look it was painted with. One never painted, one whose list has
// moved, or one with an older style version gives no row to reuse, even if the items are
// identical.
TEST(ListOnScreenTest, RepaintsWhatItCannotVouchFor) {
    EXPECT_TRUE(CListOnScreen().Plan(kLook, Items(1, 6), true).all);
    CListLook moved = kLook;
    moved.listRect.top += 20;
    moved.listRect.bottom += 20;
    CListLook restyled = kLook;
    restyled.styleVersion += 1;
    for (const CListLook& look : {moved, restyled}) {
        EXPECT_TRUE(Holding(Items(1, 6)).Plan(look, Items(1, 6), true).all);
    }
    CListOnScreen screen = Holding(Items(1, 6));
    // Forgetting one row costs only that row; the other five are still known and stay as they are.
    screen.Forget(4);
    EXPECT_EQ(screen.Plan(kLook, Items(1, 6), true).rows, std::vector<int>{4});
    screen.ForgetAll();
    EXPECT_TRUE(screen.Plan(kLook, Items(1, 6), true).all);
}

// Scrolled must be told of each move, as the record of what is held shifts with the pixels. After
// two rows, items 3 to 6 are at rows 0 to 3, and rows 4 and 5 stay in the plan until Painted
// reports items 7 and 8 there.
TEST(ListOnScreenTest, AMoveKeepsTrackOfWhatEachRowHolds) {
    CListOnScreen screen = Holding(Items(1, 6));
    screen.Scrolled(2);
    // The rows that came in hold nothing known until they are painted.
    EXPECT_EQ(screen.Plan(kLook, Items(3, 6), true).rows, (std::vector<int>{4, 5}));
    screen.Painted(kLook, 4, Item(7));
    screen.Painted(kLook, 5, Item(8));
    EXPECT_EQ(screen.Plan(kLook, Items(3, 6), true), CListUpdate{});
}

} // namespace
