// Types arbitrary text (and a few editing keys) into the input form's number field, after a range and a precision read
// from the input's first bytes (any doubles, NaN and infinities included). Whatever the
// validator lets stay in the field, the form must read as a finite number or as no answer,
// and only a plain number or the start of one gives an answer.
#include "Action/InteractiveForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

double ReadDouble(const uint8_t*& data, size_t& size) {
    double d = 0.0;
    if (size < sizeof d) return d;
    std::memcpy(&d, data, sizeof d);
    data += sizeof d;
    size -= sizeof d;
    return d;
}

// Says what the field held, then stops the run as a crash would.
[[noreturn]] void Fail(const char* why, const QString& text) {
    std::fprintf(stderr, "number field: %s: '%s'\n", why, text.toUtf8().constData());
    __builtin_trap();
}

// Text on the way to a number becomes one (perhaps beyond a double's range, either way) with
// one more digit: read by the C library in its own locale, whatever the process's is.
bool BecomesANumber(const QString& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const QByteArray bytes = (text + QLatin1Char('1')).toLatin1();
    char* end = nullptr;
    strtod_l(bytes.constData(), &end, c);
    return end == bytes.constData() + bytes.size() && !bytes.isEmpty() && !std::isspace(static_cast<unsigned char>(bytes[0]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);  // lives as long as the process
    // Fonts are found once, at the first form laid out; what that keeps is not a per-input leak.
    InteractiveForm warm;
    warm.SetTipMsg(QStringLiteral("0"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    ++data;
    --size;
    InteractiveForm form;
    if (flags & 1) {
        const double minimum = ReadDouble(data, size);
        const double maximum = ReadDouble(data, size);
        form.SetRange(minimum, maximum);
    }
    if (flags & 2) form.SetPrecision(ReadDouble(data, size));
    if (flags & 4) {
        // The caller's own NaN or infinity would show as such; the typing is what is judged.
        const double start = ReadDouble(data, size);
        if (std::isfinite(start)) form.SetValue(start);
    }
    // Long texts only cost time: the validator judges each key on the text so far.
    QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).left(200);
    auto* field = form.findChild<QLineEdit*>(QStringLiteral("lineEdit_value"));
    if (!field) __builtin_trap();
    for (const QChar c : typed) {
        // A few control bytes edit and move as their keys do: typing in the middle and
        // deleting is where a validator meets text it did not see being built.
        int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : Qt::Key_unknown;
        QString text(c);
        switch (c.unicode()) {
        case 0x01: key = Qt::Key_Home; text.clear(); break;
        case 0x02: key = Qt::Key_Left; text.clear(); break;
        case 0x05: key = Qt::Key_End; text.clear(); break;
        case 0x08: key = Qt::Key_Backspace; text.clear(); break;
        case 0x7f: key = Qt::Key_Delete; text.clear(); break;
        default: break;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(field, &release);
    }

    const QString text = field->text();
    double value = 99.0;
    const bool ok = form.GetValue(value);
    if (ok && !std::isfinite(value)) Fail("an answer that is no number", text);
    if (!ok && value != 0.0) Fail("no answer, yet not 0", text);
    if (text.isEmpty() && ok) Fail("an answer from an empty field", text);
    bool converts = false;
    const double read = text.toDouble(&converts);
    if (converts && std::isfinite(read) && (!ok || value != read)) Fail("not the number typed", text);
    // "4,", "-32e.6" or "5.00-1" read as 0 would be an answer nobody typed.
    if (ok && !converts && !BecomesANumber(text)) Fail("an answer from text that is no number", text);
    return 0;
}
