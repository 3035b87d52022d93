#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "intake/TagList.h"

// A record of the given keyword pairs, in this order.
inline TagList Record(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    TagList tags;
    for (const auto& [keyword, value] : pairs) {
        tags.Append(keyword, value);
    }
    return tags;
}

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

// The 19 payload fields of a "RES:1" or "POD:" line for one competitor of race 10KM.
inline std::string ResultPayload(int number, const std::string& time, int status, int pass = 1) {
    return "a\\b\\" + std::to_string(pass) + "\\5.0\\FRA\\10KM\\3\\2\\1\\" + std::to_string(number) +
           "\\DURAND\\Lea\\F\\SEF\\Senior\\ASC\\" + time + "\\20\\" + std::to_string(status);
}

inline std::string ResultLine(int number, const std::string& time, int status = 2, int pass = 1) {
    return "RES:1 " + ResultPayload(number, time, status, pass);
}

// "POD:<place> " and the payload: the kind takes the first six characters.
inline std::string PodiumLine(int place, int number) {
    return "POD:" + std::to_string(place) + " " + ResultPayload(number, "00:30:00", 2);
}
