#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "record/RecordQuery.h"

// A spectator's question as the page's address put it: UTF-8 texts not checked yet, absent when
// the address does not name them.
struct SpectatorRequest {
    std::optional<std::string> race;
    std::optional<std::string> search;
    std::optional<std::string> before;
    std::optional<std::string> limit;
    // The entity tags of the answers the page holds (an If-None-Match header); empty when none.
    std::string held;
};

struct SpectatorAnswer {
    // 200; 304 when the held answer still stands; 400 for a question that cannot be asked; 404
    // for a race the day does not have; 503 while the record cannot be read.
    int status = 200;
    std::string body; // UTF-8 JSON, empty with 304
    std::string tag;  // the answer's entity tag, quotes included; empty with errors
};

// The answers of the spectators' page, read from the record's file of the day (RecordQuery.h).
// Every check is made on the request's texts before anything is asked of the file, and they are
// bound, never written into a statement. An error answers {"version":1,"error":<code>,
// "message":<text in the program's language>}, with "races" for an unknown race.
//
// The file is looked at afresh at each request: a new day, a file that appears, or a write by
// the record gives a new generation. Answers of one generation are kept and share one entity tag
// (unique to this object, so that a restart of the program never repeats one); a page that holds
// it gets a 304 without a query.
class CSpectatorResults {
public:
    static constexpr std::size_t kMaxSearchLength = 60;

    // `dayFile` gives the path of the record's file of the current day.
    explicit CSpectatorResults(std::function<std::string()> dayFile);

    SpectatorAnswer Answer(const SpectatorRequest& request);

private:
    enum class Source {
        None, // no file for the day yet, or one without its tables yet: no results
        Readable,
        Unreadable, // the file is there but cannot be read
    };

    void Refresh();
    // What an open file holds, by its tables.
    Source TablesSource();
    void StartGeneration();
    std::string Tag() const;
    SpectatorAnswer Results(const LiveQuery& query);
    const std::vector<std::string>* Races();
    // Logs when the record stops or starts again being readable.
    void NoteReadable(bool readable);

    std::function<std::string()> m_dayFile;
    CRecordQuery m_query;
    Source m_source = Source::None;
    std::string m_path;
    std::optional<std::int64_t> m_dataVersion;
    std::string m_instance;
    std::uint64_t m_generation = 0;
    // Of the current generation.
    std::optional<std::vector<std::string>> m_races;
    std::unordered_map<std::string, std::string> m_answers;
    std::size_t m_keptBytes = 0;
    bool m_unreadableLogged = false;
};

// The 503 answer while the results cannot be read, or not now: the page asks again by itself.
SpectatorAnswer SpectatorUnavailableAnswer();

// True when an If-None-Match header names the tag (weak or strong) or is "*".
bool HeldTagMatches(std::string_view header, std::string_view tag);
