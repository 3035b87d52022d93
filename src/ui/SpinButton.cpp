// Arrow buttons that step the whole number in a buddy field within a range.
#include "ui/SpinButton.h"

#include <algorithm>

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Two auto-repeating arrows call Step, which reads the buddy's text, moves the number and writes
// it back as text. No copy of the number is kept, so one typed by hand counts at the next click.
QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // The arrows take no focus, so the field keeps the keyboard while they are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

} // namespace

CSpinButton::CSpinButton(QLineEdit* buddy, QWidget* parent) : QWidget(parent), m_buddy(buddy) {
    auto* up = MakeArrow(Qt::UpArrow, this);
    up->setObjectName("up");
    auto* down = MakeArrow(Qt::DownArrow, this);
    down->setObjectName("down");
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    // Half the field's preferred height each: a hint of 25 gives 12 per arrow and 24 for the pair.
    const int side = buddy->sizeHint().height() / 2;
    up->setFixedSize(side + 4, side);
    down->setFixedSize(side + 4, side);
    setFixedSize(side + 4, 2 * side);
}

void CSpinButton::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void CSpinButton::Step(int delta) {
    bool isNumber = false;
    const int current = m_buddy->text().toInt(&isNumber);
    // In the range 0 to 100, a typed 250 becomes 100 with either arrow. The clamp needs minimum <=
    // maximum.
    const int next = isNumber ? std::clamp(current + delta, m_minimum, m_maximum) : m_minimum;
    m_buddy->setText(QString::number(next));
}
