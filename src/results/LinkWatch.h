#pragma once

#include <cstdint>
#include <string>

// Whether the results shown can be trusted to be current.
enum class LinkFreshness {
    // Connected, and lines came lately.
    Live,
    // Connected, but no line for longer than the silence allowed.
    Silent,
    // Not connected: nothing new can come.
    Lost,
};

struct CLinkStatus {
    LinkFreshness freshness = LinkFreshness::Live;
    // When the last contact was (seconds since 1970, UTC); 0 while live.
    std::int64_t since = 0;

    bool operator==(const CLinkStatus&) const = default;
};

// Follows the link to the timing software from the connection's reports and the lines received.
// Contact is a line, or the connection coming up or going down; the link starts lost, at the
// moment the watch is made. Times come from the program clock.
class CLinkWatch {
public:
    CLinkWatch();

    // A connection state (CONNECTION_*): only CONNECTION_CONNECTED is a link.
    void OnConnectionState(int state);
    void OnLine();
    // Connected without a line for longer than this many minutes (1 at least) is silent.
    void SetSilenceMinutes(int minutes);

    CLinkStatus Status() const;

private:
    void NoteContact();

    bool m_connected = false;
    std::int64_t m_contactSeconds = 0;
    std::int64_t m_contactTickMs = 0;
    std::int64_t m_silenceMs = 5 * 60 * 1000;
};

// What the status says in the program language, Windows-1252: "no contact with the timing
// software since hh:mm:ss" (local time) when lost, a softer text when silent, nothing when live.
std::string LinkStatusText(const CLinkStatus& status);
