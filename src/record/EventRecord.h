#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "intake/TagList.h"
#include "record/PackedEntry.h"
#include "record/RecordEntry.h"
#include "record/RecordStatus.h"
#include "record/RecordWriter.h"

struct EventRecordOptions {
    std::string folder; // where the day files go
    // How long entries gather after the first one before they are written in one transaction.
    std::chrono::milliseconds batch{200};
    // Bytes the waiting entries take at most (queued or failed to write); beyond, new ones are
    // dropped. A received line takes about its length and 60 bytes, a result about its texts.
    std::size_t backlogBytes = 64 * 1024 * 1024;
    // While recording is paused, how often writing is tried again.
    std::chrono::milliseconds retry{1000};
};

// The event record: every received line with its arrival time and connection number, and every
// result the display lists, written to the day's database (RecordWriter.h) on a thread of its own.
//
// Handing something over never waits for the database: it is queued, packed in one string
// (PackedEntry.h), and when the backlog's bytes are full it is dropped and the log says so; the
// display is never held back. The record's thread runs below the program's others, so that a burst
// of lines costs the display nothing: the backlog takes it and is written once the processor is
// free, and the memory it took goes back to the system when it is. The queue is written in one
// transaction at most `batch` after its first entry, so a killed process loses at most that much.
// When the database cannot be written (locked, damaged, read-only, disk full) recording pauses
// with a level-0 log line, what waits is kept within the backlog, and writing is tried again every
// `retry` until it works, which the log tells too.
class CEventRecord {
public:
    explicit CEventRecord(EventRecordOptions options);
    // Writes what waits, with one last try, and ends the thread.
    ~CEventRecord();
    CEventRecord(const CEventRecord&) = delete;
    CEventRecord& operator=(const CEventRecord&) = delete;

    // From any thread; arrival is now, by the program clock.
    void AddLine(std::string_view line);
    void AddConnected();
    // A result the display lists (CDisplayState::ObserveListedResults), on the user-interface thread.
    void OnResultListed(const TagList& tags, int status);

    RecordStatus Status() const;
    // Called on the record's thread each time the status changes; it must return at once.
    void SetStatusListener(std::function<void()> listener);

    // True once everything added before the call is written; false when the time runs out first.
    bool WaitUntilWritten(std::chrono::milliseconds timeout);
    // Entries dropped since the start because the backlog was full.
    std::int64_t Dropped() const;
    // Entries waiting to be written, queued or taken by the record's thread, and their bytes.
    std::size_t Backlog() const;
    std::size_t BacklogBytes() const;

private:
    void Add(PackedEntry entry);
    void Run();
    // True when the record is to end.
    bool WaitForWork();
    void TakeQueued();
    void WritePending();
    // Writes the next entries of m_pending, up to a transaction's worth; false when it stopped short.
    bool WriteSome();
    void UpdateStatus(const RecordStatus& status, std::size_t written);
    void ReportDrops();
    // Once the backlog has drained after a large one, the memory it took goes back to the system.
    void ReturnMemory();

    EventRecordOptions m_options;

    mutable std::mutex m_mutex; // guards what follows, up to the record thread's own members
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<PackedEntry> m_queue;
    std::chrono::steady_clock::time_point m_firstQueuedAt;
    std::size_t m_pendingCount = 0; // taken by the record's thread and not written yet
    std::size_t m_backlogBytes = 0; // of the queued and the pending
    std::uint64_t m_added = 0;
    std::uint64_t m_written = 0;
    std::int64_t m_dropped = 0;
    bool m_stop = false;
    RecordStatus m_status;
    std::function<void()> m_listener;

    // The record thread's own.
    CRecordWriter m_writer;
    std::deque<PackedEntry> m_pending;
    std::vector<RecordEntry> m_unpacked;   // the entries of one write, their buffers used again
    std::size_t m_largestBacklogBytes = 0; // since the memory last went back
    std::int64_t m_droppedReported = 0;
    std::int64_t m_droppedBeforeEpisode = 0;
    bool m_dropping = false;

    std::thread m_thread; // last: it starts once everything above exists
};
