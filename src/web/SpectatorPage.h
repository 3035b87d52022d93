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
    // `dayFile` gives the path of the record's file of the current day.
    explicit CSpectatorPage(std::function<std::string()> dayFile);

    // True when the request's path is one of the page's; the answer is then written.
    bool Answer(const QHttpServerRequest& request, QHttpServerResponder& responder);

private:
    void AnswerResults(const QHttpServerRequest& request, QHttpServerResponder& responder);

    CSpectatorResults m_results;
};
