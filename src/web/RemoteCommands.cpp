// The operator's remote commands told in words, as the log names them.
#include "web/RemoteCommands.h"

// Puts a remote command into the words its log line carries, reading just the fields its action
// uses: a Message of 30 seconds with the text "Pause" gives "message for 30 s: Pause". The last
// return answers a value outside the enumeration.
std::string DescribeRemoteCommand(const CRemoteCommand& command) {
    switch (command.action) {
    case RemoteAction::State:
        return "state";
    case RemoteAction::Show:
        return "show mode " + std::to_string(command.mode);
    case RemoteAction::Hold:
        return command.on ? "hold on" : "hold off";
    case RemoteAction::WindowShown:
        return command.on ? "show the display" : "hide the display";
    case RemoteAction::Clear:
        return "clear results";
    case RemoteAction::NextSponsor:
        return "next sponsor picture";
    case RemoteAction::Message:
        return command.text.empty()
                   ? "message removed"
                   : "message for " + std::to_string(command.seconds) + " s: " + command.text;
    }
    return "unknown";
}
