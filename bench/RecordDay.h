#pragma once

// A day of the record for the benchmarks: 50,000 results (10,000 competitors, five passes, three
// races), written by the record itself into a folder of its own, once for the whole run. One
// competitor in a thousand has a name of their own ("ZYLBERSTEIN"), every other one of 13 common
// names.
#include <filesystem>
#include <string>

#include "config/FileLocations.h"
#include "record/EventRecord.h"
#include "support/TempFolder.h"

namespace bench {

constexpr int kCompetitors = 10000;
constexpr int kPasses = 5;
constexpr const char* kRaces[] = {"10KM", "5KM", "Semi"};
constexpr const char* kLastNames[] = {"MARTIN", "BERNARD", "DUBOIS", "THOMAS",  "ROBERT",   "PETIT", "DURAND",
                                      "LEROY",  "MOREAU",  "SIMON",  "LAURENT", "LEFEBVRE", "MICHEL"};

inline TagList Result(int number, int pass) {
    TagList tags;
    tags.Append("NUMBER", std::to_string(number));
    // One competitor in a thousand has a name of their own.
    tags.Append("LASTNAME", number % 1000 == 7 ? "ZYLBERSTEIN" : kLastNames[number % std::size(kLastNames)]);
    tags.Append("FIRSTNAME", "Jean-Pierre");
    tags.Append("TEAM", "AS Lyon Athletisme");
    tags.Append("RACE", kRaces[number % std::size(kRaces)]);
    tags.Append("CMD", "RES");
    tags.Append("PASS", std::to_string(pass));
    tags.Append("CLT-GAL", std::to_string(number) + "e");
    tags.Append("CAT", "Senior Hommes");
    tags.Append("TIME", "00:31:45");
    for (int i = 1; i <= 15; ++i) {
        tags.Append("#U" + std::to_string(i), "");
    }
    return tags;
}

// The day file, filled once for every benchmark of the run.
class CDay {
public:
    CDay() : m_home(m_folder.Path()) {
        SetDataFolderOverride(m_home);
        EventRecordOptions options;
        options.folder = m_home + "/records";
        options.backlogBytes = std::size_t(1) << 30;
        {
            CEventRecord record(options);
            for (int pass = 1; pass <= kPasses; ++pass) {
                for (int number = 1; number <= kCompetitors; ++number) {
                    record.OnResultListed(Result(number, pass), 2);
                }
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(options.folder)) {
            if (entry.path().extension() == ".db") {
                m_path = entry.path().string();
            }
        }
    }
    const std::string& Path() const { return m_path; }
    const std::string& Home() const { return m_home; }

private:
    TempFolder m_folder;
    std::string m_home;
    std::string m_path;
};

inline CDay& Day() {
    static CDay day;
    return day;
}

} // namespace bench
