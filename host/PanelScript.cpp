/*
 * Lets a script work the shown setting panel through its own widgets, largely by clicks and key
 * presses, so that the panel's handlers run as they do for a user. Execute finds the panel, takes
 * the verb from the step's text and the row and value from its first parameter, then closes the
 * dock, sets an editor, toggles a lock or presses an item button. A failed step returns false with
 * a message, so error must not be null.
 */
#include "PanelScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

#include "trel/QPropertyWidget.h"
#include "vorm/Panels.h"

namespace trelhost {
namespace {

// The setting panel the designer sees: a property tree in a dock that is not hidden.
trel::QPropertyWidget* ShownPanel(vorm::IDock** dockOut) {
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    if (!docks) return nullptr;
    for (vorm::IDock* dock : docks->GetDocks()) {
        // The cast gives null for a dock holding another kind of widget, so such docks are passed
        // over; the first match wins, and dockOut is written only then.
        auto* panel = qobject_cast<trel::QPropertyWidget*>(dock->GetWidget());
        if (panel && !dock->IsHidden()) {
            *dockOut = dock;
            return panel;
        }
    }
    return nullptr;
}

void PressReturn(QWidget* w) {
    // sendEvent delivers straight to the widget, whether or not it has the focus, and returns once
    // the event is handled, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
}

// A script names rows and entries as the module wrote them or as they are shown, so one
// replay works with and without a translation.
QString AsShown(const QString& text) {
    // Without a matching translation, translate() gives the source text back, so the result still
    // serves for a lookup.
    return QCoreApplication::translate("TrelBaseInteraction", text.toUtf8().constData());
}

bool ParseOnOff(const QString& text, bool* on) {
    const QString t = text.toLower();
    if (t == QLatin1String("on") || t == QLatin1String("true") || t == QLatin1String("1")) { *on = true; return true; }
    if (t == QLatin1String("off") || t == QLatin1String("false") || t == QLatin1String("0")) { *on = false; return true; }
    return false;
}

// Types the text into a spin box or text field as the designer would, key by key over the
// old text, then Enter; false (and the old text kept) when the editor does not take it.
bool TypeInto(QWidget* editor, QLineEdit* line, const QString& text, QString* error) {
    // The whole text is tried first and the old one put back before any key is sent. In a spin box
    // from 0 to 10, "50" fails here and the old text stays.
    const QString before = line->text();
    line->setText(text);
    auto* spin = qobject_cast<QAbstractSpinBox*>(editor);
    const bool acceptable = spin ? spin->hasAcceptableInput() : line->hasAcceptableInput();
    line->setText(before);
    if (!acceptable) {
        *error = QStringLiteral("the row's editor does not take '%1'").arg(text);
        return false;
    }
    // Keys for a spin box go to the box, not to its inner line edit, so its own key handling runs.
    QWidget* target = spin ? static_cast<QWidget*>(spin) : line;
    // With the old text selected, the first typed character replaces it.
    line->selectAll();
    for (const QChar c : text) {
        // Qt's codes for ASCII letters equal the upper-case character: 'a' gives 65, which is
        // Key_A. Characters beyond ASCII get key 0 and travel in the event's text alone.
        const int key = c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
    PressReturn(target);
    return true;
}

bool SetValue(QWidget* editor, const QString& value, QString* error) {
    // Checked before the kinds of editor part ways, since setCurrentIndex would change even a
    // disabled combo box.
    if (!editor->isEnabled()) {
        *error = QStringLiteral("the row is read-only");
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int index = combo->findText(value);
        if (index < 0) index = combo->findText(AsShown(value));
        if (index < 0) {
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
            *error = QStringLiteral("'%1' is none of the entries (%2)").arg(value, entries.join(QStringLiteral(", ")));
            return false;
        }
        combo->setCurrentIndex(index);
        return true;
    }
    if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        bool on = false;
        if (!ParseOnOff(value, &on)) {
            *error = QStringLiteral("a check box takes on or off, not '%1'").arg(value);
            return false;
        }
        // A click toggles, so it is sent only when the state differs: "on" leaves a checked box
        // alone. click() also emits clicked(), which setChecked() would not.
        if (check->isChecked() != on) check->click();
        return true;
    }
    QLineEdit* line = qobject_cast<QLineEdit*>(editor);
    // A spin box is no QLineEdit itself but holds one as a child.
    if (!line) line = editor->findChild<QLineEdit*>();
    if (!line) {
        *error = QStringLiteral("the row has no editor that takes text");
        return false;
    }
    return TypeInto(editor, line, value, error);
}

}  // namespace

trel::QPropertyWidget* PanelScript::Shown() {
    vorm::IDock* dock = nullptr;
    return ShownPanel(&dock);
}

QJsonArray PanelScript::Rows(const trel::QPropertyWidget* panel) {
    QJsonArray rows;
    if (!panel) return rows;
    for (const trel::PropertyRowInfo& r : panel->GetRows()) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), r.name);
        o.insert(QStringLiteral("value"), r.displayText);
        o.insert(QStringLiteral("locked"), r.locked);
        o.insert(QStringLiteral("disabled"), r.disabled);
        rows.append(o);
    }
    return rows;
}

bool PanelScript::Execute(const ScriptStep& step, QString* error) {
    vorm::IDock* dock = nullptr;
    trel::QPropertyWidget* panel = ShownPanel(&dock);
    if (!panel) {
        *error = QStringLiteral("no setting panel is shown");
        return false;
    }
    const QString verb = step.text;
    if (verb == QLatin1String("close")) {
        QDockWidget* dockWidget = dock->GetDockWidget();
        // Qt gives the close button of its standard dock title bar this object name.
        auto* button = dockWidget ? dockWidget->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton")) : nullptr;
        if (!button || !button->isVisible()) {
            if (!dockWidget) { *error = QStringLiteral("the panel's dock has no close button"); return false; }
            dockWidget->close();  // a dock without its own title bar closes as its button would
        } else {
            button->click();
        }
        return true;
    }
    // The first parameter's key names the row and its value is what to apply: "set" with Width and
    // 3.5 types 3.5 into the row Width.
    const QString name = step.params.empty() ? QString() : step.params.front().first;
    const QString value = step.params.empty() ? QString() : step.params.front().second;
    int row = panel->FindRow(name);
    if (row < 0) row = panel->FindRow(AsShown(name));
    if (row < 0) {
        QStringList names;
        for (const auto& r : panel->GetRows()) names << r.name;
        *error = QStringLiteral("the panel has no row '%1' (rows: %2)").arg(name, names.join(QStringLiteral(", ")));
        return false;
    }
    if (verb == QLatin1String("set")) {
        QWidget* editor = panel->GetRowEditor(row);
        if (!editor) { *error = QStringLiteral("the row '%1' has no editor").arg(name); return false; }
        return SetValue(editor, value, error);
    }
    if (verb == QLatin1String("lock")) {
        QAbstractButton* lock = panel->GetRowLockButton(row);
        bool on = false;
        ParseOnOff(value, &on);
        if (!lock) { *error = QStringLiteral("the row '%1' cannot be locked").arg(name); return false; }
        if (!lock->isEnabled()) { *error = QStringLiteral("the row '%1' is read-only").arg(name); return false; }
        // The lock button toggles too, so asking for the state it already has changes nothing.
        if (lock->isChecked() != on) lock->click();
        return true;
    }
    // button: the row's item button by its index from 0.
    const int index = value.toInt();
    // Verbs other than close, set and lock end up here; a value of 1 presses the row's second
    // button.
    QAbstractButton* button = panel->GetRowItemButton(row, index);
    if (!button) {
        *error = QStringLiteral("the row '%1' has no button %2").arg(name).arg(index);
        return false;
    }
    // click() does nothing on a disabled button, so without this check the step would report
    // success.
    if (!button->isEnabled()) { *error = QStringLiteral("button %1 of the row '%2' is disabled").arg(index).arg(name); return false; }
    button->click();
    return true;
}

}  // namespace trelhost
