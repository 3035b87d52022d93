#pragma once

#include <span>

// Names, teams and towns of one nation for the generated race, Windows-1252 bytes.
struct FeedNation {
    const char* code;
    int weight; // share of the field, relative to the other nations
    std::span<const char* const> men;
    std::span<const char* const> women;
    std::span<const char* const> lastNames;
    std::span<const char* const> teams;
    std::span<const char* const> cities;
};

std::span<const FeedNation> FeedNations();
