// The "Connection Parameters..." command: its warning, its dialog, and the reconnection after it.
#include "ui/ConnectionFlow.h"

#include <chrono>
#include <thread>

#include "config/Settings.h"
#include "intake/ConnectionClient.h"
#include "ui/DlgSockInterface.h"
#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"

namespace {

constexpr TextPair kDropQuestion{
    "Une connexion est actuellement en cours avec Sprintel ou Sprintel-Pro.\nModifier les param\xE8tres de "
    "connexion entra\xEEnera la d\xE9"
    "connexion du Brevane et sa reconnexion avec les nouveaux param\xE8tres.\n"
    "Souhaitez vous continuer ?",
    "A connection has been established with Sprintel or Sprintel-Pro.\nChanging the connection parameters "
    "will "
    "lead to Brevane deconnection, followed by a reconnection using the new settings.\nDo you want to "
    "proceed?"};

// Wrapping may break a line after a hyphen, which would split the timing software's name: its
// hyphen becomes the non-breaking one.
QString DropQuestion() {
    return UiText(kDropQuestion).replace(QStringLiteral("Sprintel-Pro"), QStringLiteral("Sprintel\u2011Pro"));
}

// The old thread lets go of its socket before the new one connects.
constexpr std::chrono::milliseconds kRestartPause{2};

void RunDialog(QWidget* parent, CProgramSettings& settings) {
    const SettingsValues current = settings.Values();
    CDlgSockInterface dialog(parent);
    // Modal to its owner alone, not to the whole program: the tray icon must still take clicks,
    // so that its menu (Exit, Display, the settings) stays at hand while the dialog runs.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.SetValues(current.host, current.port, current.reconnectSeconds);
    if (dialog.exec() == QDialog::Accepted) {
        settings.SaveConnectionSettings(dialog.Host(), dialog.Port(), dialog.ReconnectSeconds());
    }
}

} // namespace

void RunConnectionCommand(QWidget* parent, CProgramSettings& settings, CConnectionClient& connection,
                          bool& dialogOpen, const std::function<bool()>& isConnected) {
    if (dialogOpen) {
        return;
    }
    if (isConnected() &&
        UserPrompts::ShowMessage(parent, DropQuestion(), UserPrompts::Icon::Question,
                                 UserPrompts::Buttons::OkCancel) == UserPrompts::Answer::Cancel) {
        return;
    }
    dialogOpen = true;
    RunDialog(parent, settings);
    dialogOpen = false;
    if (isConnected()) {
        connection.Stop();
        std::this_thread::sleep_for(kRestartPause);
        connection.Start();
    }
}
