// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Opener.h"

#include <memory>

class QObject;

namespace orvel {

// The desktop's default applications through QDesktopServices, and the file
// manager's D-Bus interface for showing a file selected in its folder.
class DesktopOpener final : public Opener {
public:
    DesktopOpener();
    ~DesktopOpener() override;

    bool openUrl(const QUrl &url) override;
    // Asks the file manager asynchronously; when no file manager answers, the
    // file's folder is opened instead once the bus says so.
    void revealFile(const QString &path) override;

private:
    void openFolderOf(const QString &absolutePath);

    // Parent of the replies still awaited, so that none is handled after the
    // opener is gone.
    std::unique_ptr<QObject> pending_;
};

} // namespace orvel
