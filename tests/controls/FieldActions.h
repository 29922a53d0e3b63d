// The fields' table of cases (tests/presentation/field-cases.json) played on a desktop field, the
// widget alone or one of the window's: a pupil's keys and pastes as the field receives them.
#pragma once

#include "IntegerEdit.h"

#include "../presentation/FieldCases.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>

// The case's starting state: the text assigned, the caret after it or the whole text selected.
inline void StartFieldCase(TIntegerEdit& field, const fieldcases::Case& c) {
    field.setText(QString::fromStdString(c.start));
    if (c.select) {
        field.selectAll();
    } else {
        field.setCursorPosition(static_cast<int>(field.text().size()));
    }
}

// Each typed character as its key, the named keys, a paste with Shift+Insert.
inline void DoFieldAction(TIntegerEdit* field, const fieldcases::Action& action) {
    using Kind = fieldcases::Action::Kind;
    if (action.kind == Kind::Type) {
        QTest::keyClicks(field, QString::fromStdString(action.text));
    } else if (action.kind == Kind::Paste) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(action.text));
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        const std::map<std::string, Qt::Key> keys = {{"Up", Qt::Key_Up},
                                                     {"Down", Qt::Key_Down},
                                                     {"Backspace", Qt::Key_Backspace},
                                                     {"Delete", Qt::Key_Delete}};
        ASSERT_EQ(keys.count(action.text), 1u) << action.text;
        QTest::keyClick(field, keys.at(action.text));
    }
}
