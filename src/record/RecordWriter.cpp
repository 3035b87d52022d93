// Writes the record's entries into the day file of their date, setting damaged files aside.
#include "record/RecordWriter.h"

#include <algorithm>

#include "base/Chrono.h"
#include "base/Clock.h"
#include "config/FileLocations.h"
#include "platform/FileRoom.h"
#include "platform/FileStamp.h"
#include "platform/Files.h"
#include "record/RecordFiles.h"

namespace {

// Bounds a transaction after a long pause, when many entries wait.
constexpr std::size_t kMaxTransactionEntries = 5000;

// SQLite's message with its extended result code, which tells which operation failed.
std::string Describe(const SqliteError& error) {
    return error.message + " (" + std::to_string(error.code) + ")";
}

// The larger of the file and its write-ahead journal, which is the one that grows.
std::int64_t GrowingSize(const std::string& path) {
    std::int64_t size = 0;
    for (const std::string& file : {path, path + "-wal"}) {
        if (const auto stamp = GetFileStamp(file)) {
            size = std::max(size, stamp->size);
        }
    }
    return size;
}

} // namespace

CRecordWriter::CRecordWriter(std::string folder) : m_folder(std::move(folder)) {}

RecordWriteOutcome CRecordWriter::Write(std::span<const RecordEntry> entries) {
    RecordWriteOutcome outcome;
    while (outcome.written < entries.size()) {
        const std::string day = DayOf(entries[outcome.written].arrivalMs);
        std::size_t end = outcome.written + 1;
        while (end < entries.size() && end - outcome.written < kMaxTransactionEntries &&
               DayOf(entries[end].arrivalMs) == day) {
            ++end;
        }
        if (!WriteRun(day, entries.subspan(outcome.written, end - outcome.written), outcome)) {
            break;
        }
        outcome.written = end;
    }
    return outcome;
}

void CRecordWriter::Close() {
    m_database.Close();
    m_openDay.clear();
}

bool CRecordWriter::WriteRun(const std::string& day, std::span<const RecordEntry> run,
                             RecordWriteOutcome& outcome) {
    // A second attempt follows only when a damaged file was set aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (OpenDay(day) && m_database.Write(run, m_connection)) {
            return true;
        }
        const SqliteError error = m_database.Error();
        const std::string path = RecordFilePath(m_folder, day);
        const bool foreign = m_database.Foreign();
        RecordPause pause = foreign ? RecordPause::Damaged : ClassifyRecordError(error);
        // Measured before closing, which may fold the journal into the file.
        if (pause == RecordPause::Failed && IsOutOfRoom(m_folder, GrowingSize(path))) {
            pause = RecordPause::DiskFull;
        }
        Close();
        if (pause == RecordPause::Damaged && attempt == 0 && SetAside(path, outcome)) {
            outcome.foreign = foreign ? error.message : std::string();
            continue;
        }
        outcome.status = {pause, path, Describe(error)};
        return false;
    }
    return false;
}

bool CRecordWriter::OpenDay(const std::string& day) {
    if (m_database.IsOpen() && m_openDay == day) {
        return true;
    }
    Close();
    CreateFolderPath(m_folder);
    if (!m_database.Open(RecordFilePath(m_folder, day))) {
        return false;
    }
    m_openDay = day;
    m_connection = std::max(m_connection, m_database.HighestConnection());
    return true;
}

bool CRecordWriter::SetAside(const std::string& path, RecordWriteOutcome& outcome) {
    const std::string aside =
        path + ".damaged-" +
        CChrono::FormatLocalTime(WallClockNow().seconds, "%Y%m%d-%H%M%S", TimeWords::English);
    if (!RenameFile(path, aside)) {
        return false;
    }
    // The journal belongs to the damaged file; the shared-memory index is rebuilt from it.
    RenameFile(path + "-wal", aside + "-wal");
    RemoveFile(path + "-shm");
    outcome.setAside = aside;
    return true;
}

const std::string& CRecordWriter::DayOf(std::int64_t momentMs) {
    const std::int64_t second = momentMs / 1000;
    if (second != m_daySecond) {
        m_daySecond = second;
        m_dayOfSecond = RecordDay(second);
    }
    return m_dayOfSecond;
}
