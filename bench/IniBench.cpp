// Writing the 33 keys of a display configuration into a settings file of the usual size, as the
// display settings dialog does at every keystroke: one write per key against one batch.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "config/IniStore.h"
#include "support/TempFolder.h"

namespace {

struct Key {
    std::string name;
    std::string value;
};

// Five general keys, 27 cell keys (3 columns by 3 fields by 3 rows) and the display mode make the
// 33. Cell names put the row first, as in "TopLeft.Format" or "BottomRight.RGB".
std::vector<Key> DisplayConfigurationKeys() {
    std::vector<Key> keys = {
        {"Global.Lines", "5"},           {"Global.Font", "Arial Narrow"},
        {"Global.SponsorHeight", "120"}, {"Global.SponsorFile", "/home/timing/images/sponsor-band.jpg"},
        {"Global.BSponsorBottom", "0"},
    };
    const char* columns[] = {"Left", "Center", "Right"};
    const char* rows[] = {"Top", "Center", "Bottom"};
    for (const char* column : columns) {
        for (const char* field : {"Format", "Height", "RGB"}) {
            for (const char* row : rows) {
                const std::string name = std::string(row) + column + "." + field;
                // Wrapping the literal in std::string makes this compare the text; two plain char
                // pointers would compare addresses. The quotes are part of the format value and
                // enclose its leading spaces.
                const std::string value = field == std::string("Format")
                                              ? "\"         $$LASTNAME $$IFIRSTNAME\""
                                          : field == std::string("Height") ? "70"
                                                                           : "255,215,0";
                keys.push_back({name, value});
            }
        }
    }
    keys.push_back({"DisplayMode", "2"});
    return keys;
}

// A settings file as a program that has run a while holds it: every start-up key, the display
// configuration, the reduced window and a few race filters.
std::string RealisticSettingsFile() {
    // The text stops inside [2Mon] without a blank line, so the keys appended next belong to that
    // section. The benchmarks therefore write keys the file already holds, with the same values.
    std::string text =
        "[Connection]\nPort=7931\nHost=localhost\nReconnectSeconds=10\nTimeoutConnectSeconds=2\n\n"
        "[Settings]\nLogLevel=0\nBDisplayAlwaysEndOfList=1\nBDisplaySexColorBackground=1\n\n"
        "[2Mon]\nReducedHandleHeight=30\nBUseLastReducedPosition=0\nBTopMostWhenReduced=0\n";
    for (const Key& key : DisplayConfigurationKeys()) {
        text += key.name + "=" + key.value + "\n";
    }
    text += "\n[Filters]\nBDiscardUnfilteredRaces=0\nAllRacesFilterString=1,2,3;1-99\n";
    for (int n = 1; n <= 4; ++n) {
        text += "RaceFilterString_" + std::to_string(n) + "=Race " + std::to_string(n) + "|1,2|1-10\n";
    }
    text += "\n[ReducedWindow]\nLeft=100\nTop=100\nRight=740\nBottom=580\n";
    return text;
}

// The folder is declared before the path because members are initialised in that order and the
// path is built from the folder.
class SettingsFile {
public:
    SettingsFile() : m_path(m_folder.File("Brevane.ini")) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the first timed write. Binary mode keeps the line ends as written.
        std::ofstream(m_path, std::ios::binary) << RealisticSettingsFile();
    }
    const std::string& Path() const { return m_path; }

private:
    TempFolder m_folder;
    std::string m_path;
};

// One iteration is the whole configuration, 33 separate calls that each name the file, so its time
// compares directly with one iteration of Batch.
void OneKeyAtATime(benchmark::State& state) {
    SettingsFile file;
    const std::vector<Key> keys = DisplayConfigurationKeys();
    for (auto _ : state) {
        for (const Key& key : keys) {
            WriteIniString("2Mon", key.name, key.value, file.Path());
        }
    }
}
BENCHMARK(OneKeyAtATime)->Unit(benchmark::kMillisecond);

void Batch(benchmark::State& state) {
    SettingsFile file;
    const std::vector<Key> keys = DisplayConfigurationKeys();
    for (auto _ : state) {
        // A fresh batch for each iteration keeps keys from piling up across iterations, and puts
        // the cost of collecting them in the measured time. The file is named only in the single
        // call after the loop.
        CIniBatch batch;
        for (const Key& key : keys) {
            batch.WriteString("2Mon", key.name, key.value);
        }
        WriteIniBatch(batch, file.Path());
    }
}
BENCHMARK(Batch)->Unit(benchmark::kMillisecond);

} // namespace
