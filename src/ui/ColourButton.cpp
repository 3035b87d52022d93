// A button showing a colour, which opens the colour chooser when clicked.
#include "ui/ColourButton.h"

#include <QPainter>
#include <QPixmap>

#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"

// Keeps one colour and paints it as the button's icon. A click runs Choose, which asks for a
// colour and passes a confirmed one through SetColour, the same path callers use to set it.
// SetColour itself emits nothing.
CColourButton::CColourButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, &CColourButton::Choose);
    SetColour(0);
}

void CColourButton::SetColour(ColorRef colour) {
    m_colour = colour;
    const QSize swatch(36, 12);
    QPixmap pixmap(swatch);
    pixmap.fill(ToQColor(colour));
    QPainter painter(&pixmap);
    painter.setPen(palette().color(QPalette::WindowText));
    // A one-pixel outline reaches one pixel past its rectangle, so 35 by 11 is drawn to stay
    // inside the 36 by 12 swatch.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    setIcon(pixmap);
    setIconSize(swatch);
}

void CColourButton::Choose() {
    const std::optional<QColor> chosen = UserPrompts::ChooseColour(this, ToQColor(m_colour));
    if (!chosen) {
        return;
    }
    // The colour is stored before the signal, so a listener that reads Colour() gets the new one.
    SetColour(MakeRgb(chosen->red(), chosen->green(), chosen->blue()));
    emit colourConfirmed();
}
