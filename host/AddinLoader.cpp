#include "AddinLoader.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <dlfcn.h>

#include "vorm/Command.h"

namespace trelhost {
namespace {

using EntryPoint = void (*)();

// dlsym also searches a library's dependencies; an entry point counts only when the
// library defines it itself, so a module linking the interaction library is not
// mistaken for it.
EntryPoint OwnEntry(QLibrary& library, const char* name) {
    QFunctionPointer f = library.resolve(name);
    if (!f) return nullptr;
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(f), &info) || !info.dli_fname) return nullptr;
    const QString definedIn = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    if (definedIn != QFileInfo(library.fileName()).canonicalFilePath()) return nullptr;
    return reinterpret_cast<EntryPoint>(f);
}

}  // namespace

AddinLoader::AddinLoader() = default;

AddinLoader::~AddinLoader() { Uninitialize(); }

void AddinLoader::LoadFolders(const QStringList& folders) {
    QFileInfoList files;
    QStringList seen;
    for (const QString& folder : folders)
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("lib*.so")}, QDir::Files, QDir::Name)) {
            const QString canonical = file.canonicalFilePath();
            if (seen.contains(canonical)) continue;
            seen << canonical;
            files << file;
        }
    std::vector<QLibrary*> loaded;
    for (const QFileInfo& file : files) {
        // By its real path: a linked add-in finds its dependencies beside the file it links to.
        auto library = std::make_unique<QLibrary>(file.canonicalFilePath());
        if (!library->load()) {
            m_warnings << QStringLiteral("cannot load add-in %1: %2").arg(file.fileName(), library->errorString());
            continue;
        }
        loaded.push_back(library.get());
        m_libraries.push_back(std::move(library));
    }
    // All libraries are in before any entry point runs, so registrations made at static
    // initialisation are complete when an add-in hands them over.
    for (QLibrary* library : loaded) {
        EntryPoint init = OwnEntry(*library, "InitializeAddin");
        if (!init) continue;
        init();
        m_withEntry.push_back(library);
        m_initialized << QFileInfo(library->fileName()).fileName();
    }
    // Which loaded library defines each command's class: that library is an add-in too.
    m_addins = m_initialized;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands()) {
        Dl_info info{};
        const void* vtable = *reinterpret_cast<void* const*>(entry.second);
        if (!dladdr(vtable, &info) || !info.dli_fname) continue;
        const QString definedIn = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
        for (const auto& library : m_libraries) {
            const QString name = QFileInfo(library->fileName()).fileName();
            if (QFileInfo(library->fileName()).canonicalFilePath() == definedIn && !m_addins.contains(name)) m_addins << name;
        }
    }
}

void AddinLoader::Uninitialize() {
    if (m_uninitialized) return;
    m_uninitialized = true;
    for (auto it = m_withEntry.rbegin(); it != m_withEntry.rend(); ++it)
        if (EntryPoint done = OwnEntry(**it, "UnInitializeAddin")) done();
}

}  // namespace trelhost
