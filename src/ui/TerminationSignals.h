#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "platform/TerminationWatch.h"

// The system's requests that the program end (SIGTERM and SIGINT on Linux; a console's Ctrl+C,
// close, log-off and shut-down on Windows) as a signal on the user-interface thread, so that the
// program ends through its usual shutdown. One object per process: a second one takes the
// requests over.
class CTerminationSignals : public QObject {
    Q_OBJECT

public:
    CTerminationSignals();

    // False when the requests could not be watched: they keep the system's default.
    bool Installed() const { return m_watch.Installed(); }

signals:
    // The request's name: "SIGTERM", "SIGINT", "Ctrl+C", "log-off", ...
    void terminationRequested(const QString& request);

private:
    // Last, so that its thread has ended before the rest of the object goes.
    CTerminationWatch m_watch;
};
