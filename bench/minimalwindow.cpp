// The toolkit's floor: the smallest Qt Widgets program that shows a window of the client's
// size with a line of text. The start-up and memory benchmarks hold the client against it.
//
// It stamps its first frame exactly as the client does with TOLVARA_LOG_FIRST_FRAME
// ("first-frame: <monotonic ms>" on stderr, once the first paint has been flushed). With
// --memory it also prints "peak-rss: <kB>" after the given settle time and exits.
//
// Usage: bench_minimalwindow [--memory SETTLE_MS]

#include "benchsupport.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

class Window : public QWidget {
public:
    std::function<void()> firstFrame;

protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        // Children paint and the frame is flushed in the same pass; the next turn of the
        // loop comes after it, as with the client's stamp.
        QTimer::singleShot(0, this, [this] {
            if (firstFrame)
                firstFrame();
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int memoryAt = args.indexOf(QStringLiteral("--memory"));
    const int settleMs = memoryAt > 0 ? args.value(memoryAt + 1).toInt() : -1;

    Window window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Hello"), &window), 0, Qt::AlignCenter);
    window.resize(650, 1050);
    window.firstFrame = [settleMs] {
        std::fprintf(stderr, "first-frame: %.3f\n", bench::monotonicMs());
        std::fflush(stderr);
        if (settleMs < 0)
            return;
        QTimer::singleShot(settleMs, [] {
            std::printf("peak-rss: %lld\n", bench::peakRssKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    };
    window.show();
    return QApplication::exec();
}
