// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace orvel {

// A failure of the capture pipeline. Its message is what the user is shown.
class CaptureError : public std::exception {
public:
    enum class Kind { captureFailed, emptyRegion, decodeFailed, encodeFailed };

    // The tool ended without a file. `reason` is the tool's own one-line
    // account (empty when it gave none); `displayAtFault` when that account is
    // about reaching the X display, the one case where the display is worth
    // checking.
    static CaptureError captureFailed(std::int32_t status, QString reason = {}, bool displayAtFault = false)
    {
        CaptureError e(Kind::captureFailed, status);
        e.detail_ = std::move(reason);
        e.displayAtFault_ = displayAtFault;
        return e;
    }
    // The tool was still running at its deadline and was stopped.
    static CaptureError toolTimedOut(int seconds)
    {
        CaptureError e(Kind::captureFailed, -1);
        e.timeoutSeconds_ = seconds;
        return e;
    }
    // The desktop denies programs its screenshots: its user said no when it asked.
    static CaptureError screenshotsRefused()
    {
        CaptureError e(Kind::captureFailed, -1);
        e.refused_ = true;
        return e;
    }
    // Nobody answered the desktop's question before the first picture in time.
    static CaptureError questionUnanswered(int seconds)
    {
        CaptureError e(Kind::captureFailed, -1);
        e.unansweredSeconds_ = seconds;
        return e;
    }
    static CaptureError emptyRegion() { return CaptureError(Kind::emptyRegion); }
    static CaptureError decodeFailed() { return CaptureError(Kind::decodeFailed); }
    static CaptureError encodeFailed() { return CaptureError(Kind::encodeFailed); }
    // The JPEG could not be stored in `folder`; `reason` is the system's.
    static CaptureError encodeFailed(QString folder, QString reason)
    {
        CaptureError e(Kind::encodeFailed);
        e.folder_ = std::move(folder);
        e.detail_ = std::move(reason);
        return e;
    }
    // No private folder for the raw file could be made; `reason` names the folder and the system's reason.
    static CaptureError noScratchFolder(QString reason)
    {
        CaptureError e(Kind::captureFailed, -1);
        e.scratchProblem_ = std::move(reason);
        return e;
    }

    Kind kind() const { return kind_; }
    // The capture tool's exit status, for captureFailed; never shown.
    std::int32_t status() const { return status_; }
    bool timedOut() const { return timeoutSeconds_ > 0; }
    // Localised when asked for.
    QString message() const;
    const char *what() const noexcept override;

private:
    explicit CaptureError(Kind kind, std::int32_t status = 0) : kind_(kind), status_(status) {}
    Kind kind_;
    std::int32_t status_;
    QString detail_;
    QString folder_;
    QString scratchProblem_;
    bool displayAtFault_ = false;
    int timeoutSeconds_ = 0;
    int unansweredSeconds_ = 0;
    bool refused_ = false;
};

// The capture tool could not be started at all; carries the system's own description.
class CaptureLaunchError : public std::exception {
public:
    explicit CaptureLaunchError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    QString message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// What the user is told about any other failure that ends a capture (out of
// memory, a fault in a library): the capture fails, the program carries on.
// `what` may be null when nothing describes it.
QString unexpectedCaptureFailure(const char *what);

} // namespace orvel
