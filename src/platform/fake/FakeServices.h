// SPDX-License-Identifier: MIT
#pragma once

#include "../LoginItem.h"
#include "../Notifier.h"
#include "../Opener.h"

#include <QList>
#include <QPair>

namespace orvel {

// Records what would have reached the user or the system, in call order, and shows or opens
// nothing. Opening a URL always reports success, while the login item can be made to fail.
class FakeNotifier final : public Notifier {
public:
    void post(const QString &title, const QString &body) override { posted.append({title, body}); }
    QList<QPair<QString, QString>> posted;
};

class FakeOpener final : public Opener {
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    void revealFile(const QString &path) override { revealed.append(path); }
    QList<QUrl> opened;
    QStringList revealed;
};

class FakeLoginItem final : public LoginItem {
public:
    bool isEnabled() override { return enabled; }
    std::optional<QString> setEnabled(bool e) override
    {
        // A set failure is returned before enabled is touched, so the old state survives, and it
        // repeats until the test resets it.
        if (failure)
            return failure;
        enabled = e;
        return std::nullopt;
    }
    bool enabled = false;
    std::optional<QString> failure;
};

} // namespace orvel
