#pragma once

#include <QString>

#include <cstdint>
#include <exception>

namespace orvel {

// A failure of the capture pipeline. Its message is what the user is shown.
class CaptureError : public std::exception {
public:
    enum class Kind { captureFailed, emptyRegion, decodeFailed, encodeFailed };

    static CaptureError captureFailed(std::int32_t status) { return CaptureError(Kind::captureFailed, status); }
    static CaptureError emptyRegion() { return CaptureError(Kind::emptyRegion); }
    static CaptureError decodeFailed() { return CaptureError(Kind::decodeFailed); }
    static CaptureError encodeFailed() { return CaptureError(Kind::encodeFailed); }

    Kind kind() const { return kind_; }
    // The capture tool's exit status, for captureFailed; never shown.
    std::int32_t status() const { return status_; }
    // Localised when asked for.
    QString message() const;
    const char *what() const noexcept override;

private:
    explicit CaptureError(Kind kind, std::int32_t status = 0) : kind_(kind), status_(status) {}
    Kind kind_;
    std::int32_t status_;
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

} // namespace orvel
