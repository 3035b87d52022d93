#pragma once

#include <QWidget>

class QLineEdit;

// A pair of arrow buttons that step the whole number in a buddy field within a range, as the
// field's own text (so the field's change notification does the rest).
class CSpinButton : public QWidget {
    Q_OBJECT

public:
    CSpinButton(QLineEdit* buddy, QWidget* parent);

    void SetRange(int minimum, int maximum);

    // One step up (+1) or down (-1) from the buddy's number; a text that is no number starts at
    // the bottom of the range.
    void Step(int delta);

private:
    QLineEdit* m_buddy;
    int m_minimum = 0;
    int m_maximum = 100;
};
