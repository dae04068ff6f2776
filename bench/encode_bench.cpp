// Encodes one raw PNG the way a capture does and reports the time of each
// encode and the peak memory of the process.
#include "capture/CaptureEncoder.h"
#include "capture/CaptureError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvel-encode-bench raw.png out-folder [repeats] [maxSide] [quality]\n");
        return 2;
    }
    const QString raw = QString::fromLocal8Bit(argv[1]);
    const orvel::EncodeSettings settings{argc > 4 ? std::atoi(argv[4]) : 1800, argc > 5 ? std::atof(argv[5]) : 0.72,
                                         QString::fromLocal8Bit(argv[2])};
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    try {
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            t.start();
            const orvel::CaptureResult r = orvel::encodeCapture(raw, settings);
            std::printf("encode_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
            std::printf("file %s %dx%d %lld\n", qPrintable(r.fileURL.toLocalFile()), r.width, r.height,
                        static_cast<long long>(r.bytes));
            if (i + 1 < repeats)
                QFile::remove(r.fileURL.toLocalFile());
        }
    } catch (const orvel::CaptureError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    return 0;
}
