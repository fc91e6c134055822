/*
 * Keeps the last status text, its label and the cursor-info callback in one static created on
 * first use, so text shown before a label exists appears once Attach supplies one.
 */
#include "StatusSink.h"

#include <QLabel>
#include <QPointer>

namespace trelhost {
namespace {

struct State {
    // Becomes null when the label is destroyed, so Show then only stores the text.
    QPointer<QLabel> label;
    QString text;
    std::function<QString(double, double, double, bool)> provider;
};

State& Get() { static State s; return s; }

}  // namespace

void StatusSink::Show(const QString& text) {
    Get().text = text;
    if (Get().label) Get().label->setText(text);
}

QString StatusSink::Text() { return Get().text; }

void StatusSink::SetCursorInfoProvider(std::function<QString(double, double, double, bool)> provider) {
    Get().provider = std::move(provider);
}

QString StatusSink::CursorInfo(double x, double y, double reach, bool shift) {
    return Get().provider ? Get().provider(x, y, reach, shift) : QString();
}

void StatusSink::Attach(QLabel* label) {
    Get().label = label;
    if (label) label->setText(Get().text);
}

}  // namespace trelhost
