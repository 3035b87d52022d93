// The event record: received lines and listed results queued and written on a thread of its own.
#include "record/EventRecord.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/Clock.h"
#include "config/Log.h"
#include "platform/Background.h"

namespace {

// Entries unpacked and written at once: a transaction's worth at most (RecordWriter.h).
constexpr std::size_t kMaxWriteEntries = 5000;
// A backlog past this has taken enough memory to give it back once it has drained.
constexpr std::size_t kMemoryWorthReturning = 1024 * 1024;
// Entries of one write kept unpacked for the next, their buffers used again.
constexpr std::size_t kKeptUnpacked = 500;

// Whole megabytes, rounded down: the default backlog of 64 * 1024 * 1024 bytes reads "64 MB".
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMegabyte = 1024 * 1024;
    return bytes >= kMegabyte ? std::to_string(bytes / kMegabyte) + " MB" : std::to_string(bytes) + " bytes";
}

std::int64_t NowMs() {
    const WallTime now = WallClockNow();
    return now.seconds * 1000 + now.milliseconds;
}

} // namespace

// The folder is read from m_options because the argument has already been moved from.
CEventRecord::CEventRecord(EventRecordOptions options)
    : m_options(std::move(options)), m_writer(m_options.folder), m_thread(&CEventRecord::Run, this) {}

// The stop flag is set under the mutex, so the thread cannot miss it between checking its
// condition and going to sleep. The join then lasts as long as the thread's final pass.
CEventRecord::~CEventRecord() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

// The arrival time is taken on the caller's thread, so time spent in the queue does not shift it.
void CEventRecord::AddLine(std::string_view line) {
    Add(PackLine(NowMs(), line));
}

void CEventRecord::AddConnected() {
    Add(PackConnected(NowMs()));
}

void CEventRecord::OnResultListed(const TagList& tags, int status) {
    Add(PackResult(NowMs(), tags, status));
}

RecordStatus CEventRecord::Status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

// A status change already under way may still call the previous listener once after this returns,
// as it works on a copy.
void CEventRecord::SetStatusListener(std::function<void()> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

bool CEventRecord::WaitUntilWritten(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // The target is fixed here, so entries added during the wait do not prolong it. Dropped
    // entries never count in m_added and so cannot hold it up.
    const std::uint64_t target = m_added;
    return m_progress.wait_for(lock, timeout, [&] { return m_written >= target; });
}

std::int64_t CEventRecord::Dropped() const {
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

std::size_t CEventRecord::Backlog() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_pendingCount;
}

std::size_t CEventRecord::BacklogBytes() const {
    std::lock_guard lock(m_mutex);
    return m_backlogBytes;
}

void CEventRecord::Add(PackedEntry entry) {
    // Measured before the entry is moved into the queue, which empties its string.
    const std::size_t bytes = entry.Footprint();
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        // A connection is never dropped: the numbers of the lines after it depend on it.
        if (entry.kind != RecordEntry::Kind::Connected && m_backlogBytes + bytes > m_options.backlogBytes) {
            ++m_dropped;
            return;
        }
        // Only the entry that finds the queue empty starts the batch clock and wakes the thread.
        // With a batch of 200 ms, entries at 0, 50 and 190 ms are written together at about 200
        // ms.
        wake = m_queue.empty();
        if (wake) {
            m_firstQueuedAt = std::chrono::steady_clock::now();
        }
        m_queue.push_back(std::move(entry));
        m_backlogBytes += bytes;
        ++m_added;
    }
    if (wake) {
        m_wake.notify_one();
    }
}

void CEventRecord::Run() {
    LowerThisThreadsPriority();
    for (;;) {
        // The stop flag is read before the queue is taken, so whatever was added before the stop
        // still gets its one last try.
        const bool stop = WaitForWork();
        TakeQueued();
        WritePending();
        ReportDrops();
        ReturnMemory();
        if (stop) {
            break;
        }
    }
    if (!m_pending.empty()) {
        WriteLog(0, "Record: %zu lines and results could not be written before the end", m_pending.size());
    }
    m_writer.Close();
}

bool CEventRecord::WaitForWork() {
    std::unique_lock lock(m_mutex);
    if (!m_pending.empty()) {
        // Paused: try again later, whatever arrives meanwhile.
        m_wake.wait_for(lock, m_options.retry, [this] { return m_stop; });
        return m_stop;
    }
    m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    // Arrivals do not end this wait, only the deadline or a stop. Entries queued during a long
    // write may already be past their deadline, and then it returns at once.
    m_wake.wait_until(lock, m_firstQueuedAt + m_options.batch, [this] { return m_stop; });
    return m_stop;
}

// The swap keeps the lock short, and the entries are moved over outside it. m_pendingCount grows
// under the same lock, so Backlog() never misses entries in between; m_backlogBytes stays as it
// is, since it covers both queues.
void CEventRecord::TakeQueued() {
    std::deque<PackedEntry> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_queue);
        m_pendingCount += taken.size();
    }
    m_pending.insert(m_pending.end(), std::make_move_iterator(taken.begin()),
                     std::make_move_iterator(taken.end()));
}

void CEventRecord::WritePending() {
    // With 12000 entries waiting, this makes writes of 5000, 5000 and 2000; one that stops short
    // leaves the rest for the next retry.
    while (!m_pending.empty() && WriteSome()) {
    }
}

bool CEventRecord::WriteSome() {
    const std::size_t count = std::min(m_pending.size(), kMaxWriteEntries);
    m_unpacked.resize(count);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Unpack(m_pending[i], m_unpacked[i]);
    }
    const RecordWriteOutcome outcome = m_writer.Write(m_unpacked);
    if (!outcome.setAside.empty() && outcome.foreign.empty()) {
        WriteLog(
            0, "Record: the day's database was damaged; it is kept as %s and recording goes on in a new file",
            outcome.setAside.c_str());
    } else if (!outcome.setAside.empty()) {
        WriteLog(
            0,
            "Record: the day's database is not the record's (%s); it is kept as %s and recording goes on "
            "in a new file",
            outcome.foreign.c_str(), outcome.setAside.c_str());
    }
    // Written entries leave from the front, so the rest keep their order for the next try. The
    // bytes summed here must match what Add counted, or m_backlogBytes drifts.
    for (std::size_t i = 0; i < outcome.written; ++i) {
        bytes += m_pending.front().Footprint();
        m_pending.pop_front();
    }
    // The status first: who waits for the writing sees the status of that write.
    UpdateStatus(outcome.status, outcome.written);
    {
        std::lock_guard lock(m_mutex);
        m_pendingCount = m_pending.size();
        // The backlog shrinks only on the next line, so sampling just before it catches every
        // peak.
        m_largestBacklogBytes = std::max(m_largestBacklogBytes, m_backlogBytes);
        m_backlogBytes -= bytes;
        m_written += outcome.written;
    }
    m_progress.notify_all();
    return outcome.written == count;
}

void CEventRecord::UpdateStatus(const RecordStatus& status, std::size_t written) {
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        // A new message for the same obstacle is no news.
        if (status.pause == m_status.pause && status.file == m_status.file) {
            return;
        }
        m_status = status;
        // Copied under the lock but called after it is released, so a listener may call Status()
        // without a deadlock.
        listener = m_listener;
    }
    if (status.pause == RecordPause::None) {
        // The number covers the write that ended the pause, not the whole backlog that had
        // gathered.
        WriteLog(0, "Record resumed: %zu lines and results written", written);
    } else {
        const std::string reason(RecordPauseText(status.pause));
        WriteLog(0, "Record paused: %s (%s: %s); the display goes on", reason.c_str(), status.file.c_str(),
                 status.detail.c_str());
    }
    if (listener) {
        listener();
    }
}

void CEventRecord::ReturnMemory() {
    if (!m_pending.empty()) {
        return;
    }
    // What one batch of the usual traffic unpacks is kept for the next; a burst's is not.
    if (m_unpacked.size() > kKeptUnpacked) {
        std::vector<RecordEntry>().swap(m_unpacked);
    }
    // Entries that arrived meanwhile make the byte count non-zero; the peak is then kept, and a
    // later pass tries again.
    if (m_largestBacklogBytes >= kMemoryWorthReturning && BacklogBytes() == 0) {
        // Swapping with an empty deque releases its storage, which clearing need not do.
        std::deque<PackedEntry>().swap(m_pending);
        ReturnFreeMemory();
        m_largestBacklogBytes = 0;
    }
}

// An episode runs from the first new drop until nothing is pending, with one log line at each end.
// If 100 drops were known and the count is now 130, it starts from 100; when it has drained at
// 150, the log tells of 50. Both lines can come in one pass, when the backlog drains at once.
void CEventRecord::ReportDrops() {
    const std::int64_t dropped = Dropped();
    if (!m_dropping && dropped > m_droppedReported) {
        WriteLog(0, "Record: falling behind; new lines are not recorded while %s wait",
                 SizeText(m_options.backlogBytes).c_str());
        m_dropping = true;
        m_droppedBeforeEpisode = m_droppedReported;
    }
    if (m_dropping && m_pending.empty()) {
        WriteLog(0, "Record: caught up; %lld lines and results were not recorded",
                 static_cast<long long>(dropped - m_droppedBeforeEpisode));
        m_dropping = false;
    }
    m_droppedReported = dropped;
}
