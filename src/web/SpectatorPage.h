#pragma once

#include <functional>
#include <string>

#include "record/SpectatorResults.h"

class QHttpServerRequest;
class QHttpServerResponder;

// The spectators' page for phones: "/live" with its style and script from the program's
// resources, and "/live/results", the day's results from the record, which the page asks for
// again every few seconds with the entity tag of the answer it holds (SpectatorResults.h).
class CSpectatorPage {
public:
    // `dayFile` gives the path of the record's file of the current day, `eventName` the name the
    // page carries.
    CSpectatorPage(std::function<std::string()> dayFile, std::function<std::string()> eventName);

    // True when the request's path is one of the page's; the answer is then written.
    bool Answer(const QHttpServerRequest& request, QHttpServerResponder& responder);

private:
    void AnswerResults(const QHttpServerRequest& request, QHttpServerResponder& responder);

    CSpectatorResults m_results;
    std::function<std::string()> m_eventName;
};
