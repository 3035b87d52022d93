// Every message box and chooser of the program, which tests can answer in advance.
#include "ui/UserPrompts.h"

#include <deque>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace UserPrompts {
namespace {

// Sends each prompt to a real Qt box or chooser or, in test mode, answers it from queues of
// presets. One process-wide TestState holds the switch, the queues and the record of shown
// messages. Each prompt uses up the oldest preset of its kind, and an empty queue gives a default
// instead of blocking. All file choosers, open and save alike, share one queue, so tests must
// queue paths in the order the choosers will ask.
struct TestState {
    bool enabled = false;
    std::deque<Answer> answers;
    std::deque<QStringList> files;
    std::deque<std::optional<QColor>> colours;
    std::vector<ShownMessage> shown;
    QString chooserFolder;
};

TestState& State() {
    static TestState state;
    return state;
}

// For colours T is itself an optional: an empty outer result means that nothing was preset, an
// empty inner one that a cancel was.
template <typename T> std::optional<T> TakeFront(std::deque<T>& queue) {
    if (queue.empty()) {
        return std::nullopt;
    }
    // Copied out first, since pop_front destroys the element.
    T value = queue.front();
    queue.pop_front();
    return value;
}

Answer FirstButton(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::Yes;
    }
    return Answer::Ok;
}

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// Closing a box with Escape makes Qt report its escape button: Cancel beside Ok, No beside Yes. A
// lone Ok box therefore reports Ok.
Answer FromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString CaptionOrAppName(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

} // namespace

Answer ShowMessage(QWidget* parent, const QString& text, Icon icon, Buttons buttons, const QString& caption) {
    TestState& state = State();
    if (state.enabled) {
        // Records the caption as the real box would show it, with the application's name already
        // in place of an empty one.
        state.shown.push_back({text, CaptionOrAppName(caption), icon, buttons});
        // Without a preset a Yes/No question is answered Yes, so a test of the refusal must queue
        // No.
        return TakeFront(state.answers).value_or(FirstButton(buttons));
    }
    QMessageBox box(QtIcon(icon), CaptionOrAppName(caption), text, QtButtons(buttons), parent);
    return FromQt(box.exec());
}

QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    if (State().enabled) {
        State().chooserFolder = folder;
        // The fallback list holds one empty path, which reads as a cancel. value(0) also gives an
        // empty path for a preset empty list, and takes the first of several.
        return TakeFront(State().files).value_or(QStringList{QString()}).value(0);
    }
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList ChooseOpenFiles(QWidget* parent, const QString& title, const QString& folder,
                            const QString& filter) {
    if (State().enabled) {
        State().chooserFolder = folder;
        // A cancel here is an empty list, so it is preset with PresetFiles and no paths.
        // PresetFile with an empty path gives a list of one empty string instead.
        return TakeFront(State().files).value_or(QStringList{});
    }
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    if (State().enabled) {
        State().chooserFolder = folder;
        return TakeFront(State().files).value_or(QStringList{QString()}).value(0);
    }
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
}

std::optional<QColor> ChooseColour(QWidget* parent, const QColor& initial) {
    if (State().enabled) {
        // No preset and a preset cancel both end as an empty optional.
        return TakeFront(State().colours).value_or(std::nullopt);
    }
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // Qt reports a cancelled colour chooser as an invalid colour.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

void EnableTestMode() {
    State().enabled = true;
}

// Queued presets and recorded messages stay, and serve again if test mode is switched back on.
void DisableTestMode() {
    State().enabled = false;
}

void PresetAnswer(Answer answer) {
    State().answers.push_back(answer);
}

void PresetFile(const QString& path) {
    State().files.push_back({path});
}

void PresetFiles(const QStringList& paths) {
    State().files.push_back(paths);
}

void PresetColour(const std::optional<QColor>& colour) {
    State().colours.push_back(colour);
}

// This is the live record, not a copy: later messages are added to it and ResetTestState empties
// it.
const std::vector<ShownMessage>& ShownMessages() {
    return State().shown;
}

QString LastChooserFolder() {
    return State().chooserFolder;
}

// Leaves the switch alone: test mode, if on, continues with empty queues and default answers.
void ResetTestState() {
    TestState& state = State();
    state.answers.clear();
    state.files.clear();
    state.chooserFolder.clear();
    state.colours.clear();
    state.shown.clear();
}

} // namespace UserPrompts
