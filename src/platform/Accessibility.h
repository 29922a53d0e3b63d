// What a screen reader is told about the window's widgets beyond what Qt works out itself.
//
// Qt names a label after its text and announces every change of it. The readouts change a
// hundred times a second, so they get a fixed name instead (the quantity) and give their
// reading, with its unit, only when a reader asks: no event is sent per tick. The same holds
// for the ball, whose height is its description, worked out when asked.
#pragma once

#include <QAccessible>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace Accessibility {

// Puts the program's own interfaces for screen readers in place of Qt's (the application,
// line edits, menu entries, and the widgets registered below), and keeps the focused state
// with the keyboard focus (a table's current cell, a widget the focus returns to from a menu).
// Called once the application object exists and before any widget is made: Qt keeps the first
// interface made for a widget, and a line edit makes one as soon as its text is set.
void InstallInterfaces();

// A label showing a changing reading: announced as `name`; its value and its description are
// the label's text in full form followed by `unit`, as "2,1 s"; its text is the reading as
// shown ("2,1"), placed on the screen where the label draws it, padded on the left with spaces
// to one length for as long as the label lives (a reader's flat review reads a text only as
// far as it reached when the review began). Setting the label's text afterwards announces
// nothing.
void MakeReadout(QLabel* label, const QString& name, const QString& unit);

// A label read by a screen reader as a text (its characters placed where it draws them), as
// well as by its name: for the captions and units beside a field, which a reader gathering the
// selected text around the field must stop at.
void MakeLabelText(QLabel* label);

// A widget announced with the given role and name, whose description is asked of
// `description` each time a reader wants it.
void MakeLive(QWidget* widget, QAccessible::Role role, const QString& name,
              std::function<QString()> description);

// A list whose entries are chosen in two steps, selected (arrow keys) and then applied (Return):
// the accessible action of an entry applies it, through `apply` with its row, as Return does.
void MakeApplyingList(QListWidget* list, std::function<void(int)> apply);

// While `whole` is set, a screen reader is told that the whole text of `edit` is selected,
// whatever the field shows: for a change that drops the selection only to select the whole
// text again a moment later, which a reader would otherwise announce as an unselection.
void ReportWholeTextSelected(QLineEdit* edit, bool whole);

// Says `message` to a screen reader once, as a notification, without showing anything: a
// confirmation for a command whose effect cannot be heard otherwise (a copy, a save, the pause
// button's new meaning). `window` is the window the message belongs to.
void Announce(QWidget* window, const QString& message);

// A readout text as it is read out: "#.0" leaves out the zero before the separator (",5",
// "-,5"), which a reader would speak as a bare comma; it is put back ("0,5", "-0,5"). Other
// texts ("12,5", "inf", "nan") are left as they are.
QString SpokenNumber(const QString& readout);

} // namespace Accessibility
