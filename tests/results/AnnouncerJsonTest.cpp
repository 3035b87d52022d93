// The speaker's screen as JSON: arrivals with their gaps, those coming, and one bib's passes.
#include "results/AnnouncerJson.h"

#include <gtest/gtest.h>

#include "results/Announcer.h"
#include "support/ResultRecords.h"

namespace {

// One finisher with its gaps, one on the course with a prediction, one bib asked for.
TEST(AnnouncerJsonTest, SaysWhoArrivedWhoComesWhenAndEveryPassOfTheAskedBib) {
    CAnnouncer announcer;
    // Builds a result line in Latin-1. The first name is split into two literals because the "a"
    // after \xE9 would otherwise be read as another hex digit.
    auto line = [](int bib, const char* name, const char* distance, const char* time, int status,
                   const char* gaps) {
        return std::string("RES:1 a\\b\\1\\") + distance + "\\FRA\\10KM\\2\\1\\2\\" + std::to_string(bib) +
               "\\" + name +
               "\\L\xE9"
               "a\\F\\SEF\\Senior\\ASC\\" +
               time + "\\20\\" + std::to_string(status) + gaps;
    };
    // Status 3 puts this bib among the arrivals. It came at 1000 ms and the document is made at
    // 62000 ms, hence "agoMs" 61000.
    announcer.OnLine(line(7, "MARTIN", "10.0", "00:40:00", 3, "\\00:01:10\\00:00:05"), 1000);
    // Status 2 keeps this bib on the course, and its blank gaps come out as empty strings. It took
    // 25 minutes for 5 km, so the other 5 km to the finish take 1500000 ms at the same pace. Of
    // these 60000 ms have passed, which leaves "dueInMs" 1440000.
    announcer.OnLine(line(8, "DURAND", "5.0", "00:25:00", 2, "\\     \\     "), 2000);
    // The 7 is the bib asked for, so the finisher appears both under "arrivals" and under "bib".
    const std::string json = AnnouncerDocument(announcer, 62000, {12, 20, 7});
    EXPECT_EQ(
        json,
        "{\"version\":1,\"onCourse\":1,"
        "\"arrivals\":[{\"race\":\"10KM\",\"bib\":7,\"lastName\":\"MARTIN\",\"firstName\":\"L\xC3\xA9"
        "a\","
        "\"team\":\"ASC\",\"nation\":\"FRA\",\"sex\":\"F\",\"category\":\"Senior\","
        "\"finish\":{\"detector\":\"20\",\"pass\":1,\"distance\":10.000,\"time\":\"00:40:00\",\"overall\":"
        "\"2\","
        "\"sexRank\":\"2\",\"categoryRank\":\"1\",\"toFirst\":\"00:01:10\",\"toPrevious\":\"00:00:05\"},"
        "\"agoMs\":61000}],"
        "\"coming\":[{\"race\":\"10KM\",\"bib\":8,\"lastName\":\"DURAND\",\"firstName\":\"L\xC3\xA9"
        "a\","
        "\"team\":\"ASC\",\"nation\":\"FRA\",\"sex\":\"F\",\"category\":\"Senior\","
        "\"last\":{\"detector\":\"20\",\"pass\":1,\"distance\":5.000,\"time\":\"00:25:00\",\"overall\":\"2\","
        "\"sexRank\":\"2\",\"categoryRank\":\"1\",\"toFirst\":\"\",\"toPrevious\":\"\"},"
        "\"sinceMs\":60000,\"dueInMs\":1440000,\"overdue\":false}],"
        "\"bib\":[{\"race\":\"10KM\",\"bib\":7,\"lastName\":\"MARTIN\",\"firstName\":\"L\xC3\xA9"
        "a\","
        "\"team\":\"ASC\",\"nation\":\"FRA\",\"sex\":\"F\",\"category\":\"Senior\","
        "\"passes\":[{\"detector\":\"20\",\"pass\":1,\"distance\":10.000,\"time\":\"00:40:00\",\"overall\":"
        "\"2\","
        "\"sexRank\":\"2\",\"categoryRank\":\"1\",\"toFirst\":\"00:01:10\",\"toPrevious\":\"00:00:05\","
        "\"agoMs\":61000,\"finish\":true}]}]}");
    // When no bib is asked for, "bib" is null, while the empty arrivals and coming stay arrays.
    EXPECT_NE(AnnouncerDocument(CAnnouncer{}, 0, {}).find("\"arrivals\":[],\"coming\":[],\"bib\":null}"),
              std::string::npos);
}

} // namespace
