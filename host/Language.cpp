/*
 * Picks the workbench language and installs Qt translators for it. Choose gives a language code,
 * Install maps the code to .qm files, and Load looks those up in Folders and hands the path to
 * InstallFile. Installed translators stay owned by m_translators until Uninstall, which the
 * destructor also runs.
 */
#include "Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace trelhost {

QString Language::Choose(const QString& requested, const QLocale& locale) {
    if (!requested.isEmpty()) {
        // Case is ignored, so "ZH" gives "zh"; "fr" gives an empty string, which Install rejects
        // as unknown.
        const QString r = requested.toLower();
        return r == QLatin1String("zh") || r == QLatin1String("en") ? r : QString();
    }
    // The first user-interface language decides: LANGUAGE=zh_CN:en shows Chinese.
    const QStringList ui = locale.uiLanguages();
    const QString first = ui.isEmpty() ? locale.name() : ui.front();
    return first.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ? QStringLiteral("zh") : QStringLiteral("en");
}

QStringList Language::Folders() {
    const QDir bin(QCoreApplication::applicationDirPath());
    // QDir::filePath leaves an absolute path as it is, so the second entry hangs on the program's
    // folder only when it is relative.
    return {bin.filePath(QStringLiteral("translations")), bin.filePath(QStringLiteral(TREL_INSTALLED_TRANSLATION_DIR))};
}

Language::Language() = default;
Language::~Language() { Uninstall(); }

bool Language::Install(const QString& language, QString* error) {
    if (language == QLatin1String("zh")) {
        if (!Load(QStringLiteral("TrelHost_zh.qm"), error)) return false;
        // Qt's own texts (dialog buttons) where the system has their translation; none is no fault.
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            m_translators.push_back(std::move(qt));
        }
        return true;
    }
    if (language == QLatin1String("en")) return Load(QStringLiteral("TrelBaseInteraction_en.qm"), error);
    if (error) *error = QStringLiteral("unknown language %1 (zh or en)").arg(language);
    return false;
}

bool Language::Load(const QString& fileName, QString* error) {
    for (const QString& folder : Folders()) {
        const QString path = QDir(folder).filePath(fileName);
        // The first folder that has the file decides: if it cannot be read there, the next folder
        // is not tried.
        if (QFileInfo::exists(path)) return InstallFile(path, error);
    }
    if (error) *error = QStringLiteral("translation %1 not found in %2").arg(fileName, Folders().join(QStringLiteral(", ")));
    return false;
}

bool Language::InstallFile(const QString& path, QString* error) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(path)) {
        if (error) *error = QStringLiteral("cannot read the translation file %1").arg(path);
        return false;
    }
    // Qt searches the latest installed translator first, so a file added later wins for texts that
    // both hold.
    QCoreApplication::installTranslator(translator.get());
    m_translators.push_back(std::move(translator));
    return true;
}

void Language::Uninstall() {
    // The application holds plain pointers, so each translator is removed before clear() destroys
    // it.
    for (auto& t : m_translators) QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
}

}  // namespace trelhost
