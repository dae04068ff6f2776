// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// A private folder (mode 0700) in the temporary folder that holds one
// capture's full-resolution raw file, and the capture tool's own file while
// it writes. Removed with all it holds when the capture ends, however it
// ends. Its name carries this process's id, so a later start can tell the
// folder of a run that died from one a running capture still uses.
class CaptureScratch {
public:
    CaptureScratch(); // check ok(): the temporary folder may refuse
    ~CaptureScratch();
    CaptureScratch(const CaptureScratch &) = delete;
    CaptureScratch &operator=(const CaptureScratch &) = delete;

    bool ok() const { return !path_.isEmpty(); }
    // The reason the folder could not be made, when !ok().
    QString error() const { return error_; }
    QString path() const { return path_; }
    QString filePath(const QString &name) const;

    // Removes the folders that processes which no longer run left behind
    // (killed, crashed). Folders of running processes are left alone.
    static void sweepStale();
    // "orvel-capture-<pid>-", the start of every such folder's name.
    static QString namePrefix();

private:
    QString path_;
    QString error_;
};

} // namespace orvel
