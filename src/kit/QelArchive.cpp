// SPDX-License-Identifier: MIT
#include "QelArchive.h"

#include "QelErr.h"
#include "core/UniqueFd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

namespace orvel {

namespace {

// The translators' context of the update archive's refusals.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QelArchive)
};

// Unpacks a zip with libarchive, passing one entry at a time from a reader to a disk writer, with
// three layers of checks. extractZip() refuses bad names, types and hard links before an entry is
// written, the writer's secure flags guard the paths during writing, and firstEscapingLink()
// resolves the symbolic links once everything is in place. The working directory, shared by the
// whole process, is the destination while entries are written. Failures are thrown as
// Err::unpackFailed, and entries written before one stay in the destination.
struct ReadFree {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriteFree {
    void operator()(archive *a) const { archive_write_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ReadFree>;
using ArchiveWriter = std::unique_ptr<archive, WriteFree>;

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// %1 is the entry's name in the archive.
QString linkOutsideText(const QString &name)
{
    //: Why an update's archive is refused; %1 is a file name inside the archive
    return Texts::tr("link leading out of the folder: %1").arg(name);
}

QString archiveText(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : Texts::tr("unknown error");
}

// The secure flags judge entry names relative to the working directory, so
// the extraction runs from inside the destination; the previous working
// directory comes back when this goes out of scope. All of this runs on the
// main thread, and Orvel resolves no relative path anywhere else.
class WorkingDirectory {
public:
    // The old folder is held as a descriptor, not a name, so the way back still works if it is
    // renamed meanwhile. When this throws, the destructor does not run, and none is needed because
    // the directory has not changed.
    explicit WorkingDirectory(const QString &dir)
        : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (!saved_ || ::chdir(QFile::encodeName(dir).constData()) != 0)
            throw Err::unpackFailed(dir + QStringLiteral(" : ") + errnoText());
    }
    ~WorkingDirectory() { [[maybe_unused]] const int ignored = ::fchdir(saved_.get()); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

private:
    UniqueFd saved_;
};

// Decoding replaces invalid bytes with U+FFFD, so encoding again gives different bytes: a lone E9
// comes back as EF BF BD and the comparison fails.
bool isUtf8(const char *bytes)
{
    const QByteArray raw(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// Whole components are compared: "a..b" passes, while "a/../b" is refused even though it would
// stay inside.
bool isPlainRelative(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

void copyData(archive *in, archive *out)
{
    const void *block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(in, &block, &size, &offset);
        if (r == ARCHIVE_EOF)
            return;
        // libarchive's codes grow more negative with severity, so this comparison tolerates
        // warnings and stops on real failures. The same test is used for the other calls in the
        // loop.
        if (r < ARCHIVE_WARN)
            throw Err::unpackFailed(archiveText(in));
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN)
            throw Err::unpackFailed(archiveText(out));
    }
}

// Follows `path` (components relative to the root) the way the kernel would,
// splicing in the targets of the links it meets, and says whether it ever
// climbs above the root. Components that do not exist are taken as plain names.
bool resolvesInside(const QString &root, QStringList pending)
{
    // Holds the components already resolved, free of links. For a link a/l to "../b", done goes
    // [a, l], [a], [], [b] and stays inside; with "../../b" the second ".." finds it empty and the
    // answer is false.
    QStringList done;
    int hops = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (done.isEmpty())
                return false;
            done.removeLast();
            continue;
        }
        done << part;
        const QByteArray here = QFile::encodeName(root + QLatin1Char('/') + done.join(QLatin1Char('/')));
        struct stat st { };
        // lstat looks at the link itself, where stat would follow it and hide it from this walk.
        if (::lstat(here.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        // Ends cycles such as a link to itself, which would otherwise be spliced in forever. Too
        // many hops counts as leading outside.
        if (++hops > 40)
            return false;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(here.constData(), target.data(), size_t(target.size()));
        // An absolute target is refused even when it names a place under the root.
        if (n <= 0 || target[0] == '/')
            return false;
        // readlink adds no terminator, so the buffer is cut to the length it returned.
        target.truncate(n);
        // A target is relative to the folder holding the link, so the link's own name is dropped.
        // The target then goes ahead of the components still waiting, which continue from wherever
        // it leads.
        done.removeLast();
        pending = QFile::decodeName(target).split(QLatin1Char('/')) + pending;
    }
    return true;
}

void collectLinks(const QString &root, const QString &relative, QStringList &links)
{
    const QDir dir(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    // QDir::System is needed for dangling links, which Qt leaves out of a listing without it;
    // Hidden adds the dot names.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString path = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
        // Must come before isDir(), which is also true for a link to a folder: descending into one
        // could leave the root or go round in circles.
        if (entry.isSymLink())
            links << path;
        else if (entry.isDir())
            collectLinks(root, path, links);
    }
}

} // namespace

QString QelArchive::firstEscapingLink(const QString &root)
{
    QStringList links;
    collectLinks(root, QString(), links);
    for (const QString &link : links) {
        if (!resolvesInside(root, link.split(QLatin1Char('/'))))
            return link;
    }
    return QString();
}

void QelArchive::extractZip(const QString &zipPath, const QString &destination)
{
    const QString zip = QDir(zipPath).absolutePath();
    ArchiveReader in(archive_read_new());
    ArchiveWriter out(archive_write_disk_new());
    if (!in || !out)
        throw Err::unpackFailed(Texts::tr("out of memory"));
    archive_read_support_format_zip(in.get());
    archive_write_disk_set_options(out.get(),
        ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT
            | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);

    if (archive_read_open_filename(in.get(), QFile::encodeName(zip).constData(), 64 * 1024) != ARCHIVE_OK)
        throw Err::unpackFailed(archiveText(in.get()));

    {
        const WorkingDirectory inside(destination);
        for (;;) {
            archive_entry *entry = nullptr;
            const int r = archive_read_next_header(in.get(), &entry);
            if (r == ARCHIVE_EOF)
                break;
            if (r < ARCHIVE_WARN)
                throw Err::unpackFailed(archiveText(in.get()));
            const QString name
                = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                       : archive_entry_pathname(entry));
            // The checks after unpacking walk the folder by Qt's decoded
            // names: a name (or link target) that is not UTF-8 would escape
            // them, a link named so could point anywhere unnoticed.
            for (const char *bytes : {archive_entry_pathname(entry), archive_entry_symlink(entry),
                                      archive_entry_hardlink(entry)})
                if (bytes && !isUtf8(bytes))
                    //: Why an update's archive is refused; %1 is a file name inside the archive
                    throw Err::unpackFailed(Texts::tr("name that is not UTF-8: %1").arg(name));
            const mode_t type = archive_entry_filetype(entry);
            if (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)
                //: Why an update's archive is refused; %1 is a file name inside the archive
                throw Err::unpackFailed(Texts::tr("entry of a refused type: %1").arg(name));
            if (const char *hardlink = archive_entry_hardlink(entry);
                hardlink && !isPlainRelative(QString::fromUtf8(hardlink)))
                throw Err::unpackFailed(linkOutsideText(name));
            if (archive_write_header(out.get(), entry) < ARCHIVE_WARN)
                throw Err::unpackFailed(archiveText(out.get()));
            if (type == AE_IFREG)
                copyData(in.get(), out.get());
            if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
                throw Err::unpackFailed(archiveText(out.get()));
        }
        if (archive_write_close(out.get()) < ARCHIVE_WARN)
            throw Err::unpackFailed(archiveText(out.get()));
    }

    // Each link is judged once all are in place, because a link's target may
    // pass through links written after it.
    if (const QString escaping = firstEscapingLink(destination); !escaping.isEmpty())
        throw Err::unpackFailed(linkOutsideText(escaping));
}

} // namespace orvel
