// SPDX-License-Identifier: MIT
#pragma once

#include "../LoginItem.h"
#include "../Notifier.h"
#include "../Opener.h"

#include <QList>
#include <QPair>

#include <functional>
#include <vector>

namespace orvel {

// Records what the program asks of the notifier, the opener and the login item, so a test can
// compare it with what it expected. Requests succeed at once unless the test sets a field that
// holds back or fails them.
class FakeNotifier final : public Notifier {
public:
    void post(const QString &title, const QString &body) override { posted.append({title, body}); }
    void withdraw(std::function<void()> then) override
    {
        // Without the hold, `then` runs before withdraw() returns, so callers must cope with being
        // called back from inside their own call.
        if (holdWithdrawals)
            held.push_back(std::move(then));
        else
            then();
    }
    QList<QPair<QString, QString>> posted;
    // Set: a withdrawal is answered only when the test runs what it holds.
    bool holdWithdrawals = false;
    // In order of request. Nothing here runs or empties it, so the test does both.
    std::vector<std::function<void()>> held;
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
        // The set failure comes back on each call until the test resets it, and `enabled` keeps
        // its old value, as a refused change would leave it.
        if (failure)
            return failure;
        enabled = e;
        return std::nullopt;
    }
    bool enabled = false;
    std::optional<QString> failure;
};

} // namespace orvel
