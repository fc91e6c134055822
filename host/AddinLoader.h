#pragma once
/// Loads the add-in libraries found beside the host and runs their entry points.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLibrary;

namespace trelhost {

class AddinLoader {
public:
    AddinLoader();
    ~AddinLoader();

    /// Loads every lib*.so in `folder` (in name order), then calls InitializeAddin of each
    /// library that defines one itself. Libraries that fail to load are reported in Warnings().
    void LoadFolder(const QString& folder) { LoadFolders({folder}); }
    /// The same over several folders: all libraries are loaded before any entry point runs. A
    /// library met twice (the same file by another path) loads once.
    void LoadFolders(const QStringList& folders);
    /// Calls UnInitializeAddin in reverse order; the libraries stay loaded until exit, since
    /// objects they made may still be owned elsewhere.
    void Uninitialize();

    /// File names of the libraries whose InitializeAddin ran.
    const QStringList& Initialized() const { return m_initialized; }
    /// File names of every add-in loaded: those with an entry point of their own and those
    /// whose commands another add-in's entry point handed to the host (modules registering
    /// under "TrelBaseInteraction"); plain dependencies are not listed.
    const QStringList& Addins() const { return m_addins; }
    const QStringList& Warnings() const { return m_warnings; }

private:
    std::vector<std::unique_ptr<QLibrary>> m_libraries;
    std::vector<QLibrary*> m_withEntry;
    QStringList m_initialized;
    QStringList m_warnings;
    QStringList m_addins;
    bool m_uninitialized = false;
};

}  // namespace trelhost
