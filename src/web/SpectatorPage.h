#pragma once

#include <functional>
#include <string>

#include <QHash>
#include <QObject>

#include "record/SpectatorReader.h"

class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

// The spectators' page for phones: "/live" with its style and script from the program's
// resources, and "/live/results", the day's results from the record, which the page asks for
// again every few seconds with the entity tag of the answer it holds (SpectatorResults.h).
//
// The results are read on the reader's thread (SpectatorReader.h): the question is handed over
// and the answer written on the connection when it is ready, so the event loop never waits for
// the record. A connection waiting for its answer asks nothing else: a request sent behind it
// (pipelined) is left unanswered and the connection closed after the answer, as HTTP allows, so
// that answers never come out of order.
class CSpectatorPage {
public:
    // `dayFile` gives the path of the record's file of the current day, `eventName` the name the
    // page carries; `answered` is called with the connection each time an answer was written on
    // it later.
    CSpectatorPage(std::function<std::string()> dayFile, std::function<std::string()> eventName,
                   std::function<void(QTcpSocket*)> answered);

    // True when the request's path is one of the page's; the answer is then written, or will be.
    bool Answer(const QHttpServerRequest& request, QTcpSocket* socket, QHttpServerResponder& responder);
    // Whether the connection waits for an answer to come.
    bool Waiting(QTcpSocket* socket) const { return m_waiting.contains(socket); }
    // The waiting connection closes once its answer is written.
    void CloseAfterAnswer(QTcpSocket* socket);

private:
    void AskResults(const QHttpServerRequest& request, QTcpSocket* socket, QHttpServerResponder& responder);
    void Deliver(QTcpSocket* socket, const SpectatorAnswer& answer);

    std::function<std::string()> m_dayFile;
    std::function<std::string()> m_eventName;
    std::function<void(QTcpSocket*)> m_answered;
    // Lives on the event loop's thread: the answers come back to it. Declared before the reader,
    // so that the reader has stopped before the answers it sent are dropped with it.
    QObject m_loop;
    // The connections waiting for an answer, each with whether it is to close after it.
    QHash<QTcpSocket*, bool> m_waiting;
    CSpectatorReader m_reader;
};
