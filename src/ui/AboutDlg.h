#pragma once

#include <QDialog>

// The About box: icon, what the program does, its version and build date, and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The version number and the date the program was built.
const char* VersionText();
