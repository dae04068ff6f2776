// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

// Builds zip archives in memory, including the hostile entries an update
// archive must never be allowed to carry.
struct ZipEntry {
    enum Kind { File, Folder, Link };
    QString path;
    Kind kind = File;
    QByteArray data; // file contents, or the link's target
    int mode = 0644;
    QByteArray rawPath; // when set, the name as these bytes instead of `path` (no '#' in it)
};

inline QByteArray makeZip(const QList<ZipEntry> &entries)
{
    struct Free {
        void operator()(archive *a) const { archive_write_free(a); }
        void operator()(archive_entry *e) const { archive_entry_free(e); }
    };
    QByteArray out;
    std::unique_ptr<archive, Free> zip(archive_write_new());
    archive_write_set_format_zip(zip.get());
    archive_write_open(
        zip.get(), &out, nullptr,
        [](archive *, void *sink, const void *data, size_t size) -> la_ssize_t {
            static_cast<QByteArray *>(sink)->append(static_cast<const char *>(data), qsizetype(size));
            return la_ssize_t(size);
        },
        nullptr);
    for (const ZipEntry &e : entries) {
        std::unique_ptr<archive_entry, Free> entry(archive_entry_new());
        // libarchive will not write a name that is not text in the locale:
        // such a name goes in as a stand-in of the same length, swapped below.
        const QByteArray path = e.rawPath.isEmpty() ? e.path.toUtf8() : QByteArray(e.rawPath.size(), '#');
        archive_entry_set_pathname(entry.get(), path.constData());
        archive_entry_set_mtime(entry.get(), 1700000000, 0);
        switch (e.kind) {
        case ZipEntry::File:
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), mode_t(e.mode));
            archive_entry_set_size(entry.get(), e.data.size());
            break;
        case ZipEntry::Folder:
            archive_entry_set_filetype(entry.get(), AE_IFDIR);
            archive_entry_set_perm(entry.get(), 0755);
            break;
        case ZipEntry::Link:
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_perm(entry.get(), 0777);
            archive_entry_set_symlink(entry.get(), e.data.constData());
            break;
        }
        archive_write_header(zip.get(), entry.get());
        if (e.kind == ZipEntry::File)
            archive_write_data(zip.get(), e.data.constData(), size_t(e.data.size()));
    }
    archive_write_close(zip.get());
    for (const ZipEntry &e : entries)
        if (!e.rawPath.isEmpty())
            out.replace(QByteArray(e.rawPath.size(), '#'), e.rawPath);
    return out;
}
