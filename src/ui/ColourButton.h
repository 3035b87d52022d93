#pragma once

#include <QPushButton>

#include "base/ColorRef.h"

// A button showing a colour; clicking it opens the colour chooser, and only a confirmed colour
// replaces the shown one (and is announced).
class CColourButton : public QPushButton {
    Q_OBJECT

public:
    explicit CColourButton(QWidget* parent);

    void SetColour(ColorRef colour);
    ColorRef Colour() const { return m_colour; }

signals:
    void colourConfirmed();

private:
    void Choose();

    ColorRef m_colour = 0;
};
