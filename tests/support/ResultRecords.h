#pragma once

#include "intake/TagList.h"

#include <memory>
#include <string>

// A small record with the keywords the duplicate and correction searches read.
inline std::unique_ptr<TagList> MakeResult(int number, const std::string& time, int pass = 1) {
    auto tags = std::make_unique<TagList>();
    tags->Append("NUMBER", std::to_string(number));
    tags->Append("LASTNAME", "DURAND");
    tags->Append("FIRSTNAME", "Lea");
    tags->Append("TEAM", "ASC");
    tags->Append("RACE", "10KM");
    tags->Append("CMD", "RES");
    tags->Append("PASS", std::to_string(pass));
    tags->Append("CLT-GAL", "3rd");
    tags->Append("TIME", time);
    return tags;
}

inline std::string NumberOf(const TagList* tags) {
    return FindTag(tags, "NUMBER", "<blank>");
}
