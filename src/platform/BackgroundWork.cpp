/*
 * Starts the work on a second thread and holds the caller in a local event loop until that thread
 * finishes, while a one-shot timer brings up the progress window.
 */
#include "BackgroundWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

bool running = false;

} // namespace

bool WorkRunning() {
    return running;
}

void RunWhileAnswering(const QString& caption, const QString& text,
                       const std::function<void()>& work) {
    running = true;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(work));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    // The progress window, only once the work has lasted a moment; busy, as the work does not
    // report how far it is.
    std::unique_ptr<QProgressDialog> progress;
    QTimer later;
    later.setSingleShot(true);
    QObject::connect(&later, &QTimer::timeout, &loop, [&] {
        progress =
            std::make_unique<QProgressDialog>(text, QString(), 0, 0, QApplication::activeWindow());
        progress->setObjectName(QStringLiteral("workProgress"));
        progress->setWindowTitle(caption);
        progress->setWindowModality(Qt::ApplicationModal);
        // The timer has already done the waiting, so the dialog adds no delay of its own.
        progress->setMinimumDuration(0);
        progress->setAutoClose(false);
        progress->setCancelButton(nullptr);
        progress->show();
    });
    later.start(ProgressDelayMs);
    thread->start();
    // The finished signal comes from the worker thread, so quit is queued to this one: work ending
    // between this test and exec() still ends the loop.
    if (!thread->isFinished()) {
        loop.exec();
    }
    // The signal is sent shortly before the thread really ends, and a QThread must not be
    // destroyed while running.
    thread->wait();
    later.stop();
    progress.reset();
    running = false;
}
