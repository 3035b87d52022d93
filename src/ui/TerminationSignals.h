#pragma once

#include <memory>

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a desktop logout, `kill`, Ctrl+C in a terminal) into a signal on the
// user-interface thread, so that the program ends through its usual shutdown rather than at
// whatever point the signal found it. The handler only writes a byte to a pipe, which a notifier
// watches; each handler is used once, so a second signal ends a program that no longer responds
// the default way. One object per process: a second one takes the signals over.
class CTerminationSignals : public QObject {
    Q_OBJECT

public:
    CTerminationSignals();
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // False when the pipe or the handlers could not be set up: the signals keep their default.
    bool Installed() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void OnReadable();

    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};
