// The event record: received lines and listed results queued and written on a thread of its own.
#include "record/EventRecord.h"

#include <iterator>
#include <utility>

#include "base/Clock.h"
#include "config/Log.h"

namespace {

std::int64_t NowMs() {
    const WallTime now = WallClockNow();
    return now.seconds * 1000 + now.milliseconds;
}

} // namespace

CEventRecord::CEventRecord(EventRecordOptions options)
    : m_options(std::move(options)), m_writer(m_options.folder), m_thread(&CEventRecord::Run, this) {}

CEventRecord::~CEventRecord() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CEventRecord::AddLine(std::string_view line) {
    RecordEntry entry;
    entry.arrivalMs = NowMs();
    entry.line = line;
    Add(std::move(entry));
}

void CEventRecord::AddConnected() {
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Connected;
    entry.arrivalMs = NowMs();
    Add(std::move(entry));
}

void CEventRecord::OnResultListed(const TagList& tags, int status) {
    RecordEntry entry;
    entry.kind = RecordEntry::Kind::Result;
    entry.arrivalMs = NowMs();
    entry.tags = tags;
    entry.status = status;
    Add(std::move(entry));
}

RecordStatus CEventRecord::Status() const {
    std::lock_guard lock(m_mutex);
    return m_status;
}

void CEventRecord::SetStatusListener(std::function<void()> listener) {
    std::lock_guard lock(m_mutex);
    m_listener = std::move(listener);
}

bool CEventRecord::WaitUntilWritten(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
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

void CEventRecord::Add(RecordEntry entry) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        // A connection is never dropped: the numbers of the lines after it depend on it.
        if (entry.kind != RecordEntry::Kind::Connected &&
            m_queue.size() + m_pendingCount >= m_options.backlogLimit) {
            ++m_dropped;
            return;
        }
        wake = m_queue.empty();
        if (wake) {
            m_firstQueuedAt = std::chrono::steady_clock::now();
        }
        m_queue.push_back(std::move(entry));
        ++m_added;
    }
    if (wake) {
        m_wake.notify_one();
    }
}

void CEventRecord::Run() {
    for (;;) {
        const bool stop = WaitForWork();
        TakeQueued();
        WritePending();
        ReportDrops();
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
    m_wake.wait_until(lock, m_firstQueuedAt + m_options.batch, [this] { return m_stop; });
    return m_stop;
}

void CEventRecord::TakeQueued() {
    std::deque<RecordEntry> taken;
    {
        std::lock_guard lock(m_mutex);
        taken.swap(m_queue);
        m_pendingCount += taken.size();
    }
    m_pending.insert(m_pending.end(), std::make_move_iterator(taken.begin()),
                     std::make_move_iterator(taken.end()));
}

void CEventRecord::WritePending() {
    if (m_pending.empty()) {
        return;
    }
    const RecordWriteOutcome outcome = m_writer.Write(m_pending);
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
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(outcome.written));
    // The status first: who waits for the writing sees the status of that write.
    UpdateStatus(outcome.status, outcome.written);
    {
        std::lock_guard lock(m_mutex);
        m_pendingCount = m_pending.size();
        m_written += outcome.written;
    }
    m_progress.notify_all();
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
        listener = m_listener;
    }
    if (status.pause == RecordPause::None) {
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

void CEventRecord::ReportDrops() {
    const std::int64_t dropped = Dropped();
    if (!m_dropping && dropped > m_droppedReported) {
        WriteLog(0, "Record: falling behind; new lines are not recorded while %zu wait",
                 m_options.backlogLimit);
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
