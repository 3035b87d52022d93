#pragma once

#include <string_view>

// What a received line is, told apart by its case-sensitive prefix in this order.
enum class LineKind {
    Information,    // "NFO" and at least one more character: information line
    SpecialList,    // "[STAYERS]" or "[PODIUM]": a special list
    PodiumPlusList, // "[PODIUM+]": a special list whose first entry decides whether it is taken
    Detection,      // "kq": a detection line ("kq04", "kq05" or "kq06")
    Result,         // "RES:1": a result line with open payload
    PodiumEntry,    // "POD:": a podium entry, same payload as "RES:1"
    Clear,          // "CLR": clear the displayed results
    Ignored,        // anything else
};

LineKind ClassifyLine(std::string_view line);

// The connection thread's split: information lines go one way, every other line the other.
bool IsInformationLine(std::string_view line);
