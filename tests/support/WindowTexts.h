#pragma once
// What a window shows a designer, as text: for the language tests, which look for texts of
// the other language.
#include <QString>
#include <QStringList>

class QWidget;

namespace trel_test {

/// Every text a visible widget of the window (or another visible top-level window, such as a
/// floating form) shows: titles, tool tips, labels, buttons, fields and their placeholders,
/// history, tree and table items, and the window's actions.
QStringList ShownTexts(QWidget* window);

bool HasChinese(const QString& text);

/// The English words of a text (two letters or more), less command ids (`Demo.PickRoad`),
/// option names (`multi=`) and the words in `allowed`.
QStringList EnglishWords(const QString& text, const QStringList& allowed = {});

}  // namespace trel_test
