// A full disk and a read-only folder, met by a real process that records: recording pauses and
// says why, and once the obstacle is gone it resumes and writes everything that waited.
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "record/EventRecord.h"
#include "record/RecordFiles.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/RecordRows.h"
#include "support/TempFolder.h"

namespace {

const std::string kProbe = std::string(BREVANE_BIN_DIR) + "/record_probe";

struct Obstacle {
    const char* name;
    std::vector<std::string> arguments;
    const char* why;
    // Prepares the data folder before the probe starts; removes the obstacle afterwards.
    std::function<void(const TempFolder& data)> set;
    std::function<void(const TempFolder& data, ChildProcess& probe)> remove;
};

TEST(RecordObstaclesTest, RecordingPausesWithTheReasonAndResumesWithNothingLost) {
    const Obstacle obstacles[] = {
        {"a full disk",
         {"fsize", "65536"},
         "the disk is full",
         [](const TempFolder&) {},
         [](const TempFolder&, ChildProcess& probe) {
             const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
             ASSERT_EQ(::prlimit(probe.Pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0);
         }},
        {"a read-only folder and file",
         {"nobody"},
         "the database or its folder is read-only",
         [](const TempFolder& data) {
             // The day's file exists already, from earlier in the day.
             {
                 EventRecordOptions options;
                 options.folder = data.File("records");
                 CEventRecord record(options);
                 record.AddLine("earlier");
             }
             // Anyone may keep the log; nobody may write the record.
             ::chmod(data.Path().c_str(), 0777);
             std::filesystem::create_directories(data.File("logfiles"));
             ::chmod(data.File("logfiles").c_str(), 0777);
             for (const auto& entry : std::filesystem::directory_iterator(data.File("records"))) {
                 ::chmod(entry.path().c_str(), 0444);
             }
             ::chmod(data.File("records").c_str(), 0555);
         },
         [](const TempFolder& data, ChildProcess&) {
             ::chmod(data.File("records").c_str(), 0777);
             for (const auto& entry : std::filesystem::directory_iterator(data.File("records"))) {
                 ::chmod(entry.path().c_str(), 0666);
             }
         }},
    };
    for (const Obstacle& obstacle : obstacles) {
        SCOPED_TRACE(obstacle.name);
        TempFolder data;
        obstacle.set(data);
        std::vector<std::string> arguments{data.Path()};
        arguments.insert(arguments.end(), obstacle.arguments.begin(), obstacle.arguments.end());
        ChildProcess probe(kProbe, arguments);

        const std::string paused = probe.ReadLine(30000);
        ASSERT_TRUE(paused.starts_with("paused ")) << "the probe said: " << paused;
        EXPECT_TRUE(paused.ends_with(obstacle.why)) << paused;
        const int added = std::stoi(paused.substr(7));
        obstacle.remove(data, probe);
        EXPECT_EQ(probe.ReadLine(30000), "resumed");
        EXPECT_EQ(probe.Wait(), 0);

        const std::string log = ReadFileText(data.File("logfiles/Brevane.log"));
        EXPECT_NE(log.find(std::string("Record paused: ") + obstacle.why), std::string::npos) << log;
        EXPECT_NE(log.find("Record resumed: "), std::string::npos) << log;
        // Every line the probe handed over is in the day's file, whatever its name.
        int recorded = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data.File("records"))) {
            if (entry.path().extension() == ".db") {
                recorded += std::stoi(
                    QueryRecord(entry.path(),
                                "SELECT count(*) FROM lines WHERE CAST(line AS TEXT) LIKE 'RES:1 %'")[0][0]);
            }
        }
        EXPECT_EQ(recorded, added);
    }
}

} // namespace
