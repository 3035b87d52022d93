#pragma once

#include <string>
#include <vector>

#include "config/DisplaySettingsChoices.h"

// What the operator's remote asks for, each done as the tray menu or the dialog does it.
enum class RemoteAction {
    // Nothing: the remote asks what the screen shows.
    State,
    // An information mode (INFO_*), as the dialog's Information list chooses it.
    Show,
    Hold,
    // Shows or hides the display window, as the tray's Display command does.
    WindowShown,
    // Empties the list, as the tray's Clear results does.
    Clear,
    NextSponsor,
    // A message over the screen for some seconds; an empty text takes it away.
    Message,
};

struct CRemoteCommand {
    RemoteAction action = RemoteAction::State;
    int mode = 0;
    // Hold on, or the window shown.
    bool on = false;
    // Windows-1252.
    std::string text;
    int seconds = 0;
};

// What the remote shows of the public screen.
struct CRemoteStatus {
    // False while there is no display window: nothing else then counts.
    bool window = false;
    int mode = 0;
    bool held = false;
    bool visible = false;
    // Windows-1252; empty without a message.
    std::string message;
    int messageSeconds = 0;
    // More than one sponsor picture takes turns: "next picture" has something to do.
    bool sponsorTurns = false;
    // The screens the dialog's Information list offers, in its order: Windows-1252 names and
    // their modes.
    std::vector<CValueChoice> screens;
};

// The program's side of the remote; the Qt shell implements it with the tray's and the dialog's
// own operations. Called on the user-interface thread.
class IRemoteCommands {
public:
    virtual ~IRemoteCommands() = default;
    // False when it cannot be done now (no display window, a race that is not in the list).
    virtual bool Run(const CRemoteCommand& command) = 0;
    virtual CRemoteStatus Status() const = 0;
};

// The command as a log line says it ("show mode 3", "message for 30 s").
std::string DescribeRemoteCommand(const CRemoteCommand& command);
