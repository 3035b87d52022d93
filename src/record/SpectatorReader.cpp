// Answers the spectators' questions in order on a thread of its own.
#include "record/SpectatorReader.h"

#include <utility>

// Runs one thread over a bounded queue: Ask adds a question under the mutex and wakes Run, which
// takes the oldest out and answers it with the mutex free, so that asking never waits for a read.
// Run sets m_dayFile before each answer, because m_results fetches its path through the lambda
// given here.
CSpectatorReader::CSpectatorReader()
    : m_results([this] { return m_dayFile; }), m_thread(&CSpectatorReader::Run, this) {}

CSpectatorReader::~CSpectatorReader() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_questions.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

bool CSpectatorReader::Ask(std::string dayFile, SpectatorRequest request, Reply reply) {
    {
        std::lock_guard lock(m_mutex);
        if (m_questions.size() >= kMaxWaiting) {
            return false;
        }
        m_questions.push_back({std::move(dayFile), std::move(request), std::move(reply)});
    }
    m_wake.notify_one();
    return true;
}

void CSpectatorReader::Run() {
    for (;;) {
        Question question;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_questions.empty(); });
            // Tested before the queue, so a stop wins over waiting questions.
            if (m_stop) {
                return;
            }
            question = std::move(m_questions.front());
            m_questions.pop_front();
        }
        m_dayFile = std::move(question.dayFile);
        question.reply(m_results.Answer(question.request));
    }
}
