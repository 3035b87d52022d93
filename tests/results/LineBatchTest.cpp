// Lines taken in batches decide exactly as the same lines taken one at a time: the oracle is the
// one-line path, run on the same lines in a state of its own.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/Log.h"
#include "results/DisplayState.h"
#include "support/FakeClock.h"
#include "support/LogMessages.h"
#include "support/RecordingDisplayHost.h"
#include "support/ResultRecords.h"
#include "support/SettingsSandbox.h"
#include "support/StateParts.h"

namespace {

ReceivedLine Result(std::string text) {
    return {WM_RESULT_LINE, std::move(text)};
}

ReceivedLine Info(std::string text) {
    return {WM_INFO_LINE, std::move(text)};
}

// What a state shows and said, once its lines are in.
struct Outcome {
    std::vector<std::string> listed;
    int topIndex = 0;
    int infoMode = 0;
    std::string specialTitle;
    std::string firstSpecialSlot;
    int races = 0;
    std::vector<std::string> hostCalls;
    std::vector<std::string> log;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.listed.size() << " listed, top " << outcome.topIndex << ", " << outcome.log.size()
         << " log lines";
}

// A race as the timing software sends it, with everything the list must still find in a batch:
// a line sent twice, corrections of a recent line and of one gone past the ten newest, lines the
// filters or the status reject, a podium block, a special list, race information and a "CLR".
std::vector<ReceivedLine> RaceLines() {
    std::vector<ReceivedLine> lines;
    for (int bib = 1; bib <= 30; ++bib) {
        lines.push_back(Result(ResultLine(bib, "00:30:" + std::to_string(10 + bib))));
        if (bib % 7 == 0) {
            lines.push_back(lines.back()); // sent twice
        }
        if (bib % 9 == 0) {
            lines.push_back(Result(ResultLine(bib - 2, "00:29:59", 1))); // corrects a recent line
        }
    }
    lines.push_back(Result(ResultLine(3, "00:29:00", 1))); // its line is past the ten newest
    lines.push_back(Result(ResultLine(31, "00:31:00", 0)));
    lines.push_back(Result("kq04\\1\\2\\x"));
    lines.push_back(Info("NFO:8 10KM\\00:12:30\\5KM\\00:00:00"));
    lines.push_back(Info("NFO:30 Sprintel-Pro 4.2"));
    lines.push_back(Result(PodiumLine(0, 50)));
    lines.push_back(Result(PodiumLine(1, 51)));
    lines.push_back(Result(ResultLine(32, "00:32:00")));
    lines.push_back(Result("[PODIUM]" + ResultPayload(60, "00:30:00", 2)));
    lines.push_back(Result(ResultLine(33, "00:33:00")));
    lines.push_back(Result("CLR"));
    lines.push_back(Result(ResultLine(34, "00:34:00")));
    lines.push_back(Result(ResultLine(34, "00:34:00")));
    return lines;
}

// Enough lines to pass the list's bound, so that a purge falls inside a batch.
std::vector<ReceivedLine> LinesPastTheBound() {
    std::vector<ReceivedLine> lines;
    for (int bib = 1; bib <= 5100; ++bib) {
        lines.push_back(Result(ResultLine(bib, "01:00:00")));
    }
    return lines;
}

class LineBatchTest : public ::testing::Test {
protected:
    LineBatchTest() { SetLogLevel(100); }

    // The lines through a new state, in batches of `batchSize` (0: one line at a time through
    // OnResultLine and OnInfoLine), from an empty log.
    Outcome Take(const std::vector<ReceivedLine>& lines, std::size_t batchSize) {
        std::remove(m_sandbox.LogPath().c_str());
        RecordingDisplayHost host;
        StateParts parts;
        CDisplayState state(host, parts);
        state.SetLines(8);
        host.Forget();
        if (batchSize == 0) {
            for (const ReceivedLine& line : lines) {
                line.message == WM_INFO_LINE ? state.OnInfoLine(line.text) : state.OnResultLine(line.text);
            }
        } else {
            for (std::size_t first = 0; first < lines.size(); first += batchSize) {
                const std::size_t count = std::min(batchSize, lines.size() - first);
                state.OnReceivedLines(std::span(lines).subspan(first, count));
            }
        }
        Outcome outcome;
        for (int i = 0; i < state.Results().Count(); ++i) {
            outcome.listed.push_back(NumberOf(state.Results().Item(i)) + " " +
                                     FindTag(state.Results().Item(i), "TIME", ""));
        }
        outcome.topIndex = state.Results().TopIndex();
        outcome.infoMode = state.InfoMode();
        outcome.specialTitle = state.SpecialList().Title();
        outcome.firstSpecialSlot = NumberOf(&state.SpecialList().Slot(0));
        outcome.races = state.RaceInformation().RaceCount();
        outcome.hostCalls = host.calls;
        outcome.log = LogMessages(m_sandbox.LogPath());
        m_listChanges = host.listChanges;
        m_altQuestions = host.altQuestions;
        return outcome;
    }

    SettingsSandbox m_sandbox;
    FakeClock m_clock{1772694489, 0};
    int m_listChanges = 0;
    int m_altQuestions = 0;
};

TEST_F(LineBatchTest, BatchesDecideAndLogAsLinesTakenOneByOne) {
    struct Case {
        const char* name;
        std::vector<ReceivedLine> lines;
    };
    const Case cases[] = {{"a race", RaceLines()}, {"past the list's bound", LinesPastTheBound()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome oneByOne = Take(c.lines, 0);
        ASSERT_FALSE(oneByOne.log.empty());
        for (std::size_t batchSize : {std::size_t{1}, std::size_t{7}, std::size_t{256}, c.lines.size()}) {
            SCOPED_TRACE(batchSize);
            EXPECT_EQ(Take(c.lines, batchSize), oneByOne);
        }
    }
}

TEST_F(LineBatchTest, ABatchRedrawsTheListOnceAndAsksForAltOnce) {
    std::vector<ReceivedLine> lines;
    for (int bib = 1; bib <= 40; ++bib) {
        lines.push_back(Result(ResultLine(bib, "00:40:00")));
    }
    Take(lines, lines.size());
    EXPECT_EQ(m_listChanges, 1);
    EXPECT_EQ(m_altQuestions, 1);

    Take(lines, 0);
    EXPECT_EQ(m_listChanges, 40) << "one at a time, each line redraws";
    EXPECT_EQ(m_altQuestions, 40 - 8 + 1) << "each line that scrolls asks";

    // Nothing listed: nothing to redraw.
    Take({Result("kq04\\1\\2\\x"), Info("NFO:30 x")}, 2);
    EXPECT_EQ(m_listChanges, 0);
    EXPECT_EQ(m_altQuestions, 0);
}

TEST_F(LineBatchTest, AltHeldAtTheBatchKeepsTheListWhereItIsForTheWholeBatch) {
    RecordingDisplayHost host;
    StateParts parts;
    CDisplayState state(host, parts);
    state.SetLines(5);
    std::vector<ReceivedLine> lines;
    for (int bib = 1; bib <= 12; ++bib) {
        lines.push_back(Result(ResultLine(bib, "00:40:00")));
    }
    state.OnReceivedLines(std::span(lines).first(6));
    ASSERT_EQ(state.Results().TopIndex(), 1);
    host.altHeld = true;
    state.OnReceivedLines(std::span(lines).subspan(6));
    EXPECT_EQ(state.Results().Count(), 12);
    EXPECT_EQ(state.Results().TopIndex(), 1);
    host.altHeld = false;
    state.OnEndOfListTimer();
    EXPECT_EQ(state.Results().TopIndex(), 7);
}

} // namespace
