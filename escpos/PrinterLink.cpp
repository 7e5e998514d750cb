#include "escpos/PrinterLink.h"

#include "escpos/LinkParts.h"

#include <QDeadlineTimer>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace escpos {

namespace {

// What the worker and the till share; whichever of them lets go last
// frees it.
struct Transfer
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    QString error;
};

// The worker keeps a little of the time for itself so that its own,
// more precise reason arrives before the till gives up on it.
constexpr int WorkerMargin = 200;

QString sendBy(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline)
{
    switch (profile.link) {
    case PrinterProfile::Link::Device:
        return link::sendToDevice(profile, job, deadline);
    case PrinterProfile::Link::Network:
        return link::sendToNetwork(profile, job, deadline);
    case PrinterProfile::Link::Serial:
        return link::sendToSerial(profile, job, deadline);
    case PrinterProfile::Link::Cups:
        return link::sendToCups(profile, job, deadline);
    case PrinterProfile::Link::None:
        break;
    }
    return profile.problem();
}

} // namespace

PrinterLink::Result PrinterLink::send(const PrinterProfile& profile, const QByteArray& job,
                                      int timeoutMs)
{
    Result result;
    auto fail = [&](const QString& why) {
        result.error = QStringLiteral("Fiş yazıcısına yazdırılamadı (%1): %2")
                           .arg(profile.linkDescription(), why);
        if (!why.endsWith(u'?') && !why.endsWith(u'.'))
            result.error += u'.';
        return result;
    };
    if (const QString problem = profile.problem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }

    auto transfer = std::make_shared<Transfer>();
    const QDeadlineTimer workerDeadline(std::max(timeoutMs - WorkerMargin, 1));
    std::thread([transfer, profile, job, workerDeadline] {
        // A reader that went away must not end the program with SIGPIPE:
        // the write fails with EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        const QString error = sendBy(profile, job, workerDeadline);
        std::lock_guard lock(transfer->mutex);
        transfer->error = error;
        transfer->done = true;
        transfer->finished.notify_all();
    }).detach();

    std::unique_lock lock(transfer->mutex);
    if (!transfer->finished.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                     [&] { return transfer->done; }))
        return fail(QStringLiteral("yazıcı %1 saniye içinde yanıt vermedi; açık ve bağlı mı?")
                        .arg(timeoutMs / 1000));
    if (!transfer->error.isEmpty())
        return fail(transfer->error);
    result.ok = true;
    return result;
}

} // namespace escpos
