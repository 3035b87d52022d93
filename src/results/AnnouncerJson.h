#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CAnnouncer;

// How much of the speaker's screen one answer carries.
struct CAnnouncerView {
    size_t arrivals = 12;
    size_t coming = 20;
    // The bib box's bib; none: no box.
    std::optional<int> bib;
};

// The speaker's screen at `nowMs` (the clock's ticks) as UTF-8 JSON: "arrivals", newest first,
// each with its ranks, time, gaps and how long ago it came; "coming", in predicted order, each
// with its last point, the time since and the time to its predicted arrival (null without one,
// "overdue" when far past it); and "bib", every competitor with the asked bib and their passes
// (null when no bib is asked). Times relative to now are in milliseconds, so a page needs no clock
// of ours.
std::string AnnouncerDocument(const CAnnouncer& announcer, std::int64_t nowMs, const CAnnouncerView& view);
