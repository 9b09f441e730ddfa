#include "Library.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {
QString& FolderOverride() {
  static QString folder;
  return folder;
}

QString ExecutableFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return QFileInfo(QString::fromLocal8Bit(buffer, static_cast<int>(n))).absolutePath();
}

HMODULE OpenPath(const QString& path) {
  const QByteArray native = path.toLocal8Bit();
  if (access(native.constData(), F_OK) != 0) return nullptr;
  return dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
}

// The dynamic loader reads an empty or relative entry of LD_LIBRARY_PATH against the current
// directory; with such an entry its own search cannot be used.
QStringList LoaderPathEntries() {
  // The loader ignores an empty value, as if unset.
  const char* value = getenv("LD_LIBRARY_PATH");
  if (!value || !*value) return {};
  return QString::fromLocal8Bit(value).split(QRegularExpression(QStringLiteral("[:;]")));
}

bool HasRelativeEntry(const QStringList& entries) {
  for (const QString& entry : entries) {
    if (!entry.startsWith(QLatin1Char('/'))) return true;
  }
  return false;
}

// The loader's standard folders, for the search done by hand: the C library's own folder
// (the multiarch one on Debian) and the classic ones.
QStringList StandardFolders() {
  QStringList folders;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&dlopen), &info) && info.dli_fname &&
      info.dli_fname[0] == '/') {
    const QString libc = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    folders << libc;
    if (libc.startsWith(QLatin1String("/lib/"))) folders << QStringLiteral("/usr") + libc;
  }
  folders << QStringLiteral("/usr/local/lib") << QStringLiteral("/lib")
          << QStringLiteral("/usr/lib");
  return folders;
}
}  // namespace

QString SharedObjectName(const QString& windowsName) {
  if (windowsName.endsWith(QLatin1String(".so"))) return windowsName;
  QString base = windowsName;
  if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) base.chop(4);
  return QStringLiteral("lib") + base.toLower() + QStringLiteral(".so");
}

void SetLibraryFolder(const QString& folder) {
  FolderOverride() = folder;
}

QString LibraryFolder() {
  if (!FolderOverride().isEmpty()) return FolderOverride();
  static const QString folder = ExecutableFolder();
  return folder;
}

HMODULE LoadLibraryA(const char* fileName) {
  if (!fileName || !*fileName) return nullptr;
  const QString name = QString::fromLocal8Bit(fileName);
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return nullptr;
  const QString so = SharedObjectName(name);

  const QString folder = LibraryFolder();
  if (folder.startsWith(QLatin1Char('/'))) {
    if (HMODULE module = OpenPath(folder + QLatin1Char('/') + so)) return module;
  }

  // A bare name makes the loader search LD_LIBRARY_PATH, the executable's run path (absolute
  // in our builds), its cache and the standard folders: never the current directory unless
  // LD_LIBRARY_PATH names it, in which case the search is done here over absolute folders only.
  const QStringList entries = LoaderPathEntries();
  if (!HasRelativeEntry(entries))
    return dlopen(so.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  QStringList folders;
  for (const QString& entry : entries) {
    if (entry.startsWith(QLatin1Char('/'))) folders << entry;
  }
  folders << StandardFolders();
  for (const QString& f : folders) {
    if (HMODULE module = OpenPath(f + QLatin1Char('/') + so)) return module;
  }
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
  if (!module || !procName) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(module, procName));
}

bool FreeLibrary(HMODULE module) {
  return module && dlclose(module) == 0;
}
