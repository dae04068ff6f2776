// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

namespace orvel {

// Hands files, folders and addresses to the desktop.
class Opener {
public:
    virtual ~Opener() = default;
    // With the user's default application for it; false when nothing could take it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Shows the file selected in the file manager, else opens its folder.
    virtual void revealFile(const QString &path) = 0;
};

} // namespace orvel
