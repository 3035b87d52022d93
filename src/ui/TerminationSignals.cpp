// The system's requests that the program end, as a signal on the user-interface thread.
#include "ui/TerminationSignals.h"

CTerminationSignals::CTerminationSignals()
    : m_watch([this](const char* request) {
          // Queued: the watch calls from a thread of its own.
          QMetaObject::invokeMethod(
              this, [this, name = QString::fromLatin1(request)] { emit terminationRequested(name); },
              Qt::QueuedConnection);
      }) {}
