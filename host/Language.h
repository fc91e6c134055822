#pragma once
/// The one language the workbench speaks: Chinese for a Chinese locale, English otherwise, or
/// the one asked for. The module texts are written in Chinese and the host's own in English,
/// so each language loads the translation of the other half.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

namespace trelhost {

class Language {
public:
    /// "zh" or "en": `requested` when it names one, else from the locale's user-interface
    /// languages. An unknown request gives an empty string.
    static QString Choose(const QString& requested, const QLocale& locale = QLocale::system());
    /// Where translation files are looked for: beside the host, then where it is installed.
    static QStringList Folders();

    Language();
    ~Language();
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    /// Installs the translations that make everything show in `language` ("zh" or "en").
    /// False, with a message, when a file the language needs cannot be found or read.
    bool Install(const QString& language, QString* error = nullptr);
    /// Installs one more translation file over the language's (the --translation option).
    bool InstallFile(const QString& path, QString* error = nullptr);
    /// Takes the installed translations away again.
    void Uninstall();

private:
    bool Load(const QString& fileName, QString* error);
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

}  // namespace trelhost
