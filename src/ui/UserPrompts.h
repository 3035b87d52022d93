#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

class QWidget;

// Every message box, file chooser and colour chooser of the program goes through here, so that
// tests can preset the next answer and read what was shown instead of blocking on a modal box.
namespace UserPrompts {

enum class Icon {
    Information,
    Exclamation,
    Question,
    Error,
};

enum class Buttons {
    Ok,
    OkCancel,
    YesNo,
};

enum class Answer {
    Ok,
    Cancel,
    Yes,
    No,
};

// Caption empty: the application's name ("Brevane" once start-up has set it).
Answer ShowMessage(QWidget* parent, const QString& text, Icon icon, Buttons buttons = Buttons::Ok,
                   const QString& caption = {});

// An empty result means the user cancelled.
QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
// One or more existing files, in the order the user chose them.
QStringList ChooseOpenFiles(QWidget* parent, const QString& title, const QString& folder,
                            const QString& filter);
QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial);

// Test seam. Once enabled, nothing modal opens: each prompt is recorded and answered from the
// preset queue (a message box without a preset answer takes its first button, a chooser
// without a preset is cancelled).
struct ShownMessage {
    QString text;
    QString caption;
    Icon icon;
    Buttons buttons;
};
void EnableTestMode();
// Back to the real boxes and choosers, for tests of what they show.
void DisableTestMode();
void PresetAnswer(Answer answer);
void PresetFile(const QString& path);
// The next chooser of several files answers with these.
void PresetFiles(const QStringList& paths);
void PresetColour(const std::optional<QColor>& colour);
const std::vector<ShownMessage>& ShownMessages();
// The folder the last file chooser opened in.
QString LastChooserFolder();
void ResetTestState();

} // namespace UserPrompts
