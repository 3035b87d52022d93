#pragma once

#include <cstdint>
#include <string>

#include "intake/TagList.h"

// One thing for the record to write, in the order it happened.
struct RecordEntry {
    enum class Kind {
        Line,      // a received line
        Connected, // a new connection to the timing software: the lines after it carry its number
        Result,    // a result the display listed
    };

    Kind kind = Kind::Line;
    std::int64_t arrivalMs = 0; // wall clock, milliseconds since 1 January 1970
    std::string line;           // Line: as received, without its line end
    TagList tags;               // Result
    int status = 0;             // Result: the status ParseResultLine gave
};
