#pragma once

#include <functional>

class CConnectionClient;
class CProgramSettings;
class QWidget;

// The "Connection Parameters..." command. While connected, a question warns that the connection
// will be dropped (Cancel stops there). The dialog then runs modally with dialogOpen set (the
// tray greys its item meanwhile); OK keeps and writes the new parameters. When the program is
// connected afterwards, the connection thread is restarted, whichever button closed the dialog.
// Does nothing while dialogOpen is already set.
void RunConnectionCommand(QWidget* parent, CProgramSettings& settings, CConnectionClient& connection,
                          bool& dialogOpen, const std::function<bool()>& isConnected);
