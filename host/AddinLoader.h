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
    void LoadFolder(const QString& folder);
    /// Calls UnInitializeAddin in reverse order; the libraries stay loaded until exit, since
    /// objects they made may still be owned elsewhere.
    void Uninitialize();

    /// File names of the libraries whose InitializeAddin ran.
    const QStringList& Initialized() const { return m_initialized; }
    const QStringList& Warnings() const { return m_warnings; }

private:
    std::vector<std::unique_ptr<QLibrary>> m_libraries;
    std::vector<QLibrary*> m_withEntry;
    QStringList m_initialized;
    QStringList m_warnings;
    bool m_uninitialized = false;
};

}  // namespace trelhost
