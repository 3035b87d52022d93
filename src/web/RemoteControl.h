#pragma once

#include <optional>
#include <string>

#include <QByteArray>

#include "base/AttemptLimiter.h"
#include "config/ThrottledLog.h"
#include "web/RemoteCommands.h"

class QHostAddress;
class QHttpServerRequest;
class QHttpServerResponder;

// The operator's remote: the page "/control" with its script and style, and its commands, each a
// POST of JSON to "/control/command" carrying the token. The page takes the token from its
// address's fragment, which browsers send in no request and no Referer. A command is refused
// unless it comes by POST (405), from the program's own page (Origin, 403), with the token
// (compared in constant time, 403); an address with more than five wrong tokens in a minute gets
// 429 for a minute. Without a token set, the remote is off and its addresses answer 404.
class CRemoteControl {
public:
    static constexpr const char* kCommandPath = "/control/command";

    // Who carries the commands out; none: the remote answers that nothing can be done.
    void SetCommands(IRemoteCommands* commands) { m_commands = commands; }
    // The token that opens the remote; empty turns it off. A new one shuts the old out at once.
    void SetToken(std::string token);
    bool IsOn() const { return !m_token.empty(); }

    // Whether the path is the remote's: the request is then answered.
    static bool Owns(const QString& path);
    void Answer(const QHttpServerRequest& request, QHttpServerResponder& responder, const QHostAddress& peer);

    // Says the counts of refused commands whose interval is over.
    void FlushLogs();

private:
    void AnswerCommand(const QHttpServerRequest& request, QHttpServerResponder& responder,
                       const std::string& peer);
    QByteArray StatusDocument() const;

    IRemoteCommands* m_commands = nullptr;
    std::string m_token;
    CAttemptLimiter m_wrongTokens;
    // Anyone can send these: logged a few a minute, the rest counted.
    CThrottledLog m_otherPages{"commands from other pages refused"};
    CThrottledLog m_wrongKeys{"commands with a wrong key refused"};
    CThrottledLog m_blockedPeers{"addresses refused for a minute after wrong keys"};
};

// The command a remote's JSON body asks for, and its token; none when the body says nothing
// the remote knows (not JSON, an unknown command, a value out of range).
struct CRemoteRequest {
    std::string token;
    std::optional<CRemoteCommand> command;
};
CRemoteRequest ReadRemoteRequest(const QByteArray& body);
