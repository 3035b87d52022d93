#pragma once

class CAnnouncer;
class QHttpServerRequest;
class QHttpServerResponder;

// The speaker's screen for a tablet or a laptop beside the microphone: "/announcer" with its style
// and script from the program's resources, and "/announcer/board" (with "bib" for the bib box),
// the screen's content as JSON (AnnouncerJson.h), which the page asks for every second.
class CAnnouncerPage {
public:
    // The announcer the board is read from; none answers 503.
    void SetAnnouncer(const CAnnouncer* announcer) { m_announcer = announcer; }

    // True when the request's path is one of the page's; the answer is then written.
    bool Answer(const QHttpServerRequest& request, QHttpServerResponder& responder);

private:
    void AnswerBoard(const QHttpServerRequest& request, QHttpServerResponder& responder);

    const CAnnouncer* m_announcer = nullptr;
};
