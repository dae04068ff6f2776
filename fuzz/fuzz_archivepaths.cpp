// SPDX-License-Identifier: MIT
// The paths inside an update archive: whatever a zip names, unpacking it
// writes nothing outside the destination folder. The destination sits two
// levels inside a private sandbox, so that anything climbing out lands where
// it can be seen.

#include "kit/QelArchive.h"
#include "kit/QelErr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Removed by bytes, not by QString: entry names need not be valid UTF-8.
struct Sandbox {
    QTemporaryDir dir;
    ~Sandbox() { std::filesystem::remove_all(QFile::encodeName(dir.path()).toStdString()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static Sandbox box;
    const QTemporaryDir &sandbox = box.dir;
    const QString outer = sandbox.filePath(QStringLiteral("outer"));
    const QString inner = outer + QStringLiteral("/inner");
    const QString destination = inner + QStringLiteral("/x");
    std::error_code ignored;
    std::filesystem::remove_all(QFile::encodeName(outer).toStdString(), ignored);
    if (!QDir().mkpath(destination))
        std::abort();
    const QString zip = inner + QStringLiteral("/u.zip");
    QFile file(zip);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    bool unpacked = true;
    try {
        orvel::QelArchive::extractZip(zip, destination);
    } catch (const orvel::Err &) {
        unpacked = false;
    }
    const QStringList expectedInner{QStringLiteral("u.zip"), QStringLiteral("x")};
    if (entries(outer) != QStringList{QStringLiteral("inner")} || entries(inner) != expectedInner
        || entries(sandbox.path()) != QStringList{QStringLiteral("outer")}) {
        std::fprintf(stderr, "written outside the destination\n");
        std::abort();
    }
    if (unpacked && !orvel::QelArchive::firstEscapingLink(destination).isEmpty()) {
        std::fprintf(stderr, "a link leads out of the destination\n");
        std::abort();
    }
    return 0;
}
