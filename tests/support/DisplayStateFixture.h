#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeClock.h"
#include "RecordingDisplayHost.h"
#include "SettingsSandbox.h"
#include "StateParts.h"
#include "results/DisplayState.h"

// A display state of ten rows on a recording host, with a delay queue of its own,
// a settings folder of its own and a clock the test moves.
class DisplayStateFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStart = 1772694489;

    DisplayStateFixture() { m_state.SetLines(10); }

    // The bib numbers of the list, "-" for a blank row.
    std::vector<std::string> Listed() const {
        std::vector<std::string> rows;
        for (int i = 0; i < m_state.Results().Count(); ++i) {
            const TagList* item = m_state.Results().Item(i);
            rows.push_back(item ? FindTag(item, "NUMBER", "") : "-");
        }
        return rows;
    }

    SettingsSandbox m_sandbox;
    FakeClock m_clock{kStart};
    RecordingDisplayHost m_host;
    StateParts m_parts;
    CDisplayState m_state{m_host, m_parts};
};
