// Reads a whole-number field of a dialog, and shows why when it refuses the text.
#include "ui/FieldChecks.h"

#include <QLineEdit>

#include "ui/QtConversions.h"
#include "ui/UserPrompts.h"

std::optional<int> TakeIntegerField(QLineEdit* field, std::optional<CIntegerRange> range) {
    const CIntegerFieldCheck check = CheckIntegerField(CoreText(field->text()), range);
    if (!check.value) {
        UserPrompts::ShowMessage(field->window(), UiText(check.message), UserPrompts::Icon::Exclamation);
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    return check.value;
}
